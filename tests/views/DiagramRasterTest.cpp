#include "DiagramRaster.h"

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
    std::set<std::pair<int, int>> found;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (raster.pixel(centre + QPoint(dx, dy)) == colour)
                found.insert({dx, dy});
    return found;
}

// Where two images of one size first differ, for a failure's message; empty when they do not.
std::string firstDifference(const QImage& actual, const QImage& expected)
{
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "differs first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(actual.pixel(x, y)) + " instead of " + std::to_string(expected.pixel(x, y));
    return {};
}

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
    EXPECT_EQ(corner.pixel({2, 2}), kDiagramWhite);
}

TEST(DiagramRaster, ThickLineIsFivePixelsWideWithRoundEndsAndOnlyBlack)
{
    DiagramRaster raster(60, 60);
    const QRect changed = raster.thickLine({10, 30}, {50, 30});
    for (int x = 11; x <= 49; ++x)
        for (int y = 28; y <= 32; ++y)
            ASSERT_EQ(raster.pixel({x, y}), kDiagramBlack) << x << "," << y;
    EXPECT_EQ(raster.pixel({30, 27}), kDiagramWhite);
    EXPECT_EQ(raster.pixel({30, 33}), kDiagramWhite);
    // The round ends reach past the end points by about half the width.
    EXPECT_EQ(raster.pixel({9, 30}), kDiagramBlack);
    EXPECT_EQ(raster.pixel({51, 30}), kDiagramBlack);
    EXPECT_EQ(raster.pixel({6, 30}), kDiagramWhite);
    EXPECT_EQ(raster.pixel({54, 30}), kDiagramWhite);
    EXPECT_EQ(countOf(raster.image(), kDiagramBlack) + countOf(raster.image(), kDiagramWhite),
              60 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (raster.pixel({x, y}) != kDiagramWhite) {
                ASSERT_TRUE(changed.contains(x, y)) << x << "," << y;
            }
}

// Lines of every short vector (stamped from a pattern) and a few long ones (drawn where they
// lie), at a corner, in the middle, at the far edges and below the first drawing, against Qt's
// own wide pen on a whole white image: pixel for pixel the same.
TEST(DiagramRaster, ThickLinesAreQtsOwnWherever)
{
    constexpr int kWidth = 70, kHeight = 60;
    const auto qtLine = [](QImage image, QPoint from, QPoint to) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor::fromRgb(kDiagramBlack), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(from, to);
        painter.end();
        return image;
    };
    std::vector<std::pair<QPoint, QPoint>> lines;
    for (const QPoint from : {QPoint(0, 0), QPoint(33, 29), QPoint(68, 58), QPoint(2, 57)}) {
        for (int dx = -9; dx <= 9; ++dx)
            for (int dy = -9; dy <= 9; ++dy)
                if (dx != 0 || dy != 0)
                    lines.push_back({from, from + QPoint(dx, dy)});
    }
    lines.push_back({{1, 2}, {68, 55}});   // longer than any stamp
    lines.push_back({{60, 3}, {5, 58}});
    // One raster for all: its stamps are made at the first line of each vector and reused.
    DiagramRaster shared(kWidth, kHeight);
    for (const auto& [from, to] : lines) {
        SCOPED_TRACE(testing::Message() << "(" << from.x() << ", " << from.y() << ") to (" << to.x() << ", "
                                        << to.y() << ")");
        // A dot far from the line first, so that the rows held have to grow to take the line.
        DiagramRaster fresh(kWidth, kHeight);
        const QPoint dot(35, from.y() < kHeight / 2 ? kHeight - 3 : 2);
        fresh.thickLine(dot, dot);
        const QImage expected = qtLine(fresh.image(), from, to);
        fresh.thickLine(from, to);
        ASSERT_EQ(firstDifference(fresh.image(), expected), "");
        shared.fillAll();
        shared.thickLine(from, to);
        QImage white(kWidth, kHeight, QImage::Format_RGB32);
        white.fill(kDiagramWhite);
        ASSERT_EQ(firstDifference(shared.image(), qtLine(white, from, to)), "");
    }
}

