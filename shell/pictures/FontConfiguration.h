#pragma once

namespace teplobeh {

// Every text of the window is drawn in the faces the program carries, so on systems whose
// fonts go through fontconfig the program gives it a small configuration of its own instead
// of the system's: no system fonts to list and match, and no configuration files to read
// (parsing /etc/fonts and its templates is most of what fontconfig costs at start). The
// rendering rules are those of a stock Debian system, so the text looks the same on every
// machine. Call before the application object exists. Returns false, and leaves the
// system's configuration in place, where it does not apply (Windows) or cannot be set up.
bool useCarriedFontsOnly();

// The configuration above, as fontconfig reads it.
const char* carriedFontsConfiguration();

} // namespace teplobeh
