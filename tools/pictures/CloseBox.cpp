// The close box: a one-pixel grey frame around a window-coloured square with a grey X.
// Crisp pixels: at 10 x 10 any smoothing would only blur it.
#include "Pictures.h"

namespace {

constexpr int kSize = 10;
constexpr QRgb kFrameGrey = qRgb(115, 115, 115);
constexpr int kCrossFirst = 2, kCrossLast = 7;

} // namespace

QImage drawCloseBox()
{
    QImage canvas = newCanvas(kSize, kSize);
    for (int i = 0; i < kSize; ++i) {
        canvas.setPixel(i, 0, kFrameGrey);
        canvas.setPixel(i, kSize - 1, kFrameGrey);
        canvas.setPixel(0, i, kFrameGrey);
        canvas.setPixel(kSize - 1, i, kFrameGrey);
    }
    for (int i = kCrossFirst; i <= kCrossLast; ++i) {
        canvas.setPixel(i, i, kFrameGrey);
        canvas.setPixel(kCrossFirst + kCrossLast - i, i, kFrameGrey);
    }
    return canvas;
}
