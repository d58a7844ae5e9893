#pragma once

#include "ApparatusElement.h"
#include "TextTarget.h"

#include <QLabel>
#include <QWidget>

// The views see the window's controls only through these two small interfaces.

// A shape or picture of the cylinder as the apparatus view moves it.
class WidgetElement : public teplobeh::ApparatusElement {
public:
    explicit WidgetElement(QWidget* widget = nullptr) : widget_(widget) {}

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
class LabelText : public teplobeh::TextTarget {
public:
    explicit LabelText(QLabel* label = nullptr) : label_(label) {}
    void setText(const QString& text) override { label_->setText(text); }

private:
    QLabel* label_;
};
