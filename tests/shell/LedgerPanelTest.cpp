// The energy-ledger panel: filled stage by stage as a cycle runs, with the figures worked out
// by hand for the defaults; the gas choice; where it stands on each screen; Ctrl+B, its button,
// its close button and Esc; and the states' numbers in the diagram, which leave no trace once
// the panel is closed.

#include "MainWindowTestSupport.h"

#include "shell/widgets/LedgerPanel.h"
#include "shell/widgets/TemperatureEntropyView.h"
#include "shell/window/Backdrop.h"
#include "shell/window/LedgerSetup.h"

#include <QAccessible>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace teplobeh;
using namespace window_test;

namespace {

// Ticks of the defaults' stages: 62, 71, 61 and 71.
constexpr int kStageTicks[] = {62, 71, 61, 71};

// The defaults, a monatomic gas, worked out by hand: Q1 = 0.3 J/K · 1200 K · ln 4 = 499.07 J,
// the isochores ∓0.45 J/K · 700 K = ∓315 J, Q3 = −0.3 · 500 · ln 4 = −207.94 J,
// W = 210 · ln 4 = 291.12 J; 58.33 % = 1 − 500/1200, 35.76 % = 291.12 / (499.07 + 315).
const QString kStageRows[4][3] = {
    {"+499,07", "+499,07", "0,00"},
    {"−315,00", "0,00", "−315,00"},
    {"−207,94", "−207,94", "0,00"},
    {"+315,00", "0,00", "+315,00"},
};
const QString kCycleRow[3] = {"+291,12", "+291,12", "0,00"};

struct Program {
    Backdrop backdrop;
    MainWindow* window;
    LedgerPanel* panel;

    explicit Program(QSize screen, bool open = false) : window(new MainWindow)
    {
        backdrop.hold(window);
        panel = offerLedgerPanel(backdrop, *window);
        backdrop.setGeometry(QRect(QPoint(0, 0), screen));
        backdrop.show();
        if (open)
            command()->trigger();
    }
    QAction* command() const { return window->commands()[Command::Ledger]; }
    QString cell(int row, int column) const { return panel->stagesTable()->item(row, column)->text(); }
};

} // namespace

class LedgerPanelTest : public QObject {
    Q_OBJECT

private slots:
    void beforeACycleTheStatesOfTheSettings()
    {
        Program p({1280, 1024}, true);
        const QTableWidget* states = p.panel->statesTable();
        // p = 0.0003 · T / V: 3.60, 0.90, 0.375 (shown 0,37: 0.3749999944 as the model holds
        // V2), 1.50 MPa.
        const QString expected[4][3] = {{"3,60", "0,100", "1200"}, {"0,90", "0,400", "1200"},
                                        {"0,37", "0,400", "500"}, {"1,50", "0,100", "500"}};
        for (int k = 0; k < 4; ++k) {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(states->item(k, c)->text(), expected[k][c]);
        }
        for (int row = 0; row < 5; ++row)
            QVERIFY(p.cell(row, 0).isEmpty());
        // A setting moved: the states follow it.
        p.window->controls().coolerTemperature->setValue(800);
        QCOMPARE(states->item(2, 2)->text(), QStringLiteral("800"));
        QCOMPARE(states->item(3, 0)->text(), QStringLiteral("2,40"));
    }

