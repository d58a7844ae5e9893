#include "shell/pictures/FontConfiguration.h"

#if defined(TEPLOBEH_HAS_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace teplobeh {

namespace {

// No font directories: the carried faces reach fontconfig from memory, as application fonts.
// The rules are the rendering defaults of Debian's own configuration (antialiased, slight
// hinting, the default LCD filter, no subpixel order, a regular face emboldened where bold is
// asked for), which Qt reads back for every face.
constexpr const char* kConfiguration = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

} // namespace

const char* carriedFontsConfiguration()
{
    return kConfiguration;
}

bool useCarriedFontsOnly()
{
#if defined(TEPLOBEH_HAS_FONTCONFIG)
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const bool ready = FcConfigParseAndLoadFromMemory(
                           config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue) &&
                       FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // fontconfig holds its own reference to the current configuration.
    FcConfigDestroy(config);
    return ready;
#else
    return false;
#endif
}

} // namespace teplobeh
