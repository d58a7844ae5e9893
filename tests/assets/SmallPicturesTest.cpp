// The other nine pictures, decoded by our decoders: sizes, codings, and what the window
// relies on (transparency keys, piston geometry, the close box's exact colours).
#include "shell/pictures/JpegDecoder.h"
#include "shell/pictures/Picture.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace assets_test;
using teplobeh::Picture;

namespace {

enum class Coding { Progressive, Baseline2x2, Baseline1x1, Bitmap24, Bitmap16 };

// What one stored picture must look like; the coding decides whether the test below reads a bitmap
// header or a JPEG header.
struct PictureFormat {
    const char* name;
    QSize size;
    Coding coding;
};

const PictureFormat kFormats[] = {
    {"IMG", {450, 550}, Coding::Progressive},   {"Image2", {130, 26}, Coding::Baseline2x2},
    {"Kom", {94, 27}, Coding::Baseline1x1},     {"KomCer", {94, 26}, Coding::Baseline1x1},
    {"KomNop", {25, 27}, Coding::Baseline1x1},  {"KomCerNop", {25, 26}, Coding::Baseline1x1},
    {"pist", {72, 81}, Coding::Bitmap24},       {"sipkar", {20, 10}, Coding::Bitmap24},
    {"sipkal", {20, 10}, Coding::Bitmap16},     {"Image1", {10, 10}, Coding::Bitmap16},
};

// Checks each picture from two sides: the decoded Picture for its size and kind, and the stored
// file's header for its coding, which the decoded pixels no longer show.
TEST(EmbeddedPictures, EachHasItsSizeAndCoding)
{
    for (const PictureFormat& f : kFormats) {
        SCOPED_TRACE(f.name);
        const QByteArray file = embeddedPictureFile(f.name);
        const Picture picture = Picture::fromResource(f.name);
        EXPECT_EQ(picture.size(), f.size);
        EXPECT_EQ(picture.image().size(), f.size);
        const bool bitmap = f.coding == Coding::Bitmap24 || f.coding == Coding::Bitmap16;
        EXPECT_EQ(picture.isBitmap(), bitmap);
        if (bitmap) {
            // 14 bytes of file header and 40 of info header; with fewer, the fixed offsets below
            // would read past the end. A failure here leaves the whole test, not just this
            // picture.
            ASSERT_GE(file.size(), 54);
            EXPECT_EQ(file[14], 40) << "40-byte info header";
            EXPECT_EQ(static_cast<int>(file[28]), f.coding == Coding::Bitmap24 ? 24 : 16);
            EXPECT_EQ(static_cast<int>(file[30]), f.coding == Coding::Bitmap24 ? 0 : 3) << "BI_RGB / BI_BITFIELDS";
            // Only the low byte of the 32-bit height is read. That is enough for 81 or 10 rows,
            // which fit a signed byte; a top-down height of -10 would begin with the byte F6 hex,
            // which is negative where char is signed.
            EXPECT_GT(static_cast<int>(file[22]), 0) << "rows stored bottom-up";
            continue;
        }
        const teplobeh::JpegHeader h = teplobeh::readJpegHeader(file, f.name);
        EXPECT_EQ(h.components, 3);
        EXPECT_EQ(h.progressive, f.coding == Coding::Progressive);
        // Luma factors of 2 over chroma factors of 1 mean colour stored at half the resolution
        // both ways. The progressive picture falls under 1 as well, so its colour must be stored
        // at full resolution.
        const int luma = f.coding == Coding::Baseline2x2 ? 2 : 1;
        EXPECT_EQ(h.lumaSamplingH, luma);
        EXPECT_EQ(h.lumaSamplingV, luma);
        EXPECT_EQ(h.chromaSamplingH, 1);
        EXPECT_EQ(h.chromaSamplingV, 1);
    }
}

// The background's progression selects coefficients by frequency only: refinement scans
// (successive approximation) would make its decoding, which runs at every start, cost about
// twice as much for the same pixels.
TEST(EmbeddedPictures, ProgressiveBackgroundHasNoRefinementScans)
{
    for (const char* name : {"IMG", "IMG@2x", "IMG@3x"}) {
        SCOPED_TRACE(name);
        const QByteArray file = embeddedPictureFile(name);
        // Also catches a picture that cannot be loaded: with empty bytes the loop never runs, the
        // count stays 0 and the check after it fails.
        int scans = 0;
        // Marker segments up to each scan header; a scan's entropy-coded data ends at the
        // next marker that is not a stuffed zero or a restart.
        for (qsizetype at = 2; at + 4 <= file.size();) {
            // Reached inside a scan's entropy-coded data, which has no length field and has to be
            // walked byte by byte to the next marker.
            if (quint8(file[at]) != 0xFF) {
                ++at;
                continue;
            }
            const quint8 marker = quint8(file[at + 1]);
            if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
                // After FF FF only one byte is skipped, since the second FF may itself begin the
                // marker; a stuffed zero or a restart is skipped whole, as two bytes.
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            if (marker == 0xD9)
                break;
            // Big-endian, and it counts its own two bytes but not the marker's. The casts keep
            // bytes of 80 hex and above from turning negative.
            const int length = quint8(file[at + 2]) << 8 | quint8(file[at + 3]);
            if (marker == 0xDA) {
                ++scans;
                const int components = quint8(file[at + 4]);
                // The last byte of the scan header, after the component count, two bytes per
                // component and the two ends of the frequency band. With three components that is
                // at + 4 + 1 + 6 + 2 = at + 13. Its high and low halves are the previous and
                // current bit positions, so zero means the coefficients come whole in one pass.
                const quint8 approximation = quint8(file[at + 4 + 1 + 2 * components + 2]);
                EXPECT_EQ(approximation, 0) << "scan " << scans << " refines by successive approximation";
            }
            // For a scan this steps over its header alone and lands on the coded data. With three
            // components the length is 12, so the walk goes on at at + 14.
            at += 2 + length;
        }
        EXPECT_GE(scans, 2) << "not progressive";
    }
}

TEST(EmbeddedPictures, SixteenBitMasksAreFiveFiveFive)
{
    for (const char* name : {"sipkal", "Image1"}) {
        SCOPED_TRACE(name);
        const QByteArray file = embeddedPictureFile(name);
        // The three 4-byte channel masks follow the 54 bytes of headers: 54 + 12 = 66.
        ASSERT_GE(file.size(), 66);
        // Puts a little-endian number together. Each byte goes through quint8 first, because a
        // plain char such as E0 hex could be negative and would fill the upper bits with ones.
        const auto u32 = [&](int at) {
            return quint32(quint8(file[at])) | quint32(quint8(file[at + 1])) << 8 | quint32(quint8(file[at + 2])) << 16 |
                   quint32(quint8(file[at + 3])) << 24;
        };
        // Red lies in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. A pixel of 5-bit (30, 30,
        // 29) is thus stored as 30 * 1024 + 30 * 32 + 29 = 31709, or 7BDD hex.
        EXPECT_EQ(u32(54), 0x7C00u);
        EXPECT_EQ(u32(58), 0x03E0u);
        EXPECT_EQ(u32(62), 0x001Fu);
    }
}

TEST(EmbeddedPictures, CopiesShareTheDecodedPixels)
{
    const Picture original = Picture::fromResource("Kom");
    const Picture copy = original;
    // The same address means that both copies refer to one QImage object, which is stricter than
    // two QImages sharing their pixels. The next check uses constBits() because bits() could
    // detach and copy them.
    EXPECT_EQ(&copy.image(), &original.image());
    EXPECT_EQ(copy.image().constBits(), original.image().constBits());
}

// The highlighted files are one row shorter, 26 against 27, so code that swaps the two cannot take
// their heights as equal.
TEST(EmbeddedPictures, ButtonsChangeHeightWhenHighlighted)
{
    EXPECT_EQ(Picture::fromResource("Kom").size().height() - Picture::fromResource("KomCer").size().height(), 1);
    EXPECT_EQ(Picture::fromResource("KomNop").size().height() - Picture::fromResource("KomCerNop").size().height(), 1);
}

TEST(TitlePicture, DarkGreyLetteringFillsItsBox)
{
    const QImage title = Picture::fromResource("Image2").image();
    // The threshold of 200, above the default 128, takes in the lighter blended edges of the
    // letters too, so the box is that of the whole lettering.
    const QRect ink = inkBounds(title, title.rect(), 200);
    EXPECT_NEAR(ink.left(), 2, 1);
    EXPECT_NEAR(ink.right(), 125, 1);
    EXPECT_NEAR(ink.top(), 2, 1);
    EXPECT_NEAR(ink.bottom(), 24, 1);
    EXPECT_LE(colourDistance(title.pixel(0, 0), kWindow), kJpegTolerance);
    // Starts at the sum for pure white, 765, so the first pixel darker than white replaces it;
    // among equally dark pixels the first in row order stays.
    int darkest = 255 * 3;
    QRgb darkestColour = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            if (const QRgb p = title.pixel(x, y); qRed(p) + qGreen(p) + qBlue(p) < darkest) {
                darkest = qRed(p) + qGreen(p) + qBlue(p);
                darkestColour = p;
            }
    EXPECT_LE(colourDistance(darkestColour, qRgb(64, 64, 60)), 16) << Rgb{darkestColour};
}

// The same coordinates serve all four pictures although their heights differ by a row. A tolerance
// of 40 still tells the accents apart, since the red is 200 units from black in its red channel.
TEST(CommentaryButtons, RingSpeakerWordAndBarInTheirColours)
{
    constexpr QRgb red = qRgb(200, 50, 10);
    struct Case {
        const char* name;
        QRgb accent;
        bool hasWord;
    };
    for (const Case& c : {Case{"Kom", kBlack, true}, Case{"KomCer", red, true}, Case{"KomNop", kBlack, false},
                          Case{"KomCerNop", red, false}}) {
        SCOPED_TRACE(c.name);
        const QImage button = Picture::fromResource(c.name).image();
        // The ring's stroke crosses the middle row at its left and right edges, and the
        // top and bottom of the ring cross the middle column.
        EXPECT_LE(colourDistance(button.pixel(1, 13), c.accent), 40) << Rgb{button.pixel(1, 13)};
        EXPECT_LE(colourDistance(button.pixel(23, 13), c.accent), 40) << Rgb{button.pixel(23, 13)};
        EXPECT_LE(colourDistance(button.pixel(12, 2), c.accent), 40) << Rgb{button.pixel(12, 2)};
        EXPECT_LE(colourDistance(button.pixel(12, 24), c.accent), 40) << Rgb{button.pixel(12, 24)};
        EXPECT_LE(colourDistance(button.pixel(12, 0), kWindow), kJpegTolerance) << "row 0 is above the ring";
        // The loudspeaker's body stays black in every version.
        EXPECT_LE(colourDistance(button.pixel(8, 13), kBlack), 40) << Rgb{button.pixel(8, 13)};
        if (c.hasWord) {
            // Begins at column 27, to the right of the ring's edge at 23, so the ring cannot widen
            // the box. Were there no word, the null rectangle's left 0 and right -1 would fail the
            // checks below.
            const QRect word = inkBounds(button, QRect(QPoint(27, 0), QPoint(93, button.height() - 1)), 160);
            EXPECT_NEAR(word.left(), 30, 1);
            EXPECT_NEAR(word.right(), 90, 1);
            EXPECT_LT(word.top(), 8) << "accents above the capitals";
            EXPECT_NEAR(word.bottom(), 18, 1);
        } else {
            // The diagonal bar runs from the upper right to the lower left.
            EXPECT_LE(colourDistance(button.pixel(18, 8), c.accent), 60) << Rgb{button.pixel(18, 8)};
            // Both samples lie on the same diagonal, x + y = 26: 18 + 8 and 7 + 19.
            EXPECT_LE(colourDistance(button.pixel(7, 19), c.accent), 60) << Rgb{button.pixel(7, 19)};
        }
    }
}

// --- the transparent bitmaps: the bottom-left pixel is the key; it may only occur in the
// surroundings, never inside the drawing.

void expectKeyOnlyWhere(const QImage& image, const std::function<bool(int, int)>& isSurrounding)
{
    // Taken from the picture itself and then compared with the window colour without alpha. The
    // loop below compares whole pixels, alpha included, with this key.
    const QRgb key = image.pixel(0, image.height() - 1);
    EXPECT_EQ(key & 0xFFFFFF, kWindow & 0xFFFFFF) << Rgb{key};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool keyed = image.pixel(x, y) == key;
            // Works both ways: a surrounding pixel that is not the key fails, and so does a drawn
            // pixel that is. The check does not stop the test, so one run reports all the wrong
            // pixels.
            EXPECT_EQ(keyed, isSurrounding(x, y)) << "pixel (" << x << ", " << y << ") " << Rgb{image.pixel(x, y)};
            if (!keyed) { // blended edges stay visibly apart from the background
                EXPECT_GE(colourDistance(image.pixel(x, y), key), 3) << "pixel (" << x << ", " << y << ")";
            }
        }
}

