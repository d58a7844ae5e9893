#pragma once

class QWidget;

namespace teplobeh {

// Lets a screen reader follow the main window: every setting, command and read-out gets a
// Czech name (and, where it helps, a description), the track bars and the read-outs report
// their values with units, and the picture buttons act as buttons. Controls are found by
// their object names, so this runs once the window's controls exist; calling it again is
// harmless.
void setUpAccessibility(QWidget* form1);

} // namespace teplobeh
