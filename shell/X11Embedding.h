#pragma once

class QWidget;
class QWindow;

// The backdrop on X11: black painted by the server, the main window a window inside it.
//
// The backdrop is black from edge to edge of the screen. Painted by the program, that black
// needs a backing store as large as the screen, which the program fills and the server reads
// whenever the window shows. Painted by the server, as the window's background, it costs
// neither; the main window then shows its pixels from a backing store of its own size, as a
// window of its own inside the backdrop's.
namespace x11 {

// Has the server paint `window`'s native window, made here, black wherever nothing covers it.
// True where this is done (the window is on an X11 screen); false elsewhere, with no native
// window made: the program then paints it.
bool paintBackgroundBlack(QWidget* window);

// Makes `inner`'s native window, not yet shown, a child of `outer`'s. Qt goes on treating
// `inner` as a top-level window of its own (it is the active window while it has the keyboard,
// with its own backing store); the window manager never sees it.
void placeInside(QWindow* inner, QWindow* outer);

// Moves `inner`, placed inside another window, to (`x`, `y`) device pixels within it.
void moveInside(QWindow* inner, int x, int y);

// Gives the keyboard to `inner`, placed inside the active window. (Qt's own request would ask
// the window manager, which does not know the window.)
void giveKeyboard(QWindow* inner);

} // namespace x11
