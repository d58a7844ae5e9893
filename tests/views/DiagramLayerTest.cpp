/*
 * Plays simulated cycles into a DiagramLayer and checks what it draws, tick by tick and pixel by
 * pixel. For exact coordinates the layer is given a raster that logs the drawing calls and still
 * carries them out, so the log and the picture can both be examined. Other tests compare
 * successive pictures with the reported areas, and the shown image with the raster and its key
 * colour. A cycle is set up in a fixed order: clear, starting dot, beginCycle, clear again, then
 * the ticks.
 */
#include "CycleRun.h"
#include "views/DiagramLayer.h"
#include "views/DiagramMapping.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace teplobeh;
using teplobeh::testing::Settings;

// Readable failures for the points and corners compared below.
void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

using Corners = std::array<QPoint, 4>;

// Draws for real and remembers what each tick asked for.
struct RecordingRaster : DiagramRaster {
    RecordingRaster() : DiagramRaster(diagram::kLayerWidth, diagram::kLayerHeight) {}

    // The call is logged before the base class draws it, and the base's area is passed on, so the
    // layer behaves as it would with a plain raster.
    QRect strip(const Corners& corners, QRgb colour) override
    {
        strips.push_back({corners, colour});
        return DiagramRaster::strip(corners, colour);
    }
    QRect thickLine(QPoint from, QPoint to) override
    {
        lines.push_back({from, to});
        return DiagramRaster::thickLine(from, to);
    }
    QRect surfaceFill(QPoint seed, QRgb colour) override
    {
        fills.push_back({seed, colour});
        return DiagramRaster::surfaceFill(seed, colour);
    }
    // Empties the logs but leaves the picture, which has to build up over the whole cycle.
    void forget()
    {
        strips.clear();
        lines.clear();
        fills.clear();
    }

    std::vector<std::pair<Corners, QRgb>> strips;
    std::vector<std::pair<QPoint, QPoint>> lines;
    std::vector<std::pair<QPoint, QRgb>> fills;
};

// What one tick of the cycle drew.
struct TickDrawing {
    TickReport report;
    // An empty optional means that the tick made no such call.
    std::optional<std::pair<Corners, QRgb>> strip;
    std::optional<std::pair<QPoint, QPoint>> line;
    std::optional<std::pair<QPoint, QRgb>> fill;
    QRect changed;
};

// Plays a whole cycle in its constructor and keeps one TickDrawing per tick, so tick n is found at
// ticks[n - 1].
struct RecordedCycle {
    explicit RecordedCycle(const Settings& s = {})
    {
        auto owned = std::make_unique<RecordingRaster>();
        // The plain pointer has to be taken before the move, which leaves owned empty. The layer
        // owns the raster from then on, so the pointer is good for as long as the layer lives.
        raster = owned.get();
        layer = std::make_unique<DiagramLayer>(std::move(owned));
        layer->clear();
        layer->showStartDot(s.T1);
        teplobeh::testing::runCycle(
            s,
            [&](float p0) {
                layer->beginCycle(p0);
                layer->clear();
            },
            [&](const TickReport& r, const CycleModel& model) { record(r, model); });
    }

    void record(const TickReport& r, const CycleModel& model)
    {
        // Without this the first tick would also show the line logged for the starting dot.
        raster->forget();
        // showTick runs as the last initialiser, so by the lines below the logs hold exactly this
        // tick's calls.
        TickDrawing d{r, {}, {}, {}, layer->showTick(r, model.V1(), model.V2())};
        // The limit is on the sum of the three kinds; of each kind just the first call is kept.
        EXPECT_LE(raster->strips.size() + raster->lines.size() + raster->fills.size(), 3u);
        if (!raster->strips.empty())
            d.strip = raster->strips.front();
        if (!raster->lines.empty())
            d.line = raster->lines.front();
        if (!raster->fills.empty())
            d.fill = raster->fills.front();
        ticks.push_back(d);
    }

    RecordingRaster* raster = nullptr;
    std::unique_ptr<DiagramLayer> layer;
    std::vector<TickDrawing> ticks;
};

// The corners go round the strip: old top, new top, new foot, old foot. The feet lie at y 379, the
// pressure axis's zero.
std::pair<Corners, QRgb> strip(QPoint a, QPoint b, QPoint c, QPoint d, QRgb colour)
{
    return {Corners{a, b, c, d}, colour};
}

std::pair<QPoint, QPoint> line(QPoint from, QPoint to)
{
    return {from, to};
}

} // namespace

