#include "AccessibilityInterfaces.h"

#include "AccessibilityTexts.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace teplobeh {

AccessibleSetting::AccessibleSetting(QWidget* bar, ValueText valueText)
    : QAccessibleWidget(bar, QAccessible::Slider), valueText_(std::move(valueText))
{
}

QString AccessibleSetting::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return valueText_(object()->property("value").toInt());
    return QAccessibleWidget::text(t);
}

void* AccessibleSetting::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AccessibleSetting::currentValue() const
{
    return object()->property("value");
}

void AccessibleSetting::setCurrentValue(const QVariant& value)
{
    // A disabled bar (during a cycle) must not be moved by assistive technology either.
    if (!widget()->isEnabled())
        return;
    object()->setProperty("value", value.toInt());
}

QVariant AccessibleSetting::maximumValue() const
{
    return object()->property("maximum");
}

QVariant AccessibleSetting::minimumValue() const
{
    return object()->property("minimum");
}

QVariant AccessibleSetting::minimumStepSize() const
{
    return object()->property("singleStep");
}

AccessibleReadout::AccessibleReadout(QWidget* label, QString unit)
    : QAccessibleWidget(label, QAccessible::StaticText), unit_(std::move(unit))
{
}

QString AccessibleReadout::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return readoutValue(object()->property("text").toString(), unit_);
    return QAccessibleWidget::text(t);
}

AccessiblePictureButton::AccessiblePictureButton(QWidget* picture)
    : QAccessibleWidget(picture, QAccessible::Button)
{
}

QStringList AccessiblePictureButton::actionNames() const
{
    return {pressAction()};
}

void AccessiblePictureButton::doAction(const QString& actionName)
{
    if (actionName == pressAction() && widget()->isEnabled())
        QMetaObject::invokeMethod(object(), "clicked");
}

} // namespace teplobeh