    void rowsFillAsTheStagesEnd()
    {
        Program p({1280, 1024}, true);
        p.window->startCycle();
        for (int stage = 0; stage < 4; ++stage) {
            // One tick before the stage's end nothing of it is shown.
            QCOMPARE(tick(*p.window, kStageTicks[stage] - 1), kStageTicks[stage] - 1);
            QVERIFY2(p.cell(stage, 0).isEmpty(), qPrintable(QString::number(stage + 1)));
            QCOMPARE(tick(*p.window, 1), 1);
            for (int c = 0; c < 3; ++c)
                QCOMPARE(p.cell(stage, c), kStageRows[stage][c]);
            // The T–S diagram is traced in step: at the end of the expansion it stands at
            // state 2, S = 0.3 J/K · ln 4 = 0.4159 J/K, T1; the work is shaded at the end only.
            const TemperatureEntropyView* diagram = p.panel->temperatureEntropy();
            if (stage == 0) {
                QCOMPARE(qRound(diagram->tracePoints().back().x() * 10000), 4159);
                QCOMPARE(diagram->tracePoints().back().y(), 1200.0);
            }
            QCOMPARE(diagram->showsWork(), stage == 3);
            // Each row is said as it fills, in one text; the cycle's sums with the last.
            const QString said = p.panel->announcement()->text();
            QVERIFY2(said.startsWith(QStringLiteral("Skončila fáze %1: Q %2 J, W %3 J, ΔU %4 J")
                                         .arg(p.panel->stagesTable()->verticalHeaderItem(stage)->text(),
                                              kStageRows[stage][0], kStageRows[stage][1], kStageRows[stage][2])),
                     qPrintable(said));
            QCOMPARE(said.endsWith(QStringLiteral("Cyklus: Q +291,12 J, W +291,12 J, ΔU 0,00 J")), stage == 3);
            if (stage < 3) {
                QVERIFY(p.cell(stage + 1, 0).isEmpty());
                QVERIFY(p.cell(4, 0).isEmpty());
                QVERIFY(p.panel->efficiencyLabel()->text().contains(QStringLiteral("?")));
            }
            if (stage == 1) {
                // A paused cycle shows what has ended.
                p.window->togglePause();
                QCOMPARE(p.cell(1, 2), kStageRows[1][2]);
                QVERIFY(p.cell(2, 0).isEmpty());
                p.window->togglePause();
            }
        }
        QCOMPARE(p.window->session().state(), CycleSession::State::Finished);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(p.cell(4, c), kCycleRow[c]);
        QCOMPARE(p.panel->efficiencyLabel()->text(),
                 QStringLiteral("Účinnost s ideálním regenerátorem 58,33 %, bez regenerátoru 35,76 %"));
        QVERIFY(p.panel->regeneratorLabel()->text().contains(QStringLiteral("= 315,00 J")));
        QVERIFY(p.panel->regeneratorLabel()->text().contains(QStringLiteral("35,76 %")));
        // The read-out's 288 J (287.90 J, the model's steps) beside the exact 291.12 J.
        QVERIFY(p.panel->stepWorkLabel()->text().startsWith(QStringLiteral("„Práce“ 288 J")));
        QVERIFY(p.panel->stepWorkLabel()->text().contains(QStringLiteral("Q1 − Q2 = 291,12 J")));

        // A new start empties the table; a reset too.
        p.window->startCycle();
        QVERIFY(p.cell(0, 0).isEmpty());
        runToEnd(*p.window);
        QCOMPARE(p.cell(4, 0), kCycleRow[0]);
        p.window->resetCycle();
        QVERIFY(p.cell(4, 0).isEmpty());

        // Closed, the panel is left as it is; opened, it shows the cycle as far as it ran.
        p.command()->trigger();
        p.window->startCycle();
        tick(*p.window, kStageTicks[0]);
        QVERIFY(p.cell(0, 0).isEmpty());
        p.command()->trigger();
        QCOMPARE(p.cell(0, 0), kStageRows[0][0]);
        QVERIFY(p.cell(1, 0).isEmpty());
    }

