#include "X11Embedding.h"

#include <QWidget>
#include <QWindow>

#ifdef TEPLOBEH_HAS_XCB

#include "X11Connection.h"

namespace x11 {

namespace {

xcb_window_t idOf(QWindow* window)
{
    return static_cast<xcb_window_t>(window->winId());
}

} // namespace

bool paintBackgroundBlack(QWidget* window)
{
    xcb_connection_t* const connection = x11::connection();
    if (!connection || !window)
        return false;
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const uint32_t black = screen->black_pixel;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &black);
    // Already shown, it turns black now; otherwise it is black from the moment it shows.
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0);
    xcb_flush(connection);
    return true;
}

void placeInside(QWindow* inner, QWindow* outer)
{
    xcb_connection_t* const connection = x11::connection();
    if (!connection || !inner || !outer)
        return;
    xcb_reparent_window(connection, idOf(inner), idOf(outer), 0, 0);
    xcb_flush(connection);
}

void moveInside(QWindow* inner, int x, int y)
{
    xcb_connection_t* const connection = x11::connection();
    if (!connection || !inner)
        return;
    const uint32_t position[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(connection, idOf(inner), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection);
}

void giveKeyboard(QWindow* inner)
{
    xcb_connection_t* const connection = x11::connection();
    if (!connection || !inner)
        return;
    // Asked at the current time: the window manager gave the outer window the keyboard later
    // than any event Qt has seen, and a request of an earlier time would be ignored.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, idOf(inner), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace x11

#else

namespace x11 {

bool paintBackgroundBlack(QWidget*)
{
    return false;
}

void placeInside(QWindow*, QWindow*) {}

void moveInside(QWindow*, int, int) {}

void giveKeyboard(QWindow*) {}

} // namespace x11

#endif
