#pragma once

#include "ApparatusElement.h"
#include "DirectRepaint.h"
#include "MainWindowControls.h"
#include "Readouts.h"
#include "TextTarget.h"

#include <QLabel>
#include <QWidget>

// The views see the window's controls only through these small adapters.

// A shape or picture of the cylinder as the apparatus view moves it. During a tick its moves
// are painted with the tick's other changes, where they can be.
class WidgetElement : public teplobeh::ApparatusElement {
public:
    WidgetElement(QWidget* widget, DirectRepaint& repaint) : widget_(widget), repaint_(repaint) {}

    int left() const override { return widget_->x(); }
    void setLeft(int left) override { repaint_.setGeometry(widget_, QRect(QPoint(left, widget_->y()), widget_->size())); }
    int width() const override { return widget_->width(); }
    void setWidth(int width) override { repaint_.setGeometry(widget_, QRect(widget_->pos(), QSize(width, widget_->height()))); }
    // The control's own flag: true also while the window itself is still hidden.
    bool isShown() const override { return !widget_->isHidden(); }
    void setShown(bool shown) override { repaint_.setVisible(widget_, shown); }

private:
    QWidget* widget_;
    DirectRepaint& repaint_;
};

// A label that shows a read-out. During a tick its new text is painted with the tick's other
// changes, where it can be.
class LabelText : public teplobeh::TextTarget {
public:
    LabelText(QLabel* label, DirectRepaint& repaint) : label_(label), repaint_(repaint) {}
    void setText(const QString& text) override;

private:
    QLabel* label_;
    DirectRepaint& repaint_;
};

// The cylinder's controls as the apparatus view's elements.
class ApparatusWidgets {
public:
    ApparatusWidgets(const MainWindowControls& c, DirectRepaint& repaint);
    teplobeh::ApparatusElements elements();

private:
    WidgetElement restingGas_, movingGas_, piston_, v1Mark_, v2MarkCylinder_, v2MarkDiagram_;
    WidgetElement heaterClosed_, heaterOpen_, coolerClosed_, coolerOpen_, heatIn_, heatOut_;
};

// The labels that carry numbers as the read-outs' targets.
class ReadoutLabels {
public:
    ReadoutLabels(const MainWindowControls& c, DirectRepaint& repaint);
    teplobeh::ReadoutTargets targets();

private:
    LabelText heaterTemperature_, coolerTemperature_, largestVolume_;
    LabelText temperature_, volume_, pressure_, work_;
    LabelText heatFromHeater_, heatToCooler_, efficiency_;
};
