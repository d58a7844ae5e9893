#pragma once

class QAction;
class QLabel;
class QWidget;

namespace teplobeh {

// How a screen reader presents a control beyond its name and description.
//
// Qt 6.4's AT-SPI bridge hands a client a control's name, description, role, states, the bare
// number of a slider and its actions, but no value text and, for a label, no text interface.
// So whatever must be heard with a unit ("1200 K") is part of the name.
enum class SpokenAs {
    Plain,               // the name (or the control's own caption) and the description
    TemperatureSetting,  // a track bar in kelvins: "Teplota ohřívače T1 1200 K"
    VolumeSetting,       // a track bar in thousandths of a dm³: "… 0,395 dm³"
    SpeedSetting,        // the track bar of the three animation speeds, as words
    Readout,             // a label showing a number: "Tlak 3,60 MPa"
    PictureButton,       // a clickable picture: a button with a press action
    Picture,             // a picture that carries meaning: an image with a name
    Decoration,          // drawn for the eye only (units, raised "3", captions said by others)
};

// What a screen reader says of one control; the texts are Czech, in UTF-8.
struct SpokenText {
    const char* name = nullptr;         // none: the control's own caption is its name
    const char* description = nullptr;
    SpokenAs as = SpokenAs::Plain;
    const char* unit = nullptr;         // read-outs: the unit that stands beside them
    const char* labelledBy = nullptr;   // object name of the label on screen that names it
};

// Gives the control its Czech name and description and, where it shows a value, the
// interface that reports the value with its unit. A picture button's press gives `command`,
// whose key is its key binding (the description names the key, so a reader hears it).
// Calling it again is harmless.
void presentToScreenReaders(QWidget* control, const SpokenText& text, QAction* command = nullptr);

// The program's main window: a frame named by its title, listing only the controls that are
// not decorations.
void presentAsMainWindow(QWidget* window);

// A widget that the window holding `window` shows on its behalf, met by a screen reader as
// one of `window`'s children: a label (the commentary's caption), each new text of which is
// heard; a push button (the ledger panel's); any other as a pane with what it holds (the
// ledger panel), while it is on the screen.
void presentAsPartOf(QWidget* widget, QWidget* window);

// A window a screen reader should not meet at all (the black backdrop behind the program).
void hideFromScreenReaders(QWidget* window);

// Tells screen readers that `window`, held inside another top-level window, became active or
// inactive with it.
void announceActivation(QWidget* window);

} // namespace teplobeh
