/*
 * Tests QtSpark, which is given a frame image and cosine and sine tables, by checking where it
 * paints one disc, how large and in what colour. Each row asks QtRandomReplay::findSeed for a seed
 * whose first draws meet the row's rules, seeds QtRandom with it, resets a spark at a fixed centre
 * and draws it at one age. The frame is then compared with a disc painted by QPainter. The shared
 * random stream is replayed to count how many numbers the spark used. Seeding must come before
 * reset(), because reset() takes its numbers from that shared stream.
 */
#include "qtcostable.h"
#include "qtrandomreplay.h"
#include "qtsintable.h"
#include "qtspark.h"

#include <QPainter>
#include <QtTest>

using QtRandomReplay::Rule;

// Registering the vector type lets the disc rows carry their draw rules in a data column.
Q_DECLARE_METATYPE(std::vector<Rule>)

static constexpr int s_iCentreX = 300;
// Every spark in these tests bursts from (300, 200), and the expected rectangles are placed around
// that point.
static constexpr int s_iCentreY = 200;

// A copy of _image with every pixel that is not black turned white.
static QImage paintedMask(const QImage &_image)
{
    // The mask uses the same format as discMask, so the two images can be compared with ==.
    QImage mask(_image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x)
            mask.setPixel(x, y, _image.pixel(x, y) == qRgb(0, 0, 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return mask;
}

// Builds the smallest rectangle that holds every non-black pixel. Uniting with the default null
// QRect starts from the first hit, and a frame with nothing painted gives an empty rectangle.
static QRect paintedBounds(const QImage &_image)
{
    QRect rect;
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x) {
            if (_image.pixel(x, y) != qRgb(0, 0, 0))
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

// What Qt's raster engine paints for a disc filling _rect, outline and fill
// in one colour. The one-pixel outline reaches a pixel beyond the right and
// bottom edges: the 3x3 rectangle of a spark covers 4x4 pixels.
static QImage discMask(const QSize &_size, const QRect &_rect)
{
    QImage image(_size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // An empty rectangle leaves the whole frame black, which is the expected result for rows where
    // the spark has gone.
    if (!_rect.isEmpty()) {
        QPainter painter(&image);
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter.setPen(Qt::white);
        painter.drawEllipse(_rect);
    }
    return image;
}

class tst_QtSpark : public QObject
{
    Q_OBJECT

private slots:
    void disc_data();
    void disc();
    void colour_data();
    void colour();
};

void tst_QtSpark::disc_data()
{
    QTest::addColumn<int>("dotsPerMeter");
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<Rule>>("draws");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("age");
    QTest::addColumn<QRect>("disc");
    QTest::addColumn<int>("drawsTaken");

    // The three reset draws: direction, speed, diameter. Height 700 gives
    // diameters 4 + q % 4, 1080 gives 6 + q % 6, below 600 always 5.
    const std::vector<Rule> vDirection100Speed500Diameter7{{32768, 100}, {1000, 500}, {4, 3}};
    // At the same age, the disc lands further from the centre as dotsPerMeter grows: x is 338 at
    // 3780, 348 at 4724 and 358 at 5669.
    QTest::newRow("age 10 of 20 at 96 dpi")
        << 3780 << 700 << vDirection100Speed500Diameter7 << 20 << 10 << QRect(338, 205, 3, 3) << 3;
    QTest::newRow("age 0 is the full disc at the centre")
        << 3780 << 700 << vDirection100Speed500Diameter7 << 20 << 0 << QRect(297, 197, 7, 7) << 3;
    QTest::newRow("120 dpi steps 10 pixels a frame")
        << 4724 << 700 << vDirection100Speed500Diameter7 << 20 << 10 << QRect(348, 206, 3, 3) << 3;
    QTest::newRow("144 dpi steps 12 pixels a frame")
        << 5669 << 700 << vDirection100Speed500Diameter7 << 20 << 10 << QRect(358, 208, 3, 3) << 3;
    // A different direction draw sends the same disc to the upper left of the centre, to (271,
    // 171).
    QTest::newRow("entry 2250 flies left and up")
        << 3780 << 700 << std::vector<Rule>{{32768, 2468}, {1000, 500}, {4, 3}} << 20 << 10 << QRect(271, 171, 3, 3) << 3;
    QTest::newRow("speed 0 stays at the centre")
        << 3780 << 700 << std::vector<Rule>{{32768, 100}, {1000, 0}, {4, 3}} << 20 << 10 << QRect(299, 199, 3, 3) << 3;
    // A drawsTaken of 0 means that a spark past its span takes no colour draws.
    QTest::newRow("at the span's end nothing is painted or drawn")
        << 3780 << 700 << vDirection100Speed500Diameter7 << 20 << 20 << QRect() << 0;
    // With span 16 and diameter 5, age 12 still leaves a one-pixel disc. The next row shows that
    // age 13 paints nothing and draws nothing.
    QTest::newRow("span 16, diameter 5, age 12 is one pixel")
        << 3780 << 480 << std::vector<Rule>{{32768, 100}, {1000, 500}, {3, 2}} << 16 << 12 << QRect(347, 207, 1, 1) << 3;
    QTest::newRow("span 16, diameter 5, gone at age 13")
        << 3780 << 480 << std::vector<Rule>{{32768, 100}, {1000, 500}, {3, 2}} << 16 << 13 << QRect() << 0;
    // Heights 599 and 600 sit on either side of the 600 threshold given above, and all three rows
    // expect the same 5x5 rectangle.
    QTest::newRow("height 599, largest draw, diameter 5")
        << 3780 << 599 << std::vector<Rule>{{32768, 100}, {1000, 0}, {3, 2}} << 20 << 0 << QRect(298, 198, 5, 5) << 3;
    QTest::newRow("height 599, smallest draw, diameter 5")
        << 3780 << 599 << std::vector<Rule>{{32768, 100}, {1000, 0}, {3, 0}} << 20 << 0 << QRect(298, 198, 5, 5) << 3;
    QTest::newRow("height 600, diameter 4 becomes 5")
        << 3780 << 600 << std::vector<Rule>{{32768, 100}, {1000, 0}, {4, 0}} << 20 << 0 << QRect(298, 198, 5, 5) << 3;
    // At height 1080, remainders 0 and 5 give diameters 6 and 11. Their top-left corners, 297 and
    // 295, keep each disc around the centre at 300.
    QTest::newRow("height 1080, smallest diameter 6")
        << 3780 << 1080 << std::vector<Rule>{{32768, 100}, {1000, 0}, {6, 0}} << 20 << 0 << QRect(297, 197, 6, 6) << 3;
    QTest::newRow("height 1080, largest diameter 11")
        << 3780 << 1080 << std::vector<Rule>{{32768, 100}, {1000, 0}, {6, 5}} << 20 << 0 << QRect(295, 195, 11, 11) << 3;
}

// A spark reset from steered draws paints exactly the disc of the given
// rectangle, and takes three numbers for its colour when it paints.
void tst_QtSpark::disc()
{
    QFETCH(int, dotsPerMeter);
    QFETCH(int, height);
    QFETCH(std::vector<Rule>, draws);
    QFETCH(int, span);
    QFETCH(int, age);
    QFETCH(QRect, disc);
    QFETCH(int, drawsTaken);

    // The dots per metre set on the frame change where the disc lands, as the dpi rows show.
    QImage frame(640, height, QImage::Format_ARGB32);
    frame.setDotsPerMeterX(dotsPerMeter);
    frame.setDotsPerMeterY(dotsPerMeter);
    frame.fill(Qt::black);
    QtCosTable cosTable;
    QtSinTable sinTable;
    // The frame and tables are declared before the spark, so they outlive the pointers it is
    // given.
    QtSpark spark(&frame, &cosTable, &sinTable);

    unsigned int uiSeed = 0;
    // findSeed looks for a seed whose draws meet every rule in order. A false return fails the row
    // before anything is painted.
    QVERIFY(QtRandomReplay::findSeed(draws, &uiSeed));
    QtRandom::seed(uiSeed);
    // reset() takes the three reset draws, and draw(age) takes the colour draws if it paints. The
    // number drawn next marks where the spark left the stream.
    spark.reset(s_iCentreX, s_iCentreY, QColor(200, 200, 200), span);
    spark.draw(age);
    const int iNext = QtRandom::draw();

    // Replaying the seed and skipping 3 + drawsTaken numbers must reach that same next number.
    // This pins how many numbers the spark used: 6 when it paints, 3 when it is past its span.
    QtRandom::seed(uiSeed);
    for (int i = 0; i < 3 + drawsTaken; ++i)
        QtRandom::draw();
    QCOMPARE(iNext, QtRandom::draw());

    // Compares the corner first, so a misplaced disc fails with its position. The check is skipped
    // when nothing should be painted.
    if (!disc.isEmpty())
        QCOMPARE(paintedBounds(frame).topLeft(), disc.topLeft());
    // Every painted pixel is flattened to white, so only the shape is compared here; the colour
    // test covers the shade.
    QCOMPARE(paintedMask(frame), discMask(frame.size(), disc));
}

void tst_QtSpark::colour_data()
{
    QTest::addColumn<QColor>("burstColour");
    QTest::addColumn<int>("blueDraw");
    QTest::addColumn<int>("greenDraw");
    QTest::addColumn<int>("redDraw");
    // For the first row, blue 0 gives 100 - 25 = 75, green 49 gives 100 + 24 = 124 and red 25
    // leaves 100, so the expected colour is QColor(100, 124, 75).
    QTest::addColumn<QColor>("painted");

    // Each draw's remainder of 50 less 25 is the offset: 0 gives -25, 49 gives +24.
    QTest::newRow("blue, green, red in that order")
        << QColor(100, 100, 100) << 0 << 49 << 25 << QColor(100, 124, 75);
    // 250 + 24 = 274 clamps to 255 and 10 - 25 = -15 clamps to 0. The two rows after these reach
    // 255 and 0 exactly, without clamping.
    QTest::newRow("blue 250 plus 24 clamps to 255")
        << QColor(100, 100, 250) << 49 << 25 << 25 << QColor(100, 100, 255);
    QTest::newRow("green 10 minus 25 clamps to 0")
        << QColor(100, 10, 100) << 25 << 0 << 25 << QColor(100, 0, 100);
    QTest::newRow("red 231 plus 24 reaches 255")
        << QColor(231, 100, 100) << 25 << 25 << 49 << QColor(255, 100, 100);
    QTest::newRow("red 25 minus 25 reaches 0")
        << QColor(25, 100, 100) << 25 << 25 << 0 << QColor(0, 100, 100);
    QTest::newRow("white plus 24 stays white")
        << QColor(255, 255, 255) << 49 << 49 << 49 << QColor(255, 255, 255);
}

// The whole disc is painted in the burst's colour moved by the three colour draws.
void tst_QtSpark::colour()
{
    QFETCH(QColor, burstColour);
    QFETCH(int, blueDraw);
    QFETCH(int, greenDraw);
    QFETCH(int, redDraw);
    QFETCH(QColor, painted);

    QImage frame(640, 480, QImage::Format_ARGB32);
    frame.fill(Qt::black);
    QtCosTable cosTable;
    QtSinTable sinTable;
    QtSpark spark(&frame, &cosTable, &sinTable);

    unsigned int uiSeed = 0;
    // The last three rules steer the blue, green and red draws that follow the three reset draws.
    QVERIFY(QtRandomReplay::findSeed({{0, 0}, {0, 0}, {0, 0}, {50, blueDraw}, {50, greenDraw}, {50, redDraw}}, &uiSeed));
    QtRandom::seed(uiSeed);
    spark.reset(s_iCentreX, s_iCentreY, burstColour, 20);
    // Age 0 paints the full disc, so the centre pixel must lie inside it.
    spark.draw(0);

    QCOMPARE(frame.pixelColor(s_iCentreX, s_iCentreY), painted);
    const QRect bounds = paintedBounds(frame);
    QVERIFY(bounds.contains(s_iCentreX, s_iCentreY));
    // Every non-black pixel inside the bounds must match, so the whole disc is one flat colour.
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            if (frame.pixel(x, y) != qRgb(0, 0, 0))
                QCOMPARE(frame.pixelColor(x, y), painted);
        }
    }
}

QTEST_MAIN(tst_QtSpark)

#include "tst_qtspark.moc"
