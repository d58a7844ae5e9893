#include "Picture.h"

#include "PictureError.h"
#include "BitmapDecoder.h"
#include "EmbeddedResources.h"
#include "JpegDecoder.h"
#include "JpegLibrary.h"

#include "BenchWithout.h"

#include <QFile>

#include <algorithm>
#include <exception>
#include <future>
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
    std::future<QImage> decoding;  // a JPEG's pixels on their way (decodeAhead)
    // The thread decoding them, shared by the pictures it decodes; the last of them to go
    // waits for it to end.
    std::shared_ptr<std::future<void>> decoder;

    // A JPEG's pixels: those decoded ahead where they came, else decoded now (ResourceError on
    // bad data, also where decoding ahead failed: the same error, raised where it is reported).
    QImage decode()
    {
        if (decoding.valid()) {
            std::future<QImage> ahead = std::move(decoding);
            try {
                return ahead.get();
            } catch (const std::exception&) {
            }
        }
        return decodeJpeg(file, name);
    }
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

void Picture::decodeAhead() const
{
    decodeAhead({*this});
}

void Picture::decodeAhead(const std::vector<Picture>& pictures)
{
    if (benchWithout("decode-ahead"))
        return;
    struct Job {
        QByteArray file;
        QString name;
        std::promise<QImage> pixels;
    };
    std::vector<Job> jobs;
    std::vector<std::shared_ptr<Data>> waiting;
    for (const Picture& picture : pictures) {
        const std::shared_ptr<Data>& data = picture.d;
        if (data->decoded || data->decoding.valid())
            continue;
        jobs.push_back(Job{data->file, data->name, {}});
        data->decoding = jobs.back().pixels.get_future();
        waiting.push_back(data);
    }
    if (jobs.empty())
        return;
    auto decodeInTurn = [jobs = std::move(jobs)]() mutable {
        // libjpeg is opened once for them all (or shared where the start holds it open), and
        // let go of before the last picture is handed over: whoever waits for that picture
        // finds the library as the decoding leaves it.
        std::shared_ptr<const JpegLibrary> library = useJpegLibrary();
        for (Job& job : jobs) {
            QImage pixels;
            std::exception_ptr failure;
            try {
                pixels = decodeJpeg(job.file, job.name);
            } catch (...) {
                failure = std::current_exception();
            }
            if (&job == &jobs.back())
                library.reset();
            if (failure)
                job.pixels.set_exception(failure);
            else
                job.pixels.set_value(std::move(pixels));
        }
    };
    const auto decoder =
        std::make_shared<std::future<void>>(std::async(std::launch::async, std::move(decodeInTurn)));
    for (const std::shared_ptr<Data>& data : waiting)
        data->decoder = decoder;
}

const QImage& Picture::image() const
{
    if (!d->decoded) {
        d->pixels = d->decode();
        d->decoded = true;
        d->file.clear(); // the pixels are all anyone needs from now on
    }
    return d->pixels;
}

} // namespace teplobeh
