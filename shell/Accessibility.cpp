#include "Accessibility.h"

#include "AccessibilityInterfaces.h"
#include "AccessibilityTexts.h"
#include "NumberFormat.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace teplobeh {

namespace {

// How a control is presented; stored on the control so the factory can find it again.
enum class Presentation {
    Plain,            // only a name and a description
    TemperatureBar,   // track bar in kelvins
    VolumeBar,        // track bar in thousandths of a dm³
    SpeedBar,         // track bar of the three animation speeds
    Readout,          // label showing a number, with its unit
    PictureButton,    // clickable picture
};

constexpr char presentationProperty[] = "teplobehAccessiblePresentation";
constexpr char unitProperty[] = "teplobehAccessibleUnit";

struct ControlText {
    const char* objectName;
    const char* name;        // empty: the control's own caption is its name
    const char* description;
    Presentation presentation;
    const char* unit;
};

const ControlText controlTexts[] = {
    {"trcT1", "Teplota ohřívače T1", "Zvolte teplotu ohřívače T1", Presentation::TemperatureBar, ""},
    {"trcT2", "Teplota chladiče T2", "Zvolte teplotu chladiče T2", Presentation::TemperatureBar, ""},
    {"trcVMax", "Největší objem V2", "Zvolte objem V2", Presentation::VolumeBar, ""},
    {"trcSpeed", "Rychlost animace", "Zvolte rychlost animace", Presentation::SpeedBar, ""},
    {"Button1", "Start", "Spustí cyklus se zvolenými hodnotami", Presentation::Plain, ""},
    // The caption changes between "Pauza" and "Pokračovat"; it is the name a reader says.
    {"Button2", "", "Pozastaví běžící cyklus, nebo v něm pokračuje", Presentation::Plain, ""},
    {"Button3", "Reset", "Zastaví cyklus a vrátí výchozí nastavení", Presentation::Plain, ""},
    {"Image1", "Zavřít", "Ukončí program", Presentation::PictureButton, ""},
    {"Image21", "Komentář", "Přehraje mluvený komentář", Presentation::PictureButton, ""},
    {"Image22", "Zastavit komentář", "Zastaví mluvený komentář", Presentation::PictureButton, ""},
    {"GRAF", "p–V diagram", "Průběh cyklu v diagramu tlaku a objemu", Presentation::Plain, ""},
    {"lblT1", "Zvolená teplota ohřívače T1", "", Presentation::Readout, "K"},
    {"lblT2", "Zvolená teplota chladiče T2", "", Presentation::Readout, "K"},
    {"lblV2", "Zvolený největší objem V2", "", Presentation::Readout, "dm³"},
    {"Label18", "Nejmenší objem V1", "", Presentation::Readout, "dm³"},
    {"txtT", "Teplota", "", Presentation::Readout, "K"},
    {"txtV", "Objem", "", Presentation::Readout, "dm³"},
    {"txtP", "Tlak", "", Presentation::Readout, "MPa"},
    {"txtW", "Práce", "", Presentation::Readout, "J"},
    {"txtVys1", "Teplo z ohřívače", "", Presentation::Readout, "J"},
    {"txtVys2", "Teplo do chladiče", "", Presentation::Readout, "J"},
    {"txtVys3", "Účinnost", "", Presentation::Readout, "%"},
};

QAccessibleInterface* accessibleFor(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant presentation = widget->property(presentationProperty);
    if (!presentation.isValid())
        return nullptr;

    switch (static_cast<Presentation>(presentation.toInt())) {
    case Presentation::TemperatureBar:
        return new AccessibleSetting(widget, temperatureSettingValue);
    case Presentation::VolumeBar:
        return new AccessibleSetting(widget, [](int thousandths) {
            // Asked afresh each time, so a change of the regional settings is followed.
            return volumeSettingValue(thousandths, systemDecimalSeparator());
        });
    case Presentation::SpeedBar:
        return new AccessibleSetting(widget, speedSettingValue);
    case Presentation::Readout:
        return new AccessibleReadout(widget, widget->property(unitProperty).toString());
    case Presentation::PictureButton:
        return new AccessiblePictureButton(widget);
    case Presentation::Plain:
        break;
    }
    return nullptr;
}

// Qt makes a control's interface the first time anything announces a change of it (a label
// does when its text is first set, long before this runs) and keeps it for the object's life;
// dropping it lets the next query reach the factory.
void forgetInterface(QWidget* control)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void setUpAccessibility(QWidget* form1)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)factoryInstalled;

    for (const ControlText& text : controlTexts) {
        auto* control = form1->findChild<QWidget*>(QString::fromLatin1(text.objectName));
        if (!control)
            continue;
        if (text.presentation != Presentation::Plain) {
            control->setProperty(presentationProperty, static_cast<int>(text.presentation));
            control->setProperty(unitProperty, QString::fromUtf8(text.unit));
            forgetInterface(control);
        }
        if (*text.name)
            control->setAccessibleName(QString::fromUtf8(text.name));
        if (*text.description)
            control->setAccessibleDescription(QString::fromUtf8(text.description));
    }
}

} // namespace teplobeh
