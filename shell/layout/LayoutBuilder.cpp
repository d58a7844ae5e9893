#include "shell/layout/LayoutBuilder.h"

#include "shell/widgets/HoverPictureButton.h"
#include "shell/widgets/LayerControl.h"
#include "shell/widgets/PictureControl.h"
#include "shell/widgets/ShapeControl.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace teplobeh::layout {

namespace {

// The standard colour named silver.
const QColor kSilver(192, 192, 192);

// The row's text as a QString; the table is written in UTF-8.
QString textOf(const ControlRow& row)
{
    return row.text ? QString::fromUtf8(row.text) : QString();
}

void applyFont(QWidget* control, const ControlRow& row)
{
    if (row.font == Font::Window && row.fontPixels == 0)
        return;
    QFont font = control->font();
    switch (row.font) {
    case Font::Window:
        break;
    case Font::Narrow:
        font.setFamily(narrowFontFamily());
        break;
    case Font::Arial:
        font.setFamily(arialFontFamily());
        break;
    }
    if (row.fontPixels > 0)
        font.setPixelSize(row.fontPixels);
    font.setBold(false);
    font.setItalic(false);
    control->setFont(font);
}

void setUpPicture(PictureControl* picture, const ControlRow& row)
{
    picture->setGeometry(row.left, row.top, row.width, row.height);
    picture->setTransparent(row.flags & Transparent);
    picture->setHandCursor(row.flags & HandCursor);
    picture->setAutoSize(!(row.flags & FixedSize));
}

QString pictureName(const char* name)
{
    return QString::fromLatin1(name);
}

QWidget* makeShape(QWidget* parent, const ControlRow& row)
{
    auto* shape = new ShapeControl(parent);
    if (row.flags & FillSilver)
        shape->setFill(kSilver);
    else if (row.flags & FillBlack)
        shape->setFill(QColor(Qt::black));
    if (row.flags & PenNone)
        shape->setPen(ShapeControl::Pen::None);
    else if (row.flags & PenDashed)
        shape->setPen(ShapeControl::Pen::Dashed, Qt::black);
    else
        shape->setPen(ShapeControl::Pen::Solid, Qt::black);
    return shape;
}

QWidget* makeLabel(QWidget* parent, const ControlRow& row)
{
    auto* label = new QLabel(textOf(row), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setMargin(0);
    label->setIndent(0);
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
    if (row.flags & AlignCentre)
        alignment = Qt::AlignTop | Qt::AlignHCenter;
    else if (row.flags & AlignRight)
        alignment = Qt::AlignTop | Qt::AlignRight;
    label->setAlignment(alignment);
    // Labels are transparent unless the row asks for the window colour behind the text.
    label->setAutoFillBackground(row.flags & Opaque);
    return label;
}

QWidget* makeTrackBar(QWidget* parent, const ControlRow& row)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setRange(row.track.minimum, row.track.maximum);
    bar->setValue(row.track.position);
    bar->setSingleStep(row.track.lineStep);
    bar->setPageStep(row.track.pageStep);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(row.track.frequency);
    // Every intermediate position of a drag is a change, so snapping follows the thumb.
    bar->setTracking(true);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QWidget* makeButton(QWidget* parent, const ControlRow& row)
{
    auto* button = new QPushButton(row.command != Command::None ? commandText(row.command) : textOf(row), parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QWidget* makeControl(QWidget* parent, const ControlRow& row, const PictureSource& pictures)
{
    switch (row.kind) {
    case Kind::Picture: {
        auto* picture = new PictureControl(parent);
        setUpPicture(picture, row);
        if (row.text) {
            picture->setPicture(pictures(pictureName(row.text)));
        }
        return picture;
    }
    case Kind::HoverPicture: {
        auto* button = new HoverPictureButton(parent);
        setUpPicture(button, row);
        // Asked for in this order, so a start-up with both unreadable names the normal one.
        const Picture normal = pictures(pictureName(row.text));
        button->setPictures(normal, pictures(pictureName(row.hoverPicture)));
        return button;
    }
    case Kind::Layer:
        return new LayerControl(parent);
    case Kind::Shape:
        return makeShape(parent, row);
    case Kind::Label:
        return makeLabel(parent, row);
    case Kind::TrackBar:
        return makeTrackBar(parent, row);
    case Kind::Button:
        return makeButton(parent, row);
    }
    return nullptr;
}

// Puts the widget into the row's member, which must be of the widget's own type.
void storeInMember(MainWindowControls& controls, const ControlRow& row, QWidget* control)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (!std::is_same_v<Member, std::monostate>) {
                using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(controls.*member)>>;
                auto* typed = qobject_cast<Widget*>(control);
                if (!typed)
                    throw std::logic_error(std::string("layout row ") + row.name
                                           + " names a member of another kind of control");
                controls.*member = typed;
            }
        },
        row.member);
}

// The control gives the row's command: a click on it triggers the action.
QAction* bindCommand(QWidget* control, const ControlRow& row, const Commands* commands)
{
    if (row.command == Command::None || !commands)
        return nullptr;
    QAction* action = commands->action(row.command);
    // The command is what is disabled; its control follows.
    if (row.flags & Disabled)
        action->setEnabled(false);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        bindToAction(button, action);
    else if (auto* picture = qobject_cast<PictureControl*>(control))
        QObject::connect(picture, &PictureControl::clicked, action, [action] { action->trigger(); });
    return action;
}

} // namespace

MainWindowControls buildControls(QWidget* parent, std::span<const ControlRow> rows,
                                 const PictureSource& pictures, const Commands* commands)
{
    MainWindowControls controls;
    for (const ControlRow& row : rows) {
        QWidget* control = makeControl(parent, row, pictures);
        control->setObjectName(QString::fromLatin1(row.name));
        applyFont(control, row);
        if (row.kind == Kind::Label && !(row.flags & FixedSize)) {
            control->move(row.left, row.top);
            control->adjustSize();
        } else if (row.kind == Kind::Label) {
            // A label of fixed size keeps its place whatever it shows; fixed for Qt too, so a
            // new text (the read-outs get one every tick) does not ask the window to lay out.
            control->move(row.left, row.top);
            control->setFixedSize(row.width, row.height);
        } else if (row.kind != Kind::Picture && row.kind != Kind::HoverPicture) {
            control->setGeometry(row.left, row.top, row.width, row.height);
        }
        if (row.flags & Disabled)
            control->setEnabled(false);
        if (row.flags & Hidden)
            control->hide();
        // Created in row order, each child already lies above the ones before it; raise()
        // makes that explicit for controls re-parented or shown later.
        control->raise();
        QAction* const command = bindCommand(control, row, commands);
        presentToScreenReaders(control, row.spoken, command);
        storeInMember(controls, row, control);
    }
    return controls;
}

} // namespace teplobeh::layout
