/*
 * Turns one finished cycle into the strings of a printed worksheet and proposes a file name for
 * saving it. The settings and the ledger are formatted once into table cells, then the same ledger
 * entries are put into the worked answers of six questions, so tables and answers share their
 * figures. A small helper holds the decimal separator and applies the rounding and sign rules for
 * the numbers of the sheet. The last question needs a second ledger, computed here for a colder
 * cooler.
 */
#include "views/WorksheetContent.h"

#include "model/GasConstants.h"
#include "views/NumberFormat.h"

#include <cmath>

namespace teplobeh {

namespace {

// The decimals of the ledger panel, so that a figure reads the same on the sheet and there:
// pressures like the read-out, volumes to the thousandth the V2 bar sets, temperatures whole,
// energies and efficiencies in hundredths, the model's step-by-step work whole.
constexpr int kPressureDecimals = 2;
constexpr int kVolumeDecimals = 3;
constexpr int kEnergyDecimals = 2;
constexpr int kStepWorkDecimals = 0;
// The minus sign, not a hyphen, as in the panel.
constexpr char16_t kMinus = u'\u2212';
// How much lower the cooler is in the last question.
constexpr int kLowerCoolerBy = 100;

class Figures {
public:
    explicit Figures(QChar separator) : separator_(separator) {}

