// The yardstick for the cost of a tick: the same frameless window as teplobeh-minimal, whose
// 10 ms precise timer changes a square QImage and repaints that square, as many pixels as the
// program repaints in a tick, for as many ticks as a default cycle. What Qt Widgets itself
// needs to animate that much; bench.sh compares the program's CPU per tick against it.
//
// Usage: teplobeh-ticker [SIDE [TICKS]]   (93 × 93 pixels, 265 ticks by default)
// Starts ticking one second after it is shown; prints "cpu_ns=… ticks=… wall_ns=…" of the ticks
// alone and exits.

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 598;
constexpr QRgb kWindowColour = qRgb(247, 247, 239);
constexpr int kTickMs = 10;
constexpr int kSettleMs = 1000;

long long nowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class Ticker : public QWidget {
public:
    Ticker(int side, int ticks) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
        image_(side, side, QImage::Format_RGB32), area_(40, 40, side, side), ticksLeft_(ticks)
    {
        setFixedSize(kWindowWidth, kWindowHeight);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(kWindowColour));
        setPalette(colours);
        setAutoFillBackground(true);
        image_.fill(Qt::white);
        timer_.setInterval(kTickMs);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &Ticker::tick);
        QTimer::singleShot(kSettleMs, this, [this] {
            cpu0_ = nowNs(CLOCK_PROCESS_CPUTIME_ID);
            wall0_ = nowNs(CLOCK_MONOTONIC);
            timer_.start();
        });
        ticks_ = ticksLeft_;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect part = event->rect() & area_;
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), image_, part.translated(-area_.topLeft()));
    }

private:
    void tick()
    {
        // A new shade each tick, so every pixel of the square really changes.
        image_.fill(QColor::fromHsv((ticksLeft_ * 7) % 360, 200, 230));
        update(area_);
        if (--ticksLeft_ > 0)
            return;
        timer_.stop();
        // Let the last repaint happen before reading the clocks.
        QTimer::singleShot(0, this, [this] {
            std::printf("cpu_ns=%lld ticks=%d wall_ns=%lld\n", nowNs(CLOCK_PROCESS_CPUTIME_ID) - cpu0_,
                        ticks_, nowNs(CLOCK_MONOTONIC) - wall0_);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

    QImage image_;
    QRect area_;
    QTimer timer_;
    int ticksLeft_;
    int ticks_ = 0;
    long long cpu0_ = 0;
    long long wall0_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int side = argc > 1 ? std::atoi(argv[1]) : 93;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 265;
    if (side <= 0 || side > kWindowHeight - 80 || ticks <= 0) {
        std::fprintf(stderr, "usage: teplobeh-ticker [SIDE [TICKS]]\n");
        return 2;
    }
    Ticker window(side, ticks);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.move(desktop.x() + qMax(0, (desktop.width() - kWindowWidth) / 2),
                desktop.y() + qMax(0, (desktop.height() - kWindowHeight) / 2));
    window.show();
    return app.exec();
}