    // A screen reader meets the button and, while it is open, the panel among the main
    // window's children, the stage table as a table with its headers.
    void presentedToScreenReaders()
    {
        Program p({1280, 1024});
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(p.window);
        const auto childNamed = [frame](const QString& name) -> QAccessibleInterface* {
            for (int i = 0; i < frame->childCount(); ++i) {
                if (frame->child(i)->text(QAccessible::Name) == name)
                    return frame->child(i);
            }
            return nullptr;
        };
        QAccessibleInterface* button = childNamed(QStringLiteral("Energetická bilance"));
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QVERIFY(button->state().checkable && !button->state().checked);
        QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        const int closedCount = frame->childCount();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(p.command()->isChecked());
        QVERIFY(button->state().checked);
        QCOMPARE(frame->childCount(), closedCount + 1);
        QAccessibleInterface* panel = frame->child(frame->childCount() - 1);
        QCOMPARE(panel->role(), QAccessible::Pane);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Energetická bilance"));
        QCOMPARE(panel->parent()->object(), p.window);

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(p.panel->stagesTable());
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 5);
        QCOMPARE(cells->columnCount(), 3);
        p.window->startCycle();
        runToEnd(*p.window);
        QAccessibleTableCellInterface* cell = cells->cellAt(4, 0)->tableCellInterface();
        QCOMPARE(cells->cellAt(4, 0)->text(QAccessible::Name), kCycleRow[0]);
        QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Q [J]"));
        QCOMPARE(cell->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Cyklus"));
        // The gas choice: radio buttons, the chosen one checked.
        QAccessibleInterface* diatomic = QAccessible::queryAccessibleInterface(p.panel->gasButton(Gas::Diatomic));
        QCOMPARE(diatomic->role(), QAccessible::RadioButton);
        QVERIFY(!diatomic->state().checked);
        p.command()->trigger();
        QCOMPARE(frame->childCount(), closedCount);
    }

