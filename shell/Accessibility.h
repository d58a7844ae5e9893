#pragma once

class QWidget;

namespace teplobeh {

// How a screen reader presents a control beyond its name and description.
enum class SpokenAs {
    Plain,               // the name (or the control's own caption) and the description
    TemperatureSetting,  // a track bar in kelvins: "1200 K"
    VolumeSetting,       // a track bar in thousandths of a dm³: "0,395 dm³"
    SpeedSetting,        // the track bar of the three animation speeds, as words
    Readout,             // a label showing a number, spoken with its unit
    PictureButton,       // a clickable picture: a button with a press action
};

// What a screen reader says of one control; the texts are Czech, in UTF-8.
struct SpokenText {
    const char* name = nullptr;         // none: the control's own caption is its name
    const char* description = nullptr;
    SpokenAs as = SpokenAs::Plain;
    const char* unit = nullptr;         // read-outs: the unit that stands beside them
};

// Gives the control its Czech name and description and, where it shows a value, the
// interface that reports the value with its unit. Calling it again is harmless.
void presentToScreenReaders(QWidget* control, const SpokenText& text);

} // namespace teplobeh
