#include "X11Upload.h"

#include "PixelPainting.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QSysInfo>
#include <QWindow>

#ifdef TEPLOBEH_HAS_XCB

#include "X11Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace x11 {

namespace {

// The only layout sent here: 32 bits a pixel holding a depth-24 colour, the top byte unused,
// as Qt's backing stores of opaque windows keep it (premultiplied ARGB, the alpha byte left
// for the server to ignore, as Qt's own flush does).
constexpr uint8_t kDepth = 24;
constexpr uint8_t kBitsPerPixel = 32;
// A PutImage request's own fields ahead of its pixels.
constexpr uint32_t kPutImageHeaderBytes = 24;

// What one connection allows, and how one window is drawn on; looked up once each.
struct Target {
    xcb_connection_t* connection = nullptr;
    bool connectionUsable = false;
    uint32_t maxRequestBytes = 0;

    xcb_window_t window = 0;
    bool windowUsable = false;
    xcb_gcontext_t gc = 0;
};

// The server must take depth-24 pixels as 32-bit words in this machine's byte order, rows
// padded to 32 bits, which is how a QImage of 32 bits a pixel holds them.
bool takesRgb32(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t ourOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (!setup || setup->image_byte_order != ourOrder)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == kDepth)
            return formats.data->bits_per_pixel == kBitsPerPixel && formats.data->scanline_pad == 32;
    }
    return false;
}

// Notes whether `window` has depth 24, and if so makes a graphics context for it. One round
// trip per window.
void prepareWindow(Target& target, xcb_window_t window)
{
    xcb_connection_t* const connection = target.connection;
    if (target.gc) {
        xcb_free_gc(connection, target.gc);
        target.gc = 0;
    }
    target.window = window;
    target.windowUsable = false;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return;
    const bool depth24 = geometry->depth == kDepth;
    std::free(geometry);
    if (!depth24)
        return;
    target.gc = xcb_generate_id(connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection, target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    target.windowUsable = true;
}

Target* targetFor(QWindow* window)
{
    static Target target;
    xcb_connection_t* const connection = x11::connection();
    if (!connection || !window)
        return nullptr;
    if (target.connection != connection) {
        target = Target{};
        target.connection = connection;
        target.connectionUsable = takesRgb32(connection);
        target.maxRequestBytes = xcb_get_maximum_request_length(connection) * 4;
    }
    if (!target.connectionUsable)
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (target.window != id)
        prepareWindow(target, id);
    return target.windowUsable ? &target : nullptr;
}

} // namespace

bool upload(QWindow* window, const QImage& pixels, const QRegion& area)
{
    const QImage::Format format = pixels.format();
    if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) ||
        pixels.devicePixelRatio() != 1.0)
        return false;
    Target* target = targetFor(window);
    if (!target)
        return false;
    const uint32_t requestRoom = target->maxRequestBytes > kPutImageHeaderBytes
                                     ? target->maxRequestBytes - kPutImageHeaderBytes
                                     : 0;
    if (area.isEmpty())
        return false;
    // A row that does not fit one request would have to be cut; Qt's flush knows how.
    const int widest = std::max_element(area.begin(), area.end(), [](const QRect& a, const QRect& b) {
                           return a.width() < b.width();
                       })->width();
    if (static_cast<uint32_t>(widest) * 4 > requestRoom)
        return false;
    const pixels::ConstRows from(pixels);
    std::vector<uint8_t> rows;
    for (const QRect& rect : area) {
        const QRect part = rect & pixels.rect();
        if (part.isEmpty())
            continue;
        const auto rowBytes = static_cast<uint32_t>(part.width()) * 4;
        const int rowsPerRequest = static_cast<int>(requestRoom / rowBytes);
        for (int top = part.top(); top <= part.bottom(); top += rowsPerRequest) {
            const int height = std::min(rowsPerRequest, part.bottom() + 1 - top);
            rows.resize(static_cast<size_t>(rowBytes) * height);
            for (int y = 0; y < height; ++y) {
                std::memcpy(rows.data() + static_cast<size_t>(rowBytes) * y, from[top + y] + part.left(), rowBytes);
            }
            xcb_put_image(target->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target->window, target->gc,
                          static_cast<uint16_t>(part.width()), static_cast<uint16_t>(height),
                          static_cast<int16_t>(part.left()), static_cast<int16_t>(top), 0, kDepth,
                          static_cast<uint32_t>(rows.size()), rows.data());
        }
    }
    xcb_flush(target->connection);
    return true;
}

} // namespace x11

#else

namespace x11 {

bool upload(QWindow*, const QImage&, const QRegion&)
{
    return false;
}

} // namespace x11

#endif
