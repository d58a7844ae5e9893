#include "shell/app/BrowserAccessibility.h"

#include "shell/accessibility/Announcer.h"
#include "shell/widgets/HoverPictureButton.h"
#include "shell/window/MainWindow.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>

namespace teplobeh::browser {

namespace {

using emscripten::val;

// The settings in the page's order, the window's from top to bottom; the page names the
// element of each by its key and tells the program of a move by its index.
struct PageSetting {
    const char* key;
    QSlider* MainWindowControls::*bar;
};
constexpr std::array<PageSetting, 4> kSettings = {{
    {"heaterTemperature", &MainWindowControls::heaterTemperature},
    {"coolerTemperature", &MainWindowControls::coolerTemperature},
    {"largestVolume", &MainWindowControls::largestVolume},
    {"animationSpeed", &MainWindowControls::animationSpeed},
}};

// The commands the page offers as buttons, in its order. Closing is left to the browser's tab.
constexpr std::array<Command, 8> kCommands = {
    Command::Start, Command::PauseOrContinue, Command::Reset, Command::PlayCommentary,
    Command::StopCommentary, Command::Captions, Command::ProjectorMode, Command::Ledger,
};

struct PageReadout {
    const char* key;
    QLabel* MainWindowControls::*label;
};
constexpr std::array<PageReadout, 8> kReadouts = {{
    {"temperature", &MainWindowControls::temperatureReadout},
    {"volume", &MainWindowControls::volumeReadout},
    {"pressure", &MainWindowControls::pressureReadout},
    {"work", &MainWindowControls::workReadout},
    {"smallestVolume", &MainWindowControls::smallestVolumeText},
    {"heatFromHeater", &MainWindowControls::heatFromHeater},
    {"heatToCooler", &MainWindowControls::heatToCooler},
    {"efficiency", &MainWindowControls::efficiency},
}};

// What a screen reader on the desktop hears of a widget.
QString spoken(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* const spokenAs = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return spokenAs ? spokenAs->text(which) : QString();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The page's side (web/teplobeh-page.js), undefined on a page without it.
val pageSide()
{
    const val page = val::global("teplobeh");
    return page.isUndefined() ? page : page["access"];
}

// The page calls into the program through the module it is handed: Module is the program's
// own emscripten module inside this code.
EM_JS(void, teplobehAccessConnect, (), {
    if (window.teplobeh && window.teplobeh.access)
        window.teplobeh.access.connect(Module);
});

class PageControls : public QObject {
public:
    explicit PageControls(MainWindow& window)
        : QObject(&window), window_(window), lastState_(window.session().state()),
          lastStage_(window.session().model().stage())
    {
        const MainWindowControls& c = window.controls();
        for (std::size_t i = 0; i < kSettings.size(); ++i) {
            QSlider* const bar = c.*kSettings[i].bar;
            // Queued, as the Announcer hears them: the window's own handlers have snapped the
            // value and shown what follows from it by then.
            connect(bar, &QSlider::valueChanged, this, [this, i] {
                showSetting(i);
                showReadouts();
            }, Qt::QueuedConnection);
            // A cycle disables the settings and its end enables them: no signal tells of it.
            bar->installEventFilter(this);
        }
        for (const Command command : kCommands) {
            QAction* const action = window.commands()[command];
            connect(action, &QAction::changed, this, [this, command] { showCommand(command); });
            connect(action, &QAction::triggered, this, &PageControls::commandGiven, Qt::QueuedConnection);
        }
        // After the window's own handler of the tick, which is connected first.
        connect(&window.cycleTimer(), &QTimer::timeout, this, &PageControls::ticked);
        connect(&window, &MainWindow::captionChanged, this, [this](const QString& caption) {
            if (!caption.isEmpty())
                say(caption);
        });

        for (std::size_t i = 0; i < kSettings.size(); ++i)
            showSetting(i);
        for (const Command command : kCommands)
            showCommand(command);
        showReadouts();
        teplobehAccessConnect();
    }

    void trigger(int command)
    {
        for (const Command given : kCommands) {
            QAction* const action = window_.commands()[given];
            if (static_cast<int>(given) == command && action->isEnabled())
                action->trigger();
        }
    }

    void setValue(int setting, int value)
    {
        if (setting < 0 || setting >= static_cast<int>(kSettings.size()))
            return;
        const auto i = static_cast<std::size_t>(setting);
        QSlider* const bar = window_.controls().*kSettings[i].bar;
        // As the desktop's screen-reader interface: a disabled bar is not moved.
        if (bar->isEnabled())
            bar->setValue(value);
        // The value the program kept (on its grid, T1 above T2), also when nothing changed.
        showSetting(i);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            for (std::size_t i = 0; i < kSettings.size(); ++i) {
                if (watched == window_.controls().*kSettings[i].bar)
                    showSetting(i);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showSetting(std::size_t i)
    {
        QSlider* const bar = window_.controls().*kSettings[i].bar;
        pageSide().call<void>("setting", static_cast<int>(i), std::string(kSettings[i].key), utf8(bar->accessibleName()),
                              bar->minimum(), bar->maximum(), bar->singleStep(), bar->value(),
                              utf8(spoken(bar, QAccessible::Value)), bar->isEnabled());
    }

    // Named as the desktop names the window's control that gives it ("Start", not the
    // spaced-out caption), else by the command's text.
    void showCommand(Command command)
    {
        QAction* const action = window_.commands()[command];
        QWidget* const control = controlOf(command);
        QString name = spoken(control, QAccessible::Name);
        if (name.isEmpty())
            name = action->iconText();  // the text without its mnemonic
        pageSide().call<void>("command", static_cast<int>(command), utf8(name),
                              action->isEnabled(), action->isCheckable(), action->isChecked());
    }

    QWidget* controlOf(Command command) const
    {
        const MainWindowControls& c = window_.controls();
        switch (command) {
        case Command::Start: return c.startButton;
        case Command::PauseOrContinue: return c.pauseButton;
        case Command::Reset: return c.resetButton;
        case Command::PlayCommentary: return c.commentaryPlay;
        case Command::StopCommentary: return c.commentaryStop;
        default: return nullptr;
        }
    }

    // The read-outs as the desktop speaks them ("Tlak 3,60 MPa"); the ones that changed since
    // they were last shown.
    QStringList showReadouts()
    {
        QStringList changed;
        for (const PageReadout& readout : kReadouts) {
            const QString text = spoken(window_.controls().*readout.label, QAccessible::Name);
            QString& shown = shown_[readout.key];
            if (text == shown)
                continue;
            shown = text;
            changed << text;
            pageSide().call<void>("readout", std::string(readout.key), utf8(text));
        }
        return changed;
    }

    // A start, a pause, a reset: what they show is there to be read, and a stage or state
    // they leave behind is no stage's end.
    void commandGiven()
    {
        showReadouts();
        lastState_ = window_.session().state();
        lastStage_ = window_.session().model().stage();
    }

    // As the Announcer: within a stage the values run on unannounced; at a stage's end the
    // read-outs that changed are said, at the cycle's end its results.
    void ticked()
    {
        const CycleSession& session = window_.session();
        const CycleSession::State state = session.state();
        const CycleStage stage = session.model().stage();
        if (state == lastState_ && stage == lastStage_)
            return;
        const QStringList changed = showReadouts();
        if (state == CycleSession::State::Finished && lastState_ != state)
            say(Announcer::resultsSentence(window_.controls()));
        else if (state == CycleSession::State::Running && stage != lastStage_ && !changed.isEmpty())
            say(changed.join(QStringLiteral(", ")));
        lastState_ = state;
        lastStage_ = stage;
    }

    void say(const QString& text)
    {
        pageSide().call<void>("say", utf8(text));
    }

    MainWindow& window_;
    CycleSession::State lastState_;
    CycleStage lastStage_;
    QHash<QString, QString> shown_;
};

PageControls* pageControls = nullptr;

void triggerFromPage(int command)
{
    if (pageControls)
        pageControls->trigger(command);
}

void setValueFromPage(int setting, int value)
{
    if (pageControls)
        pageControls->setValue(setting, value);
}

} // namespace

void offerToScreenReaders(MainWindow& window)
{
    if (!pageSide().isUndefined())
        pageControls = new PageControls(window);
}

} // namespace teplobeh::browser

EMSCRIPTEN_BINDINGS(teplobeh_access)
{
    emscripten::function("teplobehAccessTrigger", &teplobeh::browser::triggerFromPage);
    emscripten::function("teplobehAccessSetValue", &teplobeh::browser::setValueFromPage);
}
