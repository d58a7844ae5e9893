#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace teplobeh {

// libjpeg's default error handling prints and calls exit(). Installed as the error manager,
// this leaves the library by longjmp instead, with the message kept for an exception
// raised outside the library's frames.
struct JpegErrorTrap {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};

    static void leaveOnError(j_common_ptr cinfo)
    {
        auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, trap->message);
        std::longjmp(trap->jump, 1);
    }
};

} // namespace teplobeh
