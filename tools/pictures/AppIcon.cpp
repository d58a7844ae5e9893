// The application icon: three blue high-rise buildings with lit (yellow) and dark (grey)
// windows, on a transparent background. The motif is laid out on a 32 x 32 grid; the
// small icon paints it pixel for pixel in the 16 standard colours, the large renderings
// paint the same layout scaled, smoothed and lightly shaded.
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kGrid = 32;

struct Tower {
    int left, top, right; // inclusive grid cells; every tower stands on the bottom row
};
// Back to front: the tall middle tower is drawn last so its outline stays whole.
constexpr Tower kTowers[] = {{1, 10, 11}, {21, 14, 29}, {11, 3, 21}};
constexpr int kGround = kGrid - 1;
constexpr int kAntennaColumn = 16, kAntennaTop = 0;

constexpr int kWindowSize = 2, kWindowPitch = 3;

// Which windows are lit: a fixed scatter that looks lived-in rather than regular.
bool windowLit(int column, int row)
{
    return ((column * 7 + row * 13 + column * row) % 5) < 3;
}

struct Palette {
    QColor outline, body, bodyLight, lit, dark, antenna;
};
const Palette kSixteenColours{QColor(0, 0, 128),     QColor(0, 0, 255),   QColor(0, 0, 255),
                              QColor(255, 255, 0),   QColor(128, 128, 128), QColor(192, 192, 192)};
const Palette kSmooth{QColor(10, 20, 110),   QColor(20, 60, 220),   QColor(70, 130, 255),
                      QColor(255, 226, 60),  QColor(150, 156, 170), QColor(170, 170, 180)};

void paintTowers(QPainter& p, const Palette& colours, bool shaded)
{
    p.fillRect(QRectF(kAntennaColumn, kAntennaTop, 1, 3), colours.antenna);
    for (const Tower& t : kTowers) {
        const QRectF outer(t.left, t.top, t.right - t.left + 1, kGround - t.top + 1);
        p.fillRect(outer, colours.outline);
        const QRectF body = outer.adjusted(1, 1, -1, 0);
        if (shaded) {
            QLinearGradient light(body.topLeft(), body.topRight());
            light.setColorAt(0, colours.bodyLight);
            light.setColorAt(1, colours.body);
            p.fillRect(body, light);
        } else {
            p.fillRect(body, colours.body);
        }
        int row = 0;
        for (int y = t.top + 2; y + kWindowSize <= kGround; y += kWindowPitch, ++row) {
            int column = 0;
            for (int x = t.left + 2; x + kWindowSize <= t.right; x += kWindowPitch, ++column) {
                const QColor& glass = windowLit(column + t.left, row + t.top) ? colours.lit : colours.dark;
                p.fillRect(QRectF(x, y, kWindowSize, kWindowSize), glass);
            }
        }
    }
}

} // namespace

QImage drawIcon32()
{
    QImage icon(kGrid, kGrid, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    paintTowers(p, kSixteenColours, false);
    return icon;
}

QImage drawIconLarge(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size) / kGrid, double(size) / kGrid);
    paintTowers(p, kSmooth, true);
    return icon;
}
