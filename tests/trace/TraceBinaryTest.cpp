// Runs teplobeh-trace as a user would, with a clean environment and no display.
#include "model/CycleModel.h"
#include "views/DiagramLayer.h"

#include "TraceRunner.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace teplobeh;
using namespace teplobeh::testing;

namespace {


// An empty text gives no parts at all, not one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added here: "a,b,"
    // gives "a", "b" and "". Without it a row whose last field is empty would seem to have a field
    // too few.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// CSV fields, with quoted fields unquoted.
std::vector<std::string> csvFields(const std::string& line)
{
    // There is a field from the start, so fields.back() is valid for the first character and an
    // empty line counts as one empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside quotes stands for one quote character. This has to be tested
        // before the single quote below, which would otherwise close the field and open it again,
        // losing the character.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // A comma separates only outside quotes: 1200,"0,10" is two fields, the second 0,10.
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> lines(const std::string& text)
{
    auto all = split(text, '\n');
    // The newline that ends the output leaves one empty part, which is not a row. Just that one is
    // removed, so a stray blank line elsewhere still upsets the row counts.
    if (!all.empty() && all.back().empty())
        all.pop_back();
    return all;
}

// Counts the rows by their second column. The stages are numbered from 1, so element 0 stays zero,
// and a number above 4 makes at() throw.
std::array<int, 5> ticksPerStage(const std::vector<std::string>& rows)
{
    std::array<int, 5> count{};
    // The first row is the header and the last the results. Writing i + 1 < size, not i < size -
    // 1, keeps the unsigned bound from wrapping when there are no rows.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i)
        ++count.at(std::stoi(csvFields(rows[i])[1]));
    return count;
}

const char* const kHeader = "tick,stage,temperature,volume,pressure,work,stageEnded,cycleFinished";
// Heat from the heater, heat to the cooler and the efficiency in percent: (499.066 - 207.944) /
// 499.066 = 58.33 %, the same as 1 - 500/1200.
const char* const kDefaultResults =
    "results,499.06597900390625,207.94415283203125,58.333334352489764";

} // namespace

TEST(TraceBinary, DefaultCycle)
{
    const TraceResult run = runTrace({});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = lines(run.out);
    ASSERT_EQ(rows.size(), 1u + 265u + 1u);
    EXPECT_EQ(rows.front(), kHeader);
    EXPECT_EQ(rows.back(), kDefaultResults);
    // The counts add up to the 265 ticks. Cooling from 1200 K to 500 K in steps of 10 K takes 70
    // steps but 71 ticks, since the first tick of the stage still reports 1200.
    EXPECT_EQ(ticksPerStage(rows), (std::array<int, 5>{0, 62, 71, 61, 71}));
    EXPECT_EQ(rows[1], "1,1,1200,0.10000000149011612,3.5999999046325684,0,0,0");
    // The work field is empty during the isochoric stage, unlike the 0 in the first row. The last
    // tick ends both its stage and the cycle.
    EXPECT_EQ(rows[265], "265,4,1200,0.10000000149011612,3.5999999046325684,,1,1");
}

TEST(TraceBinary, SettingsAndSpeedChanges)
{
    // T1 snaps down to the 20 K grid.
    const auto snapped = lines(runTrace({"--t1", "1195"}).out);
    ASSERT_GT(snapped.size(), 2u);
    // 1195 is nearer to 1200 than to 1180, so this value tells rounding down from rounding to the
    // nearest.
    EXPECT_EQ(csvFields(snapped[1])[2], "1180");

    // Speed level 2 from tick 101, during the cooling.
    const auto changed = lines(runTrace({"--speed-at", "101:2"}).out);
    // 62 + 60 + 31 + 47 = 200 ticks. Only the first stage, over by tick 62, keeps its default
    // length.
    ASSERT_EQ(changed.size(), 1u + 200u + 1u);
    EXPECT_EQ(ticksPerStage(changed), (std::array<int, 5>{0, 62, 60, 31, 47}));
    std::vector<std::string> temperatures;
    for (int tick = 99; tick <= 104; ++tick)
        temperatures.push_back(csvFields(changed[tick])[2]);
    // The header is row 0, so a row's index is its tick. Tick 101 still reports 820, one old step
    // of 10 K below 830; the 15 K steps of level 2 show from tick 102.
    EXPECT_EQ(temperatures, (std::vector<std::string>{"840", "830", "820", "805", "790", "775"}));
    // The speed changes the number of ticks but not the results.
    EXPECT_EQ(changed.back(), kDefaultResults);
}

TEST(TraceBinary, TextsFollowTheSystemSeparator)
{
    const TraceResult plain = runTrace({});
    const TraceResult czech = runTrace({"--texts"}, "cs_CZ.UTF-8");
    const TraceResult c = runTrace({"--texts"}, "C");
    ASSERT_EQ(czech.status, 0) << czech.err;
    ASSERT_EQ(c.status, 0) << c.err;
    const auto plainRows = lines(plain.out);
    const auto czechRows = lines(czech.out);
    const auto cRows = lines(c.out);
    ASSERT_EQ(czechRows.size(), plainRows.size());
    ASSERT_EQ(cRows.size(), plainRows.size());

    EXPECT_EQ(czechRows[0], std::string(kHeader) + ",txtT,txtV,txtP,txtW");
    // The texts are appended to an unchanged plain row. Those with a decimal comma are quoted,
    // because the comma is also the separator; the C locale needs no quotes.
    EXPECT_EQ(czechRows[1], plainRows[1] + ",1200,\"0,10\",\"3,60\",0");
    EXPECT_EQ(cRows[1], plainRows[1] + ",1200,0.10,3.60,0");
    // Rows 62 and 194 are the last ticks of stages 1 and 3: 62 + 71 + 61 = 194.
    EXPECT_EQ(czechRows[62], plainRows[62] + ",1200,\"0,40\",\"0,89\",504");
    EXPECT_EQ(czechRows[194], plainRows[194] + ",500,\"0,10\",\"1,58\",288");
    EXPECT_EQ(czechRows.back(),
              std::string(kDefaultResults) + ",\"499,07 J\",\"207,94 J\",\"58,33 %\"");
    EXPECT_EQ(cRows.back(), std::string(kDefaultResults) + ",499.07 J,207.94 J,58.33 %");

    // The numbers of the table never change with the locale.
    for (std::size_t i = 1; i < plainRows.size(); ++i) {
        // rfind from position 0 can match only at the start, so this is a test for a prefix.
        ASSERT_EQ(czechRows[i].rfind(plainRows[i], 0), 0u) << i;
        const auto czechFields = csvFields(czechRows[i]);
        const auto cFields = csvFields(cRows[i]);
        ASSERT_EQ(czechFields.size(), cFields.size());
        for (std::size_t f = 0; f < cFields.size(); ++f) {
            // The separators are gone once the row is split, so a comma left in a field is a
            // decimal one. With it turned into a point, both locales must give the same text.
            std::string asC = czechFields[f];
            for (char& ch : asC)
                if (ch == ',')
                    ch = '.';
            ASSERT_EQ(asC, cFields[f]) << "row " << i;
        }
    }
}

TEST(TraceBinary, PictureOfTheLayer)
{
    const std::string last = scratchPath("last.png");
    const std::string first = scratchPath("first.png");
    const TraceResult run = runTrace({"--png", last});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, runTrace({}).out);  // the table is the same with or without a picture
    ASSERT_EQ(runTrace({"--png", first, "--png-after", "1"}).status, 0);

