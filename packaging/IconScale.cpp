// Build-time helper: writes the application icon at one of the sizes the desktop's icon theme
// asks for, from the largest rendering we carry.
//
//   teplobeh-icon-scale <source.png> <target.png> <size>
//
// The icon is pixel art drawn for 32 x 32; enlarging it by a whole factor replicates pixels so
// its edges stay crisp, every other size is resampled smoothly.
#include <QImage>

#include <cstdio>
#include <string>

namespace {

QImage scaledIcon(const QImage& source, int size)
{
    const bool square = source.width() == source.height();
    const bool wholeEnlargement = square && size > source.width() && size % source.width() == 0;
    const Qt::TransformationMode mode =
        wholeEnlargement ? Qt::FastTransformation : Qt::SmoothTransformation;
    return source.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::KeepAspectRatio, mode);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: teplobeh-icon-scale <source.png> <target.png> <size>\n");
        return 2;
    }
    int size = 0;
    try {
        size = std::stoi(argv[3]);
    } catch (const std::exception&) {
        size = 0;
    }
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "teplobeh-icon-scale: size must be 1 to 1024, not '%s'\n", argv[3]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "teplobeh-icon-scale: cannot read '%s'\n", argv[1]);
        return 1;
    }
    if (!scaledIcon(source, size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "teplobeh-icon-scale: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
