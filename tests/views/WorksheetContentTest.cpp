// The worksheet's figures, questions and answers for settings worked out by hand, with both
// decimal separators, and the name a saved sheet is offered under.
#include "views/WorksheetContent.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

// Readable figures in the failures.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

using namespace teplobeh;

namespace {

CycleParameters settings(int T1, int T2, int V2Position)
{
    CycleParameters p;
    p.applyT1(T1);
    p.applyT2(T2);
    p.applyV2Position(V2Position);
    return p;
}

WorksheetContent sheetFor(const CycleParameters& p, Gas gas, QChar separator)
{
    return makeWorksheetContent(p, gas, makeEnergyLedger(p, gas, stepByStepWork(p)), QDate(2026, 3, 9),
                                separator);
}

QString withSeparator(const char* figure, QChar separator)
{
    // Only the decimal commas, between digits: "s regenerátorem, 35,76 %".
    static const QRegularExpression decimalComma(QStringLiteral("(\\d),(\\d)"));
    return QString::fromUtf8(figure).replace(decimalComma, QStringLiteral("\\1") + separator + QStringLiteral("\\2"));
}

// Worked out by hand. The defaults (1200 K, 500 K, 0.1 → 0.4 dm³): Q1 = 0.3 J/K · 1200 K · ln 4
// = 499.07 J; the cooling Cv · (−700 K) = −315 J (Cv = 0.45 J/K) or −525 J (0.75 J/K);
// W = 0.3 · 700 · ln 4 = 291.12 J; η = 1 − 500/1200 = 58.33 %, without the regenerator
// 291.12 / (499.07 + 315) = 35.76 % or / (499.07 + 525) = 28.43 %. With T2 = 400 K:
// η = 66.67 %, W = 0.3 · 800 · ln 4 = 332.71 J, 332.71 / (499.07 + 360) = 38.73 % or
// / (499.07 + 600) = 30.27 %.
// 1000 K, 600 K, 0.1 → 0.2 dm³: Q1 = 300 · ln 2 = 207.94 J, the cooling −0.45 · 400 = −180 J,
// W = 120 · ln 2 = 83.18 J, η = 40 %, 83.18 / (207.94 + 180) = 21.44 %; with T2 = 500 K
// η = 50 %, W = 150 · ln 2 = 103.97 J, 103.97 / (207.94 + 225) = 24.02 %.
struct HandWorked {
    CycleParameters parameters;
    Gas gas;
    const char* settingsLine;
    const char* stateRow3[3];
    const char* energyRows[5][3];
    const char* answers[6];  // the results; the fourth is the step work's difference, see below
};

const HandWorked kCases[] = {
    {settings(1200, 500, 400), Gas::Monatomic,
     "T1 = 1200 K,   T2 = 500 K,   V1 = 0,100 dm³,   V2 = 0,400 dm³,   plyn jednoatomový (Cv = 0,45 J/K)",
     {"0,37", "0,400", "500"},
     {{"+499,07", "+499,07", "0,00"}, {"−315,00", "0,00", "−315,00"}, {"−207,94", "−207,94", "0,00"},
      {"+315,00", "0,00", "+315,00"}, {"+291,12", "+291,12", "0,00"}},
     {"499,07 J", "−315,00 J", "291,12 J", nullptr, "58,33 % s regenerátorem, 35,76 % bez něj",
      "66,67 % s regenerátorem, 38,73 % bez něj"}},
    {settings(1200, 500, 400), Gas::Diatomic,
     "T1 = 1200 K,   T2 = 500 K,   V1 = 0,100 dm³,   V2 = 0,400 dm³,   plyn dvouatomový (Cv = 0,75 J/K)",
     {"0,37", "0,400", "500"},
     {{"+499,07", "+499,07", "0,00"}, {"−525,00", "0,00", "−525,00"}, {"−207,94", "−207,94", "0,00"},
      {"+525,00", "0,00", "+525,00"}, {"+291,12", "+291,12", "0,00"}},
     {"499,07 J", "−525,00 J", "291,12 J", nullptr, "58,33 % s regenerátorem, 28,43 % bez něj",
      "66,67 % s regenerátorem, 30,27 % bez něj"}},
    {settings(1000, 600, 200), Gas::Monatomic,
     "T1 = 1000 K,   T2 = 600 K,   V1 = 0,100 dm³,   V2 = 0,200 dm³,   plyn jednoatomový (Cv = 0,45 J/K)",
     {"0,90", "0,200", "600"},
     {{"+207,94", "+207,94", "0,00"}, {"−180,00", "0,00", "−180,00"}, {"−124,77", "−124,77", "0,00"},
      {"+180,00", "0,00", "+180,00"}, {"+83,18", "+83,18", "0,00"}},
     {"207,94 J", "−180,00 J", "83,18 J", nullptr, "40,00 % s regenerátorem, 21,44 % bez něj",
      "50,00 % s regenerátorem, 24,02 % bez něj"}},
};

} // namespace

