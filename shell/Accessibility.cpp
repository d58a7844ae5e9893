#include "Accessibility.h"

#include "AccessibilityInterfaces.h"
#include "AccessibilityTexts.h"
#include "NumberFormat.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace teplobeh {

namespace {

constexpr char presentationProperty[] = "teplobehAccessiblePresentation";
constexpr char unitProperty[] = "teplobehAccessibleUnit";

QAccessibleInterface* accessibleFor(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant presentation = widget->property(presentationProperty);
    if (!presentation.isValid())
        return nullptr;

    switch (static_cast<SpokenAs>(presentation.toInt())) {
    case SpokenAs::TemperatureSetting:
        return new AccessibleSetting(widget, temperatureSettingValue);
    case SpokenAs::VolumeSetting:
        return new AccessibleSetting(widget, [](int thousandths) {
            // Asked afresh each time, so a change of the regional settings is followed.
            return volumeSettingValue(thousandths, systemDecimalSeparator());
        });
    case SpokenAs::SpeedSetting:
        return new AccessibleSetting(widget, speedSettingValue);
    case SpokenAs::Readout:
        return new AccessibleReadout(widget, widget->property(unitProperty).toString());
    case SpokenAs::PictureButton:
        return new AccessiblePictureButton(widget);
    case SpokenAs::Plain:
        break;
    }
    return nullptr;
}

// Qt makes a control's interface the first time anything announces a change of it (a label
// does when its text is first set, long before this runs) and keeps it for the object's life;
// dropping it lets the next query reach the factory.
void forgetInterface(QWidget* control)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void presentToScreenReaders(QWidget* control, const SpokenText& text)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)factoryInstalled;

    if (text.as != SpokenAs::Plain) {
        control->setProperty(presentationProperty, static_cast<int>(text.as));
        control->setProperty(unitProperty, QString::fromUtf8(text.unit ? text.unit : ""));
        forgetInterface(control);
    }
    if (text.name)
        control->setAccessibleName(QString::fromUtf8(text.name));
    if (text.description)
        control->setAccessibleDescription(QString::fromUtf8(text.description));
}

} // namespace teplobeh
