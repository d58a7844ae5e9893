#include "views/DiagramRaster.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace teplobeh {
namespace {

// A pixel belongs to the round dot when its centre lies within this squared radius.
constexpr double kDotRadiusSquared = (kCurveWidth / 2.0) * (kCurveWidth / 2.0);

} // namespace

DiagramRaster::DiagramRaster(int width, int height) : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(kDiagramWhite);
    // Aliased: every pixel is one of the diagram's colours or untouched.
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

QRect DiagramRaster::fillAll()
{
    image_.fill(kDiagramWhite);
    return bounds();
}

QRgb DiagramRaster::pixel(QPoint at) const
{
    if (!bounds().contains(at))
        return 0;
    return row(at.y())[at.x()];
}

QRect DiagramRaster::strip(const std::array<QPoint, 4>& corners, QRgb colour)
{
    const QPolygon polygon(QList<QPoint>(corners.begin(), corners.end()));
    const QRect area = polygon.boundingRect();
    if (area.width() == 1 && area.height() == 1) {
        // Qt draws nothing for a polygon shrunk to one point; the strip still covers it.
        if (bounds().contains(area.topLeft()))
            image_.setPixel(area.topLeft(), colour);
        return area & bounds();
    }
    painter_.setPen(QPen(QColor::fromRgb(colour), 1));
    painter_.setBrush(QColor::fromRgb(colour));
    painter_.drawPolygon(polygon);
    return area.adjusted(-1, -1, 1, 1) & bounds();
}

QRect DiagramRaster::thickLine(QPoint from, QPoint to)
{
    if (from == to)
        return drawDot(from);  // Qt draws nothing at all for a zero-length wide line
    painter_.setPen(QPen(QColor::fromRgb(kDiagramBlack), kCurveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawLine(from, to);
    return QRect(from, to).normalized().adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) & bounds();
}

QRect DiagramRaster::drawDot(QPoint centre)
{
    const QRect changed =
        QRect(centre, centre).adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) & bounds();
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        for (int x = changed.left(); x <= changed.right(); ++x) {
            const int dx = x - centre.x(), dy = y - centre.y();
            if (dx * dx + dy * dy <= kDotRadiusSquared)
                image_.setPixel(x, y, kDiagramBlack);
        }
    }
    return changed;
}

QRect DiagramRaster::surfaceFill(QPoint seed, QRgb colour)
{
    if (!bounds().contains(seed) || pixel(seed) != kDiagramWhite || colour == kDiagramWhite)
        return {};
    // Scanline fill with an explicit stack: each entry is a pixel known to be white; its whole
    // white run on that row is filled and the rows above and below are searched for new runs.
    const int width = image_.width();
    const int height = image_.height();
    QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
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
        int right = at.x();
        while (right + 1 < width && line[right + 1] == kDiagramWhite)
            ++right;
        std::fill(line + left, line + right + 1, colour);
        for (const int y : {at.y() - 1, at.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            // Each white run of the neighbouring row within [left, right] gets one entry.
            const QRgb* const neighbour = bits + y * stride;
            for (int x = left; x <= right; ++x) {
                if (neighbour[x] == kDiagramWhite && (x == left || neighbour[x - 1] != kDiagramWhite))
                    pending.emplace_back(x, y);
            }
        }
    }
    return bounds();
}

} // namespace teplobeh
