/*
 * Holds the main window's layout as constant data, one row per control, which a single accessor
 * hands out for the window to be built from. Nothing here creates a widget: the rows give the
 * name, kind, rectangle, text and starting look of each control, and their order decides what lies
 * on top. They also describe the window before a cycle has run: Pauza is disabled, the two arrows
 * and plyn are hidden, and several read-outs show "?". Those values have to agree with each other
 * and with what the window's own code assumes at the start, because the same quantity can appear
 * in more than one row.
 */
#include "MainLayout.h"

using namespace layout;

namespace {

// Character heights of the window's fonts.
constexpr int kHeading = 21;  // headings, captions and read-outs
// Two pixels smaller than the captions above them. Label18, the unchanging "0,1 dm", uses this
// height as well, so that the lower volume looks the same as the adjustable "0,40 dm" beside it.
constexpr int kSetting = 19;  // the chosen settings
// The exponent is a label of its own, placed by hand where the unit ends. lblV2 starts at 640 and
// is 80 wide, so its right-aligned text ends at 720 and Label5 stands at 721. Label14 starts at
// 704 and is 24 wide, which puts Label17 at 728. Moving or widening a unit means moving its
// exponent too.
constexpr int kExponent = 13; // the raised "3" of dm³
// Equal to kSetting at present but used with Arial instead of the narrow font, so the axis
// captions can be resized without disturbing the settings.
constexpr int kAxis = 19;     // captions of the diagram's axes

// Designated initialisers must follow the order in which ControlRow declares its fields; a field
// left out takes its default. Controls are looked up by name, so renaming a row breaks the code
// that asks for it. For labels and buttons the text is the caption, while for pictures it names
// the picture: Image21 shows "Kom", the same as the hidden row Kom. The third track number is the
// starting position and must match its label: 1200 with "1200 K", 500 with "500 K", 400 with "0,40
// dm". The volume track begins at 101, one step above the fixed 0,1 dm, which keeps V2 larger than
// V1.
const ControlRow kRows[] = {
    {.name = "IMG", .kind = Kind::Picture, .left = 8, .top = 24, .width = 450, .height = 550, .text = "IMG"},
    {.name = "GRAF", .kind = Kind::Layer, .left = 8, .top = 24, .width = 450, .height = 550, .flags = Transparent | FixedSize},
    {.name = "Shape4", .kind = Kind::Shape, .left = 52, .top = 485, .width = 61, .height = 78, .flags = FillSilver | PenNone},
    {.name = "lblT1", .kind = Kind::Label, .left = 475, .top = 40, .width = 145, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "1200 K", .flags = FixedSize | AlignCentre},
    {.name = "lblT2", .kind = Kind::Label, .left = 639, .top = 40, .width = 145, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "500 K", .flags = FixedSize | AlignCentre},
    {.name = "Label1", .kind = Kind::Label, .left = 668, .top = 8, .width = 85, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Chladič T2"},
    {.name = "Label2", .kind = Kind::Label, .left = 504, .top = 8, .width = 87, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Ohřívač T1"},
    {.name = "pist", .kind = Kind::Picture, .left = 131, .top = 482, .width = 72, .height = 81, .text = "pist", .flags = Transparent},
    {.name = "Shape2", .kind = Kind::Shape, .left = 377, .top = 482, .width = 1, .height = 81, .flags = PenDashed},
    {.name = "Shape3", .kind = Kind::Shape, .left = 377, .top = 56, .width = 1, .height = 346, .flags = PenDashed},
    {.name = "Label3", .kind = Kind::Label, .left = 650, .top = 120, .width = 117, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Max. objem V2"},
    {.name = "lblV2", .kind = Kind::Label, .left = 640, .top = 152, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kSetting, .text = "0,40 dm", .flags = FixedSize | AlignRight},
    {.name = "Label5", .kind = Kind::Label, .left = 721, .top = 152, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3"},
    {.name = "Label4", .kind = Kind::Label, .left = 512, .top = 339, .width = 65, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Teplota:"},
    {.name = "Label6", .kind = Kind::Label, .left = 512, .top = 386, .width = 56, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Objem:"},
    {.name = "Label7", .kind = Kind::Label, .left = 512, .top = 433, .width = 39, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Tlak:"},
    {.name = "Label8", .kind = Kind::Label, .left = 512, .top = 480, .width = 51, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Práce:"},
    {.name = "txtT", .kind = Kind::Label, .left = 608, .top = 339, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "?", .flags = FixedSize | AlignRight},
    {.name = "txtV", .kind = Kind::Label, .left = 608, .top = 386, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "0,10", .flags = FixedSize | AlignRight},
    {.name = "txtP", .kind = Kind::Label, .left = 608, .top = 433, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "?", .flags = FixedSize | AlignRight},
    {.name = "txtW", .kind = Kind::Label, .left = 608, .top = 480, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "0", .flags = FixedSize | AlignRight},
    {.name = "Label13", .kind = Kind::Label, .left = 704, .top = 339, .width = 11, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "K"},
    {.name = "Label14", .kind = Kind::Label, .left = 704, .top = 386, .width = 24, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "dm"},
    {.name = "Label15", .kind = Kind::Label, .left = 704, .top = 433, .width = 36, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "MPa"},
    {.name = "Label16", .kind = Kind::Label, .left = 704, .top = 480, .width = 9, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "J"},
    {.name = "Label17", .kind = Kind::Label, .left = 728, .top = 384, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3"},
    {.name = "Label9", .kind = Kind::Label, .left = 488, .top = 568, .width = 84, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Z ohřívače"},
    {.name = "Label10", .kind = Kind::Label, .left = 600, .top = 568, .width = 93, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Do chladiče"},
    {.name = "Label11", .kind = Kind::Label, .left = 712, .top = 568, .width = 69, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Účinnost"},
    {.name = "txtVys1", .kind = Kind::Label, .left = 488, .top = 536, .width = 84, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? J", .flags = FixedSize | AlignCentre},
    {.name = "txtVys2", .kind = Kind::Label, .left = 600, .top = 536, .width = 97, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? J", .flags = FixedSize | AlignCentre},
    {.name = "txtVys3", .kind = Kind::Label, .left = 712, .top = 536, .width = 73, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? %", .flags = FixedSize | AlignCentre},
    {.name = "Image1", .kind = Kind::Picture, .left = 784, .top = 8, .width = 10, .height = 10, .text = "Image1", .flags = HandCursor},
    {.name = "Label12", .kind = Kind::Label, .left = 496, .top = 120, .width = 113, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Min. objem V1"},
    {.name = "Label18", .kind = Kind::Label, .left = 528, .top = 152, .width = 48, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "0,1 dm"},
    {.name = "Label19", .kind = Kind::Label, .left = 576, .top = 152, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3"},
    // The title is marked transparent, which a JPEG ignores: it is drawn opaque.
    {.name = "Image2", .kind = Kind::Picture, .left = 48, .top = 16, .width = 130, .height = 26, .text = "Image2", .flags = Transparent},
    {.name = "Label20", .kind = Kind::Label, .left = 8, .top = 480, .width = 21, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "T1"},
    {.name = "Label21", .kind = Kind::Label, .left = 8, .top = 544, .width = 21, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "T2"},
    {.name = "Label22", .kind = Kind::Label, .left = 568, .top = 280, .width = 84, .height = 13, .text = "Rychlost animace", .flags = Opaque},
    {.name = "plyn", .kind = Kind::Shape, .left = 240, .top = 485, .width = 65, .height = 78, .flags = FillSilver | PenNone | Hidden},
    {.name = "Shape1", .kind = Kind::Shape, .left = 123, .top = 482, .width = 1, .height = 81, .flags = PenDashed},
    {.name = "Shape5", .kind = Kind::Shape, .left = 31, .top = 485, .width = 65, .height = 14, .flags = FillSilver | PenNone},
    {.name = "sipkar", .kind = Kind::Picture, .left = 40, .top = 488, .width = 20, .height = 10, .text = "sipkar", .flags = Transparent | Hidden},
    {.name = "Shape6", .kind = Kind::Shape, .left = 32, .top = 549, .width = 65, .height = 14, .flags = FillSilver | PenNone},
    {.name = "Zaklopka3", .kind = Kind::Shape, .left = 49, .top = 498, .width = 25, .height = 5, .flags = FillBlack | Hidden},
    {.name = "Zaklopka1", .kind = Kind::Shape, .left = 47, .top = 480, .width = 5, .height = 25, .flags = FillBlack},
    {.name = "Zaklopka4", .kind = Kind::Shape, .left = 49, .top = 544, .width = 25, .height = 5, .flags = FillBlack | Hidden},
    {.name = "Zaklopka2", .kind = Kind::Shape, .left = 47, .top = 538, .width = 5, .height = 25, .flags = FillBlack},
    {.name = "sipkal", .kind = Kind::Picture, .left = 40, .top = 552, .width = 20, .height = 10, .text = "sipkal", .flags = Transparent | Hidden},
    {.name = "Label23", .kind = Kind::Label, .left = 409, .top = 412, .width = 55, .height = 22, .font = Font::Arial, .fontPixels = kAxis, .text = "V [dm]"},
    {.name = "Label24", .kind = Kind::Label, .left = 17, .top = 36, .width = 66, .height = 22, .font = Font::Arial, .fontPixels = kAxis, .text = "P [MPa]"},
    // Hidden stores: the commentary buttons copy their pictures from these.
    {.name = "Kom", .kind = Kind::Picture, .left = 144, .top = 96, .width = 94, .height = 27, .text = "Kom", .flags = Hidden},
    {.name = "KomNop", .kind = Kind::Picture, .left = 160, .top = 248, .width = 25, .height = 27, .text = "KomNop", .flags = Hidden},
    {.name = "KomCer", .kind = Kind::Picture, .left = 272, .top = 120, .width = 94, .height = 26, .text = "KomCer", .flags = Hidden},
    {.name = "KomCerNop", .kind = Kind::Picture, .left = 320, .top = 264, .width = 25, .height = 26, .text = "KomCerNop", .flags = Hidden},
    {.name = "Image21", .kind = Kind::HoverPicture, .left = 208, .top = 16, .width = 94, .height = 27, .text = "Kom", .flags = HandCursor},
    {.name = "Image22", .kind = Kind::HoverPicture, .left = 328, .top = 16, .width = 25, .height = 27, .text = "KomNop", .flags = HandCursor},

    {.name = "trcT1", .kind = Kind::TrackBar, .left = 467, .top = 64, .width = 161, .height = 45, .track = {500, 1200, 1200, 20, 20, 20}, .hint = "Zvolte teplotu ohřívače T1"},
    {.name = "trcT2", .kind = Kind::TrackBar, .left = 632, .top = 64, .width = 158, .height = 45, .track = {500, 1200, 500, 20, 20, 20}, .hint = "Zvolte teplotu chladiče T2"},
    {.name = "Button1", .kind = Kind::Button, .left = 496, .top = 240, .width = 75, .height = 25, .text = "S T A R T"},
    {.name = "trcVMax", .kind = Kind::TrackBar, .left = 629, .top = 176, .width = 158, .height = 45, .track = {101, 400, 400, 1, 2, 10}, .hint = "Zvolte objem V2"},
    {.name = "Button2", .kind = Kind::Button, .left = 598, .top = 240, .width = 75, .height = 25, .text = "Pauza", .flags = Disabled},
    {.name = "Button3", .kind = Kind::Button, .left = 704, .top = 240, .width = 75, .height = 25, .text = "Reset"},
    {.name = "trcSpeed", .kind = Kind::TrackBar, .left = 562, .top = 294, .width = 150, .height = 45, .track = {0, 2, 1, 1, 1, 1}, .hint = "Zvolte rychlost animace"},
};

} // namespace

// Moving a row changes what covers what. GRAF has the same rectangle as IMG and comes after it, so
// the transparent layer lies over the picture. sipkar comes after Shape5, whose silver fill would
// otherwise hide the arrow. Zaklopka1, 5 wide and 25 high, stands across Shape5, while the hidden
// Zaklopka3, 25 wide and 5 high, lies along its lower edge; showing one instead of the other turns
// the bar. Zaklopka2 and Zaklopka4 do the same at Shape6, along its upper edge.
std::span<const ControlRow> mainWindowLayout()
{
    // The array converts to a span that carries its length, so rows can be added or removed
    // without updating a count. kRows has static storage, so the span stays valid after the return
    // and callers may keep it; they read the rows in place and cannot change them.
    return kRows;
}
