#include "shell/widgets/LedgerPanel.h"

#include "shell/pictures/Picture.h"
#include "shell/pictures/WindowColour.h"
#include "shell/widgets/TemperatureEntropyView.h"
#include "views/LedgerProgress.h"
#include "views/NumberFormat.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace teplobeh {

namespace {

constexpr int kStateCount = 4;
constexpr int kStageRows = 5;       // the four stages and the cycle
constexpr int kCycleRow = 4;
constexpr int kFontPixels = 11;     // the main window's own font size
constexpr int kRowPixels = 17;      // a table row in that font
constexpr int kTitlePixels = 13;
constexpr int kNotePixels = 10;     // the explanations: up to three lines each in the panel's width
// Heights that do not change with the figures, so that the T–S diagram below keeps its place
// when "?" turns into a number: two lines of the efficiencies, three of each explanation.
constexpr int kEfficiencyHeight = 28;
constexpr int kNoteHeight = 39;
constexpr int kAnnouncementHeight = 26;
constexpr int kWorksheetNoteHeight = 26;  // two lines beside the worksheet's button
constexpr int kMarginPixels = 6;
constexpr int kSpacingPixels = 4;
// Decimals as the panel shows them: pressures like the read-out, volumes to the thousandth
// the V2 bar sets, temperatures whole, energies and efficiencies in hundredths.
constexpr int kPressureDecimals = 2;
constexpr int kVolumeDecimals = 3;
constexpr int kEnergyDecimals = 2;
// The minus sign, not a hyphen, before a negative heat or work.
constexpr char16_t kMinus = u'\u2212';

QTableWidget* makeTable(QWidget* parent, const QStringList& rows, const QStringList& columns)
{
    auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()), parent);
    table->setHorizontalHeaderLabels(columns);
    table->setVerticalHeaderLabels(rows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowPixels);
    table->horizontalHeader()->setFixedHeight(kRowPixels + 2);
    table->setFixedHeight(kRowPixels * (static_cast<int>(rows.size()) + 1) + 4);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    return table;
}

