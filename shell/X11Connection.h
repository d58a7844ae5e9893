#pragma once

// The program's connection to its X server, through Qt; only where the program is built with
// xcb (TEPLOBEH_HAS_XCB).
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace x11 {

// Null where the program does not run on X11 (Wayland, no application yet).
inline xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace x11
