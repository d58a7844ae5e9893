// teplobeh-trace: prints the numbers of one whole cycle as a CSV table.
#include "TraceOptions.h"
#include "TraceRun.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace teplobeh;

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = trace::parseTraceOptions(args);
    if (const auto* error = std::get_if<trace::ParseError>(&parsed)) {
        std::fprintf(stderr, "teplobeh-trace: %s\n", error->message.c_str());
        return 2;
    }
    const auto& options = std::get<trace::TraceOptions>(parsed);
    if (options.help) {
        std::fputs(trace::usageText().c_str(), stdout);
        return 0;
    }

    // The whole table is built before anything is printed, so it is never partial.
    std::string out = std::string(trace::kCsvHeader) + '\n';
    CycleParameters parameters;
    const TickReport last = trace::runCycle(options, parameters, [&](long tick, const TickReport& r) {
        out += trace::csvRow(tick, r) + '\n';
    });
    out += trace::csvResults(last.results) + '\n';
    std::fputs(out.c_str(), stdout);
    return 0;
}
