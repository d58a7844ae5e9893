#pragma once

#include "model/EnergyLedger.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace teplobeh::trace {

// One setting, applied in the order given on the command line.
struct SettingChange {
    enum class Kind { T1, T2, V2Position, Speed } kind;
    int value;
};

struct TraceOptions {
    std::vector<SettingChange> settings;
    std::map<long, int> speedAt;  // tick number -> speed level, applied just before that tick
    std::optional<std::string> pngFile;  // the diagram layer is written here
    std::optional<long> pngAfterTick;    // ... as it stands after this tick; else after the last
    bool texts = false;                  // add the read-outs' texts to the table
    bool ledger = false;                 // print the cycle's energy ledger instead of the table
    std::optional<Gas> gas;              // the ledger's gas; monatomic unless given
    std::optional<std::string> worksheetFile;  // the cycle's worksheet (PDF) is written here
    bool help = false;
};

struct ParseError {
    std::string message;  // one line, names the option and what it accepts
};

std::variant<TraceOptions, ParseError> parseTraceOptions(const std::vector<std::string>& args);

std::string usageText();

} // namespace teplobeh::trace
