// The builder against the layout table: every row becomes a widget of its kind, named, placed,
// sized, lettered and set up as the row writes it, in the row's stacking place, and each
// member of MainWindowControls is the widget of exactly one row. The table is the one place
// a layout change is made; MainWindowLayoutTest checks its most important facts on their own.

#include "shell/layout/LayoutBuilder.h"
#include "shell/pictures/ResourceError.h"
#include "MainWindowTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <set>

using namespace teplobeh;

using layout::ControlRow;
using layout::Kind;
using window_test::kFitTolerance;
using window_test::RecordingPictures;

namespace {

bool has(const ControlRow& row, layout::Flag flag)
{
    return (row.flags & flag) != 0;
}

const QMetaObject& classOf(Kind kind)
{
    switch (kind) {
    case Kind::Picture: return PictureControl::staticMetaObject;
    case Kind::HoverPicture: return HoverPictureButton::staticMetaObject;
    case Kind::Layer: return LayerControl::staticMetaObject;
    case Kind::Shape: return ShapeControl::staticMetaObject;
    case Kind::Label: return QLabel::staticMetaObject;
    case Kind::TrackBar: return QSlider::staticMetaObject;
    case Kind::Button: return QPushButton::staticMetaObject;
    }
    return QWidget::staticMetaObject;
}

// The widget stored in a row's member, or null for a decoration.
QWidget* memberWidget(const MainWindowControls& controls, const layout::Member& member)
{
    return std::visit(
        [&](auto m) -> QWidget* {
            if constexpr (std::is_same_v<decltype(m), std::monostate>)
                return nullptr;
            else
                return controls.*m;
        },
        member);
}

// Every member of MainWindowControls. The struct holds nothing but widget pointers, so it is
// read as an array of them, and a member added later is checked without being listed here.
constexpr std::size_t kMemberCount = sizeof(MainWindowControls) / sizeof(QWidget*);
static_assert(sizeof(MainWindowControls) == kMemberCount * sizeof(QWidget*));

std::array<const void*, kMemberCount> membersOf(const MainWindowControls& controls)
{
    return std::bit_cast<std::array<const void*, kMemberCount>>(controls);
}

QString alignmentOf(const ControlRow& row)
{
    return has(row, layout::AlignCentre) ? QStringLiteral("centre")
           : has(row, layout::AlignRight) ? QStringLiteral("right")
                                         : QStringLiteral("left");
}

QString alignmentOf(const QLabel* label)
{
    switch (label->alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: return QStringLiteral("centre");
    case Qt::AlignRight: return QStringLiteral("right");
    case Qt::AlignLeft: return QStringLiteral("left");
    default: return QStringLiteral("other");
    }
}

// What only some kinds of control have; `where` names the row in a failure.
void checkKindSpecifics(const ControlRow& row, QWidget* w, const RecordingPictures& pictures, const char* where)
{
    const QString text = row.text ? QString::fromUtf8(row.text) : QString();
    switch (row.kind) {
    case Kind::Picture:
    case Kind::HoverPicture: {
        const auto* picture = static_cast<const PictureControl*>(w);
        QVERIFY2(picture->transparent() == has(row, layout::Transparent), where);
        QVERIFY2(picture->autoSize() == !has(row, layout::FixedSize), where);
        QVERIFY2((w->cursor().shape() == Qt::PointingHandCursor) == has(row, layout::HandCursor), where);
        QVERIFY2(!row.text || pictures.shows(picture, row.text), where);
        if (row.kind == Kind::HoverPicture) {
            QVERIFY2(!static_cast<const HoverPictureButton*>(w)->isHighlighted(), where);
            QVERIFY2(pictures.given.count(QString::fromLatin1(row.hoverPicture)) == 1, where);
        }
        break;
    }
    case Kind::Shape: {
        const auto* shape = static_cast<const ShapeControl*>(w);
        const std::optional<QColor> fill = has(row, layout::FillSilver) ? std::optional(QColor(192, 192, 192))
                                           : has(row, layout::FillBlack) ? std::optional(QColor(Qt::black))
                                                                          : std::nullopt;
        QVERIFY2(shape->fill() == fill, where);
        const auto pen = has(row, layout::PenNone) ? ShapeControl::Pen::None
                         : has(row, layout::PenDashed) ? ShapeControl::Pen::Dashed
                                                       : ShapeControl::Pen::Solid;
        QVERIFY2(shape->pen() == pen, where);
        break;
    }
    case Kind::Label: {
        const auto* label = static_cast<const QLabel*>(w);
        QCOMPARE(label->text(), text);
        QVERIFY2(alignmentOf(label) == alignmentOf(row), where);
        QVERIFY2(label->autoFillBackground() == has(row, layout::Opaque), where);
        break;
    }
    case Kind::TrackBar: {
        const auto* bar = static_cast<const QSlider*>(w);
        QVERIFY2(bar->orientation() == Qt::Horizontal && bar->tickPosition() == QSlider::TicksBelow, where);
        QVERIFY2(bar->minimum() == row.track.minimum && bar->maximum() == row.track.maximum, where);
        QVERIFY2(bar->value() == row.track.position, where);
        QVERIFY2(bar->singleStep() == row.track.lineStep && bar->pageStep() == row.track.pageStep, where);
        QVERIFY2(bar->tickInterval() == row.track.frequency, where);
        break;
    }
    case Kind::Button:
        // A button's caption is its command's.
        QCOMPARE(static_cast<const QPushButton*>(w)->text(),
                 row.command != teplobeh::Command::None ? teplobeh::commandText(row.command) : text);
        break;
    case Kind::Layer:
        break;
    }
}

// The row `row` made into `w`, a child of `parent`.
void checkRow(const ControlRow& row, QWidget* w, const QWidget& parent, const RecordingPictures& pictures)
{
    const char* where = row.name;
    QCOMPARE(w->objectName(), QString::fromLatin1(row.name));
    QVERIFY2(w->metaObject() == &classOf(row.kind), where);
    QVERIFY2(w->pos() == QPoint(row.left, row.top), where);
    if (row.kind == Kind::Label && !has(row, layout::FixedSize)) {
        QVERIFY2(qAbs(w->width() - row.width) <= kFitTolerance && qAbs(w->height() - row.height) <= kFitTolerance,
                 qPrintable(QStringLiteral("%1 is %2 x %3").arg(where).arg(w->width()).arg(w->height())));
    } else {
        QVERIFY2(w->size() == QSize(row.width, row.height), where);
    }
    // Fixed for Qt as well, so that a new text posts no layout request to the window.
    if (row.kind == Kind::Label && has(row, layout::FixedSize))
        QVERIFY2(w->minimumSize() == w->size() && w->maximumSize() == w->size(), where);
    QVERIFY2(w->isHidden() == has(row, layout::Hidden), where);
    QVERIFY2(w->isEnabled() == !has(row, layout::Disabled), where);
    QVERIFY2(w->toolTip().isEmpty(), where);  // hints are never shown

    const QFont font = w->font();
    const QString family = row.font == layout::Font::Narrow  ? teplobeh::narrowFontFamily()
                           : row.font == layout::Font::Arial ? teplobeh::arialFontFamily()
                                                             : parent.font().family();
    QVERIFY2(font.family() == family, where);
    QVERIFY2(font.pixelSize() == (row.fontPixels ? row.fontPixels : parent.font().pixelSize()), where);
    QVERIFY2(!font.bold() && !font.italic(), where);

    if (row.spoken.name)
        QVERIFY2(w->accessibleName() == QString::fromUtf8(row.spoken.name), where);
    if (row.spoken.description)
        QVERIFY2(w->accessibleDescription() == QString::fromUtf8(row.spoken.description), where);
    checkKindSpecifics(row, w, pictures, where);
}

QList<QWidget*> childWidgets(const QWidget& parent)
{
    return parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class LayoutBuilderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

private slots:
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() { window.reset(); }

    // Built on a parent of its own with the window's font, the rows are exactly as the table
    // writes them: the window itself moves a few of them as soon as it is made.
    void builderMakesEveryRowAsWritten()
    {
        QWidget parent;
        parent.setFont(window->font());
        RecordingPictures pictures;
        const auto rows = layout::mainWindowRows();
        const MainWindowControls controls = layout::buildControls(&parent, rows, pictures.source());
        const QList<QWidget*> made = childWidgets(parent);
        QCOMPARE(std::size_t(made.size()), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            checkRow(rows[i], made[qsizetype(i)], parent, pictures);
            if (QTest::currentTestFailed())
                return;
            QWidget* member = memberWidget(controls, rows[i].member);
            QVERIFY2(!member || member == made[qsizetype(i)], rows[i].name);
        }
    }

    // A picture that cannot be read fails where the window is built.
    void pictureThatCannotBeReadFailsWhereTheWindowIsBuilt()
    {
        const teplobeh::PictureSource corrupt = [](const QString& name) {
            return teplobeh::Picture::fromData(QByteArrayLiteral("garbage"), name);
        };
        QWidget parent;
        QVERIFY_THROWS_EXCEPTION(teplobeh::ResourceError, layout::buildControls(&parent, layout::mainWindowRows(), corrupt));
    }

    // The window holds the table's rows, in its order, and each member is its row's widget.
    void windowIsMadeFromTheTable()
    {
        const auto rows = layout::mainWindowRows();
        const QList<QWidget*> children = childWidgets(*window);
        QCOMPARE(children.size(), 61);
        QCOMPARE(std::size_t(children.size()), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QWidget* w = children[qsizetype(i)];
            QCOMPARE(w->objectName(), QString::fromLatin1(rows[i].name));
            QVERIFY2(w->metaObject() == &classOf(rows[i].kind), rows[i].name);
            const QWidget* member = memberWidget(window->controls(), rows[i].member);
            QVERIFY2(!member || member == w, rows[i].name);
        }
    }

    // Every member is made, by exactly one row.
    void everyControlIsMade()
    {
        const auto members = membersOf(window->controls());
        for (std::size_t i = 0; i < members.size(); ++i)
            QVERIFY2(members[i] != nullptr, qPrintable(QStringLiteral("member %1 of MainWindowControls").arg(i)));
        const std::set<const void*> distinct(members.begin(), members.end());
        QCOMPARE(distinct.size(), members.size());
        const auto rows = layout::mainWindowRows();
        const auto named = std::count_if(rows.begin(), rows.end(), [](const ControlRow& row) {
            return !std::holds_alternative<std::monostate>(row.member);
        });
        QCOMPARE(std::size_t(named), kMemberCount);
    }
};

QTEST_MAIN(LayoutBuilderTest)
#include "LayoutBuilderTest.moc"