    QImage finished(QString::fromStdString(last), "PNG");
    ASSERT_FALSE(finished.isNull());
    EXPECT_EQ(finished.size(), QSize(450, 550));
    EXPECT_FALSE(finished.hasAlphaChannel());

    // The same picture as the layer drawn here over the same cycle.
    DiagramLayer layer;
    CycleParameters parameters;
    CycleModel model(parameters);
    // The comparison below is pixel for pixel, so the layer goes through the whole start of a
    // cycle first, up to the second clear() before the first tick.
    layer.clear();
    layer.showStartDot(parameters.T1);
    layer.beginCycle(model.startCycle());
    layer.clear();
    TickReport r;
    // The finishing tick is drawn before the loop ends, as the picture without --png-after shows
    // the complete cycle.
    do {
        r = model.tick();
        layer.showTick(r, model.V1(), model.V2());
    } while (!r.cycleFinished);
    // QImage treats images of different formats as unequal even when their pixels match, so the
    // format read from the PNG is converted first.
    EXPECT_EQ(finished.convertToFormat(QImage::Format_RGB32), layer.raster());

    QImage afterOne(QString::fromStdString(first), "PNG");
    ASSERT_FALSE(afterOne.isNull());
    EXPECT_EQ(afterOne.pixel(0, 549), kDiagramWhite);
    EXPECT_EQ(afterOne.pixel(123, 83), kDiagramBlack);
    EXPECT_EQ(afterOne.pixel(123, 200), kDiagramRed);
    // After one tick column 123 is coloured, while column 130 at the same height is still white.
    EXPECT_EQ(afterOne.pixel(130, 200), kDiagramWhite);
}

