#include "shell/accessibility/AccessibilityInterfaces.h"

#include "shell/accessibility/AccessibilityTexts.h"
#include "shell/accessibility/SpokenRoles.h"
#include "shell/app/ProgramName.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace teplobeh {

namespace {

// The interface of the index-th of `objects`, or none past either end.
template <typename Object>
QAccessibleInterface* interfaceAt(const QList<Object*>& objects, int index)
{
    if (index < 0 || index >= objects.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(objects.at(index));
}

// The widgets a window left out of the tree holds, which stand in its place.
QList<QObject*> heldWindows(QObject* hiddenWindow)
{
    QList<QObject*> held;
    for (QObject* child : hiddenWindow->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !isHiddenFromScreenReaders(widget) && !windowSpokenIn(widget))
            held.append(widget);
    }
    return held;
}

// "Caption value", or the one of them that is there.
QString joined(const QString& caption, const QString& value)
{
    if (caption.isEmpty())
        return value;
    if (value.isEmpty())
        return caption;
    return caption + QLatin1Char(' ') + value;
}

} // namespace

bool isHiddenFromScreenReaders(const QObject* object)
{
    const SpokenRole* role = spokenRoleOf(object);
    return role && role->kind == SpokenRole::Kind::Hidden;
}

void pressLikeAClick(QWidget* control)
{
    if (!control->isEnabled())
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return;
    }
    // A disabled command does not trigger.
    if (const SpokenRole* role = spokenRoleOf(control); role && role->command)
        role->command->trigger();
}

void markHiddenFromScreenReaders(QWidget* widget)
{
    SpokenRole role;
    role.kind = SpokenRole::Kind::Hidden;
    setSpokenRole(widget, role);
}

void markSpokenInWindow(QWidget* widget, QWidget* window)
{
    SpokenRole role;
    role.kind = SpokenRole::Kind::PartOfWindow;
    role.window = window;
    setSpokenRole(widget, role);
}

QWidget* windowSpokenIn(const QObject* object)
{
    const SpokenRole* role = spokenRoleOf(object);
    return role && role->kind == SpokenRole::Kind::PartOfWindow ? role->window.data() : nullptr;
}

AccessibleSetting::AccessibleSetting(QWidget* bar, ValueText valueText)
    : AccessibleControl(bar, QAccessible::Slider), valueText_(std::move(valueText))
{
}

QString AccessibleSetting::text(QAccessible::Text t) const
{
    const QString value = valueText_(object()->property("value").toInt());
    if (t == QAccessible::Value)
        return value;
    if (t == QAccessible::Name)
        return joined(widget()->accessibleName(), value);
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
    : AccessibleControl(label, QAccessible::StaticText), unit_(std::move(unit))
{
}

QString AccessibleReadout::text(QAccessible::Text t) const
{
    const QString value = readoutValue(object()->property("text").toString(), unit_);
    if (t == QAccessible::Value)
        return value;
    if (t == QAccessible::Name)
        return joined(widget()->accessibleName(), value);
    return QAccessibleWidget::text(t);
}

AccessiblePictureButton::AccessiblePictureButton(QWidget* picture, QAction* command)
    : AccessibleControl(picture, QAccessible::Button), command_(command)
{
}

QStringList AccessiblePictureButton::actionNames() const
{
    return {pressAction()};
}

void AccessiblePictureButton::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        pressLikeAClick(widget());
}

QStringList AccessiblePictureButton::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() && command_ && !command_->shortcut().isEmpty())
        return {command_->shortcut().toString(QKeySequence::PortableText)};
    return {};
}

AccessibleWindow::AccessibleWindow(QWidget* window) : AccessibleControl(window, QAccessible::Window)
{
}

QString AccessibleWindow::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* AccessibleWindow::parent() const
{
    // Held by the backdrop, which screen readers do not see: the window hangs from the
    // application, as a top-level window would.
    const QWidget* holder = widget()->parentWidget();
    if (holder && isHiddenFromScreenReaders(holder))
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    return QAccessibleWidget::parent();
}

