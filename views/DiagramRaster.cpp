#include "DiagramRaster.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <vector>

namespace teplobeh {
namespace {

constexpr int kCurveWidth = 5;
// Half the curve's width, rounded up: how far the curve may reach beyond its end points.
constexpr int kCurveReach = (kCurveWidth + 1) / 2;
// A pixel belongs to the round dot when its centre lies within this squared radius.
constexpr double kDotRadiusSquared = (kCurveWidth / 2.0) * (kCurveWidth / 2.0);

} // namespace

DiagramRaster::DiagramRaster(int width, int height) : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(kDiagramWhite);
}

QRect DiagramRaster::fillAll()
{
    image_.fill(kDiagramWhite);
    return bounds();
}

QRect DiagramRaster::strip(const std::array<QPoint, 4>& corners, QRgb colour)
{
    const QPolygon polygon(QList<QPoint>(corners.begin(), corners.end()));
    const QRect area = polygon.boundingRect();
    if (area.width() == 1 && area.height() == 1) {
        // Qt draws nothing for a polygon shrunk to one point; the strip still covers it.
        if (image_.valid(area.topLeft()))
            image_.setPixel(area.topLeft(), colour);
        return area & bounds();
    }
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(colour), 1));
    painter.setBrush(QColor::fromRgb(colour));
    painter.drawPolygon(polygon);
    return area.adjusted(-1, -1, 1, 1) & bounds();
}

QRect DiagramRaster::thickLine(QPoint from, QPoint to)
{
    if (from == to)
        return drawDot(from);  // Qt draws nothing at all for a zero-length wide line
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(kDiagramBlack), kCurveWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawLine(from, to);
    return QRect(from, to).normalized().adjusted(-kCurveReach, -kCurveReach, kCurveReach,
                                                 kCurveReach) &
           bounds();
}

QRect DiagramRaster::drawDot(QPoint centre)
{
    for (int dy = -kCurveReach; dy <= kCurveReach; ++dy) {
        for (int dx = -kCurveReach; dx <= kCurveReach; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            if (dx * dx + dy * dy <= kDotRadiusSquared && image_.valid(at))
                image_.setPixel(at, kDiagramBlack);
        }
    }
    return QRect(centre, centre).adjusted(-kCurveReach, -kCurveReach, kCurveReach, kCurveReach) &
           bounds();
}

QRect DiagramRaster::surfaceFill(QPoint seed, QRgb colour)
{
    if (!image_.valid(seed) || image_.pixel(seed) != kDiagramWhite || colour == kDiagramWhite)
        return {};

    // Scanline fill with an explicit stack: each entry is a pixel known to be white; its whole
    // white run on that row is filled and the rows above and below are searched for new runs.
    const int width = image_.width();
    const int height = image_.height();
    auto row = [this](int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); };
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        QRgb* line = row(at.y());
        if (line[at.x()] != kDiagramWhite)
            continue;
        int left = at.x();
        while (left > 0 && line[left - 1] == kDiagramWhite)
            --left;
        int right = at.x();
        while (right + 1 < width && line[right + 1] == kDiagramWhite)
            ++right;
        for (int x = left; x <= right; ++x)
            line[x] = colour;
        for (const int y : {at.y() - 1, at.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            const QRgb* neighbour = row(y);
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool white = neighbour[x] == kDiagramWhite;
                if (white && !inRun)
                    pending.emplace_back(x, y);
                inRun = white;
            }
        }
    }
    return bounds();
}

} // namespace teplobeh
