#include "shell/window/Commands.h"

#include "shell/window/CommandTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>

namespace teplobeh {

namespace {

struct CommandRow {
    Command command;
    const char* text;   // the button's caption where a button gives the command
    const char* keys;   // none: given by its control only
};

// The keys: none of them is taken by a control. F11 is the usual key for a larger view.
const CommandRow kCommandRows[] = {
    {Command::Start, kStartCaption, nullptr},
    {Command::PauseOrContinue, kPauseCaption, nullptr},
    {Command::Reset, kResetCaption, nullptr},
    {Command::PlayCommentary, "Komentář", "Ctrl+K"},
    {Command::StopCommentary, "Zastavit komentář", "Esc"},
    {Command::Captions, "Titulky", "Ctrl+T"},
    {Command::ProjectorMode, "Režim pro projektor", "F11"},
    // B as in "bilance".
    {Command::Ledger, QT_TRANSLATE_NOOP("teplobeh::Commands", "Energetická bilance"), "Ctrl+B"},
    // P as in "pracovní list", and the key of printing.
    {Command::Worksheet, QT_TRANSLATE_NOOP("teplobeh::Commands", "Pracovní list (PDF)"), "Ctrl+P"},
    {Command::Close, "Zavřít", "Ctrl+Q"},
};

const CommandRow& rowOf(Command command)
{
    for (const CommandRow& row : kCommandRows) {
        if (row.command == command)
            return row;
    }
    static const CommandRow none{Command::None, "", nullptr};
    return none;
}

} // namespace

QString commandText(Command command)
{
    // Without a translator installed the Czech source comes back as it is.
    return QCoreApplication::translate("teplobeh::Commands", rowOf(command).text);
}

QKeySequence commandKeys(Command command)
{
    const char* keys = rowOf(command).keys;
    return keys ? QKeySequence(QString::fromLatin1(keys)) : QKeySequence();
}

Commands::Commands(QWidget* owner)
{
    for (const CommandRow& row : kCommandRows) {
        auto* action = new QAction(commandText(row.command), owner);
        action->setShortcut(commandKeys(row.command));
        // Also while the owner is held inside another top-level window (the backdrop).
        action->setShortcutContext(Qt::WindowShortcut);
        // The panel's command is a switch: its state is whether the panel is open.
        action->setCheckable(row.command == Command::Ledger);
        owner->addAction(action);
        actions_[static_cast<std::size_t>(row.command)] = action;
    }
}

QAction* Commands::action(Command command) const
{
    return actions_[static_cast<std::size_t>(command)];
}

void bindToAction(QAbstractButton* button, QAction* action)
{
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

} // namespace teplobeh
