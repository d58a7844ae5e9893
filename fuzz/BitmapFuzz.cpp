// Any bytes given to the bitmap decoder either decode to an RGB32 picture no larger than the
// data could describe or are refused with ResourceError.

#include "shell/pictures/ResourceError.h"
#include "shell/pictures/BitmapDecoder.h"

#include "PictureAsTheWindowTakesIt.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    try {
        const QImage image = teplobeh::decodeBitmap(bytes, QStringLiteral("fuzz"));
        // Two bytes a pixel at the least (16-bit rows), so a picture can't outgrow its data.
        constexpr std::size_t smallestPixelBytes = 2;
        if (image.isNull() || image.format() != QImage::Format_RGB32
            || std::size_t(image.width()) * std::size_t(image.height()) * smallestPixelBytes > size)
            std::abort();
    } catch (const teplobeh::ResourceError&) {
    }
    checkPictureAsTheWindowTakesIt(bytes);
    return 0;
}
