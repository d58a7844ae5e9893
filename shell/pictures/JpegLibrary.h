#pragma once

#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace teplobeh {

// The entries of libjpeg the decoder calls. The program decodes its pictures at start (and
// the large background again when the projector mode first asks for it), so on Linux the
// library is opened for the decoding and closed once no decoding uses it: its code then
// stays out of the running program's memory. Where the library is linked in (Windows), the
// entries are its own functions.
struct JpegLibrary {
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroyDecompress = nullptr;
    decltype(&jpeg_mem_src) memorySource = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_start_decompress) startDecompress = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_finish_decompress) finishDecompress = nullptr;
};

// The library, kept open while any holder of the pointer lives; null when it cannot be
// opened. Safe to call from several threads at once.
std::shared_ptr<const JpegLibrary> useJpegLibrary();

// Whether the library is open now (for the tests of its closing).
bool jpegLibraryIsOpen();

} // namespace teplobeh
