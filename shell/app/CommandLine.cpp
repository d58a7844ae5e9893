/*
 * Turns the program's arguments into a CommandLine value and prints the answer to one that asks
 * for help, for the version, or is wrong. The argc/argv overload decodes the arguments and passes
 * them to the list overload, which fills a QCommandLineParser from two tables, the program's own
 * options and Qt's, and translates any failure into one Czech line. answerCommandLine then prints
 * what the result asks for. The program's own table also feeds the help text, so an option added
 * there is both accepted and listed.
 */
#include "shell/app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <vector>

// The build names the command and its version (shell/CMakeLists.txt).
#ifndef TEPLOBEH_COMMAND_NAME
#error "TEPLOBEH_COMMAND_NAME must name the program's command"
#endif
#ifndef TEPLOBEH_VERSION
#error "TEPLOBEH_VERSION must give the program's version"
#endif

namespace teplobeh {

namespace {

constexpr const char* kCommandName = TEPLOBEH_COMMAND_NAME;
constexpr const char* kVersion = TEPLOBEH_VERSION;

// Help lines are kept within a terminal's 80 columns.
constexpr qsizetype kHelpWidth = 79;

// The program's own options, in the order --help lists them.
struct ProgramOption {
    // Without dashes; optionNamesText adds them by length, one for a single letter and two for a
    // longer name.
    QStringList names;
    // UTF-8 on one line; wrapped() breaks it at its spaces for the help.
    const char* description;
};

// Used both in the option table and in the isSet() queries, so the two can't drift apart in
// spelling.
const QString projectorOption = QStringLiteral("projector");
const QString helpOption = QStringLiteral("help");
const QString versionOption = QStringLiteral("version");

const std::vector<ProgramOption>& programOptions()
{
    // Built at the first call from the strings above, so no initialiser of another static object
    // may call this before they exist.
    static const std::vector<ProgramOption> options = {
        {{projectorOption},
         "spustí program v režimu pro projektor ve třídě: okno se zvětší tak, aby vyplnilo "
         "obrazovku"},
        {{QStringLiteral("h"), helpOption}, "vypíše tuto nápovědu a skončí"},
        {{QStringLiteral("v"), versionOption}, "vypíše verzi programu a skončí"},
    };
    return options;
}

// Options the application object takes out of the arguments itself (QCoreApplication,
// QGuiApplication, QApplication and the X11 platform plugin), each with one or two dashes.
// They pass here untouched; the parser only has to know which of them take a value.
struct QtOption {
    const char* name;
    // If this were false for an option that has a value, "-style fusion" would leave "fusion" as a
    // positional argument, and the start would be refused.
    bool takesValue;
};

// An option not listed here or in programOptions() is refused as unknown, before the application
// object gets to see it.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true},       {"qwindowicon", true},
    {"geometry", true},        {"title", true},              {"icon", true},
    {"plugin", true},          {"session", true},            {"style", true},
    {"stylesheet", true},      {"reverse", false},           {"testability", false},
    {"widgetcount", false},    {"display", true},            {"name", true},
    {"visual", true},          {"nograb", false},            {"dograb", false},
    {"qmljsdebugger", true},
};

// "-h" and "-platform" alike are options of one word, as Qt's own options are written.
void defineOptions(QCommandLineParser& parser)
{
    // The parser's default mode would read "-platform" as the bundled letters p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ProgramOption& option : programOptions())
        parser.addOption(QCommandLineOption(option.names, QString::fromUtf8(option.description)));
    for (const QtOption& option : kQtOptions) {
        QCommandLineOption qtOption(QString::fromLatin1(option.name));
        // A value name that isn't empty is what makes the parser expect a value.
        if (option.takesValue)
            qtOption.setValueName(QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
}

// Looks only at Qt's table, as none of the program's own options takes a value; one that did would
// have to be looked up here too, or valueProblem() would misreport it.
bool takesValue(const QString& name)
{
    return std::any_of(std::begin(kQtOptions), std::end(kQtOptions), [&](const QtOption& o) {
        return o.takesValue && name == QLatin1String(o.name);
    });
}

// An option's name as the parser knows it: without its dashes and without "=value".
QString optionName(const QString& argument)
{
    // "--platform=xcb" loses two characters and is cut at "=", "-platform" loses one; both give
    // "platform".
    const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
    return argument.mid(dashes).section(QLatin1Char('='), 0, 0);
}

bool isOption(const QString& argument)
{
    // A lone "-" is a positional argument to the parser, and "--" ends the options.
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'))
        && argument != QLatin1String("--");
}

// The argument as the user wrote it, for the parser's name of an unknown option.
QString writtenAs(const QStringList& arguments, const QString& name)
{
    // The parser reports bare names, so for "foo" the arguments are searched, past the program's
    // own name, to recover "--foo" or "-foo".
    for (const QString& argument : arguments.mid(1)) {
        if (isOption(argument) && optionName(argument) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return QLatin1Char('-') + name;
}

// Why the parser refused options it knows: a value missing after the last argument, or a
// value given to an option that takes none.
QString valueProblem(const QStringList& arguments)
{
    // The empty string stands in when there is nothing after the program's name; isOption()
    // rejects it.
    const QString last = arguments.size() > 1 ? arguments.last() : QString();
    if (isOption(last) && !last.contains(QLatin1Char('=')) && takesValue(optionName(last)))
        return QStringLiteral("u volby %1 chybí hodnota").arg(last);
    // Catches "--help=1", for example, which is reported as "--help" having no value.
    for (const QString& argument : arguments.mid(1)) {
        if (isOption(argument) && argument.contains(QLatin1Char('='))
            && !takesValue(optionName(argument)))
            return QStringLiteral("volba %1 nemá hodnotu")
                .arg(argument.section(QLatin1Char('='), 0, 0));
    }
    return QStringLiteral("chybné volby");
}

CommandLine refused(const QString& reason)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Refuse;
    // arg() applies to the last literal alone, so a "%1" the user typed, carried in `reason`,
    // stays as it is.
    commandLine.errorMessage = QString::fromUtf8(kCommandName) + QLatin1String(": ") + reason
        + QStringLiteral(" (nápověda: %1 --help)").arg(QString::fromUtf8(kCommandName));
    return commandLine;
}

// Words of `text` in lines of at most `width` characters, each continuation line indented.
QString wrapped(const QString& text, qsizetype firstColumn, qsizetype indent)
{
    QString result;
    // Callers pass firstColumn equal to indent; a larger firstColumn would put a space before the
    // first word.
    qsizetype column = firstColumn;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A column past the indent means the line already holds a word. From column 70 a word of 8
        // ends at 79 and stays, one of 9 moves down. A word too long for any line is kept whole.
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            result += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            result += QLatin1Char(' ');
            ++column;
        }
        result += word;
        column += word.size();
    }
    return result;
}

QString optionNamesText(const ProgramOption& option)
{
    QStringList written;
    for (const QString& name : option.names)
        written << (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
    return written.join(QLatin1String(", "));
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    defineOptions(parser);
    // parse() only reports failure, where process() would print a message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        // Unknown names come first, because valueProblem() assumes that the parser knew every
        // option.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refused(QStringLiteral("neznámá volba %1").arg(writtenAs(arguments, unknown.first())));
        return refused(valueProblem(arguments));
    }
    // Words after "--" land here too, so "-- -h" is refused instead of showing the help.
    if (!parser.positionalArguments().isEmpty())
        return refused(
            QStringLiteral("nečekaný argument %1").arg(parser.positionalArguments().first()));

    CommandLine commandLine;
    // Help wins when both help and version are given.
    if (parser.isSet(helpOption))
        commandLine.action = CommandLine::Action::PrintHelp;
    else if (parser.isSet(versionOption))
        commandLine.action = CommandLine::Action::PrintVersion;
    commandLine.projectorMode = parser.isSet(projectorOption);
    return commandLine;
}

CommandLine parseCommandLine(int argc, char** argv)
{
    QStringList arguments;
    // Decoded with the locale's encoding. argv itself isn't changed, so Qt's options are still
    // there for the application object.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parseCommandLine(arguments);
}

int answerCommandLine(const CommandLine& commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::PrintHelp:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::PrintVersion:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        // The message goes through "%s" because it may hold percent signs from the user's
        // argument; the line break it lacks is added here.
        std::fprintf(stderr, "%s\n", commandLine.errorMessage.toLocal8Bit().constData());
        return commandLineErrorStatus;
    case CommandLine::Action::Run:
        break;
    }
    return 0;
}

QString helpText()
{
    const QString command = QString::fromUtf8(kCommandName);
    QString text = QStringLiteral("Použití: %1 [VOLBA]…\n").arg(command);
    text += wrapped(QStringLiteral(
                        "Výukový program školní fyziky: animuje jeden tepelný cyklus ideálního "
                        "plynu ze dvou izoterm a dvou izochor v p–V diagramu a na konci ukáže "
                        "teplo přijaté od ohřívače, teplo odevzdané chladiči a účinnost."),
                    0, 0)
        + QLatin1String("\n\nVolby:\n");

    // The first pass finds the widest names so that the second can align the descriptions.
    qsizetype namesWidth = 0;
    for (const ProgramOption& option : programOptions())
        namesWidth = std::max(namesWidth, optionNamesText(option).size());
    // Two spaces before the names and at least two after. The widest, "-v, --version", has 13
    // characters, so descriptions start at column 17; "--projector" has 11 and gets 4 spaces after
    // it.
    const qsizetype descriptionColumn = 2 + namesWidth + 2;
    for (const ProgramOption& option : programOptions()) {
        const QString names = optionNamesText(option);
        text += QLatin1String("  ") + names + QString(namesWidth - names.size() + 2, QLatin1Char(' '))
            + wrapped(QString::fromUtf8(option.description), descriptionColumn, descriptionColumn)
            + QLatin1Char('\n');
    }
    text += QLatin1Char('\n')
        + wrapped(QStringLiteral("Přijímá i obecné volby knihovny Qt, například -platform NÁZEV, "
                                 "-display DISPLEJ nebo -style STYL."),
                  0, 0)
        + QLatin1Char('\n');
    return text;
}

QString versionText()
{
    return QString::fromUtf8(kCommandName) + QLatin1Char(' ') + QString::fromUtf8(kVersion)
        + QLatin1Char('\n');
}

} // namespace teplobeh
