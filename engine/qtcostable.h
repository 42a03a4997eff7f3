#ifndef QTCOSTABLE_H
#define QTCOSTABLE_H

#include <vector>

// Cosine over one turn in tenths of a degree, read by every spark in every frame.
class QtCosTable
{
public:
    QtCosTable();

    double value(const double &_dAngle) const;

private:
    int m_iSize;
    double m_dPi2;
    std::vector<double> m_vTable;
};

#endif // QTCOSTABLE_H
