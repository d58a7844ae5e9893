#include "shell/pictures/Picture.h"

#include "shell/pictures/PictureError.h"
#include "shell/pictures/BitmapDecoder.h"
#include "resources/EmbeddedResources.h"
#include "shell/pictures/JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <optional>

namespace teplobeh {

struct Picture::Data {
    QString name;
    QByteArray file;
    QSize size;
    bool bitmap = false;
    QImage pixels;          // bitmaps: decoded at once; JPEG: on first use
    bool decoded = false;
    // The embedded picture's name, for its finer renderings; empty for pictures handed in.
    QString resourceName;
    // Finer renderings by scale, looked up on first use; null where the program carries none.
    std::map<int, std::shared_ptr<Data>> finer;
};

namespace {

// The scales the program carries finer renderings of its lettered pictures for (NAME@2x, …).
constexpr int kFinerScales[] = {2, 3};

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
    Picture picture = fromData(*file, name);
    picture.d->resourceName = name;
    return picture;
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

const QImage& Picture::imageFor(qreal devicePixelRatio) const
{
    if (devicePixelRatio <= 1.0 || d->resourceName.isEmpty())
        return image();
    // The nearest finer rendering at or above the ratio, else the finest there is.
    std::shared_ptr<Data> chosen;
    for (int scale : kFinerScales) {
        auto found = d->finer.find(scale);
        if (found == d->finer.end()) {
            std::shared_ptr<Data> loaded;
            const QString finerName = d->resourceName + QStringLiteral("@%1x").arg(scale);
            if (const std::optional<QByteArray> file = embeddedFile(finerName))
                loaded = fromData(*file, finerName).d;
            found = d->finer.emplace(scale, loaded).first;
        }
        if (found->second) {
            chosen = found->second;
            if (scale >= devicePixelRatio)
                break;
        }
    }
    if (!chosen)
        return image();
    Picture(chosen).image();  // decoded into chosen->pixels
    // Drawn at the picture's own size in device-independent pixels.
    const qreal scale = qreal(chosen->pixels.width()) / d->size.width();
    if (chosen->pixels.devicePixelRatio() != scale)
        chosen->pixels.setDevicePixelRatio(scale);
    return chosen->pixels;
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
