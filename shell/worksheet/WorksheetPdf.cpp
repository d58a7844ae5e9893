/*
 * Draws a two-page A4 worksheet as a PDF: a pupils' page with the diagram, an energies table left
 * blank and lines to write on, then a teachers' page with the figures and worked answers. bytes()
 * and save() differ only in the device they give to write(), which paints both pages in order and
 * reports whether that worked. Blocks are placed in millimetres from the paper's top left corner
 * and converted to dots as they are drawn, and a block returns the height it reached so that the
 * next can start below it. The diagram alone is drawn in the layer's pixels, under a transform of
 * its own.
 */
#include "shell/worksheet/WorksheetPdf.h"

#include "model/GasConstants.h"
#include "shell/pictures/Picture.h"
#include "views/DiagramMapping.h"
#include "views/DiagramRaster.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace teplobeh {

namespace {

// The page is laid out in millimetres; the writer's resolution only sets how finely.
constexpr int kDotsPerInch = 600;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;
constexpr double kMargin = 15.0;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kGap = 7.0;             // between the diagram and the tables, and between blocks
constexpr double kDiagramWidth = 86.0;   // the diagram's box on page 1; its height follows
constexpr double kRowHeight = 6.5;       // a table row
constexpr double kRowLabelWidth = 20.0;  // the tables' first column
constexpr double kWritingLine = 7.5;     // the spacing of the lines to write on
constexpr double kThinPen = 0.25;
constexpr double kCellPadding = 1.5;

// Type sizes in points.
constexpr double kProgramNamePoints = 20.0;
constexpr double kTitlePoints = 13.0;
constexpr double kTextPoints = 10.0;
constexpr double kSmallPoints = 9.0;

// The part of the diagram layer the sheet shows, in the layer's pixels: the background
// picture's axes, grid and scale (the grid runs to x 440 and up to y 35, the scale's figures
// stand below the volume axis at y 390–406 and left of the pressure axis at x 14–30).
constexpr double kShownLeft = 0.0;
constexpr double kShownTop = 18.0;
constexpr double kShownRight = 450.0;
constexpr double kShownBottom = 412.0;
constexpr double kGridRight = 440.0;
constexpr double kGridTop = 35.0;
constexpr double kGridWidth = 3.0;
constexpr double kAxisWidth = 4.0;
constexpr double kScalePixels = 14.0;
constexpr double kScaleBelowAxis = 11.0;  // the volume scale's figures' top below the axis
constexpr double kScaleLeft = 14.0;       // the pressure scale's figures' box
constexpr double kScaleBox = 18.0;
const QColor kGridColour(0xb4, 0xb4, 0xb4);
constexpr int kScaleSteps = 4;            // 0,1–0,4 dm³ and 1–4 MPa
constexpr double kScaleVolumeStep = 0.1;  // dm³
constexpr int kIsothermPoints = 120;      // enough that the isotherm looks smooth at any zoom

// Millimetres to the writer's dots: 25.4 mm gives 600, and the 15 mm margin about 354. It holds
// only while the writer's resolution is kDotsPerInch.
double mm(double millimetres)
{
    return millimetres * kDotsPerInch / kMillimetresPerInch;
}

// The size is in points, which Qt resolves with the writer's resolution: 10 points are 10 / 72 ×
// 600, about 83 dots or 3.5 mm. The family comes from the embedded fonts, so they must be loaded
// first.
QFont sheetFont(double points)
{
    QFont font(arialFontFamily());
    font.setPointSizeF(points);
    return font;
}

QRectF mmRect(double left, double top, double width, double height)
{
    return {mm(left), mm(top), mm(width), mm(height)};
}

// The text wrapped into the width from `top`; returns where the next line may start, in mm.
double drawParagraph(QPainter& painter, double left, double top, double width, const QString& text,
                     double points)
{
    painter.setFont(sheetFont(points));
    // A whole page height is allowed because the text's height is not known until it is wrapped;
    // the rectangle drawText reports back then gives the real end of the paragraph.
    const QRectF area = mmRect(left, top, width, kPageHeight);
    QRectF used;
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    // The reverse of mm(), as the measured height is in dots: 300 dots add 12.7 mm to the top.
    return top + used.height() * kMillimetresPerInch / kDotsPerInch;
}

// A grid of cells with a header row and a first column of names; `cells` are row-major.
double drawTable(QPainter& painter, double left, double top, double width, const QStringList& columns,
                 const QStringList& rows, const std::vector<QString>& cells)
{
    // The name column keeps its fixed 20 mm and the others share the rest equally: three columns
    // in a table 86 mm wide get 22 mm each.
    const double columnWidth = (width - kRowLabelWidth) / static_cast<double>(columns.size());
    const double height = kRowHeight * static_cast<double>(rows.size() + 1);
    painter.setPen(QPen(Qt::black, mm(kThinPen)));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(sheetFont(kTextPoints));
    const auto cell = [&](int row, int column) {
        const double x = column == 0 ? left : left + kRowLabelWidth + (column - 1) * columnWidth;
        const double w = column == 0 ? kRowLabelWidth : columnWidth;
        return mmRect(x, top + row * kRowHeight, w, kRowHeight);
    };
    // Row 0 is the header and column 0 holds the row names, so both loops run one past the counts
    // of the lists. The corner cell where they meet is framed but stays empty.
    for (int row = 0; row <= rows.size(); ++row) {
        for (int column = 0; column <= columns.size(); ++column) {
            const QRectF box = cell(row, column);
            painter.drawRect(box);
            QString text;
            Qt::Alignment align = Qt::AlignVCenter | Qt::AlignRight;
            if (row == 0 && column > 0) {
                text = columns[column - 1];
                align = Qt::AlignCenter;
            } else if (row > 0 && column == 0) {
                text = rows[row - 1];
                align = Qt::AlignVCenter | Qt::AlignLeft;
            } else if (row > 0) {
                // Both indices are shifted back by one for the header and the names. With three
                // columns, row 2 and column 1 give (2 - 1) × 3 + 1 - 1 = 3, the first figure of
                // the second data row. The access is unchecked, so the caller must supply rows ×
                // columns entries.
                text = cells[static_cast<std::size_t>((row - 1) * columns.size() + column - 1)];
            }
            const double pad = mm(kCellPadding);
            painter.drawText(box.adjusted(pad, 0, -pad, 0), static_cast<int>(align), text);
        }
    }
    return top + height;
}

} // namespace

