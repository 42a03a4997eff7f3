#include "qtskyblossomrun.h"
#include "qtxdisplay.h"

#include <QImage>
#include <QScopedPointer>
#include <QtTest>

// The preview as the screen-saver host uses it: a host window of the test,
// its id on the command line, and the ini file that other runs write.
class tst_E2ePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fillsHost_data();
    void fillsHost();
    void closesOnFlag_data();
    void closesOnFlag();
    void closesWithHost();
    void refusesHandle_data();
    void refusesHandle();
    void closesWithHostWhileStarting_data();
    void closesWithHostWhileStarting();

private:
    void startIn(const QSize &_szHost, const QString &_sMode = QStringLiteral("/p"));

    QScopedPointer<QtXDisplay> m_pDisplay;
    QScopedPointer<QtSkyblossomRun> m_pRun;
    quint32 m_uHost = 0;
    quint32 m_uInputOnly = 0;
    quint32 m_uPreview = 0;
};

static const QSize s_szHost(152, 112);
static const QRgb s_rgbHost = 0xff808080;

// Not one pixel of the host's own grey is left.
static bool coversHost(const QImage &_image)
{
    if (_image.isNull())
        return false;
    for (int y = 0; y < _image.height(); ++y)
        for (int x = 0; x < _image.width(); ++x)
            if (_image.pixel(x, y) == s_rgbHost)
                return false;
    return true;
}

void tst_E2ePreview::initTestCase()
{
    m_pDisplay.reset(new QtXDisplay);
    QVERIFY2(m_pDisplay->isConnected(), "no X server on $DISPLAY");
}

void tst_E2ePreview::init()
{
    m_pRun.reset(new QtSkyblossomRun);
    QVERIFY(m_pRun->isReady());
}

void tst_E2ePreview::cleanup()
{
    m_pRun.reset();
    if (m_uHost)
        m_pDisplay->destroyWindow(m_uHost);
    if (m_uInputOnly)
        m_pDisplay->destroyWindow(m_uInputOnly);
    m_uHost = 0;
    m_uInputOnly = 0;
    m_uPreview = 0;
}

// Makes a host window, starts the preview in it and waits for the preview's
// window to appear there.
void tst_E2ePreview::startIn(const QSize &_szHost, const QString &_sMode)
{
    m_uHost = m_pDisplay->createWindow(QRect(QPoint(300, 200), _szHost));
    QVERIFY(m_uHost);
    QVERIFY(m_pRun->start({_sMode, QString::number(m_uHost)}));
    QList<quint32> lChildren;
    QTRY_COMPARE_WITH_TIMEOUT((lChildren = m_pDisplay->children(m_uHost)).size(), 1, 3000);
    m_uPreview = lChildren.first();
    QCOMPARE(m_pDisplay->values(m_uPreview, "_NET_WM_PID"), QVector<quint32>{quint32(m_pRun->pid())});
}

void tst_E2ePreview::fillsHost_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("host");

    QTest::newRow("/p, host of 152x112") << "/p" << s_szHost;
    QTest::newRow("/P, host of 152x112") << "/P" << s_szHost;
    QTest::newRow("/p, host of 200x150") << "/p" << QSize(200, 150);
}

void tst_E2ePreview::fillsHost()
{
    QFETCH(QString, mode);
    QFETCH(QSize, host);

    startIn(host, mode);
    if (QTest::currentTestFailed())
        return;

    QTRY_COMPARE_WITH_TIMEOUT(m_pDisplay->geometry(m_uPreview), QRect(QPoint(0, 0), host), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pDisplay->isViewable(m_uPreview), 3000);
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT(coversHost(first = m_pDisplay->grab(m_uHost)), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pDisplay->grab(m_uHost) != first, 3000);

    QVERIFY(m_pRun->isRunning());
    QCOMPARE(m_pRun->iniValue("Firework").toInt(), 25);
    QCOMPARE(m_pRun->iniValue("2F").toBool(), true);
}

void tst_E2ePreview::closesOnFlag_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("leftSet");

    QTest::newRow("1F written while it runs") << "1F" << false;
    QTest::newRow("3F written while it runs") << "3F" << false;
    QTest::newRow("1F left set before it starts") << "1F" << true;
    QTest::newRow("3F left set before it starts") << "3F" << true;
}

void tst_E2ePreview::closesOnFlag()
{
    QFETCH(QString, flag);
    QFETCH(bool, leftSet);

    if (leftSet) {
        m_pRun->setIniValue(QStringLiteral("Firework"), 25);
        m_pRun->setIniValue(flag, true);
    }
    startIn(s_szHost);
    if (QTest::currentTestFailed())
        return;

    if (!leftSet) {
        // More than one poll with neither flag set leaves it open.
        QTest::qWait(1500);
        QVERIFY(m_pRun->isRunning());
        QCOMPARE(m_pRun->iniValue("2F").toBool(), true);
        m_pRun->setIniValue(flag, true);
    }

    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue("2F").toBool(), false);
    QCOMPARE(m_pRun->iniValue(flag).toBool(), true);
    QCOMPARE(m_pDisplay->children(m_uHost), QList<quint32>());
}

void tst_E2ePreview::closesWithHost()
{
    startIn(s_szHost);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_pDisplay->isViewable(m_uPreview), 3000);

    m_pDisplay->destroyWindow(m_uHost);
    m_uHost = 0;

    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue("2F").toBool(), false);
}

