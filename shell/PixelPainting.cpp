/*
 * Records where an image is fully opaque, row by row, so that drawing it is a plain copy of those
 * stretches with no blending. The runs hold positions only, so draw() must get the image they were
 * built from.
 */
#include "PixelPainting.h"

#include <algorithm>

namespace pixels {

OpaqueRuns::OpaqueRuns(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.devicePixelRatio() != 1.0)
        return;
    // Filled locally and moved into the members at the end, so an early return leaves no partial
    // runs.
    std::vector<int> starts{0};
    std::vector<Run> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const int alpha = qAlpha(line[x]);
            // A half-transparent pixel would need blending, which copying cannot do.
            if (alpha != 0 && alpha != 255)
                return;
            int end = x + 1;
            while (end < image.width() && qAlpha(line[end]) == alpha)
                ++end;
            if (alpha == 255)
                runs.push_back({x, end - x});
            x = end;
        }
        // Row y owns the runs from starts[y] up to starts[y + 1]; a clear row repeats the number.
        starts.push_back(int(runs.size()));
    }
    rowStarts_ = std::move(starts);
    runs_ = std::move(runs);
}

void OpaqueRuns::draw(QImage& target, QPoint at, const QImage& image, const QRect& clip) const
{
    const QRect part = QRect(at, image.size()) & clip;
    const Rows rows(target);
    const ConstRows source(image);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const int imageRow = y - at.y();
        const QRgb* from = source[imageRow];
        QRgb* to = rows[y] + at.x();
        for (int r = rowStarts_[imageRow]; r < rowStarts_[imageRow + 1]; ++r) {
            const int left = std::max(runs_[r].left, part.left() - at.x());
            // QRect's right edge is inclusive, hence the + 1. With at.x() 10, a run of 5 from 2
            // and a part from 14 to 30, columns 4 to 6 are copied.
            const int right = std::min(runs_[r].left + runs_[r].width, part.right() + 1 - at.x());
            if (left < right)
                std::memcpy(to + left, from + left, (right - left) * sizeof(QRgb));
        }
    }
}

} // namespace pixels
