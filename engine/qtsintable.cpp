/*
 * Fills one sine entry per step of Pi2 / TableSize at construction; value reads the entry
 * QtTrig::tableIndex picks.
 */
#include "qtsintable.h"
#include "qttrig.h"

#include <cmath>

QtSinTable::QtSinTable()
    : m_iSize(QtTrig::TableSize)
    , m_dPi2(QtTrig::Pi2)
    , m_vTable(m_iSize, 0.0)
{
    for (int i = 0; i < m_iSize; ++i)
        m_vTable[i] = std::sin((i * m_dPi2) / m_iSize);
}

double QtSinTable::value(const double &_dAngle) const
{
    return m_vTable[QtTrig::tableIndex(_dAngle)];
}
