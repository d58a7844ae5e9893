#include "Instrumentation.h"

#ifdef TEPLOBEH_INSTRUMENT

#include "Main.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace teplobeh::instrument {

namespace {

const char* const outputVariable = "TEPLOBEH_INSTRUMENT_OUT";
// Violations are kept only up to this count: a broken state repeats on every repaint.
constexpr std::size_t violationsKept = 50;
constexpr int minimumTemperatureGap = 20;  // K between T1 and T2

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

struct TickRecord {
    std::int64_t beginNs = 0;
    std::int64_t durationNs = 0;
    std::int64_t windowPixels = -1;  // repainted after this tick, before the next one
    std::int64_t layerPixels = -1;
};

// The four states of the main window as its controls show them; anything else is a fault.
class StateProbe {
public:
    void check(TForm1& form)
    {
        if (!trcT1)
            find(form);
        if (!trcT1 || !lblT1 || !lblT2) {
            note("controls not found");
            return;
        }
        const bool settingsOn = trcT1->isEnabled() && trcT2->isEnabled() && trcVMax->isEnabled();
        const bool settingsOff = !trcT1->isEnabled() && !trcT2->isEnabled() && !trcVMax->isEnabled();
        const QString pauseCaption = Button2->property("text").toString();
        const bool timerOn = form.timer1().isActive();
        const bool alwaysOn = trcSpeed->isEnabled() && Button3->isEnabled();

        std::string state;
        if (alwaysOn && settingsOn && Button1->isEnabled() && !Button2->isEnabled()
            && pauseCaption == QLatin1String("Pauza") && !timerOn)
            state = "ready";  // also "finished": the controls are the same
        else if (alwaysOn && settingsOff && !Button1->isEnabled() && Button2->isEnabled()
                 && pauseCaption == QLatin1String("Pauza") && timerOn)
            state = "running";
        else if (alwaysOn && settingsOff && !Button1->isEnabled() && Button2->isEnabled()
                 && pauseCaption == QString::fromUtf8("Pokračovat") && !timerOn)
            state = "paused";
        if (state.empty()) {
            note("no state: settings " + std::string(settingsOn ? "on" : settingsOff ? "off" : "mixed")
                 + ", START " + (Button1->isEnabled() ? "on" : "off")
                 + ", Button2 " + (Button2->isEnabled() ? "on '" : "off '")
                 + pauseCaption.toStdString() + "', timer " + (timerOn ? "on" : "off")
                 + (alwaysOn ? "" : ", speed or Reset disabled"));
            state = "invalid";
        }
        ++states[state];

        const int t1 = kelvins(*lblT1);
        const int t2 = kelvins(*lblT2);
        if (t1 < t2 + minimumTemperatureGap)
            note("lblT1 " + std::to_string(t1) + " K not 20 K above lblT2 " + std::to_string(t2) + " K");
    }

    std::map<std::string, std::int64_t> states;
    std::vector<std::string> violations;
    std::int64_t violationCount = 0;

private:
    void find(TForm1& form)
    {
        const auto named = [&form](const char* name) {
            return form.findChild<QWidget*>(QString::fromLatin1(name));
        };
        trcT1 = named("trcT1");
        trcT2 = named("trcT2");
        trcVMax = named("trcVMax");
        trcSpeed = named("trcSpeed");
        Button1 = named("Button1");
        Button2 = named("Button2");
        Button3 = named("Button3");
        lblT1 = named("lblT1");
        lblT2 = named("lblT2");
        if (!trcT2 || !trcVMax || !trcSpeed || !Button1 || !Button2 || !Button3)
            trcT1 = nullptr;
    }

    // "1200 K" -> 1200; an unreadable text counts as 0 and so shows up as a violation.
    static int kelvins(const QWidget& label)
    {
        const QString text = label.property("text").toString();
        return text.section(QLatin1Char(' '), 0, 0).toInt();
    }

    void note(const std::string& what)
    {
        ++violationCount;
        if (violations.size() < violationsKept)
            violations.push_back(what);
    }

    QPointer<QWidget> trcT1, trcT2, trcVMax, trcSpeed, Button1, Button2, Button3, lblT1, lblT2;
};

int dumpRequestPipe[2] = {-1, -1};

void requestDump(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(dumpRequestPipe[1], &byte, 1);
}

class Recorder : public QObject {
public:
    explicit Recorder(QString path) : path_(std::move(path))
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && form_ && watched == &form_->timer1()) {
            // The timer's own event, just before it calls the tick handler.
            closeLastTick();
            ticks_.push_back({nowNs(), 0, -1, -1});
        } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (auto* form = qobject_cast<TForm1*>(widget->window())) {
                if (!form_)
                    watch(form);
                const QRegion region = static_cast<QPaintEvent*>(event)->region();
                const QPoint offset = widget->mapTo(form, QPoint(0, 0));
                windowRepainted_ += region.translated(offset);
                if (widget->objectName() == QLatin1String("GRAF"))
                    layerRepainted_ += region.translated(offset);
                probe_.check(*form);
            }
        }
        return false;
    }

private:
    // From the window's first paint on; by then its own handler is connected to the timer, so
    // this connection runs after it and marks the end of each tick.
    void watch(TForm1* form)
    {
        form_ = form;
        firstPaintNs_ = nowNs();
        connect(&form->timer1(), &QTimer::timeout, this, [this] {
            if (!ticks_.empty())
                ticks_.back().durationNs = nowNs() - ticks_.back().beginNs;
        });
    }

    void closeLastTick()
    {
        if (!ticks_.empty() && ticks_.back().windowPixels < 0) {
            ticks_.back().windowPixels = pixelCount(windowRepainted_);
            ticks_.back().layerPixels = pixelCount(layerRepainted_);
        }
        windowRepainted_ = QRegion();
        layerRepainted_ = QRegion();
    }

    void writeDump()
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
            json << separator << '"' << name << "\": " << count;
            separator = ", ";
        }
        json << "},\n  \"violation_count\": " << probe_.violationCount << ",\n  \"violations\": [";
        separator = "";
        for (const std::string& text : probe_.violations) {
            json << separator << '"' << text << '"';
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

    QString path_;
    QPointer<TForm1> form_;
    std::vector<TickRecord> ticks_;
    QRegion windowRepainted_;
    QRegion layerRepainted_;
    std::int64_t firstPaintNs_ = 0;
    StateProbe probe_;
};

Recorder* recorder = nullptr;

// Runs as soon as the application object exists, before any window is made.
void startRecorder()
{
    const QByteArray path = qgetenv(outputVariable);
    if (path.isEmpty() || recorder)
        return;
    recorder = new Recorder(QString::fromLocal8Bit(path));
    recorder->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(recorder);
}

Q_COREAPP_STARTUP_FUNCTION(startRecorder)

} // namespace

} // namespace teplobeh::instrument

// Nothing in the program refers to this file, yet the recorder must
// register itself at start-up: the instrumented link asks for this symbol, which keeps the file.
extern "C" {
[[maybe_unused]] int teplobeh_instrument_anchor = 0;
}

#endif
