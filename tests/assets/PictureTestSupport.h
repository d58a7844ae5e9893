#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include "shell/pictures/WindowColour.h"

#include <ostream>

namespace assets_test {

inline constexpr QRgb kWindow = teplobeh::kWindowColour;
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kGridGrey = qRgb(185, 184, 179);
// JPEG coding moves flat colours by a few units.
inline constexpr int kJpegTolerance = 12;

// The embedded file of a picture, e.g. "IMG" -> ":/pictures/IMG.jpg".
QByteArray embeddedPictureFile(const QString& name);

// Largest difference over the three channels.
int colourDistance(QRgb a, QRgb b);

// The bounding box of the pixels inside `area` darker than `threshold` (mean of the
// channels); empty if there are none.
QRect inkBounds(const QImage& image, const QRect& area, int threshold = 128);

struct Rgb {
    QRgb value;
};
std::ostream& operator<<(std::ostream& out, Rgb c);

} // namespace assets_test

// Lets gtest print rectangles.
void PrintTo(const QRect& r, std::ostream* out);
