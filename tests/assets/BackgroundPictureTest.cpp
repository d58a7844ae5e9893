// The background picture IMG, decoded by our JPEG decoder: the views draw over it at
// positions computed from V and p, so its axes, grid, labels and cylinder walls have to
// sit on exactly the listed pixels.
#include "shell/pictures/Picture.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

using namespace assets_test;

namespace {

// Compares the decoded pixels of the picture IMG with fixed rectangles and label boxes. The
// fixture decodes the picture once, and the tests share that one image without changing it. A Span
// holds the first and last index of a range, both inclusive; a column Span crossed with a row Span
// makes a block. Bars and lines are checked for their own colour and for the window colour just
// outside, so a shifted or thicker line fails as well.
struct Span {
    int first, last;
};

class BackgroundPicture : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The Picture is a temporary, so image_ holds a
    // QImage of its own, which keeps the pixels alive once the Picture is gone.
    static void SetUpTestSuite() { image_ = teplobeh::Picture::fromResource("IMG").image(); }
    static const QImage& image() { return image_; }

    // Every pixel of the block has the colour, give or take the JPEG error.
    static void expectBlock(Span columns, Span rows, QRgb colour, const char* what)
    {
        // The whole block is scanned, but only the first off pixel in row order is remembered:
        // wrong++ runs only for pixels beyond the tolerance and yields 0 just once. A bad block
        // thus gives one message with a count and a place.
        int wrong = 0;
        QPoint firstWrong;
        for (int y = rows.first; y <= rows.last; ++y)
            for (int x = columns.first; x <= columns.last; ++x)
                if (colourDistance(image_.pixel(x, y), colour) > kJpegTolerance && wrong++ == 0)
                    firstWrong = QPoint(x, y);
        EXPECT_EQ(wrong, 0) << what << ": first off pixel at (" << firstWrong.x() << ", " << firstWrong.y()
                            << ") is " << Rgb{image_.pixel(firstWrong)} << ", expected " << Rgb{colour};
    }

private:
    static inline QImage image_;
};

// The lines are three or four pixels thick and unevenly spaced: these centre on columns 124.5,
// 203.5, 287 and 369, which is 79, 83.5 and 82 apart, so one start and a fixed step cannot
// reproduce them.
constexpr Span kGridColumns[] = {{123, 126}, {202, 205}, {286, 288}, {368, 370}};
constexpr Span kGridRows[] = {{51, 54}, {131, 134}, {217, 219}, {296, 299}};

TEST_F(BackgroundPicture, IsA450By550Jpeg)
{
    const teplobeh::Picture picture = teplobeh::Picture::fromResource("IMG");
    EXPECT_EQ(picture.size(), QSize(450, 550));
    EXPECT_FALSE(picture.isBitmap());
    EXPECT_EQ(image().size(), QSize(450, 550));
    EXPECT_EQ(image().format(), QImage::Format_RGB32);
}

TEST_F(BackgroundPicture, AxesAreBlackBarsMeetingAtTheOrigin)
{
    // The two bars overlap in the corner of columns 38 to 42 and rows 380 to 384.
    expectBlock({38, 42}, {35, 384}, kBlack, "pressure axis");
    expectBlock({38, 439}, {380, 384}, kBlack, "volume axis");
    // p = 0 maps to row 379: directly above the bar, inside the pressure axis at x = 41.
    expectBlock({43, 120}, {379, 379}, kWindow, "row just above the volume axis");
    expectBlock({37, 37}, {35, 384}, kWindow, "left of the pressure axis");
    expectBlock({38, 42}, {34, 34}, kWindow, "above the pressure axis");
    expectBlock({38, 439}, {385, 386}, kWindow, "below the volume axis");
    expectBlock({440, 449}, {380, 384}, kWindow, "right of the volume axis");
}

TEST_F(BackgroundPicture, GridLinesLieWhereTheDiagramMapsTheirValues)
{
    // The line colour is sampled above row 51 and below row 299, clear of the crossings with the
    // horizontal lines. The sides are sampled in rows 60 to 120, between the first two of those
    // lines.
    for (Span columns : kGridColumns) {
        expectBlock(columns, {35, 50}, kGridGrey, "vertical grid line, top");
        expectBlock(columns, {300, 379}, kGridGrey, "vertical grid line, bottom");
        expectBlock({columns.first - 1, columns.first - 1}, {60, 120}, kWindow, "left of a vertical grid line");
        expectBlock({columns.last + 1, columns.last + 1}, {60, 120}, kWindow, "right of a vertical grid line");
        expectBlock(columns, {34, 34}, kWindow, "above a vertical grid line");
    }
    for (Span rows : kGridRows) {
        expectBlock({43, 120}, rows, kGridGrey, "horizontal grid line, left");
        expectBlock({372, 439}, rows, kGridGrey, "horizontal grid line, right");
        expectBlock({60, 120}, {rows.first - 1, rows.first - 1}, kWindow, "above a horizontal grid line");
        expectBlock({60, 120}, {rows.last + 1, rows.last + 1}, kWindow, "below a horizontal grid line");
        expectBlock({440, 449}, rows, kWindow, "right of a horizontal grid line");
    }
}

