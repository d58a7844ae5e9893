/*
 * Builds an uncompressed bitmap in memory, at 24 or 16 bits per pixel. Both encoders let headers()
 * write the two headers, sized from the padded row length, and then append the pixel rows from the
 * bottom one up. The 16-bit variant puts its channel masks in between. Multi-byte fields go out
 * low byte first by shifting, so the result does not depend on the byte order of the machine.
 */
#include "BitmapWriter.h"

#include <cstdint>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::int32_t kPixelsPerMetreAt96Dpi = 3780;

void put16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

int rowBytes(int width, int bitsPerPixel)
{
    // Rows are padded to a multiple of 4 bytes. At 24 bits, 10 pixels are 240 bits, which round up
    // to 8 words or 32 bytes, 2 of them padding.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QByteArray headers(const QImage& picture, int bitsPerPixel, std::uint32_t compression,
                   int maskBytes)
{
    const int pixelBytes = rowBytes(picture.width(), bitsPerPixel) * picture.height();
    // The pixels start at byte 54, or at 66 when 12 bytes of masks follow the headers. A caller
    // passing maskBytes must append exactly that many before the first row.
    const int offset = kFileHeaderBytes + kInfoHeaderBytes + maskBytes;
    QByteArray out;
    out.append("BM");
    put32(out, static_cast<std::uint32_t>(offset + pixelBytes));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    put32(out, kInfoHeaderBytes);
    put32(out, static_cast<std::uint32_t>(picture.width()));
    put32(out, static_cast<std::uint32_t>(picture.height())); // positive: bottom-up
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bitsPerPixel));
    put32(out, compression);
    put32(out, static_cast<std::uint32_t>(pixelBytes));
    put32(out, kPixelsPerMetreAt96Dpi);
    put32(out, kPixelsPerMetreAt96Dpi);
    put32(out, 0);
    put32(out, 0);
    return out;
}

} // namespace

int toFiveBits(int channel)
{
    // The 127 rounds to the nearest level: 115 gives 3692 / 255 = 14, where plain division would
    // give 13.
    return (channel * 31 + 127) / 255;
}

int fromFiveBits(int level)
{
    // Filling the low bits from the top ones keeps both ends of the range exact: 0 stays 0 and 31
    // becomes 255.
    return (level << 3) | (level >> 2);
}

QByteArray encodeBitmap24(const QImage& picture)
{
    QByteArray out = headers(picture, 24, kBiRgb, 0);
    const int padding = rowBytes(picture.width(), 24) - picture.width() * 3;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            out.append(static_cast<char>(qBlue(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qRed(p)));
        }
        out.append(QByteArray(padding, '\0'));
    }
    return out;
}

QByteArray encodeBitmap555(const QImage& picture)
{
    constexpr std::uint32_t redMask = 0x7C00, greenMask = 0x03E0, blueMask = 0x001F;
    QByteArray out = headers(picture, 16, kBiBitfields, 12);
    put32(out, redMask);
    put32(out, greenMask);
    put32(out, blueMask);
    const int padding = rowBytes(picture.width(), 16) - picture.width() * 2;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const auto word = static_cast<std::uint16_t>(
                (toFiveBits(qRed(p)) << 10) | (toFiveBits(qGreen(p)) << 5) | toFiveBits(qBlue(p)));
            put16(out, word);
        }
        out.append(QByteArray(padding, '\0'));
    }
    return out;
}
