/*
 * Sends SIGTERM, SIGINT or SIGHUP to a running show, preview or settings dialog and checks how it
 * ends. Each row starts a fresh run; a preview row first makes a host window and puts its id into
 * the arguments. The signal goes either as soon as the run's flag is set, during start-up, or only
 * after isUp reports the mode fully shown, when the run must also end within a second. Afterwards
 * every mode faces the same checks: normal exit with code 0, flag false, no lock file, no root
 * property and no windows of the process.
 */
#include "qtskyblossomrun.h"
#include "qtxdisplay.h"

#include <QScopedPointer>
#include <QtTest>

#include <csignal>

// Every mode asked to end by a termination signal ends as if closed by hand:
// exit code 0, running flag cleared, nothing left on the X server.
class tst_E2eSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endsCleanly_data();
    void endsCleanly();

private:
    bool isUp(const QString &_sFlag) const;

    QScopedPointer<QtXDisplay> m_pDisplay;
    QScopedPointer<QtSkyblossomRun> m_pRun;
    // Host window of preview rows; it stays 0 in other rows, which lets isUp tell the preview from
    // the other modes.
    quint32 m_uHost = 0;
};

static const char *const s_pcRunningProperty = "_SKYBLOSSOM_SCREENSAVER_RUNNING";

void tst_E2eSignals::initTestCase()
{
    m_pDisplay.reset(new QtXDisplay);
    QVERIFY2(m_pDisplay->isConnected(), "no X server on $DISPLAY");
}

void tst_E2eSignals::init()
{
    m_pRun.reset(new QtSkyblossomRun);
    QVERIFY(m_pRun->isReady());
    // A run killed before its end leaves the mark behind.
    m_pDisplay->deleteProperty(m_pDisplay->root(), s_pcRunningProperty);
}

void tst_E2eSignals::cleanup()
{
    m_pRun.reset();
    if (m_uHost)
        m_pDisplay->destroyWindow(m_uHost);
    m_uHost = 0;
}

// The mode's window is mapped and its flag is in the ini file; the show has
// marked the root window as well.
bool tst_E2eSignals::isUp(const QString &_sFlag) const
{
    // The flag comes first: without it nothing else counts as up.
    if (!m_pRun->iniValue(_sFlag).toBool())
        return false;
    if (m_uHost) {
        const QList<quint32> lChildren = m_pDisplay->children(m_uHost);
        // For a preview, up means exactly one child of the host and that child viewable.
        return lChildren.size() == 1 && m_pDisplay->isViewable(lChildren.first());
    }
    if (m_pDisplay->windowsOf(m_pRun->pid()).size() != 1)
        return false;
    // Only the show, with flag 1F, must also have set the root property to 1; the dialog is up
    // once it has its one window.
    return _sFlag != QLatin1String("1F")
        || m_pDisplay->values(m_pDisplay->root(), s_pcRunningProperty) == QVector<quint32>{1};
}

void tst_E2eSignals::endsCleanly_data()
{
    // {host} stands for the id of a host window made for the run.
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("duringStart");

    // Every signal is tried on every mode once it is up; start-up is tried with SIGTERM only.
    QTest::newRow("SIGTERM, show") << SIGTERM << QStringList{"/s"} << "1F" << false;
    QTest::newRow("SIGINT, show") << SIGINT << QStringList{"/s"} << "1F" << false;
    QTest::newRow("SIGHUP, show") << SIGHUP << QStringList{"/s"} << "1F" << false;
    QTest::newRow("SIGTERM, preview") << SIGTERM << QStringList{"/p", "{host}"} << "2F" << false;
    QTest::newRow("SIGINT, preview") << SIGINT << QStringList{"/p", "{host}"} << "2F" << false;
    QTest::newRow("SIGHUP, preview") << SIGHUP << QStringList{"/p", "{host}"} << "2F" << false;
    QTest::newRow("SIGTERM, settings dialog") << SIGTERM << QStringList() << "3F" << false;
    QTest::newRow("SIGINT, settings dialog") << SIGINT << QStringList() << "3F" << false;
    QTest::newRow("SIGHUP, settings dialog") << SIGHUP << QStringList() << "3F" << false;
    QTest::newRow("SIGTERM during start-up, show") << SIGTERM << QStringList{"/s"} << "1F" << true;
    QTest::newRow("SIGTERM during start-up, preview") << SIGTERM << QStringList{"/p", "{host}"} << "2F" << true;
    QTest::newRow("SIGTERM during start-up, settings dialog") << SIGTERM << QStringList() << "3F" << true;
}

void tst_E2eSignals::endsCleanly()
{
    QFETCH(int, signal);
    QFETCH(QStringList, arguments);
    QFETCH(QString, flag);
    QFETCH(bool, duringStart);

    if (arguments.contains(QStringLiteral("{host}"))) {
        m_uHost = m_pDisplay->createWindow(QRect(300, 200, 152, 112));
        QVERIFY(m_uHost);
        arguments.replaceInStrings(QStringLiteral("{host}"), QString::number(m_uHost));
    }
    QVERIFY(m_pRun->start(arguments));

    if (duringStart) {
        // In start-up rows the signal goes as soon as the flag is true, which may be before any
        // window is shown.
        QVERIFY2(m_pRun->waitForFlag(flag, 5000), "the running flag is never written");
        QVERIFY(m_pRun->sendSignal(signal));
        QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 5000);
    } else {
        // Waits until the mode is fully up, so the timer below measures only how long the signal
        // takes to end the run.
        QTRY_VERIFY_WITH_TIMEOUT(isUp(flag), 5000);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(m_pRun->sendSignal(signal));
        QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 5000);
        const qint64 iElapsed = timer.elapsed();
        QVERIFY2(iElapsed < 1000, qPrintable(QStringLiteral("ended %1 ms after the signal").arg(iElapsed)));
    }

    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_pRun->exitCode(), 0);
    QCOMPARE(m_pRun->iniValue(flag).toBool(), false);
    // The lock is looked for as Skyblossom.ini.lock in the run's directory.
    QVERIFY2(!QFile::exists(m_pRun->directory() + QStringLiteral("/Skyblossom.ini.lock")),
             "the ini file's lock outlives the run");
    QByteArray baType;
    m_pDisplay->values(m_pDisplay->root(), s_pcRunningProperty, &baType);
    QVERIFY2(baType.isEmpty(), "the screen-saver-running property outlives the run");
    if (m_uHost)
        QCOMPARE(m_pDisplay->children(m_uHost), QList<quint32>());
    // The false argument takes in windows that are not mapped as well, so not one window of the
    // process may remain.
    QCOMPARE(m_pDisplay->windowsOf(m_pRun->pid(), false), QList<quint32>());
}

QTEST_GUILESS_MAIN(tst_E2eSignals)
#include "tst_e2e_signals.moc"
