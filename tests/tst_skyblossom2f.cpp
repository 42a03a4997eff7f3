/*
 * Tests the preview widget: it must close on an X11 destroy notice for its own window, close at a
 * once-a-second poll when the ini file marks the show (1F) or the settings dialog (3F) as running,
 * keep drawing frames either way, and mark itself with 2F. QtPreviewProbe makes the protected
 * nativeEvent callable from here, and pollTimer picks the poll timer out of the preview's child
 * timers by its 1000 ms interval. Each test builds at most one preview in m_pPreview; cleanup
 * deletes it, removes the ini file and checks that no top-level widget is left. writeIni prepares
 * the file before the preview starts polling.
 */
#include "skyblossom2f.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#ifndef Q_OS_WIN
#include <xcb/xproto.h>
#endif

// drawEvent carries the frame; the spies here only count it.
Q_DECLARE_METATYPE(QImage *)

// The preview's protected handler, reached as the window system reaches it.
class QtPreviewProbe : public Skyblossom2F
{
public:
    using Skyblossom2F::Skyblossom2F;
    using Skyblossom2F::nativeEvent;
};

class tst_Skyblossom2F : public QObject
{
    Q_OBJECT

public:
    // The X11 events that nativeEvent is fed, one per row of nativeEvent_data.
    enum Message { NoMessage, OwnWindowDestroyed, OwnWindowDestroyedSent, OtherWindowDestroyed, OwnWindowUnmapped };
    Q_ENUM(Message)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nativeEvent_data();
    void nativeEvent();
    void poll_data();
    void poll();
    void pollReadsFileAfresh();
    void runningFlag();

private:
    QtPreviewProbe *createPreview();
    QTimer *pollTimer() const;
    void writeIni(const QVariantMap &_mValues) const;
    QVariant iniValue(const QString &_sKey) const;

    QString m_sIniFile;
    // No host: on the offscreen platform there is no window to live in.
    int m_iHandle = 0;
    // The running test's only preview; deleting it when null in cleanup does nothing.
    QtPreviewProbe *m_pPreview = nullptr;
};

void tst_Skyblossom2F::initTestCase()
{
    // Registered so that QSignalSpy can record drawEvent's argument.
    qRegisterMetaType<QImage *>();
    m_sIniFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini");
}

void tst_Skyblossom2F::init()
{
    QFile::remove(m_sIniFile);
}

