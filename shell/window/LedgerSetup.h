#pragma once

#include "shell/window/WorksheetExport.h"

namespace teplobeh {

class Backdrop;
class LedgerPanel;
class MainWindow;

// The energy-ledger panel for the main window that `backdrop` holds: shown by the backdrop,
// opened and closed by the window's Ledger command, kept in step with the window's cycle and
// its decimal separator, and its gas choice given to the window. Owned by the backdrop.
// The window's Worksheet command (the panel's button, Ctrl+P) hands the cycle just run to
// `worksheets` and says in the panel what became of it.
LedgerPanel* offerLedgerPanel(Backdrop& backdrop, MainWindow& window,
                              WorksheetExport worksheets = WorksheetExport());

} // namespace teplobeh
