// teplobeh-pictures RESOURCES_DIR
// Draws the main window's pictures into RESOURCES_DIR/pictures, the icon into
// RESOURCES_DIR/MAINICON.ico and its larger renderings into RESOURCES_DIR/icons.
// The lettering uses the fonts in RESOURCES_DIR/fonts, so the output does not depend on
// what the machine has installed.
#include "BitmapWriter.h"
#include "IconWriter.h"
#include "JpegWriter.h"
#include "Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

constexpr JpegCoding kBackgroundCoding{.progressive = true, .lumaSamplingH = 1, .lumaSamplingV = 1, .quality = 90};
constexpr JpegCoding kTitleCoding{.progressive = false, .lumaSamplingH = 2, .lumaSamplingV = 2, .quality = 92};
constexpr JpegCoding kButtonCoding{.progressive = false, .lumaSamplingH = 1, .lumaSamplingV = 1, .quality = 92};
constexpr int kLargeIconSizes[] = {48, 64, 128, 256};
constexpr int kPictureScales[] = {1, 2, 3};

// A file that cannot be opened, or that accepts fewer bytes than offered, raises an exception;
// files written earlier in the run stay in place.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("%-40s %7lld bytes\n", qPrintable(path), static_cast<long long>(bytes.size()));
}

// A transparent bitmap must not use its key colour anywhere but in its surroundings;
// 5-bit storage could fold a faint edge onto it, so check what a reader will get back.
void checkKeyColourOnlyOutside(const QImage& picture, bool fiveBit, const char* name)
{
    // Gives the colour as it will be read back, without alpha. With five bits neighbouring values
    // merge: 115 and 118 both become level 14 and return as 115.
    auto stored = [fiveBit](QRgb c) {
        if (!fiveBit)
            return c & 0xFFFFFF;
        return static_cast<QRgb>(qRgb(fromFiveBits(toFiveBits(qRed(c))), fromFiveBits(toFiveBits(qGreen(c))),
                                      fromFiveBits(toFiveBits(qBlue(c)))) & 0xFFFFFF);
    };
    // The bottom-left pixel supplies the key, so a picture must leave that corner in the
    // background colour. It passes through the same rounding as the pixels it is compared with.
    const QRgb key = stored(picture.pixel(0, picture.height() - 1));
    int keyed = 0;
    // Pixels still in the exact window colour are background and do not count. What counts is a
    // pixel drawn in some other colour whose stored value equals the key.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (stored(picture.pixel(x, y)) == key && (picture.pixel(x, y) & 0xFFFFFF) != (kWindowColour & 0xFFFFFF))
                ++keyed;
    if (keyed != 0)
        throw std::runtime_error(std::string(name) + ": drawn pixels collapse onto the key colour");
}

// Registering the fonts comes first because the lettered pictures need the family names; a missing
// font also stops the run before any directory is created.
void generate(const QString& resources)
{
    const PictureFonts fonts = registerPictureFonts(resources + "/fonts");
    const QString pictures = resources + "/pictures";
    QDir().mkpath(pictures);
    QDir().mkpath(resources + "/icons");

    // The lettered pictures at the window's own scale and finer (NAME@2x, NAME@3x).
    for (int scale : kPictureScales) {
        // Empty at scale 1, then "@2x" and "@3x", so the plain name belongs to the picture in the
        // window's own size.
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const auto file = [&](const char* name) { return pictures + "/" + name + suffix + ".jpg"; };
        writeFile(file("IMG"), encodeJpeg(drawBackground(fonts, scale), kBackgroundCoding));
        writeFile(file("Image2"), encodeJpeg(drawTitle(fonts, scale), kTitleCoding));
        writeFile(file("Kom"), encodeJpeg(drawCommentaryButton(fonts, false, false, scale), kButtonCoding));
        writeFile(file("KomCer"), encodeJpeg(drawCommentaryButton(fonts, true, false, scale), kButtonCoding));
        writeFile(file("KomNop"), encodeJpeg(drawCommentaryButton(fonts, false, true, scale), kButtonCoding));
        writeFile(file("KomCerNop"), encodeJpeg(drawCommentaryButton(fonts, true, true, scale), kButtonCoding));
    }

    // Each of these is drawn once and kept, so the image that is checked is the very one that is
    // encoded.
    const QImage piston = drawPiston(), right = drawRightArrow(), left = drawLeftArrow();
    // The flag has to match the encoder used below: true for a picture written by encodeBitmap555,
    // false for encodeBitmap24. All three checks run before the first bitmap is written.
    checkKeyColourOnlyOutside(piston, false, "pist");
    checkKeyColourOnlyOutside(right, false, "sipkar");
    checkKeyColourOnlyOutside(left, true, "sipkal");
    writeFile(pictures + "/pist.bmp", encodeBitmap24(piston));
    writeFile(pictures + "/sipkar.bmp", encodeBitmap24(right));
    writeFile(pictures + "/sipkal.bmp", encodeBitmap555(left));
    writeFile(pictures + "/Image1.bmp", encodeBitmap555(drawCloseBox()));

    // The 32-pixel icon has to keep to the sixteen palette colours; any other opaque colour makes
    // the encoder throw and ends the run here.
    writeFile(resources + "/MAINICON.ico", encodeIcon16Colours(drawIcon32()));
    for (int size : kLargeIconSizes) {
        QByteArray png;
        {
            // The buffer writes into png and lives in its own block, so it is closed and gone
            // before the bytes are used.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            drawIconLarge(size).save(&buffer, "PNG");
        }
        writeFile(QString("%1/icons/teplobeh-%2.png").arg(resources).arg(size), png);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // This must precede the application object, whose constructor picks the platform plugin. The
    // offscreen one needs no display; a value already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text outlines need a live application object, so it is created before generate()
    // runs. It also removes Qt's own options from argc and argv, which is why the arguments are
    // counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    // Failures in the steps below arrive as exceptions and end in exit code 1, while 2 is kept for
    // wrong usage.
    try {
        generate(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "teplobeh-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
