// The title "Teploběh": heavy dark-grey lettering filling columns 2-125 and rows 2-24
// (from the caron and the ascenders down to the descender of "p").
#include "Pictures.h"

#include <QPainter>

namespace {

constexpr int kWidth = 130, kHeight = 26;
constexpr double kLeft = 2, kRight = 126, kTop = 2, kBottom = 25;
const QColor kTitleGrey(64, 64, 60);

} // namespace

QImage drawTitle(const PictureFonts& fonts, int scale)
{
    const QPainterPath outline =
        textOutline(fonts.sansFamily, QFont::Bold, QString::fromUtf8("Teploběh"));
    const QRectF box = outline.boundingRect();
    QTransform fit;
    fit.translate(kLeft, kTop);
    fit.scale((kRight - kLeft) / box.width(), (kBottom - kTop) / box.height());
    fit.translate(-box.left(), -box.top());

    QImage canvas = newCanvas(kWidth * scale, kHeight * scale);
    QPainter p(&canvas);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(fit.map(outline), kTitleGrey);
    return canvas;
}
