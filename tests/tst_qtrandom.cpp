/*
 * Checks the global random source QtRandom through its two static calls, seed() and draw(). One
 * test replays fixed draws for several seeds, and the other takes many draws from one seed and
 * checks their range. Both rely on seed() resetting shared global state, so every test seeds
 * before it draws.
 */
#include "qtrandom.h"

#include <QtTest>

class tst_QtRandom : public QObject
{
    Q_OBJECT

private slots:
    void sequence_data();
    void sequence();
    void range_data();
    void range();
};

void tst_QtRandom::sequence_data()
{
    QTest::addColumn<unsigned int>("seed");
    QTest::addColumn<QList<int>>("draws");

    // Each row pairs a seed with the first draws it must give; zero and the largest unsigned value
    // are the edge seeds.
    QTest::newRow("seed 1") << 1u << QList<int>{41, 18467, 6334, 26500, 19169};
    QTest::newRow("seed 0") << 0u << QList<int>{38, 7719, 21238};
    QTest::newRow("the last millisecond of a day") << 86399999u << QList<int>{13600, 18404, 31218};
    QTest::newRow("the largest seed") << 4294967295u << QList<int>{35, 29739, 3374};
}

// Seeding again starts the same sequence again.
void tst_QtRandom::sequence()
{
    QFETCH(unsigned int, seed);
    QFETCH(QList<int>, draws);

    // The second round reseeds after the first has moved the state on, so it shows that seeding
    // fully resets the sequence.
    for (int iRound = 0; iRound < 2; ++iRound) {
        QtRandom::seed(seed);
        QList<int> lActual;
        for (int i = 0; i < draws.size(); ++i)
            lActual << QtRandom::draw();
        QCOMPARE(lActual, draws);
    }
}

void tst_QtRandom::range_data()
{
    QTest::addColumn<unsigned int>("seed");

    QTest::newRow("seed 0") << 0u;
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("a time of day") << 45296789u;
}

// Every draw lies in 0..32767, and the sequence reaches both ends.
void tst_QtRandom::range()
{
    QFETCH(unsigned int, seed);

    QtRandom::seed(seed);
    // Each bound starts at the opposite end, so the first draw moves both.
    int iMin = 32767;
    int iMax = 0;
    // Both ends must turn up within 200000 draws. The first draw outside the range fails the row
    // and reports its index and value.
    for (int i = 0; i < 200000; ++i) {
        const int q = QtRandom::draw();
        if (q < 0 || q > 32767)
            QFAIL(qPrintable(QStringLiteral("draw %1 gave %2").arg(i).arg(q)));
        iMin = qMin(iMin, q);
        iMax = qMax(iMax, q);
    }
    QCOMPARE(iMin, 0);
    QCOMPARE(iMax, 32767);
}

QTEST_APPLESS_MAIN(tst_QtRandom)

#include "tst_qtrandom.moc"
