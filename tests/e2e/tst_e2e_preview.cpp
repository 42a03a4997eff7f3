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

private:
    void startIn(const QSize &_szHost, const QString &_sMode = QStringLiteral("/p"));

    QScopedPointer<QtXDisplay> m_pDisplay;
    QScopedPointer<QtSkyblossomRun> m_pRun;
    quint32 m_uHost = 0;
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
    m_uHost = 0;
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
    // an id that names no window.
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no handle") << QStringList{"/p"};
    QTest::newRow("0") << QStringList{"/p", "0"};
    QTest::newRow("letters") << QStringList{"/p", "abc"};
    QTest::newRow("2^31, beyond the signed 32-bit range") << QStringList{"/p", "2147483648"};
    QTest::newRow("far beyond the signed 32-bit range") << QStringList{"/p", "99999999999"};
    QTest::newRow("negative") << QStringList{"/p", "-1"};
    QTest::newRow("an id that names no window") << QStringList{"/p", "{unused}"};
    QTest::newRow("a window's id in hexadecimal") << QStringList{"/p", "0x{hex}"};
    QTest::newRow("a window's id with a letter behind") << QStringList{"/p", "{host}z"};
}

void tst_E2ePreview::refusesHandle()
{
    QFETCH(QStringList, arguments);

    m_uHost = m_pDisplay->createWindow(QRect(QPoint(300, 200), s_szHost));
    const QString sUnused = QString::number(m_pDisplay->unusedWindowId());
    for (QString &sArgument : arguments)
        sArgument.replace(QLatin1String("{host}"), QString::number(m_uHost))
            .replace(QLatin1String("{hex}"), QString::number(m_uHost, 16))
            .replace(QLatin1String("{unused}"), sUnused);

    QVERIFY(m_pRun->start(arguments));
    QTRY_VERIFY_WITH_TIMEOUT(!m_pRun->isRunning(), 3000);
    QCOMPARE(m_pRun->exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_pRun->exitCode() != 0, "a preview without a usable host must not end as a success");
    QVERIFY2(!m_pRun->iniExists(), "a preview without a usable host must not write the ini file");
    QCOMPARE(m_pDisplay->children(m_uHost), QList<quint32>());
}

QTEST_GUILESS_MAIN(tst_E2ePreview)
#include "tst_e2e_preview.moc"
