#pragma once

#include <QChar>
#include <QString>

namespace teplobeh {

// What a screen reader says for the value of a setting or a read-out. The window shows units
// as separate labels (and the cube as a raised "3"), which a screen reader would read as loose
// words; these texts put the number and its unit together.

// A temperature setting: "1200 K".
QString temperatureSettingValue(int kelvins);

// The largest volume from the bar's position in thousandths of a dm³: "0,395 dm³". All three
// decimals are spoken, since one arrow key moves the bar by one thousandth.
QString volumeSettingValue(int thousandths, QChar decimalSeparator);

// The animation speed level 0–2 as a word: "pomalá", "střední", "rychlá".
QString speedSettingValue(int level);

// A read-out: its text as shown with the unit that stands beside it ("3,60" → "3,60 MPa"). A
// text that already ends with the unit keeps it; the placeholder "?" of a value not yet known
// is spoken as "nezjištěno", which fits after any caption ("Teplo z ohřívače nezjištěno").
QString readoutValue(const QString& shownText, const QString& unit);

} // namespace teplobeh
