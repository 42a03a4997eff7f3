/*
 * Tests that a show window quits the application on keys, mouse buttons, close requests and the
 * twelfth mouse move counted over all windows, but not on wheel turns, and that building windows
 * writes a running flag and a firework count to an ini file. createShow records each window in
 * m_lShow so that cleanup can delete it, remove the ini file and check that no top-level widget is
 * left. exitCodeAfter hands the input to a running event loop and tells from the returned code
 * whether the show quit, stayed open or timed out. The move test must come before the input rows,
 * because the counter never resets.
 */
#include "skyblossom1f.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

class tst_Skyblossom1F : public QObject
{
    Q_OBJECT

public:
    // Each value names one kind of input that a row of input_data drives; Q_ENUM lets it serve as
    // a test-data column.
    enum Input { KeyA, KeyEscape, KeyShift, LeftButton, RightButton, MiddleButton, WheelTurn, MouseMove, CloseRequest };
    Q_ENUM(Input)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: the move counter is shared by all show windows of the
    // process and never goes back.
    void twelfthMoveEndsShow();
    void input_data();
    void input();
    void runningFlag();

private:
    // Returns null when the window never gets exposed, but the window is already in m_lShow, so
    // cleanup still deletes it.
    Skyblossom1F *createShow();
    int exitCodeAfter(Skyblossom1F *_pShow, const std::function<void()> &_fInput);
    QVariant iniValue(const QString &_sKey) const;

    // Path of the ini file beside the test executable, which the tests read to check the show's
    // flags.
    QString m_sIniFile;
    // Windows made by the running test, deleted by cleanup from last to first.
    QList<Skyblossom1F *> m_lShow;
};

// Return values of exitCodeAfter besides the 0 of QCoreApplication::quit.
static const int s_iStayedOpen = 1;
// Comes only from the 5-second timer: the input hid the window, but nothing ended the loop, so
// exitCodeAfter waits out the timeout.
static const int s_iClosedWithoutQuit = 2;

