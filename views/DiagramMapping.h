#pragma once

#include <QPoint>

namespace teplobeh::diagram {

// The layer lies exactly over the background picture with the axes, grid and scale.
inline constexpr int kLayerWidth = 450;
inline constexpr int kLayerHeight = 550;
// Where the layer (and the background picture under it) stands in the main window.
inline constexpr int kLayerLeft = 8;
inline constexpr int kLayerTop = 24;

// 82 pixels stand for 0.1 dm³ and for 1 MPa; the origin of the axes is the pixel (41, 379).
inline constexpr double kPixelsPerLitre = 820.0;
inline constexpr double kPixelsPerMegapascal = 82.0;
inline constexpr int kOriginX = 41;
inline constexpr int kOriginY = 379;
// A strip's top corner at the previous point sits this much lower than the curve point,
// so the strip never shows above the thick curve.
inline constexpr int kPreviousPointY = 382;

// Pixel positions come from the single-precision values by truncation, never by rounding;
// the products and sums are exact in double.
inline int xOfVolume(float volume)
{
    return static_cast<int>(static_cast<double>(volume) * kPixelsPerLitre + kOriginX);
}

inline int yOfPressure(float pressure)
{
    return static_cast<int>(kOriginY - static_cast<double>(pressure) * kPixelsPerMegapascal);
}

inline int previousYOfPressure(float pressure)
{
    return static_cast<int>(kPreviousPointY - static_cast<double>(pressure) * kPixelsPerMegapascal);
}

inline QPoint curvePoint(float volume, float pressure)
{
    return {xOfVolume(volume), yOfPressure(pressure)};
}

} // namespace teplobeh::diagram
