// teplobeh-trace --ledger, run as a user would, with a clean environment and no display.
#include "model/EnergyLedger.h"
#include "CycleRun.h"
#include "TraceRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace teplobeh;
using namespace teplobeh::testing;

namespace {

struct LedgerRun {
    int status = -1;
    std::vector<std::string> rows;
    std::string err;
};

// Runs the program and cuts its output into rows. The newline at the end adds no empty row, so
// output that is empty gives no rows.
LedgerRun runLedger(const std::vector<std::string>& args)
{
    const TraceResult trace = runTrace(args);
    LedgerRun run{trace.status, {}, trace.err};
    std::istringstream lines(trace.out);
    for (std::string line; std::getline(lines, line);)
        run.rows.push_back(line);
    return run;
}

// Splits at every comma, with no regard for quotes. An empty last field is dropped, so a row that
// ends in a comma fails the field counts below.
std::vector<std::string> fields(const std::string& row)
{
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');)
        out.push_back(field);
    return out;
}

// The ledger's figures in the order the tool prints them, each row's label with it.
struct Row {
    std::string label;
    std::vector<double> values;
};

// Builds 4 states, 4 stages, the cycle, 2 efficiencies and the stepwise work, 12 rows in all. A
// label may itself hold a comma and so fill two columns. The arrays count from 0, the printed
// labels from 1.
std::vector<Row> expectedRows(const EnergyLedger& l)
{
    std::vector<Row> rows;
    for (int k = 0; k < 4; ++k) {
        const auto& s = l.states[k];
        rows.push_back({"state," + std::to_string(k + 1), {s.pressure, s.volume, s.temperature}});
    }
    for (int k = 0; k < 4; ++k) {
        const auto& e = l.stages[k];
        rows.push_back({"stage," + std::to_string(k + 1), {e.heat, e.work, e.internalEnergy}});
    }
    rows.push_back({"cycle", {l.cycle.heat, l.cycle.work, l.cycle.internalEnergy}});
    rows.push_back({"efficiency,regenerator", {l.efficiencyWithRegenerator}});
    rows.push_back({"efficiency,none", {l.efficiencyWithoutRegenerator}});
    rows.push_back({"work,steps", {l.stepWork}});
    return rows;
}

} // namespace