WorksheetPdf::WorksheetPdf(WorksheetContent content) : content_(std::move(content)) {}

bool WorksheetPdf::write(QIODevice& device) const
{
    // The fonts are loaded before anything asks for a font family, so that text is measured and
    // drawn with them.
    loadEmbeddedFonts();
    QPdfWriter writer(&device);
    writer.setResolution(kDotsPerInch);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The writer's own margins are zero, which puts the origin at the paper's corner. The layout
    // adds kMargin itself; a margin here would shift everything by that much again.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(content_.programName + QStringLiteral(": ") + content_.pupilsTitle);
    writer.setCreator(content_.programName);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    drawPupilsPage(painter);
    writer.newPage();
    drawTeachersPage(painter);
    // Ending the painter completes the PDF, so the device holds a whole document only once this
    // has succeeded.
    return painter.end();
}

QByteArray WorksheetPdf::bytes() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // After a failure the buffer may hold part of a document; it is dropped, and the empty array
    // tells the caller.
    if (!write(buffer))
        return {};
    return data;
}

bool WorksheetPdf::save(const QString& path, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // drawing leaves a file already at that path as it was.
    QSaveFile file(path);
    // Every failure leaves through here: the reason is passed on if the caller wants one, and the
    // pending file is discarded instead of committed.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file))
        return fail(QStringLiteral("the PDF could not be drawn"));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

double WorksheetPdf::drawHeading(QPainter& painter, const QString& title) const
{
    painter.setPen(Qt::black);
    painter.setFont(sheetFont(kProgramNamePoints));
    // The programme name and the date share this 10 mm strip, one aligned left and one right. The
    // title starts 11 mm below the margin, at 26 mm, just clear of it.
    const QRectF line = mmRect(kMargin, kMargin, kContentWidth, 10.0);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, content_.programName);
    painter.setFont(sheetFont(kTextPoints));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, content_.date);
    double y = drawParagraph(painter, kMargin, kMargin + 11.0, kContentWidth, title, kTitlePoints);
    y = drawParagraph(painter, kMargin, y + 1.5, kContentWidth, content_.settingsLine, kTextPoints);
    return y + kGap / 2;
}

