/*
 * Draws the cycle as a temperature–entropy diagram, with areas for the heat taken in and for the
 * work. showProgress turns a LedgerProgress into axes, state points and trace points held in the
 * view, and painting reads only these. Points are kept as entropy and temperature and become
 * pixels in toPlot during painting, so a resize needs no new data.
 */
#include "shell/widgets/TemperatureEntropyView.h"

#include "views/NumberFormat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace teplobeh {

namespace {

// Room for the temperature's figures on the left, the entropy's below, the captions above.
constexpr qreal kLeftMargin = 34.0;
constexpr qreal kRightMargin = 10.0;
constexpr qreal kTopMargin = 22.0;
constexpr qreal kBottomMargin = 30.0;
constexpr int kFigurePixels = 10;
constexpr int kEntropyDecimals = 1;
const QColor kHeatColour(255, 190, 90);   // the heat taken in, as the heater's warmth
const QColor kWorkColour(230, 40, 40);    // the work, red as the area in the p–V diagram
const QColor kGridColour(200, 200, 195);
constexpr qreal kTraceWidth = 2.0;

// The steps of an axis from `from` to `to`, counted so that rounding never drops the last.
int stepCount(double from, double to, double step)
{
    // Truncation could lose a step: 0.3 / 0.1 comes out just under 3 in doubles and would give 2,
    // where lround gives 3.
    return static_cast<int>(std::lround((to - from) / step));
}

} // namespace

TemperatureEntropyView::TemperatureEntropyView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("temperatureEntropyDiagram"));
    setAccessibleName(tr("Diagram teploty a entropie"));
    // At this height the top and bottom margins, 22 and 30, still leave 98 pixels for the plot.
    setMinimumHeight(150);
}

void TemperatureEntropyView::showProgress(const LedgerProgress& progress, QChar separator)
{
    separator_ = separator;
    axes_ = axesFor(progress);
    // entropyOfState counts the states from 1, the arrays from 0.
    for (int k = 1; k <= 4; ++k)
        states_[static_cast<std::size_t>(k - 1)] =
            {progress.entropyOfState(k), progress.ledger().states[static_cast<std::size_t>(k - 1)].temperature};
    // Both lists are rebuilt from the whole trace on every call, so nothing of an earlier or
    // longer trace lingers.
    points_.clear();
    heatPoints_.clear();
    for (const TracePoint& point : progress.trace()) {
        const QPointF at(progress.entropyAt(point), point.temperature);
        points_.push_back(at);
        // These points go into both lists: the trace line runs through them, and the heat area is
        // bounded by them.
        if (point.stage == CycleStage::IsothermalExpansion)
            heatPoints_.push_back(at);
    }
    finished_ = progress.finished();
    update();
}

QRectF TemperatureEntropyView::plotArea() const
{
    // A view of 300 x 200 gives a plot of 256 x 148 with its top-left corner at (34, 22).
    return QRectF(kLeftMargin, kTopMargin, width() - kLeftMargin - kRightMargin,
                  height() - kTopMargin - kBottomMargin);
}