QAccessible::State AccessibleWindow::state() const
{
    // Active with the top-level window that holds it, as a top-level window would be.
    QAccessible::State state = QAccessibleWidget::state();
    state.active = widget()->isActiveWindow();
    return state;
}

QList<QWidget*> AccessibleWindow::spokenChildren() const
{
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !isHiddenFromScreenReaders(child))
            children.append(child);
    }
    // What the holder draws on this window's behalf comes last, over everything it shows.
    if (const QWidget* holder = widget()->parentWidget()) {
        for (QObject* object : holder->children()) {
            // A caption is there while it shows nothing too (its text is what is heard); the
            // ledger panel and its button only while they are on the screen.
            auto* held = static_cast<QWidget*>(object);
            if (windowSpokenIn(object) == widget() && (qobject_cast<QLabel*>(held) || !held->isHidden()))
                children.append(held);
        }
    }
    return children;
}

int AccessibleWindow::childCount() const
{
    return static_cast<int>(spokenChildren().size());
}

QAccessibleInterface* AccessibleWindow::child(int index) const
{
    return interfaceAt(spokenChildren(), index);
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    return static_cast<int>(spokenChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

AccessibleCaption::AccessibleCaption(QLabel* label, QWidget* window)
    : AccessibleLabel(label), window_(window)
{
}

QAccessibleInterface* AccessibleCaption::parent() const
{
    return QAccessible::queryAccessibleInterface(window_);
}

AccessibleHeldPart::AccessibleHeldPart(QWidget* widget, QWidget* window, QAccessible::Role role)
    : AccessibleControl(widget, role), window_(window)
{
}

QAccessibleInterface* AccessibleHeldPart::parent() const
{
    return QAccessible::queryAccessibleInterface(window_);
}

AccessibleHeldButton::AccessibleHeldButton(QPushButton* button, QWidget* window)
    : AccessiblePushButton(button), window_(window)
{
}

QAccessibleInterface* AccessibleHeldButton::parent() const
{
    return QAccessible::queryAccessibleInterface(window_);
}

QAccessible::State AccessibleHeldButton::state() const
{
    QAccessible::State state = AccessiblePushButton::state();
    const auto* button = static_cast<const QPushButton*>(widget());
    state.checkable = button->isCheckable();
    state.checked = button->isChecked();
    return state;
}

QString AccessibleProgram::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QString::fromUtf8(kProgramName);
    return QAccessibleApplication::text(t);
}

QList<QObject*> AccessibleProgram::spokenWindows() const
{
    // The windows Qt itself would list; in place of one marked to be left out (the black
    // backdrop), what it holds (the main window), which may also be a window of its own.
    QList<QObject*> windows;
    const auto add = [&windows](QObject* window) {
        if (!windows.contains(window))
            windows.append(window);
    };
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
            continue;
        QAccessibleInterface* root = window->accessibleRoot();
        if (!root || !root->object())
            continue;
        if (!isHiddenFromScreenReaders(root->object())) {
            add(root->object());
        } else {
            for (QObject* held : heldWindows(root->object()))
                add(held);
        }
    }
    return windows;
}

int AccessibleProgram::childCount() const
{
    return static_cast<int>(spokenWindows().size());
}

QAccessibleInterface* AccessibleProgram::child(int index) const
{
    return interfaceAt(spokenWindows(), index);
}

int AccessibleProgram::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    return static_cast<int>(spokenWindows().indexOf(child->object()));
}

QAccessibleInterface* AccessibleProgram::focusChild() const
{
    QAccessibleInterface* focus = QAccessibleApplication::focusChild();
    if (!focus || !isHiddenFromScreenReaders(focus->object()))
        return focus;
    // The active window is the backdrop; the user is in the window it holds.
    const QList<QObject*> held = heldWindows(focus->object());
    return held.isEmpty() ? nullptr : QAccessible::queryAccessibleInterface(held.first());
}

} // namespace teplobeh
