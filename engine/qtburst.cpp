#include "qtburst.h"
#include "qtrandom.h"
#include "qtspark.h"

#include <QColor>
#include <QImage>

#include <algorithm>

QtBurst::QtBurst(QImage *_pImage, QtCosTable *_pCos, QtSinTable *_pSin)
    : m_pImage(_pImage)
    , m_pCos(_pCos)
    , m_pSin(_pSin)
{
    reset();
}

QtBurst::~QtBurst()
{
    deleteSparks();
}

// The order of the draws is fixed: span, spark count, x, y, blue, green, red,
// then three for every spark in turn. The same seed replays the same show.
void QtBurst::reset()
{
    m_iAge = 0;
    // At least 1, so that an odd device never makes the span divide by zero.
    const int k = std::max(1, (m_pImage->logicalDpiX() + m_pImage->logicalDpiY()) / 12);

    // A frame without pixels has nowhere to put a centre: the burst stays
    // empty until the widget has a size again and resets it.
    if (m_pImage->width() <= 0 || m_pImage->height() <= 0) {
        m_iLife = k;
        deleteSparks();
        return;
    }

    m_iLife = k + QtRandom::draw() % k;
    deleteSparks();
    m_vSpark.resize(QtRandom::draw() % 100 + 100);
    const int x = QtRandom::draw() % m_pImage->width();
    const int y = QtRandom::draw() % m_pImage->height();
    const int b = QtRandom::draw() % 256;
    const int g = QtRandom::draw() % 256;
    const int r = QtRandom::draw() % 256;
    const QColor cColor(r, g, b, 255);

    for (QtSpark *&pSpark : m_vSpark) {
        pSpark = new QtSpark(m_pImage, m_pCos, m_pSin);
        pSpark->reset(x, y, cColor, m_iLife);
    }
}

void QtBurst::draw()
{
    for (QtSpark *pSpark : m_vSpark)
        pSpark->draw(m_iAge);

    if (++m_iAge > m_iLife)
        reset();
}

void QtBurst::deleteSparks()
{
    for (QtSpark *pSpark : m_vSpark)
        delete pSpark;
    m_vSpark.clear();
}
