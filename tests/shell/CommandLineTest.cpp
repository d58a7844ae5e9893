// The command line: how arguments are read, and how the built program answers --help,
// --version and a wrong option with no window system at all.
#include "shell/app/CommandLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

using namespace teplobeh;

namespace {

using Action = CommandLine::Action;

// One row of the table below: the arguments a user types and what parseCommandLine must make of
// them. errorStart is read for Refuse alone, so the other rows leave it empty.
struct ParseCase {
    QStringList arguments;  // after the program's own name
    Action action;
    // Expected for every action, not just Run: `-h --projector` must still report true, while the
    // refused `--projector -x=1 --help` must report false although the option came first.
    bool projectorMode;
    const char* errorStart;  // for Refuse: how the message begins
};

// googletest finds this by argument-dependent lookup and prints the arguments beside a failing
// case; without it the report would show the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.arguments.join(QLatin1Char(' ')).toStdString();
}

class ParseCommandLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, ReadsTheArgumentsAsAUserMeansThem)
{
    const ParseCase& c = GetParam();
    // The list starts with the program's name, as QCoreApplication::arguments() does, so the
    // parser has to skip its first entry.
    const CommandLine line = parseCommandLine(QStringList{QStringLiteral("teplobeh")} + c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.projectorMode, c.projectorMode);
    if (c.action == Action::Refuse) {
        // Only the beginning is compared, so the rest of the wording may change freely. The
        // expected text holds Czech letters and must be decoded as UTF-8.
        EXPECT_TRUE(line.errorMessage.startsWith(QString::fromUtf8(c.errorStart)))
            << line.errorMessage.toStdString();
        // The message carries no newline of its own; the single one counted in
        // RefusesAnUnknownOptionInOneLine has to come from the printing.
        EXPECT_FALSE(line.errorMessage.contains(QLatin1Char('\n')));
    } else {
        EXPECT_TRUE(line.errorMessage.isEmpty());
    }
}

const QString p = QStringLiteral("--projector");

// The rows also fix which argument wins. Help beats an earlier --version, but a wrong argument
// beats a later --help. `-x=1` is named without its value, `-hv` is refused whole instead of being
// split into -h and -v, and after `--` even --projector counts as a plain argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    testing::Values(
        ParseCase{{}, Action::Run, false, ""},
        ParseCase{{p}, Action::Run, true, ""},
        ParseCase{{QStringLiteral("-projector"), p}, Action::Run, true, ""},
        ParseCase{{QStringLiteral("--help")}, Action::PrintHelp, false, ""},
        ParseCase{{QStringLiteral("-h"), p}, Action::PrintHelp, true, ""},
        ParseCase{{QStringLiteral("--version")}, Action::PrintVersion, false, ""},
        ParseCase{{QStringLiteral("-v")}, Action::PrintVersion, false, ""},
        ParseCase{{QStringLiteral("--version"), QStringLiteral("--help")}, Action::PrintHelp,
                  false, ""},
        // Qt's own options, with their values, in every way Qt takes them.
        ParseCase{{QStringLiteral("-platform"), QStringLiteral("offscreen"), p}, Action::Run, true,
                  ""},
        ParseCase{{QStringLiteral("--platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
                   QStringLiteral(":5"), QStringLiteral("-reverse")},
                  Action::Run, false, ""},
        ParseCase{{QStringLiteral("-style=fusion"), QStringLiteral("-name"), QStringLiteral("x"),
                   QStringLiteral("-qwindowgeometry"), QStringLiteral("800x600+0+0")},
                  Action::Run, false, ""},
        // The value of a Qt option is not read as an option of ours.
        ParseCase{{QStringLiteral("-title"), QStringLiteral("--help")}, Action::Run, false, ""},
        // Wrong arguments, each named in the one line of the message.
        ParseCase{{QStringLiteral("--bogus")}, Action::Refuse, false,
                  "teplobeh: neznámá volba --bogus"},
        ParseCase{{p, QStringLiteral("-x=1"), QStringLiteral("--help")}, Action::Refuse, false,
                  "teplobeh: neznámá volba -x"},
        ParseCase{{QStringLiteral("-hv")}, Action::Refuse, false, "teplobeh: neznámá volba -hv"},
        ParseCase{{QStringLiteral("soubor.txt")}, Action::Refuse, false,
                  "teplobeh: nečekaný argument soubor.txt"},
        ParseCase{{QStringLiteral("--"), p}, Action::Refuse, false,
                  "teplobeh: nečekaný argument --projector"},
        ParseCase{{p, QStringLiteral("-platform")}, Action::Refuse, false,
                  "teplobeh: u volby -platform chybí hodnota"},
        ParseCase{{QStringLiteral("--projector=ano")}, Action::Refuse, false,
                  "teplobeh: volba --projector nemá hodnotu"}));

