// The same bare window as teplobeh-minimal, with the main window's labels on it: their texts,
// fonts and places, set up as the program sets up its fonts, and nothing else. What Qt Widgets
// itself needs to start up showing that text; bench.sh puts its start-up next to the program's
// and the bare window's, to tell what the text alone costs.

#include "FontConfiguration.h"
#include "LayoutBuilder.h"
#include "LayoutTable.h"
#include "Picture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace {

constexpr QRgb kWindowColour = qRgb(247, 247, 239);

} // namespace

int main(int argc, char* argv[])
{
    teplobeh::useCarriedFontsOnly();
    QApplication app(argc, argv);
    teplobeh::loadEmbeddedFonts();

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(layout::kWindowWidth, layout::kWindowHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(kWindowColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QFont font(teplobeh::defaultFontFamily());
    font.setPixelSize(layout::kWindowFontPixels);
    window.setFont(font);

    std::vector<layout::ControlRow> labels;
    for (const layout::ControlRow& row : layout::mainWindowRows()) {
        if (row.kind == layout::Kind::Label) {
            labels.push_back(row);
            labels.back().member = {};
        }
    }
    layout::buildControls(&window, labels, {});

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.move(desktop.x() + qMax(0, (desktop.width() - window.width()) / 2),
                desktop.y() + qMax(0, (desktop.height() - window.height()) / 2));
    window.show();
    return app.exec();
}
