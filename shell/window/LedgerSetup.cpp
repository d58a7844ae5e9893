#include "shell/window/LedgerSetup.h"

#include "shell/widgets/LedgerPanel.h"
#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"

namespace teplobeh {

LedgerPanel* offerLedgerPanel(Backdrop& backdrop, MainWindow& window)
{
    auto* panel = new LedgerPanel;
    backdrop.holdPanel(panel, window.commands()[Command::Ledger], window.ledgerOverlay());
    const auto follow = [panel, &window] {
        panel->showProgress(window.ledger(), window.session().readouts().decimalSeparator());
    };
    follow();
    QObject::connect(&window, &MainWindow::ledgerChanged, panel, follow);
    QObject::connect(panel, &LedgerPanel::gasChosen, &window, &MainWindow::chooseGas);
    return panel;
}

} // namespace teplobeh
