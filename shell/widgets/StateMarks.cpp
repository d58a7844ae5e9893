#include "shell/widgets/StateMarks.h"

#include "shell/accessibility/Accessibility.h"
#include "shell/pictures/Picture.h"
#include "views/DiagramMapping.h"

#include <QPainter>

namespace teplobeh {

namespace {

constexpr int kMarkPixels = 13;
constexpr int kMarkBox = 14;  // a number's box, square
// The numbers stand outside the cycle: 1 above left of its corner, 2 above right, 3 below
// right, 4 below left, clear of the thick curve and of the V1 and V2 marks.
constexpr QPoint kOffsets[4] = {{-kMarkBox - 3, -kMarkBox - 2}, {4, -kMarkBox - 2}, {4, 3}, {-kMarkBox - 3, 3}};
const QColor kMarkColour(0x10, 0x30, 0xa0);

} // namespace

StateMarks::StateMarks(QWidget* layer) : QWidget(layer)
{
    setObjectName(QStringLiteral("stateMarks"));
    setGeometry(0, 0, diagram::kLayerWidth, diagram::kLayerHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presentToScreenReaders(this, {.as = SpokenAs::Decoration});
    hide();
}

void StateMarks::showStates(const std::array<LedgerState, 4>& states)
{
    states_ = states;
    update();
}

void StateMarks::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QFont font(defaultFontFamily());
    font.setPixelSize(kMarkPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kMarkColour);
    for (int k = 0; k < 4; ++k) {
        const LedgerState& state = states_[static_cast<std::size_t>(k)];
        const QPoint corner = diagram::curvePoint(static_cast<float>(state.volume), static_cast<float>(state.pressure));
        const QRect box(corner + kOffsets[k], QSize(kMarkBox, kMarkBox));
        painter.drawText(box, Qt::AlignCenter, QString::number(k + 1));
    }
}

} // namespace teplobeh
