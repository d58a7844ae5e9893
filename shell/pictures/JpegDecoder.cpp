#include "shell/pictures/JpegDecoder.h"

#include "shell/pictures/JpegErrorTrap.h"
#include "shell/pictures/PictureError.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace teplobeh {

namespace {

// Larger pictures than this are not ours; refusing them keeps a forged header from
// making libjpeg allocate hundreds of megabytes.
constexpr JDIMENSION kLargestSide = 4096;
constexpr long kLargestPixelCount = 4L * 1024 * 1024;
constexpr long kMemoryLimitBytes = 64L * 1024 * 1024;

// Level -1 is a warning about corrupt data (libjpeg would fill the rest with grey);
// the other levels are trace messages nobody needs.
void leaveOnWarning(j_common_ptr cinfo, int level)
{
    if (level < 0)
        JpegErrorTrap::leaveOnError(cinfo);
}

void discardMessage(j_common_ptr) {}

// One decompression, always destroyed, whichever way the decoding ends.
struct Decompression {
    jpeg_decompress_struct cinfo{};
    JpegErrorTrap trap;

    Decompression()
    {
        cinfo.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = JpegErrorTrap::leaveOnError;
        trap.manager.emit_message = leaveOnWarning;
        trap.manager.output_message = discardMessage;
    }
    ~Decompression() { jpeg_destroy_decompress(&cinfo); }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
};

// The functions holding a setjmp have only plain C data in their frames, so a longjmp
// out of libjpeg skips no destructor.
bool readHeaderInto(Decompression& d, const unsigned char* bytes, unsigned long size)
{
    if (setjmp(d.trap.jump) != 0)
        return false;
    jpeg_CreateDecompress(&d.cinfo, JPEG_LIB_VERSION, sizeof d.cinfo);
    d.cinfo.mem->max_memory_to_use = kMemoryLimitBytes;
    jpeg_mem_src(&d.cinfo, bytes, size);
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

// QImage::Format_RGB32 as libjpeg-turbo writes it: 0xffRRGGBB words, whose bytes lie in memory
// as B, G, R, A on a little-endian machine; the alpha byte is written as 0xff.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32ColourSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32ColourSpace = JCS_EXT_ARGB;
#endif
constexpr int kRgb32Components = 4;

bool decodeRowsInto(Decompression& d, unsigned char* pixels, qsizetype bytesPerLine)
{
    const JDIMENSION allocatedWidth = d.cinfo.image_width, allocatedHeight = d.cinfo.image_height;
    if (setjmp(d.trap.jump) != 0)
        return false;
    d.cinfo.out_color_space = kRgb32ColourSpace;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_width != allocatedWidth || d.cinfo.output_height != allocatedHeight ||
        d.cinfo.output_components != kRgb32Components) {
        std::snprintf(d.trap.message, sizeof d.trap.message, "unexpected output layout");
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = pixels + static_cast<qsizetype>(d.cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

void openHeader(Decompression& d, const QByteArray& data, const QString& name)
{
    if (!looksLikeJpeg(data))
        failPicture(name, QStringLiteral("nejde o JPEG"));
    if (!readHeaderInto(d, reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<unsigned long>(data.size())))
        failPicture(name, QStringLiteral("hlavička JPEG je poškozená (%1)").arg(QString::fromLocal8Bit(d.trap.message)));
    const jpeg_decompress_struct& c = d.cinfo;
    if (c.image_width == 0 || c.image_height == 0 || c.image_width > kLargestSide || c.image_height > kLargestSide ||
        static_cast<long>(c.image_width) * static_cast<long>(c.image_height) > kLargestPixelCount)
        failPicture(name, QStringLiteral("nepřípustné rozměry JPEG %1 × %2").arg(c.image_width).arg(c.image_height));
}

} // namespace

bool looksLikeJpeg(const QByteArray& data)
{
    return data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF;
}

JpegHeader readJpegHeader(const QByteArray& data, const QString& name)
{
    Decompression d;
    openHeader(d, data, name);
    const jpeg_decompress_struct& c = d.cinfo;
    JpegHeader header;
    header.width = static_cast<int>(c.image_width);
    header.height = static_cast<int>(c.image_height);
    header.components = c.num_components;
    header.progressive = c.progressive_mode != 0;
    header.lumaSamplingH = c.comp_info[0].h_samp_factor;
    header.lumaSamplingV = c.comp_info[0].v_samp_factor;
    if (c.num_components > 1) {
        header.chromaSamplingH = c.comp_info[1].h_samp_factor;
        header.chromaSamplingV = c.comp_info[1].v_samp_factor;
    }
    return header;
}

QImage decodeJpeg(const QByteArray& data, const QString& name)
{
    Decompression d;
    openHeader(d, data, name);
    // Straight into the window's pixel format: no second copy, no conversion afterwards.
    QImage pixels(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height),
                  QImage::Format_RGB32);
    if (pixels.isNull())
        failPicture(name, QStringLiteral("nedostatek paměti"));
    if (!decodeRowsInto(d, pixels.bits(), pixels.bytesPerLine()))
        failPicture(name, QStringLiteral("obrazová data JPEG jsou poškozená (%1)").arg(QString::fromLocal8Bit(d.trap.message)));
    return pixels;
}

} // namespace teplobeh
