#include "qttrig.h"

#include <cmath>

int QtTrig::tableIndex(double _dAngle)
{
    const double dScaled = (TableSize * _dAngle) / Pi2;
    // fmod is exact, so truncating its result equals the integer remainder
    // of the truncated angle wherever that fits an int, and stays defined
    // where it does not.
    const double dRemainder = std::fmod(dScaled, double(TableSize));
    const int iRemainder = std::isfinite(dRemainder) ? int(dRemainder) : 0;
    return _dAngle > 0 ? iRemainder : TableSize + iRemainder - 1;
}
