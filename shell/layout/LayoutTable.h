#pragma once

#include "shell/accessibility/Accessibility.h"
#include "shell/window/Commands.h"
#include "shell/window/MainWindowControls.h"

#include <span>
#include <variant>

class QWidget;

// A window described as data: one row per control, in stacking order (each row is drawn over
// the rows before it). The builder turns the rows into Qt widgets and stores each one that the
// program works with in its typed member of MainWindowControls.
namespace teplobeh::layout {

// The main window's client area; it has no frame, so this is its whole size.
inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 598;
// The window's default font (the family defaultFontFamily() names), used by the buttons, the
// track bars and the speed heading.
inline constexpr int kWindowFontPixels = 11;

enum class Kind {
    Picture,       // PictureControl
    HoverPicture,  // HoverPictureButton
    Layer,         // LayerControl: shows an image painted at run time
    Shape,         // ShapeControl
    Label,         // QLabel
    TrackBar,      // QSlider
    Button,        // QPushButton
};

enum class Font {
    Window,  // the window's own font, inherited
    Narrow,  // "Arial Narrow" or its substitute
    Arial,
};

enum Flag : unsigned {
    NoFlags = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Transparent = 1u << 2,   // picture: a bitmap leaves out its bottom-left colour
    HandCursor = 1u << 3,
    FixedSize = 1u << 4,     // keeps the row's size instead of fitting its content
    AlignCentre = 1u << 5,
    AlignRight = 1u << 6,
    Opaque = 1u << 7,        // label: paints the window colour behind its text
    FillSilver = 1u << 8,
    FillBlack = 1u << 9,
    PenNone = 1u << 10,
    PenDashed = 1u << 11,
};

struct TrackRange {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int lineStep = 1;   // arrow keys
    int pageStep = 1;   // page keys and clicks beside the thumb
    int frequency = 1;  // tick marks at every multiple, counted from the minimum
};

// The member a row's widget is stored in; none for decorations.
using Member = std::variant<std::monostate,
                            PictureControl* MainWindowControls::*,
                            HoverPictureButton* MainWindowControls::*,
                            LayerControl* MainWindowControls::*,
                            ShapeControl* MainWindowControls::*,
                            QLabel* MainWindowControls::*,
                            QSlider* MainWindowControls::*,
                            QPushButton* MainWindowControls::*>;

struct ControlRow {
    const char* name;            // the object name; the test scripts know controls by it too
    Kind kind;
    int left;
    int top;
    int width;
    int height;
    Font font = Font::Window;
    int fontPixels = 0;          // character height; 0 keeps the window's font
    const char* text = nullptr;  // label text or the picture's name (a button's caption is its command's)
    const char* hoverPicture = nullptr;  // hover picture: its picture under the pointer
    unsigned flags = NoFlags;
    TrackRange track = {};
    SpokenText spoken = {};    // what a screen reader says of the control
    Member member = {};
    Command command = Command::None;  // what a click on it (button, picture) does
};

// Every control of the main window, in stacking order: pictures, shapes and labels from the
// bottom up, then the track bars and buttons above all of them, in tab order.
std::span<const ControlRow> mainWindowRows();

// Where a caption of the commentary may lie over the window, in window pixels, where the screen
// has no room for it below: the top of the diagram, above the highest point a cycle's curve
// can reach, below the title and the commentary buttons and left of the settings. It hides no
// part of the cylinder, the cycle, a setting, a read-out, a result or a button.
struct Box {
    int left;
    int top;
    int width;
    int height;
};
Box captionBand();

// Where the energy-ledger panel lies over the window where the screen has no room for it
// beside the window: the right column, from the volume axis's caption to the window's right
// edge, as high as the window. It hides the settings, the read-outs and the results, never
// the diagram or the cylinder.
Box ledgerOverlay();

} // namespace teplobeh::layout