QLabel* makeNote(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(kNotePixels);
    label->setFont(font);
    label->setFixedHeight(kNoteHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

LedgerPanel::LedgerPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ledgerPanel"));
    // Shaded in the window colour's light and dark, never black: on the black beside the
    // window its edge still belongs to it.
    setFrameStyle(QFrame::Box | QFrame::Raised);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kWindowColour));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont panelFont(defaultFontFamily());
    panelFont.setPixelSize(kFontPixels);
    setFont(panelFont);
    setAccessibleName(tr("Energetická bilance"));

    auto* title = new QLabel(tr("Energetická bilance"), this);
    QFont titleFont = panelFont;
    titleFont.setPixelSize(kTitlePixels);
    titleFont.setBold(true);
    title->setFont(titleFont);
    close_ = new QPushButton(QStringLiteral("×"), this);
    close_->setObjectName(QStringLiteral("ledgerClose"));
    close_->setAccessibleName(tr("Zavřít energetickou bilanci"));
    close_->setFixedSize(22, 20);
    close_->hide();
    connect(close_, &QPushButton::clicked, this, &LedgerPanel::closeWanted);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close_);

    auto* gasLabel = new QLabel(tr("Plyn:"), this);
    monatomic_ = new QRadioButton(tr("jednoatomový"), this);
    diatomic_ = new QRadioButton(tr("dvouatomový"), this);
    monatomic_->setChecked(true);
    auto* gases = new QButtonGroup(this);
    gases->addButton(monatomic_);
    gases->addButton(diatomic_);
    connect(monatomic_, &QRadioButton::toggled, this, [this](bool on) {
        emit gasChosen(on ? Gas::Monatomic : Gas::Diatomic);
    });
    auto* gasRow = new QHBoxLayout;
    gasRow->addWidget(gasLabel);
    gasRow->addWidget(monatomic_);
    gasRow->addWidget(diatomic_);
    gasRow->addStretch(1);

    states_ = makeTable(this, {tr("Stav 1"), tr("Stav 2"), tr("Stav 3"), tr("Stav 4")},
                        {tr("p [MPa]"), tr("V [dm³]"), tr("T [K]")});
    states_->setObjectName(QStringLiteral("ledgerStates"));
    states_->setAccessibleName(tr("Stavy plynu"));
    stages_ = makeTable(this, {tr("1 → 2"), tr("2 → 3"), tr("3 → 4"), tr("4 → 1"), tr("Cyklus")},
                        {tr("Q [J]"), tr("W [J]"), tr("ΔU [J]")});
    stages_->setObjectName(QStringLiteral("ledgerStages"));
    stages_->setAccessibleName(tr("Teplo, práce a změna vnitřní energie"));

    announcement_ = makeNote(this);
    announcement_->setObjectName(QStringLiteral("ledgerAnnouncement"));
    announcement_->setFixedHeight(kAnnouncementHeight);

    efficiency_ = new QLabel(this);
    efficiency_->setObjectName(QStringLiteral("ledgerEfficiency"));
    efficiency_->setWordWrap(true);
    efficiency_->setFixedHeight(kEfficiencyHeight);
    efficiency_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    regenerator_ = makeNote(this);
    regenerator_->setObjectName(QStringLiteral("ledgerRegenerator"));
    stepWork_ = makeNote(this);
    stepWork_->setObjectName(QStringLiteral("ledgerStepWork"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMarginPixels, kMarginPixels, kMarginPixels, kMarginPixels);
    column->setSpacing(kSpacingPixels);
    column->addLayout(titleRow);
    column->addLayout(gasRow);
    column->addWidget(states_);
    column->addWidget(stages_);
    column->addWidget(announcement_);
    column->addWidget(efficiency_);
    column->addWidget(regenerator_);
    column->addWidget(stepWork_);

    worksheet_ = new QPushButton(this);
    worksheet_->setObjectName(QStringLiteral("ledgerWorksheet"));
    worksheetNote_ = makeNote(this);
    worksheetNote_->setObjectName(QStringLiteral("ledgerWorksheetNote"));
    worksheetNote_->setFixedHeight(kWorksheetNoteHeight);
    auto* worksheetRow = new QHBoxLayout;
    worksheetRow->addWidget(worksheet_);
    worksheetRow->addWidget(worksheetNote_, 1);
    column->addLayout(worksheetRow);
    diagram_ = new TemperatureEntropyView(this);
    column->addWidget(diagram_, 1);
}

void LedgerPanel::showWorksheetNote(const QString& note)
{
    worksheetNote_->setText(note);
}

QRadioButton* LedgerPanel::gasButton(Gas gas) const
{
    return gas == Gas::Monatomic ? monatomic_ : diatomic_;
}

void LedgerPanel::takeFocus()
{
    (monatomic_->isChecked() ? monatomic_ : diatomic_)->setFocus(Qt::OtherFocusReason);
}

void LedgerPanel::setOverlaid(bool overlaid)
{
    overlaid_ = overlaid;
    close_->setVisible(overlaid);
}

