/*
 * Turns the command-line words into a TraceOptions or one ParseError, stopping at the first word
 * that does not fit. A single pass walks the words by index, and an option that takes a value
 * consumes the following word by advancing that index. Numbers go through parseWhole and are then
 * compared with a Range, whose text form also fills error messages. Rules about which options go
 * together wait until the pass is over, so they hold whatever the order on the command line.
 */
#include "TraceOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace teplobeh::trace {
namespace {

struct Range {
    long low;
    long high;
};

// The ranges of the window's track bars.
constexpr Range kTemperatureRange{500, 1200};
constexpr Range kV2Range{101, 400};
constexpr Range kSpeedRange{0, 2};
constexpr Range kTickRange{1, LONG_MAX};

// Accepts an optional sign followed by decimal digits and nothing else, so " 5", "0x10" and "1.5"
// give nullopt. "-5" does parse; refusing it is left to the caller's range check.
std::optional<long> parseWhole(const std::string& text)
{
    // Eighteen characters at most keep the value below 10^18, which a 64-bit long holds; where
    // long has 32 bits, the errno test below catches the overflow.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A sign counts only as the first of several characters, so a lone "-" is refused and
        // "1-2" fails at its second character.
        const bool sign = i == 0 && (c == '-' || c == '+') && text.size() > 1;
        if (!sign && (c < '0' || c > '9'))
            return std::nullopt;
    }
    // strtol sets errno on overflow but does not reset it on success, so a value left by an
    // earlier call would otherwise look like a failure.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0)
        return std::nullopt;
    return value;
}

std::string rangeText(const Range& r)
{
    return std::to_string(r.low) + "-" + std::to_string(r.high);
}

ParseError outOfRange(const std::string& option, const std::string& value, const Range& r)
{
    return {option + ": '" + value + "' is not a whole number in " + rangeText(r)};
}

} // namespace

// The ranges and defaults are spelled out in this text, so a change to the Range constants has to
// be repeated here by hand.
std::string usageText()
{
    return "Usage: teplobeh-trace [options]\n"
           "Prints one whole cycle as CSV: one row per tick, then the results.\n"
           "Options are applied in the order given, as if the track bar were moved.\n"
           "  --t1 K               heater temperature, 500-1200 (snapped to 20 K, kept above T2)\n"
           "  --t2 K               cooler temperature, 500-1200 (snapped to 20 K, kept below T1)\n"
           "  --v2 POS             largest volume in thousandths of a dm3, 101-400\n"
           "  --speed LEVEL        animation speed, 0-2\n"
           "  --speed-at TICK:LEVEL  change the speed level just before tick TICK (repeatable)\n"
           "  --texts              add the read-outs' texts (system decimal separator)\n"
           "  --png FILE           write the p-V diagram layer as PNG after the last tick\n"
           "  --png-after TICK     ... after tick TICK instead (1 or more, needs --png)\n"
           "  --ledger             print the cycle's energy ledger instead of the table:\n"
           "                       state,K,p_MPa,V_dm3,T_K; stage,K,Q_J,W_J,dU_J;\n"
           "                       cycle,Q_J,W_J,dU_J; efficiency,regenerator|none,PERCENT;\n"
           "                       work,steps,J (what the work read-out ends at)\n"
           "  --gas GAS            the ledger's gas: monatomic (default) or diatomic\n"
           "  --worksheet FILE     write the cycle's worksheet (two A4 pages, PDF) instead\n"
           "                       of the table; with --gas for its gas\n"
           "  --help               this text\n";
}

