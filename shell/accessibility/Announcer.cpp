/*
 * Compares the accessible names of the window's settings and read-outs with those last sent, and
 * sends a name-change event for each that differs. A moved slider or a clicked command button
 * leads to announce() directly, while ticked() passes on to it only when the session's state or
 * stage has moved on. Both paths share said_, lastState_ and lastStage_, so what one has sent the
 * other does not repeat.
 */
#include "shell/accessibility/Announcer.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace teplobeh {

// Both references are kept, so the controls and the session must outlive this object. The START
// button's description is copied here, before describeResults() can replace it, and is later put
// back from this copy.
Announcer::Announcer(const MainWindowControls& controls, const CycleSession& session,
                     QObject* parent)
    : QObject(parent), controls_(controls), session_(session), lastState_(session.state()),
      lastStage_(session.model().stage()), startDescription_(controls.startButton->accessibleDescription())
{
    const auto later = Qt::QueuedConnection;
    for (QSlider* bar : {controls.heaterTemperature, controls.coolerTemperature,
                         controls.largestVolume, controls.animationSpeed})
        connect(bar, &QSlider::valueChanged, this, &Announcer::announce, later);
    for (QPushButton* command : {controls.startButton, controls.pauseButton, controls.resetButton})
        connect(command, &QPushButton::clicked, this, &Announcer::announce, later);
    // What a reader would find by itself now; from here on every difference is sent.
    for (QWidget* control : spokenControls())
        said_.insert(control, spokenName(control));
}

QList<QWidget*> Announcer::spokenControls() const
{
    const MainWindowControls& c = controls_;
    return {
        c.heaterTemperature, c.coolerTemperature, c.largestVolume, c.animationSpeed,
        c.heaterTemperatureText, c.coolerTemperatureText, c.largestVolumeText,
        c.temperatureReadout, c.volumeReadout, c.pressureReadout, c.workReadout,
        c.heatFromHeater, c.heatToCooler, c.efficiency,
    };
}

QString Announcer::spokenName(QWidget* control)
{
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    return spoken ? spoken->text(QAccessible::Name) : QString();
}

void Announcer::ticked()
{
    // Within a stage the values run on unannounced; a new stage or state is worth a word.
    if (session_.state() == lastState_ && session_.model().stage() == lastStage_)
        return;
    announce();
}

void Announcer::announce()
{
    for (QWidget* control : spokenControls())
        sayName(control);

    const CycleSession::State state = session_.state();
    // Compared before lastState_ is overwritten: entering Finished writes the results, the next
    // change of state restores the button's own description, and a mere change of stage leaves it
    // alone.
    if (state != lastState_)
        describeResults(state == CycleSession::State::Finished);
    lastState_ = state;
    lastStage_ = session_.model().stage();
}

void Announcer::sayName(QWidget* control)
{
    const QString name = spokenName(control);
    QString& said = said_[control];
    if (said == name)
        return;
    said = name;
    QAccessibleEvent changed(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString Announcer::resultsSentence(const MainWindowControls& controls)
{
    // The three-argument arg() fills all places in one pass, so a percent sign followed by a digit
    // inside a name stays as text.
    return QStringLiteral("Cyklus skončil. %1, %2, %3.")
        .arg(spokenName(controls.heatFromHeater), spokenName(controls.heatToCooler),
             spokenName(controls.efficiency));
}

void Announcer::describeResults(bool finished)
{
    const QString description = finished ? resultsSentence(controls_) : startDescription_;
    // Set only when it changes: Qt announces every call.
    if (controls_.startButton->accessibleDescription() != description)
        controls_.startButton->setAccessibleDescription(description);
}

} // namespace teplobeh