TEST(PistonPicture, HeadFrameFaceAndRod)
{
    const QImage pist = Picture::fromResource("pist").image();
    ASSERT_EQ(pist.size(), QSize(72, 81));
    for (int y = 0; y <= 80; ++y)
        for (int x = 0; x <= 24; ++x) {
            const bool corner = (x == 0 || x == 24) && (y == 0 || y == 80);
            const bool face = x >= 5 && x <= 19 && y >= 5 && y <= 75;
            // The order of the choices matters: a corner also lies in the frame's columns and
            // rows, so it has to be picked out first. The face leaves a black frame five pixels
            // wide on each side, columns 0 to 4 and 20 to 24.
            const QRgb expected = corner ? kWindow : face ? qRgb(160, 160, 160) : kBlack;
            ASSERT_EQ(pist.pixel(x, y), expected) << "head pixel (" << x << ", " << y << ")";
        }
    // The rod's solid core stops at column 70. Column 71, the picture's last, is left out here
    // because it need not be fully black; the key check below still requires it to differ from the
    // surroundings.
    for (int y = 39; y <= 42; ++y)
        for (int x = 25; x <= 70; ++x)
            ASSERT_EQ(pist.pixel(x, y), kBlack) << "rod pixel (" << x << ", " << y << ")";
    for (int x = 25; x <= 71; ++x) {
        EXPECT_GT(qRed(pist.pixel(x, 38)), 60) << "the rod's upper edge is grey, not black";
        EXPECT_GT(qRed(pist.pixel(x, 43)), 60) << "the rod's lower edge is grey, not black";
    }
    expectKeyOnlyWhere(pist, [](int x, int y) {
        const bool corner = (x == 0 || x == 24) && (y == 0 || y == 80);
        const bool head = x <= 24;
        const bool rod = x >= 25 && x <= 71 && y >= 38 && y <= 43;
        // The corners come first because they count as head by their column: (0, 0) lies in the
        // head and yet must be keyed.
        return corner || !(head || rod);
    });
}

