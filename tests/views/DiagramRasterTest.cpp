/*
 * Tests the drawing primitives of DiagramRaster on small canvases that start white: thick lines,
 * four-cornered strips and the surface fill. The tests read back single pixels, count colours over
 * the whole image and check that the returned rectangle covers what was drawn. Strips squeezed to
 * a line or a point also serve as walls for the fill tests.
 */
#include "views/DiagramRaster.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace teplobeh;

namespace {

// The pixels of the given colour inside a box around a point, as offsets from it.
std::set<std::pair<int, int>> offsetsOf(const DiagramRaster& raster, QPoint centre, QRgb colour)
{
    // The box of 9 by 9 is wider than the dot, so stray pixels around it are found too. The centre
    // has to lie at least 4 pixels from the edges.
    std::set<std::pair<int, int>> found;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (raster.pixel(centre + QPoint(dx, dy)) == colour)
                found.insert({dx, dy});
    return found;
}

// Each comparison adds 0 or 1.
int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(DiagramRaster, ZeroLengthLineIsARoundDotFivePixelsAcross)
{
    DiagramRaster raster(40, 40);
    const QPoint centre(20, 20);
    const QRect changed = raster.thickLine(centre, centre);

    std::set<std::pair<int, int>> disc;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (std::abs(dx) + std::abs(dy) < 4)  // the 5 × 5 square without its corners
                disc.insert({dx, dy});
    EXPECT_EQ(offsetsOf(raster, centre, kDiagramBlack), disc);
    EXPECT_TRUE(changed.contains(QRect(18, 18, 5, 5)));

    // Near the edge the dot is clipped, not misplaced.
    DiagramRaster corner(10, 10);
    corner.thickLine({0, 0}, {0, 0});
    EXPECT_EQ(corner.pixel({2, 0}), kDiagramBlack);
    // This is where the dot's missing corner falls; a dot pushed inwards to fit the canvas would
    // have painted it.
    EXPECT_EQ(corner.pixel({2, 2}), kDiagramWhite);
}

TEST(DiagramRaster, ThickLineIsFivePixelsWideWithRoundEndsAndOnlyBlack)
{
    DiagramRaster raster(60, 60);
    const QRect changed = raster.thickLine({10, 30}, {50, 30});
    // The end columns 10 and 50 are left out, as the rounding starts there.
    for (int x = 11; x <= 49; ++x)
        for (int y = 28; y <= 32; ++y)
            ASSERT_EQ(raster.pixel({x, y}), kDiagramBlack) << x << "," << y;
    EXPECT_EQ(raster.pixel({30, 27}), kDiagramWhite);
    EXPECT_EQ(raster.pixel({30, 33}), kDiagramWhite);
    // The round ends reach past the end points by about half the width.
    EXPECT_EQ(raster.pixel({9, 30}), kDiagramBlack);
    EXPECT_EQ(raster.pixel({51, 30}), kDiagramBlack);
    // The pixels at 7 and 8 are left unchecked, so the exact reach of the round end is open within
    // that margin.
    EXPECT_EQ(raster.pixel({6, 30}), kDiagramWhite);
    EXPECT_EQ(raster.pixel({54, 30}), kDiagramWhite);
    // Black and white together must make up all 3600 pixels, so smoothed grey edges would fail
    // here. The diagram depends on this, as its key colour and fill compare exact colours.
    EXPECT_EQ(countOf(raster.image(), kDiagramBlack) + countOf(raster.image(), kDiagramWhite),
              60 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (raster.pixel({x, y}) != kDiagramWhite) {
                ASSERT_TRUE(changed.contains(x, y)) << x << "," << y;
            }
}

TEST(DiagramRaster, StripOnOneVerticalLineCoversThatLine)
{
    DiagramRaster raster(40, 40);
    // The two tops differ, 5 and 3, and the higher one counts: rows 3 to 30 are 28 pixels. A shape
    // without width has no interior, so it is the outline that has to paint them.
    raster.strip({QPoint(10, 5), QPoint(10, 3), QPoint(10, 30), QPoint(10, 30)}, kDiagramRed);
    for (int y = 3; y <= 30; ++y)
        EXPECT_EQ(raster.pixel({10, y}), kDiagramRed) << y;
    EXPECT_EQ(raster.pixel({10, 2}), kDiagramWhite);
    EXPECT_EQ(raster.pixel({10, 31}), kDiagramWhite);
    EXPECT_EQ(countOf(raster.image(), kDiagramRed), 28);

    // Even shrunk to a single point a strip covers its pixel.
    raster.strip({QPoint(30, 30), QPoint(30, 30), QPoint(30, 30), QPoint(30, 30)}, kDiagramBlue);
    EXPECT_EQ(raster.pixel({30, 30}), kDiagramBlue);
    EXPECT_EQ(countOf(raster.image(), kDiagramBlue), 1);
}

TEST(DiagramRaster, StripIsFilledAndOutlinedInsideItsReportedArea)
{
    DiagramRaster raster(40, 40);
    const QRect changed =
        raster.strip({QPoint(5, 12), QPoint(9, 10), QPoint(9, 30), QPoint(5, 30)}, kDiagramBlue);
    // The check starts at row 12 because the top edge slopes from 12 up to 10, and rows 10 and 11
    // are covered just in part.
    for (int x = 5; x <= 9; ++x)
        for (int y = 12; y <= 30; ++y)
            ASSERT_EQ(raster.pixel({x, y}), kDiagramBlue) << x << "," << y;
    EXPECT_EQ(raster.pixel({9, 10}), kDiagramBlue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb p = raster.pixel({x, y});
            ASSERT_TRUE(p == kDiagramWhite || p == kDiagramBlue);
            if (p != kDiagramWhite) {
                ASSERT_TRUE(changed.contains(x, y));
            }
        }
}

TEST(DiagramRaster, SurfaceFillFollowsOnlyFourConnectedWhite)
{
    // A closed box, and a diagonal gap that a 4-connected fill must not pass.
    DiagramRaster raster(30, 30);
    // Four flattened strips make walls one pixel thick along 10 and 20. Inside them lie rows and
    // columns 11 to 19, the 9 by 9 white pixels counted at the end.
    raster.strip({QPoint(10, 10), QPoint(20, 10), QPoint(20, 10), QPoint(10, 10)}, kDiagramRed);
    raster.strip({QPoint(10, 20), QPoint(20, 20), QPoint(20, 20), QPoint(10, 20)}, kDiagramRed);
    raster.strip({QPoint(10, 10), QPoint(10, 20), QPoint(10, 20), QPoint(10, 10)}, kDiagramRed);
    raster.strip({QPoint(20, 10), QPoint(20, 20), QPoint(20, 20), QPoint(20, 10)}, kDiagramRed);
    const QImage before = raster.image();

    // A seed that is not white must leave the image untouched and report an empty area.
    EXPECT_TRUE(raster.surfaceFill({10, 10}, kDiagramBlue).isEmpty());  // seed not white
    EXPECT_EQ(raster.image(), before);

    raster.surfaceFill({0, 0}, kDiagramBlue);
    EXPECT_EQ(raster.pixel({0, 29}), kDiagramBlue);
    EXPECT_EQ(raster.pixel({29, 0}), kDiagramBlue);
    EXPECT_EQ(raster.pixel({15, 15}), kDiagramWhite);  // enclosed
    EXPECT_EQ(countOf(raster.image(), kDiagramWhite), 9 * 9);

    // Two white regions touching only at corners stay apart.
    DiagramRaster diagonal(3, 3);
    // Red at (1, 0) and (0, 1) leaves the white corner (0, 0) touching (1, 1) by a diagonal alone.
    diagonal.strip({QPoint(1, 0), QPoint(1, 0), QPoint(1, 0), QPoint(1, 0)}, kDiagramRed);
    diagonal.strip({QPoint(0, 1), QPoint(0, 1), QPoint(0, 1), QPoint(0, 1)}, kDiagramRed);
    diagonal.surfaceFill({0, 0}, kDiagramBlue);
    EXPECT_EQ(diagonal.pixel({0, 0}), kDiagramBlue);
    EXPECT_EQ(diagonal.pixel({1, 1}), kDiagramWhite);
}

TEST(DiagramRaster, SurfaceFillCopesWithAWholeWinding)
{
    // A comb of one-pixel corridors: a recursive fill would go thousands of calls deep.
    DiagramRaster raster(450, 550);
    for (int x = 1; x < 449; x += 2) {
        // The walls are 549 pixels tall in a canvas of 550, so each leaves one gap. At x 1 the
        // wall starts at 0 and the gap is at the bottom, at x 3 it starts at 1 and the gap is at
        // the top, and so on in turn. The fill has to run up and down the corridors one after
        // another to reach the right side.
        const int top = (x / 2) % 2 == 0 ? 0 : 1;
        raster.strip({QPoint(x, top), QPoint(x, top + 548), QPoint(x, top + 548), QPoint(x, top)},
                     kDiagramRed);
    }
    raster.surfaceFill({0, 0}, kDiagramBlue);
    // A single corridor left unvisited would show up as white pixels here.
    EXPECT_EQ(countOf(raster.image(), kDiagramWhite), 0);
}

