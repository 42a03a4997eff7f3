#ifndef QTTRIG_H
#define QTTRIG_H

namespace QtTrig {

// The tables and the sparks agree on this value for a full turn. It is a few
// units in the last place above the closest double to 2*pi; directions and
// table entries depend on it, so it must not be "corrected".
constexpr double Pi2 = 6.28318530717959;

constexpr int TableSize = 3600;

// Entry of a TableSize-entry table for _dAngle (radians). A positive angle
// reads the step at or below it, an angle of 0 or below reads one entry
// lower, so 0 reads the last entry. Always a valid index, also for angles
// far beyond the int range, infinities and NaN.
int tableIndex(double _dAngle);

}

#endif // QTTRIG_H