TEST(DiagramLayer, StartingDotSitsAtThePressureOfT1)
{
    // The dots fit y = 379 - 82 p, cut to a whole number, with p = 0.0003 T1 / 0.1. For 1200, p is
    // 3.6 and y is 83.8, so 83; for 520, p is 1.56 and y is 251.08, so 251.
    const struct {
        int T1;
        QPoint dot;
    } cases[] = {{1200, {123, 83}}, {1000, {123, 133}}, {520, {123, 251}}};
    for (const auto& c : cases) {
        auto owned = std::make_unique<RecordingRaster>();
        RecordingRaster& raster = *owned;
        DiagramLayer layer(std::move(owned));
        layer.clear();
        const QRect changed = layer.showStartDot(c.T1);
        ASSERT_EQ(raster.lines.size(), 1u);
        EXPECT_EQ(raster.lines[0], line(c.dot, c.dot)) << c.T1;
        EXPECT_EQ(layer.raster().pixel(c.dot), kDiagramBlack);
        EXPECT_EQ(layer.raster().pixel(c.dot + QPoint(0, 2)), kDiagramBlack);
        // Showing the dot starts the picture afresh, so the whole raster counts as changed and not
        // just the dot.
        EXPECT_EQ(changed, layer.raster().rect());
    }
}

TEST(DiagramLayer, VolumeMapsByTruncation)
{
    const struct {
        int position;
        int x;
    } cases[] = {{400, 369}, {350, 327}, {250, 246}, {101, 123}};
    for (const auto& c : cases) {
        CycleParameters p;
        p.applyV2Position(c.position);
        EXPECT_EQ(diagram::xOfVolume(p.V2()), c.x) << c.position;
    }
    // The columns fit x = 41 + 820 V. This volume gives 368.9998, which rounding would turn into
    // 369; truncation keeps 368.
    EXPECT_EQ(diagram::xOfVolume(0.399999767541885f), 368);
}

TEST(DiagramLayer, DefaultCycleDrawsTheExpectedStripsAndCurve)
{
    const RecordedCycle cycle;
    const auto& t = cycle.ticks;
    // The four stages take 62, 71, 61 and 71 ticks, which makes 265. They end at indices 61, 132,
    // 193 and 264.
    ASSERT_EQ(t.size(), 265u);
    const QRgb red = kDiagramRed;
    const QRgb blue = kDiagramBlue;

    // Tick 1: a zero-width strip and the dot again at the starting point.
    EXPECT_EQ(t[0].strip, strip({123, 86}, {123, 83}, {123, 379}, {123, 379}, red));
    EXPECT_EQ(t[0].line, line({123, 83}, {123, 83}));
    // The old top lies 3 pixels below the curve's last point, 83 + 3 = 86, while the new top is on
    // the curve. The step fits a volume of 0.105: x is 41 + 86.1, so 127, and y is 379 - 82 * 0.36
    // / 0.105, so 97.
    EXPECT_EQ(t[1].strip, strip({123, 86}, {127, 97}, {127, 379}, {123, 379}, red));
    EXPECT_EQ(t[1].line, line({123, 83}, {127, 97}));
    // Sixty steps of 0.005 should reach 0.4, but the summed floats stop just short of it, hence
    // column 368 and one more tick in this stage.
    EXPECT_EQ(t[60].line->second, QPoint(368, 305));
    // Tick 62 overshoots V2: its strip is cut back to x(V2), and the curve stays put.
    EXPECT_EQ(t[61].strip, strip({368, 308}, {369, 306}, {369, 379}, {368, 379}, red));
    EXPECT_FALSE(t[61].line);
    EXPECT_FALSE(t[62].strip);
    EXPECT_EQ(t[62].line, line({368, 305}, {369, 305}));

    // The cooling isochore ends at 510 K; its ending tick draws nothing.
    EXPECT_EQ(t[131].line->second, QPoint(369, 347));
    EXPECT_FALSE(t[132].line);
    EXPECT_FALSE(t[132].strip);
    EXPECT_EQ(t[133].strip, strip({369, 350}, {364, 347}, {364, 379}, {369, 379}, blue));

    EXPECT_EQ(t[192].line->second, QPoint(123, 256));
    EXPECT_EQ(t[193].strip, strip({123, 259}, {123, 249}, {123, 379}, {123, 379}, blue));
    EXPECT_FALSE(t[193].line);

    // The last point drawn is 3 pixels short of the starting dot at 83, close enough for the 5
    // pixel wide line to close the curve.
    EXPECT_EQ(t[263].line->second, QPoint(123, 86));
    EXPECT_FALSE(t[264].line);
    EXPECT_FALSE(t[264].strip);
    // The seed is the origin of the axes, left of the cycle's first column at 123, so the blue
    // spreads around the cycle and not into it.
    EXPECT_EQ(t[264].fill, std::make_pair(QPoint(41, 379), blue));
    EXPECT_EQ(t[264].changed, cycle.layer->raster().rect());

    // Only the finishing tick fills.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        EXPECT_FALSE(t[i].fill) << "tick " << i + 1;
}

TEST(DiagramLayer, EachTickReportsTheAreaItChanged)
{
    auto owned = std::make_unique<DiagramRaster>(diagram::kLayerWidth, diagram::kLayerHeight);
    DiagramLayer layer(std::move(owned));
    layer.clear();
    layer.showStartDot(1200);
    QImage before = layer.raster();
    teplobeh::testing::runCycle(
        Settings{1200, 500, 400, 2},
        [&](float p0) {
            layer.beginCycle(p0);
            layer.clear();
            before = layer.raster();
        },
        [&](const TickReport& r, const CycleModel& model) {
            const QRect changed = layer.showTick(r, model.V1(), model.V2());
            const QImage& after = layer.raster();
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y)) {
                        // The check goes one way: a reported area may be larger than needed, but a
                        // changed pixel outside it would stay stale on screen. A failed ASSERT
                        // leaves just this callback, and the cycle plays on.
                        ASSERT_TRUE(changed.contains(x, y)) << x << "," << y;
                    }
            // The assignment shares the pixels until the layer draws again; Qt then detaches the
            // copy, which keeps the old picture.
            before = after;
        });
}

