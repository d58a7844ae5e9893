#pragma once

#include "shell/pictures/ResourceError.h"

#include <QString>

namespace teplobeh {

// Every picture failure reads the same way and names the picture, so the error box tells
// which of the window's pictures could not be read.
[[noreturn]] inline void failPicture(const QString& name, const QString& why)
{
    throw ResourceError(QStringLiteral("Obrázek „%1“ nelze načíst: %2.").arg(name, why).toStdString());
}

} // namespace teplobeh
