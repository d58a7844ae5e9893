#include "EmbeddedResources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE has to be used outside any namespace. Referring to the resource's
// registration function is also what keeps its object file in the link.
static bool registerAssets()
{
    Q_INIT_RESOURCE(assets);
    return true;
}

namespace teplobeh {

void initEmbeddedResources()
{
    static const bool registered = registerAssets();
    (void)registered;
}

} // namespace teplobeh
