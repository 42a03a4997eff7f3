/*
 * Tests QtBurst through the QtRandom numbers it takes. Each test seeds QtRandom, replays with
 * QtRandomReplay the draws a burst should make, and compares the next number drawn, so one number
 * too many or too few shows up. blackFrame sets the frame's resolution in dots per meter, which
 * becomes the logical dpi the span is derived from. The cosine and sine tables are kept as members
 * and handed to every burst.
 */
#include "qtburst.h"
#include "qtcostable.h"
#include "qtframetest.h"
#include "qtrandomreplay.h"
#include "qtsintable.h"

#include <QtTest>

static QImage blackFrame(int _iWidth, int _iHeight, int _iDotsPerMeterX, int _iDotsPerMeterY)
{
    QImage frame(_iWidth, _iHeight, QImage::Format_ARGB32);
    frame.setDotsPerMeterX(_iDotsPerMeterX);
    frame.setDotsPerMeterY(_iDotsPerMeterY);
    frame.fill(Qt::black);
    return frame;
}

class tst_QtBurst : public QObject
{
    Q_OBJECT

private slots:
    void resetDraws_data();
    void resetDraws();
    void sparkCount_data();
    void sparkCount();
    void span_data();
    void span();
    void emptyFrame_data();
    void emptyFrame();

private:
    QtCosTable m_cosTable;
    QtSinTable m_sinTable;
};

void tst_QtBurst::resetDraws_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dotsPerMeter");
    QTest::addColumn<unsigned int>("seed");

    QTest::newRow("640x480 at 96 dpi") << QSize(640, 480) << 3780 << 1u;
    QTest::newRow("640x480 at 96 dpi, another seed") << QSize(640, 480) << 3780 << 45296789u;
    QTest::newRow("one pixel") << QSize(1, 1) << 3780 << 7u;
    QTest::newRow("3x700 at 120 dpi") << QSize(3, 700) << 4724 << 86399999u;
    QTest::newRow("1920x1080 at 144 dpi") << QSize(1920, 1080) << 5669 << 0u;
}

// A reset, also in the middle of a span, takes span, count, x, y, blue,
// green, red and three numbers per spark; the frame at age 0 shows every
// spark at the centre, the last one on top, each taking three colour draws.
void tst_QtBurst::resetDraws()
{
    QFETCH(QSize, size);
    QFETCH(int, dotsPerMeter);
    QFETCH(unsigned int, seed);

    QImage frame = blackFrame(size.width(), size.height(), dotsPerMeter, dotsPerMeter);

    // The first replay gives the expected burst and the number that follows a bare reset. The
    // second replay starts from the same seed and also replays the age-0 colour draws, giving the
    // top colour and the number that follows the first frame.
    QtRandom::seed(seed);
    const QtRandomReplay::Burst expected = QtRandomReplay::replayReset(frame);
    const int iAfterReset = QtRandom::draw();
    QtRandom::seed(seed);
    QtRandomReplay::replayReset(frame);
    const QColor cTop = QtRandomReplay::replayAgeZero(expected);
    const int iAfterFrame = QtRandom::draw();

    QtRandom::seed(seed);
    QtBurst burst(&frame, &m_cosTable, &m_sinTable);
    // Construction alone takes exactly one reset's draws.
    QCOMPARE(QtRandom::draw(), iAfterReset);

    // Five frames move the burst into its span before a reset is forced from a reseeded state.
    for (int i = 0; i < 5; ++i)
        burst.draw();
    QtRandom::seed(seed);
    burst.reset();
    frame.fill(Qt::black);
    burst.draw();
    QCOMPARE(QtRandom::draw(), iAfterFrame);

    QVERIFY(frame.rect().contains(expected.m_iX, expected.m_iY));
    QCOMPARE(frame.pixelColor(expected.m_iX, expected.m_iY), cTop);

    // Height 480 gives 2 * 2 + 1 = 5, height 700 gives 7 and height 1080 gives 11. The rectangle
    // runs from x - d / 2 to x + (d + 1) / 2, so for d = 5 it covers x - 2 to x + 3.
    const int iMaxDiameter = qMax(5, 2 * (size.height() / 200) + 1);
    const QRect discs(QPoint(expected.m_iX - iMaxDiameter / 2, expected.m_iY - iMaxDiameter / 2),
                      QPoint(expected.m_iX + (iMaxDiameter + 1) / 2, expected.m_iY + (iMaxDiameter + 1) / 2));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb rgb = frame.pixel(x, y);
            if (qAlpha(rgb) != 255)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) not opaque").arg(x).arg(y)));
            if (rgb != qRgb(0, 0, 0) && !discs.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) painted away from the centre").arg(x).arg(y)));
        }
    }
}

void tst_QtBurst::sparkCount_data()
{
    QTest::addColumn<int>("countDraw");
    QTest::addColumn<int>("count");

    // The count is the second draw % 100 + 100: 250 gives 50 + 100 = 150, and 32767 gives 67 + 100
    // = 167.
    QTest::newRow("250 gives 150") << 250 << 150;
    QTest::newRow("99 gives 199") << 99 << 199;
    QTest::newRow("100 gives 100") << 100 << 100;
    QTest::newRow("0 gives 100") << 0 << 100;
    QTest::newRow("32767 gives 167") << 32767 << 167;
}

