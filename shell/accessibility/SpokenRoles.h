#pragma once

#include "shell/accessibility/Accessibility.h"

#include <QPointer>
#include <QString>

class QAction;
class QObject;
class QWidget;

namespace teplobeh {

// What the program's screen-reader factory knows of one widget beyond what Qt holds: set when
// the window is built (from its layout table), looked up when a screen reader first meets the
// widget, and gone with the widget.
struct SpokenRole {
    enum class Kind {
        Control,       // a control of the window, presented `as`
        MainWindow,    // the program's main window: a frame named by its title
        Hidden,        // left out of the tree (decorations, the black backdrop)
        PartOfWindow,  // drawn by another window, met among `window`'s children (the caption)
    };
    Kind kind = Kind::Control;
    SpokenAs as = SpokenAs::Plain;
    QString unit;               // read-outs: the unit that stands beside them
    QPointer<QAction> command;  // picture buttons: the command a press gives
    QPointer<QWidget> window;   // PartOfWindow: the window it is met in
};

// The role given to `object`, or null for none.
const SpokenRole* spokenRoleOf(const QObject* object);
void setSpokenRole(QObject* object, SpokenRole role);

} // namespace teplobeh