// Strips as the curve draws them (vertical sides, a bottom on the axis, any top edge), low and
// tall, leaning either way, at the raster's edges and cut by them, against Qt's own fill and
// outline on a whole white image: pixel for pixel the same, whether drawn from a pattern made
// for an earlier strip or not.
TEST(DiagramRaster, CurveStripsAreQtsOwnWherever)
{
    constexpr int kWidth = 90, kHeight = 120;
    std::vector<std::array<QPoint, 4>> strips;
    for (const int left : {0, 20, 85}) {
        for (const int bottom : {119, 60, 125}) {
            for (int dx = -4; dx <= 4; ++dx) {
                for (const int top : {bottom - 1, bottom - 7, bottom - 8, bottom - 30, 2, -3}) {
                    for (const int dy : {-9, -2, -1, 0, 1, 3, 8}) {
                        const int topRight = std::min(top + dy, bottom);
                        strips.push_back({QPoint(left, top), QPoint(left + dx, topRight),
                                          QPoint(left + dx, bottom), QPoint(left, bottom)});
                    }
                }
            }
        }
    }
    // Long top edges, and polygons of another shape, which Qt draws where they lie.
    strips.push_back({QPoint(3, 100), QPoint(80, 10), QPoint(80, 110), QPoint(3, 110)});
    strips.push_back({QPoint(10, 40), QPoint(14, 38), QPoint(16, 90), QPoint(10, 90)});
    DiagramRaster shared(kWidth, kHeight);
    for (const auto& corners : strips) {
        SCOPED_TRACE(testing::Message() << "(" << corners[0].x() << ", " << corners[0].y() << ") (" << corners[1].x()
                                        << ", " << corners[1].y() << ") bottom " << corners[2].y());
        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(kDiagramWhite);
        {
            QPainter painter(&expected);
            painter.setPen(QPen(QColor::fromRgb(kDiagramRed), 1));
            painter.setBrush(QColor::fromRgb(kDiagramRed));
            painter.drawPolygon(QPolygon(QList<QPoint>(corners.begin(), corners.end())));
        }
        const QRect area = QPolygon(QList<QPoint>(corners.begin(), corners.end())).boundingRect();
        if (area.width() == 1 && area.height() == 1)
            continue;  // covered by its own test
        DiagramRaster fresh(kWidth, kHeight);
        fresh.strip(corners, kDiagramRed);
        ASSERT_EQ(firstDifference(fresh.image(), expected), "");
        shared.fillAll();
        shared.strip(corners, kDiagramRed);
        ASSERT_EQ(firstDifference(shared.image(), expected), "");
    }
}

TEST(DiagramRaster, StripOnOneVerticalLineCoversThatLine)
{
    DiagramRaster raster(40, 40);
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
    raster.strip({QPoint(10, 10), QPoint(20, 10), QPoint(20, 10), QPoint(10, 10)}, kDiagramRed);
    raster.strip({QPoint(10, 20), QPoint(20, 20), QPoint(20, 20), QPoint(10, 20)}, kDiagramRed);
    raster.strip({QPoint(10, 10), QPoint(10, 20), QPoint(10, 20), QPoint(10, 10)}, kDiagramRed);
    raster.strip({QPoint(20, 10), QPoint(20, 20), QPoint(20, 20), QPoint(20, 10)}, kDiagramRed);
    const QImage before = raster.image();

    EXPECT_TRUE(raster.surfaceFill({10, 10}, kDiagramBlue).isEmpty());  // seed not white
    EXPECT_EQ(raster.image(), before);

    raster.surfaceFill({0, 0}, kDiagramBlue);
    EXPECT_EQ(raster.pixel({0, 29}), kDiagramBlue);
    EXPECT_EQ(raster.pixel({29, 0}), kDiagramBlue);
    EXPECT_EQ(raster.pixel({15, 15}), kDiagramWhite);  // enclosed
    EXPECT_EQ(countOf(raster.image(), kDiagramWhite), 9 * 9);

    // Two white regions touching only at corners stay apart.
    DiagramRaster diagonal(3, 3);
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
        const int top = (x / 2) % 2 == 0 ? 0 : 1;
        raster.strip({QPoint(x, top), QPoint(x, top + 548), QPoint(x, top + 548), QPoint(x, top)},
                     kDiagramRed);
    }
    raster.surfaceFill({0, 0}, kDiagramBlue);
    EXPECT_EQ(countOf(raster.image(), kDiagramWhite), 0);
}

TEST(DiagramRaster, HoldsOnlyTheRowsDrawnOn)
{
    // A window at rest shows the starting dot alone: the raster holds its five rows, not 550.
    DiagramRaster raster(450, 550);
    EXPECT_TRUE(raster.heldRows().isEmpty());
    EXPECT_EQ(raster.pixel({200, 300}), kDiagramWhite);
    raster.thickLine({123, 83}, {123, 83});
    EXPECT_EQ(raster.heldRows(), QRect(0, 80, 450, 7));

    // Drawing above and below the band widens it and keeps what it held.
    const QImage dot = raster.image();
    raster.strip({QPoint(130, 40), QPoint(140, 40), QPoint(140, 379), QPoint(130, 379)}, kDiagramRed);
    EXPECT_EQ(raster.heldRows(), QRect(0, 39, 450, 342));
    for (int y = 78; y <= 88; ++y)
        for (int x = 118; x <= 128; ++x)
            ASSERT_EQ(raster.pixel({x, y}), dot.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(raster.pixel({135, 200}), kDiagramRed);
    EXPECT_EQ(raster.pixel({135, 450}), kDiagramWhite);
    for (const int y : {0, 38, 381, 549})
        EXPECT_EQ(raster.row(y)[135], kDiagramWhite) << y;

    // The end fill reaches every row; clearing lets all of them go.
    raster.surfaceFill({0, 549}, kDiagramBlue);
    EXPECT_EQ(raster.heldRows(), raster.bounds());
    EXPECT_EQ(raster.pixel({135, 450}), kDiagramBlue);
    raster.fillAll();
    EXPECT_TRUE(raster.heldRows().isEmpty());
    EXPECT_EQ(countOf(raster.image(), kDiagramWhite), 450 * 550);
}
