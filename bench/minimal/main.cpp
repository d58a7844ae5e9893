// An empty frameless window of the main window's size and colour, and nothing else: what any
// Qt Widgets program pays for starting up and showing itself. bench.sh compares the real
// program against it.

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 598;
// The main window's cream, so that an outside observer can tell both windows apart from the
// black screen in the same way.
constexpr QRgb windowColour = qRgb(247, 247, 239);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(windowWidth, windowHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(windowColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.move(desktop.x() + qMax(0, (desktop.width() - windowWidth) / 2),
                desktop.y() + qMax(0, (desktop.height() - windowHeight) / 2));
    window.show();
    return app.exec();
}