// The second arrow's numbers are the first's turned by half a turn in the 20 x 10 picture: row 9 -
// 5 = 4, head base 19 - 16 = 3, head tip 19 - 18 = 1.
TEST(ArrowPictures, SolidShaftHeadOnAllRowsAndOnlyTheSurroundingsKeyed)
{
    struct Case {
        const char* name;
        QRgb colour;
        int solidRow;
        int headBaseColumn;
        int headTipColumn;
    };
    for (const Case& c : {Case{"sipkar", qRgb(247, 0, 0), 5, 16, 18}, Case{"sipkal", qRgb(0, 0, 255), 4, 3, 1}}) {
        SCOPED_TRACE(c.name);
        const QImage arrow = Picture::fromResource(c.name).image();
        const QRgb key = arrow.pixel(0, arrow.height() - 1);
        ASSERT_EQ(key, kWindow) << Rgb{key};
        for (int x = 1; x <= 18; ++x)
            EXPECT_EQ(arrow.pixel(x, c.solidRow), c.colour) << "shaft column " << x;
        for (int x = 1; x <= 18; ++x) {
            // The rows beside the solid one may be blended to any shade, but must not be the key,
            // or the shaft would have holes along its edge.
            EXPECT_NE(arrow.pixel(x, c.solidRow - 1), key) << "shaft edge, column " << x;
            EXPECT_NE(arrow.pixel(x, c.solidRow + 1), key) << "shaft edge, column " << x;
        }
        for (int y = 0; y < 10; ++y)
            EXPECT_NE(arrow.pixel(c.headBaseColumn, y), key) << "the head spans row " << y;
        EXPECT_EQ(arrow.pixel(c.headTipColumn, 0), key) << "the head narrows to its tip";
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(arrow.pixel(0, y), key);
            EXPECT_EQ(arrow.pixel(19, y), key);
        }
        // Counts pixels that look like the background but do not equal the key; an exact
        // comparison would not treat them as transparent. The limit of 3 is the one
        // expectKeyOnlyWhere uses.
        int faint = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                if (arrow.pixel(x, y) != key && colourDistance(arrow.pixel(x, y), key) < 3)
                    ++faint;
        EXPECT_EQ(faint, 0) << "edge pixels within a unit or two of the key";
    }
}

