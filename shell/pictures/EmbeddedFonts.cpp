// The fonts of the window's layout, carried inside the program because the originals
// ("Arial Narrow", "Arial", "MS Sans Serif") are not free to carry and may be missing.
// Liberation Sans Narrow and Liberation Sans have the same widths as Arial Narrow and
// Arial, so every label keeps the size the layout gives it.
#include "shell/pictures/Picture.h"

#include "shell/pictures/ResourceError.h"
#include "resources/EmbeddedResources.h"

#include <QFontDatabase>
#include <QResource>
#include <QGuiApplication>

namespace teplobeh {

namespace {

struct FontFamilies {
    QString narrow = QStringLiteral("Liberation Sans Narrow");
    QString arial = QStringLiteral("Liberation Sans");
    bool loaded = false;
};

FontFamilies& families()
{
    static FontFamilies f;
    return f;
}

// Every label of the window is regular; the bold faces the pictures use are drawn into them
// when they are made, so the program carries the regular ones only.
constexpr const char* kNarrowFontFile = ":/fonts/LiberationSansNarrow-Regular.ttf";
constexpr const char* kArialFontFile = ":/fonts/LiberationSans-Regular.ttf";

QString registerFont(const char* path)
{
    // The fonts are stored uncompressed, so the font engine reads them in place inside the
    // program file: no copy on the heap, and only the pages of the glyphs in use are loaded.
    const QResource resource(QString::fromLatin1(path));
    int id = -1;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
    }
    const QStringList found = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (found.isEmpty())
        throw ResourceError(std::string("Písmo ") + path + " nelze načíst.");
    return found.first();
}

} // namespace

void loadEmbeddedFonts()
{
    FontFamilies& f = families();
    if (f.loaded)
        return;
    if (!QGuiApplication::instance())
        throw ResourceError("Písma lze načíst až po vytvoření aplikace (QGuiApplication).");
    initEmbeddedResources();
    f.narrow = registerFont(kNarrowFontFile);
    f.arial = registerFont(kArialFontFile);
    f.loaded = true;
}

QString narrowFontFamily()
{
    return families().narrow;
}

QString arialFontFamily()
{
    return families().arial;
}

// "MS Sans Serif" at 11 pixels is a small bitmap face. At the same pixel size Liberation
// Sans sets "Rychlost animace" 87 pixels wide against the 84 the layout gives that label,
// with the same line height; DejaVu Sans needs 97 and would crowd the buttons' captions.
QString defaultFontFamily()
{
    return families().arial;
}

} // namespace teplobeh
