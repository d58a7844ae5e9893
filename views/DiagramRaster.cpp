#include "DiagramRaster.h"

#include "BenchWithout.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace teplobeh {
namespace {

constexpr int kCurveWidth = 5;
// Half the curve's width, rounded up: how far the curve may reach beyond its end points.
constexpr int kCurveReach = (kCurveWidth + 1) / 2;
// A pixel belongs to the round dot when its centre lies within this squared radius.
constexpr double kDotRadiusSquared = (kCurveWidth / 2.0) * (kCurveWidth / 2.0);

// Thick lines whose ends lie at most this far apart along x and along y are stamped from a
// pattern kept per vector (see thickLine); a tick moves the curve's end by a few pixels.
constexpr int kLongestStampedLeg = 48;
// Rows of a strip taken from its pattern below the lower end of its top edge and above its
// bottom edge; every row between is one span. A strip lower than that is drawn by Qt.
constexpr int kStripEdgeRows = 3;
// The key of a vector whose legs are at most kLongestStampedLeg long.
int vectorKey(QPoint delta)
{
    constexpr int kSide = 2 * kLongestStampedLeg + 1;
    return (delta.x() + kLongestStampedLeg) * kSide + delta.y() + kLongestStampedLeg;
}
bool stampable(QPoint delta)
{
    static const bool byQPainter = benchWithout("stamps");
    return !byQPainter && std::abs(delta.x()) <= kLongestStampedLeg && std::abs(delta.y()) <= kLongestStampedLeg;
}
// The run searches below pass groups of this many pixels at once: the loop over a group has no
// branch, so the compiler vectorises it.
constexpr int kGroup = 8;

// The curve's pen: black, kCurveWidth wide, round ends, no antialiasing.
void drawThickLine(QImage& image, QPoint from, QPoint to)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(kDiagramBlack), kCurveWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawLine(from, to);
}
// A strip's polygon, filled and outlined in `colour`, no antialiasing.
void drawStrip(QImage& image, const QPolygon& polygon, QRgb colour)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(colour), 1));
    painter.setBrush(QColor::fromRgb(colour));
    painter.drawPolygon(polygon);
}
// The first x in [from, end) whose pixel is not white, or `end`.
int endOfWhite(const QRgb* line, int from, int end)
{
    int x = from;
    for (; x + kGroup <= end; x += kGroup) {
        QRgb differs = 0;
        for (int k = 0; k < kGroup; ++k)
            differs |= line[x + k] ^ kDiagramWhite;
        if (differs)
            break;
    }
    while (x < end && line[x] == kDiagramWhite)
        ++x;
    return x;
}

// The first x in [from, end) whose pixel is white, or `end`.
int nextWhite(const QRgb* line, int from, int end)
{
    int x = from;
    for (; x + kGroup <= end; x += kGroup) {
        bool anyWhite = false;
        for (int k = 0; k < kGroup; ++k)
            anyWhite |= line[x + k] == kDiagramWhite;
        if (anyWhite)
            break;
    }
    while (x < end && line[x] != kDiagramWhite)
        ++x;
    return x;
}

} // namespace

DiagramRaster::DiagramRaster(int width, int height)
    : width_(width), height_(height), white_(static_cast<std::size_t>(width), kDiagramWhite)
{
}

QRect DiagramRaster::fillAll()
{
    rows_ = QImage();
    firstRow_ = 0;
    return bounds();
}

QRgb DiagramRaster::pixel(QPoint at) const
{
    if (!bounds().contains(at))
        return 0;
    return row(at.y())[at.x()];
}

const QRgb* DiagramRaster::row(int y) const
{
    const int held = y - firstRow_;
    if (held < 0 || held >= rows_.height())
        return white_.data();
    return reinterpret_cast<const QRgb*>(rows_.constScanLine(held));
}

QImage DiagramRaster::image() const
{
    QImage whole(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y)
        std::copy_n(row(y), width_, reinterpret_cast<QRgb*>(whole.scanLine(y)));
    return whole;
}

void DiagramRaster::hold(const QRect& area)
{
    const QRect wanted = area & bounds();
    if (wanted.isEmpty())
        return;
    const QRect held = heldRows();
    const int top = held.isEmpty() ? wanted.top() : std::min(wanted.top(), held.top());
    const int bottom = held.isEmpty() ? wanted.bottom() : std::max(wanted.bottom(), held.bottom());
    if (!held.isEmpty() && top == held.top() && bottom == held.bottom())
        return;
    QImage rows(width_, bottom - top + 1, QImage::Format_RGB32);
    rows.fill(kDiagramWhite);
    if (!held.isEmpty()) {
        const qsizetype rowBytes = rows_.bytesPerLine();
        std::copy_n(rows_.constBits(), rowBytes * rows_.height(), rows.scanLine(held.top() - top));
    }
    rows_ = std::move(rows);
    firstRow_ = top;
}

