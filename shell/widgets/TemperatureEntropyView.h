#pragma once

#include "views/LedgerProgress.h"

#include <QChar>
#include <QWidget>

#include <array>
#include <vector>

namespace teplobeh {

// The cycle in a T–S diagram: temperature against entropy relative to state 1, traced with the
// p–V diagram tick by tick; the area under the upper isotherm shaded as the heat taken in
// (Q = T1·ΔS), and at the cycle's end the area the cycle encloses as its work.
class TemperatureEntropyView : public QWidget {
    Q_OBJECT
public:
    explicit TemperatureEntropyView(QWidget* parent = nullptr);

    void showProgress(const LedgerProgress& progress, QChar separator);

    // The trace as drawn, in entropy (J/K) and temperature (K), and the area shaded as work
    // (empty until the cycle has ended); for tests.
    const std::vector<QPointF>& tracePoints() const { return points_; }
    bool showsWork() const { return finished_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plotArea() const;
    QPointF toPlot(const QPointF& point) const;

    std::vector<QPointF> points_;            // (S, T)
    std::vector<QPointF> heatPoints_;        // the upper isotherm as far as traced
    std::array<QPointF, 4> states_{};
    TemperatureEntropyAxes axes_;
    bool finished_ = false;
    QChar separator_ = QLatin1Char(',');
};

} // namespace teplobeh