    void gasChoice()
    {
        Program p({1280, 1024}, true);
        QVERIFY(p.panel->gasButton(Gas::Monatomic)->isChecked());
        p.window->startCycle();
        runToEnd(*p.window);
        // Cv = 2.5 · 0.3 J/K: the isochores ∓0.75 · 700 = ∓525 J, 291.12 / 1024.07 = 28.43 %;
        // the isotherms, the cycle's work and the efficiency with a regenerator stay.
        p.panel->gasButton(Gas::Diatomic)->click();
        QCOMPARE(p.window->ledger().gas(), Gas::Diatomic);
        QCOMPARE(p.cell(1, 0), QStringLiteral("−525,00"));
        QCOMPARE(p.cell(3, 2), QStringLiteral("+525,00"));
        QCOMPARE(p.cell(0, 0), kStageRows[0][0]);
        QCOMPARE(p.cell(4, 1), kCycleRow[1]);
        QCOMPARE(p.panel->efficiencyLabel()->text(),
                 QStringLiteral("Účinnost s ideálním regenerátorem 58,33 %, bez regenerátoru 28,43 %"));
        QVERIFY(p.panel->regeneratorLabel()->text().contains(QStringLiteral("= 525,00 J")));
        // The choice stays for the next cycle.
        p.window->startCycle();
        runToEnd(*p.window);
        QCOMPARE(p.cell(1, 0), QStringLiteral("−525,00"));
        p.panel->gasButton(Gas::Monatomic)->click();
        QCOMPARE(p.cell(1, 0), kStageRows[1][0]);
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("windowAt");  // with the panel open
        QTest::addColumn<QPoint>("panelAt");
        QTest::addColumn<bool>("overlaid");
        QTest::addColumn<bool>("buttonShown");
        // Beside: 800 + 8 + 336 = 1144 pixels centred together.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(388, 241) << QPoint(1196, 241) << false << true;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(68, 213) << QPoint(876, 213) << false << true;
        // Over the right column, from x = 464 of the window.
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(112, 85) << QPoint(576, 85) << true << true;
        // No black at the right for the button: only Ctrl+B.
        QTest::newRow("800x600") << QSize(800, 600) << QPoint(0, 1) << QPoint(464, 1) << true << false;
    }
    void placement()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, windowAt);
        QFETCH(QPoint, panelAt);
        QFETCH(bool, overlaid);
        QFETCH(bool, buttonShown);
        Program p(screen);
        const QPoint centred = p.window->pos();
        const QPushButton* button = p.backdrop.panelButton();
        QCOMPARE(button->isVisible(), buttonShown);
        QVERIFY(p.panel->isHidden());
        if (buttonShown) {
            QCOMPARE(button->geometry().topRight(), QPoint(screen.width() - 1 - 8, 8));
            QTest::mouseClick(const_cast<QPushButton*>(button), Qt::LeftButton);
        } else {
            p.command()->trigger();
        }
        QVERIFY(p.command()->isChecked());
        QVERIFY(p.panel->isVisible());
        QCOMPARE(p.window->pos(), windowAt);
        QCOMPARE(p.panel->pos(), panelAt);
        QCOMPARE(p.panel->size(), QSize(336, 598));
        QCOMPARE(p.panel->isOverlaid(), overlaid);
        QCOMPARE(p.panel->closeButton()->isVisible(), overlaid);
        QVERIFY(!button->geometry().intersects(p.window->geometry()) || !button->isVisible());
        // Closed, the window is where it was before.
        if (overlaid)
            QTest::mouseClick(p.panel->closeButton(), Qt::LeftButton);
        else
            p.command()->trigger();
        QVERIFY(!p.command()->isChecked());
        QVERIFY(p.panel->isHidden());
        QCOMPARE(p.window->pos(), centred);
    }

    // Esc over the window closes the panel while the keyboard is in it and stops the
    // commentary everywhere else; beside the window it is always the commentary's.
    void escape_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("focusInPanel");
        QTest::addColumn<bool>("panelCloses");
        QTest::newRow("over, keyboard in the panel") << QSize(1024, 768) << true << true;
        QTest::newRow("over, keyboard in the window") << QSize(1024, 768) << false << false;
        QTest::newRow("beside, keyboard in the panel") << QSize(1280, 1024) << true << false;
    }
    void escape()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, focusInPanel);
        QFETCH(bool, panelCloses);
        Program p(screen);
        p.backdrop.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.backdrop));
        QSignalSpy stops(p.window->commands()[Command::StopCommentary], &QAction::triggered);
        QTest::keyClick(&p.backdrop, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(p.command()->isChecked());
        // Opened, the panel has the keyboard.
        QVERIFY(p.panel->isAncestorOf(QApplication::focusWidget()));
        if (!focusInPanel)
            p.window->controls().startButton->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(p.panel->isHidden(), panelCloses);
        QCOMPARE(stops.count(), panelCloses ? 0 : 1);
        if (panelCloses) {
            // The keyboard back in the window; Esc is the commentary's again.
            QVERIFY(p.window->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(stops.count(), 1);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(p.panel->isHidden(), !panelCloses);
    }

    void stateMarksOnlyWhileOpen()
    {
        Program p({1280, 1024});
        // Active from the start: the track bars' ticks are drawn in the active colours.
        QVERIFY(QTest::qWaitForWindowActive(&p.backdrop));
        p.window->startCycle();
        runToEnd(*p.window);
        // The focus moved to START at the end: the track bar that lost it is repainted.
        QTest::qWait(1);
        const QImage closed = p.window->grab().toImage();
        const QImage raster = p.window->session().diagram().raster();
        p.command()->trigger();
        const QImage open = p.window->grab().toImage();
        // The numbers near the corners: 1 above left of (V1, 3.6 MPa) at layer (123, 84).
        const QRect nearCornerOne(8 + 123 - 17, 24 + 84 - 16, 14, 14);
        QVERIFY(open.copy(nearCornerOne) != closed.copy(nearCornerOne));
        // Drawn over the layer, not into it.
        QCOMPARE(p.window->session().diagram().raster(), raster);
        p.command()->trigger();
        // The keyboard is back where it was (START, the focus a finished cycle gives).
        QCOMPARE(QApplication::focusWidget(), p.window->controls().startButton);
        QCOMPARE(p.window->grab().toImage(), closed);
    }
};

QTEST_MAIN(LedgerPanelTest)
#include "LedgerPanelTest.moc"