void tst_Skyblossom2F::cleanup()
{
    delete m_pPreview;
    m_pPreview = nullptr;
    QFile::remove(m_sIniFile);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QtPreviewProbe *tst_Skyblossom2F::createPreview()
{
    // Built with handle 0, so it has no host window.
    m_pPreview = new QtPreviewProbe(m_iHandle);
    m_pPreview->show();
    return m_pPreview;
}

QTimer *tst_Skyblossom2F::pollTimer() const
{
    // Takes the first child timer with a 1000 ms interval, which leaves out the frame timer;
    // returns null when there is none.
    for (QTimer *pTimer : m_pPreview->findChildren<QTimer *>()) {
        if (pTimer->interval() == 1000)
            return pTimer;
    }
    return nullptr;
}

void tst_Skyblossom2F::writeIni(const QVariantMap &_mValues) const
{
    // QSettings writes its changes out at the latest when it is destroyed at the end of this
    // method, so the file is complete before the preview reads it.
    QSettings settings(m_sIniFile, QSettings::IniFormat);
    for (auto it = _mValues.cbegin(); it != _mValues.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QVariant tst_Skyblossom2F::iniValue(const QString &_sKey) const
{
    return QSettings(m_sIniFile, QSettings::IniFormat).value(_sKey);
}

void tst_Skyblossom2F::nativeEvent_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<bool>("handled");

    QTest::newRow("no message") << NoMessage << false;
    QTest::newRow("its window destroyed with the host") << OwnWindowDestroyed << true;
    QTest::newRow("its window destroyed, sent by a client") << OwnWindowDestroyedSent << true;
    QTest::newRow("another window destroyed") << OtherWindowDestroyed << false;
    QTest::newRow("its window unmapped") << OwnWindowUnmapped << false;
}

void tst_Skyblossom2F::nativeEvent()
{
#ifdef Q_OS_WIN
    QSKIP("The messages here are X11 events");
#else
    QFETCH(Message, message);
    QFETCH(bool, handled);

    createPreview();
    const xcb_window_t uiOwn = xcb_window_t(m_pPreview->winId());
    // Zero-filled, with the event and window fields both set to the preview's own id, so the rows
    // differ in one field each.
    xcb_destroy_notify_event_t event = {};
    event.response_type = XCB_DESTROY_NOTIFY;
    event.event = uiOwn;
    event.window = uiOwn;
    switch (message) {
    case NoMessage:
    case OwnWindowDestroyed:
        break;
    case OwnWindowDestroyedSent:
        // Sets the high bit of the type, which X11 sets on events one client sends to another.
        event.response_type |= 0x80;
        break;
    case OtherWindowDestroyed:
        // Any id that is not the preview's own.
        event.window = uiOwn + 1;
        break;
    case OwnWindowUnmapped:
        // An UnmapNotify has the same layout.
        event.response_type = XCB_UNMAP_NOTIFY;
        break;
    }

    // A marker value: the check below shows the handler leaves the result untouched.
    long lResult = 12345;
    const bool bHandled = m_pPreview->nativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                                                  message == NoMessage ? nullptr : &event, &lResult);
    QCOMPARE(bHandled, handled);
    // The preview hides exactly when it reports the event as handled.
    QCOMPARE(m_pPreview->isVisible(), !handled);
    QCOMPARE(lResult, 12345L);
#endif
}

void tst_Skyblossom2F::poll_data()
{
    QTest::addColumn<QVariantMap>("ini");
    QTest::addColumn<bool>("closes");

    const QString s1F = QStringLiteral("1F");
    const QString s2F = QStringLiteral("2F");
    const QString s3F = QStringLiteral("3F");
    // With no file, the poll sees only the 2F flag the preview writes about itself.
    QTest::newRow("no file") << QVariantMap() << false;
    QTest::newRow("show running") << QVariantMap{{s1F, true}} << true;
    QTest::newRow("show and dialog running") << QVariantMap{{s1F, true}, {s3F, true}} << true;
    // The dialog's flag alone is enough to close, even with the show's flag false.
    QTest::newRow("dialog running") << QVariantMap{{s1F, false}, {s3F, true}} << true;
    QTest::newRow("neither running") << QVariantMap{{s1F, false}, {s3F, false}} << false;
    // A true 2F, like the one the preview writes itself, must not close it.
    QTest::newRow("another preview does not count") << QVariantMap{{s2F, true}} << false;
}

// Both timers run, each reaching its own slot: frames every 40 ms from the
// start, the running flags read once a second.
void tst_Skyblossom2F::poll()
{
    QFETCH(QVariantMap, ini);
    QFETCH(bool, closes);

    writeIni(ini);
    createPreview();
    QTimer *pPoll = pollTimer();
    QVERIFY(pPoll);
    QVERIFY(pPoll->isActive());
    // Attached after creation: early frames may be missed, which is why the frame check below asks
    // for at least three.
    QSignalSpy polls(pPoll, &QTimer::timeout);
    QSignalSpy frames(m_pPreview, &QtWidget::drawEvent);

    // Frames arrive well before the first poll, and do not poll.
    QTRY_VERIFY(frames.count() >= 3);
    // Three frames take far less than the 1000 ms before the first poll.
    QCOMPARE(polls.count(), 0);
    QVERIFY(m_pPreview->isVisible());

    // Allows up to 5 seconds for a timer due after one.
    QTRY_COMPARE_WITH_TIMEOUT(polls.count(), 1, 5000);
    QCOMPARE(m_pPreview->isVisible(), !closes);

    // Still drawing after the poll, closed or not.
    const int iFrames = frames.count();
    // New frames after the poll show that drawing goes on after a close.
    QTRY_VERIFY(frames.count() > iFrames);
}

void tst_Skyblossom2F::pollReadsFileAfresh()
{
    createPreview();
    QSignalSpy polls(pollTimer(), &QTimer::timeout);
    // The first poll sees no running flag, so the preview stays open.
    QTRY_COMPARE_WITH_TIMEOUT(polls.count(), 1, 5000);
    QVERIFY(m_pPreview->isVisible());

    // As a settings dialog started meanwhile in another process would.
    writeIni({{QStringLiteral("3F"), true}});
    // The second poll rereads the file and finds the dialog's flag.
    QTRY_COMPARE_WITH_TIMEOUT(polls.count(), 2, 5000);
    QVERIFY(!m_pPreview->isVisible());
}

void tst_Skyblossom2F::runningFlag()
{
    QVERIFY(!QFile::exists(m_sIniFile));
    // Built without show(): construction alone writes the flag and the default count of 25.
    m_pPreview = new QtPreviewProbe(m_iHandle);
    QCOMPARE(iniValue(QStringLiteral("2F")).toBool(), true);
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), 25);

    delete m_pPreview;
    m_pPreview = nullptr;
    // Destruction turns its own flag back to false.
    QCOMPARE(iniValue(QStringLiteral("2F")).toBool(), false);
}

QTEST_MAIN(tst_Skyblossom2F)
#include "tst_skyblossom2f.moc"
