/*
 * Runs the full-screen show against an X server and checks what it leaves on the screens, in the
 * ini file and on the root window. Each row starts a fresh run through startShow, which stores the
 * run's windows in m_lWindows; covered, verifyFullScreen and verifyRunningMarks read those windows
 * and marks while the show is up, and verifyEnded waits for the process to end and checks the
 * marks are cleared. Input goes through the display helper as keys, buttons, pointer moves or a
 * close request, and the show is expected to end on the twelfth move. coversEveryScreen gets two
 * screens from a nested Xephyr kept in m_pNested.
 */
#include "qtskyblossomrun.h"
#include "qtxdisplay.h"

#include <QScopedPointer>
#include <QtTest>

#include <algorithm>

// The full-screen show: one window per screen, the running marks in the ini
// file and on the root window, and the input that ends it.
class tst_E2eShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coversScreen_data();
    void coversScreen();
    void endsOnInput_data();
    void endsOnInput();
    void keepsRunningOnWheel();
    void coversEveryScreen();

private:
    void startShow(QtXDisplay *_pDisplay, int _iScreens, const QStringList &_lArguments = {QStringLiteral("/s")});
    QList<QRect> covered(QtXDisplay *_pDisplay) const;
    void verifyFullScreen(QtXDisplay *_pDisplay);
    void verifyRunningMarks(QtXDisplay *_pDisplay);
    void verifyEnded(QtXDisplay *_pDisplay);

    QScopedPointer<QtXDisplay> m_pDisplay;
    QScopedPointer<QtSkyblossomRun> m_pRun;
    // Windows of the running show as last found by startShow; covered and the verify helpers all
    // read this list.
    QList<quint32> m_lWindows;
    // Nested X server of coversEveryScreen; null in other rows, killed and waited for in cleanup.
    QScopedPointer<QProcess> m_pNested;
};

// How endsOnInput ends the show; declared as a metatype so it can serve as a test data column.
enum class Ending { Key, Button, Move, CloseRequest };
Q_DECLARE_METATYPE(Ending)

static const char *const s_pcRunningProperty = "_SKYBLOSSOM_SCREENSAVER_RUNNING";

// Distinct points for the pointer, all away from where init() parks it.
static QList<QPoint> movesFrom(const QPoint &_point, int _iCount)
{
    QList<QPoint> lPoints;
    // Point i is offset by (10i, 5i), so the first is _point itself: from (100, 200) with a count
    // of 3 that gives (100, 200), (110, 205) and (120, 210). No two points coincide, so each step
    // is a real move.
    for (int i = 0; i < _iCount; ++i)
        lPoints.append(_point + QPoint(10 * i, 5 * i));
    return lPoints;
}

void tst_E2eShow::initTestCase()
{
    m_pDisplay.reset(new QtXDisplay);
    QVERIFY2(m_pDisplay->isConnected(), "no X server on $DISPLAY");
}

void tst_E2eShow::init()
{
    m_pRun.reset(new QtSkyblossomRun);
    QVERIFY(m_pRun->isReady());
    // The pointer starts each row at (3, 3), away from every point movesFrom makes from (100,
    // 200).
    QVERIFY(m_pDisplay->moveMouse({QPoint(3, 3)}));
    // A run killed before its end leaves the mark behind.
    m_pDisplay->deleteProperty(m_pDisplay->root(), s_pcRunningProperty);
}

void tst_E2eShow::cleanup()
{
    m_pRun.reset();
    m_lWindows.clear();
    if (m_pNested) {
        m_pNested->kill();
        // kill does not wait; waiting up to 5 s lets the nested server exit before the QProcess is
        // dropped.
        m_pNested->waitForFinished(5000);
        m_pNested.reset();
    }
}

// Starts the show and waits until it has a window on each of the screens.
void tst_E2eShow::startShow(QtXDisplay *_pDisplay, int _iScreens, const QStringList &_lArguments)
{
    // Qt's -display option names the display on its own.
    const bool bOption = _lArguments.contains(QStringLiteral("-display"));
    // With -display among the arguments an empty display name is passed, so the option alone
    // chooses the display.
    QVERIFY(m_pRun->start(_lArguments, bOption ? QByteArray() : _pDisplay->name()));
    // Waits up to 5 s for exactly _iScreens windows of the run's process; m_lWindows keeps the
    // list from the last poll.
    QTRY_COMPARE_WITH_TIMEOUT((m_lWindows = _pDisplay->windowsOf(m_pRun->pid())).size(), _iScreens, 5000);
}

