#pragma once

class QImage;
class QRegion;
class QWindow;

// Puts parts of a window's backing store on an X11 screen by sending their pixels with the
// request.
//
// Qt's own flush hands the pixels to the X server in memory the two share, so before it paints
// again where the server may not have read yet, it waits for the server to answer a request. The
// animation repaints a few small parts every 10 ms, mostly where it repainted the tick before, so
// with Qt's flush every tick waited for that round trip. Pixels sent with the request are the
// server's at once: the next tick paints over them without waiting, and a tick costs a single
// write to the connection.
namespace x11 {

// Sends `area` of `pixels` (the window's pixels, `window`'s backing store, unscaled) to the
// screen. False, with nothing sent, where this cannot be done: not on X11, a window that is not
// of depth 24, or pixels of another format; the caller then flushes through Qt.
bool upload(QWindow* window, const QImage& pixels, const QRegion& area);

} // namespace x11
