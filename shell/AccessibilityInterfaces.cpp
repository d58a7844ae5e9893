/*
 * Answers Qt's accessibility queries for the program, its windows and its special controls.
 * Sliders and read-outs build their spoken text from the widget's current properties on each
 * query, and picture buttons turn a press action into a click. The window and program objects list
 * their children through one filtering method each, which leaves out whatever carries the hidden
 * mark. Nothing is cached between queries, so a changed value, title or mark shows up at the next
 * one.
 */
#include "AccessibilityInterfaces.h"

#include "AccessibilityTexts.h"
#include "ProgramName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace teplobeh {

namespace {

constexpr char hiddenProperty[] = "teplobehHiddenFromScreenReaders";

// The interface of the index-th of `objects`, or none past either end.
template <typename Object>
QAccessibleInterface* interfaceAt(const QList<Object*>& objects, int index)
{
    if (index < 0 || index >= objects.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(objects.at(index));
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

// Accepts null and then answers false, so callers can pass an interface's object() unchecked. The
// mark is looked up on this one object, not on its parents.
bool isHiddenFromScreenReaders(const QObject* object)
{
    return object && object->property(hiddenProperty).toBool();
}

void pressLikeAClick(QWidget* control)
{
    if (!control->isEnabled())
        return;
    // Real buttons go through click(), so they behave as if the user had clicked. Other widgets
    // have "clicked" invoked by name through the meta-object system, so it has to be a signal,
    // slot or invokable method without required arguments.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        QMetaObject::invokeMethod(control, "clicked");
}

void markHiddenFromScreenReaders(QWidget* widget)
{
    widget->setProperty(hiddenProperty, true);
}

AccessibleSetting::AccessibleSetting(QWidget* bar, ValueText valueText)
    : QAccessibleWidget(bar, QAccessible::Slider), valueText_(std::move(valueText))
{
}

QString AccessibleSetting::text(QAccessible::Text t) const
{
    // The position is read by property name, so the bar need not be of a particular slider class,
    // only have an integer "value".
    const QString value = valueText_(object()->property("value").toInt());
    if (t == QAccessible::Value)
        return value;
    // The value is joined to the name as well, so a reader that asks only for the name still gets
    // both, the caption first and then, say, "1200 K".
    if (t == QAccessible::Name)
        return joined(widget()->accessibleName(), value);
    return QAccessibleWidget::text(t);
}

void* AccessibleSetting::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the value interface has to come before the conversion to void*. The caller casts
    // the pointer straight back to that type, and this base need not lie at the object's own
    // address.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AccessibleSetting::currentValue() const
{
    // This is the bar's raw position, in the same units as the limits and the step below: 395
    // where the text says "0,395 dm³".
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
    // The label's text is fetched on each query, so the spoken number follows the display without
    // being told of changes.
    const QString value = readoutValue(object()->property("text").toString(), unit_);
    if (t == QAccessible::Value)
        return value;
    if (t == QAccessible::Name)
        return joined(widget()->accessibleName(), value);
    return QAccessibleWidget::text(t);
}

AccessiblePictureButton::AccessiblePictureButton(QWidget* picture, QString shortcut)
    : QAccessibleWidget(picture, QAccessible::Button), shortcut_(std::move(shortcut))
{
}

QStringList AccessiblePictureButton::actionNames() const
{
    return {pressAction()};
}

void AccessiblePictureButton::doAction(const QString& actionName)
{
    // Other action names are ignored, matching actionNames(), which offers only the press.
    if (actionName == pressAction())
        pressLikeAClick(widget());
}

QStringList AccessiblePictureButton::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() && !shortcut_.isEmpty())
        return {shortcut_};
    return {};
}

AccessibleWindow::AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window)
{
}

QString AccessibleWindow::text(QAccessible::Text t) const
{
    // An accessible name set on the window takes precedence; the title only fills in when there is
    // none.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

// The one source for count, child and index, which keeps the three in agreement. The order is that
// of QObject's child list. Child widgets that are windows themselves, such as dialogs, are skipped
// here because the program object lists top-level windows. Visibility is not tested.
QList<QWidget*> AccessibleWindow::spokenChildren() const
{
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !isHiddenFromScreenReaders(child))
            children.append(child);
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
    // An object that is not a widget casts to null, which the list never holds, so the result is
    // -1, as for an unlisted child.
    return static_cast<int>(spokenChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

QString AccessibleProgram::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QString::fromUtf8(kProgramName);
    return QAccessibleApplication::text(t);
}

QList<QObject*> AccessibleProgram::spokenWindows() const
{
    // The windows Qt itself would list, less those marked to be left out.
    QList<QObject*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
            continue;
        QAccessibleInterface* root = window->accessibleRoot();
        // A window without an accessible root has nothing to present and is skipped, which also
        // keeps null out of the list that indexOfChild() searches.
        if (root && root->object() && !isHiddenFromScreenReaders(root->object()))
            windows.append(root->object());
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
    // The backdrop is active only for the moment it takes to hand the front on.
    if (focus && isHiddenFromScreenReaders(focus->object()))
        return nullptr;
    return focus;
}

} // namespace teplobeh
