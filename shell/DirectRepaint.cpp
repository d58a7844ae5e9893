#include "DirectRepaint.h"

#include "PixelPainting.h"
#include "SelfPainting.h"
#include "UpdatesHeld.h"
#include "X11Upload.h"

#include "BenchWithout.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QVarLengthArray>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

DirectRepaint::Observer& observer()
{
    static DirectRepaint::Observer told;
    return told;
}

bool hasChildWidgets(const QWidget* widget)
{
    const QObjectList& children = widget->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject* child) { return child->isWidgetType(); });
}

} // namespace

DirectRepaint::DirectRepaint(QWidget* window) : window_(window)
{
}

void DirectRepaint::setObserver(Observer told)
{
    observer() = std::move(told);
}

SelfPainting* DirectRepaint::selfPainting(const QWidget* widget)
{
    return dynamic_cast<SelfPainting*>(const_cast<QWidget*>(widget));
}

void DirectRepaint::begin()
{
    static const bool byQtOnly = benchWithout("direct-repaint");
    collecting_ = !byQtOnly;
}

void DirectRepaint::add(QWidget* control, const QRect& area)
{
    if (!collecting_ || control->parentWidget() != window_) {
        control->update(area);
        return;
    }
    const QRect part = area & control->rect();
    if (!part.isEmpty() && !control->isHidden())
        changed(part.translated(control->pos()));
}

void DirectRepaint::setGeometry(QWidget* control, const QRect& geometry)
{
    const QRect old = control->geometry();
    if (!collecting_ || control->parentWidget() != window_ || control->isHidden() || old == geometry) {
        control->setGeometry(geometry);
        return;
    }
    {
        const UpdatesHeld window(window_), held(control);
        control->setGeometry(geometry);
    }
    // A control whose pixels do not depend on its size (Qt::WA_StaticContents) changes only
    // where it grows or shrinks; any other has its old and its new place painted anew.
    if (control->testAttribute(Qt::WA_StaticContents) && old.topLeft() == geometry.topLeft()) {
        for (const QRect& part : QRegion(old).xored(QRegion(geometry)))
            changed(part);
    } else {
        changed(old);
        changed(geometry);
    }
}

void DirectRepaint::setVisible(QWidget* control, bool visible)
{
    if (control->isHidden() != visible)
        return;
    if (!collecting_ || control->parentWidget() != window_) {
        control->setVisible(visible);
        return;
    }
    {
        const UpdatesHeld window(window_), held(control);
        control->setVisible(visible);
    }
    // A control being shown also asks for its own repaint by a posted event.
    if (visible)
        QCoreApplication::removePostedEvents(control, QEvent::UpdateLater);
    changed(control->geometry());
}

