#pragma once

#include <QPoint>
#include <QRect>

class QImage;
class QPainter;

// A control that can paint a part of itself with a painter it is handed, one whose origin is
// the control's top-left corner, pixel for pixel as its own paintEvent paints that part. The
// tick's repaint (DirectRepaint) paints such controls in one pass instead of one paint event each.
class SelfPainting {
public:
    virtual ~SelfPainting() = default;

    // Whether paintPart can paint the control now; where not, Qt repaints it as usual.
    virtual bool canPaintPart() = 0;
    // Whether paintPart covers every pixel of the part, so nothing below it shows through.
    virtual bool paintsOpaque() const = 0;
    // Sets the pen, brush and hints it needs itself; the painter is clipped to the part or more.
    virtual void paintPart(QPainter& painter, const QRect& part) = 0;
    // Paints `part` as paintPart would, straight into `target` (pixels::paintable()), where the
    // control's top-left pixel lies at `origin`, without a painter. False where it cannot, and
    // then it has painted nothing.
    virtual bool paintPixels(QImage& target, QPoint origin, const QRect& part) = 0;
};
