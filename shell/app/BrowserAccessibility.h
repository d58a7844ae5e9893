#pragma once

namespace teplobeh {

class MainWindow;

namespace browser {

// Screen readers and the keyboard in the browser. Qt 6.4's wasm platform tells a screen reader
// nothing of the widgets, so the page carries HTML controls of its own beside the canvas,
// visually hidden (web/teplobeh-page.js, window.teplobeh.access): the settings as range
// inputs, the commands as buttons, the read-outs as text and a polite live region, all with
// the texts the desktop's screen-reader support gives. They follow the window at the moments
// the desktop's Announcer speaks (a setting moved, a command given, a stage's end, the
// cycle's end, a caption), not at every tick, and using them gives the window's own commands
// and moves its own sliders, so the program's rules decide what happens.
void offerToScreenReaders(MainWindow& window);

} // namespace browser
} // namespace teplobeh
