#pragma once

#include "views/ApparatusElement.h"
#include "shell/window/MainWindowControls.h"
#include "views/Readouts.h"
#include "views/TextTarget.h"

#include <QLabel>
#include <QWidget>

namespace teplobeh {

// The views see the window's controls only through these small adapters.

// A shape or picture of the cylinder as the apparatus view moves it; Qt repaints what it
// leaves and what it takes.
class WidgetElement : public ApparatusElement {
public:
    explicit WidgetElement(QWidget* widget) : widget_(widget) {}

    int left() const override { return widget_->x(); }
    void setLeft(int left) override { widget_->move(left, widget_->y()); }
    int width() const override { return widget_->width(); }
    void setWidth(int width) override { widget_->resize(width, widget_->height()); }
    // The control's own flag: true also while the window itself is still hidden.
    bool isShown() const override { return !widget_->isHidden(); }
    void setShown(bool shown) override { widget_->setVisible(shown); }

private:
    QWidget* widget_;
};

// A label that shows a read-out.
class LabelText : public TextTarget {
public:
    explicit LabelText(QLabel* label) : label_(label) {}
    void setText(const QString& text) override { label_->setText(text); }

private:
    QLabel* label_;
};

// The cylinder's controls as the apparatus view's elements.
class ApparatusWidgets {
public:
    explicit ApparatusWidgets(const MainWindowControls& c);
    ApparatusElements elements();

private:
    WidgetElement restingGas_, movingGas_, piston_, v1Mark_, v2MarkCylinder_, v2MarkDiagram_;
    WidgetElement heaterClosed_, heaterOpen_, coolerClosed_, coolerOpen_, heatIn_, heatOut_;
};

// The labels that carry numbers as the read-outs' targets.
class ReadoutLabels {
public:
    explicit ReadoutLabels(const MainWindowControls& c);
    ReadoutTargets targets();

private:
    LabelText heaterTemperature_, coolerTemperature_, largestVolume_;
    LabelText temperature_, volume_, pressure_, work_;
    LabelText heatFromHeater_, heatToCooler_, efficiency_;
};

} // namespace teplobeh
