/*
 * Tests QtFireworks, a widget driven by a repeating 40 ms timer that announces each frame through
 * drawEvent with a pointer to the same QImage. The tests cover the frame before and after showing
 * and resizing, the window setup, and how the timer stays bound when a subclass has a slot of the
 * same name. They also cover the clamping of the burst count and the QtRandom numbers taken by
 * setting the count or resizing. init removes the Skyblossom.ini beside the executable so each
 * widget starts with 25 bursts. cleanup checks that no test created that file and that no
 * top-level widget outlived the test.
 */
#include "qtfireworks.h"
#include "qtframetest.h"
#include "qtrandomreplay.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <climits>

// Declared here and registered in initTestCase so QSignalSpy can store the drawEvent argument, a
// QImage pointer.
Q_DECLARE_METATYPE(QImage *)

// Like the preview window: a second timer connected by name, in the
// subclass's own constructor, to a slotTimer() of the subclass's own.
class QtPollingFireworks : public QtFireworks
{
    Q_OBJECT

public:
    explicit QtPollingFireworks(QWidget *_pParent = nullptr);

    int polls() const;

private slots:
    void slotTimer();

private:
    int m_iPolls = 0;
};

QtPollingFireworks::QtPollingFireworks(QWidget *_pParent)
    : QtFireworks(_pParent)
{
    QTimer *pTimer = new QTimer(this);
    // The string connection looks up slotTimer() in this subclass's meta-object, the most derived
    // one.
    connect(pTimer, SIGNAL(timeout()), this, SLOT(slotTimer()));
    pTimer->start(400);
}

int QtPollingFireworks::polls() const
{
    return m_iPolls;
}

void QtPollingFireworks::slotTimer()
{
    ++m_iPolls;
}

static QImage *frameOf(const QSignalSpy &_spy, int _iIndex = -1)
{
    // The default negative index reads the last emission.
    return _spy.at(_iIndex < 0 ? _spy.count() - 1 : _iIndex).at(0).value<QImage *>();
}

static QTimer *timerOf(QObject *_pObject, int _iInterval)
{
    // Only direct children are searched, matched by interval: 40 ms for the frame timer and 400 ms
    // for the polling one.
    for (QTimer *pTimer : _pObject->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pTimer->interval() == _iInterval)
            return pTimer;
    }
    return nullptr;
}

class tst_QtFireworks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initialFrame_data();
    void initialFrame();
    void windowSetup_data();
    void windowSetup();
    void frameTimer();
    void ownSlotTimer();
    void frameFollowsResize_data();
    void frameFollowsResize();
    void zeroSize_data();
    void zeroSize();
    void fireworkCount_data();
    void fireworkCount();
    void noBursts();
    void setCountReplacesBursts_data();
    void setCountReplacesBursts();
    void resizeResetsBursts();

private:
    QString m_sIniFile;
};

void tst_QtFireworks::initTestCase()
{
    qRegisterMetaType<QImage *>();
    m_sIniFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini");
}

// Without an ini file every new widget has 25 bursts.
void tst_QtFireworks::init()
{
    QFile::remove(m_sIniFile);
}

