// The program's own icon reader against Qt's: the same pixels for the program's icon and for
// icons of every palette depth, with rows of every padding; nothing for what it does not read,
// and no crash on damaged files.
#include "IconDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include <vector>

namespace {

QImage byQt(const QByteArray& ico)
{
    QBuffer buffer;
    buffer.setData(ico);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return reader.read();
}

// Transparent pixels compare equal whatever colour they carry.
QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A one-image icon of `width` x `height` pixels at `bits` a pixel (up to 8, or 24): the palette
// index (or the colour) varies with the pixel's place, and every third pixel is masked out.
QByteArray makeIcon(int width, int height, int bits)
{
    const int colours = bits <= 8 ? 1 << bits : 0;
    const int colourRow = (width * bits + 31) / 32 * 4;
    const int maskRow = (width + 31) / 32 * 4;
    const int imageBytes = 40 + 4 * colours + (colourRow + maskRow) * height;
    QByteArray out(6 + 16 + imageBytes, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, out.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, out.data() + at); };
    put16(2, 1);
    put16(4, 1);
    out[6] = char(width);
    out[7] = char(height);
    out[8] = char(colours & 0xff);
    put16(10, 1);
    put16(12, quint16(bits));
    put32(14, quint32(imageBytes));
    put32(18, 22);
    const int header = 22;
    put32(header, 40);
    put32(header + 4, quint32(width));
    put32(header + 8, quint32(2 * height));
    put16(header + 12, 1);
    put16(header + 14, quint16(bits));
    for (int i = 0; i < colours; ++i)
        put32(header + 40 + 4 * i, quint32(qRgb((i * 37) & 0xff, (i * 91) & 0xff, (255 - i * 13) & 0xff)) & 0xffffff);
    const int pixels = header + 40 + 4 * colours;
    const int mask = pixels + colourRow * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int value = x * 7 + y * 3;
            const int row = pixels + colourRow * y;
            if (bits <= 8) {
                const int index = value % colours;
                const int bit = x * bits;
                out[row + bit / 8] = char(out[row + bit / 8] | (index << (8 - bits - bit % 8)));
            } else {
                out[row + 3 * x] = char(value);
                out[row + 3 * x + 1] = char(value * 5);
                out[row + 3 * x + 2] = char(255 - value);
            }
            if ((x + y) % 3 == 0)
                out[mask + maskRow * y + x / 8] = char(out[mask + maskRow * y + x / 8] | (0x80 >> (x % 8)));
        }
    }
    return out;
}

} // namespace

TEST(IconDecoding, ReadsTheProgramsIconAsQtDoes)
{
    QFile file(":/icons/MAINICON.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const QList<QImage> images = teplobeh::decodeIcon(ico);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.front().size(), QSize(32, 32));
    EXPECT_EQ(comparable(images.front()), comparable(byQt(ico)));
}

TEST(IconDecoding, EveryDepthAndRowPaddingAsQtReadsIt)
{
    for (int bits : {1, 4, 8}) {
        for (const QSize size : {QSize(1, 1), QSize(7, 5), QSize(13, 2), QSize(32, 32), QSize(33, 17)}) {
            const QByteArray ico = makeIcon(size.width(), size.height(), bits);
            const QList<QImage> images = teplobeh::decodeIcon(ico);
            ASSERT_EQ(images.size(), 1) << bits << " bits, " << size.width() << " x " << size.height();
            const QImage expected = byQt(ico);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(comparable(images.front()), comparable(expected))
                << bits << " bits, " << size.width() << " x " << size.height();
        }
    }
}

TEST(IconDecoding, LeavesWhatItDoesNotReadAndSurvivesDamage)
{
    // Images of more colours, which Qt reads without their masks, and compressed ones are
    // left to Qt.
    EXPECT_TRUE(teplobeh::decodeIcon(makeIcon(4, 4, 24)).isEmpty());
    QByteArray compressed = makeIcon(4, 4, 4);
    qToLittleEndian<quint32>(1, compressed.data() + 22 + 16);
    EXPECT_TRUE(teplobeh::decodeIcon(compressed).isEmpty());
    EXPECT_TRUE(teplobeh::decodeIcon(QByteArray()).isEmpty());

    // Every shortened copy, and copies with one byte changed, of the program's icon.
    QFile file(":/icons/MAINICON.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    for (qsizetype length = 0; length < ico.size(); ++length)
        EXPECT_TRUE(teplobeh::decodeIcon(ico.left(length)).isEmpty()) << length;
    for (qsizetype at = 0; at < 22 + 40 + 64; ++at) {
        for (const char value : {'\x00', '\x7f', '\xff'}) {
            QByteArray damaged = ico;
            damaged[at] = value;
            for (const QImage& image : teplobeh::decodeIcon(damaged))
                EXPECT_LE(image.width() * image.height(), 256 * 256);
        }
    }
}
