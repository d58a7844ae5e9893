/*
 * Fetches the stored bytes of embedded pictures and measures decoded ones, by colour distance and
 * by the bounding box of dark pixels; its two printers let a failed comparison show channels and
 * pixel ranges.
 */
#include "PictureTestSupport.h"

#include <QFile>
#include <cstdlib>

#include "resources/EmbeddedResources.h"

namespace assets_test {

QByteArray embeddedPictureFile(const QString& name)
{
    teplobeh::initEmbeddedResources();
    for (const char* suffix : {".jpg", ".bmp"}) {
        QFile file(":/pictures/" + name + suffix);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    // Neither suffix opened: the caller gets empty bytes, not an error.
    return {};
}

int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRect inkBounds(const QImage& image, const QRect& area, int threshold)
{
    // Starts null; uniting a null rectangle with a pixel's gives just that pixel.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if ((qRed(p) + qGreen(p) + qBlue(p)) / 3 < threshold)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << '(' << qRed(c.value) << ", " << qGreen(c.value) << ", " << qBlue(c.value) << ')';
}

} // namespace assets_test

// Stands outside the namespace because gtest looks it up beside QRect, which is global.
void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "columns " << r.left() << "-" << r.right() << ", rows " << r.top() << "-" << r.bottom();
}
