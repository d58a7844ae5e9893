#pragma once

#include <QKeySequence>
#include <QString>

#include <array>
#include <cstddef>

class QAbstractButton;
class QAction;
class QWidget;

namespace teplobeh {

// Every command the user can give the program. Each is one QAction with its text, its key and
// whether it can be given now; the buttons, the picture controls, the keys and a screen
// reader's press all trigger that action, so they can never disagree.
enum class Command {
    None,            // a control that gives no command
    Start,
    PauseOrContinue,
    Reset,
    PlayCommentary,
    StopCommentary,
    Captions,        // the commentary's captions off and on
    ProjectorMode,
    Ledger,          // the energy-ledger panel open and closed (checkable)
    Worksheet,       // the cycle just run as a worksheet (PDF) to save or download
    Close,
};

// A command's text (the caption of the button that gives it) and its key (none: given by its
// control only), as its action starts with them.
QString commandText(Command command);
QKeySequence commandKeys(Command command);

class Commands {
public:
    // The actions belong to `owner` and act while its window is the active one.
    explicit Commands(QWidget* owner);

    QAction* action(Command command) const;
    QAction* operator[](Command command) const { return action(command); }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Command::Close) + 1;
    std::array<QAction*, kCount> actions_{};
};

// The button takes its caption and its enabled state from `action`, now and whenever the
// action changes, and a click on it triggers the action.
void bindToAction(QAbstractButton* button, QAction* action);

} // namespace teplobeh