// What the show windows cover, left to right.
QList<QRect> tst_E2eShow::covered(QtXDisplay *_pDisplay) const
{
    QList<QRect> lCovered;
    for (quint32 uWindow : m_lWindows)
        lCovered.append(_pDisplay->rootGeometry(uWindow));
    // Sorting by x makes the result independent of the order windowsOf reports, so it can be
    // compared with screens laid out left to right.
    std::sort(lCovered.begin(), lCovered.end(),
              [](const QRect &_r1, const QRect &_r2) { return _r1.x() < _r2.x(); });
    return lCovered;
}

// Each window asks to be full screen, above the others and without a frame.
void tst_E2eShow::verifyFullScreen(QtXDisplay *_pDisplay)
{
    for (quint32 uWindow : qAsConst(m_lWindows)) {
        const QList<QByteArray> lStates = _pDisplay->states(uWindow);
        QVERIFY(lStates.contains("_NET_WM_STATE_FULLSCREEN"));
        QVERIFY(lStates.contains("_NET_WM_STATE_ABOVE"));
        QVERIFY(!_pDisplay->hasFrame(uWindow));
    }
}

void tst_E2eShow::verifyRunningMarks(QtXDisplay *_pDisplay)
{
    QCOMPARE(m_pRun->iniValue("1F").toBool(), true);
    QCOMPARE(m_pRun->iniValue("Firework").toInt(), 25);
    QByteArray baType;
    // The root property must hold the single value 1 with type CARDINAL.
    QCOMPARE(_pDisplay->values(_pDisplay->root(), s_pcRunningProperty, &baType), QVector<quint32>{1});
    QCOMPARE(baType, QByteArray("CARDINAL"));
}

void tst_E2eShow::verifyEnded(QtXDisplay *_pDisplay)
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue("1F").toBool(), false);
    QByteArray baType;
    _pDisplay->values(_pDisplay->root(), s_pcRunningProperty, &baType);
    // An empty type after the read means the property no longer exists.
    QVERIFY2(baType.isEmpty(), "the screen-saver-running property outlives the show");
}

void tst_E2eShow::coversScreen_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("/s") << QStringList{"/s"};
    QTest::newRow("/S") << QStringList{"/S"};
    QTest::newRow("/s with more behind") << QStringList{"/s", "123", "more"};
    // Every X request, the root mark's included, goes to that display.
    QTest::newRow("-display, DISPLAY unset") << QStringList{"-display", "{display}", "/s"};
}

void tst_E2eShow::coversScreen()
{
    QFETCH(QStringList, arguments);

    if (arguments.contains(QStringLiteral("-display"))) {
        arguments.replaceInStrings(QStringLiteral("{display}"), QString::fromLocal8Bit(m_pDisplay->name()));
        // With DISPLAY removed from the run's environment, only the -display option can lead it to
        // the server.
        m_pRun->removeEnvironmentValue(QStringLiteral("DISPLAY"));
    }

    QVERIFY(!m_pRun->iniExists());
    startShow(m_pDisplay.data(), 1, arguments);
    if (QTest::currentTestFailed())
        return;
    // One window covering the whole root from (0, 0) is expected.
    QTRY_COMPARE_WITH_TIMEOUT(covered(m_pDisplay.data()), QList<QRect>{QRect(QPoint(0, 0), m_pDisplay->rootSize())},
                              3000);
    verifyFullScreen(m_pDisplay.data());
    if (QTest::currentTestFailed())
        return;
    verifyRunningMarks(m_pDisplay.data());
    if (QTest::currentTestFailed())
        return;

    m_pDisplay->focus(m_lWindows.first());
    QVERIFY(m_pDisplay->key({"Escape"}));
    verifyEnded(m_pDisplay.data());
}

void tst_E2eShow::endsOnInput_data()
{
    QTest::addColumn<int>("movesBefore");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("what");

    QTest::newRow("Escape") << 0 << Ending::Key << "Escape";
    QTest::newRow("a letter") << 0 << Ending::Key << "a";
    QTest::newRow("Shift alone") << 0 << Ending::Key << "Shift_L";
    QTest::newRow("left button") << 0 << Ending::Button << "1";
    QTest::newRow("middle button") << 0 << Ending::Button << "2";
    QTest::newRow("right button") << 0 << Ending::Button << "3";
    // Eleven moves leave the show running; the twelfth ends it, and a key or button after eleven
    // moves ends it as well.
    QTest::newRow("twelfth move") << 11 << Ending::Move << "";
    QTest::newRow("key after eleven moves") << 11 << Ending::Key << "space";
    QTest::newRow("button after eleven moves") << 11 << Ending::Button << "1";
    QTest::newRow("close request") << 0 << Ending::CloseRequest << "";
}

