#include "Picture.h"

#include "PictureError.h"
#include "BitmapDecoder.h"
#include "EmbeddedResources.h"
#include "JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace teplobeh {

struct Picture::Data {
    QString name;
    QByteArray file;
    QSize size;
    bool bitmap = false;
    QImage pixels;          // bitmaps: decoded at once; JPEG: on first use
    bool decoded = false;
};

namespace {

std::optional<QByteArray> embeddedFile(const QString& name)
{
    initEmbeddedResources();
    for (const char* suffix : {".jpg", ".bmp"}) {
        QFile file(QStringLiteral(":/pictures/") + name + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return std::nullopt;
}

} // namespace

Picture::Picture(std::shared_ptr<Data> data) : d(std::move(data)) {}

Picture Picture::fromResource(const QString& name)
{
    const bool plainName = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() && c.unicode() < 128;
    });
    const std::optional<QByteArray> file = plainName ? embeddedFile(name) : std::nullopt;
    if (!file)
        failPicture(name, QStringLiteral("program žádný takový obrázek nenese"));
    return fromData(*file, name);
}

Picture Picture::fromData(const QByteArray& data, const QString& nameForMessages)
{
    auto picture = std::make_shared<Data>();
    picture->name = nameForMessages;
    picture->file = data;
    if (looksLikeBitmap(data)) {
        picture->bitmap = true;
        picture->pixels = decodeBitmap(data, nameForMessages);
        picture->size = picture->pixels.size();
        picture->decoded = true;
    } else if (looksLikeJpeg(data)) {
        const JpegHeader header = readJpegHeader(data, nameForMessages);
        picture->size = QSize(header.width, header.height);
    } else {
        failPicture(nameForMessages, QStringLiteral("neznámý formát obrázku"));
    }
    return Picture(std::move(picture));
}

QSize Picture::size() const
{
    return d->size;
}

bool Picture::isBitmap() const
{
    return d->bitmap;
}

const QImage& Picture::image() const
{
    if (!d->decoded) {
        d->pixels = decodeJpeg(d->file, d->name);
        d->decoded = true;
        d->file.clear(); // the pixels are all anyone needs from now on
    }
    return d->pixels;
}

} // namespace teplobeh
