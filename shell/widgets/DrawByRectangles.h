#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace teplobeh {

// Draws `image` at the painter's origin over `area`, one rectangle of it at a time. Clipped to
// one rectangle, Qt copies or blends the image straight into the window; a tick's several
// rectangles (the diagram's strip, the piston, the gas) as one clip region send it through the
// general span blender, which hands tall areas to Qt's thread pool and wakes its threads on
// every tick.
inline void drawByRectangles(QPainter& painter, const QRegion& area, const QImage& image)
{
    for (const QRect& part : area) {
        painter.setClipRect(part);
        painter.drawImage(QPoint(0, 0), image);
    }
}

} // namespace teplobeh