QRect DiagramRaster::strip(const std::array<QPoint, 4>& corners, QRgb colour)
{
    const QPolygon polygon(QList<QPoint>(corners.begin(), corners.end()));
    const QRect area = polygon.boundingRect();
    if (area.width() == 1 && area.height() == 1) {
        // Qt draws nothing for a polygon shrunk to one point; the strip still covers it.
        if (bounds().contains(area.topLeft())) {
            hold(area);
            rows_.setPixel(area.topLeft() - QPoint(0, firstRow_), colour);
        }
        return area & bounds();
    }
    const QRect changed = area.adjusted(-1, -1, 1, 1) & bounds();
    hold(changed);
    if (!stampStrip(corners, area, colour, changed))
        drawStrip(rows_, polygon.translated(0, -firstRow_), colour);
    return changed;
}

// The curve's strips stand on the axis: two vertical sides, a horizontal bottom, and a top edge
// from the last point to the new one. Qt fills a polygon row by row, so moved by whole pixels
// it sets the same pixels moved by as much, and a row crosses only the edges at its height: the
// rows near the top edge depend on that edge alone, those near the bottom on the strip's width
// alone, and every row between is one span from side to side. The first strip with a given top
// edge is drawn by Qt tall enough to show all three, which gives the pattern for every later one.
bool DiagramRaster::stampStrip(const std::array<QPoint, 4>& corners, const QRect& area, QRgb colour,
                               const QRect& changed)
{
    const QPoint topLeft = corners[0], topRight = corners[1], bottomRight = corners[2], bottomLeft = corners[3];
    if (topLeft.x() != bottomLeft.x() || topRight.x() != bottomRight.x() || bottomLeft.y() != bottomRight.y() ||
        bottomLeft.y() - std::max(topLeft.y(), topRight.y()) < 2 * kStripEdgeRows + 1)
        return false;
    // Cut by the raster's edge, Qt's outline sets other pixels along the cut than it would
    // inside: such a strip is drawn by Qt.
    if (!bounds().contains(area.adjusted(-1, -1, 1, 1)))
        return false;
    const StripStamp* stamp = stripStamp(topRight - topLeft);
    if (!stamp)
        return false;
    setPixels(topLeft, stamp->top, changed, colour);
    setPixels(bottomLeft, stamp->bottom, changed, colour);
    // The rows between, clipped to what may change.
    const int firstBodyRow = std::max(topLeft.y() + std::max(0, topRight.y() - topLeft.y()) + kStripEdgeRows + 1,
                                      changed.top());
    const int lastBodyRow = std::min(bottomLeft.y() - kStripEdgeRows - 1, changed.bottom());
    const int left = std::max(topLeft.x() + stamp->bodyLeft, changed.left());
    const int right = std::min(topLeft.x() + stamp->bodyRight, changed.right());
    if (firstBodyRow <= lastBodyRow && left <= right) {
        const qsizetype stride = rows_.bytesPerLine() / qsizetype(sizeof(QRgb));
        QRgb* line = reinterpret_cast<QRgb*>(rows_.scanLine(firstBodyRow - firstRow_)) + left;
        for (int y = firstBodyRow; y <= lastBodyRow; ++y, line += stride)
            std::fill_n(line, right - left + 1, colour);
    }
    return true;
}

const DiagramRaster::StripStamp* DiagramRaster::stripStamp(QPoint topEdge)
{
    if (!stampable(topEdge))
        return nullptr;
    const int key = vectorKey(topEdge);
    if (auto found = stripStamps_.find(key); found != stripStamps_.end())
        return found->second ? &*found->second : nullptr;
    // Drawn on white with a margin, its body a few rows taller than the two edges' rows.
    constexpr int kMargin = 2;
    const int lowerTop = std::max(0, topEdge.y());  // below the first corner
    const QPoint first(kMargin + std::max(0, -topEdge.x()), kMargin + std::max(0, -topEdge.y()));
    const int bottomY = first.y() + lowerTop + 2 * kStripEdgeRows + 4;
    QImage scratch(std::abs(topEdge.x()) + 2 * kMargin + 1, bottomY + kMargin + 1, QImage::Format_RGB32);
    scratch.fill(kDiagramWhite);
    drawStrip(scratch,
              QPolygon({first, first + topEdge, QPoint(first.x() + topEdge.x(), bottomY), QPoint(first.x(), bottomY)}),
              kDiagramBlack);
    StripStamp stamp;
    const int topRowsEnd = first.y() + lowerTop + kStripEdgeRows;  // last row of the top part
    const int bottomRowsStart = bottomY - kStripEdgeRows;          // first row of the bottom part
    bool bodyFound = false, bodyEven = true;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        int left = scratch.width(), right = -1, count = 0;
        for (int x = 0; x < scratch.width(); ++x) {
            if (line[x] != kDiagramBlack)
                continue;
            if (y <= topRowsEnd)
                stamp.top.push_back(QPoint(x, y) - first);
            else if (y >= bottomRowsStart)
                stamp.bottom.push_back(QPoint(x, y) - QPoint(first.x(), bottomY));
            left = std::min(left, x);
            right = std::max(right, x);
            ++count;
        }
        if (y > topRowsEnd && y < bottomRowsStart) {
            // Every row between must be the same single span, or the strip is left to Qt.
            const bool span = count > 0 && count == right - left + 1;
            if (!bodyFound) {
                stamp.bodyLeft = left - first.x();
                stamp.bodyRight = right - first.x();
                bodyFound = true;
            }
            bodyEven = bodyEven && span && left - first.x() == stamp.bodyLeft && right - first.x() == stamp.bodyRight;
        }
    }
    std::optional<StripStamp>& kept = stripStamps_[key];
    if (bodyFound && bodyEven)
        kept = std::move(stamp);
    return kept ? &*kept : nullptr;
}

