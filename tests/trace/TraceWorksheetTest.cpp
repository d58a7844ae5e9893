// teplobeh-trace --worksheet, read back with poppler's tools as a teacher's PDF viewer would:
// two A4 pages, every font embedded, the settings and the ledger's figures in the text (the
// answers on the teacher's page only), the work area shaded in the diagram, and a path that
// cannot be written refused whole.
#include "TraceRunner.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace teplobeh::testing;

namespace {

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

std::string pageText(const std::string& pdf, int page)
{
    return output("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

// The ledger's figures as the sheet shows them: two decimals, a decimal comma, the minus sign.
std::string shown(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    for (char& c : s)
        if (c == '.')
            c = ',';
    if (s[0] == '-')
        s.replace(0, 1, "\u2212");
    return s;
}

// stage,K,Q,W,dU rows of teplobeh-trace --ledger: the heats, in the order of the stages.
std::vector<double> ledgerHeats(const std::vector<std::string>& settings)
{
    std::vector<std::string> args = settings;
    args.push_back("--ledger");
    std::istringstream rows(runTrace(args).out);
    std::vector<double> heats;
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("stage,", 0) == 0 || row.rfind("cycle,", 0) == 0) {
            const auto fields = row.find(',', row.rfind("stage,", 0) == 0 ? 6 : 0);
            heats.push_back(std::stod(row.substr(fields + 1)));
        }
    }
    return heats;
}

// The pure red of the work area on a rendered page, as a bounding box.
QRect redArea(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 230 && c.green() < 40 && c.blue() < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

QImage renderedPage(const std::string& pdf, int page, const std::string& name)
{
    const std::string prefix = scratchPath(name);
    output("pdftoppm -r 100 -singlefile -png -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
           pdf + "' '" + prefix + "'");
    return QImage(QString::fromStdString(prefix + ".png"));
}

struct Sheet {
    std::vector<std::string> settings;
    const char* gasName;
    std::vector<std::string> pupilsSee;  // the settings and the states, as printed
};

const Sheet kSheets[] = {
    {{}, "jednoatomový", {"T1 = 1200 K", "T2 = 500 K", "V1 = 0,100 dm³", "V2 = 0,400 dm³", "3,60", "0,37"}},
    {{"--t1", "1000", "--t2", "600", "--v2", "200", "--gas", "diatomic"},
     "dvouatomový",
     {"T1 = 1000 K", "T2 = 600 K", "V2 = 0,200 dm³", "Cv = 0,75 J/K", "3,00", "0,90"}},
    {{"--t1", "800", "--t2", "640", "--v2", "255"}, "jednoatomový", {"T1 = 800 K", "V2 = 0,255 dm³", "0,94", "1,92"}},
};

} // namespace

TEST(TraceWorksheet, TwoEmbeddedA4PagesWithTheLedgersFiguresAndTheAnswersOnTheSecond)
{
    int n = 0;
    for (const Sheet& sheet : kSheets) {
        const std::string pdf = scratchPath("sheet" + std::to_string(n++) + ".pdf");
        std::vector<std::string> args = sheet.settings;
        args.insert(args.end(), {"--worksheet", pdf});
        const TraceResult run = runTrace(args, "cs_CZ.UTF-8");
        ASSERT_EQ(run.status, 0) << run.err;
        SCOPED_TRACE(pdf);

        const std::string info = output("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
        EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;

        // Below the two header lines one line per font, each embedded ("yes" in emb).
        std::istringstream fonts(output("pdffonts '" + pdf + "'"));
        std::string line;
        int fontCount = 0;
        for (int row = 0; std::getline(fonts, line); ++row) {
            if (row < 2)
                continue;
            ++fontCount;
            std::istringstream fields(line.substr(line.find_first_of(' ') == std::string::npos ? 0 : 37));
            std::string type1, type2, encoding, embedded;
            fields >> type1 >> type2 >> encoding >> embedded;
            EXPECT_EQ(embedded, "yes") << line;
        }
        EXPECT_GE(fontCount, 1);

        const std::string pupils = pageText(pdf, 1);
        const std::string teacher = pageText(pdf, 2);
        for (const std::string& figure : sheet.pupilsSee) {
            EXPECT_NE(pupils.find(figure), std::string::npos) << figure << "\n" << pupils;
            EXPECT_NE(teacher.find(figure), std::string::npos) << figure;
        }
        EXPECT_NE(pupils.find(sheet.gasName), std::string::npos);
        // Every heat of the ledger, to the digit, on the teacher's page and not the pupils'.
        std::vector<std::string> sheetSettings = sheet.settings;
        const std::vector<double> heats = ledgerHeats(sheetSettings);
        ASSERT_EQ(heats.size(), 5u);
        for (const double heat : heats) {
            EXPECT_NE(teacher.find(shown(heat)), std::string::npos) << shown(heat) << "\n" << teacher;
            EXPECT_EQ(pupils.find(shown(std::abs(heat))), std::string::npos) << shown(heat) << "\n" << pupils;
        }
        EXPECT_EQ(pupils.find("Odpověď"), std::string::npos);
        EXPECT_NE(teacher.find("Odpověď"), std::string::npos);
    }
}

TEST(TraceWorksheet, TheDiagramShadesTheWorkAreaBetweenV1AndV2)
{
    // The red area spans V1 to V2 on the volume scale: 0.3 dm³ for V2 = 0.4, 0.1 dm³ for 0.2,
    // less the thick curve on either side in both.
    struct Run {
        std::string v2;
        QRect area;
    } runs[] = {{"400", {}}, {"200", {}}};
    for (Run& r : runs) {
        const std::string pdf = scratchPath("area" + r.v2 + ".pdf");
        ASSERT_EQ(runTrace({"--v2", r.v2, "--worksheet", pdf}).status, 0);
        const QImage page = renderedPage(pdf, 1, "area" + r.v2);
        ASSERT_FALSE(page.isNull());
        r.area = redArea(page);
        ASSERT_FALSE(r.area.isEmpty()) << r.v2;
        // In the diagram's box, the upper left of the page.
        EXPECT_LT(r.area.right(), page.width() / 2);
        EXPECT_LT(r.area.bottom(), page.height() / 2);
        EXPECT_TRUE(redArea(renderedPage(pdf, 2, "teacher" + r.v2)).isEmpty());
    }
    EXPECT_EQ(runs[0].area.left(), runs[1].area.left());
    const double ratio = double(runs[0].area.width()) / runs[1].area.width();
    EXPECT_NEAR(ratio, 3.0, 0.3);
}

TEST(TraceWorksheet, AnUnwritablePathIsRefusedWithNothingLeft)
{
    // A directory that is a file: no file can be made in it, even by root.
    const std::string blocker = scratchPath("a-file");
    { std::ofstream(blocker) << "kept"; }
    const TraceResult run = runTrace({"--worksheet", blocker + "/sheet.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the worksheet to '" + blocker + "/sheet.pdf'"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(blocker), "kept");
    EXPECT_TRUE(run.out.empty());

    struct Refused {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"--worksheet"}, "--worksheet: missing file name"},
        {{"--worksheet", "x.pdf", "--ledger"}, "--worksheet: writes the worksheet alone"},
        {{"--gas", "diatomic"}, "--gas: needs --ledger or --worksheet"},
    };
    for (const Refused& r : refused) {
        const TraceResult usage = runTrace(r.args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_NE(usage.err.find(r.message), std::string::npos) << usage.err;
    }
}