// Sends one wheel notch, an angle delta of 120 (15 degrees in eighths of a degree), straight to
// the widget at local point (10, 10).
static void turnWheel(QWidget *_pWidget)
{
    const QPoint pos(10, 10);
    QWheelEvent event(QPointF(pos), QPointF(_pWidget->mapToGlobal(pos)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(_pWidget, &event);
}

// Through the window, as the window system delivers it.
static void moveMouse(QWidget *_pWidget, const QPoint &_pos)
{
    QTest::mouseMove(_pWidget->windowHandle(), _pos);
}

void tst_Skyblossom1F::initTestCase()
{
    // The ini path is built once; init and cleanup delete whatever file is there, so every test
    // starts without one.
    m_sIniFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini");
    // Only the show's own quit may end the event loop here.
    QApplication::setQuitOnLastWindowClosed(false);
}

void tst_Skyblossom1F::init()
{
    QFile::remove(m_sIniFile);
}

void tst_Skyblossom1F::cleanup()
{
    while (!m_lShow.isEmpty())
        delete m_lShow.takeLast();
    QFile::remove(m_sIniFile);
    // Fails if any window a test made outlived its deletion.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

Skyblossom1F *tst_Skyblossom1F::createShow()
{
    Skyblossom1F *pShow = new Skyblossom1F;
    m_lShow.append(pShow);
    pShow->setGeometry(0, 0, 320, 240);
    pShow->show();
    // Waits for the window to be exposed so that moves and clicks reach a mapped window.
    return QTest::qWaitForWindowExposed(pShow) ? pShow : nullptr;
}

// Runs the application's event loop, hands _fInput to it and tells how the
// loop ended: 0 when the show quit the application.
int tst_Skyblossom1F::exitCodeAfter(Skyblossom1F *_pShow, const std::function<void()> &_fInput)
{
    // Owns both timer connections and dies on return, so a timer still pending cannot end the
    // event loop of a later test.
    QObject context;
    // A zero timeout runs the input only after exec has started, so a quit from the show ends this
    // loop and is not lost.
    QTimer::singleShot(0, &context, [&]() {
        _fInput();
        if (_pShow->isVisible())
            QCoreApplication::exit(s_iStayedOpen);
    });
    // Guards against a loop that nothing else would end.
    QTimer::singleShot(5000, &context, []() { QCoreApplication::exit(s_iClosedWithoutQuit); });
    return QCoreApplication::exec();
}

QVariant tst_Skyblossom1F::iniValue(const QString &_sKey) const
{
    // A new QSettings for each read sees whatever the show has written since.
    return QSettings(m_sIniFile, QSettings::IniFormat).value(_sKey);
}

void tst_Skyblossom1F::twelfthMoveEndsShow()
{
    Skyblossom1F *pLeft = createShow();
    Skyblossom1F *pRight = createShow();
    QVERIFY(pLeft && pRight);

    // Wheel turns are no moves.
    for (int i = 0; i < 5; ++i)
        turnWheel(pLeft);
    // Eleven moves over both windows keep both open...
    for (int i = 0; i < 11; ++i) {
        // Even i goes to the left window and odd i to the right, so eleven moves split 6 and 5,
        // and only the shared count reaches eleven.
        Skyblossom1F *pShow = i % 2 ? pRight : pLeft;
        moveMouse(pShow, QPoint(20 + i, 30 + i));
        // The failure message gives the number of the move that closed a window.
        QVERIFY2(pLeft->isVisible() && pRight->isVisible(), qPrintable(QString::number(i + 1)));
    }
    // ...and the twelfth, on whichever window, ends the show.
    QCOMPARE(exitCodeAfter(pRight, [&]() { moveMouse(pRight, QPoint(100, 100)); }), 0);
    // Only the window that got the twelfth move hides; the other stays visible.
    QVERIFY(!pRight->isVisible());
    QVERIFY(pLeft->isVisible());
}

void tst_Skyblossom1F::input_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("letter key") << KeyA << 0;
    QTest::newRow("escape key") << KeyEscape << 0;
    QTest::newRow("modifier key alone") << KeyShift << 0;
    QTest::newRow("left button") << LeftButton << 0;
    QTest::newRow("right button") << RightButton << 0;
    QTest::newRow("middle button") << MiddleButton << 0;
    // The window stays open, so exitCodeAfter ends the loop with 1 at once.
    QTest::newRow("wheel turn") << WheelTurn << s_iStayedOpen;
    // Passes only because twelfthMoveEndsShow already pushed the shared counter past twelve.
    QTest::newRow("any move after the twelfth") << MouseMove << 0;
    QTest::newRow("close request from outside") << CloseRequest << 0;
}

void tst_Skyblossom1F::input()
{
    QFETCH(Input, input);
    QFETCH(int, exitCode);

    Skyblossom1F *pShow = createShow();
    QVERIFY(pShow);
    const int iExitCode = exitCodeAfter(pShow, [&]() {
        switch (input) {
        case KeyA:
            QTest::keyClick(pShow, Qt::Key_A);
            break;
        case KeyEscape:
            QTest::keyClick(pShow, Qt::Key_Escape);
            break;
        case KeyShift:
            // A press without a release: the modifier alone must still end the show.
            QTest::keyPress(pShow, Qt::Key_Shift);
            break;
        case LeftButton:
            QTest::mousePress(pShow, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
            break;
        case RightButton:
            QTest::mousePress(pShow, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
            break;
        case MiddleButton:
            QTest::mousePress(pShow, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
            break;
        case WheelTurn:
            turnWheel(pShow);
            break;
        case MouseMove:
            moveMouse(pShow, QPoint(60, 70));
            break;
        case CloseRequest:
            pShow->close();
            break;
        }
    });
    QCOMPARE(iExitCode, exitCode);
    // Visible exactly when the loop did not end with the show's quit.
    QCOMPARE(pShow->isVisible(), exitCode != 0);
}

void tst_Skyblossom1F::runningFlag()
{
    QVERIFY(!QFile::exists(m_sIniFile));
    // Construction alone, without show(), is expected to write the flag and the default count of
    // 25.
    m_lShow.append(new Skyblossom1F);
    m_lShow.append(new Skyblossom1F);
    QCOMPARE(iniValue(QStringLiteral("1F")).toBool(), true);
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), 25);

    // The first window to go clears the flag for all of them.
    delete m_lShow.takeLast();
    QCOMPARE(iniValue(QStringLiteral("1F")).toBool(), false);
    // Destroying the last window leaves the flag false.
    delete m_lShow.takeLast();
    QCOMPARE(iniValue(QStringLiteral("1F")).toBool(), false);
}

QTEST_MAIN(tst_Skyblossom1F)
#include "tst_skyblossom1f.moc"
