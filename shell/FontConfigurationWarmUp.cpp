#include "FontConfigurationWarmUp.h"

#if TEPLOBEH_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace teplobeh {

FontConfigurationWarmUp::FontConfigurationWarmUp()
{
#if TEPLOBEH_HAS_FONTCONFIG
    // FcInit makes the configuration current for the whole process; fontconfig is thread-safe,
    // and a failure here only leaves the reading to Qt, as it would be without this thread.
    reader_ = std::thread([] { FcInit(); });
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    finish();
}

void FontConfigurationWarmUp::finish()
{
    if (reader_.joinable())
        reader_.join();
}

} // namespace teplobeh
