#pragma once

#include "model/CycleModel.h"
#include "views/DiagramRaster.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <memory>

namespace teplobeh {

// The p–V diagram drawn over the background picture: a starting dot before a cycle, strips and
// the thick curve while it runs, and at the end only the area the cycle encloses. The window
// shows shownImage(), in which the colour of the bottom-left pixel is transparent.
// Each drawing operation returns the rectangle it changed, so only that needs repainting.
class DiagramLayer {
public:
    DiagramLayer();
    // For tests that watch the primitives; the raster must be kLayerWidth × kLayerHeight.
    explicit DiagramLayer(std::unique_ptr<DiagramRaster> raster);

    // All white again, and the black dot at the starting point of a cycle at T1.
    QRect showStartDot(int T1);
    // Places the first point of a cycle that starts at pressure p0; draws nothing.
    void beginCycle(float p0);
    // All white: nothing shown, everything transparent.
    QRect clear();
    // V1 and V2 as the model holds them: a stage's last strip ends at that stage's end volume.
    QRect showTick(const TickReport& report, float V1, float V2);

    // A copy of the opaque raster.
    QImage raster() const { return raster_->image(); }
    // What the window shows: the raster with the key colour transparent (premultiplied ARGB32).
    const QImage& shownImage();
    // The colour left out when shown: that of the bottom-left pixel.
    QRgb keyColour() const;

private:
    QRect changed(const QRect& area);

    std::unique_ptr<DiagramRaster> raster_;
    QPoint current_;
    int prevX_ = 0;
    int prevY_ = 0;
    QRgb fillColour_ = kDiagramWhite;

    QImage shown_;
    QRgb shownKey_ = kDiagramWhite;
    QRect stale_;
};

} // namespace teplobeh