TEST(DiagramLayer, FinishedCycleKeysOutBlueUntilT1Changes)
{
    RecordedCycle cycle;
    DiagramLayer& layer = *cycle.layer;
    // The strips under the returning isotherm and the closing fill are both blue, so one key
    // colour hides all that is not enclosed work or curve.
    EXPECT_EQ(layer.keyColour(), kDiagramBlue);
    EXPECT_EQ(layer.raster().pixel(0, 549), kDiagramBlue);

    const QImage& shown = layer.shownImage();
    EXPECT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(shown.pixel(0, 549)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(369, 378)), 0);          // the last blue strip is not shown
    EXPECT_EQ(shown.pixel(123, 86), kDiagramBlack);        // the curve is
    EXPECT_EQ(shown.pixel(250, 300), kDiagramRed);         // and the enclosed work

    // A change of T1 starts over: white again, the dot, and white as the key colour.
    layer.showStartDot(1000);
    EXPECT_EQ(layer.keyColour(), kDiagramWhite);
    const QImage& again = layer.shownImage();
    EXPECT_EQ(qAlpha(again.pixel(250, 300)), 0);
    EXPECT_EQ(qAlpha(again.pixel(0, 549)), 0);
    EXPECT_EQ(again.pixel(123, 133), kDiagramBlack);
}

TEST(DiagramLayer, ShownImageFollowsEveryChange)
{
    DiagramLayer layer;
    layer.clear();
    layer.showStartDot(1200);
    const QImage first = layer.shownImage();
    EXPECT_EQ(qAlpha(first.pixel(200, 200)), 0);
    EXPECT_EQ(first.pixel(123, 83), kDiagramBlack);

    // Partial updates keep the shown image equal to a fresh conversion of the raster.
    teplobeh::testing::runCycle(
        Settings{1000, 600, 300, 2},
        [&](float p0) {
            layer.beginCycle(p0);
            layer.clear();
        },
        [&](const TickReport& r, const CycleModel& model) {
            layer.showTick(r, model.V1(), model.V2());
            const QImage& shown = layer.shownImage();
            // shownImage is still called on the other ticks, so partial updates pile up between
            // comparisons; the full comparison of pixels is kept for stage ends to save time.
            if (!r.stageEnded)
                return;
            // Read afresh, since the finishing tick changes the key from white to blue and pixels
            // drawn long before must then change their transparency.
            const QRgb key = layer.keyColour();
            const QImage& raw = layer.raster();
            for (int y = 0; y < raw.height(); ++y)
                for (int x = 0; x < raw.width(); ++x) {
                    const QRgb expected = raw.pixel(x, y) == key ? 0u : raw.pixel(x, y);
                    ASSERT_EQ(shown.pixel(x, y), expected)
                        << x << "," << y;
                }
        });
}

TEST(DiagramLayer, StartThenFirstTickRedrawsTheDot)
{
    DiagramLayer layer;
    layer.clear();
    layer.showStartDot(1200);
    CycleParameters parameters;
    CycleModel model(parameters);
    layer.beginCycle(model.startCycle());
    layer.clear();
    // The second clear wipes the dot as well, so the first tick has to draw it again.
    EXPECT_EQ(layer.raster().pixel(123, 83), kDiagramWhite);
    layer.showTick(model.tick(), model.V1(), model.V2());
    EXPECT_EQ(layer.raster().pixel(123, 83), kDiagramBlack);
    EXPECT_EQ(layer.raster().pixel(121, 83), kDiagramBlack);
    // The first strip has no width, yet it must colour its column from below the dot down to the
    // axis.
    EXPECT_EQ(layer.raster().pixel(123, 300), kDiagramRed);
    EXPECT_EQ(layer.keyColour(), kDiagramWhite);
}

TEST(DiagramLayer, OneColumnCycleForTheSmallestVolume)
{
    // Position 101 gives x = 41 + 82.82, cut to 123, the same column as the start.
    const RecordedCycle cycle(Settings{1200, 500, 101, 1});
    for (const auto& tick : cycle.ticks) {
        if (tick.strip) {
            for (const QPoint& corner : tick.strip->first)
                EXPECT_EQ(corner.x(), 123);
        }
        if (tick.line) {
            EXPECT_EQ(tick.line->second.x(), 123);
        }
    }
    const QImage& image = cycle.layer->raster();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 121 || x > 125) {
                // The 5 pixel wide curve takes columns 121 to 125. Blue to the right of them shows
                // that the fill, seeded on the left, got round the ends of the column.
                ASSERT_EQ(image.pixel(x, y), kDiagramBlue) << x << "," << y;
            }
}
