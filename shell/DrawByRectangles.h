#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

// Draws `image` with its top left corner at the painter's origin, over `area` only, one
// rectangle of it at a time. Clipped to a single rectangle Qt copies or blends the image
// straight into the window; the several rectangles of a tick's repaint (the diagram's strip,
// the piston, the gas) as one clip would send it through the general blender, which splits
// tall areas among threads and costs more than the drawing itself.
inline void drawImageByRectangles(QPainter& painter, const QRegion& area, const QImage& image)
{
    for (const QRect& part : area) {
        painter.setClipRect(part);
        painter.drawImage(0, 0, image);
    }
}
