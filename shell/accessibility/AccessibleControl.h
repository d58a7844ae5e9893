#pragma once

#include <QAccessibleWidget>
#include <QRect>

class QLabel;
class QPushButton;

namespace teplobeh {

// The base of every interface the program gives its controls and its main window: Qt's
// widget interface with rect(), the box a screen reader is told, in the screen's device pixels
// where Qt's AT-SPI bridge hands it on. That bridge passes rect() to the client as it is, and
// tests the client's point against the children's rect() (childAt), while the client measures
// the screen in device pixels; so wherever Qt scales the program (QT_SCALE_FACTOR, the
// projector mode) both follow the scale. Windows' UI Automation bridge maps rect() to device
// pixels itself and gets the device-independent box.
class AccessibleControl : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QRect rect() const override;
};

// A push button as Qt's own interface presents it: named by its caption (the mnemonic's '&'
// left out) unless named otherwise, a press action that clicks it while it is enabled, and the
// focus action, "controller for" whatever its clicked() drives. For a button that is neither
// checkable nor has a menu, as are all of the program's.
class AccessiblePushButton : public AccessibleControl {
public:
    explicit AccessiblePushButton(QPushButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    const QPushButton* button() const;
};

// A label of plain text, as the program's are, as Qt's own interface presents it: static,
// read-only text named by what it shows, "label for" its buddy.
class AccessibleLabel : public AccessibleControl {
public:
    explicit AccessibleLabel(QLabel* label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    const QLabel* label() const;
};

} // namespace teplobeh