void tst_QtFireworks::cleanup()
{
    // Checks that no test made the widget write its settings file.
    QVERIFY(!QFile::exists(m_sIniFile));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_QtFireworks::initialFrame_data()
{
    QTest::addColumn<bool>("child");
    QTest::addColumn<QSize>("size");

    // These are the sizes Qt gives an unshown top-level widget and an unshown child.
    QTest::newRow("top-level") << false << QSize(640, 480);
    QTest::newRow("child") << true << QSize(100, 30);
}

// The frames come before the widget is ever shown.
void tst_QtFireworks::initialFrame()
{
    QFETCH(bool, child);
    QFETCH(QSize, size);

    QWidget parent;
    QtFireworks fireworks(child ? &parent : nullptr);
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    QVERIFY(spy.wait(5000));

    QCOMPARE(frameOf(spy)->size(), size);
    QCOMPARE(frameOf(spy)->format(), QImage::Format_ARGB32);
    QCOMPARE(fireworks.fireworkCount(), 25);
}

void tst_QtFireworks::windowSetup_data()
{
    QTest::addColumn<bool>("child");

    QTest::newRow("top-level") << false;
    QTest::newRow("child") << true;
}

void tst_QtFireworks::windowSetup()
{
    QFETCH(bool, child);

    QWidget parent;
    QtFireworks fireworks(child ? &parent : nullptr);

    QCOMPARE(fireworks.cursor().shape(), Qt::BlankCursor);
    QVERIFY(fireworks.hasMouseTracking());
    QVERIFY(fireworks.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(fireworks.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A repeating 40 ms timer; each of its ticks is one frame step with one drawEvent.
void tst_QtFireworks::frameTimer()
{
    QtFireworks fireworks;
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    QTimer *pTimer = timerOf(&fireworks, 40);
    QVERIFY(pTimer);
    QVERIFY(pTimer->isActive());
    QVERIFY(!pTimer->isSingleShot());

    QVERIFY(spy.wait(5000));
    const int iCount = spy.count();
    // Emitting timeout directly runs the frame step synchronously, so exactly three more frames
    // follow.
    for (int i = 0; i < 3; ++i)
        QVERIFY(QMetaObject::invokeMethod(pTimer, "timeout", Qt::DirectConnection));
    QCOMPARE(spy.count(), iCount + 3);
    // Every announcement, the first included, hands out the same frame object.
    for (int i = 0; i < spy.count(); ++i)
        QCOMPARE(frameOf(spy, i), frameOf(spy, 0));
}

// The frame timer stays bound to the frame step although the subclass's own
// slotTimer() shares its name, and the subclass's timer reaches only that slot.
void tst_QtFireworks::ownSlotTimer()
{
    QtPollingFireworks fireworks;
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    QTimer *pFrameTimer = timerOf(&fireworks, 40);
    QTimer *pPollTimer = timerOf(&fireworks, 400);
    QVERIFY(pFrameTimer);
    QVERIFY(pPollTimer);

    QVERIFY(QMetaObject::invokeMethod(pFrameTimer, "timeout", Qt::DirectConnection));
    // The frame timer gave one frame and no poll; the poll timer below gives one poll and no
    // frame.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(fireworks.polls(), 0);
    QVERIFY(QMetaObject::invokeMethod(pPollTimer, "timeout", Qt::DirectConnection));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(fireworks.polls(), 1);

    // Running freely, the frame timer ticks ten times for every poll.
    QTRY_VERIFY_WITH_TIMEOUT(fireworks.polls() >= 4, 20000);
    // The check asks only for at least as many frames as polls, far below the expected rate, which
    // leaves room for a slow machine.
    QVERIFY2(spy.count() >= fireworks.polls(),
             qPrintable(QStringLiteral("%1 frames, %2 polls").arg(spy.count()).arg(fireworks.polls())));
}

void tst_QtFireworks::frameFollowsResize_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("200x100") << QSize(200, 100);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("larger than the screen") << QSize(1000, 700);
}

// The frame keeps its address; only its size changes, and the count stays.
void tst_QtFireworks::frameFollowsResize()
{
    QFETCH(QSize, size);

    QtFireworks fireworks;
    // A count other than the default shows that the resize keeps it.
    fireworks.setFireworkCount(7);
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    fireworks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fireworks));
    QVERIFY(spy.wait(5000));
    QImage *pFrame = frameOf(spy);

    fireworks.resize(size);
    QCOMPARE(fireworks.size(), size);
    // Checked before the next frame: the resize itself resizes the frame.
    QCOMPARE(pFrame->size(), size);
    QVERIFY(spy.wait(5000));
    QCOMPARE(frameOf(spy), pFrame);
    QCOMPARE(pFrame->size(), size);
    QCOMPARE(pFrame->format(), QImage::Format_ARGB32);
    QCOMPARE(fireworks.fireworkCount(), 7);
}

void tst_QtFireworks::zeroSize_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("no width") << QSize(0, 100);
    QTest::newRow("no height") << QSize(100, 0);
    QTest::newRow("neither") << QSize(0, 0);
}

// Frames go on while the widget has no pixels, and the bursts come back with them.
void tst_QtFireworks::zeroSize()
{
    QFETCH(QSize, size);

    QtFireworks fireworks;
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    fireworks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fireworks));
    QVERIFY(spy.wait(5000));
    QImage *pFrame = frameOf(spy);

    fireworks.resize(size);
    QCOMPARE(fireworks.size(), size);
    const int iCount = spy.count();
    // QTRY_VERIFY waits up to its default timeout for three more frames while the widget has no
    // pixels.
    QTRY_VERIFY(spy.count() >= iCount + 3);

    fireworks.resize(200, 100);
    QVERIFY(spy.wait(5000));
    QCOMPARE(frameOf(spy), pFrame);
    QCOMPARE(pFrame->size(), QSize(200, 100));
    QCOMPARE(pFrame->format(), QImage::Format_ARGB32);
    // 25 is the count a widget starts with when no ini file exists.
    QCOMPARE(fireworks.fireworkCount(), 25);
    // Retried until some frame shows a burst again.
    QTRY_VERIFY(!isBlack(*pFrame));
}

