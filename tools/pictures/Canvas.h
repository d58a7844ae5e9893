#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "shell/pictures/WindowColour.h"

using teplobeh::kWindowColour;

// The faces the pictures are lettered in, registered from the font files.
struct PictureFonts {
    QString narrowFamily; // tick labels
    QString sansFamily;   // button word, title
};
PictureFonts registerPictureFonts(const QString& fontDirectory);

QImage newCanvas(int width, int height);

// The outline of a text with its baseline at y = 0, at a size of 100 pixels.
QPainterPath textOutline(const QString& family, QFont::Weight weight, const QString& text);

// Maps an outline with a uniform scale so that the box `reference` (part of the outline's
// coordinates) lands with its top on `top` and its bottom on `bottom`; returns the mapped
// outline, to be moved horizontally by the caller.
QPainterPath scaledToRows(const QPainterPath& outline, const QRectF& reference, double top,
                          double bottom);

// How much of each pixel an outline covers (0..255), drawn with antialiasing.
QImage coverageOf(const QPainterPath& outline, QSize size);

// Blends `colour` into the canvas by the coverage. Pixels covered less than
// `minimumCoverage` stay untouched, so a faint edge never comes out within a unit or two
// of the background (which would make it vanish, or half-vanish, when drawn transparent).
void paintByCoverage(QImage& canvas, const QImage& coverage, QRgb colour, int minimumCoverage);
