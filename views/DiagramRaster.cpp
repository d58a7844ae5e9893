#include "DiagramRaster.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace teplobeh {
namespace {

constexpr int kCurveWidth = 5;
// Half the curve's width, rounded up: how far the curve may reach beyond its end points.
constexpr int kCurveReach = (kCurveWidth + 1) / 2;
// A pixel belongs to the round dot when its centre lies within this squared radius.
constexpr double kDotRadiusSquared = (kCurveWidth / 2.0) * (kCurveWidth / 2.0);

// The run searches below pass groups of this many pixels at once: the loop over a group has no
// branch, so the compiler vectorises it.
constexpr int kGroup = 8;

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
    QPainter painter(&rows_);
    painter.translate(0, -firstRow_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(colour), 1));
    painter.setBrush(QColor::fromRgb(colour));
    painter.drawPolygon(polygon);
    return changed;
}

QRect DiagramRaster::thickLine(QPoint from, QPoint to)
{
    if (from == to)
        return drawDot(from);  // Qt draws nothing at all for a zero-length wide line
    const QRect changed =
        QRect(from, to).normalized().adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) &
        bounds();
    hold(changed);
    QPainter painter(&rows_);
    painter.translate(0, -firstRow_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(kDiagramBlack), kCurveWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawLine(from, to);
    return changed;
}

QRect DiagramRaster::drawDot(QPoint centre)
{
    const QRect changed =
        QRect(centre, centre).adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) & bounds();
    hold(changed);
    for (int dy = -kCurveReach; dy <= kCurveReach; ++dy) {
        for (int dx = -kCurveReach; dx <= kCurveReach; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            if (dx * dx + dy * dy <= kDotRadiusSquared && bounds().contains(at))
                rows_.setPixel(at - QPoint(0, firstRow_), kDiagramBlack);
        }
    }
    return changed;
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
