/*
 * Draws the digits 1 to 4 beside the points where the four states fall in the p–V diagram.
 * showStates stores the states and asks for a repaint, and painting maps each one to a point
 * afresh.
 */
#include "shell/widgets/StateMarks.h"

#include "shell/accessibility/Accessibility.h"
#include "shell/pictures/Picture.h"
#include "views/DiagramMapping.h"

#include <QPainter>

namespace teplobeh {

StateMarks::StateMarks(QWidget* layer) : QWidget(layer)
{
    setObjectName(QStringLiteral("stateMarks"));
    setGeometry(0, 0, diagram::kLayerWidth, diagram::kLayerHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presentToScreenReaders(this, {.as = SpokenAs::Decoration});
    // Hidden explicitly, the marks do not appear along with their parent; they need a show of
    // their own.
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
    font.setPixelSize(diagram::kStateMarkPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(diagram::kStateMarkColour));
    for (int k = 0; k < 4; ++k) {
        const LedgerState& state = states_[static_cast<std::size_t>(k)];
        const QPoint corner = diagram::curvePoint(static_cast<float>(state.volume), static_cast<float>(state.pressure));
        // The box's top-left corner is the curve point moved by that state's offset, and the digit
        // is centred in it.
        const QRect box(corner + diagram::kStateMarkOffsets[k], QSize(diagram::kStateMarkBox, diagram::kStateMarkBox));
        painter.drawText(box, Qt::AlignCenter, QString::number(k + 1));
    }
}

} // namespace teplobeh
