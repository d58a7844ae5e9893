/*
 * Turns an uncompressed 16-bit or 24-bit bitmap held in memory into an RGB32 image in two stages.
 * readLayout checks the header fields and reduces them to a Layout: size, row order, where the
 * pixels start and how the channels are packed. decodeBitmap then walks the rows with raw pointers
 * and no bounds checks of its own, so it depends on readLayout having proved that all rows lie
 * inside the data. A new pixel format therefore has to be admitted and sized there before the loop
 * may handle it. Bad input ends in failPicture, and the code after each such call relies on it not
 * returning.
 */
#include "shell/pictures/BitmapDecoder.h"

#include "shell/pictures/PictureError.h"
#include "shell/pictures/ByteReader.h"

#include <array>
#include <bit>

namespace teplobeh {

namespace {

constexpr qsizetype kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreInfoHeaderBytes = 40;
constexpr std::uint32_t kLargestInfoHeaderBytes = 124; // BITMAPV5HEADER
constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;
constexpr std::int64_t kLargestSide = 8192;
// Where the three channel masks are: right after a 40-byte header, or inside a later one.
constexpr qsizetype kMaskOffset = kFileHeaderBytes + kCoreInfoHeaderBytes;
constexpr qsizetype kMaskBytes = 12;

// One channel of a 16-bit pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static std::optional<Channel> fromMask(std::uint32_t mask)
    {
        // A zero mask has to go first: its shift would come out as 32, too far for the 32-bit
        // shift in the check below.
        if (mask == 0 || mask > 0xFFFF)
            return std::nullopt;
        Channel c;
        c.mask = mask;
        c.shift = std::countr_zero(mask);
        c.bits = std::popcount(mask);
        // Shifted down, a single run of n bits equals 2^n - 1. 0x7C00 gives shift 10 and 5 bits,
        // and 0x7C00 >> 10 is 31, so it passes; 0x5000 gives shift 12 and 2 bits, but 5 is not 3,
        // so it is refused.
        if ((mask >> c.shift) != (1u << c.bits) - 1) // not one run of bits
            return std::nullopt;
        return c;
    }

    int expand(std::uint32_t word) const
    {
        const std::uint32_t v = (word & mask) >> shift;
        // A channel wider than 8 bits keeps its top 8.
        if (bits >= 8)
            return static_cast<int>(v >> (bits - 8));
        // The value is moved to the top of the byte, then each pass copies the filled bits below
        // themselves and doubles their number. A 1-bit channel holding 1 goes 128, 192, 240, 255,
        // so full intensity reaches 255 at any width.
        std::uint32_t wide = v << (8 - bits);
        for (int filled = bits; filled < 8; filled *= 2)
            wide |= wide >> filled;
        return static_cast<int>(wide & 0xFF);
    }
};

struct Layout {
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitsPerPixel = 0;
    qsizetype pixelOffset = 0;
    // Distance between rows in the file, padding included.
    qsizetype rowBytes = 0;
    std::array<Channel, 3> channels{}; // red, green, blue; 16-bit only
};

Layout readLayout(const QByteArray& data, const QString& name)
{
    const ByteReader in(data);
    // These 54 bytes cover every fixed field read below, which is why the optionals are
    // dereferenced without a test.
    if (data.size() < kFileHeaderBytes + static_cast<qsizetype>(kCoreInfoHeaderBytes))
        failPicture(name, QStringLiteral("soubor bitmapy je zkrácený (%1 B)").arg(data.size()));
    if (!looksLikeBitmap(data))
        failPicture(name, QStringLiteral("nejde o bitmapu"));

    const std::uint32_t infoBytes = *in.u32(14);
    if (infoBytes < kCoreInfoHeaderBytes || infoBytes > kLargestInfoHeaderBytes)
        failPicture(name, QStringLiteral("nepodporovaná hlavička bitmapy (%1 B)").arg(infoBytes));
    const std::int64_t width = *in.i32(18);
    const std::int64_t height = *in.i32(22);
    const std::uint16_t planes = *in.u16(26);
    const std::uint16_t bits = *in.u16(28);
    const std::uint32_t compression = *in.u32(30);
    const std::int64_t pixelOffset = *in.u32(10);

    if (width < 1 || width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide)
        failPicture(name, QStringLiteral("neplatné rozměry bitmapy %1 × %2").arg(width).arg(height));
    if (planes != 1)
        failPicture(name, QStringLiteral("neplatný počet rovin bitmapy (%1)").arg(planes));

    Layout layout;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height < 0 ? -height : height);
    // The sign of the height gives only the row order: positive means the bottom row is stored
    // first.
    layout.bottomUp = height > 0;
    layout.bitsPerPixel = bits;

