#ifndef QTSPARK_H
#define QTSPARK_H

#include <QColor>

class QImage;
class QtCosTable;
class QtSinTable;

// One dot of a burst: flies out from the burst's centre and shrinks to
// nothing over the burst's span, in a colour that flickers around the
// burst's own.
class QtSpark
{
public:
    QtSpark(QImage *_pImage, QtCosTable *_pCos, QtSinTable *_pSin);

    void reset(const int &_iX, const int &_iY, const QColor &_cColor, const int &_iLife);
    void draw(const int &_iAge);

private:
    double m_dPi2;
    QImage *m_pImage;
    QtCosTable *m_pCos;
    QtSinTable *m_pSin;
    double m_dAngle = 0.0;
    double m_dSpeed = 0.0;
    int m_iLife = 1;
    int m_iDiameter = 0;
    int m_iX = 0;
    int m_iY = 0;
    QColor m_cColor;
};

#endif // QTSPARK_H
