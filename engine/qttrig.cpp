#include "qttrig.h"

#include <cmath>

int QtTrig::tableIndex(double _dAngle)
{
    const double dScaled = (TableSize * _dAngle) / Pi2;
    int iRemainder = 0;
    // Every spark reads two entries in every frame, so the common case stays
    // in integers. Within the int range that remainder equals the truncated
    // exact fmod; beyond it, fmod keeps the index defined.
    if (std::fabs(dScaled) < 2147483648.0) {
        iRemainder = int(dScaled) % TableSize;
    } else {
        const double dRemainder = std::fmod(dScaled, double(TableSize));
        iRemainder = std::isfinite(dRemainder) ? int(dRemainder) : 0;
    }
    return _dAngle > 0 ? iRemainder : TableSize + iRemainder - 1;
}
