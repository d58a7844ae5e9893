// Bitmap layouts the decoder has to get right beyond our own files: row order, row
// padding and the widening of narrow channels.
#include "shell/pictures/BitmapDecoder.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small BMP files in memory, decodes them and compares each pixel with a value worked out
// by hand. A BitmapLayout describes the header; makeBitmap lays the pixels out in the file as that
// header says, and the test reads them back from the decoded image. Pixels are listed top row
// first on both sides, so the stored row order matters only inside makeBitmap.
struct BitmapLayout {
    int width;
    int height; // negative: rows stored top-down
    int bits;
    int compression; // 0 BI_RGB, 3 BI_BITFIELDS
    std::vector<quint32> masks;
};

QByteArray makeBitmap(const BitmapLayout& s, const std::vector<quint32>& pixelsTopDown)
{
    const int rows = std::abs(s.height);
    // Rows are padded to a multiple of four bytes: three 24-bit pixels take 72 bits, (72 + 31) /
    // 32 = 3 words, so 12 bytes with 3 of padding.
    const int rowBytes = (s.width * s.bits + 31) / 32 * 4;
    // The 14-byte file header and the 40-byte info header come first, then four bytes per mask;
    // three masks put the pixels at 66.
    const int offset = 54 + 4 * static_cast<int>(s.masks.size());
    QByteArray out(offset + rowBytes * rows, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, out.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, out.data() + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<quint32>(out.size()));
    put32(10, static_cast<quint32>(offset));
    put32(14, 40);
    put32(18, static_cast<quint32>(s.width));
    // The cast keeps the sign in two's complement: -2 is written as 0xFFFFFFFE.
    put32(22, static_cast<quint32>(s.height));
    put16(26, 1);
    put16(28, static_cast<quint16>(s.bits));
    put32(30, static_cast<quint32>(s.compression));
    for (size_t i = 0; i < s.masks.size(); ++i)
        put32(54 + 4 * static_cast<int>(i), s.masks[i]);
    for (int y = 0; y < rows; ++y) {
        // With two bottom-up rows, the top row y = 0 goes to stored row 1, the last in the file.
        const int stored = s.height > 0 ? rows - 1 - y : y;
        for (int x = 0; x < s.width; ++x) {
            const quint32 v = pixelsTopDown[static_cast<size_t>(y * s.width + x)];
            const int at = offset + stored * rowBytes + x * s.bits / 8;
            if (s.bits == 24) {
                // The low byte is blue and goes first: 0x102030 is stored as 30 20 10.
                out[at] = static_cast<char>(v & 0xFF);
                out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
                out[at + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else {
                put16(at, static_cast<quint16>(v));
            }
        }
    }
    return out;
}

TEST(BitmapDecoding, RowOrderPaddingAndChannelWidening)
{
    struct Case {
        const char* what;
        BitmapLayout layout;
        std::vector<quint32> stored; // as written, top row first
        std::vector<QRgb> expected;
    };
    // The expected channels are the stored ones scaled to 0..255 and rounded: 5-bit 30 gives 30 *
    // 255 / 31 = 247, 29 gives 239 and 16 gives 132, while 6-bit 1 gives 255 / 63 = 4. A plain
    // shift would turn 30 into 240 and leave white short of 255.
    const Case cases[] = {
        {"24-bit, bottom-up, three pixels a row (padded)", {3, 2, 24, 0, {}},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xF7F7EF, 0x000000},
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(16, 32, 48), qRgb(247, 247, 239), qRgb(0, 0, 0)}},
        {"24-bit, top-down", {1, -2, 24, 0, {}}, {0x0000FF, 0xFF0000}, {qRgb(0, 0, 255), qRgb(255, 0, 0)}},
        {"16-bit 5-5-5 bit fields, the window colour", {2, 1, 16, 3, {0x7C00, 0x03E0, 0x001F}},
         {30u << 10 | 30u << 5 | 29u, 0x7FFF}, {qRgb(247, 247, 239), qRgb(255, 255, 255)}},
        {"16-bit without masks means 5-5-5", {1, 1, 16, 0, {}}, {14u << 10 | 14u << 5 | 14u}, {qRgb(115, 115, 115)}},
        {"16-bit 5-6-5", {1, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}, {0xFFFF, 31u << 11 | 1u << 5 | 16u},
         {qRgb(255, 255, 255), qRgb(255, 4, 132)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = teplobeh::decodeBitmap(makeBitmap(c.layout, c.stored), "test");
        ASSERT_EQ(image.size(), QSize(c.layout.width, std::abs(c.layout.height)));
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        for (int i = 0; i < static_cast<int>(c.expected.size()); ++i) {
            const QRgb got = image.pixel(i % c.layout.width, i / c.layout.width);
            EXPECT_EQ(got, c.expected[static_cast<size_t>(i)]) << "pixel " << i << ": " << qRed(got) << ","
                                                                << qGreen(got) << "," << qBlue(got);
        }
    }
}

} // namespace
