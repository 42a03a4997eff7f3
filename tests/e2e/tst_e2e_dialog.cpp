/*
 * Drives the settings dialog end to end through an X server: each row starts a fresh run, finds
 * its one top-level window by process id, checks its title, fixed size and animated preview, then
 * sends keys and reads the ini file the run left behind. initTestCase connects to the display
 * once; init makes a new run per row and cleanup drops it, so the ini is absent unless a row
 * writes it first. startDialog must come before any window call, since it fills m_uDialog, and
 * each test returns early when it fails. The running flag 3F is expected true while the dialog is
 * open and false after it ends.
 */
#include "qtskyblossomrun.h"
#include "qtxdisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopedPointer>
#include <QtTest>

// The settings dialog as a user meets it: its window, its live preview, the
// slider worked with the keyboard, and what OK and Escape leave in the ini.
class tst_E2eDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void storesCount_data();
    void storesCount();
    void okNotSaved_data();
    void okNotSaved();

private:
    void startDialog(const QStringList &_lArguments);

    QScopedPointer<QtXDisplay> m_pDisplay;
    QScopedPointer<QtSkyblossomRun> m_pRun;
    // Window of the dialog found by startDialog; 0 until then and again after cleanup.
    quint32 m_uDialog = 0;
};

// The dialog paints itself in light neutral greys; the live preview is black
// with coloured sparks. Its height is the tallest run of other pixels in a
// column; several columns are taken, so that the white credits (whose edges
// are greys too) cannot hide it.
static int previewHeight(const QImage &_image)
{
    int iTallest = 0;
    // About eight columns are sampled, one step apart and starting one step in: a 384-pixel grab
    // gives a step of 48 and columns 48, 96, ... 336. qMax keeps the step at 1 for images narrower
    // than 8 pixels, so the loop still advances.
    const int iStep = qMax(1, _image.width() / 8);
    for (int x = iStep; x < _image.width(); x += iStep) {
        int iRun = 0;
        for (int y = 0; y < _image.height(); ++y) {
            const QRgb rgb = _image.pixel(x, y);
            // A pixel counts as dialog only when its three channels are equal and at least 192;
            // dark greys, black and coloured sparks all extend the run.
            const bool bDialog = qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb) && qRed(rgb) >= 192;
            iRun = bDialog ? 0 : iRun + 1;
            // Taken at every pixel rather than at the end of a column, so a run that reaches the
            // bottom edge counts too.
            iTallest = qMax(iTallest, iRun);
        }
    }
    return iTallest;
}

// A null array when there is no such file.
static QByteArray fileBytes(const QString &_sFile)
{
    QFile file(_sFile);
    // The null result for a failed open lets okNotSaved compare isNull against whether an ini was
    // written before the start.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_E2eDialog::initTestCase()
{
    m_pDisplay.reset(new QtXDisplay);
    QVERIFY2(m_pDisplay->isConnected(), "no X server on $DISPLAY");
}

void tst_E2eDialog::init()
{
    m_pRun.reset(new QtSkyblossomRun);
    QVERIFY(m_pRun->isReady());
}

void tst_E2eDialog::cleanup()
{
    m_pRun.reset();
    m_uDialog = 0;
}

void tst_E2eDialog::startDialog(const QStringList &_lArguments)
{
    QVERIFY(m_pRun->start(_lArguments));
    QList<quint32> lWindows;
    // Polls for up to 5 s until the run owns exactly one window; the list is assigned inside the
    // comparison, so the window kept is the one seen on the last poll. On timeout the macro fails
    // and returns, leaving m_uDialog at 0.
    QTRY_COMPARE_WITH_TIMEOUT((lWindows = m_pDisplay->windowsOf(m_pRun->pid())).size(), 1, 5000);
    m_uDialog = lWindows.first();
}

void tst_E2eDialog::opens_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no argument") << QStringList();
    QTest::newRow("empty argument") << QStringList{""};
    QTest::newRow("/c") << QStringList{"/c"};
    QTest::newRow("/C with a handle") << QStringList{"/C", "1234"};
    QTest::newRow("hello") << QStringList{"hello"};
    QTest::newRow("/s with a colon and digits") << QStringList{"/s:1234"};
    QTest::newRow("/p with digits") << QStringList{"/p1234"};
}

