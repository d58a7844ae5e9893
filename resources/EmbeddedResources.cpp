#include "resources/EmbeddedResources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE has to be used outside any namespace. Referring to the resource's
// registration function is also what keeps its object file in the link.
static bool registerAssets()
{
    Q_INIT_RESOURCE(assets);
#if defined(__EMSCRIPTEN__)
    Q_INIT_RESOURCE(narration_web);  // the browser's narration, as MP3
#elif !defined(_WIN32)
    Q_INIT_RESOURCE(narration);  // on Windows the narration is a resource of the program file
#endif
    return true;
}

namespace teplobeh {

void initEmbeddedResources()
{
    static const bool registered = registerAssets();
    (void)registered;
}

} // namespace teplobeh