void DirectRepaint::changed(QRect area)
{
    area &= window_->rect();
    if (area.isEmpty())
        return;
    // The piston's old and new places and the gas beside it are one area, not the many bands a
    // region would cut them into.
    for (qsizetype i = 0; i < changed_.size();) {
        if (changed_[i].intersects(area)) {
            area |= changed_[i];
            changed_.removeAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    changed_.append(area);
}

void DirectRepaint::repaintByQt(const QRegion& area)
{
    // Qt repaints a widget's own pixels where it is asked to, with the children that lie on
    // them, but leaves out the children that paint opaquely over them: those are asked as well.
    window_->update(area);
    for (QObject* child : window_->children()) {
        if (!child->isWidgetType())
            continue;
        auto* control = static_cast<QWidget*>(child);
        const bool opaque = control->testAttribute(Qt::WA_OpaquePaintEvent) ||
                            (control->autoFillBackground() && control->palette().brush(control->backgroundRole()).isOpaque());
        if (opaque && !control->isHidden() && area.intersects(control->geometry()))
            control->update(area.translated(-control->pos()));
    }
}

bool DirectRepaint::layersOf(Layered& layered)
{
    const QRect& area = layered.area;
    // The controls on the area, bottom first: a tick's areas are small, and few lie on each.
    QVarLengthArray<Control*, 16> on;
    for (Control& control : controls_) {
        const QRect& g = control.geometry;
        if (g.left() <= area.right() && area.left() <= g.right() && g.top() <= area.bottom() && area.top() <= g.bottom())
            on.append(&control);
    }
    const auto paintedBy = [](Control& control) {
        if (!control.lookedUp) {
            control.painted = selfPainting(control.widget);
            control.lookedUp = true;
        }
        return control.painted;
    };
    // Whatever lies below the topmost control that paints the whole area opaquely is hidden.
    qsizetype bottom = on.size();
    for (; bottom > 0; --bottom) {
        Control& control = *on[bottom - 1];
        const QRect& g = control.geometry;
        if (g.left() <= area.left() && area.right() <= g.right() && g.top() <= area.top() && area.bottom() <= g.bottom()) {
            const SelfPainting* painted = paintedBy(control);
            if (painted && painted->paintsOpaque())
                break;
        }
    }
    if (bottom == 0) {
        if (!window_->autoFillBackground())
            return false;
        layered.windowColour = true;
    } else {
        --bottom;
    }
    for (qsizetype i = bottom; i < on.size(); ++i) {
        SelfPainting* painted = paintedBy(*on[i]);
        if (!painted || !painted->canPaintPart() || hasChildWidgets(on[i]->widget))
            return false;
        layered.controls.append({on[i]->widget, painted});
    }
    return true;
}

void DirectRepaint::paint()
{
    collecting_ = false;
    if (changed_.isEmpty())
        return;
    const QList<QRect> changed = std::exchange(changed_, {});
    QWidget* const top = window_->window();
    QBackingStore* const store = top->backingStore();
    QWindow* const handle = top->windowHandle();
    // Unscaled only: on a scaled screen each control's painting is scaled by Qt's repaint.
    const bool onScreen = store && handle && handle->isExposed() && window_->isVisible() &&
                          top->devicePixelRatioF() == 1.0 && !top->testAttribute(Qt::WA_TranslucentBackground);
    controls_.clear();
    if (onScreen) {
        for (QObject* child : window_->children()) {
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isHidden())
                controls_.push_back({static_cast<QWidget*>(child), static_cast<QWidget*>(child)->geometry()});
        }
    }
    std::vector<Layered>& direct = direct_;
    direct.clear();
    QRegion byQt;
    for (const QRect& area : changed) {
        Layered& layered = direct.emplace_back(Layered{area, false, {}});
        if (!onScreen || !layersOf(layered)) {
            byQt += area;
            direct.pop_back();
        }
    }
    if (!byQt.isEmpty())
        repaintByQt(byQt);
    if (direct.empty())
        return;

    const QPoint origin = window_->mapTo(top, QPoint(0, 0));
    QRegion paintedHere;
    for (const Layered& layered : direct)
        paintedHere += layered.area;
    const QRegion paintedOnTop = paintedHere.translated(origin);
    store->beginPaint(paintedOnTop);
    QPaintDevice* const device = store->paintDevice();
    QImage* const image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    {
        // Straight into the pixels where every control can; a painter, made once, where not.
        const bool intoPixels = image && pixels::paintable(*image);
        const QBrush& windowColour = window_->palette().brush(window_->backgroundRole());
        const bool fillsPixels = intoPixels && windowColour.style() == Qt::SolidPattern && windowColour.isOpaque();
        std::optional<QPainter> painter;
        const auto painterFor = [&](const QRect& area) -> QPainter& {
            if (!painter) {
                painter.emplace(device);
                painter->translate(origin);
            }
            painter->setClipRect(area);
            return *painter;
        };
        for (const Layered& layered : direct) {
            const QRect& area = layered.area;
            if (layered.windowColour) {
                if (fillsPixels)
                    pixels::fill(*image, area.translated(origin), windowColour.color().rgba());
                else
                    painterFor(area).fillRect(area, windowColour);
            }
            for (const auto& [control, painted] : layered.controls) {
                const QRect part = (area & control->geometry()).translated(-control->pos());
                if (intoPixels && painted->paintPixels(*image, origin + control->pos(), part))
                    continue;
                QPainter& with = painterFor(area);
                with.save();
                with.translate(control->pos());
                painted->paintPart(with, part);
                with.restore();
            }
        }
    }
    store->endPaint();
    // Qt's flush would wait on the next tick for the X server to have read these pixels.
    static const bool qtFlush = benchWithout("x11-upload");
    if (!image || qtFlush || !x11::upload(handle, *image, paintedOnTop))
        store->flush(paintedOnTop, handle);
    if (observer()) {
        for (const Layered& layered : direct) {
            if (layered.windowColour)
                observer()(window_, QRegion(layered.area));
            for (const auto& layer : layered.controls)
                observer()(layer.first, QRegion(layered.area & layer.first->geometry()));
        }
    }
}
