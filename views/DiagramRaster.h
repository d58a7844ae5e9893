#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace teplobeh {

// The only colours the diagram ever holds; the key colour is compared for exact equality.
inline constexpr QRgb kDiagramWhite = 0xffffffffu;
inline constexpr QRgb kDiagramRed = 0xffff0000u;
inline constexpr QRgb kDiagramBlue = 0xff0000ffu;
inline constexpr QRgb kDiagramBlack = 0xff000000u;

// An opaque raster with the few aliased primitives the diagram is drawn with. Each drawing
// primitive returns the rectangle it may have changed. The primitives are virtual so that a
// test can watch what is drawn while the pixels are still drawn for real.
//
// Only the band of rows that something has been drawn on is held in memory; every row outside
// it is white. A window at rest shows no more than the starting dot, a few rows, so the whole
// raster is only held once a cycle's end fill has run over it.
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
    // Row `y` (inside the raster) of `width` pixels, valid until the next drawing.
    const QRgb* row(int y) const;
    // The whole raster as one image (Format_RGB32).
    QImage image() const;
    QRect bounds() const { return {0, 0, width_, height_}; }
    // The rows held in memory, all of the raster's width; empty while all is white.
    QRect heldRows() const { return {0, firstRow_, width_, rows_.height()}; }

private:
    // Makes the held rows cover `area` (clipped to the raster); new rows are white.
    void hold(const QRect& area);
    QRect drawDot(QPoint centre);
    // Sets the pixels at `origin` + each offset that lie inside `clip` (held rows only).
    void setPixels(QPoint origin, const std::vector<QPoint>& offsets, const QRect& clip, QRgb colour);
    // The pixels Qt sets for a thick line from (0, 0) to `delta`; null for a vector too long to
    // keep (such a line is drawn by Qt where it lies).
    const std::vector<QPoint>* lineStamp(QPoint delta);
    // A strip of the curve's kind (see strip) from patterns kept per top edge; false, having
    // drawn nothing, for any other polygon.
    bool stampStrip(const std::array<QPoint, 4>& corners, const QRect& area, QRgb colour, const QRect& changed);
    struct StripStamp {
        std::vector<QPoint> top;     // pixels of the rows along the top edge, from the first corner
        std::vector<QPoint> bottom;  // pixels of the rows along the bottom edge, from the last corner
        int bodyLeft = 0, bodyRight = 0;  // the span of every row between, from the first corner
    };
    // Null for an edge too long to keep, or one whose strip Qt does not draw as three parts.
    const StripStamp* stripStamp(QPoint topEdge);

    int width_;
    int height_;
    int firstRow_ = 0;           // the raster's row that is row 0 of rows_
    QImage rows_;                // the held rows, null while all is white
    std::vector<QRgb> white_;    // one white row, standing for each row not held
    std::unordered_map<int, std::vector<QPoint>> lineStamps_;  // by the line's vector
    std::unordered_map<int, std::optional<StripStamp>> stripStamps_;  // by the top edge; none: Qt draws it
};

} // namespace teplobeh
