/*
 * Runs full cycles over 3 speeds, 5 positions and 3 temperature pairs, 45 in all, and checks the
 * finished pictures pixel by pixel. runCycle drives a new model and hands its ticks to a new
 * DiagramLayer, whose raster is read once the cycle is over. The colours are counted first, then
 * the columns between the two isotherms are searched for blue.
 */
#include "CycleRun.h"
#include "views/DiagramLayer.h"
#include "views/DiagramMapping.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace teplobeh;
using teplobeh::testing::Settings;

namespace {

std::string describe(const Settings& s)
{
    std::ostringstream out;
    out << "T1 " << s.T1 << ", T2 " << s.T2 << ", position " << s.position << ", speed " << s.speed;
    return out.str();
}

} // namespace

// After any finished cycle only the enclosed work and the curve may show: every pixel is one of
// the four colours, the key colour is blue, and no white pixel is left inside the cycle, where
// it would show as a hole.
TEST(DiagramCycle, FinishedPictureLeavesNoWhiteAnywhere)
{
    // At 101 the end column equals the start column, 123, so the column search below visits
    // nothing.
    const int positions[] = {101, 102, 150, 350, 400};
    const std::pair<int, int> temperatures[] = {{520, 500}, {1200, 1180}, {1200, 500}};
    for (int speed = 0; speed <= 2; ++speed)
        for (const int position : positions)
            for (const auto& [T1, T2] : temperatures) {
                const Settings s{T1, T2, position, speed};
                DiagramLayer layer;
                layer.clear();
                layer.showStartDot(T1);
                // Kept outside the callback because the model lives inside runCycle and is gone by
                // the time the pixels are checked.
                float V2 = 0;
                teplobeh::testing::runCycle(
                    s,
                    [&](float p0) {
                        layer.beginCycle(p0);
                        layer.clear();
                    },
                    [&](const TickReport& r, const CycleModel& model) {
                        layer.showTick(r, model.V1(), model.V2());
                        V2 = model.V2();
                    });

                const QImage& image = layer.raster();
                int white = 0;
                int foreign = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb p = image.pixel(x, y);
                        white += p == kDiagramWhite;
                        foreign += p != kDiagramWhite && p != kDiagramRed &&
                                   p != kDiagramBlue && p != kDiagramBlack;
                    }
                EXPECT_EQ(foreign, 0) << describe(s);
                EXPECT_EQ(white, 0) << describe(s);
                EXPECT_EQ(layer.keyColour(), kDiagramBlue) << describe(s);

                // Under the expansion isotherm, down to the axis, the picture is never blue.
                const int left = diagram::xOfVolume(0.1f);
                const int right = diagram::xOfVolume(V2);
                const double pressureAt = 0.0003 * T1;
                // The searched band is narrowed so that rounding and the thick curve stay out of
                // it. Its top takes the T1 isotherm one column to the right, where it lies lower,
                // and its bottom the T2 isotherm one column to the left, where it lies higher;
                // both then give up 4 more pixels. For 520 and 500 the curves are about 5 pixels
                // apart at the start, so the band is empty.
                for (int x = left + 1; x < right; ++x) {
                    const double V = (x + 1 - diagram::kOriginX) / diagram::kPixelsPerLitre;
                    const int top = diagram::yOfPressure(static_cast<float>(pressureAt / V)) + 4;
                    const int bottom = diagram::yOfPressure(
                        static_cast<float>(0.0003 * T2 * diagram::kPixelsPerLitre /
                                           (x - 1 - diagram::kOriginX))) - 4;
                    for (int y = top; y < bottom; ++y)
                        ASSERT_NE(image.pixel(x, y), kDiagramBlue)
                            << describe(s) << " at " << x << "," << y;
                }
            }
}