std::variant<TraceOptions, ParseError> parseTraceOptions(const std::vector<std::string>& args)
{
    TraceOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a faulty word later on still yields a ParseError
            // instead of the help.
            options.help = true;
            continue;
        }
        if (option == "--texts") {
            options.texts = true;
            continue;
        }
        if (option == "--ledger") {
            options.ledger = true;
            continue;
        }
        if (option == "--gas") {
            if (i + 1 >= args.size())
                return ParseError{"--gas: missing value (monatomic or diatomic)"};
            const std::string& value = args[++i];
            if (value == "monatomic")
                options.gas = Gas::Monatomic;
            else if (value == "diatomic")
                options.gas = Gas::Diatomic;
            else
                return ParseError{"--gas: '" + value + "' is not monatomic or diatomic"};
            continue;
        }
        if (option == "--worksheet") {
            // A following word that starts with two dashes is taken as the next option, not as a
            // file name; rfind with position 0 tests just the beginning.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
                return ParseError{"--worksheet: missing file name"};
            options.worksheetFile = args[++i];
            continue;
        }
        if (option == "--png" || option == "--png-after") {
            const bool isFile = option == "--png";
            const bool present = i + 1 < args.size() && !args[i + 1].empty() &&
                                 args[i + 1].rfind("--", 0) != 0;
            if (!present)
                return ParseError{option + (isFile ? ": missing file name"
                                                   : ": missing value (TICK, 1 or more)")};
            const std::string& value = args[++i];
            if (isFile) {
                options.pngFile = value;
                continue;
            }
            const auto tick = parseWhole(value);
            if (!tick || *tick < kTickRange.low)
                return ParseError{"--png-after: '" + value + "' is not a whole number, 1 or more"};
            options.pngAfterTick = *tick;
            continue;
        }

        struct SettingOption {
            const char* name;
            SettingChange::Kind kind;
            Range range;
        };
        static const SettingOption kSettings[] = {
            {"--t1", SettingChange::Kind::T1, kTemperatureRange},
            {"--t2", SettingChange::Kind::T2, kTemperatureRange},
            {"--v2", SettingChange::Kind::V2Position, kV2Range},
            {"--speed", SettingChange::Kind::Speed, kSpeedRange},
        };
        const SettingOption* setting = nullptr;
        for (const auto& candidate : kSettings)
            if (option == candidate.name)
                setting = &candidate;

        // --speed-at is the one option still possible without a table row, so from here on a null
        // setting means --speed-at.
        if (setting == nullptr && option != "--speed-at")
            return ParseError{"unknown option '" + option + "' (see --help)"};

        if (i + 1 >= args.size()) {
            const std::string accepts =
                setting ? rangeText(setting->range) : std::string("TICK:LEVEL with LEVEL 0-2");
            return ParseError{option + ": missing value (" + accepts + ")"};
        }
        const std::string& value = args[++i];

        if (setting != nullptr) {
            const auto number = parseWhole(value);
            if (!number || *number < setting->range.low || *number > setting->range.high)
                return outOfRange(option, value, setting->range);
            // Appended rather than stored per kind, so repeated options survive and can be
            // replayed in order. The cast to int loses nothing, as the range check has passed.
            options.settings.push_back({setting->kind, static_cast<int>(*number)});
            continue;
        }

        // Splits at the first colon: "12:2" gives tick 12 and level 2. In "12:2:1" the level text
        // is "2:1", which parseWhole refuses; without a colon both results stay empty.
        const auto colon = value.find(':');
        const auto tick = colon == std::string::npos ? std::nullopt
                                                     : parseWhole(value.substr(0, colon));
        const auto level = colon == std::string::npos ? std::nullopt
                                                      : parseWhole(value.substr(colon + 1));
        if (!tick || !level || *tick < kTickRange.low || *level < kSpeedRange.low ||
            *level > kSpeedRange.high)
            return ParseError{"--speed-at: '" + value +
                              "' is not TICK:LEVEL with TICK 1 or more and LEVEL 0-2"};
        // Assigning through the map's key means that the last of several changes for the same tick
        // wins.
        options.speedAt[*tick] = static_cast<int>(*level);
    }
    if (options.pngAfterTick && !options.pngFile)
        return ParseError{"--png-after: needs --png FILE"};
    // gas stays empty unless --gas was given, which lets an explicit monatomic be told from the
    // default.
    if (options.gas && !options.ledger && !options.worksheetFile)
        return ParseError{"--gas: needs --ledger or --worksheet"};
    if (options.worksheetFile && (options.ledger || options.texts || options.pngFile))
        return ParseError{"--worksheet: writes the worksheet alone, without --ledger, --texts or --png"};
    if (options.ledger && (options.texts || options.pngFile))
        return ParseError{"--ledger: prints the ledger alone, without --texts or --png"};
    return options;
}

} // namespace teplobeh::trace
