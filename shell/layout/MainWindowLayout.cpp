// The main window as it looks: every control's place, size, look and spoken name, once.
#include "shell/layout/LayoutTable.h"

#include "model/CycleParameters.h"
#include "views/DiagramMapping.h"
#include "views/DiagramRaster.h"

#include <algorithm>
#include <string_view>

namespace teplobeh::layout {

using C = MainWindowControls;

namespace {

// Character heights of the window's fonts.
constexpr int kHeading = 21;  // headings, captions and read-outs
// The builder hands these heights to QFont::setPixelSize, so they are pixels like the rows' places
// and sizes, not points that change with the screen's resolution. A larger value needs a look at
// the fixed-size rows that use it, whose boxes do not grow with their text.
constexpr int kSetting = 19;  // the chosen settings
// The labels show plain text, which has no superscript, so the 3 is a label of its own. Beside the
// two settings it shares the value's top (152) and looks raised only because it is smaller; beside
// the read-out's unit it lies two pixels higher, 384 against 386. Moving a value means moving its
// exponent too: smallestVolumeText ends at 528 + 48 = 576, where its exponent begins.
constexpr int kExponent = 13; // the raised "3" of dm³
// Equal to kSetting at present, but used with Arial in the two axis captions, so either height can
// change without the other.
constexpr int kAxis = 19;     // captions of the diagram's axes


// The builder raises each control as it makes it, so a row moved up may vanish under a later one:
// heatInArrow (40 to 60 across, 488 to 498 down) must follow heaterPipe (31 to 96, 485 to 499),
// which would cover it. The rows also hold the starting state, and the texts have to agree with
// the track bars' positions: 1200 with "1200 K", 500 with "500 K", 400 with "0,40 dm". The
// initialisers must keep the order of ControlRow's fields. The builder fits a label without
// FixedSize to its text and ignores the row's width and height.
const ControlRow kRows[] = {
    {.name = "background", .kind = Kind::Picture, .left = diagram::kLayerLeft, .top = diagram::kLayerTop, .width = diagram::kLayerWidth, .height = diagram::kLayerHeight, .text = "IMG", .spoken = {.as = SpokenAs::Decoration}, .member = &C::background},
    {.name = "diagramLayer", .kind = Kind::Layer, .left = diagram::kLayerLeft, .top = diagram::kLayerTop, .width = diagram::kLayerWidth, .height = diagram::kLayerHeight, .flags = Transparent | FixedSize,
     .spoken = {"p–V diagram", "Průběh cyklu v diagramu tlaku a objemu", SpokenAs::Picture}, .member = &C::diagramLayer},
    {.name = "restingGas", .kind = Kind::Shape, .left = 52, .top = 485, .width = 61, .height = 78, .flags = FillSilver | PenNone, .spoken = {"Plyn ve válci", nullptr, SpokenAs::Picture}, .member = &C::restingGas},
    {.name = "heaterTemperatureText", .kind = Kind::Label, .left = 475, .top = 40, .width = 145, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "1200 K", .flags = FixedSize | AlignCentre,
     .spoken = {"Zvolená teplota ohřívače T1", nullptr, SpokenAs::Readout, "K"}, .member = &C::heaterTemperatureText},
    {.name = "coolerTemperatureText", .kind = Kind::Label, .left = 639, .top = 40, .width = 145, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "500 K", .flags = FixedSize | AlignCentre,
     .spoken = {"Zvolená teplota chladiče T2", nullptr, SpokenAs::Readout, "K"}, .member = &C::coolerTemperatureText},
    {.name = "coolerHeading", .kind = Kind::Label, .left = 668, .top = 8, .width = 85, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Chladič T2"},
    {.name = "heaterHeading", .kind = Kind::Label, .left = 504, .top = 8, .width = 87, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Ohřívač T1"},
    {.name = "piston", .kind = Kind::Picture, .left = 131, .top = 482, .width = 72, .height = 81, .text = "pist", .flags = Transparent, .spoken = {"Píst", nullptr, SpokenAs::Picture}, .member = &C::piston},
    {.name = "v2MarkCylinder", .kind = Kind::Shape, .left = 377, .top = 482, .width = 1, .height = 81, .flags = PenDashed, .spoken = {"Značka největšího objemu V2 na válci", nullptr, SpokenAs::Picture}, .member = &C::v2MarkCylinder},
    {.name = "v2MarkDiagram", .kind = Kind::Shape, .left = 377, .top = 56, .width = 1, .height = 346, .flags = PenDashed, .spoken = {"Značka největšího objemu V2 v diagramu", nullptr, SpokenAs::Picture}, .member = &C::v2MarkDiagram},
    {.name = "largestVolumeHeading", .kind = Kind::Label, .left = 650, .top = 120, .width = 117, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Max. objem V2"},
    {.name = "largestVolumeText", .kind = Kind::Label, .left = 640, .top = 152, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kSetting, .text = "0,40 dm", .flags = FixedSize | AlignRight,
     .spoken = {"Zvolený největší objem V2", nullptr, SpokenAs::Readout, "dm³"}, .member = &C::largestVolumeText},
    {.name = "largestVolumeExponent", .kind = Kind::Label, .left = 721, .top = 152, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "temperatureCaption", .kind = Kind::Label, .left = 512, .top = 339, .width = 65, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Teplota:", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "volumeCaption", .kind = Kind::Label, .left = 512, .top = 386, .width = 56, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Objem:", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "pressureCaption", .kind = Kind::Label, .left = 512, .top = 433, .width = 39, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Tlak:", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "workCaption", .kind = Kind::Label, .left = 512, .top = 480, .width = 51, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Práce:", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "temperatureReadout", .kind = Kind::Label, .left = 608, .top = 339, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "?", .flags = FixedSize | AlignRight | Opaque,
     .spoken = {"Teplota", nullptr, SpokenAs::Readout, "K"}, .member = &C::temperatureReadout},
    {.name = "volumeReadout", .kind = Kind::Label, .left = 608, .top = 386, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "0,10", .flags = FixedSize | AlignRight | Opaque,
     .spoken = {"Objem", nullptr, SpokenAs::Readout, "dm³"}, .member = &C::volumeReadout},
    {.name = "pressureReadout", .kind = Kind::Label, .left = 608, .top = 433, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "?", .flags = FixedSize | AlignRight | Opaque,
     .spoken = {"Tlak", nullptr, SpokenAs::Readout, "MPa"}, .member = &C::pressureReadout},
    {.name = "workReadout", .kind = Kind::Label, .left = 608, .top = 480, .width = 80, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "0", .flags = FixedSize | AlignRight | Opaque,
     .spoken = {"Práce", nullptr, SpokenAs::Readout, "J"}, .member = &C::workReadout},
    {.name = "temperatureUnit", .kind = Kind::Label, .left = 704, .top = 339, .width = 11, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "K", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "volumeUnit", .kind = Kind::Label, .left = 704, .top = 386, .width = 24, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "dm", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "pressureUnit", .kind = Kind::Label, .left = 704, .top = 433, .width = 36, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "MPa", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "workUnit", .kind = Kind::Label, .left = 704, .top = 480, .width = 9, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "J", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "volumeUnitExponent", .kind = Kind::Label, .left = 728, .top = 384, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "heatFromHeaterCaption", .kind = Kind::Label, .left = 488, .top = 568, .width = 84, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Z ohřívače", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "heatToCoolerCaption", .kind = Kind::Label, .left = 600, .top = 568, .width = 93, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Do chladiče", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "efficiencyCaption", .kind = Kind::Label, .left = 712, .top = 568, .width = 69, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Účinnost", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "heatFromHeater", .kind = Kind::Label, .left = 488, .top = 536, .width = 84, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? J", .flags = FixedSize | AlignCentre,
     .spoken = {"Teplo z ohřívače", nullptr, SpokenAs::Readout, "J"}, .member = &C::heatFromHeater},
    {.name = "heatToCooler", .kind = Kind::Label, .left = 600, .top = 536, .width = 97, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? J", .flags = FixedSize | AlignCentre,
     .spoken = {"Teplo do chladiče", nullptr, SpokenAs::Readout, "J"}, .member = &C::heatToCooler},
    {.name = "efficiency", .kind = Kind::Label, .left = 712, .top = 536, .width = 73, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "? %", .flags = FixedSize | AlignCentre,
     .spoken = {"Účinnost", nullptr, SpokenAs::Readout, "%"}, .member = &C::efficiency},
    {.name = "closeBox", .kind = Kind::Picture, .left = 784, .top = 8, .width = 10, .height = 10, .text = "Image1", .flags = HandCursor,
     .spoken = {.name = "Zavřít", .description = "Ukončí program (klávesa Ctrl+Q)", .as = SpokenAs::PictureButton}, .member = &C::closeBox, .command = Command::Close},
    {.name = "smallestVolumeHeading", .kind = Kind::Label, .left = 496, .top = 120, .width = 113, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "Min. objem V1"},
    {.name = "smallestVolumeText", .kind = Kind::Label, .left = 528, .top = 152, .width = 48, .height = 23, .font = Font::Narrow, .fontPixels = kSetting, .text = "0,1 dm",
     .spoken = {"Nejmenší objem V1", nullptr, SpokenAs::Readout, "dm³"}, .member = &C::smallestVolumeText},
    {.name = "smallestVolumeExponent", .kind = Kind::Label, .left = 576, .top = 152, .width = 6, .height = 16, .font = Font::Narrow, .fontPixels = kExponent, .text = "3", .spoken = {.as = SpokenAs::Decoration}},
    // Marked transparent, which a JPEG ignores: the title is drawn opaque.
    {.name = "titlePicture", .kind = Kind::Picture, .left = 48, .top = 16, .width = 130, .height = 26, .text = "Image2", .flags = Transparent, .spoken = {"Teploběh", nullptr, SpokenAs::Picture}, .member = &C::titlePicture},
    {.name = "heaterPipeLabel", .kind = Kind::Label, .left = 8, .top = 480, .width = 21, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "T1", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "coolerPipeLabel", .kind = Kind::Label, .left = 8, .top = 544, .width = 21, .height = 25, .font = Font::Narrow, .fontPixels = kHeading, .text = "T2", .spoken = {.as = SpokenAs::Decoration}},
    {.name = "animationSpeedHeading", .kind = Kind::Label, .left = 568, .top = 280, .width = 84, .height = 13, .text = "Rychlost animace", .flags = Opaque},
    {.name = "movingGas", .kind = Kind::Shape, .left = 240, .top = 485, .width = 65, .height = 78, .flags = FillSilver | PenNone | Hidden, .spoken = {.as = SpokenAs::Decoration}, .member = &C::movingGas},
    {.name = "v1Mark", .kind = Kind::Shape, .left = 123, .top = 482, .width = 1, .height = 81, .flags = PenDashed, .spoken = {"Značka nejmenšího objemu V1", nullptr, SpokenAs::Picture}, .member = &C::v1Mark},
    {.name = "heaterPipe", .kind = Kind::Shape, .left = 31, .top = 485, .width = 65, .height = 14, .flags = FillSilver | PenNone, .spoken = {"Potrubí od ohřívače T1", nullptr, SpokenAs::Picture}},
    {.name = "heatInArrow", .kind = Kind::Picture, .left = 40, .top = 488, .width = 20, .height = 10, .text = "sipkar", .flags = Transparent | Hidden, .spoken = {"Teplo z ohřívače do plynu", nullptr, SpokenAs::Picture}, .member = &C::heatInArrow},
    {.name = "coolerPipe", .kind = Kind::Shape, .left = 32, .top = 549, .width = 65, .height = 14, .flags = FillSilver | PenNone, .spoken = {"Potrubí do chladiče T2", nullptr, SpokenAs::Picture}},
    {.name = "heaterValveOpen", .kind = Kind::Shape, .left = 49, .top = 498, .width = 25, .height = 5, .flags = FillBlack | Hidden, .spoken = {"Ventil ohřívače otevřený", nullptr, SpokenAs::Picture}, .member = &C::heaterValveOpen},
    {.name = "heaterValveClosed", .kind = Kind::Shape, .left = 47, .top = 480, .width = 5, .height = 25, .flags = FillBlack, .spoken = {"Ventil ohřívače zavřený", nullptr, SpokenAs::Picture}, .member = &C::heaterValveClosed},
    {.name = "coolerValveOpen", .kind = Kind::Shape, .left = 49, .top = 544, .width = 25, .height = 5, .flags = FillBlack | Hidden, .spoken = {"Ventil chladiče otevřený", nullptr, SpokenAs::Picture}, .member = &C::coolerValveOpen},
    {.name = "coolerValveClosed", .kind = Kind::Shape, .left = 47, .top = 538, .width = 5, .height = 25, .flags = FillBlack, .spoken = {"Ventil chladiče zavřený", nullptr, SpokenAs::Picture}, .member = &C::coolerValveClosed},
    {.name = "heatOutArrow", .kind = Kind::Picture, .left = 40, .top = 552, .width = 20, .height = 10, .text = "sipkal", .flags = Transparent | Hidden, .spoken = {"Teplo z plynu do chladiče", nullptr, SpokenAs::Picture}, .member = &C::heatOutArrow},
    {.name = "volumeAxisCaption", .kind = Kind::Label, .left = 409, .top = 412, .width = 55, .height = 22, .font = Font::Arial, .fontPixels = kAxis, .text = "V [dm]", .spoken = {"Osa objemu V v dm³"}},
    {.name = "pressureAxisCaption", .kind = Kind::Label, .left = 17, .top = 36, .width = 66, .height = 22, .font = Font::Arial, .fontPixels = kAxis, .text = "P [MPa]", .spoken = {"Osa tlaku p v MPa"}},
    // Red while the pointer is over them; the highlighted pictures are one pixel lower.
    {.name = "commentaryPlay", .kind = Kind::HoverPicture, .left = 208, .top = 16, .width = 94, .height = 27, .text = "Kom", .hoverPicture = "KomCer", .flags = HandCursor,
     .spoken = {.name = "Komentář", .description = "Přehraje mluvený komentář s titulky (klávesa Ctrl+K); titulky vypne a zapne klávesa Ctrl+T", .as = SpokenAs::PictureButton}, .member = &C::commentaryPlay, .command = Command::PlayCommentary},
    {.name = "commentaryStop", .kind = Kind::HoverPicture, .left = 328, .top = 16, .width = 25, .height = 27, .text = "KomNop", .hoverPicture = "KomCerNop", .flags = HandCursor,
     .spoken = {.name = "Zastavit komentář", .description = "Zastaví mluvený komentář (klávesa Esc)", .as = SpokenAs::PictureButton}, .member = &C::commentaryStop, .command = Command::StopCommentary},

    {.name = "heaterTemperature", .kind = Kind::TrackBar, .left = 467, .top = 64, .width = 161, .height = 45, .track = {500, 1200, 1200, 20, 20, 20},
     .spoken = {.name = "Teplota ohřívače T1", .description = "Zvolte teplotu ohřívače T1", .as = SpokenAs::TemperatureSetting, .labelledBy = "heaterHeading"}, .member = &C::heaterTemperature},
    {.name = "coolerTemperature", .kind = Kind::TrackBar, .left = 632, .top = 64, .width = 158, .height = 45, .track = {500, 1200, 500, 20, 20, 20},
     .spoken = {.name = "Teplota chladiče T2", .description = "Zvolte teplotu chladiče T2", .as = SpokenAs::TemperatureSetting, .labelledBy = "coolerHeading"}, .member = &C::coolerTemperature},
    {.name = "startButton", .kind = Kind::Button, .left = 496, .top = 240, .width = 75, .height = 25,
     .spoken = {"Start", "Spustí cyklus se zvolenými hodnotami"}, .member = &C::startButton, .command = Command::Start},
    {.name = "largestVolume", .kind = Kind::TrackBar, .left = 629, .top = 176, .width = 158, .height = 45, .track = {101, 400, 400, 1, 2, 10},
     .spoken = {.name = "Největší objem V2", .description = "Zvolte objem V2", .as = SpokenAs::VolumeSetting, .labelledBy = "largestVolumeHeading"}, .member = &C::largestVolume},
    // Its caption changes between "Pauza" and "Pokračovat"; that is the name a reader says.
    {.name = "pauseButton", .kind = Kind::Button, .left = 598, .top = 240, .width = 75, .height = 25, .flags = Disabled,
     .spoken = {nullptr, "Pozastaví běžící cyklus, nebo v něm pokračuje"}, .member = &C::pauseButton, .command = Command::PauseOrContinue},
    {.name = "resetButton", .kind = Kind::Button, .left = 704, .top = 240, .width = 75, .height = 25,
     .spoken = {"Reset", "Zastaví cyklus a vrátí výchozí nastavení"}, .member = &C::resetButton, .command = Command::Reset},
    {.name = "animationSpeed", .kind = Kind::TrackBar, .left = 562, .top = 294, .width = 150, .height = 45, .track = {0, 2, 1, 1, 1, 1},
     .spoken = {.name = "Rychlost animace", .description = "Zvolte rychlost animace", .as = SpokenAs::SpeedSetting, .labelledBy = "animationSpeedHeading"}, .member = &C::animationSpeed},
};

} // namespace

// The span views the table itself, which has static storage, so it and references to its rows may
// be kept for as long as the program runs. The boxes computed below read the same rows, so they
// follow a control that is moved here.
std::span<const ControlRow> mainWindowRows()
{
    // The length comes from the array's type; a row added to the table needs no count changed.
    return kRows;
}

namespace {

// Free pixels between a caption band and the controls around it.
constexpr int kCaptionBandGap = 2;

// Finds a row by its object name, going through the table from the start, and gives the row
// itself, not a copy. The name must be one that stands in kRows, spelled exactly as there:
// renaming a row means renaming it in captionBand() and ledgerOverlay() as well, and the compiler
// does not notice a difference. With two rows of one name, the lower in the stacking order would
// be found.
const ControlRow& row(std::string_view name)
{
    // A string_view compares characters, where two plain char pointers would compare addresses.
    // The whole name has to match: heaterTemperatureText stands before heaterTemperature in the
    // table, and a comparison of beginnings would give that label, whose track range is all zeros,
    // instead of the track bar.
    return *std::find_if(std::begin(kRows), std::end(kRows),
                         [name](const ControlRow& r) { return name == r.name; });
}

} // namespace

// Works out the band from the table rather than from fixed numbers: its top from the title and the
// commentary buttons, its right edge from the T1 track bar, its bottom from the highest curve the
// track bar's range allows. With the present rows it starts at (0, 45) and is 465 wide. The
// pressure axis's caption is not among the controls that bound it: by its row that caption reaches
// from 36 down to 58, and it does not push the band lower.
Box captionBand()
{
    // The highest pressure is the starting one at the highest T1, at V1.
    const ControlRow& heater = row("heaterTemperature");
    // The diagram's y counts from the top of its layer, so the layer's own top is added to get
    // window pixels. Window y grows downwards, so taking kCurveReach away moves the limit up,
    // leaving that much room above the curve's computed point. The temperature is the track bar's
    // maximum, 1200, not its position: the band must suit any T1 that can be chosen, and a wider
    // range in the table moves it by itself.
    const int curveTop = diagram::kLayerTop + diagram::yOfPressure(startingPressure(heater.track.maximum))
                         - kCurveReach;
    int top = 0;
    // Top plus height is the first pixel row below a control, and the largest of them clears all
    // three: 16 + 26 = 42 for the title, 16 + 27 = 43 for each button, so 43. The heights are
    // those in the table, not those of the loaded pictures, so a taller picture needs its row
    // changed too.
    for (const char* above : {"titlePicture", "commentaryPlay", "commentaryStop"})
        top = std::max(top, row(above).top + row(above).height);
    // From 43 to 45: pixel rows 43 and 44 stay free under the buttons.
    top += kCaptionBandGap;
    // The T1 track bar reaches further left than the other settings (467, against 475 for the
    // temperature above it), so keeping clear of it keeps clear of them all. This gives 467 - 2 =
    // 465.
    const int right = heater.left - kCaptionBandGap;
    // A Box holds a width and a height, not a right and a bottom edge. The band begins at x = 0,
    // so its right edge is also its width; the height is what remains between top and the gap
    // above the curve. Were curveTop 100, it would be 100 - 2 - 45 = 53, and the band would end at
    // 98. The height is positive only while curveTop is greater than 47.
    return {0, top, right, curveTop - kCaptionBandGap - top};
}

// Takes everything to the right of the volume axis's caption, over the full height of the window.
// With the present rows that is 336 by 598 pixels at (464, 0), which just takes in the leftmost
// setting, the T1 track bar at 467.
Box ledgerOverlay()
{
    const ControlRow& axis = row("volumeAxisCaption");
    // This is 409 + 55 = 464, the first pixel column after the caption. The caption has no
    // FixedSize, so on the screen it is as wide as its text; here the row's width counts, and a
    // longer caption or another font needs that number changed by hand.
    const int left = axis.left + axis.width;
    // The width is what is left of the window, 800 - 464 = 336, so the panel ends exactly at the
    // right edge wherever the caption is moved.
    return {left, 0, kWindowWidth - left, kWindowHeight};
}

} // namespace teplobeh::layout