    QString number(double value, int decimals) const
    {
        // Rounding comes first and the sign is swapped afterwards, because formatFixed marks a
        // negative with an ASCII hyphen. Only the first character is replaced, so −12.5 with two
        // decimals and a comma becomes "−12,50".
        QString shown = formatFixed(value, decimals, separator_);
        if (shown.startsWith(QLatin1Char('-')))
            shown[0] = QChar(kMinus);
        return shown;
    }
    // As the panel's table: a plus before what flows in or is done by the gas.
    QString signedEnergy(double value) const
    {
        QString shown = number(value, kEnergyDecimals);
        // The rounded text is compared with a rounded zero, so a tiny positive value gets no plus:
        // 0.004 stays "0,00", while 0.006 becomes "+0,01".
        if (value > 0.0 && shown != number(0.0, kEnergyDecimals))
            shown.prepend(QLatin1Char('+'));
        return shown;
    }
    QString energy(double value) const { return number(value, kEnergyDecimals) + QStringLiteral(" J"); }
    // A negative energy in brackets where it is added to another.
    QString term(double value) const
    {
        // The unit stays inside the brackets, so a sum reads "500,00 J + (−200,00 J)" and never
        // shows two signs side by side.
        const QString shown = energy(value);
        return value < 0.0 ? QLatin1Char('(') + shown + QLatin1Char(')') : shown;
    }
    QString percent(double value) const { return number(value, kEnergyDecimals) + QStringLiteral(" %"); }
    QString volume(double value) const { return number(value, kVolumeDecimals); }
    QString general(double value) const { return formatGeneral(value, separator_); }

private:
    QChar separator_;
};

QString gasName(Gas gas)
{
    // Any gas other than Monatomic gets the diatomic name, so a new Gas value needs its own branch
    // here.
    return gas == Gas::Monatomic ? WorksheetContent::tr("jednoatomový") : WorksheetContent::tr("dvouatomový");
}

} // namespace

// Temperatures in the texts come from `parameters`, volumes and energies from `ledger`, and the
// heat capacity from `gas`. All three must describe the same cycle, or the worked formulas will
// not lead to the printed results.
WorksheetContent makeWorksheetContent(const CycleParameters& parameters, Gas gas,
                                      const EnergyLedger& ledger, QDate date, QChar separator)
{
    using W = WorksheetContent;
    const Figures f(separator);
    WorksheetContent c;
    c.ledger = ledger;
    c.separator = separator;
    c.programName = W::tr("Teploběh");
    c.pupilsTitle = W::tr("Pracovní list: jeden cyklus ideálního plynu");
    c.teachersTitle = W::tr("Pro učitele: vyplněná tabulka a řešení");
    c.date = date.toString(QStringLiteral("d. M. yyyy"));

    // The expansion 1 → 2 runs from the volume of state 1 to that of state 2, so these two entries
    // give V1 and V2 without converting the bar position.
    const double V1 = ledger.states[0].volume;
    const double V2 = ledger.states[1].volume;
    const double Cv = heatCapacity(gas);
    c.settings = {W::tr("T1 = %1 K").arg(parameters.T1), W::tr("T2 = %1 K").arg(parameters.T2),
                  W::tr("V1 = %1 dm³").arg(f.volume(V1)), W::tr("V2 = %1 dm³").arg(f.volume(V2)),
                  W::tr("plyn %1 (Cv = %2 J/K)").arg(gasName(gas), f.general(Cv))};
    c.settingsLine = c.settings.join(QStringLiteral(",   "));

    c.stateColumns = {W::tr("p [MPa]"), W::tr("V [dm³]"), W::tr("T [K]")};
    c.stateRows = {W::tr("Stav 1"), W::tr("Stav 2"), W::tr("Stav 3"), W::tr("Stav 4")};
    for (std::size_t k = 0; k < c.states.size(); ++k) {
        const LedgerState& s = ledger.states[k];
        c.states[k] = {f.number(s.pressure, kPressureDecimals), f.volume(s.volume), f.number(s.temperature, 0)};
    }
    c.energyColumns = {W::tr("Q [J]"), W::tr("W [J]"), W::tr("ΔU [J]")};
    c.energyRows = {W::tr("1 → 2"), W::tr("2 → 3"), W::tr("3 → 4"), W::tr("4 → 1"), W::tr("Cyklus")};
    for (std::size_t k = 0; k < c.energies.size(); ++k) {
        // The rows past the stages take the whole cycle: with four stages, k = 0 to 3 are the
        // stages and k = 4 is the "Cyklus" row.
        const LedgerEntry& e = k < ledger.stages.size() ? ledger.stages[k] : ledger.cycle;
        c.energies[k] = {f.signedEnergy(e.heat), f.signedEnergy(e.work), f.signedEnergy(e.internalEnergy)};
    }
    c.answerLabel = W::tr("Odpověď:");

    const LedgerEntry& expansion = ledger.stages[0];
    const LedgerEntry& cooling = ledger.stages[1];
    const LedgerEntry& compression = ledger.stages[2];
    const LedgerEntry& heating = ledger.stages[3];
    const QString nR = f.general(gas::kNRJoule);
    // Since Cv = f/2 · nR, f is 2·Cv/nR: a Cv of 1.5 nR gives 3, one of 2.5 nR gives 5. Rounding
    // before the cast matters, because a quotient such as 2.9999 would otherwise be cut to 2.
    const int freedoms = static_cast<int>(std::lround(2.0 * Cv / gas::kNRJoule));

    // The arguments go in through one multi-argument arg() call, which fills the markers in a
    // single pass and takes only strings, hence QString::number for the temperatures.
    c.questions.push_back(
        {W::tr("Kolik tepla přijme plyn při izotermické expanzi 1 → 2 za teploty T1?"),
         W::tr("Q(1→2) = W(1→2) = n·R·T1·ln(V2/V1) = %1 J/K · %2 K · ln(%3 / %4)")
             .arg(nR, QString::number(parameters.T1), f.volume(V2), f.volume(V1)),
         f.energy(expansion.heat)});
    // %2 and the other markers are numbered by argument, so a repeated marker receives the same
    // figure. The heat keeps its ledger sign, which the sentence about giving heat to the cooler
    // relies on.
    c.questions.push_back(
        {W::tr("Kolik tepla vymění %1 plyn při izochorickém ochlazení 2 → 3? Přijme je, nebo odevzdá?")
             .arg(gasName(gas)),
         W::tr("Cv = %1/2 · n·R = %2 J/K; Q(2→3) = Cv·(T2 − T1) = %2 J/K · (%3 K − %4 K); "
               "záporné teplo plyn odevzdá chladiči, práci nekoná (V se nemění)")
             .arg(QString::number(freedoms), f.general(Cv), QString::number(parameters.T2),
                  QString::number(parameters.T1)),
         f.energy(cooling.heat)});
    // Both works are added with their signs; term() brackets whichever is negative.
    c.questions.push_back(
        {W::tr("Jakou práci vykoná plyn za celý cyklus?"),
         W::tr("Izochory práci nekonají: W = W(1→2) + W(3→4) = %1 + %2, "
               "a protože ΔU za cyklus je 0, je to také součet všech tepel")
             .arg(f.term(expansion.work), f.term(compression.work)),
         f.energy(ledger.cycle.work)});
    // The question quotes the step work in whole joules, as the program shows it, while the
    // working uses hundredths so that the small difference stays visible.
    c.questions.push_back(
        {W::tr("Údaj „Práce“ v programu ukazuje na konci cyklu %1 J. Proč se liší od práce "
               "z předchozí otázky?")
             .arg(f.number(ledger.stepWork, kStepWorkDecimals)),
         W::tr("Program sčítá práci po krocích modelu (p·ΔV v objemech, kterých kroky dosáhnou), "
               "přesná práce je plocha pod izotermami; rozdíl %1 − %2")
             .arg(f.term(ledger.stepWork), f.term(ledger.cycle.work)),
         W::tr("„Práce“ se liší o %1").arg(f.energy(ledger.stepWorkError))});
    // The heat of stage 4 → 1 enters only the denominator without the regenerator; with one, the
    // isochoric heats are exchanged inside the machine and W is divided by the expansion heat
    // alone.
    c.questions.push_back(
        {W::tr("Jaká je účinnost cyklu s ideálním regenerátorem (teplo izochor si stroj předá sám) "
               "a jaká bez něj?"),
         W::tr("S regenerátorem η = W / Q(1→2) = %1 / %2 = 1 − T2/T1 = 1 − %3/%4; "
               "bez něj η = W / (Q(1→2) + Q(4→1)) = %1 / (%2 + %5)")
             .arg(f.energy(ledger.cycle.work), f.energy(expansion.heat), QString::number(parameters.T2),
                  QString::number(parameters.T1), f.energy(heating.heat)),
         W::tr("%1 s regenerátorem, %2 bez něj")
             .arg(f.percent(ledger.efficiencyWithRegenerator), f.percent(ledger.efficiencyWithoutRegenerator))});

    // The same cycle with a cooler 100 K colder: the heats of the expansion stay, the rest follows.
    CycleParameters colder = parameters;
    colder.T2 = parameters.T2 - kLowerCoolerBy;
    // Only the work, heats and efficiencies are read from this second ledger. With T1 = 1200 and
    // T2 = 500 the cooler drops to 400, and the efficiency with the regenerator rises from 1 −
    // 500/1200 = 58,33 % to 1 − 400/1200 = 66,67 %.
    const EnergyLedger lower = makeEnergyLedger(colder, gas, 0.0);
    // The gains in percentage points are subtracted before rounding, so they may differ by a
    // hundredth from the printed percentages: 66,67 − 58,33 suggests 8,34, but 8.333 prints as
    // 8,33.
    c.questions.push_back(
        {W::tr("Jak se změní obě účinnosti, když teplotu chladiče T2 snížíme o %1 K?").arg(kLowerCoolerBy),
         W::tr("T2 = %1 K: s regenerátorem η = 1 − %1/%2; bez něj W = %3, Q(4→1) = %4, "
               "η = %3 / (%5 + %4); o %6 a %7 procentního bodu víc")
             .arg(QString::number(colder.T2), QString::number(parameters.T1), f.energy(lower.cycle.work),
                  f.energy(lower.stages[3].heat), f.energy(lower.stages[0].heat),
                  f.number(lower.efficiencyWithRegenerator - ledger.efficiencyWithRegenerator, kEnergyDecimals),
                  f.number(lower.efficiencyWithoutRegenerator - ledger.efficiencyWithoutRegenerator, kEnergyDecimals)),
         W::tr("%1 s regenerátorem, %2 bez něj")
             .arg(f.percent(lower.efficiencyWithRegenerator), f.percent(lower.efficiencyWithoutRegenerator))});
    return c;
}

QString worksheetFileName(const CycleParameters& parameters, QChar separator)
{
    // Positions are thousandths of a dm³; most settings are whole hundredths.
    const int decimals = parameters.V2Position % 10 == 0 ? 2 : 3;
    // A position of 400 divides by ten and gives "0,40"; 405 does not and gives "0,405", so two
    // settings a thousandth apart never share a name.
    return QStringLiteral("teplobeh-list-T1-%1-T2-%2-V2-%3.pdf")
        .arg(parameters.T1)
        .arg(parameters.T2)
        .arg(formatFixed(parameters.V2Position * gas::kLitresPerPosition, decimals, separator));
}

} // namespace teplobeh
