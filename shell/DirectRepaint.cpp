#include "DirectRepaint.h"

#include "SelfPainting.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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
    collecting_ = true;
}

void DirectRepaint::add(QWidget* control, const QRect& area)
{
    const QRect part = area & control->rect();
    if (!part.isEmpty())
        parts_.append({control, part.translated(control->pos()), {}});
}

bool DirectRepaint::paintsDirectly(Part& part) const
{
    QWidget* const control = part.control;
    SelfPainting* const painted = selfPainting(control);
    if (control->parentWidget() != window_ || !control->isVisible() || !painted || !painted->canPaintPart() ||
        hasChildWidgets(control))
        return false;
    // Below a control that leaves pixels unpainted there must be nothing but the window's colour,
    // and over it only controls that paint themselves here too.
    bool below = true;
    for (QObject* child : window_->children()) {
        if (child == control) {
            below = false;
            continue;
        }
        if (!child->isWidgetType())
            continue;
        auto* sibling = static_cast<QWidget*>(child);
        if (sibling->isHidden() || !sibling->geometry().intersects(part.area))
            continue;
        if (below) {
            if (!painted->paintsOpaque())
                return false;
        } else if (SelfPainting* over = selfPainting(sibling); !over || !over->canPaintPart() || hasChildWidgets(sibling)) {
            return false;
        } else {
            part.over.append(sibling);
        }
    }
    return painted->paintsOpaque() || window_->autoFillBackground();
}

void DirectRepaint::paint()
{
    collecting_ = false;
    if (parts_.isEmpty())
        return;
    QWidget* const top = window_->window();
    QBackingStore* const store = top->backingStore();
    QWindow* const handle = top->windowHandle();
    // Unscaled only: on a scaled screen each control's painting is scaled by Qt's repaint.
    const bool onScreen = store && handle && handle->isExposed() && window_->isVisible() &&
                          top->devicePixelRatioF() == 1.0 && !top->testAttribute(Qt::WA_TranslucentBackground);
    QList<Part> direct;
    for (Part& part : parts_) {
        if (onScreen && paintsDirectly(part))
            direct.append(part);
        else
            part.control->update(part.area.translated(-part.control->pos()));
    }
    parts_.clear();
    if (direct.isEmpty())
        return;

    const QPoint origin = window_->mapTo(top, QPoint(0, 0));
    QRegion changed;
    for (const Part& part : std::as_const(direct))
        changed += part.area;
    const QRegion changedOnTop = changed.translated(origin);
    store->beginPaint(changedOnTop);
    {
        QPainter painter(store->paintDevice());
        painter.translate(origin);
        const auto paintControl = [&painter](QWidget* control, const QRect& area) {
            painter.save();
            painter.translate(control->pos());
            selfPainting(control)->paintPart(painter, area.translated(-control->pos()));
            painter.restore();
        };
        for (const Part& part : std::as_const(direct)) {
            painter.save();
            painter.setClipRect(part.area);
            if (!selfPainting(part.control)->paintsOpaque())
                painter.fillRect(part.area, window_->palette().brush(window_->backgroundRole()));
            paintControl(part.control, part.area);
            for (QWidget* over : std::as_const(part.over))
                paintControl(over, part.area & over->geometry());
            painter.restore();
        }
    }
    store->endPaint();
    store->flush(changedOnTop, handle);
    if (observer()) {
        for (const Part& part : std::as_const(direct))
            observer()(part.control, QRegion(part.area));
    }
}
