/*
 * Each spark takes a direction, speed and diameter at reset, then each draw paints one filled
 * circle that moves out from the burst centre and shrinks with age.
 */
#include "qtspark.h"
#include "qtcostable.h"
#include "qtrandom.h"
#include "qtsintable.h"
#include "qttrig.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

QtSpark::QtSpark(QImage *_pImage, QtCosTable *_pCos, QtSinTable *_pSin)
    : m_dPi2(QtTrig::Pi2)
    , m_pImage(_pImage)
    , m_pCos(_pCos)
    , m_pSin(_pSin)
{
}

// Three draws, in this order: direction, speed, diameter.
void QtSpark::reset(const int &_iX, const int &_iY, const QColor &_cColor, const int &_iLife)
{
    // Yields 0 to about 57.3 radians; the tables wrap any angle.
    m_dAngle = ((QtRandom::draw() % 36000) * 0.01) / m_dPi2;
    m_iLife = _iLife;
    m_dSpeed = (QtRandom::draw() % 1000) * 0.001;
    const int h = m_pImage->height() / 200;
    // A 1080-pixel frame gives h 5 and diameters 6 to 11; small frames get 5.
    m_iDiameter = std::max(5, h + 1 + QtRandom::draw() % (h + 1));
    m_iX = _iX;
    m_iY = _iY;
    m_cColor = _cColor;
}

static int jitter(int _iChannel)
{
    return qBound(0, _iChannel + QtRandom::draw() % 50 - 25, 255);
}

void QtSpark::draw(const int &_iAge)
{
    // Age 8 of life 16 halves a diameter of 10 to 5; returning skips the three colour draws.
    const int d = ((m_iLife - _iAge) * m_iDiameter) / m_iLife;
    if (d == 0)
        return;

    // Blue, green, red: the order of the draws matters.
    const int b = jitter(m_cColor.blue());
    const int g = jitter(m_cColor.green());
    const int r = jitter(m_cColor.red());
    const QColor c(r, g, b, 255);

    const int half = d / 2;
    // At 96 dpi each age step moves 8 pixels times the speed.
    const int n = ((m_pImage->logicalDpiX() + m_pImage->logicalDpiY()) / 25 + 1) * _iAge;
    const double dist = n * m_dSpeed;
    const int dx = int(m_pCos->value(m_dAngle) * dist);
    const int dy = int(m_pSin->value(m_dAngle) * dist);

    QPainter painter(m_pImage);
    painter.setBrush(QBrush(c, Qt::SolidPattern));
    painter.setPen(c);
    painter.drawEllipse(QRect(m_iX + dx - half, m_iY + dy - half, d, d));
}
