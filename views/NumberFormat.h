#pragma once

#include <QChar>
#include <QString>

namespace teplobeh {

// Numbers as the read-outs show them. Rounding goes through the exact decimal value of the
// double: first to 18 significant digits, then half away from zero at the last shown place,
// so 0.125 shows as "0.13" and 2.5 as "3" (a ties-to-even formatter would give 0.12 and 2).

// Fixed-point with exactly `decimals` decimals (0 gives no separator); never "-0".
QString formatFixed(double value, int decimals, QChar separator);

// At most 15 significant digits, trailing zeros dropped, no separator for a whole value,
// always plain notation (no exponent).
QString formatGeneral(double value, QChar separator);

// The first character of the system locale's decimal separator, a full stop if it has none.
QChar systemDecimalSeparator();

} // namespace teplobeh
