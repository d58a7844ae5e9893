#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <cstring>
#include <vector>

// Painting straight into the pixels of an image, where a painter's set-up costs more than the
// painting: the tick's one-pass repaint (DirectRepaint) and the read-outs' glyphs. Each function
// sets the very pixel values Qt's raster painter sets for the same operation.
namespace pixels {

// Whether `target` takes these functions: 32 bits a pixel, unscaled.
inline bool paintable(const QImage& target)
{
    return (target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied) &&
           target.devicePixelRatio() == 1.0;
}

// x · a / 255 in each of the four channels, rounded as Qt rounds it when it blends: the four
// channels spread over 16-bit lanes of one 64-bit number, multiplied and divided together.
inline QRgb byteMul(QRgb x, uint a)
{
    constexpr quint64 kLanes = 0x00ff00ff00ff00ffULL;
    constexpr quint64 kHalf = 0x0080008000800080ULL;
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & kLanes) * a;
    t = ((t + ((t >> 8) & kLanes) + kHalf) >> 8) & kLanes;
    return QRgb(t) | QRgb(t >> 24);
}

// A premultiplied pixel `s` laid over `d`, as Qt's source-over blends it.
inline QRgb sourceOver(QRgb s, QRgb d)
{
    const uint alpha = qAlpha(s);
    return alpha == 255 ? s : alpha == 0 ? d : s + byteMul(d, 255 - alpha);
}

// The rows of an image's pixels, found once: scanLine() checks on every call whether the image
// must be copied first.
class Rows {
public:
    explicit Rows(QImage& image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

private:
    uchar* bits_;
    qsizetype stride_;
};

class ConstRows {
public:
    explicit ConstRows(const QImage& image) : bits_(image.constBits()), stride_(image.bytesPerLine()) {}
    const QRgb* operator[](int y) const { return reinterpret_cast<const QRgb*>(bits_ + y * stride_); }

private:
    const uchar* bits_;
    qsizetype stride_;
};

// Fills `area` (the target's pixels, inside it) with an opaque colour.
inline void fill(QImage& target, const QRect& area, QRgb opaque)
{
    const Rows rows(target);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* to = rows[y] + area.left();
        std::fill(to, to + area.width(), opaque);
    }
}

// Whether draw() can draw `image`: opaque 32-bit pixels, or premultiplied ones, unscaled.
inline bool drawable(const QImage& image)
{
    return (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
           image.devicePixelRatio() == 1.0;
}

// Draws `image` (drawable()) with its top-left pixel at `at`, over `clip` only (the target's
// pixels, inside it), as QPainter::drawImage does.
inline void draw(QImage& target, QPoint at, const QImage& image, const QRect& clip)
{
    const QRect part = QRect(at, image.size()) & clip;
    if (part.isEmpty())
        return;
    const bool opaque = image.format() == QImage::Format_RGB32;
    const Rows rows(target);
    const ConstRows source(image);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const QRgb* from = source[y - at.y()] + (part.left() - at.x());
        QRgb* to = rows[y] + part.left();
        if (opaque) {
            std::memcpy(to, from, part.width() * sizeof(QRgb));
            continue;
        }
        for (int x = 0; x < part.width(); ++x)
            to[x] = sourceOver(from[x], to[x]);
    }
}

// The runs of opaque pixels of an image whose every pixel is opaque or fully transparent (a
// picture with its key colour cut out), row by row: drawn, they are copied, not blended.
class OpaqueRuns {
public:
    OpaqueRuns() = default;
    // Those of `image` (premultiplied ARGB32); empty where a pixel is partly transparent.
    explicit OpaqueRuns(const QImage& image);

    bool isEmpty() const { return rowStarts_.empty(); }
    // Draws `image`, the one these runs were found in, as draw() would.
    void draw(QImage& target, QPoint at, const QImage& image, const QRect& clip) const;

private:
    struct Run {
        int left;
        int width;
    };
    std::vector<int> rowStarts_;  // each row's first run in runs_, and one past the last row's
    std::vector<Run> runs_;
};

} // namespace pixels
