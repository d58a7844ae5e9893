#pragma once

#include "model/CycleModel.h"
#include "views/CycleSession.h"
#include "shell/window/MainWindowControls.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace teplobeh {

// Tells screen readers what the settings and read-outs say, when a listener can take it in:
// after each change of a setting, when a stage of the cycle ends, on pause, on reset, and the
// results once at the end of a cycle. A running cycle changes its numbers a hundred times a
// second; a name-change event for each would drown every other word. Between those moments a
// client that asks still gets the current value.
//
// It listens to the controls through queued connections, so it always sees what the window's
// own handlers have just shown. The ticks it is told of by the window, after each tick is
// shown: a queued event of its own a hundred times a second would cost the running cycle an
// extra wake-up of the event loop per tick for what is, most ticks, nothing to say.
class Announcer : public QObject {
    Q_OBJECT
public:
    Announcer(const MainWindowControls& controls, const CycleSession& session,
              QObject* parent = nullptr);

    // Sends what changed since the last time, now.
    void announce();
    // A tick of the cycle has been shown: a new stage or state is announced, nothing else.
    void ticked();
    // What is said of a finished cycle: "Cyklus skončil." and its three results with units.
    static QString resultsSentence(const MainWindowControls& controls);

private:
    QList<QWidget*> spokenControls() const;
    static QString spokenName(QWidget* control);
    // Sends a name-change event when the control's spoken name differs from the one last sent.
    void sayName(QWidget* control);
    // The results as one sentence in the START button's description: the focus lands there
    // when the cycle ends, and a screen reader speaks a changed description of the control
    // it stands on.
    void describeResults(bool finished);

    const MainWindowControls& controls_;
    const CycleSession& session_;
    QHash<const QWidget*, QString> said_;
    CycleSession::State lastState_;
    CycleStage lastStage_;
    QString startDescription_;
};

} // namespace teplobeh