TEST(HelpText, ListsEveryOptionWithinEightyColumns)
{
    const QString help = helpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Použití: teplobeh [VOLBA]…\n")));
    // The spaces belong to the search: two before tie the match to an indented entry, and the one
    // after keeps a longer option with the same beginning from matching.
    for (const char* option : {"  --projector ", "  -h, --help ", "  -v, --version "})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    // size() counts UTF-16 units, not bytes, so a letter such as ž takes one column here. The text
    // ends in a newline, so the last piece is empty and passes.
    for (const QString& line : help.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 79) << line.toStdString();
    EXPECT_TRUE(help.endsWith(QLatin1Char('\n')));
}

// The defaults describe a run that never finished, so a test that expects a normal exit with
// status 0 fails on them without a separate check.
struct ProgramRun {
    int status = -1;
    bool exitedNormally = false;
    QString out;
    QString err;
};

// The built program, started with no display of any kind, as from a text console.
ProgramRun runProgram(const QStringList& arguments)
{
    // Starts empty instead of copying the tester's environment, so DISPLAY, WAYLAND_DISPLAY or
    // QT_QPA_PLATFORM set on the machine cannot reach the program.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // A UTF-8 locale, to match the fromUtf8 decoding of both streams below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEPLOBEH_PROGRAM), arguments);
    ProgramRun run;
    // False after 30 seconds and also when the program could not be started. The second wait lets
    // a killed process end before its QProcess is destroyed.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    // The exit code means something only after a normal exit, so the tests look at both.
    run.exitedNormally = program.exitStatus() == QProcess::NormalExit;
    run.status = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TEST(ProgramWithoutDisplay, PrintsItsVersion)
{
    const ProgramRun run = runProgram({QStringLiteral("--version")});
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.status, 0);
    // The macro must be a string literal, since it is joined to the newline at compile time. The
    // output has to be the version and nothing else.
    EXPECT_EQ(run.out.toStdString(), TEPLOBEH_EXPECTED_VERSION "\n");
    EXPECT_EQ(run.err.toStdString(), "");
}

TEST(ProgramWithoutDisplay, PrintsItsHelp)
{
    const ProgramRun run = runProgram({QStringLiteral("--help")});
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.status, 0);
    // The test calls the same helpText() for comparison, so this checks that the text arrives
    // whole on standard output; its content is checked in HelpText.
    EXPECT_EQ(run.out, helpText());
    EXPECT_EQ(run.err.toStdString(), "");
}

TEST(ProgramWithoutDisplay, RefusesAnUnknownOptionInOneLine)
{
    // A valid option comes first, to show that it does not save the wrong one after it.
    const ProgramRun run = runProgram({QStringLiteral("--projector"), QStringLiteral("--bogus")});
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.status, commandLineErrorStatus);
    EXPECT_EQ(run.out.toStdString(), "");
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("teplobeh: neznámá volba --bogus")))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
}

// Qt's options reach Qt: a platform that does not exist is Qt's complaint, not ours.
TEST(ProgramWithoutDisplay, HandsQtItsOwnOptions)
{
    const QString platform = QStringLiteral("teplobeh-no-such-platform");
    const ProgramRun run = runProgram({QStringLiteral("-platform"), platform});
    // Qt may abort on a missing platform, which is no normal exit, or leave with an error status.
    // Either will do; only a successful end is wrong.
    EXPECT_FALSE(run.exitedNormally && run.status == 0);
    EXPECT_FALSE(run.err.contains(QStringLiteral("teplobeh:"))) << run.err.toStdString();
    // This also catches a run that timed out: its err is empty, which would pass the two checks
    // above.
    EXPECT_TRUE(run.err.contains(platform)) << run.err.toStdString();
}

} // namespace

// A core application needs no display, so this test can itself run on a text console.
// InitGoogleTest then takes its own flags out of argv.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
