/*
 * Drives the read-outs with a simulated cycle and checks the texts they write into labels held in
 * memory. Each tick's report goes to the read-outs, which overwrite the labels, and the texts are
 * copied straight afterwards so that a test can look back at any tick. Other tests call the
 * setting, start and reset methods directly to check which labels each one changes and which it
 * leaves alone. The separator is set explicitly wherever a number is compared, so the results do
 * not depend on the machine's locale.
 */
#include "CycleRun.h"
#include "views/Readouts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <vector>

using namespace teplobeh;
using teplobeh::testing::Settings;

namespace {

// Counts writes as well as keeping the text, so a test can tell a label left alone from one
// rewritten with the same text.
struct FakeLabel : TextTarget {
    void setText(const QString& value) override
    {
        text = value;
        ++writes;
    }
    QString text;
    int writes = 0;
};

// Owns the labels that the read-outs write to through pointers. It is therefore declared before
// the Readouts in each test, and must stay in place as long as they are used.
struct Labels {
    FakeLabel heaterTemperature, coolerTemperature, largestVolume, temperature, volume, pressure,
        work, heatFromHeater, heatToCooler, efficiency;
    ReadoutTargets targets()
    {
        // Designated initialisers have to follow the order in which ReadoutTargets declares its
        // fields.
        return {.heaterTemperature = &heaterTemperature,
                .coolerTemperature = &coolerTemperature,
                .largestVolume = &largestVolume,
                .temperature = &temperature,
                .volume = &volume,
                .pressure = &pressure,
                .work = &work,
                .heatFromHeater = &heatFromHeater,
                .heatToCooler = &heatToCooler,
                .efficiency = &efficiency};
    }
};

// What the four read-outs and the results showed after one tick.
struct Shown {
    TickReport report;
    QString T, V, P, W, results1, results2, results3;
};

// The labels must be those the read-outs were built on, or the copies would show nothing of the
// run. Entry i holds the texts after tick i + 1.
std::vector<Shown> showDefaultCycle(Labels& labels, Readouts& readouts)
{
    std::vector<Shown> shown;
    teplobeh::testing::runCycle(
        Settings{}, [&](float) { readouts.showStart(); },
        [&](const TickReport& r, const CycleModel&) {
            // The copy below has to come after this call, since the labels still hold the previous
            // tick's texts before it.
            readouts.showTick(r);
            shown.push_back({r, labels.temperature.text, labels.volume.text, labels.pressure.text,
                             labels.work.text, labels.heatFromHeater.text, labels.heatToCooler.text,
                             labels.efficiency.text});
        });
    return shown;
}

class ReadoutsCycle : public ::testing::TestWithParam<char> {};

} // namespace

// The figures of a default cycle, with either separator.
TEST_P(ReadoutsCycle, DefaultCycleShowsTheExpectedFigures)
{
    const char separator = GetParam();
    // Expected figures are written once with a comma and converted here for the run with a point.
    auto withSeparator = [separator](QString text) {
        return text.replace(QLatin1Char(','), QLatin1Char(separator));
    };
    Labels labels;
    Readouts readouts(labels.targets());
    readouts.setDecimalSeparator(QLatin1Char(separator));
    readouts.showStartValues(1200, 3.6f);
    readouts.showReset();
    const auto shown = showDefaultCycle(labels, readouts);
    // The stages take 62, 71, 61 and 71 ticks, which add up to 265; the indices below are the
    // borders between them.
    ASSERT_EQ(shown.size(), 265u);

    const Shown& first = shown[0];
    EXPECT_EQ(first.T, "1200");
    EXPECT_EQ(first.V, withSeparator("0,10"));
    EXPECT_EQ(first.P, withSeparator("3,60"));
    EXPECT_EQ(first.W, "0");
    EXPECT_EQ(first.results1, "? J");
    EXPECT_EQ(first.results3, "? %");

    const Shown& endOfExpansion = shown[61];
    ASSERT_TRUE(endOfExpansion.report.stageEnded);
    EXPECT_EQ(endOfExpansion.V, withSeparator("0,40"));
    EXPECT_EQ(endOfExpansion.W, "504");

    // Cooling: the running temperature in the general form, the work left alone.
    for (int i = 62; i < 62 + 71; ++i) {
        // The first cooling tick still shows 1200 and the 71st shows 1200 − 10 · 70 = 500, so both
        // ends of the range are displayed.
        EXPECT_EQ(shown[i].T, QString::number(1200 - 10 * (i - 62))) << "tick " << i + 1;
        EXPECT_EQ(shown[i].W, "504") << "tick " << i + 1;
    }

    const Shown& firstCompression = shown[133];
    EXPECT_EQ(firstCompression.report.stage, CycleStage::IsothermalCompression);
    EXPECT_EQ(firstCompression.T, "500");
    // The work starts to fall on the first tick of compression, from 504 to 502.
    EXPECT_EQ(firstCompression.W, "502");

    const Shown& endOfCompression = shown[193];
    ASSERT_TRUE(endOfCompression.report.stageEnded);
    EXPECT_EQ(endOfCompression.V, withSeparator("0,10"));
    EXPECT_EQ(endOfCompression.W, "288");
    EXPECT_EQ(shown[194].T, "500");
    EXPECT_EQ(shown[194].W, "288");

    const Shown& finish = shown.back();
    EXPECT_EQ(finish.T, "1200");
    EXPECT_EQ(finish.V, withSeparator("0,10"));
    // The heats agree with 0.3 · T · ln 4 at 1200 K and 500 K, and the efficiency with 1 −
    // 500/1200. Their difference is about 291 J, not the 288 of the work read-out, which is summed
    // tick by tick.
    EXPECT_EQ(finish.results1, withSeparator("499,07 J"));
    EXPECT_EQ(finish.results2, withSeparator("207,94 J"));
    EXPECT_EQ(finish.results3, withSeparator("58,33 %"));
    // One tick earlier the results are still question marks: they appear with the last tick only.
    EXPECT_EQ(shown[shown.size() - 2].results1, "? J");

    // Reset writes its literal texts whatever the separator.
    readouts.showReset();
    // The comma is expected in the run with a point too, so withSeparator is left out here.
    EXPECT_EQ(labels.volume.text, "0,10");
    EXPECT_EQ(labels.work.text, "0");
    EXPECT_EQ(labels.heatFromHeater.text, "? J");
    EXPECT_EQ(labels.heatToCooler.text, "? J");
    EXPECT_EQ(labels.efficiency.text, "? %");
}