void tst_E2eDialog::opens()
{
    QFETCH(QStringList, arguments);

    // No ini before the start, so the values read below are ones the dialog wrote itself.
    QVERIFY(!m_pRun->iniExists());
    startDialog(arguments);
    // A failed QVERIFY inside startDialog returns only from startDialog, so the failure must be
    // checked here before m_uDialog is used.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(m_pRun->iniValue("Firework").toInt(), 25);
    QCOMPARE(m_pRun->iniValue("3F").toBool(), true);
    QCOMPARE(m_pDisplay->text(m_uDialog, "_NET_WM_NAME"), QStringLiteral("Skyblossom Qt"));
    QVERIFY(m_pDisplay->hasFrame(m_uDialog));

    const QRect rDialog = m_pDisplay->geometry(m_uDialog);
    QCOMPARE(rDialog.width(), 384);
    QSize szMin, szMax;
    // Minimum and maximum both equal to the current size mean the window manager is told the
    // dialog cannot be resized.
    QVERIFY2(m_pDisplay->sizeLimits(m_uDialog, &szMin, &szMax), "the dialog may be resized");
    QCOMPARE(szMin, rDialog.size());
    QCOMPARE(szMax, rDialog.size());

    QImage first;
    // 211 is the expected preview height as previewHeight measures it; the grab is kept so that
    // later ones can be compared with it.
    QTRY_COMPARE_WITH_TIMEOUT(previewHeight(first = m_pDisplay->grab(m_uDialog)), 211, 3000);
    // A later grab that differs shows the preview animates rather than being drawn once.
    QTRY_VERIFY_WITH_TIMEOUT(m_pDisplay->grab(m_uDialog) != first, 3000);

    m_pDisplay->focus(m_uDialog);
    QVERIFY(m_pDisplay->key({"Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue("Firework").toInt(), 25);
    // Escape keeps the count but clears the running flag on the way out.
    QCOMPARE(m_pRun->iniValue("3F").toBool(), false);
}

void tst_E2eDialog::storesCount_data()
{
    // stored: the count in the ini file before the start, -1 for no file.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("expected");

    QTest::newRow("no file, OK") << -1 << QStringList{"Return"} << 25;
    QTest::newRow("no file, three steps up, OK") << -1 << QStringList{"Right", "Right", "Right", "Return"} << 28;
    // Left and Right move the slider by one, Prior (Page Up) by ten, Home and End to the range
    // ends of 1 and 100: 40 plus a page gives 50.
    QTest::newRow("40, one step down, OK") << 40 << QStringList{"Left", "Return"} << 39;
    QTest::newRow("40, a page up, OK") << 40 << QStringList{"Prior", "Return"} << 50;
    QTest::newRow("40, to the end, OK") << 40 << QStringList{"End", "Return"} << 100;
    QTest::newRow("40, to the start, OK") << 40 << QStringList{"Home", "Return"} << 1;
    // Escape throws away any slider change: the count stays at the default 25 without a file, or
    // at the stored 40.
    QTest::newRow("no file, a step up, Escape") << -1 << QStringList{"Right", "Escape"} << 25;
    QTest::newRow("40, to the end, Escape") << 40 << QStringList{"End", "Escape"} << 40;
}

void tst_E2eDialog::storesCount()
{
    QFETCH(int, stored);
    QFETCH(QStringList, keys);
    QFETCH(int, expected);

    // A stored value of -1 writes nothing, so the dialog starts from its default of 25.
    if (stored >= 0)
        m_pRun->setIniValue(QStringLiteral("Firework"), stored);
    startDialog({});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_pRun->iniValue("3F").toBool(), true);

    m_pDisplay->focus(m_uDialog);
    QVERIFY(m_pDisplay->key(keys));
    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue("Firework").toInt(), expected);
    QCOMPARE(m_pRun->iniValue("3F").toBool(), false);
}

void tst_E2eDialog::okNotSaved_data()
{
    // stored: the count in the ini file before the start, -1 for no file.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("closeKey");

    QTest::newRow("ini of 40, box closed with Return") << 40 << "Return";
    QTest::newRow("ini of 40, box closed with Escape") << 40 << "Escape";
    QTest::newRow("no ini, box closed with Return") << -1 << "Return";
}

// In a folder its user cannot write, the dialog still runs; OK reports the
// count as not saved over the dialog, which stays until Escape.
void tst_E2eDialog::okNotSaved()
{
    QFETCH(int, stored);
    QFETCH(QString, closeKey);

    if (stored >= 0)
        m_pRun->setIniValue(QStringLiteral("Firework"), stored);
    const QString sIni = m_pRun->iniFile();
    const QByteArray baIni = fileBytes(sIni);
    // The copy taken before writing is denied must be null exactly when no ini was written, as the
    // row's stored value says.
    QCOMPARE(baIni.isNull(), stored < 0);
    QVERIFY(m_pRun->denyWriting());
    // The exact warning line, with the path in native separators and in local 8-bit encoding, so
    // it can be counted in the raw standard error.
    const QByteArray baWarning = QStringLiteral("Skyblossom: cannot write the running flag 3F to %1\n")
                                     .arg(QDir::toNativeSeparators(sIni)).toLocal8Bit();

    startDialog({});
    if (QTest::currentTestFailed())
        return;
    // One warning once the dialog is up: the failed attempt to set 3F at the start.
    QTRY_COMPARE_WITH_TIMEOUT(m_pRun->standardError().count(baWarning), 1, 3000);

    m_pDisplay->focus(m_uDialog);
    QVERIFY(m_pDisplay->key({"Right", "Return"}));
    QList<quint32> lWindows;
    // A second window of the same process is the not-saved message box.
    QTRY_COMPARE_WITH_TIMEOUT((lWindows = m_pDisplay->windowsOf(m_pRun->pid())).size(), 2, 5000);
    QVERIFY(lWindows.contains(m_uDialog));
    lWindows.removeOne(m_uDialog);
    const quint32 uBox = lWindows.first();
    // The box is transient for the dialog, so it stands over it rather than on its own.
    QCOMPARE(m_pDisplay->values(uBox, "WM_TRANSIENT_FOR"), QVector<quint32>{m_uDialog});
    QCOMPARE(m_pDisplay->text(uBox, "_NET_WM_NAME"), QStringLiteral("Skyblossom Qt"));
    QVERIFY(m_pDisplay->isViewable(m_uDialog));
    QVERIFY(m_pRun->isRunning());
    // OK after a step up changed nothing on disk.
    QCOMPARE(fileBytes(sIni), baIni);

    m_pDisplay->focus(uBox);
    QVERIFY(m_pDisplay->key({closeKey}));
    // Either key closes only the box; the dialog stays and the run goes on.
    QTRY_COMPARE_WITH_TIMEOUT(m_pDisplay->windowsOf(m_pRun->pid()), QList<quint32>{m_uDialog}, 3000);
    QVERIFY(m_pRun->isRunning());

    m_pDisplay->focus(m_uDialog);
    QVERIFY(m_pDisplay->key({"Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    // The start and the end each tried the flag once.
    QCOMPARE(m_pRun->standardError().count(baWarning), 2);
    QCOMPARE(fileBytes(sIni), baIni);
    // Without a starting ini, none is created, even after OK.
    QCOMPARE(m_pRun->iniExists(), stored >= 0);
    QVERIFY(!QFile::exists(sIni + QStringLiteral(".lock")));
}

QTEST_GUILESS_MAIN(tst_E2eDialog)
#include "tst_e2e_dialog.moc"
