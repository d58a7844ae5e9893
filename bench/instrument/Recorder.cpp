#include "Recorder.h"

#include "shell/widgets/LayerControl.h"
#include "shell/window/MainWindow.h"

#include <QFile>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace teplobeh;

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t pixelCount(const QRegion& region)
{
    std::int64_t sum = 0;
    for (const QRect& rect : region)
        sum += std::int64_t(rect.width()) * rect.height();
    return sum;
}

// A signal handler may only write to a pipe; the event loop reads it and writes the dump.
int dumpRequestPipe[2] = {-1, -1};

void requestDump(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(dumpRequestPipe[1], &byte, 1);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

Recorder::Recorder(QString path, QObject* parent) : QObject(parent), path_(std::move(path))
{
    if (::pipe(dumpRequestPipe) == 0) {
        auto* notifier = new QSocketNotifier(dumpRequestPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char byte;
            [[maybe_unused]] const auto got = ::read(dumpRequestPipe[0], &byte, 1);
            writeDump();
        });
        std::signal(SIGUSR1, requestDump);
    }
}

namespace {

// The main window the widget belongs to (itself included); none for the black around it.
MainWindow* mainWindowHolding(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<MainWindow*>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

bool Recorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer && window_ && watched == &window_->cycleTimer()) {
        // The timer's own event, just before it calls the tick slot.
        closeLastTick();
        ticks_.push_back({nowNs(), 0, -1, -1});
    } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (MainWindow* window = mainWindowHolding(widget)) {
            if (!window_)
                watch(window);
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            const QPoint offset = widget->mapTo(window, QPoint(0, 0));
            windowRepainted_ += region.translated(offset);
            if (widget == window->controls().diagramLayer)
                layerRepainted_ += region.translated(offset);
            probe_.check(*window);
        }
    }
    return false;
}

// From the window's first paint on; by then its own slot is connected to the timer, so this
// connection runs after it and marks the end of each tick.
void Recorder::watch(MainWindow* window)
{
    window_ = window;
    firstPaintNs_ = nowNs();
    connect(&window->cycleTimer(), &QTimer::timeout, this, [this] {
        if (!ticks_.empty())
            ticks_.back().durationNs = nowNs() - ticks_.back().beginNs;
    });
}

void Recorder::closeLastTick()
{
    if (!ticks_.empty() && ticks_.back().windowPixels < 0) {
        ticks_.back().windowPixels = pixelCount(windowRepainted_);
        ticks_.back().layerPixels = pixelCount(layerRepainted_);
    }
    windowRepainted_ = QRegion();
    layerRepainted_ = QRegion();
}

void Recorder::writeDump()
{
    // The last tick's repaint has happened by now unless a tick is due this very moment.
    if (!ticks_.empty() && ticks_.back().windowPixels < 0) {
        ticks_.back().windowPixels = pixelCount(windowRepainted_);
        ticks_.back().layerPixels = pixelCount(layerRepainted_);
    }
    std::ostringstream json;
    json << "{\n  \"first_paint_ns\": " << firstPaintNs_ << ",\n  \"dump_ns\": " << nowNs()
         << ",\n  \"states\": {";
    const char* separator = "";
    for (const auto& [name, count] : probe_.states) {
        json << separator << quoted(name) << ": " << count;
        separator = ", ";
    }
    json << "},\n  \"violation_count\": " << probe_.violationCount << ",\n  \"violations\": [";
    separator = "";
    for (const std::string& text : probe_.violations) {
        json << separator << quoted(text);
        separator = ", ";
    }
    json << "],\n  \"ticks\": [";
    separator = "\n    ";
    for (const TickRecord& tick : ticks_) {
        json << separator << '[' << tick.beginNs << ", " << tick.durationNs << ", "
             << tick.windowPixels << ", " << tick.layerPixels << ']';
        separator = ",\n    ";
    }
    json << "\n  ]\n}\n";
    const std::string text = json.str();

    // Written aside and renamed, so that a reader never sees half a file.
    const QString partial = path_ + QStringLiteral(".part");
    QFile file(partial);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.data(), qint64(text.size()));
        file.close();
        QFile::remove(path_);
        QFile::rename(partial, path_);
    }
}