double WorksheetPdf::drawStatesTable(QPainter& painter, double left, double top, double width) const
{
    std::vector<QString> cells;
    // Flattened row by row, the order drawTable() indexes; each row must therefore have as many
    // figures as there are state columns.
    for (const auto& row : content_.states)
        cells.insert(cells.end(), row.begin(), row.end());
    return drawTable(painter, left, top, width, content_.stateColumns, content_.stateRows, cells);
}

double WorksheetPdf::drawEnergiesTable(QPainter& painter, double left, double top, double width,
                                       bool filled) const
{
    std::vector<QString> cells;
    for (const auto& row : content_.energies)
        for (const QString& figure : row)
            cells.push_back(filled ? figure : QString());
    return drawTable(painter, left, top, width, content_.energyColumns, content_.energyRows, cells);
}

void WorksheetPdf::drawPupilsPage(QPainter& painter) const
{
    const double top = drawHeading(painter, content_.pupilsTitle);
    // The height follows from the shown part of the layer, 450 by 394 pixels: 86 × 394 / 450 is
    // about 75.3 mm. Keeping this ratio makes the diagram's horizontal and vertical scales equal.
    const double diagramHeight = kDiagramWidth * (kShownBottom - kShownTop) / (kShownRight - kShownLeft);
    drawDiagram(painter, mmRect(kMargin, top, kDiagramWidth, diagramHeight));

    // The tables stand beside the diagram, from 15 + 86 + 7 = 108 mm to the right margin, which
    // leaves them 87 mm.
    const double tablesLeft = kMargin + kDiagramWidth + kGap;
    const double tablesWidth = kPageWidth - kMargin - tablesLeft;
    double y = drawStatesTable(painter, tablesLeft, top, tablesWidth);
    y = drawEnergiesTable(painter, tablesLeft, y + kGap, tablesWidth, false);

    // The questions share what is left of the page; each gets the lines that fit below it.
    y = std::max(y, top + diagramHeight) + kGap;
    // Equal blocks down to the bottom margin: with y at 142 mm and five questions, each gets (297
    // - 15 - 142) / 5 = 28 mm.
    const double share = (kPageHeight - kMargin - y) / static_cast<double>(content_.questions.size());
    int number = 1;
    for (const WorksheetQuestion& question : content_.questions) {
        const double blockTop = y;
        painter.setPen(Qt::black);
        // The number is put in before the question, so a percent sign and digit in the question's
        // own text are not taken for a placeholder.
        const double textEnd = drawParagraph(painter, kMargin, y, kContentWidth,
                                             QStringLiteral("%1. %2").arg(number++).arg(question.question),
                                             kTextPoints);
        painter.setPen(QPen(kGridColour, mm(kThinPen), Qt::DotLine));
        // The last millimetre of a block stays free, to keep a line off the next question. In a 28
        // mm block from 142 mm whose text ends at 146 mm, lines fall at 153.5, 161 and 168.5 mm,
        // below the limit of 169 mm.
        for (double line = textEnd + kWritingLine; line < blockTop + share - 1.0; line += kWritingLine)
            painter.drawLine(QPointF(mm(kMargin), mm(line)), QPointF(mm(kMargin + kContentWidth), mm(line)));
        // Counted from the block's top and not from the last line, so a longer question gets fewer
        // lines without moving those after it.
        y = blockTop + share;
    }
}