    // Lowest offset at which pixels may begin; it is compared with the file's own pixel offset at
    // the end.
    qsizetype headersEnd = kFileHeaderBytes + infoBytes;
    if (bits == 24 && compression == kBiRgb) {
        // nothing more to read
    } else if (bits == 16 && (compression == kBiRgb || compression == kBiBitfields)) {
        std::array<std::uint32_t, 3> masks{0x7C00, 0x03E0, 0x001F};
        if (compression == kBiBitfields) {
            // With a 40-byte header the masks come after it, so the earliest pixel offset moves
            // from 54 to 66.
            if (infoBytes == kCoreInfoHeaderBytes)
                headersEnd += kMaskBytes;
            // The first size check covers only 54 bytes, and the masks are read at 54, 58 and 62.
            if (data.size() < kMaskOffset + kMaskBytes)
                failPicture(name, QStringLiteral("chybí masky barev"));
            for (int c = 0; c < 3; ++c)
                masks[static_cast<size_t>(c)] = *in.u32(kMaskOffset + 4 * c);
        }
        for (int c = 0; c < 3; ++c) {
            const auto channel = Channel::fromMask(masks[static_cast<size_t>(c)]);
            if (!channel)
                failPicture(name, QStringLiteral("neplatná maska barvy 0x%1").arg(masks[static_cast<size_t>(c)], 0, 16));
            layout.channels[static_cast<size_t>(c)] = *channel;
        }
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            failPicture(name, QStringLiteral("masky barev se překrývají"));
    } else {
        failPicture(name, QStringLiteral("nepodporovaný formát bitmapy (%1 bitů, komprese %2)").arg(bits).arg(compression));
    }

    // Rows are padded to whole 32-bit words. A 24-bit row 3 pixels wide has 72 bits, which takes 3
    // words or 12 bytes: 9 of pixels and 3 of padding.
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::int64_t pixelBytes = rowBytes * layout.height;
    // The offset is compared with the size first, so the subtraction cannot go negative. The last
    // row must be present with its padding too.
    if (pixelOffset < headersEnd || pixelOffset > data.size() || pixelBytes > data.size() - pixelOffset)
        failPicture(name, QStringLiteral("obrazová data bitmapy jsou mimo soubor (posun %1, potřeba %2 B, soubor %3 B)")
                       .arg(pixelOffset).arg(pixelBytes).arg(data.size()));
    layout.pixelOffset = static_cast<qsizetype>(pixelOffset);
    layout.rowBytes = static_cast<qsizetype>(rowBytes);
    return layout;
}

} // namespace

bool looksLikeBitmap(const QByteArray& data)
{
    return data.startsWith("BM");
}

QImage decodeBitmap(const QByteArray& data, const QString& name)
{
    const Layout layout = readLayout(data, name);
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull())
        failPicture(name, QStringLiteral("nedostatek paměti"));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (int row = 0; row < layout.height; ++row) {
        const int y = layout.bottomUp ? layout.height - 1 - row : row;
        const unsigned char* src = bytes + layout.pixelOffset + row * layout.rowBytes;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (layout.bitsPerPixel == 24) {
            // The file stores blue, green, red. Padding needs no skipping here because src is
            // computed afresh for each row.
            for (int x = 0; x < layout.width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
        } else {
            for (int x = 0; x < layout.width; ++x, src += 2) {
                // The low byte comes first: bytes 00 7C make 0x7C00, which with the 5-5-5 masks is
                // pure red.
                const std::uint32_t word = src[0] | static_cast<std::uint32_t>(src[1]) << 8;
                dst[x] = qRgb(layout.channels[0].expand(word), layout.channels[1].expand(word),
                              layout.channels[2].expand(word));
            }
        }
    }
    return image;
}

} // namespace teplobeh
