// The icon and the fonts carried inside the program, opened the way the program opens them.
#include "resources/EmbeddedResources.h"
#include "shell/pictures/Picture.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The sound player opens "qrc:/sounds/AUDIO1.wav" without going through our code first, so
// the data must be registered from program start in anything that links the pictures.
// (ctest runs each test in a process of its own, so nothing has initialised them here.)
TEST(EmbeddedFiles, AvailableFromProgramStart)
{
    for (const char* path : {":/sounds/AUDIO1.wav", ":/pictures/IMG.jpg", ":/icons/MAINICON.ico",
                             ":/icons/teplobeh-256.png", ":/fonts/LiberationSansNarrow-Regular.ttf"})
        EXPECT_TRUE(QFile::exists(path)) << path;
}

TEST(EmbeddedIcon, QtOpensTheSixteenColourIcon)
{
    teplobeh::initEmbeddedResources();
    QImageReader reader(":/icons/MAINICON.ico");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel()) << "the AND mask makes the surroundings transparent";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);

    // Blue buildings: most opaque pixels are blue, and some windows are yellow.
    int opaque = 0, blue = 0, yellow = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            ++opaque;
            blue += qBlue(p) >= 128 && qRed(p) == 0 && qGreen(p) == 0;
            yellow += p == qRgb(255, 255, 0);
        }
    EXPECT_GT(opaque, 300);
    EXPECT_GT(blue, opaque / 3);
    EXPECT_GT(yellow, 10);

    QFile file(":/icons/MAINICON.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 4), 1u) << "one image";
    EXPECT_EQ(static_cast<quint8>(bytes[8]), 16u) << "16 colours";
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 12), 4u) << "4 bits per pixel";
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 744u) << "image bytes";
    EXPECT_EQ(bytes.size(), 22 + 744);
}

// What the window reads at every start is stored as it is, so that starting needs no
// decompressor (whose code would stay in memory) and no unpacked copy.
TEST(EmbeddedFiles, ThoseReadAtStartAreNotCompressed)
{
    teplobeh::initEmbeddedResources();
    for (const char* path : {":/pictures/pist.bmp", ":/pictures/sipkar.bmp", ":/pictures/sipkal.bmp",
                             ":/pictures/Image1.bmp", ":/icons/MAINICON.ico"}) {
        const QResource resource(QString::fromLatin1(path));
        EXPECT_TRUE(resource.isValid()) << path;
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << path;
    }
}

TEST(EmbeddedIcon, LargeRenderingsForTheDesktop)
{
    teplobeh::initEmbeddedResources();
    for (int size : {48, 64, 128, 256}) {
        const QImage icon(QString(":/icons/teplobeh-%1.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

TEST(EmbeddedFonts, RegisterOnceAndResolveToTheirFamilies)
{
    teplobeh::loadEmbeddedFonts();
    teplobeh::loadEmbeddedFonts();
    const QStringList families = QFontDatabase::families();
    for (const QString& family :
         {teplobeh::narrowFontFamily(), teplobeh::arialFontFamily(), teplobeh::defaultFontFamily()}) {
        SCOPED_TRACE(family.toStdString());
        EXPECT_TRUE(families.contains(family));
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    }
    EXPECT_EQ(teplobeh::narrowFontFamily(), "Liberation Sans Narrow");
    // Read in place from the program file, which the font engine can do only uncompressed.
    for (const char* path : {":/fonts/LiberationSansNarrow-Regular.ttf", ":/fonts/LiberationSans-Regular.ttf"})
        EXPECT_EQ(QResource(path).compressionAlgorithm(), QResource::NoCompression) << path;

    // The narrow face really is narrow: the layout's labels are measured in Arial Narrow.
    QFont narrow(teplobeh::narrowFontFamily()), arial(teplobeh::arialFontFamily());
    narrow.setPixelSize(21);
    arial.setPixelSize(21);
    EXPECT_LT(QFontMetrics(narrow).horizontalAdvance("Max. objem V2"),
              QFontMetrics(arial).horizontalAdvance("Max. objem V2") * 0.9);
}

} // namespace
