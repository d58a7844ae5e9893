#include "shell/window/LedgerSetup.h"

#include "shell/widgets/LedgerPanel.h"
#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"

#include "views/WorksheetContent.h"

#include <QAction>
#include <QDate>
#include <QPushButton>

namespace teplobeh {

LedgerPanel* offerLedgerPanel(Backdrop& backdrop, MainWindow& window, WorksheetExport worksheets)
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

    QAction* worksheet = window.commands()[Command::Worksheet];
    bindToAction(panel->worksheetButton(), worksheet);
    QObject::connect(worksheet, &QAction::triggered, panel, [panel, &window, worksheets] {
        // The answer is given in the panel, so it opens first.
        window.commands()[Command::Ledger]->setChecked(true);
        const LedgerProgress& progress = window.ledger();
        if (!progress.finished()) {
            panel->showWorksheetNote(WorksheetExport::tr(
                "Pracovní list je z cyklu, který doběhl: nejdřív spusťte cyklus (START)."));
            return;
        }
        // A finished cycle's ledger is that of the settings as they stand: a setting moved
        // since makes it the ledger of the settings, no longer finished.
        const CycleParameters& parameters = window.session().parameters();
        const QChar separator = window.session().readouts().decimalSeparator();
        const WorksheetContent content = makeWorksheetContent(parameters, progress.gas(), progress.ledger(),
                                                              QDate::currentDate(), separator);
        panel->showWorksheetNote(worksheets.offer(&window, content, worksheetFileName(parameters, separator)));
    });
    return panel;
}

} // namespace teplobeh
