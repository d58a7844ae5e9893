#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <functional>

namespace teplobeh {

// A track bar as a screen reader sees it: a slider whose value is spoken with its unit. Reads
// the bar through its "value", "minimum", "maximum" and "singleStep" properties, so it works
// for any slider-like control.
class AccessibleSetting : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    using ValueText = std::function<QString(int)>;

    AccessibleSetting(QWidget* bar, ValueText valueText);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ValueText valueText_;
};

// A label that shows a number: its name says what is measured, its value is the shown text
// with the unit that stands beside it on screen.
class AccessibleReadout : public QAccessibleWidget {
public:
    AccessibleReadout(QWidget* label, QString unit);

    QString text(QAccessible::Text t) const override;

private:
    QString unit_;
};

// A picture that acts as a button (close box, commentary buttons): a button with a press
// action that does what a click does.
class AccessiblePictureButton : public QAccessibleWidget {
public:
    explicit AccessiblePictureButton(QWidget* picture);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

} // namespace teplobeh
