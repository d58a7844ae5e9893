/*
 * Packs one picture into an icon file: directory, info header, palette, 4-bit colour rows and
 * 1-bit mask rows, in that order. Sizes and offsets are computed before anything is written, so
 * the header fields and the loops below have to agree on the row lengths. Each pixel is looked up
 * in the palette by exact match, and full transparency is recorded in the mask alone.
 */
#include "IconWriter.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr int kInfoHeaderBytes = 40;
constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kIconResourceType = 1;

void put8(QByteArray& out, int v) { out.append(static_cast<char>(v & 0xFF)); }

void put16(QByteArray& out, std::uint16_t v)
{
    put8(out, v);
    put8(out, v >> 8);
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        put8(out, static_cast<int>(v >> shift));
}

// Rows of both images are padded to 4 bytes: 32 pixels take 16 bytes of colour and 4 of mask.
int rowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Alpha is ignored in the comparison, so a partly transparent pixel is treated as opaque and must
// still match a palette colour.
int paletteIndex(QRgb colour)
{
    const QList<QRgb>& palette = standardSixteenColours();
    for (int i = 0; i < palette.size(); ++i)
        if (qRgb(qRed(colour), qGreen(colour), qBlue(colour)) == palette[i])
            return i;
    throw std::runtime_error("icon pixel outside the standard 16-colour palette");
}

} // namespace

const QList<QRgb>& standardSixteenColours()
{
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

QByteArray encodeIcon16Colours(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const int colourRow = rowBytes(w, 4), maskRow = rowBytes(w, 1);
    const int paletteBytes = 16 * 4;
    // For 32 x 32 pixels this is 40 + 64 + (16 + 4) * 32 = 744 bytes.
    const int imageBytes = kInfoHeaderBytes + paletteBytes + (colourRow + maskRow) * h;

    QByteArray out;
    put16(out, 0);
    put16(out, kIconResourceType);
    put16(out, 1); // one image
    // One byte per dimension: 256 is written as 0, which is how the icon format denotes 256.
    put8(out, w);
    put8(out, h);
    put8(out, 16); // colours in the palette
    put8(out, 0);
    put16(out, 1);
    put16(out, 4);
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, kDirectoryBytes + kEntryBytes);

    put32(out, kInfoHeaderBytes);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(2 * h)); // the colour image and the mask
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (QRgb c : standardSixteenColours()) {
        // Palette entries are stored blue first, with a zero fourth byte.
        put8(out, qBlue(c));
        put8(out, qGreen(c));
        put8(out, qRed(c));
        put8(out, 0);
    }

    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb p = argb.pixel(x, y);
            // Transparent pixels get index 0, black, because the colour image is XORed onto the
            // screen after the AND mask and black leaves the background unchanged.
            const int index = qAlpha(p) == 0 ? 0 : paletteIndex(p);
            // Two pixels share a byte, the left one in the high half: indices 9 and 15 give 0x9F.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        // A set bit means transparent, and the leftmost pixel has the highest bit: x = 10 sets
        // 0x20 in byte 1.
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}