// Seen through the numbers a new burst takes: 7 and 3 for each spark.
void tst_QtBurst::sparkCount()
{
    QFETCH(int, countDraw);
    QFETCH(int, count);

    QImage frame = blackFrame(640, 480, 3780, 3780);
    unsigned int uiSeed = 0;
    // Modulus 0 lets the first draw, the span, be anything. Modulus 32768 pins the second draw to
    // countDraw exactly, since a draw takes only bits 16 to 30 and stays below 32768.
    QVERIFY(QtRandomReplay::findSeed({{0, 0}, {32768, countDraw}}, &uiSeed));

    QtRandom::seed(uiSeed);
    QtBurst burst(&frame, &m_cosTable, &m_sinTable);
    const int iNext = QtRandom::draw();

    QtRandom::seed(uiSeed);
    // The seven are span, count, x, y, blue, green and red; a wrong spark count would shift iNext.
    for (int i = 0; i < 7 + 3 * count; ++i)
        QtRandom::draw();
    QCOMPARE(iNext, QtRandom::draw());
}

void tst_QtBurst::span_data()
{
    QTest::addColumn<int>("dotsPerMeterX");
    QTest::addColumn<int>("dotsPerMeterY");
    QTest::addColumn<int>("spanDraw");
    QTest::addColumn<int>("span");

    // k = max(1, (dpiX + dpiY) / 12) and span = k + draw % k. 3780 dots per meter rounds to 96
    // dpi, so k = 16 and spans run 16 to 31. 4724 gives 120 dpi and k = 20, 5669 gives 144 dpi and
    // k = 24, and 96 with 144 gives 240 / 12 = 20.
    QTest::newRow("96 dpi, shortest 16") << 3780 << 3780 << 0 << 16;
    QTest::newRow("96 dpi, longest 31") << 3780 << 3780 << 15 << 31;
    QTest::newRow("96 dpi, a draw of 16 wraps to 16") << 3780 << 3780 << 16 << 16;
    QTest::newRow("100 dpi, 16 to 31") << 3937 << 3937 << 7 << 23;
    QTest::newRow("120 dpi, shortest 20") << 4724 << 4724 << 0 << 20;
    QTest::newRow("120 dpi, longest 39") << 4724 << 4724 << 19 << 39;
    QTest::newRow("144 dpi, shortest 24") << 5669 << 5669 << 0 << 24;
    QTest::newRow("144 dpi, longest 47") << 5669 << 5669 << 23 << 47;
    QTest::newRow("96 by 144 dpi, longest 39") << 3780 << 5669 << 19 << 39;
    // 236 dots per meter gives 6 dpi and k = 12 / 12 = 1. 197 gives 5 dpi, a sum of 11 and 11 / 12
    // = 0, which qMax raises to 1. 1 dot per meter rounds to 0 dpi.
    QTest::newRow("6 dpi each, a sum of 12, span 1") << 236 << 236 << 5 << 1;
    QTest::newRow("5 and 6 dpi, a sum of 11, span 1") << 197 << 236 << 5 << 1;
    QTest::newRow("0 dpi, span 1") << 1 << 1 << 5 << 1;
}

// A burst of span L is drawn L + 1 times: the last frame paints nothing and
// ends with a reset, and the next frame shows the new burst at age 0.
void tst_QtBurst::span()
{
    QFETCH(int, dotsPerMeterX);
    QFETCH(int, dotsPerMeterY);
    QFETCH(int, spanDraw);
    QFETCH(int, span);

    QImage frame = blackFrame(200, 150, dotsPerMeterX, dotsPerMeterY);
    QtRandom::seed(QtRandomReplay::seedForFirstDraw(spanDraw));
    QtBurst burst(&frame, &m_cosTable, &m_sinTable);

    // Ages 0 to span - 1 each paint. Only age 0 is checked, when every spark still sits at the
    // centre.
    for (int iAge = 0; iAge < span; ++iAge) {
        frame.fill(Qt::black);
        burst.draw();
        if (iAge == 0)
            QVERIFY(!isBlack(frame));
    }

    const unsigned int uiSeed = 4242;
    // Reseeded just before the last frame, so the reset that frame ends with, and the frame after
    // it, can be replayed from a known state.
    QtRandom::seed(uiSeed);
    frame.fill(Qt::black);
    burst.draw();
    QVERIFY(isBlack(frame));
    frame.fill(Qt::black);
    burst.draw();
    const int iNext = QtRandom::draw();

    QtRandom::seed(uiSeed);
    const QtRandomReplay::Burst next = QtRandomReplay::replayReset(frame);
    const QColor cTop = QtRandomReplay::replayAgeZero(next);
    QCOMPARE(iNext, QtRandom::draw());
    QCOMPARE(frame.pixelColor(next.m_iX, next.m_iY), cTop);
}

void tst_QtBurst::emptyFrame_data()
{
    QTest::addColumn<QImage>("frame");

    QTest::newRow("null image") << QImage();
    QTest::newRow("no width") << QImage(0, 40, QImage::Format_ARGB32);
    QTest::newRow("no height") << QImage(50, 0, QImage::Format_ARGB32);
}

// A burst over a frame without pixels waits without dividing by its size, and
// bursts again once the same frame object has pixels.
void tst_QtBurst::emptyFrame()
{
    QFETCH(QImage, frame);

    QtRandom::seed(1);
    QtBurst burst(&frame, &m_cosTable, &m_sinTable);
    for (int i = 0; i < 40; ++i)
        burst.draw();
    burst.reset();
    burst.draw();

    // Assigning to frame keeps the address the burst holds while giving it 50x40 pixels, so the
    // reset then places a burst inside them.
    frame = blackFrame(50, 40, 3780, 3780);
    burst.reset();
    burst.draw();
    QVERIFY(!isBlack(frame));
}

QTEST_MAIN(tst_QtBurst)

#include "tst_qtburst.moc"