TEST(WorksheetContent, FiguresAndAnswersAsWorkedOutByHand)
{
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        for (const HandWorked& c : kCases) {
            SCOPED_TRACE(c.settingsLine);
            SCOPED_TRACE(separator.toLatin1());
            const WorksheetContent sheet = sheetFor(c.parameters, c.gas, separator);
            EXPECT_EQ(sheet.date, QStringLiteral("9. 3. 2026"));
            EXPECT_EQ(sheet.settingsLine, withSeparator(c.settingsLine, separator));
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(sheet.states[2][column], withSeparator(c.stateRow3[column], separator));
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    EXPECT_EQ(sheet.energies[row][column], withSeparator(c.energyRows[row][column], separator));
            ASSERT_EQ(sheet.questions.size(), 6u);
            for (int k = 0; k < 6; ++k) {
                if (c.answers[k]) {
                    EXPECT_EQ(sheet.questions[k].answer, withSeparator(c.answers[k], separator)) << k + 1;
                }
                EXPECT_FALSE(sheet.questions[k].question.isEmpty());
                EXPECT_FALSE(sheet.questions[k].working.isEmpty());
            }
        }
    }
}

TEST(WorksheetContent, TheWorkReadOutQuestionUsesTheModelsOwnFigure)
{
    // The "Práce" read-out is whole joules, as the window shows it; the answer is how far it
    // is from the exact work, as the ledger panel has it.
    const CycleParameters p = settings(1200, 500, 400);
    const EnergyLedger ledger = makeEnergyLedger(p, Gas::Monatomic, stepByStepWork(p));
    const WorksheetContent sheet = sheetFor(p, Gas::Monatomic, QLatin1Char(','));
    const QString readOut = QString::number(std::lround(ledger.stepWork));
    EXPECT_TRUE(sheet.questions[3].question.contains(QStringLiteral("„Práce“ v programu ukazuje na konci cyklu ") + readOut + QStringLiteral(" J")))
        << sheet.questions[3].question.toStdString();
    EXPECT_TRUE(sheet.questions[3].answer.endsWith(
        QString::number(ledger.stepWorkError, 'f', 2).replace(QLatin1Char('-'), QChar(0x2212)).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" J")))
        << sheet.questions[3].answer.toStdString();
    EXPECT_NE(std::lround(ledger.stepWork * 100), std::lround(ledger.cycle.work * 100));
}

TEST(WorksheetContent, FileNameFromTheSettings)
{
    struct Case {
        CycleParameters parameters;
        QChar separator;
        const char* name;
    };
    const Case cases[] = {
        {settings(1200, 500, 400), QLatin1Char(','), "teplobeh-list-T1-1200-T2-500-V2-0,40.pdf"},
        {settings(1200, 500, 400), QLatin1Char('.'), "teplobeh-list-T1-1200-T2-500-V2-0.40.pdf"},
        // Thousandths only where the V2 bar set them.
        {settings(800, 640, 255), QLatin1Char(','), "teplobeh-list-T1-800-T2-640-V2-0,255.pdf"},
        {settings(1000, 600, 101), QLatin1Char(','), "teplobeh-list-T1-1000-T2-600-V2-0,101.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worksheetFileName(c.parameters, c.separator), QString::fromUtf8(c.name));
}