void WorksheetPdf::drawTeachersPage(QPainter& painter) const
{
    const double top = drawHeading(painter, content_.teachersTitle);
    const double statesWidth = kDiagramWidth;
    const double energiesLeft = kMargin + statesWidth + kGap;
    const double statesEnd = drawStatesTable(painter, kMargin, top, statesWidth);
    const double energiesEnd =
        drawEnergiesTable(painter, energiesLeft, top, kPageWidth - kMargin - energiesLeft, true);

    double y = std::max(statesEnd, energiesEnd) + kGap;
    int number = 1;
    for (const WorksheetQuestion& question : content_.questions) {
        painter.setPen(Qt::black);
        // Nothing is shared out on this page: each paragraph starts where the one before ended,
        // with the working and the answer indented by 5 mm and narrowed to match.
        y = drawParagraph(painter, kMargin, y, kContentWidth,
                          QStringLiteral("%1. %2").arg(number++).arg(question.question), kSmallPoints);
        y = drawParagraph(painter, kMargin + 5.0, y + 0.8, kContentWidth - 5.0, question.working, kTextPoints);
        y = drawParagraph(painter, kMargin + 5.0, y + 0.8, kContentWidth - 5.0,
                          content_.answerLabel + QLatin1Char(' ') + question.answer, kTextPoints);
        y += kGap / 1.5;
    }
}