TEST_F(BackgroundPicture, TickLabelsSitBesideTheirGridLines)
{
    struct Label {
        const char* text;
        QRect expected; // digit box; the comma of the volume labels hangs below it
        QRect searchArea;
    };
    // A QRect made from two points includes both corners, so columns 117 to 133 are 17 wide. A
    // left of 0 marks a right-aligned pressure label, whose left edge is not compared. The volume
    // search areas stop at row 403, which keeps the comma out of the measured height.
    const Label labels[] = {
        {"4", QRect(QPoint(0, 46), QPoint(25, 58)), QRect(QPoint(0, 40), QPoint(36, 64))},
        {"3", QRect(QPoint(0, 126), QPoint(25, 138)), QRect(QPoint(0, 120), QPoint(36, 144))},
        {"2", QRect(QPoint(0, 212), QPoint(25, 224)), QRect(QPoint(0, 206), QPoint(36, 230))},
        {"1", QRect(QPoint(0, 291), QPoint(25, 303)), QRect(QPoint(0, 285), QPoint(36, 309))},
        {"0,1", QRect(QPoint(117, 391), QPoint(133, 403)), QRect(QPoint(100, 386), QPoint(160, 403))},
        {"0,2", QRect(QPoint(195, 391), QPoint(213, 403)), QRect(QPoint(180, 386), QPoint(240, 403))},
        {"0,3", QRect(QPoint(278, 391), QPoint(296, 403)), QRect(QPoint(260, 386), QPoint(320, 403))},
        {"0,4", QRect(QPoint(360, 391), QPoint(378, 403)), QRect(QPoint(340, 386), QPoint(400, 403))},
    };
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text);
        const QRect ink = inkBounds(image(), label.searchArea);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.top(), label.expected.top(), 1);
        EXPECT_NEAR(ink.bottom(), label.expected.bottom(), 1);
        if (label.expected.left() == 0) { // right-aligned at column 25
            EXPECT_NEAR(ink.right(), label.expected.right(), 1);
            EXPECT_GT(ink.width(), 4);
        } else { // centred on the grid line; the width is the typeface's
            EXPECT_NEAR(ink.center().x(), label.expected.center().x(), 1);
            EXPECT_NEAR(ink.width(), label.expected.width(), 4);
        }
    }
    // The comma reaches below the digits, and there is no label at the origin.
    EXPECT_GE(inkBounds(image(), QRect(QPoint(117, 404), QPoint(133, 408))).bottom(), 405);
    EXPECT_TRUE(inkBounds(image(), QRect(QPoint(0, 370), QPoint(37, 420))).isEmpty());
}

TEST_F(BackgroundPicture, CylinderWallsAndBracketShapedEndWall)
{
    // The black and window blocks of this test together cover every pixel of rows 450 to 549, so a
    // stray mark anywhere around the cylinder fails. When an edge moves, the blocks on both sides
    // of it have to change together.
    expectBlock({22, 439}, {456, 460}, kBlack, "upper wall");
    expectBlock({22, 439}, {538, 542}, kBlack, "lower wall");
    expectBlock({38, 42}, {474, 524}, kBlack, "end wall bar");
    expectBlock({22, 42}, {474, 478}, kBlack, "upper arm");
    expectBlock({22, 42}, {520, 524}, kBlack, "lower arm");

    expectBlock({22, 439}, {461, 473}, kWindow, "heater pipe gap and the top of the inside");
    expectBlock({22, 439}, {525, 537}, kWindow, "cooler pipe gap and the bottom of the inside");
    expectBlock({22, 37}, {479, 519}, kWindow, "left of the end wall bar");
    expectBlock({43, 439}, {461, 537}, kWindow, "inside of the cylinder");
    expectBlock({0, 449}, {450, 455}, kWindow, "above the cylinder");
    expectBlock({0, 449}, {543, 549}, kWindow, "below the cylinder");
    expectBlock({440, 449}, {456, 542}, kWindow, "open right end");
    expectBlock({0, 21}, {456, 542}, kWindow, "left of the cylinder");
}

} // namespace
