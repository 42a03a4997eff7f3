#ifndef QTRANDOMREPLAY_H
#define QTRANDOMREPLAY_H

#include "qtrandom.h"

#include <QColor>
#include <QImage>

#include <vector>

// Test helpers that steer and replay QtRandom: seeds whose draws are known in
// advance, and the numbers a burst takes, drawn in the same order.
namespace QtRandomReplay {

// A wanted draw: q % m_iModulus == m_iRemainder. A modulus of 0 takes any draw.
struct Rule
{
    int m_iModulus;
    int m_iRemainder;
};

// Looks for a seed whose first draws follow _vRules. The rule with the largest
// modulus is pinned to the draw equal to its remainder; bits 16 to 30 of the
// state give the draw, so 2^17 states give it, and each is stepped back to the
// seed. Rules far too rare for a search over seeds cost only milliseconds.
inline bool findSeed(const std::vector<Rule> &_vRules, unsigned int *_pSeed)
{
    const unsigned int uiMultiplier = 214013u;
    const unsigned int uiIncrement = 2531011u;
    // Newton's iteration doubles the correct low bits of an odd number's inverse.
    unsigned int uiInverse = uiMultiplier;
    for (int i = 0; i < 5; ++i)
        uiInverse *= 2u - uiMultiplier * uiInverse;

    std::size_t iPivot = 0;
    for (std::size_t i = 0; i < _vRules.size(); ++i) {
        if (_vRules[i].m_iModulus > _vRules[iPivot].m_iModulus)
            iPivot = i;
    }
    const unsigned int uiDraw = unsigned(_vRules[iPivot].m_iRemainder);

    for (unsigned int uiFree = 0; uiFree < 0x20000u; ++uiFree) {
        unsigned int uiState = ((uiFree & 0x10000u) << 15) | (uiDraw << 16) | (uiFree & 0xffffu);
        for (std::size_t i = 0; i <= iPivot; ++i)
            uiState = (uiState - uiIncrement) * uiInverse;

        QtRandom::seed(uiState);
        bool bMatch = true;
        for (const Rule &rule : _vRules) {
            const int q = QtRandom::draw();
            if (rule.m_iModulus != 0 && q % rule.m_iModulus != rule.m_iRemainder)
                bMatch = false;
        }
        if (bMatch) {
            *_pSeed = uiState;
            return true;
        }
    }
    return false;
}

// Looks for the smallest seed whose first draw is _iDraw.
inline unsigned int seedForFirstDraw(int _iDraw)
{
    unsigned int uiSeed = 0;
    findSeed({{32768, _iDraw}}, &uiSeed);
    return uiSeed;
}

// What one reset of a burst over _image takes from QtRandom.
struct Burst
{
    int m_iSpan;
    int m_iCount;
    int m_iX;
    int m_iY;
    QColor m_cColor;
};

inline Burst replayReset(const QImage &_image)
{
    // A frame of too few dots per inch still gives a span of at least 1.
    const int k = qMax(1, (_image.logicalDpiX() + _image.logicalDpiY()) / 12);
    Burst burst;
    burst.m_iSpan = k + QtRandom::draw() % k;
    burst.m_iCount = QtRandom::draw() % 100 + 100;
    burst.m_iX = QtRandom::draw() % _image.width();
    burst.m_iY = QtRandom::draw() % _image.height();
    const int b = QtRandom::draw() % 256;
    const int g = QtRandom::draw() % 256;
    const int r = QtRandom::draw() % 256;
    burst.m_cColor = QColor(r, g, b, 255);
    for (int i = 0; i < 3 * burst.m_iCount; ++i)
        QtRandom::draw();
    return burst;
}

// Replays the colour draws of a burst's frame at age 0, where every spark is
// painted; returns the colour of the last spark, which lies on top at the centre.
inline QColor replayAgeZero(const Burst &_burst)
{
    QColor cLast;
    for (int i = 0; i < _burst.m_iCount; ++i) {
        const int b = qBound(0, _burst.m_cColor.blue() + QtRandom::draw() % 50 - 25, 255);
        const int g = qBound(0, _burst.m_cColor.green() + QtRandom::draw() % 50 - 25, 255);
        const int r = qBound(0, _burst.m_cColor.red() + QtRandom::draw() % 50 - 25, 255);
        cLast = QColor(r, g, b, 255);
    }
    return cLast;
}

}

#endif // QTRANDOMREPLAY_H
