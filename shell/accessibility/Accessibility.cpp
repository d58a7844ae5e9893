#include "shell/accessibility/Accessibility.h"

#include "shell/accessibility/AccessibilityInterfaces.h"
#include "shell/accessibility/AccessibilityTexts.h"
#include "shell/accessibility/SpokenRoles.h"
#include "views/NumberFormat.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace teplobeh {

namespace {

// A control that a screen reader meets as Qt presents its kind, in an interface of the
// program's own (Qt's are not public), so that its extents are measured as the others'.
QAccessibleInterface* plainControl(QWidget* widget)
{
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return new AccessiblePushButton(button);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return new AccessibleLabel(label);
    return nullptr;
}

QAccessibleInterface* accessibleFor(const QString& /*className*/, QObject* object)
{
    if (object == QCoreApplication::instance())
        return new AccessibleProgram;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const SpokenRole* role = spokenRoleOf(widget);
    if (!role)
        return nullptr;
    switch (role->kind) {
    case SpokenRole::Kind::MainWindow:
        return new AccessibleWindow(widget);
    case SpokenRole::Kind::PartOfWindow:
        if (!role->window)
            return nullptr;
        if (auto* label = qobject_cast<QLabel*>(widget))
            return new AccessibleCaption(label, role->window);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            return new AccessibleHeldButton(button, role->window);
        return new AccessibleHeldPart(widget, role->window, QAccessible::Pane);
    case SpokenRole::Kind::Hidden:
        return nullptr;
    case SpokenRole::Kind::Control:
        break;
    }

    switch (role->as) {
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
        return new AccessibleReadout(widget, role->unit);
    case SpokenAs::PictureButton:
        return new AccessiblePictureButton(widget, role->command);
    case SpokenAs::Picture:
        return new AccessibleControl(widget, QAccessible::Graphic);
    case SpokenAs::Plain:
        return plainControl(widget);
    case SpokenAs::Decoration:
        break;
    }
    return nullptr;
}

// Qt makes an object's interface the first time anything announces a change of it (a label
// does when its text is first set, long before this runs) and keeps it for the object's life;
// dropping it lets the next query reach the factory.
void forgetInterface(QObject* object)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        // The application's own interface may already have been made by the bridge.
        if (QCoreApplication::instance())
            forgetInterface(QCoreApplication::instance());
        return true;
    }();
    (void)installed;
}

} // namespace

void presentToScreenReaders(QWidget* control, const SpokenText& text, QAction* command)
{
    installFactory();

    if (text.as == SpokenAs::Decoration) {
        markHiddenFromScreenReaders(control);
        return;
    }
    SpokenRole role;
    role.as = text.as;
    role.unit = QString::fromUtf8(text.unit ? text.unit : "");
    role.command = command;
    setSpokenRole(control, role);
    forgetInterface(control);
    if (text.name)
        control->setAccessibleName(QString::fromUtf8(text.name));
    if (text.description)
        control->setAccessibleDescription(QString::fromUtf8(text.description));
    // The label on screen that names the control; a buddy label is what Qt reports as its
    // "labelled by" relation. Without a mnemonic in its text the label looks the same.
    if (text.labelledBy && control->parentWidget()) {
        auto* label = control->parentWidget()->findChild<QLabel*>(QString::fromLatin1(text.labelledBy),
                                                                  Qt::FindDirectChildrenOnly);
        if (label)
            label->setBuddy(control);
    }
}

void presentAsMainWindow(QWidget* window)
{
    installFactory();
    SpokenRole role;
    role.kind = SpokenRole::Kind::MainWindow;
    setSpokenRole(window, role);
    forgetInterface(window);
}

void presentAsPartOf(QWidget* widget, QWidget* window)
{
    installFactory();
    markSpokenInWindow(widget, window);
    forgetInterface(widget);
}

void hideFromScreenReaders(QWidget* window)
{
    installFactory();
    markHiddenFromScreenReaders(window);
}

void announceActivation(QWidget* window)
{
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent event(window, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace teplobeh