TEST(CloseBoxPicture, GreyFrameAndCrossOnTheExactWindowColour)
{
    // Qt's own BMP reader would give (240, 240, 232) for the stored 5-bit (30, 30, 29).
    const QImage box = Picture::fromResource("Image1").image();
    ASSERT_EQ(box.size(), QSize(10, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool frame = x == 0 || y == 0 || x == 9 || y == 9;
            // The two diagonals, kept one pixel clear of the frame: column 2 has rows 2 and 7,
            // column 4 has rows 4 and 5.
            const bool cross = x >= 2 && x <= 7 && (y == x || y == 9 - x);
            // The grey is what a 5-bit channel of 14 becomes when widened to eight bits: 14 * 255
            // / 31 = 115.
            const QRgb expected = frame || cross ? qRgb(115, 115, 115) : kWindow;
            EXPECT_EQ(box.pixel(x, y), expected) << "pixel (" << x << ", " << y << ") " << Rgb{box.pixel(x, y)};
        }
}

// Each lettered picture is carried finer too; a screen gets the nearest rendering at or above
// its pixel ratio, drawn at the picture's own size. Pictures without one, and pictures handed
// in as data, stay as they are.
TEST(FinerRenderings, NearestAtOrAboveTheRatio)
{
    struct Case {
        const char* name;
        qreal ratio;
        int expectedScale;
    };
    // Ratios between two scales go up, 1.25 to 2 and 2.5 to 3; one above the largest, 4.0, gets
    // the 3x rendering; the two bitmaps stay at 1 whatever is asked for.
    const Case cases[] = {
        {"Image2", 1.0, 1}, {"Image2", 1.25, 2}, {"Image2", 1.81, 2}, {"Image2", 2.0, 2},
        {"Image2", 2.5, 3}, {"Image2", 4.0, 3},  {"IMG", 1.28, 2},    {"KomCerNop", 3.0, 3},
        {"pist", 2.0, 1},   {"Image1", 3.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ratio));
        const Picture picture = Picture::fromResource(c.name);
        const QImage& shown = picture.imageFor(c.ratio);
        EXPECT_EQ(shown.size(), picture.size() * c.expectedScale);
        // The pixel ratio has to grow with the size, or the picture would be drawn larger. Image2
        // at 1.25 gives 260 x 52 pixels with a ratio of 2, which still covers 130 x 26.
        EXPECT_EQ(shown.devicePixelRatio(), c.expectedScale);
    }
    // Given the name of a picture that does have finer renderings, to show that the name alone
    // does not bring them in.
    const Picture handedIn = Picture::fromData(embeddedPictureFile("Image2"), "Image2");
    EXPECT_EQ(handedIn.imageFor(2.0).size(), handedIn.size());
}

