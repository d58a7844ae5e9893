#include "views/DiagramLayer.h"

#include "views/DiagramMapping.h"
#include "model/GasConstants.h"

#include <algorithm>

namespace teplobeh {

using namespace diagram;

namespace {

// Nothing but the end fill ever draws near this corner, so its colour tells what to leave out.
const QPoint kKeyPixel(0, kLayerHeight - 1);
const QPoint kFillSeed(kOriginX, kOriginY);

// One row of the raster as shown: the key colour fully transparent, every other pixel opaque.
void showRow(const QRgb* from, QRgb* to, int count, QRgb key)
{
    for (int x = 0; x < count; ++x)
        to[x] = from[x] == key ? qRgba(0, 0, 0, 0) : (from[x] | 0xff000000u);
}

} // namespace

DiagramLayer::DiagramLayer()
    : DiagramLayer(std::make_unique<DiagramRaster>(kLayerWidth, kLayerHeight))
{
}

DiagramLayer::DiagramLayer(std::unique_ptr<DiagramRaster> raster) : raster_(std::move(raster))
{
    stale_ = raster_->bounds();
}

QRect DiagramLayer::showStartDot(int T1)
{
    QRect area = raster_->fillAll();
    current_ = curvePoint(gas::kV1, startingPressure(T1));
    area |= raster_->thickLine(current_, current_);
    return changed(area);
}

void DiagramLayer::beginCycle(float p0)
{
    current_ = curvePoint(gas::kV1, p0);
    prevX_ = current_.x();
    prevY_ = previousYOfPressure(p0);
}

QRect DiagramLayer::clear()
{
    return changed(raster_->fillAll());
}

QRect DiagramLayer::showTick(const TickReport& report, float V1, float V2)
{
    if (report.stage == CycleStage::Idle)
        return {};  // no cycle ran

    QRect area;
    const bool expansion = report.stage == CycleStage::IsothermalExpansion;
    if (expansion || report.stage == CycleStage::IsothermalCompression) {
        // A stage's overshooting last volume is cut back to the stage's end volume.
        const float edgeVolume = !report.stageEnded ? report.volume : expansion ? V2 : V1;
        const int xr = xOfVolume(edgeVolume);
        const int yr = yOfPressure(report.pressure);
        fillColour_ = expansion ? kDiagramRed : kDiagramBlue;
        area |= raster_->strip({QPoint(prevX_, prevY_), QPoint(xr, yr), QPoint(xr, kOriginY),
                                QPoint(prevX_, kOriginY)},
                               fillColour_);
    }
    // On a stage's last tick neither the curve nor the previous point moves: the next stage
    // goes on from the last point drawn.
    if (!report.stageEnded) {
        const QPoint next = curvePoint(report.volume, report.pressure);
        area |= raster_->thickLine(current_, next);
        current_ = next;
        prevX_ = next.x();
        prevY_ = previousYOfPressure(report.pressure);
    }
    // Flooding the surroundings with the last strip's colour, blue, makes it the key colour,
    // which leaves only the enclosed area and the curve visible.
    if (report.cycleFinished)
        area |= raster_->surfaceFill(kFillSeed, fillColour_);
    return changed(area);
}

QRgb DiagramLayer::keyColour() const
{
    return raster_->pixel(kKeyPixel);
}

QRect DiagramLayer::changed(const QRect& area)
{
    stale_ |= area;
    return area;
}

const QImage& DiagramLayer::shownImage()
{
    if (stale_.isEmpty() && !shown_.isNull())
        return shown_;

    const QRgb key = keyColour();
    QRect area = stale_;
    if (shown_.isNull() || key != shownKey_) {
        // Premultiplied, so the window blends it straight onto its own pixels. A layer in plain
        // ARGB32 goes through Qt's general span blender, which hands tall areas to its thread
        // pool: a dozen thread wake-ups in every tick's repaint. Every pixel is either fully
        // transparent or opaque, so both formats hold the same values.
        shown_ = QImage(raster_->bounds().size(), QImage::Format_ARGB32_Premultiplied);
        area = raster_->bounds();
        shownKey_ = key;
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        showRow(raster_->row(y) + area.left(), reinterpret_cast<QRgb*>(shown_.scanLine(y)) + area.left(),
                area.width(), key);
    stale_ = QRect();
    return shown_;
}

} // namespace teplobeh
