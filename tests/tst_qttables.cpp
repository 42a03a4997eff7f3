/*
 * Checks QtCosTable and QtSinTable, which map any angle to one of 3600 stored cosine or sine
 * values. The helpers recompute entry i as the cosine or sine of i steps of s_dTurn / 3600, and
 * most tests compare value() against them exactly. The rows pin which entry an angle selects,
 * including the edge at zero, negative angles and angles past one turn. The last test shows that
 * huge, infinite and NaN angles still return an entry, the same one from both tables.
 */
#include "qtcostable.h"
#include "qtsintable.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The full turn that the tables are built on, a little above the double closest to 2*pi.
static constexpr double s_dTurn = 6.28318530717959;
// The width of one entry in radians; the half-step probes in everyEntry stay clear of the edges
// between entries.
static constexpr double s_dStep = s_dTurn / 3600;

static double cosEntry(int _iIndex)
{
    // The exact comparisons below need this to round the same way as the tables' entries, so the
    // multiply-then-divide order matters.
    return std::cos((_iIndex * s_dTurn) / 3600);
}

static double sinEntry(int _iIndex)
{
    return std::sin((_iIndex * s_dTurn) / 3600);
}

class tst_QtTables : public QObject
{
    Q_OBJECT

private slots:
    void everyEntry();
    void knownValues_data();
    void knownValues();
    void entryForAngle_data();
    void entryForAngle();
    void angleOutOfRange_data();
    void angleOutOfRange();

private:
    // Built once with the test object and shared by every test function, which only read them.
    QtCosTable m_cosTable;
    QtSinTable m_sinTable;
};

// Half a step into every entry reads that entry.
void tst_QtTables::everyEntry()
{
    for (int i = 0; i < 3600; ++i) {
        const double dAngle = (i + 0.5) * s_dStep;
        // Compared exactly, because a neighbouring entry would give a different value.
        if (m_cosTable.value(dAngle) != cosEntry(i) || m_sinTable.value(dAngle) != sinEntry(i))
            QFAIL(qPrintable(QStringLiteral("entry %1 is not cos/sin of %1 steps").arg(i)));
    }
}

void tst_QtTables::knownValues_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("cosine");
    QTest::addColumn<double>("sine");

    QTest::newRow("entry 0") << 0.5 * s_dStep << 1.0 << 0.0;
    QTest::newRow("entry 900, a quarter turn") << 900.5 * s_dStep << 0.0 << 1.0;
    QTest::newRow("entry 1800, half a turn") << 1800.5 * s_dStep << -1.0 << 0.0;
    QTest::newRow("entry 2700, three quarters") << 2700.5 * s_dStep << 0.0 << -1.0;
    // Zero reads entry 3599, whose cosine is just under 1 and whose sine is just below 0. The 1e-7
    // tolerance covers the seven digits given.
    QTest::newRow("zero reads the last entry") << 0.0 << 0.9999985 << -0.0017453;
}

void tst_QtTables::knownValues()
{
    QFETCH(double, angle);
    QFETCH(double, cosine);
    QFETCH(double, sine);

    // The failure message prints the actual value to 17 significant digits, which is enough to
    // tell any two doubles apart.
    QVERIFY2(std::abs(m_cosTable.value(angle) - cosine) < 1e-7, qPrintable(QString::number(m_cosTable.value(angle), 'g', 17)));
    QVERIFY2(std::abs(m_sinTable.value(angle) - sine) < 1e-7, qPrintable(QString::number(m_sinTable.value(angle), 'g', 17)));
}

void tst_QtTables::entryForAngle_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("entry");

    // Zero and negative zero both read entry 3599, while any positive amount, even denorm_min,
    // reads entry 0.
    QTest::newRow("zero") << 0.0 << 3599;
    QTest::newRow("negative zero") << -0.0 << 3599;
    QTest::newRow("0.001, below one step") << 0.001 << 0;
    QTest::newRow("the smallest positive double") << std::numeric_limits<double>::denorm_min() << 0;
    // Unlike zero, a whole turn reads entry 0.
    QTest::newRow("one whole turn") << 6.28318530717959 << 0;
    // 8800.5 steps is two turns of 3600 steps plus 1600.5, so it reads entry 1600.
    QTest::newRow("8800.5 steps wrap past two turns") << 8800.5 * s_dStep << 1600;
    // A direction draw of 100 scaled by 0.01 gives 1.0, which is divided by the turn; that angle
    // reads entry 91.
    QTest::newRow("a spark's first direction draw of 100") << 1.0 / s_dTurn << 91;
    QTest::newRow("the largest spark direction") << 52.150300202921 << 1079;
    // Computing the angle the same way as the sparks must reach the same entry, 1079, as the
    // rounded literal on the row above.
    QTest::newRow("the largest spark direction as sparks compute it") << (32767 * 0.01) / s_dTurn << 1079;
    // Negative angles count down from the top: -0.5 steps reads 3599, -1.5 reads 3598 and -3599.5
    // reads 0.
    QTest::newRow("-0.5 steps") << -0.5 * s_dStep << 3599;
    QTest::newRow("-1.5 steps") << -1.5 * s_dStep << 3598;
    // A whole negative turn reads 3599, one entry below the 0 read by a positive turn.
    QTest::newRow("minus one turn, whole, one entry lower") << -6.28318530717959 << 3599;
    QTest::newRow("-3599.5 steps") << -3599.5 * s_dStep << 0;
    // -7200.5 steps is two turns down plus -0.5 steps, so it reads 3599, the same as -0.5.
    QTest::newRow("-7200.5 steps wrap") << -7200.5 * s_dStep << 3599;
}

void tst_QtTables::entryForAngle()
{
    QFETCH(double, angle);
    QFETCH(int, entry);

    QCOMPARE(m_cosTable.value(angle), cosEntry(entry));
    QCOMPARE(m_sinTable.value(angle), sinEntry(entry));
}

void tst_QtTables::angleOutOfRange_data()
{
    QTest::addColumn<double>("angle");

    const double dInf = std::numeric_limits<double>::infinity();
    QTest::newRow("1e12") << 1e12;
    QTest::newRow("-1e12") << -1e12;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    // 2147483700 steps lies just beyond 2147483647, the largest int, so the step count no longer
    // fits an int.
    QTest::newRow("just past the int range") << 2147483700.0 * s_dStep;
    QTest::newRow("just below the int range") << -2147483700.0 * s_dStep;
    QTest::newRow("the largest double") << std::numeric_limits<double>::max();
    QTest::newRow("the lowest double") << std::numeric_limits<double>::lowest();
    QTest::newRow("+inf") << dInf;
    QTest::newRow("-inf") << -dInf;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

// Any angle reads some entry of the table, both tables the same one.
void tst_QtTables::angleOutOfRange()
{
    QFETCH(double, angle);

    const double dCos = m_cosTable.value(angle);
    const double dSin = m_sinTable.value(angle);
    int iFound = -1;
    // Searches all 3600 entries for one i that matches both values, so a cosine and a sine taken
    // from different entries fail.
    for (int i = 0; i < 3600 && iFound < 0; ++i) {
        if (dCos == cosEntry(i) && dSin == sinEntry(i))
            iFound = i;
    }
    QVERIFY2(iFound >= 0, qPrintable(QStringLiteral("cos %1, sin %2 is no entry").arg(dCos).arg(dSin)));
}

QTEST_APPLESS_MAIN(tst_QtTables)

#include "tst_qttables.moc"
