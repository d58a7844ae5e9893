#include "shell/window/LedgerSetup.h"

#include "shell/widgets/LedgerPanel.h"
#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"

#include <QAction>

namespace teplobeh {

LedgerPanel* offerLedgerPanel(Backdrop& backdrop, MainWindow& window)
{
    auto* panel = new LedgerPanel;
    backdrop.holdPanel(panel, window.commands()[Command::Ledger], window.ledgerOverlay());
    // Filled only while it is open: a closed panel's labels would send screen readers a name
    // change for every figure, heard among the main window's own results. Opened, it is filled
    // at once (after the backdrop has shown it).
    const auto follow = [panel, &window] {
        if (!panel->isHidden())
            panel->showProgress(window.ledger(), window.session().readouts().decimalSeparator());
    };
    QObject::connect(&window, &MainWindow::ledgerChanged, panel, follow);
    QObject::connect(window.commands()[Command::Ledger], &QAction::toggled, panel, follow);
    QObject::connect(panel, &LedgerPanel::gasChosen, &window, &MainWindow::chooseGas);
    return panel;
}

} // namespace teplobeh
