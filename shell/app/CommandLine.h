#pragma once

#include <QString>
#include <QStringList>

namespace teplobeh {

// What the command line asks of the program. It is read before the application object exists,
// so help, version and a wrong option are answered without a window system.
struct CommandLine {
    enum class Action {
        Run,           // start the program
        PrintHelp,     // --help: helpText() on standard output, then end
        PrintVersion,  // --version: versionText() on standard output, then end
        Refuse,        // a wrong argument: errorMessage on standard error, then end
    };
    Action action = Action::Run;
    // --projector: start in the classroom projector mode, the window scaled to fill the screen.
    bool projectorMode = false;
    // For Refuse: one line naming the wrong argument, without the line break.
    QString errorMessage;
};

// The exit status after a wrong argument, as command-line programs use it for wrong usage.
inline constexpr int commandLineErrorStatus = 2;

// Reads the arguments as the program received them, the program itself first. Qt's own
// options (-platform NAME, -display NAME, -style NAME, …) are accepted and left in place for
// the application object, which takes them out itself.
CommandLine parseCommandLine(const QStringList& arguments);

// The same for main()'s argument vector.
CommandLine parseCommandLine(int argc, char** argv);

// Prints what a command line other than Run asks for and returns the exit status to end with.
int answerCommandLine(const CommandLine& commandLine);

// The text of --help (Czech, options in the layout help2man reads) and of --version
// ("teplobeh 1.0.0.168"), each ending with a line break.
QString helpText();
QString versionText();

} // namespace teplobeh
