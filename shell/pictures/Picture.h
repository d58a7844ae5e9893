#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace teplobeh {

// A picture of the main window: a JPEG or a bitmap file carried inside the program.
// Copies share the data (the window copies pictures between controls), including the
// decoded pixels once a JPEG has been decoded.
class Picture {
public:
    // The embedded file of that name ("IMG", "pist", ...). Throws ResourceError if there is no
    // such picture or its header cannot be read.
    static Picture fromResource(const QString& name);
    // JPEG or bitmap, told apart by the first bytes; the header is read now. Throws ResourceError.
    static Picture fromData(const QByteArray& data, const QString& nameForMessages);

    QSize size() const;
    // Bitmaps may be drawn transparent; a JPEG is always opaque.
    bool isBitmap() const;
    // Format_RGB32. A JPEG is decoded on the first call (ResourceError on bad pixel data) and
    // kept; a later call after a failure tries again and fails the same way.
    const QImage& image() const;
    // What to draw on a screen of `devicePixelRatio`: the finer rendering the program carries
    // for the nearest scale at or above it (NAME@2x, NAME@3x; the finest there is above that),
    // with its device pixel ratio set, else image().
    const QImage& imageFor(qreal devicePixelRatio) const;

private:
    struct Data;
    explicit Picture(std::shared_ptr<Data> data);
    std::shared_ptr<Data> d;
};

void loadEmbeddedFonts();     // registers the embedded fonts (needs a QGuiApplication); idempotent
QString narrowFontFamily();   // the family to use for "Arial Narrow"
QString defaultFontFamily();  // the family to use for "MS Sans Serif"
QString arialFontFamily();    // the family to use for "Arial"

// Where the main window takes its pictures from, by name: the program's own embedded ones
// (Picture::fromResource) unless a test hands in others.
using PictureSource = std::function<Picture(const QString& name)>;

} // namespace teplobeh
