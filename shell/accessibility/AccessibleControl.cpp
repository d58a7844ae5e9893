#include "shell/accessibility/AccessibleControl.h"

#include "shell/accessibility/AccessibilityInterfaces.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// Qt's own mapping between device-independent and device pixels; QT_FEATURE_* of QtGui.
#include <QtGui/private/qhighdpiscaling_p.h>

namespace teplobeh {

namespace {

// A caption as it is said: "&Start" is "Start", "&&" an ampersand.
QString withoutMnemonic(const QString& caption)
{
    QString said;
    said.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        said.append(caption.at(i));
    }
    return said;
}

} // namespace

QRect AccessibleControl::rect() const
{
    const QRect logical = QAccessibleWidget::rect();  // empty while the widget is hidden
#if QT_CONFIG(accessibility_atspi_bridge)
    // Qt's AT-SPI adaptor answers GetExtents, GetPosition, GetSize and Contains with rect()
    // untouched (in window coordinates less the frame's rect()), and GetAccessibleAtPoint with
    // childAt() of the client's point. Scaled about the screen's origin, as Qt places windows.
    if (const QScreen* screen = widget()->screen(); screen && !logical.isEmpty())
        return QHighDpi::toNativePixels(logical, screen);
#endif
    // Qt's UI Automation provider converts rect() with QHighDpi::toNativePixels itself
    // (get_BoundingRectangle) and a client's point with fromNativePixels.
    return logical;
}

AccessiblePushButton::AccessiblePushButton(QPushButton* button) : AccessibleControl(button, QAccessible::Button)
{
    // What the button drives is what it is "controller for".
    addControllingSignal(QStringLiteral("clicked()"));
}

const QPushButton* AccessiblePushButton::button() const
{
    return static_cast<const QPushButton*>(widget());
}

QString AccessiblePushButton::text(QAccessible::Text t) const
{
    QString said;
    if (t == QAccessible::Name) {
        said = widget()->accessibleName();
        if (said.isEmpty())
            said = withoutMnemonic(button()->text());
    } else if (t == QAccessible::Accelerator) {
        said = button()->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                                     : QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    }
    return said.isEmpty() ? AccessibleControl::text(t) : said;
}

QAccessible::State AccessiblePushButton::state() const
{
    QAccessible::State state = AccessibleControl::state();
    state.pressed = button()->isDown();
    state.defaultButton = button()->isDefault();
    return state;
}

QStringList AccessiblePushButton::actionNames() const
{
    // A disabled button offers nothing, not even the focus.
    QStringList names = AccessibleControl::actionNames();
    if (widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void AccessiblePushButton::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        pressLikeAClick(widget());
    else
        AccessibleControl::doAction(actionName);
}

QStringList AccessiblePushButton::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {button()->shortcut().toString()};
    return {};
}

AccessibleLabel::AccessibleLabel(QLabel* label) : AccessibleControl(label, QAccessible::StaticText)
{
}

const QLabel* AccessibleLabel::label() const
{
    return static_cast<const QLabel*>(widget());
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        // A label that names a control shows that control's mnemonic.
        const QString shown = label()->buddy() ? withoutMnemonic(label()->text()) : label()->text();
        if (!shown.isEmpty())
            return shown;
    }
    return AccessibleControl::text(t);
}

QAccessible::State AccessibleLabel::state() const
{
    QAccessible::State state = AccessibleControl::state();
    state.readOnly = true;
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleLabel::relations(QAccessible::Relation match) const
{
    auto related = AccessibleControl::relations(match);
    if (match & QAccessible::Labelled) {
        if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label()->buddy()))
            related.append({buddy, QAccessible::Labelled});
    }
    return related;
}

} // namespace teplobeh
