// The same bare window as teplobeh-minimal, with the main window's own Qt controls on it: its
// labels, track bars and buttons, with their texts, fonts and places, the fonts set up as the
// program sets them up, and nothing else (no pictures, no cycle). What Qt Widgets itself needs
// to start up showing those controls; bench.sh puts its start-up and memory next to the
// program's and the bare window's.

#include "shell/pictures/FontConfiguration.h"
#include "shell/layout/LayoutBuilder.h"
#include "shell/layout/LayoutTable.h"
#include "shell/pictures/Picture.h"
#include "shell/pictures/WindowColour.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <vector>

using namespace teplobeh;

int main(int argc, char* argv[])
{
    teplobeh::useCarriedFontsOnly();
    QApplication app(argc, argv);
    teplobeh::loadEmbeddedFonts();

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(layout::kWindowWidth, layout::kWindowHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(teplobeh::kWindowColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QFont font(teplobeh::defaultFontFamily());
    font.setPixelSize(layout::kWindowFontPixels);
    window.setFont(font);

    std::vector<layout::ControlRow> qtControls;
    for (const layout::ControlRow& row : layout::mainWindowRows()) {
        if (row.kind == layout::Kind::Label || row.kind == layout::Kind::TrackBar ||
            row.kind == layout::Kind::Button) {
            qtControls.push_back(row);
            qtControls.back().member = {};
        }
    }
    layout::buildControls(&window, qtControls, {});

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.move(desktop.x() + qMax(0, (desktop.width() - window.width()) / 2),
                desktop.y() + qMax(0, (desktop.height() - window.height()) / 2));
    window.show();
    return app.exec();
}