QPointF TemperatureEntropyView::toPlot(const QPointF& point) const
{
    // Entropy is measured from the axis's start but temperature from 0 K, and y is turned over
    // because widget coordinates grow downwards. In a plot with its bottom at 170 and a height of
    // 148, half of temperatureTo lands at 170 - 74 = 96. Both axis spans must be non-zero, as they
    // are divisors.
    const QRectF area = plotArea();
    const double x = (point.x() - axes_.entropyFrom) / (axes_.entropyTo - axes_.entropyFrom);
    const double y = point.y() / axes_.temperatureTo;
    return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

void TemperatureEntropyView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont figures = font();
    figures.setPixelSize(kFigurePixels);
    painter.setFont(figures);
    const QRectF area = plotArea();
    // From here on the order of drawing matters: each later layer covers the earlier ones, so the
    // areas hide the grid and the trace stays visible on top of the areas.
    painter.fillRect(area, Qt::white);

    // The grid, with the figures of each step.
    painter.setPen(kGridColour);
    const int entropySteps = stepCount(axes_.entropyFrom, axes_.entropyTo, axes_.entropyStep);
    for (int i = 0; i <= entropySteps; ++i) {
        // Worked from the index rather than by adding up steps, so rounding errors do not
        // accumulate along the axis.
        const double S = axes_.entropyFrom + i * axes_.entropyStep;
        const qreal x = toPlot({S, 0.0}).x();
        painter.setPen(kGridColour);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 20, area.bottom() + 2, 40, 12), Qt::AlignHCenter | Qt::AlignTop,
                         formatFixed(S, kEntropyDecimals, separator_));
    }
    const int temperatureSteps = stepCount(0.0, axes_.temperatureTo, axes_.temperatureStep);
    for (int i = 0; i <= temperatureSteps; ++i) {
        const double T = i * axes_.temperatureStep;
        const qreal y = toPlot({axes_.entropyFrom, T}).y();
        painter.setPen(kGridColour);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 6, kLeftMargin - 3, 12), Qt::AlignRight | Qt::AlignVCenter,
                         formatFixed(T, 0, separator_));
    }

    // The heat taken in: under the upper isotherm down to 0 K.
    if (heatPoints_.size() >= 2) {
        // The outline starts at 0 K below the first point, follows the isotherm and returns to 0 K
        // below the last; drawPolygon closes it along the base. As the temperature axis starts at
        // zero, the filled area is proportional to the heat.
        QPolygonF heat;
        heat << toPlot({heatPoints_.front().x(), 0.0});
        for (const QPointF& point : heatPoints_)
            heat << toPlot(point);
        heat << toPlot({heatPoints_.back().x(), 0.0});
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHeatColour);
        painter.drawPolygon(heat);
    }
    // The work: what the cycle encloses, once it has closed.
    if (finished_ && points_.size() >= 3) {
        // drawPolygon joins the last point to the first by itself. Filled after the heat, this
        // covers the part they share and leaves the heat colour showing below the cycle.
        QPolygonF cycle;
        for (const QPointF& point : points_)
            cycle << toPlot(point);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kWorkColour);
        painter.drawPolygon(cycle);
    }
    if (points_.size() >= 2) {
        // A polyline is not closed, so an unfinished cycle shows only the path covered so far.
        QPolygonF trace;
        for (const QPointF& point : points_)
            trace << toPlot(point);
        painter.setPen(QPen(Qt::black, kTraceWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(trace);
    }

    // The axes, their captions and the states' numbers.
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawText(QRectF(0, 0, 60, kTopMargin - 2), Qt::AlignLeft | Qt::AlignVCenter, tr("T [K]"));
    painter.drawText(QRectF(area.right() - 60, area.bottom() + 14, 60, 14), Qt::AlignRight | Qt::AlignVCenter,
                     tr("S [J/K]"));
    // The legend, above the plot at the right.
    const QString heatText = tr("přijaté teplo");
    const QString workText = tr("práce");
    const QFontMetrics metrics(figures);
    // The 40 pixels hold two swatch columns of 12, the gap of 12 between the entries and the last
    // text's 2 spare pixels, which leaves 2 before the plot's right edge.
    qreal x = area.right() - metrics.horizontalAdvance(heatText) - metrics.horizontalAdvance(workText) - 40;
    for (const auto& [colour, text] : {std::pair{kHeatColour, heatText}, std::pair{kWorkColour, workText}}) {
        // The swatch is centred on the 20-pixel caption strip: it runs from 5.5 to 14.5.
        painter.fillRect(QRectF(x, (kTopMargin - 2) / 2 - 4.5, 9, 9), colour);
        painter.drawText(QRectF(x + 12, 0, metrics.horizontalAdvance(text) + 2, kTopMargin - 2),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 12 + metrics.horizontalAdvance(text) + 12;
    }
    QFont numbers = figures;
    numbers.setBold(true);
    painter.setFont(numbers);
    painter.setPen(QColor(0x10, 0x30, 0xa0));
    // 1 and 4 left of their corners, 2 and 3 right.
    for (int k = 0; k < 4; ++k) {
        const QPointF at = toPlot(states_[static_cast<std::size_t>(k)]);
        const bool left = k == 0 || k == 3;
        // Sideways the box keeps 3 pixels from its point. States 1 and 2 have it above the point,
        // ending 1 pixel short of it; 3 and 4 have it start at the point's height and hang below.
        const QRectF box(left ? at.x() - 13 : at.x() + 3, at.y() - (k < 2 ? 13 : 0), 10, 12);
        painter.drawText(box, Qt::AlignCenter, QString::number(k + 1));
    }
}

} // namespace teplobeh
