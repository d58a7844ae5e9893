#include "JpegWriter.h"

#include "shell/pictures/JpegErrorTrap.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

using teplobeh::JpegErrorTrap;

// A progressive file by spectral selection alone: the DC coefficients of all three components
// first, then each component's AC coefficients in one scan. Without the successive
// approximation of libjpeg's standard progression (ten scans), whose refinement scans make
// decoding the picture cost twice as much; the coefficients, and so the pixels, are the same.
const jpeg_scan_info kProgressiveScans[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},
    {1, {0, 0, 0, 0}, 1, 63, 0, 0},
    {1, {1, 0, 0, 0}, 1, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},
};

// Only plain C data lives in this frame between setjmp and a possible longjmp.
bool compress(jpeg_compress_struct& cinfo, JpegErrorTrap& trap, const QImage& rgb,
              const JpegCoding& coding, unsigned char** out, unsigned long* outSize)
{
    if (setjmp(trap.jump) != 0)
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, coding.quality, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.comp_info[0].h_samp_factor = coding.lumaSamplingH;
    cinfo.comp_info[0].v_samp_factor = coding.lumaSamplingV;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (coding.progressive) {
        cinfo.scan_info = kProgressiveScans;
        cinfo.num_scans = static_cast<int>(std::size(kProgressiveScans));
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& picture, const JpegCoding& coding)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    JpegErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorTrap::leaveOnError;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = compress(cinfo, trap, rgb, coding, &out, &outSize);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    if (!ok)
        throw std::runtime_error(std::string("JPEG encoding failed: ") + trap.message);
    return result;
}
