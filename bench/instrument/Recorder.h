#pragma once

#include "StateProbe.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <vector>


namespace teplobeh {
class MainWindow;
}

// Watches the running program's events and records the start and the duration of every tick
// of the main window's cycle timer, the area of the main window repainted between two ticks
// (every paint event of the window and its controls and every area a tick paints itself, in
// window pixels, united; the diagram layer's share apart), the time of the window's first
// paint, and the state checks of StateProbe. SIGUSR1 writes it all to `path` as JSON, written
// aside and renamed into place (the close box ends the process at once, so a harness asks for
// the file before it closes the program).
class Recorder : public QObject {
public:
    explicit Recorder(QString path, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TickRecord {
        std::int64_t beginNs = 0;
        std::int64_t durationNs = 0;
        std::int64_t windowPixels = -1;  // repainted after this tick, before the next one
        std::int64_t layerPixels = -1;
    };

    void watch(teplobeh::MainWindow* window);
    void closeLastTick();
    void writeDump();

    QString path_;
    QPointer<teplobeh::MainWindow> window_;
    std::vector<TickRecord> ticks_;
    QRegion windowRepainted_;
    QRegion layerRepainted_;
    std::int64_t firstPaintNs_ = 0;
    StateProbe probe_;
};
