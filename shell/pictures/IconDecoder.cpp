/*
 * Decodes palette icons in two steps, all images or none. decodeIcon walks the directory, checks
 * that each entry's slice lies inside the file and passes it to decodeImage. That function works
 * out where the palette, colour rows and mask rows lie and checks their common end before its
 * pixel loop reads through the unchecked ByteReader::byte.
 */
#include "IconDecoder.h"

#include "ByteReader.h"

#include <optional>

namespace teplobeh {
namespace {

constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kInfoHeaderBytes = 40;
constexpr int kIconType = 1;
// Larger than any icon a window shows; keeps a forged entry from asking for a huge image.
constexpr int kLargestSide = 256;

// The bytes of one row of `width` pixels at `bits` a pixel, padded to whole 32-bit words.
qsizetype rowBytes(int width, int bits)
{
    // 33 pixels at 1 bit need two words, so 8 bytes.
    return (static_cast<qsizetype>(width) * bits + 31) / 32 * 4;
}

std::optional<QImage> decodeImage(const ByteReader& in, qsizetype at, qsizetype length)
{
    const auto headerSize = in.u32(at);
    const auto width = in.i32(at + 4);
    const auto doubledHeight = in.i32(at + 8);
    const auto planes = in.u16(at + 12);
    const auto bits = in.u16(at + 14);
    const auto compression = in.u32(at + 16);
    const auto paletteUsed = in.u32(at + 32);
    if (!headerSize || !width || !doubledHeight || !planes || !bits || !compression || !paletteUsed ||
        *headerSize < kInfoHeaderBytes || *headerSize > length || *planes != 1 || *compression != 0)
        return std::nullopt;
    const int w = *width;
    const int h = *doubledHeight / 2;  // the colour rows, then as many rows of the mask
    // The last test refuses an odd stored height: 33 halves to 16, and twice 16 is not 33.
    if (w <= 0 || w > kLargestSide || h <= 0 || h > kLargestSide || *doubledHeight != 2 * h)
        return std::nullopt;
    const int depth = *bits;
    if (depth != 1 && depth != 4 && depth != 8)
        return std::nullopt;

    // A palette of every index the depth allows unless the header names fewer.
    const qsizetype paletteAt = at + *headerSize;
    const qsizetype indexes = qsizetype(1) << depth;
    // Zero stands for the full palette, 16 entries at 4 bits.
    const qsizetype paletteSize = *paletteUsed ? qsizetype(*paletteUsed) : indexes;
    if (paletteSize > indexes)
        return std::nullopt;
    const qsizetype pixelsAt = paletteAt + paletteSize * 4;
    const qsizetype colourRow = rowBytes(w, depth);
    const qsizetype maskRow = rowBytes(w, 1);
    const qsizetype maskAt = pixelsAt + colourRow * h;
    const qsizetype end = maskAt + maskRow * h;
    // The mask is the last block, so this one comparison bounds every later read, both by the
    // entry's length and by the file.
    if (end > at + length || end > in.size())
        return std::nullopt;

    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y) {
        // Bottom-up, as in every device-independent bitmap with a positive height.
        const qsizetype row = pixelsAt + colourRow * (h - 1 - y);
        const qsizetype mask = maskAt + maskRow * (h - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const qsizetype bitIndex = static_cast<qsizetype>(x) * depth;
            const unsigned byte = in.byte(row + bitIndex / 8);
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and takes
            // the upper half of the byte, x = 1 shifts by 0 and takes the lower.
            const unsigned index = (byte >> (8 - depth - bitIndex % 8)) & ((1u << depth) - 1);
            // A shortened palette can leave indexes without an entry; looking one up would take
            // pixel bytes for a colour.
            if (index >= paletteSize)
                return std::nullopt;
            const qsizetype entry = paletteAt + index * 4;
            // Palette entries are blue, green, red and a fourth byte that is ignored; qRgb sets
            // the alpha to 255.
            const QRgb pixel = qRgb(int(in.byte(entry + 2)), int(in.byte(entry + 1)), int(in.byte(entry)));
            const bool transparent = (in.byte(mask + x / 8) >> (7 - x % 8)) & 1u;
            // Clears the alpha alone and keeps the palette colour underneath.
            line[x] = transparent ? (pixel & 0x00ffffffu) : pixel;
        }
    }
    return image;
}

} // namespace

QList<QImage> decodeIcon(const QByteArray& data)
{
    const ByteReader in(data);
    const auto reserved = in.u16(0);
    const auto type = in.u16(2);
    const auto count = in.u16(4);
    if (!reserved || !type || !count || *reserved != 0 || *type != kIconType || *count == 0)
        return {};
    QList<QImage> images;
    for (int i = 0; i < *count; ++i) {
        // Entries follow the 6-byte directory header, so entry 2 starts at byte 38. Only its
        // length and offset are used; the picture's size comes from the image's own header.
        const qsizetype entry = kDirectoryBytes + qsizetype(i) * kEntryBytes;
        const auto length = in.u32(entry + 8);
        const auto offset = in.u32(entry + 12);
        // The offset is tested before it is subtracted, so the remaining size is not negative.
        if (!length || !offset || *offset > in.size() || *length > in.size() - *offset)
            return {};
        const std::optional<QImage> image = decodeImage(in, *offset, *length);
        if (!image)
            return {};
        images.append(*image);
    }
    return images;
}

} // namespace teplobeh
