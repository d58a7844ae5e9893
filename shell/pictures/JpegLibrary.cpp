/*
 * Hands out libjpeg's entry points as a reference-counted table, so the last holder to let go ends
 * its use. A request takes the mutex, shares the table if a holder still lives, and otherwise
 * builds one, from dlopen and dlsym or from the linked functions, as the build chooses. Only a
 * weak pointer stays here, so callers must keep theirs while they call through the table.
 */
#include "JpegLibrary.h"

#include <mutex>

#if defined(TEPLOBEH_OPEN_JPEG_AT_RUN_TIME)
#include <dlfcn.h>
#endif

namespace teplobeh {

namespace {

#if defined(TEPLOBEH_OPEN_JPEG_AT_RUN_TIME)

// The library the headers describe: libjpeg-turbo's libjpeg 6.2 interface.
static_assert(JPEG_LIB_VERSION == 62, "the library name below is that of the 6.2 interface");
constexpr const char* kLibraryName = "libjpeg.so.62";

struct OpenedLibrary : JpegLibrary {
    void* handle = nullptr;
    // Runs although JpegLibrary has no virtual destructor: make_shared remembers the type it
    // built, even when the last pointer is to the base.
    ~OpenedLibrary()
    {
        if (handle)
            ::dlclose(handle);
    }
};

template <typename Entry>
bool find(void* handle, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(::dlsym(handle, name));
    return entry != nullptr;
}

std::shared_ptr<const JpegLibrary> openLibrary()
{
    auto library = std::make_shared<OpenedLibrary>();
    library->handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library->handle)
        return nullptr;
    OpenedLibrary& l = *library;
    const bool complete = find(l.handle, "jpeg_std_error", l.stdError) &&
                          find(l.handle, "jpeg_CreateDecompress", l.createDecompress) &&
                          find(l.handle, "jpeg_destroy_decompress", l.destroyDecompress) &&
                          find(l.handle, "jpeg_mem_src", l.memorySource) &&
                          find(l.handle, "jpeg_read_header", l.readHeader) &&
                          find(l.handle, "jpeg_start_decompress", l.startDecompress) &&
                          find(l.handle, "jpeg_read_scanlines", l.readScanlines) &&
                          find(l.handle, "jpeg_finish_decompress", l.finishDecompress);
    // Returning drops the only pointer, which closes the handle again.
    if (!complete)
        return nullptr;
    return library;
}

#else

std::shared_ptr<const JpegLibrary> openLibrary()
{
    static const JpegLibrary linked{&jpeg_std_error, &jpeg_CreateDecompress, &jpeg_destroy_decompress,
                                    &jpeg_mem_src, &jpeg_read_header, &jpeg_start_decompress,
                                    &jpeg_read_scanlines, &jpeg_finish_decompress};
    // The table is static, so the deleter frees nothing; the count still lets openedLibrary
    // expire.
    return std::shared_ptr<const JpegLibrary>(&linked, [](const JpegLibrary*) {});
}

#endif

std::mutex openingMutex;
std::weak_ptr<const JpegLibrary> openedLibrary;

} // namespace

std::shared_ptr<const JpegLibrary> useJpegLibrary()
{
    const std::lock_guard<std::mutex> lock(openingMutex);
    std::shared_ptr<const JpegLibrary> library = openedLibrary.lock();
    if (!library) {
        library = openLibrary();
        // A failed opening stores null here, so the next call tries again.
        openedLibrary = library;
    }
    return library;
}

bool jpegLibraryIsOpen()
{
    const std::lock_guard<std::mutex> lock(openingMutex);
    return !openedLibrary.expired();
}

} // namespace teplobeh
