#pragma once

#include <QRgb>

namespace teplobeh {

// The window colour, a light cream that is also every picture's background; the piston and
// arrow bitmaps draw it transparent and so blend into the window. Kept as the colour value
// (0x00BBGGRR) it is known by.
inline constexpr unsigned kWindowColourValue = 15726583;
inline constexpr QRgb kWindowColour = qRgb(kWindowColourValue & 0xffu, (kWindowColourValue >> 8) & 0xffu,
                                           (kWindowColourValue >> 16) & 0xffu);  // (247, 247, 239)

} // namespace teplobeh