TEST(TraceLedger, RowsReadBackAsTheLedger)
{
    // The settings repeat what the arguments say and must be changed together with them; {} stands
    // for the defaults 1200, 500, 400 and 1.
    struct Case {
        std::vector<std::string> args;
        teplobeh::testing::Settings settings;
        Gas gas;
    };
    // The first two cases expect the same ledger, which makes monatomic the gas used when --gas is
    // absent. The third puts --ledger after the settings, so the order of the options must not
    // matter.
    const Case cases[] = {
        {{"--ledger"}, {}, Gas::Monatomic},
        {{"--ledger", "--gas", "monatomic"}, {}, Gas::Monatomic},
        {{"--t2", "500", "--t1", "520", "--v2", "101", "--speed", "2", "--ledger", "--gas",
          "diatomic"},
         {520, 500, 101, 2},
         Gas::Diatomic},
        {{"--t1", "1000", "--t2", "600", "--v2", "300", "--speed", "0", "--ledger"},
         {1000, 600, 300, 0},
         Gas::Monatomic},
    };
    for (const auto& c : cases) {
        // The cases have 1, 3, 11 and 9 arguments, so the number is enough to tell which one
        // failed. A new case needs a different count for this to hold.
        SCOPED_TRACE(c.args.size());
        const LedgerRun run = runLedger(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");

        CycleParameters parameters;
        teplobeh::testing::applySettings(parameters, c.settings);
        // The speed matters to the ledger's check too: the work summed step by step is computed
        // here from the same parameters, speed included.
        const auto expected =
            expectedRows(makeEnergyLedger(parameters, c.gas, stepByStepWork(parameters)));
        ASSERT_EQ(run.rows.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto f = fields(run.rows[i]);
            // A label can take one column or two: "cycle" with three figures makes 4 fields,
            // "stage,2" with three makes 5, "work,steps" with one makes 3.
            const std::size_t labelFields = fields(expected[i].label).size();
            ASSERT_EQ(f.size(), labelFields + expected[i].values.size()) << run.rows[i];
            // The comma after the label keeps a longer label that merely begins the same way from
            // passing.
            EXPECT_EQ(run.rows[i].rfind(expected[i].label + ',', 0), 0u) << run.rows[i];
            for (std::size_t v = 0; v < expected[i].values.size(); ++v)
                EXPECT_EQ(std::strtod(f[labelFields + v].c_str(), nullptr), expected[i].values[v])
                    << run.rows[i];
        }
    }
}

// Only the isochores depend on the gas's heat capacity, and of the results only the engine
// without a regenerator, which takes in the isochoric heating's heat.
TEST(TraceLedger, DiatomicGasChangesOnlyTheIsochores)
{
    const LedgerRun monatomic = runLedger({"--ledger"});
    const LedgerRun diatomic = runLedger({"--ledger", "--gas", "diatomic"});
    ASSERT_EQ(monatomic.status, 0) << monatomic.err;
    ASSERT_EQ(diatomic.status, 0) << diatomic.err;
    ASSERT_EQ(monatomic.rows.size(), 12u);
    ASSERT_EQ(diatomic.rows.size(), 12u);
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < monatomic.rows.size(); ++i) {
        const auto m = fields(monatomic.rows[i]);
        const auto d = fields(diatomic.rows[i]);
        ASSERT_EQ(m.size(), d.size());
        // A difference is noted as the row's first two fields and the column: "stage,2:4" is
        // column 4 of stage 2. In a stage row the columns 2, 3 and 4 are heat, work and internal
        // energy.
        for (std::size_t f = 0; f < m.size(); ++f)
            if (m[f] != d[f])
                changed.push_back(m[0] + ',' + m[1] + ':' + std::to_string(f));
    }
    // Column 3 is not in the list: the work of the isochores stays as it was.
    EXPECT_EQ(changed, (std::vector<std::string>{"stage,2:2", "stage,2:4", "stage,4:2",
                                                 "stage,4:4", "efficiency,none:2"}));
    // 0.45 J/K · 700 K and 0.75 J/K · 700 K.
    EXPECT_EQ(monatomic.rows[7], "stage,4,315,0,315");
    // Row 7 follows four states and three stages, so it is stage 4. No work is done there, so the
    // heat equals the change of internal energy.
    EXPECT_EQ(diatomic.rows[7], "stage,4,525,0,525");
}

TEST(TraceLedger, WrongGasOrCombinationIsAUsageError)
{
    // The gas names are matched with their case, --gas needs both a value and --ledger, and
    // --ledger excludes --texts and --png.
    const std::vector<std::vector<std::string>> cases = {
        {"--ledger", "--gas", "triatomic"},
        {"--ledger", "--gas", "Diatomic"},
        {"--ledger", "--gas"},
        {"--gas", "diatomic"},
        {"--ledger", "--texts"},
        {"--ledger", "--png", "/tmp/never.png"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        const LedgerRun run = runLedger(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.rows.empty()) << shown;
        // The message must go straight from the program's name to an option, so it begins by
        // naming what was wrong.
        EXPECT_EQ(run.err.rfind("teplobeh-trace: --", 0), 0u) << shown << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << run.err;
    }
    // The rejected value itself has to be quoted in the message.
    EXPECT_NE(runLedger({"--ledger", "--gas", "triatomic"}).err.find("triatomic"),
              std::string::npos);
    std::string help;
    // Looping over a member of the returned object keeps the whole object alive until the loop
    // ends. The rows come from standard output, so the help must be printed there and not as an
    // error.
    for (const auto& line : runLedger({"--help"}).rows)
        help += line + '\n';
    for (const char* word : {"--ledger", "--gas", "monatomic", "diatomic"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}
