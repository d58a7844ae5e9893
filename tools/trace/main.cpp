// teplobeh-trace: prints the numbers of one whole cycle as a CSV table, and on request the
// read-outs' texts and a picture of the p–V diagram layer.
#include "TraceOptions.h"
#include "TraceRun.h"
#include "TraceViews.h"

#include "shell/worksheet/WorksheetPdf.h"
#include "views/NumberFormat.h"
#include "views/WorksheetContent.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

using namespace teplobeh;

namespace {

constexpr int kUsageError = 2;
constexpr int kOutputError = 1;

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "teplobeh-trace: %s\n", message.c_str());
    return status;
}

// The cycle as the table would run it: its settings, and the work the work read-out is left
// showing with these settings and speed changes.
struct RunLedger {
    CycleParameters parameters;
    EnergyLedger ledger;
};

RunLedger runForLedger(const trace::TraceOptions& options)
{
    trace::TraceSession traced;
    double stepWork = 0.0;
    trace::runCycle(options, traced, [&](long, const TickReport& r) {
        if (r.work)
            stepWork = *r.work;
    });
    const CycleParameters parameters = traced.session().parameters();
    return {parameters, makeEnergyLedger(parameters, options.gas.value_or(Gas::Monatomic), stepWork)};
}

int writeWorksheet(const trace::TraceOptions& options, int argc, char** argv)
{
    // The fonts and the PDF writer need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const RunLedger run = runForLedger(options);
    const WorksheetPdf sheet(makeWorksheetContent(run.parameters, options.gas.value_or(Gas::Monatomic),
                                                  run.ledger, QDate::currentDate(),
                                                  systemDecimalSeparator()));
    QString why;
    if (!sheet.save(QString::fromStdString(*options.worksheetFile), &why))
        return fail(kOutputError, "cannot write the worksheet to '" + *options.worksheetFile +
                                      "': " + why.toStdString());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = trace::parseTraceOptions(args);
    if (const auto* error = std::get_if<trace::ParseError>(&parsed))
        return fail(kUsageError, error->message);
    const auto& options = std::get<trace::TraceOptions>(parsed);
    if (options.help) {
        std::fputs(trace::usageText().c_str(), stdout);
        return 0;
    }

    if (options.ledger) {
        std::fputs(trace::csvLedger(runForLedger(options).ledger).c_str(), stdout);
        return 0;
    }
    if (options.worksheetFile)
        return writeWorksheet(options, argc, argv);

    // The whole table is built before anything is printed, so it is never partial.
    std::string out = std::string(trace::kCsvHeader);
    if (options.texts)
        out += ",txtT,txtV,txtP,txtW";
    out += '\n';

    trace::TraceSession traced;
    QImage picture;
    long ticks = 0;
    const TickReport last = trace::runCycle(options, traced, [&](long tick, const TickReport& r) {
        ticks = tick;
        out += trace::csvRow(tick, r);
        if (options.texts)
            out += traced.readoutFields();
        if (options.pngAfterTick == tick)
            picture = traced.layer();
        out += '\n';
    });
    out += trace::csvResults(last.results);
    if (options.texts)
        out += traced.resultFields();
    out += '\n';

    if (options.pngFile) {
        if (options.pngAfterTick && *options.pngAfterTick > ticks)
            return fail(kUsageError, "--png-after: tick " + std::to_string(*options.pngAfterTick) +
                                         " is beyond the cycle's last tick " +
                                         std::to_string(ticks));
        if (!options.pngAfterTick)
            picture = traced.layer();
        if (!picture.save(QString::fromStdString(*options.pngFile), "PNG"))
            return fail(kOutputError, "cannot write the picture to '" + *options.pngFile + "'");
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
