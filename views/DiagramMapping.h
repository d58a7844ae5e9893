#pragma once

#include <QPoint>
#include <QPointF>
#include <QRgb>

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

// The numbers 1–4 of the states stand outside the cycle, each in a square box: 1 above left
// of its corner, 2 above right, 3 below right, 4 below left, clear of the thick curve.
inline constexpr int kStateMarkPixels = 13;
inline constexpr int kStateMarkBox = 14;
inline constexpr QPoint kStateMarkOffsets[4] = {{-kStateMarkBox - 3, -kStateMarkBox - 2},
                                                {4, -kStateMarkBox - 2},
                                                {4, 3},
                                                {-kStateMarkBox - 3, 3}};
inline constexpr QRgb kStateMarkColour = 0xff1030a0u;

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

// The same mapping without the truncation, for drawings at any resolution (the worksheet).
inline QPointF exactPoint(double volume, double pressure)
{
    return {volume * kPixelsPerLitre + kOriginX, kOriginY - pressure * kPixelsPerMegapascal};
}

} // namespace teplobeh::diagram
