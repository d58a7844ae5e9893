#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>

namespace teplobeh {

// The only colours the diagram ever holds; the key colour is compared for exact equality.
// The thick curve's width, and how far it reaches beyond its end points (half the width,
// rounded up).
inline constexpr int kCurveWidth = 5;
inline constexpr int kCurveReach = (kCurveWidth + 1) / 2;

inline constexpr QRgb kDiagramWhite = 0xffffffffu;
inline constexpr QRgb kDiagramRed = 0xffff0000u;
inline constexpr QRgb kDiagramBlue = 0xff0000ffu;
inline constexpr QRgb kDiagramBlack = 0xff000000u;

// An opaque raster with the few aliased primitives the diagram is drawn with. Each drawing
// primitive returns the rectangle it may have changed. The primitives are virtual so that a
// test can watch what is drawn while the pixels are still drawn for real.
class DiagramRaster {
public:
    DiagramRaster(int width, int height);
    virtual ~DiagramRaster() = default;

    virtual QRect fillAll();
    // A filled four-cornered polygon with a one-pixel outline, both in `colour`; the outline
    // makes a strip whose corners lie on one vertical line still cover that line.
    virtual QRect strip(const std::array<QPoint, 4>& corners, QRgb colour);
    // A black line 5 pixels wide with round ends; a zero-length line is a round dot.
    virtual QRect thickLine(QPoint from, QPoint to);
    // Every white pixel 4-connected to the seed through white pixels becomes `colour`.
    virtual QRect surfaceFill(QPoint seed, QRgb colour);

    // The colour at `at`; 0, which is none of the diagram's colours, outside the raster.
    QRgb pixel(QPoint at) const;
    // Row `y` (inside the raster), valid until the next drawing.
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }
    // The whole raster (Format_RGB32).
    const QImage& image() const { return image_; }
    QRect bounds() const { return image_.rect(); }

private:
    QRect drawDot(QPoint centre);

    QImage image_;
    // Open for the raster's whole life: a painter made for every primitive, two in every tick
    // of a cycle, took a fifth of the diagram's drawing time.
    QPainter painter_;
};

} // namespace teplobeh