QRect DiagramRaster::thickLine(QPoint from, QPoint to)
{
    if (from == to)
        return drawDot(from);  // Qt draws nothing at all for a zero-length wide line
    const QRect changed =
        QRect(from, to).normalized().adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) &
        bounds();
    hold(changed);
    // Qt rasterises an aliased line in fixed point from its ends, so a line moved by whole
    // pixels sets the same pixels moved by as much. Each vector is drawn by Qt once, and its
    // pixels are stamped wherever the curve takes that step again: a tick's step costs a few
    // dozen stores instead of a painter and the stroker.
    if (const std::vector<QPoint>* stamp = lineStamp(to - from)) {
        setPixels(from, *stamp, changed, kDiagramBlack);
        return changed;
    }
    drawThickLine(rows_, from - QPoint(0, firstRow_), to - QPoint(0, firstRow_));
    return changed;
}

const std::vector<QPoint>* DiagramRaster::lineStamp(QPoint delta)
{
    if (!stampable(delta))
        return nullptr;
    const int key = vectorKey(delta);
    auto found = lineStamps_.find(key);
    if (found != lineStamps_.end())
        return &found->second;
    // Drawn on white with room around it for the round ends, and read back.
    constexpr int kMargin = kCurveReach + 2;
    QImage scratch(std::abs(delta.x()) + 2 * kMargin + 1, std::abs(delta.y()) + 2 * kMargin + 1,
                   QImage::Format_RGB32);
    scratch.fill(kDiagramWhite);
    const QPoint start(kMargin + std::max(0, -delta.x()), kMargin + std::max(0, -delta.y()));
    drawThickLine(scratch, start, start + delta);
    std::vector<QPoint> pixels;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (line[x] == kDiagramBlack)
                pixels.push_back(QPoint(x, y) - start);
        }
    }
    return &lineStamps_.emplace(key, std::move(pixels)).first->second;
}

QRect DiagramRaster::drawDot(QPoint centre)
{
    const QRect changed =
        QRect(centre, centre).adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) & bounds();
    hold(changed);
    static const std::vector<QPoint> dot = [] {
        std::vector<QPoint> offsets;
        for (int dy = -kCurveReach; dy <= kCurveReach; ++dy)
            for (int dx = -kCurveReach; dx <= kCurveReach; ++dx)
                if (dx * dx + dy * dy <= kDotRadiusSquared)
                    offsets.emplace_back(dx, dy);
        return offsets;
    }();
    setPixels(centre, dot, changed, kDiagramBlack);
    return changed;
}

void DiagramRaster::setPixels(QPoint origin, const std::vector<QPoint>& offsets, const QRect& clip, QRgb colour)
{
    const QRect inside = clip & heldRows();
    if (inside.isEmpty())
        return;
    QRgb* const rows = reinterpret_cast<QRgb*>(rows_.bits());
    const qsizetype stride = rows_.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const QPoint& offset : offsets) {
        const int x = origin.x() + offset.x(), y = origin.y() + offset.y();
        if (x >= inside.left() && x <= inside.right() && y >= inside.top() && y <= inside.bottom())
            rows[(y - firstRow_) * stride + x] = colour;
    }
}

QRect DiagramRaster::surfaceFill(QPoint seed, QRgb colour)
{
    if (!bounds().contains(seed) || pixel(seed) != kDiagramWhite || colour == kDiagramWhite)
        return {};
    // A flood may reach every row, so all of them are held from here on.
    hold(bounds());

    // Scanline fill with an explicit stack: each entry is a pixel known to be white; its whole
    // white run on that row is filled and the rows above and below are searched for new runs.
    const int width = width_;
    const int height = height_;
    QRgb* const bits = reinterpret_cast<QRgb*>(rows_.bits());
    const qsizetype stride = rows_.bytesPerLine() / qsizetype(sizeof(QRgb));
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        QRgb* const line = bits + at.y() * stride;
        if (line[at.x()] != kDiagramWhite)
            continue;
        int left = at.x();
        while (left > 0 && line[left - 1] == kDiagramWhite)
            --left;
        const int right = endOfWhite(line, at.x(), width) - 1;
        std::fill(line + left, line + right + 1, colour);
        for (const int y : {at.y() - 1, at.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            // Each white run of the neighbouring row within [left, right] gets one entry.
            const QRgb* const neighbour = bits + y * stride;
            for (int x = nextWhite(neighbour, left, right + 1); x <= right;) {
                pending.emplace_back(x, y);
                x = nextWhite(neighbour, endOfWhite(neighbour, x, right + 1), right + 1);
            }
        }
    }
    return bounds();
}

} // namespace teplobeh