bool LedgerPanel::event(QEvent* event)
{
    // Esc is the key of the commentary's stop, a shortcut of the whole window. Over the
    // window, the panel hides what the user may want back at once, so while the keyboard is
    // in the panel Esc closes it: accepting the override makes Qt deliver Esc to the focused
    // control as a key (which passes it on to the panel) instead of as the shortcut. Beside
    // the window, and with the keyboard anywhere else, Esc stops the commentary as always.
    if (event->type() == QEvent::ShortcutOverride && overlaid_
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void LedgerPanel::keyPressEvent(QKeyEvent* event)
{
    if (overlaid_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit closeWanted();
        return;
    }
    QFrame::keyPressEvent(event);
}

QString LedgerPanel::number(double value, int decimals) const
{
    return formatFixed(value, decimals, separator_);
}

QString LedgerPanel::signedNumber(double value) const
{
    QString shown = number(value, kEnergyDecimals);
    if (shown.startsWith(QLatin1Char('-')))
        shown[0] = QChar(kMinus);
    else if (value > 0.0 && shown != number(0.0, kEnergyDecimals))
        shown.prepend(QLatin1Char('+'));
    return shown;
}

void LedgerPanel::showProgress(const LedgerProgress& progress, QChar separator)
{
    separator_ = separator;
    {
        // The gas the panel shows, without telling it back as the user's choice.
        const QSignalBlocker blocked(monatomic_);
        gasButton(progress.gas())->setChecked(true);
    }
    fillStates(progress);
    fillStages(progress);
    fillExplanations(progress);
    announce(progress);
    diagram_->showProgress(progress, separator);
}

void LedgerPanel::announce(const LedgerProgress& progress)
{
    const int ended = progress.endedStages();
    if (ended == announcedStages_)
        return;
    announcedStages_ = ended;
    if (ended == 0) {
        announcement_->clear();
        return;
    }
    // One text per filled row, so that each is one name change a screen reader hears; the
    // cycle's sums come with its last stage, in the same tick.
    const EnergyLedger& ledger = progress.ledger();
    const auto row = [this](const QString& name, const LedgerEntry& entry) {
        return tr("%1: Q %2 J, W %3 J, ΔU %4 J")
            .arg(name, signedNumber(entry.heat), signedNumber(entry.work), signedNumber(entry.internalEnergy));
    };
    QString said = tr("Skončila fáze %1").arg(stages_->verticalHeaderItem(ended - 1)->text());
    said = row(said, ledger.stages[static_cast<std::size_t>(ended - 1)]);
    if (progress.finished())
        said += QStringLiteral(". ") + row(stages_->verticalHeaderItem(kCycleRow)->text(), ledger.cycle);
    announcement_->setText(said);
}

void LedgerPanel::fillStates(const LedgerProgress& progress)
{
    const EnergyLedger& ledger = progress.ledger();
    for (int k = 0; k < kStateCount; ++k) {
        const LedgerState& state = ledger.states[static_cast<std::size_t>(k)];
        states_->item(k, 0)->setText(number(state.pressure, kPressureDecimals));
        states_->item(k, 1)->setText(number(state.volume, kVolumeDecimals));
        states_->item(k, 2)->setText(number(state.temperature, 0));
    }
}

void LedgerPanel::fillStages(const LedgerProgress& progress)
{
    const EnergyLedger& ledger = progress.ledger();
    const auto fillRow = [this](int row, const LedgerEntry* entry) {
        const double values[] = {entry ? entry->heat : 0.0, entry ? entry->work : 0.0,
                                 entry ? entry->internalEnergy : 0.0};
        for (int column = 0; column < 3; ++column)
            stages_->item(row, column)->setText(entry ? signedNumber(values[column]) : QString());
    };
    for (int k = 0; k < kStageRows - 1; ++k)
        fillRow(k, k < progress.endedStages() ? &ledger.stages[static_cast<std::size_t>(k)] : nullptr);
    fillRow(kCycleRow, progress.finished() ? &ledger.cycle : nullptr);
}

void LedgerPanel::fillExplanations(const LedgerProgress& progress)
{
    const EnergyLedger& ledger = progress.ledger();
    const bool finished = progress.finished();
    const QString unknown = QStringLiteral("?");
    const auto shown = [&](double value, int decimals) {
        return finished ? number(value, decimals) : unknown;
    };
    efficiency_->setText(tr("Účinnost s ideálním regenerátorem %1 %, bez regenerátoru %2 %")
                             .arg(shown(ledger.efficiencyWithRegenerator, kEnergyDecimals),
                                  shown(ledger.efficiencyWithoutRegenerator, kEnergyDecimals)));
    const LedgerEntry& heating = ledger.stages[3];
    regenerator_->setText(
        tr("„Účinnost“ počítá jen teplo izoterm: stroj s ideálním regenerátorem. Bez něj izochorický "
           "ohřev přijme navíc n·Cv·(T1 − T2) = %1 J a účinnost je jen %2 %.")
            .arg(shown(heating.heat, kEnergyDecimals),
                 shown(ledger.efficiencyWithoutRegenerator, kEnergyDecimals)));
    stepWork_->setText(tr("„Práce“ %1 J je součet kroků modelu; přesná práce cyklu je Q1 − Q2 = %2 J.")
                           .arg(shown(ledger.stepWork, 0), shown(ledger.cycle.work, kEnergyDecimals)));
}

} // namespace teplobeh
