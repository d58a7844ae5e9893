// Any bytes given to the JPEG decoder either decode to a picture of the size the header
// announced or are refused with ResourceError; nothing else may happen (no crash, no exit, no
// libjpeg message, no undefined behaviour, no leak).

#include "shell/pictures/ResourceError.h"
#include "shell/pictures/JpegDecoder.h"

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
    const QString name = QStringLiteral("fuzz");
    try {
        const teplobeh::JpegHeader header = teplobeh::readJpegHeader(bytes, name);
        const QImage image = teplobeh::decodeJpeg(bytes, name);
        if (image.width() != header.width || image.height() != header.height
            || image.format() != QImage::Format_RGB32)
            std::abort();
    } catch (const teplobeh::ResourceError&) {
        // Refused: the expected outcome for nearly every input.
    }
    checkPictureAsTheWindowTakesIt(bytes);
    return 0;
}