INSTANTIATE_TEST_SUITE_P(Separators, ReadoutsCycle, ::testing::Values(',', '.'));

TEST(Readouts, SettingLabels)
{
    Labels labels;
    Readouts readouts(labels.targets());
    readouts.setDecimalSeparator(QLatin1Char(','));

    // Positions count thousandths of a dm³ while the label shows hundredths, halves going up: 125
    // is 0.125 and reads "0,13". Positions 395 and 400 therefore read the same.
    const struct {
        int position;
        const char* expected;
    } volumes[] = {{101, "0,10 dm"}, {105, "0,11 dm"}, {125, "0,13 dm"},
                   {145, "0,15 dm"}, {395, "0,40 dm"}, {400, "0,40 dm"}};
    for (const auto& v : volumes) {
        readouts.showV2(v.position);
        EXPECT_EQ(labels.largestVolume.text, v.expected) << v.position;
    }

    readouts.showT1(520);
    readouts.showT2(500);
    // The starting pressure is proportional to T1: 3.6 · 520 / 1200 = 1.56.
    readouts.showStartValues(520, startingPressure(520));
    EXPECT_EQ(labels.heaterTemperature.text, "520 K");
    EXPECT_EQ(labels.coolerTemperature.text, "500 K");
    EXPECT_EQ(labels.temperature.text, "520");
    EXPECT_EQ(labels.pressure.text, "1,56");
    // A change of T1 leaves the volume, the work and the results alone.
    EXPECT_EQ(labels.volume.writes + labels.work.writes + labels.heatFromHeater.writes, 0);
}

TEST(Readouts, StartOnlyClearsTheResults)
{
    Labels labels;
    Readouts readouts(labels.targets());
    readouts.setDecimalSeparator(QLatin1Char(','));
    // Run only to leave finished results on the labels; the returned copies are not needed.
    showDefaultCycle(labels, readouts);
    readouts.showT1(1000);
    readouts.showStartValues(1000, startingPressure(1000));
    EXPECT_EQ(labels.heatFromHeater.text, "499,07 J");  // results outlive a change of setting

    const QString volumeBefore = labels.volume.text;
    readouts.showStart();
    EXPECT_EQ(labels.heatFromHeater.text, "? J");
    EXPECT_EQ(labels.heatToCooler.text, "? J");
    EXPECT_EQ(labels.efficiency.text, "? %");
    // Temperature and pressure keep what showStartValues wrote, 3.6 · 1000 / 1200 = 3.00, because
    // starting clears only the three results.
    EXPECT_EQ(labels.temperature.text, "1000");
    EXPECT_EQ(labels.pressure.text, "3,00");
    EXPECT_EQ(labels.volume.text, volumeBefore);
}

TEST(Readouts, SeparatorComesFromTheSystemLocale)
{
    Labels labels;
    Readouts readouts(labels.targets());
    // Starts from a character unlikely to be any locale's separator, so the check fails if the
    // refresh changes nothing.
    readouts.setDecimalSeparator(QLatin1Char('#'));
    readouts.refreshDecimalSeparator();
    const QString point = QLocale::system().decimalPoint();
    // An empty decimal point has no first character to take, so a point is expected in that case.
    EXPECT_EQ(readouts.decimalSeparator(), point.isEmpty() ? QLatin1Char('.') : point.front());
}
