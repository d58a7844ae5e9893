#pragma once

#include "model/EnergyLedger.h"

#include <QChar>
#include <QFrame>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace teplobeh {
class TemperatureEntropyView;
}

namespace teplobeh {

class LedgerProgress;

// The panel "Energetická bilance": the four states of the cycle, each stage's heat, work and
// change of internal energy as the stages end, the sums and both efficiencies once the cycle
// has ended, a line on each of the two figures pupils ask about, and the gas the isochores'
// heats are worked for. It shows a LedgerProgress; it neither runs nor knows the cycle.
class LedgerPanel : public QFrame {
    Q_OBJECT
public:
    explicit LedgerPanel(QWidget* parent = nullptr);

    // Shows `progress` with `separator` as the decimal separator.
    void showProgress(const LedgerProgress& progress, QChar separator);

    // Over the main window (the screen has no room beside it): the panel shows its own close
    // button and takes Esc while it has the keyboard focus.
    void setOverlaid(bool overlaid);
    bool isOverlaid() const { return overlaid_; }
    // The keyboard to the gas chosen now, the panel's first control.
    void takeFocus();

    QTableWidget* statesTable() const { return states_; }
    QTableWidget* stagesTable() const { return stages_; }
    QRadioButton* gasButton(Gas gas) const;
    QLabel* efficiencyLabel() const { return efficiency_; }
    QLabel* regeneratorLabel() const { return regenerator_; }
    QLabel* stepWorkLabel() const { return stepWork_; }
    // The row that filled last, as one sentence: a screen reader hears each as it comes.
    QLabel* announcement() const { return announcement_; }
    QPushButton* closeButton() const { return close_; }
    // The button of the worksheet command (the window binds it to its action), and the line
    // beside it that says what became of the last sheet asked for.
    QPushButton* worksheetButton() const { return worksheet_; }
    QLabel* worksheetNote() const { return worksheetNote_; }
    void showWorksheetNote(const QString& note);
    TemperatureEntropyView* temperatureEntropy() const { return diagram_; }

signals:
    void gasChosen(Gas gas);
    // The panel's close button, or Esc in an overlaid panel.
    void closeWanted();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString number(double value, int decimals) const;
    QString signedNumber(double value) const;
    void fillStates(const LedgerProgress& progress);
    void fillStages(const LedgerProgress& progress);
    void fillExplanations(const LedgerProgress& progress);
    void announce(const LedgerProgress& progress);

    QTableWidget* states_;
    QTableWidget* stages_;
    QRadioButton* monatomic_;
    QRadioButton* diatomic_;
    QLabel* efficiency_;
    QLabel* regenerator_;
    QLabel* stepWork_;
    QLabel* announcement_;
    int announcedStages_ = 0;
    QPushButton* close_;
    QPushButton* worksheet_;
    QLabel* worksheetNote_;
    TemperatureEntropyView* diagram_;
    bool overlaid_ = false;
    QChar separator_ = QLatin1Char(',');
};

} // namespace teplobeh
