/*
 * Checks parseTraceOptions on argument lists alone, without starting the program: options are read
 * in differing orders, a value may begin with a dash, and speed changes end up sorted by tick.
 */
#include "TraceOptions.h"

#include <gtest/gtest.h>

using namespace teplobeh::trace;

namespace {

TraceOptions parsed(const std::vector<std::string>& args)
{
    auto result = parseTraceOptions(args);
    // A ParseError fails the running test but does not stop it; default options come back, so the
    // caller still has something to compare.
    if (auto* error = std::get_if<ParseError>(&result))
        ADD_FAILURE() << "unexpected error: " << error->message;
    return std::get_if<TraceOptions>(&result) ? std::get<TraceOptions>(result) : TraceOptions{};
}

} // namespace

TEST(TraceOptions, NewOptionsAreTakenInAnyOrder)
{
    const auto a = parsed({"--texts", "--png", "out.png", "--png-after", "12", "--t1", "1000"});
    EXPECT_TRUE(a.texts);
    EXPECT_EQ(a.pngFile, "out.png");
    EXPECT_EQ(a.pngAfterTick, 12);
    ASSERT_EQ(a.settings.size(), 1u);

    const auto b = parsed({"--png-after", "1", "--png", "-dash.png"});
    EXPECT_EQ(b.pngAfterTick, 1);
    EXPECT_EQ(b.pngFile, "-dash.png");

    const auto none = parsed({});
    EXPECT_FALSE(none.texts);
    EXPECT_FALSE(none.pngFile);
    EXPECT_FALSE(none.pngAfterTick);
}

TEST(TraceOptions, SpeedChangesAreKeptByTick)
{
    // The second entry for tick 100 replaces the first, so its speed ends as 1.
    const auto o = parsed({"--speed-at", "100:2", "--speed-at", "5:0", "--speed-at", "100:1"});
    EXPECT_EQ(o.speedAt, (std::map<long, int>{{5, 0}, {100, 1}}));
}