void tst_QtFireworks::fireworkCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("25, the count already held") << 25 << 25;
    QTest::newRow("100") << 100 << 100;
    // Counts are clamped to the range 0 to s_iMaxFireworkCount. One more than the largest, and
    // 2000000000, fall to the largest; -1 and INT_MIN fall to 0.
    QTest::newRow("the largest") << QtFireworks::s_iMaxFireworkCount << QtFireworks::s_iMaxFireworkCount;
    QTest::newRow("one more than the largest") << QtFireworks::s_iMaxFireworkCount + 1 << QtFireworks::s_iMaxFireworkCount;
    QTest::newRow("2000000000") << 2000000000 << QtFireworks::s_iMaxFireworkCount;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("the lowest int") << INT_MIN << 0;
}

void tst_QtFireworks::fireworkCount()
{
    QFETCH(int, count);
    QFETCH(int, expected);

    QtFireworks fireworks;
    fireworks.setFireworkCount(count);
    QCOMPARE(fireworks.fireworkCount(), expected);
}

// No bursts: black frames, still announced one by one.
void tst_QtFireworks::noBursts()
{
    QtFireworks fireworks;
    fireworks.setFireworkCount(0);
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    fireworks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fireworks));
    QTRY_VERIFY(spy.count() >= 3);
    QVERIFY(isBlack(*frameOf(spy)));
    QCOMPARE(fireworks.fireworkCount(), 0);
}

void tst_QtFireworks::setCountReplacesBursts_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("25 to 25 again") << 25 << 25;
    QTest::newRow("30 to 10") << 30 << 10;
    QTest::newRow("10 to 30") << 10 << 30;
    QTest::newRow("5 to 0") << 5 << 0;
}

// Seen through the numbers drawn: every burst of the new count is made
// afresh, one after the other, whatever the count was.
void tst_QtFireworks::setCountReplacesBursts()
{
    QFETCH(int, from);
    QFETCH(int, to);

    QtFireworks fireworks;
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    fireworks.setFireworkCount(from);
    QVERIFY(spy.wait(5000));
    // The widget is never shown, so its frame keeps the 640x480 it had before, and replays over it
    // use the same width and height for x and y.
    const QImage &frame = *frameOf(spy);

    const unsigned int uiSeed = 1234;
    QtRandom::seed(uiSeed);
    // One full reset per burst of the new count, and none for a count of 0. The old count adds no
    // draws, so old bursts are not kept.
    for (int i = 0; i < to; ++i)
        QtRandomReplay::replayReset(frame);
    const int iNext = QtRandom::draw();

    QtRandom::seed(uiSeed);
    fireworks.setFireworkCount(to);
    // setFireworkCount does its resets within the call, taking the same numbers in the same order.
    QCOMPARE(QtRandom::draw(), iNext);
    QCOMPARE(fireworks.fireworkCount(), to);
}

// A resize resets every burst over the new frame at once, and keeps the count.
void tst_QtFireworks::resizeResetsBursts()
{
    QtFireworks fireworks;
    fireworks.setFireworkCount(3);
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    fireworks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fireworks));
    QVERIFY(spy.wait(5000));
    const QImage &frame = *frameOf(spy);

    const unsigned int uiSeed = 98765;
    QtRandom::seed(uiSeed);
    // The resize resets the three bursts before it returns, so their numbers are taken before
    // iNext is drawn.
    fireworks.resize(300, 200);
    const int iNext = QtRandom::draw();
    QCOMPARE(frame.size(), QSize(300, 200));

    QtRandom::seed(uiSeed);
    for (int i = 0; i < 3; ++i) {
        // Replayed over the resized frame, so x and y are drawn modulo 300 and 200 and land inside
        // it.
        const QtRandomReplay::Burst burst = QtRandomReplay::replayReset(frame);
        QVERIFY(frame.rect().contains(burst.m_iX, burst.m_iY));
    }
    QCOMPARE(QtRandom::draw(), iNext);
    QCOMPARE(fireworks.fireworkCount(), 3);
}

QTEST_MAIN(tst_QtFireworks)

#include "tst_qtfireworks.moc"