void WorksheetPdf::drawDiagram(QPainter& painter, const QRectF& box) const
{
    using namespace diagram;
    painter.save();
    // The layer's pixels onto the box: the diagram keeps the screen's proportions and mapping.
    painter.translate(box.topLeft());
    // The transform set last acts on a point first: the shown corner moves to the origin, is
    // scaled, then moves to the box. At 86 mm across 450 pixels, one layer pixel becomes about
    // 0.19 mm.
    painter.scale(box.width() / (kShownRight - kShownLeft), box.height() / (kShownBottom - kShownTop));
    painter.translate(-kShownLeft, -kShownTop);

    // The axis pens are 4 pixels wide, so their centre lines lie 2 pixels outside the origin. The
    // inner edges then meet the origin exactly and cover none of the plotted area.
    const double axisY = kOriginY + kAxisWidth / 2;
    const double axisX = kOriginX - kAxisWidth / 2;
    painter.setPen(QPen(kGridColour, kGridWidth, Qt::SolidLine, Qt::FlatCap));
    QFont scaleFont(arialFontFamily());
    // A pixel size is counted in the layer's units here, so 14 comes out near 2.7 mm. A point size
    // would be converted at 600 dots per inch and then enlarged by the transform as well.
    scaleFont.setPixelSize(static_cast<int>(kScalePixels));
    for (int k = 1; k <= kScaleSteps; ++k) {
        const QPointF atVolume = exactPoint(k * kScaleVolumeStep, 0.0);
        const QPointF atPressure = exactPoint(0.0, k);
        painter.setPen(QPen(kGridColour, kGridWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(atVolume.x(), kGridTop), QPointF(atVolume.x(), kOriginY));
        painter.drawLine(QPointF(kOriginX, atPressure.y()), QPointF(kGridRight, atPressure.y()));
    }

    // The work of the cycle: the area its four stages enclose, red as the window shows it.
    const EnergyLedger& ledger = content_.ledger;
    QPainterPath cycle;
    // Follows p = pV / V in equal steps of volume, in either direction, so the volumes must not be
    // zero. From 2 MPa at 0.1 dm³ the product is 0.2; halfway to 0.3 dm³ the volume is 0.2 and the
    // pressure 1 MPa.
    const auto isotherm = [&](const LedgerState& from, const LedgerState& to) {
        const double pV = from.pressure * from.volume;
        for (int i = 0; i <= kIsothermPoints; ++i) {
            const double volume = from.volume + (to.volume - from.volume) * i / kIsothermPoints;
            cycle.lineTo(exactPoint(volume, pV / volume));
        }
    };
    cycle.moveTo(exactPoint(ledger.states[0].volume, ledger.states[0].pressure));
    isotherm(ledger.states[0], ledger.states[1]);
    cycle.lineTo(exactPoint(ledger.states[2].volume, ledger.states[2].pressure));
    isotherm(ledger.states[2], ledger.states[3]);
    // Closing the path draws the fourth stage, from the last state straight back to the first, and
    // makes the outline join cleanly there.
    cycle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kDiagramRed));
    painter.drawPath(cycle);
    // The outline goes on after the fill so that its full width shows; without clearing the brush
    // the area would be painted a second time.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(kDiagramBlack), kCurveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(cycle);

    // The axes over the grid, and the scale, as the background picture has them.
    painter.setPen(QPen(Qt::black, kAxisWidth, Qt::SolidLine, Qt::FlatCap));
    // Each axis runs on by half a pen width at the origin, since flat caps would otherwise leave a
    // notch in the corner.
    painter.drawLine(QPointF(axisX, kGridTop), QPointF(axisX, axisY + kAxisWidth / 2));
    painter.drawLine(QPointF(axisX - kAxisWidth / 2, axisY), QPointF(kGridRight, axisY));
    painter.setFont(scaleFont);
    painter.setPen(Qt::black);
    for (int k = 1; k <= kScaleSteps; ++k) {
        const QPointF atVolume = exactPoint(k * kScaleVolumeStep, 0.0);
        const QPointF atPressure = exactPoint(0.0, k);
        // The box is much wider than the figure and centred on its grid line, so the figure is
        // too. The text is spelled from k, 3 giving 0, the separator and 3, which fits only steps
        // of 0.1 and fewer than ten of them.
        painter.drawText(QRectF(atVolume.x() - 2 * kScaleBox, axisY + kScaleBelowAxis - kScaleBox / 2, 4 * kScaleBox, kScaleBox),
                         Qt::AlignCenter, QStringLiteral("0%1%2").arg(content_.separator).arg(k));
        painter.drawText(QRectF(kScaleLeft, atPressure.y() - kScaleBox / 2, kScaleBox, kScaleBox),
                         Qt::AlignCenter, QString::number(k));
    }
    // The quantities and units, which the window's labels say elsewhere.
    painter.drawText(QRectF(axisX + 8, kShownTop, 120, kScaleBox), Qt::AlignLeft | Qt::AlignVCenter,
                     WorksheetContent::tr("p [MPa]"));
    painter.drawText(QRectF(kGridRight - 70, axisY + kScaleBelowAxis - kScaleBox / 2, 80, kScaleBox),
                     Qt::AlignRight | Qt::AlignVCenter, WorksheetContent::tr("V [dm³]"));

    // The states' numbers where the window puts them while the ledger panel is open.
    QFont markFont(arialFontFamily());
    markFont.setPixelSize(kStateMarkPixels);
    painter.setFont(markFont);
    painter.setPen(QColor(kStateMarkColour));
    for (int k = 0; k < 4; ++k) {
        const LedgerState& state = ledger.states[static_cast<std::size_t>(k)];
        const QPointF corner = exactPoint(state.volume, state.pressure);
        // Each state has its own offset from its corner of the cycle, in layer pixels; the states
        // count from 0 in the ledger but from 1 on paper.
        painter.drawText(QRectF(corner + QPointF(kStateMarkOffsets[k]), QSizeF(kStateMarkBox, kStateMarkBox)),
                         Qt::AlignCenter, QString::number(k + 1));
    }
    painter.restore();
}

} // namespace teplobeh
