// The main window as its layout table describes it: the builder makes every row as written,
// a few key facts written out here on their own catch a slip in the table itself, and the
// stacking, the controls and the window's own properties are as the screen needs them.

#include "HoverPictureButton.h"
#include "LayerControl.h"
#include "LayoutBuilder.h"
#include "MainWindow.h"
#include "ShapeControl.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <set>

using layout::ControlRow;
using layout::Kind;

namespace {

// How far a self-sizing label may differ from the size it has with the original fonts.
constexpr int kFitTolerance = 4;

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

// Hands out the embedded pictures and remembers each one, to tell which a control shows.
struct RecordingPictures {
    std::map<QString, teplobeh::Picture> given;
    teplobeh::PictureSource source()
    {
        return [this](const QString& name) {
            const auto picture = teplobeh::Picture::fromResource(name);
            given.insert_or_assign(name, picture);
            return picture;
        };
    }
    bool shows(const PictureControl* control, const char* name) const
    {
        const auto found = given.find(QString::fromLatin1(name));
        return found != given.end() && control->picture()
               && control->picture()->image().cacheKey() == found->second.image().cacheKey();
    }
};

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
        QCOMPARE(static_cast<const QPushButton*>(w)->text(), text);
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

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    QWidget* get(const char* name)
    {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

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

    // The most important places written out on their own, as the window shows them when made.
    void keyFactsOfTheWindow()
    {
        struct Fact {
            const char* name;
            QRect geometry;
            bool shown;
            const char* text;  // labels and buttons
            int fontPixels;    // 0: not checked
            bool fitsText;     // sizes itself to its text: the size depends on the font
        };
        const Fact facts[] = {
            {"background", {8, 24, 450, 550}, true, nullptr, 0, false},
            {"diagramLayer", {8, 24, 450, 550}, true, nullptr, 0, false},
            {"piston", {131, 482, 72, 81}, true, nullptr, 0, false},
            {"v1Mark", {131, 482, 1, 81}, true, nullptr, 0, false},          // moved onto V1
            {"restingGas", {52, 485, 80, 78}, true, nullptr, 0, false},      // up to the V1 mark
            {"movingGas", {240, 485, 65, 78}, false, nullptr, 0, false},
            {"v2MarkCylinder", {377, 482, 1, 81}, true, nullptr, 0, false},
            {"v2MarkDiagram", {377, 56, 1, 346}, true, nullptr, 0, false},
            {"heatInArrow", {40, 488, 20, 10}, false, nullptr, 0, false},
            {"closeBox", {784, 8, 10, 10}, true, nullptr, 0, false},
            {"commentaryPlay", {208, 16, 94, 27}, true, nullptr, 0, false},
            {"commentaryStop", {328, 16, 25, 27}, true, nullptr, 0, false},
            {"heaterTemperatureText", {475, 40, 145, 23}, true, "1200 K", 19, false},
            {"heaterHeading", {504, 8, 87, 25}, true, "Ohřívač T1", 21, true},
            {"pressureReadout", {608, 433, 80, 25}, true, "3,60", 21, false},
            {"heatFromHeater", {488, 536, 84, 25}, true, "? J", 21, false},
            {"volumeUnitExponent", {728, 384, 6, 16}, true, "3", 13, true},
            {"animationSpeedHeading", {568, 280, 84, 13}, true, "Rychlost animace", 11, true},
            {"volumeAxisCaption", {409, 412, 55, 22}, true, "V [dm]", 19, true},
            {"startButton", {496, 240, 75, 25}, true, "S T A R T", 0, false},
            {"pauseButton", {598, 240, 75, 25}, true, "Pauza", 0, false},
            {"resetButton", {704, 240, 75, 25}, true, "Reset", 0, false},
        };
        for (const Fact& f : facts) {
            const QWidget* w = get(f.name);
            if (f.fitsText) {
                QVERIFY2(w->pos() == f.geometry.topLeft(), f.name);
                QVERIFY2(qAbs(w->width() - f.geometry.width()) <= kFitTolerance
                             && qAbs(w->height() - f.geometry.height()) <= kFitTolerance, f.name);
            } else {
                QVERIFY2(w->geometry() == f.geometry, f.name);
            }
            QVERIFY2(w->isHidden() == !f.shown, f.name);
            if (f.text) {
                const auto* label = qobject_cast<const QLabel*>(w);
                QCOMPARE(label ? label->text() : qobject_cast<const QPushButton*>(w)->text(), QString::fromUtf8(f.text));
            }
            if (f.fontPixels)
                QVERIFY2(w->font().pixelSize() == f.fontPixels, f.name);
        }
        QCOMPARE(get("heaterHeading")->font().family(), teplobeh::narrowFontFamily());
        QCOMPARE(get("volumeAxisCaption")->font().family(), teplobeh::arialFontFamily());
        const MainWindowControls& c = window->controls();
        QVERIFY(!c.pauseButton->isEnabled());
        QCOMPARE(c.pressureReadout->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(c.heatToCooler->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(c.heaterTemperatureText->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Only the speed heading paints a background.
        QVERIFY(get("animationSpeedHeading")->autoFillBackground());
        QVERIFY(!get("heaterHeading")->autoFillBackground());
    }

    void trackBars()
    {
        const MainWindowControls& c = window->controls();
        struct Bar { const QSlider* bar; int min, max, position, single, page, tick; };
        for (const Bar& b : {Bar{c.heaterTemperature, 500, 1200, 1200, 20, 20, 20},
                             Bar{c.coolerTemperature, 500, 1200, 500, 20, 20, 20},
                             Bar{c.largestVolume, 101, 400, 400, 1, 2, 10},
                             Bar{c.animationSpeed, 0, 2, 1, 1, 1, 1}}) {
            const QString where = b.bar->objectName();
            QVERIFY2(b.bar->minimum() == b.min && b.bar->maximum() == b.max, qPrintable(where));
            QVERIFY2(b.bar->value() == b.position, qPrintable(where));
            QVERIFY2(b.bar->singleStep() == b.single && b.bar->pageStep() == b.page, qPrintable(where));
            QVERIFY2(b.bar->tickInterval() == b.tick, qPrintable(where));
        }
        // What a hint would say, a screen reader says: each setting and command describes itself.
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 c.heaterTemperature, c.coolerTemperature, c.largestVolume, c.animationSpeed,
                 c.startButton, c.pauseButton, c.resetButton})
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
    }

    void stackingOrder()
    {
        // Each pair: the first lies below the second.
        const std::pair<const char*, const char*> pairs[] = {
            {"background", "diagramLayer"}, {"diagramLayer", "v2MarkDiagram"},
            {"restingGas", "piston"}, {"piston", "movingGas"},
            {"piston", "v1Mark"}, {"movingGas", "v1Mark"},
            {"piston", "v2MarkCylinder"}, {"v2MarkCylinder", "movingGas"},
            {"restingGas", "heaterPipe"}, {"restingGas", "coolerPipe"},
            {"heaterPipe", "heatInArrow"}, {"heaterPipe", "heaterValveClosed"}, {"heaterPipe", "heaterValveOpen"},
            {"coolerPipe", "heatOutArrow"}, {"coolerPipe", "coolerValveClosed"}, {"coolerPipe", "coolerValveOpen"},
        };
        const QList<QWidget*> order = childWidgets(*window);
        for (const auto& [below, above] : pairs)
            QVERIFY2(order.indexOf(get(below)) < order.indexOf(get(above)),
                     qPrintable(QStringLiteral("%1 under %2").arg(below, above)));

        // The track bars and buttons lie above everything else.
        qsizetype topmostOther = -1;
        qsizetype lowestCommand = order.size();
        int commands = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (qobject_cast<QSlider*>(order[i]) || qobject_cast<QPushButton*>(order[i])) {
                lowestCommand = std::min(lowestCommand, i);
                ++commands;
            } else {
                topmostOther = i;
            }
        }
        QCOMPARE(commands, 7);
        QVERIFY(topmostOther < lowestCommand);
    }

    void windowAndTimer()
    {
        QCOMPARE(window->size(), QSize(800, 598));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(247, 247, 239));
        QVERIFY(window->autoFillBackground());
        QCOMPARE(window->windowTitle(), QStringLiteral("Teploběh"));
        QCOMPARE(window->cycleTimer().interval(), 10);
        QCOMPARE(window->cycleTimer().timerType(), Qt::PreciseTimer);
        QVERIFY(!window->cycleTimer().isActive());
    }

    void centredWhenFirstShownOnly()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        window->show();
        QCOMPARE(window->pos(), desktop.topLeft() + QPoint(qMax(0, (desktop.width() - 800) / 2),
                                                           qMax(0, (desktop.height() - 598) / 2)));
        window->hide();
        window->move(desktop.topLeft() + QPoint(5, 7));
        window->show();
        QCOMPARE(window->pos(), desktop.topLeft() + QPoint(5, 7));
    }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