void tst_E2ePreview::refusesHandle_data()
{
    // {host} and {hex} stand for the id of a real host window, {unused} for
    // an id that names no window, {root} for the screen's root window and
    // {inputonly} for an InputOnly window.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");

    QTest::newRow("no handle") << QStringList{"/p"} << "xcb";
    QTest::newRow("0") << QStringList{"/p", "0"} << "xcb";
    QTest::newRow("letters") << QStringList{"/p", "abc"} << "xcb";
    QTest::newRow("2^31, beyond the signed 32-bit range") << QStringList{"/p", "2147483648"} << "xcb";
    QTest::newRow("far beyond the signed 32-bit range") << QStringList{"/p", "99999999999"} << "xcb";
    QTest::newRow("negative") << QStringList{"/p", "-1"} << "xcb";
    QTest::newRow("an id that names no window") << QStringList{"/p", "{unused}"} << "xcb";
    QTest::newRow("a window's id in hexadecimal") << QStringList{"/p", "0x{hex}"} << "xcb";
    QTest::newRow("a window's id with a letter behind") << QStringList{"/p", "{host}z"} << "xcb";
    QTest::newRow("the root window") << QStringList{"/p", "{root}"} << "xcb";
    QTest::newRow("an InputOnly window") << QStringList{"/p", "{inputonly}"} << "xcb";
    QTest::newRow("a real host, Qt on offscreen") << QStringList{"/p", "{host}"} << "offscreen";
}

void tst_E2ePreview::refusesHandle()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);

    m_uHost = m_pDisplay->createWindow(QRect(QPoint(300, 200), s_szHost));
    m_uInputOnly = m_pDisplay->createWindow(QRect(QPoint(500, 200), s_szHost), true);
    const QString sUnused = QString::number(m_pDisplay->unusedWindowId());
    for (QString &sArgument : arguments)
        sArgument.replace(QLatin1String("{host}"), QString::number(m_uHost))
            .replace(QLatin1String("{hex}"), QString::number(m_uHost, 16))
            .replace(QLatin1String("{unused}"), sUnused)
            .replace(QLatin1String("{root}"), QString::number(m_pDisplay->root()))
            .replace(QLatin1String("{inputonly}"), QString::number(m_uInputOnly));
    m_pRun->setEnvironmentValue(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QVERIFY(m_pRun->start(arguments));
    QElapsedTimer timer;
    timer.start();
    // Watched all the while, since its windows would go with the process: a
    // refused preview makes none, not even unmapped for a moment.
    QList<quint32> lWindows;
    while (m_pRun->isRunning() && timer.elapsed() < 5000) {
        lWindows += m_pDisplay->windowsOf(m_pRun->pid(), false);
        QTest::qWait(1);
    }
    const qint64 iElapsed = timer.elapsed();
    QVERIFY(!m_pRun->isRunning());
    QVERIFY2(iElapsed < 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(iElapsed)));
    QCOMPARE(lWindows, QList<quint32>());
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 1);
    QVERIFY2(!m_pRun->iniExists(), "a preview without a usable host must not write the ini file");
    QCOMPARE(m_pDisplay->children(m_uHost), QList<quint32>());
    QCOMPARE(m_pDisplay->children(m_uInputOnly), QList<quint32>());
}

void tst_E2ePreview::closesWithHostWhileStarting_data()
{
    // The host goes delay ms after the start, or after 2F first reads true:
    // the preview writes it right before it moves into the host, which on a
    // loaded machine may come long after the start.
    QTest::addColumn<bool>("after2F");
    QTest::addColumn<int>("delay");

    for (const int iDelay : {0, 10, 25, 40, 60, 80, 100, 125, 150, 175, 200, 250, 300})
        QTest::addRow("host destroyed %d ms after the start", iDelay) << false << iDelay;
    for (const int iDelay : {0, 10, 25, 50})
        QTest::addRow("host destroyed %d ms after 2F turns true", iDelay) << true << iDelay;
}

void tst_E2ePreview::closesWithHostWhileStarting()
{
    QFETCH(bool, after2F);
    QFETCH(int, delay);

    m_uHost = m_pDisplay->createWindow(QRect(QPoint(300, 200), s_szHost));
    QVERIFY(m_pRun->start({QStringLiteral("/p"), QString::number(m_uHost)}));
    QElapsedTimer timer;
    timer.start();
    // The moment is the point here: the ini file is read without a pause and
    // the rest is slept, so that nothing of the test's own comes in between.
    qint64 iFrom = 0;
    if (after2F) {
        QVERIFY2(m_pRun->waitForFlag(QStringLiteral("2F"), 10000), "the preview never wrote 2F");
        iFrom = timer.elapsed();
    }
    if (timer.elapsed() < iFrom + delay)
        QThread::msleep(ulong(iFrom + delay - timer.elapsed()));
    m_pDisplay->destroyWindow(m_uHost);
    m_uHost = 0;
    timer.restart();

    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 5000);
    const qint64 iElapsed = timer.elapsed();
    QVERIFY2(iElapsed < 2000, qPrintable(QStringLiteral("ended %1 ms after its host").arg(iElapsed)));
    // The server drops a client's windows once it has seen the connection close.
    QTRY_COMPARE_WITH_TIMEOUT(m_pDisplay->windowsOf(m_pRun->pid(), false), QList<quint32>(), 1000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    // 0 when it was inside the host already and went with it, 1 when it
    // had not got in.
    QVERIFY2(m_pRun->exitCode() == 0 || m_pRun->exitCode() == 1,
             qPrintable(QStringLiteral("exit code %1").arg(m_pRun->exitCode())));
    QVERIFY2(!m_pRun->iniValue("2F").toBool(), "2F is left set");
    QVERIFY2(!QFile::exists(m_pRun->iniFile() + QStringLiteral(".lock")), "the ini file's lock is left");
}

QTEST_GUILESS_MAIN(tst_E2ePreview)
#include "tst_e2e_preview.moc"
