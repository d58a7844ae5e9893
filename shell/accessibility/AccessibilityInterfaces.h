#pragma once

#include "shell/accessibility/AccessibleControl.h"

#include <QAccessibleObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace teplobeh {

// A track bar as a screen reader sees it: a slider named with its caption and its value with
// the unit ("Teplota ohřívače T1 1180 K"), since Qt's bridge carries the number alone. Reads
// the bar through its "value", "minimum", "maximum" and "singleStep" properties, so it works
// for any slider-like control.
class AccessibleSetting : public AccessibleControl, public QAccessibleValueInterface {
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

// A label that shows a number: named with what is measured and the shown value with the unit
// that stands beside it on screen ("Tlak 3,60 MPa"). The label's own accessible name is the
// caption alone, which keeps Qt from announcing each of its hundred texts a second; the
// Announcer says when the name is worth hearing.
class AccessibleReadout : public AccessibleControl {
public:
    AccessibleReadout(QWidget* label, QString unit);

    QString text(QAccessible::Text t) const override;

private:
    QString unit_;
};

// A picture that acts as a button (close box, commentary buttons): a button with a press
// action that gives the control's command, bound to the command's key if it has one.
class AccessiblePictureButton : public AccessibleControl {
public:
    AccessiblePictureButton(QWidget* picture, QAction* command);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QAction> command_;
};

// A top-level window as a frame: named by its title, with the decorations left out of its
// children.
class AccessibleWindow : public AccessibleControl {
public:
    explicit AccessibleWindow(QWidget* window);

    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* parent() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> spokenChildren() const;
};

// A label drawn by the top-level window that holds `window` (the commentary's caption on the
// backdrop) which a screen reader meets among `window`'s children: its text is its name, and
// each new text a name change it hears.
class AccessibleCaption : public AccessibleLabel {
public:
    AccessibleCaption(QLabel* label, QWidget* window);

    QAccessibleInterface* parent() const override;

private:
    QWidget* window_;
};

// A widget other than a label that the holder of `window` shows on its behalf (the ledger
// panel and its button on the backdrop), met among `window`'s children; what it holds hangs
// from it as Qt presents it.
class AccessibleHeldPart : public AccessibleControl {
public:
    AccessibleHeldPart(QWidget* widget, QWidget* window, QAccessible::Role role);

    QAccessibleInterface* parent() const override;

private:
    QWidget* window_;
};

// A checkable push button held that way (the ledger panel's button): pressed, it gives its
// command; its state says whether the panel is open.
class AccessibleHeldButton : public AccessiblePushButton {
public:
    AccessibleHeldButton(QPushButton* button, QWidget* window);

    QAccessibleInterface* parent() const override;
    QAccessible::State state() const override;

private:
    QWidget* window_;
};

// The application as the root of the tree: named "Teploběh" and listing only the windows a
// screen reader should meet.
class AccessibleProgram : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QList<QObject*> spokenWindows() const;
};

// What a click on the control does, when it is enabled: a push button's click, a picture
// button's command. A screen reader's press action uses it.
void pressLikeAClick(QWidget* control);

// Marks a decoration or a window to be left out of the tree, and asks whether one is.
void markHiddenFromScreenReaders(QWidget* widget);
bool isHiddenFromScreenReaders(const QObject* object);

// Marks a widget of the window that holds `window` to be met as one of `window`'s children,
// and asks which window a widget is so met in (null for none).
void markSpokenInWindow(QWidget* widget, QWidget* window);
QWidget* windowSpokenIn(const QObject* object);

} // namespace teplobeh