void tst_E2eShow::endsOnInput()
{
    QFETCH(int, movesBefore);
    QFETCH(Ending, ending);
    QFETCH(QString, what);

    startShow(m_pDisplay.data(), 1);
    if (QTest::currentTestFailed())
        return;
    const quint32 uWindow = m_lWindows.first();
    m_pDisplay->focus(uWindow);
    verifyRunningMarks(m_pDisplay.data());
    if (QTest::currentTestFailed())
        return;

    // movesBefore + 1 points: the first movesBefore are sent before the ending and the last is
    // kept for the Move case; with eleven moves before, that last point is (210, 255).
    const QList<QPoint> lMoves = movesFrom(QPoint(100, 200), movesBefore + 1);
    if (movesBefore > 0) {
        QVERIFY(m_pDisplay->moveMouse(lMoves.mid(0, movesBefore)));
        // 700 ms gives the show time to handle the moves before it is checked to be still running.
        QTest::qWait(700);
        QVERIFY2(m_pRun->isRunning(), "fewer than twelve moves ended the show");
        verifyRunningMarks(m_pDisplay.data());
        if (QTest::currentTestFailed())
            return;
    }

    switch (ending) {
    case Ending::Key:
        QVERIFY(m_pDisplay->key({what}));
        break;
    case Ending::Button:
        QVERIFY(m_pDisplay->click(what.toInt()));
        break;
    case Ending::Move:
        QVERIFY(m_pDisplay->moveMouse({lMoves.last()}));
        break;
    case Ending::CloseRequest:
        m_pDisplay->sendCloseRequest(uWindow);
        break;
    }
    verifyEnded(m_pDisplay.data());
}

void tst_E2eShow::keepsRunningOnWheel()
{
    startShow(m_pDisplay.data(), 1);
    if (QTest::currentTestFailed())
        return;

    // Twelve turns each way: neither ends the show nor counts as a move.
    QVERIFY(m_pDisplay->click(4, 12));
    QVERIFY(m_pDisplay->click(5, 12));
    QTest::qWait(700);
    QVERIFY2(m_pRun->isRunning(), "the wheel ended the show");

    const QList<QPoint> lMoves = movesFrom(QPoint(100, 200), 12);
    // Eleven real moves after the wheel: had any turn been counted as a move, these would reach
    // twelve and end the show.
    QVERIFY(m_pDisplay->moveMouse(lMoves.mid(0, 11)));
    QTest::qWait(700);
    QVERIFY2(m_pRun->isRunning(), "turns of the wheel were counted as moves");

    QVERIFY(m_pDisplay->moveMouse({lMoves.last()}));
    verifyEnded(m_pDisplay.data());
}

// Two screens side by side come from a nested Xephyr: Qt ignores the monitors
// of Xvfb, but takes Xephyr's Xinerama heads as screens.
void tst_E2eShow::coversEveryScreen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xephyr")).isEmpty())
        QSKIP("Xephyr is not installed (Debian: xserver-xephyr)");
    m_pNested.reset(new QProcess);
    // Separate channels keep standard error out of what is read from standard output.
    m_pNested->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: Xephyr takes the first free display and tells which on stdout.
    m_pNested->start(QStringLiteral("Xephyr"),
                     {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-extension", "RANDR",
                      "+xinerama", "-screen", "1920x1080", "-origin", "1920,0", "-screen", "1280x1024"});
    QVERIFY2(m_pNested->waitForStarted(5000), "Xephyr does not start");
    QTRY_VERIFY_WITH_TIMEOUT(m_pNested->canReadLine(), 10000);
    // Xephyr writes only the display number, so the colon is added to form a name such as :1.
    const QByteArray baName = ':' + m_pNested->readLine().trimmed();
    QtXDisplay nested(baName);
    QVERIFY2(nested.isConnected(), baName.constData());
    QVERIFY(nested.moveMouse({QPoint(3, 3)}));

    startShow(&nested, 2);
    if (QTest::currentTestFailed())
        return;
    // The 1280x1024 screen is expected to the right of the 1920x1080 one, starting at x = 1920.
    QTRY_COMPARE_WITH_TIMEOUT(covered(&nested), (QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}),
                              3000);
    verifyFullScreen(&nested);
    if (QTest::currentTestFailed())
        return;
    verifyRunningMarks(&nested);
    if (QTest::currentTestFailed())
        return;

    // Six moves on either screen; the count is shared.
    QVERIFY(nested.moveMouse(movesFrom(QPoint(100, 200), 6)));
    // Six on the first screen and five on the second make eleven together, one short of the end,
    // so only the move to (2100, 300) ends the show.
    QVERIFY(nested.moveMouse(movesFrom(QPoint(2000, 200), 5)));
    QTest::qWait(700);
    QVERIFY2(m_pRun->isRunning(), "fewer than twelve moves ended the show");
    QVERIFY(nested.moveMouse({QPoint(2100, 300)}));
    verifyEnded(&nested);
}

QTEST_GUILESS_MAIN(tst_E2eShow)
#include "tst_e2e_show.moc"
