#pragma once

#include "CycleModel.h"
#include "CycleSession.h"
#include "MainWindowControls.h"

#include <QHash>
#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Tells screen readers what the settings and read-outs say, when a listener can take it in:
// after each change of a setting, when a stage of the cycle ends, on pause, on reset, and the
// results once at the end of a cycle. A running cycle changes its numbers a hundred times a
// second; a name-change event for each would drown every other word. Between those moments a
// client that asks still gets the current value.
//
// It listens to the controls and the cycle timer through queued connections, so it always
// sees what the window's own handlers have just shown.
class Announcer : public QObject {
    Q_OBJECT
public:
    Announcer(const MainWindowControls& controls, const teplobeh::CycleSession& session,
              const QTimer& cycleTimer, QObject* parent = nullptr);

    // Sends what changed since the last time, now.
    void announce();

private:
    QList<QWidget*> spokenControls() const;
    static QString spokenName(QWidget* control);
    void ticked();
    // Sends a name-change event when the control's spoken name differs from the one last sent.
    void sayName(QWidget* control);
    // The results as one sentence in the START button's description: the focus lands there
    // when the cycle ends, and a screen reader speaks a changed description of the control
    // it stands on.
    void describeResults(bool finished);

    const MainWindowControls& controls_;
    const teplobeh::CycleSession& session_;
    QHash<const QWidget*, QString> said_;
    teplobeh::CycleSession::State lastState_;
    teplobeh::CycleStage lastStage_;
    QString startDescription_;
};
