/*
 * Supplies the drawing steps the pictures share. Lettering begins as a vector outline of a fixed
 * size, is mapped onto the wanted pixel rows and is then filled, either directly or through a
 * coverage mask that is blended into the canvas. The fonts must be registered before an outline is
 * requested by family name, or Qt would substitute another face.
 */
#include "Canvas.h"

#include <QFontDatabase>
#include <QPainter>
#include <stdexcept>

namespace {

QString registerFont(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        throw std::runtime_error("cannot load font " + path.toStdString());
    return families.first();
}

} // namespace

PictureFonts registerPictureFonts(const QString& fontDirectory)
{
    PictureFonts fonts;
    fonts.narrowFamily = registerFont(fontDirectory + "/LiberationSansNarrow-Bold.ttf");
    fonts.sansFamily = registerFont(fontDirectory + "/LiberationSans-Regular.ttf");
    // The family name is not kept: this face joins the family of the regular one, so that
    // sansFamily with a bold weight finds real bold outlines.
    registerFont(fontDirectory + "/LiberationSans-Bold.ttf");
    return fonts;
}

QImage newCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(kWindowColour);
    return canvas;
}

QPainterPath textOutline(const QString& family, QFont::Weight weight, const QString& text)
{
    QFont font(family);
    font.setPixelSize(100);
    font.setWeight(weight);
    // Hinting would fit the shapes to the pixel grid of the 100-pixel size, and scaling would
    // carry that distortion along.
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QPainterPath scaledToRows(const QPainterPath& outline, const QRectF& reference, double top,
                          double bottom)
{
    const double scale = (bottom - top) / reference.height();
    QTransform t;
    // The scale set next acts on the points first, so this shift is in target pixels. For a
    // reference from -70 to 0 and rows 46 to 59 the shift is 46 + 13 = 59, which puts the baseline
    // on 59.
    t.translate(0, top - reference.top() * scale);
    t.scale(scale, scale);
    return t.map(outline);
}

QImage coverageOf(const QPainterPath& outline, QSize size)
{
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline, Qt::black);
    return coverage;
}

void paintByCoverage(QImage& canvas, const QImage& coverage, QRgb colour, int minimumCoverage)
{
    // The loops follow the canvas and index the mask unchecked, so the mask must be at least as
    // large as the canvas.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int a = coverage.constScanLine(y)[x];
            if (a < minimumCoverage)
                continue;
            const QRgb under = canvas.pixel(x, y);
            // Weighted mean rounded to nearest; a coverage of 255 yields exactly the new colour.
            auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
            canvas.setPixel(x, y, qRgb(mix(qRed(colour), qRed(under)), mix(qGreen(colour), qGreen(under)),
                                       mix(qBlue(colour), qBlue(under))));
        }
    }
}