TEST(TraceBinary, BadInputsGiveOneErrorLineAndNoTable)
{
    const std::string png = scratchPath("never.png");
    // Many of the numbers lie one step outside what is accepted: T1 1201 against 1200, V2 100 and
    // 401 against 101 and 400, speed -1 and 3 against 0 and 2. The others are missing or malformed
    // values, and options that need another one.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--t1"},
        {"--t1", "12x"},
        {"--t1", "1201"},
        {"--t2", "499"},
        {"--v2", "100"},
        {"--v2", "401"},
        {"--speed", "3"},
        {"--speed", "-1"},
        {"--speed-at", "5"},
        {"--speed-at", "0:1"},
        {"--speed-at", "5:3"},
        {"--speed-at", "a:1"},
        {"--speed-at", "5:1:2"},
        {"--speed-at"},
        {"--png"},
        {"--png", ""},
        {"--png", "--texts"},
        {"--png-after", "3"},
        {"--png", png, "--png-after"},
        {"--png", png, "--png-after", "0"},
        {"--png", png, "--png-after", "1.5"},
        {"--png", png, "--png-after", "266"},  // the default cycle has 265 ticks
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        const TraceResult run = runTrace(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        ASSERT_FALSE(run.err.empty()) << shown;
        // The first newline must be the last character, so the message is exactly one line and
        // ends with a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
        EXPECT_EQ(run.err.rfind("teplobeh-trace: ", 0), 0u) << shown;
    }
    EXPECT_NE(access(png.c_str(), F_OK), 0) << "no picture is written after a bad input";

    // A picture that cannot be written is not reported as success.
    const TraceResult unwritable = runTrace({"--png", "/nonexistent-dir/x.png"});
    // Any failure status will do here: the arguments are valid, so the 2 of the bad inputs is not
    // demanded.
    EXPECT_NE(unwritable.status, 0);
    EXPECT_EQ(unwritable.out, "");
}

// Every figure the trace prints reads back as what the model itself reports.
TEST(TraceBinary, FiguresAgreeWithTheModel)
{
    // The arguments for the program and, beside them, the same settings as numbers for the model;
    // the two must be kept in step by hand. A speedAtTick of 0 means no change, as rows are
    // counted from 1.
    struct Setting {
        std::vector<std::string> args;
        int T1, T2, position, speed;
        long speedAtTick;
        int speedAtLevel;
    };
    const Setting settings[] = {
        {{}, 1200, 500, 400, 1, 0, 0},
        {{"--speed", "0"}, 1200, 500, 400, 0, 0, 0},
        {{"--t2", "500", "--t1", "520", "--v2", "101", "--speed", "2"}, 520, 500, 101, 2, 0, 0},
        {{"--t1", "1000", "--t2", "600", "--v2", "300", "--speed", "2"}, 1000, 600, 300, 2, 0, 0},
        {{"--t2", "1180", "--v2", "233"}, 1200, 1180, 233, 1, 0, 0},
        {{"--v2", "102", "--speed-at", "3:0"}, 1200, 500, 102, 1, 3, 0},
    };
    for (const auto& s : settings) {
        const auto rows = lines(runTrace(s.args).out);
        CycleParameters p;
        p.applySpeedLevel(s.speed);
        p.applyT1(s.T1);
        p.applyT2(s.T2);
        p.applyV2Position(s.position);
        CycleModel model(p);
        model.startCycle();
        TickReport r;
        std::size_t row = 1;
        do {
            // The change is made just before the tick it is due on, as --speed-at does: 3:0 takes
            // effect before the third call of tick().
            if (s.speedAtTick == static_cast<long>(row))
                p.applySpeedLevel(s.speedAtLevel);
            r = model.tick();
            // A trace shorter than the model's cycle has to stop the test here, before rows[row]
            // reads past the end.
            ASSERT_LT(row, rows.size());
            const auto f = csvFields(rows[row]);
            ASSERT_EQ(f.size(), 8u);
            EXPECT_EQ(std::stol(f[0]), static_cast<long>(row));
            EXPECT_EQ(std::stoi(f[1]), static_cast<int>(r.stage));
            // The comparison is exact, so the table must print enough digits to restore the value:
            // 0.1 in single precision appears as 0.10000000149011612, not as 0.1.
            EXPECT_EQ(std::strtod(f[2].c_str(), nullptr), r.temperature);
            EXPECT_EQ(std::strtod(f[3].c_str(), nullptr), r.volume);
            EXPECT_EQ(std::strtod(f[4].c_str(), nullptr), r.pressure);
            // A missing work must be an empty field. It is compared as text, because strtod would
            // read an empty field as 0 and hide the difference.
            if (r.work)
                EXPECT_EQ(std::strtod(f[5].c_str(), nullptr), *r.work);
            else
                EXPECT_EQ(f[5], "");
            EXPECT_EQ(f[6], r.stageEnded ? "1" : "0");
            EXPECT_EQ(f[7], r.cycleFinished ? "1" : "0");
            ++row;
        } while (!r.cycleFinished);
        // row has already moved past the finishing tick and now points at the results, which must
        // be the last row.
        ASSERT_EQ(rows.size(), row + 1);
        const auto results = csvFields(rows.back());
        // Field 0 is the word "results", so the figures start at 1.
        EXPECT_EQ(std::strtod(results[1].c_str(), nullptr), r.results.heatFromHeater);
        EXPECT_EQ(std::strtod(results[2].c_str(), nullptr), r.results.heatToCooler);
        EXPECT_EQ(std::strtod(results[3].c_str(), nullptr), r.results.efficiency);
    }
}
