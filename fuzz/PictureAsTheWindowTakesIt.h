#pragma once

#include "shell/pictures/ResourceError.h"
#include "shell/pictures/Picture.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

// The same bytes as the window takes them: told apart by their first bytes, the header read
// at once and the pixels on first use, at the size the header gave. Refusal is fine; any
// other outcome stops the fuzzer.
inline void checkPictureAsTheWindowTakesIt(const QByteArray& bytes)
{
    try {
        const teplobeh::Picture picture = teplobeh::Picture::fromData(bytes, QStringLiteral("fuzz"));
        if (picture.image().size() != picture.size())
            std::abort();
    } catch (const teplobeh::ResourceError&) {
    }
}