// The finer rendering is the same drawing: where the window's own picture has a solid pixel
// (an axis, a grid line, the cylinder's wall), the 2x and 3x renderings have it too.
TEST(FinerRenderings, SameDrawingAtEveryScale)
{
    const Picture background = Picture::fromResource("IMG");
    const QImage& own = background.image();
    const QPoint solid[] = {{40, 200}, {124, 200}, {300, 52}, {200, 458}, {40, 500}};
    for (int scale : {2, 3}) {
        const QImage& finer = background.imageFor(scale);
        // Stops the test on a wrong size, since the scaled positions below could then fall outside
        // the image.
        ASSERT_EQ(finer.size(), own.size() * scale);
        for (QPoint p : solid) {
            SCOPED_TRACE(std::to_string(scale) + "x at " + std::to_string(p.x()) + "," + std::to_string(p.y()));
            const QColor want(own.pixel(p));
            // Each own pixel becomes a block of scale x scale, sampled at its middle: (40, 200) is
            // read at (121, 601) for 3x. At 2x there is no middle pixel and the lower right one is
            // taken, (81, 401).
            const QColor got(finer.pixel(p * scale + QPoint(scale / 2, scale / 2)));
            EXPECT_NEAR(got.red(), want.red(), 12);
            EXPECT_NEAR(got.green(), want.green(), 12);
            EXPECT_NEAR(got.blue(), want.blue(), 12);
        }
    }
}

} // namespace
