#ifndef QTSINTABLE_H
#define QTSINTABLE_H

#include <vector>

// Sine over one turn in tenths of a degree, read by every spark in every frame.
class QtSinTable
{
public:
    QtSinTable();

    double value(const double &_dAngle) const;

private:
    int m_iSize;
    double m_dPi2;
    std::vector<double> m_vTable;
};

#endif // QTSINTABLE_H
