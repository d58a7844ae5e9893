#pragma once

#include "model/CycleParameters.h"
#include "model/EnergyLedger.h"

#include <QChar>
#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace teplobeh {

// One question of the sheet: what the pupils are asked, and the teacher's worked answer.
struct WorksheetQuestion {
    QString question;
    QString working;  // the formula with this cycle's figures put in
    QString answer;   // the result, as the ledger panel shows it
};

// Everything the worksheet says about one cycle, in the texts and figures it prints; the
// drawing only lays it out. The figures are the ledger panel's, formatted as it formats them,
// so the sheet, the panel and teplobeh-trace --ledger agree to the digit.
struct WorksheetContent {
    Q_DECLARE_TR_FUNCTIONS(teplobeh::Worksheet)
public:
    QString programName;
    QString pupilsTitle;
    QString teachersTitle;
    QString date;
    QStringList settings;  // "T1 = 1200 K", "T2 = 500 K", "V1 = …", "V2 = …", the gas
    QString settingsLine;  // the settings in one line

    QStringList stateColumns;                      // p [MPa], V [dm³], T [K]
    QStringList stateRows;                         // Stav 1 … Stav 4
    std::array<std::array<QString, 3>, 4> states;  // filled on both pages
    QStringList energyColumns;                     // Q [J], W [J], ΔU [J]
    QStringList energyRows;                        // 1 → 2 … 4 → 1, Cyklus
    std::array<std::array<QString, 3>, 5> energies;  // empty for the pupils, filled for the teacher

    std::vector<WorksheetQuestion> questions;
    QString answerLabel;  // "Odpověď:"

    // The cycle itself, for the diagram: its states; and the separator of its scale.
    EnergyLedger ledger;
    QChar separator;
};

// The sheet for a cycle that has run with these settings and gas; `ledger` is the one the
// panel shows (with the model's step-by-step work). Dated `date`; figures with `separator`.
WorksheetContent makeWorksheetContent(const CycleParameters& parameters, Gas gas,
                                      const EnergyLedger& ledger, QDate date, QChar separator);

// The name a saved sheet is offered under, from the settings:
// teplobeh-list-T1-1200-T2-500-V2-0,40.pdf (V2 with the thousandths only when it has them).
QString worksheetFileName(const CycleParameters& parameters, QChar separator);

} // namespace teplobeh
