// The main window as a screen reader sees it: names and values of the settings, commands and
// read-outs, walked through Qt's accessibility tree, at rest and while a cycle runs.
#include "shell/accessibility/Accessibility.h"
#include "shell/accessibility/AccessibilityTexts.h"
#include "shell/widgets/HoverPictureButton.h"
#include "shell/layout/LayoutTable.h"
#include "shell/window/MainWindow.h"
#include "shell/widgets/PictureControl.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace teplobeh;

namespace {

// --- the spoken texts themselves -------------------------------------------------------

TEST(AccessibilityTexts, SettingValuesCarryTheirUnits)
{
    EXPECT_EQ(teplobeh::temperatureSettingValue(1200), QStringLiteral("1200 K"));
    EXPECT_EQ(teplobeh::volumeSettingValue(400, QLatin1Char(',')), QStringLiteral("0,400 dm³"));
    EXPECT_EQ(teplobeh::volumeSettingValue(101, QLatin1Char('.')), QStringLiteral("0.101 dm³"));
    EXPECT_EQ(teplobeh::volumeSettingValue(395, QLatin1Char(',')), QStringLiteral("0,395 dm³"));
    EXPECT_EQ(teplobeh::speedSettingValue(0), QStringLiteral("pomalá"));
    EXPECT_EQ(teplobeh::speedSettingValue(1), QStringLiteral("střední"));
    EXPECT_EQ(teplobeh::speedSettingValue(2), QStringLiteral("rychlá"));
    EXPECT_EQ(teplobeh::speedSettingValue(7), QStringLiteral("7"));
}

TEST(AccessibilityTexts, ReadoutValuesJoinTextAndUnitOnce)
{
    struct Case {
        const char* shown;
        const char* unit;
        const char* spoken;
    };
    const Case cases[] = {
        {"3,60", "MPa", "3,60 MPa"},
        {"1200", "K", "1200 K"},
        {"0,10", "dm³", "0,10 dm³"},
        {"1200 K", "K", "1200 K"},          // a label that already carries its unit
        {"0,40 dm", "dm³", "0,40 dm³"},     // the raised "3" is a separate label
        {"499,07 J", "J", "499,07 J"},
        {"58,33 %", "%", "58,33 %"},
        {"? J", "J", "nezjištěno"},         // result not yet computed
        {"? %", "%", "nezjištěno"},
        {"", "K", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(teplobeh::readoutValue(QString::fromUtf8(c.shown), QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.spoken))
            << c.shown << " / " << c.unit;
}

// --- the real window ---------------------------------------------------------------------

class AccessibleWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window sets up its own accessibility; the test sees what a screen reader sees.
        window_ = std::make_unique<MainWindow>();
        window_->show();
        root_ = QAccessible::queryAccessibleInterface(window_.get());
        collect(root_);
    }

    const MainWindowControls& controls() const { return window_->controls(); }

    // Every interface reachable from the window by walking children: what a screen reader can
    // find, not merely what exists.
    void collect(QAccessibleInterface* node)
    {
        if (!node)
            return;
        if (node->object())
            reachable_.insert(node->object(), node);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    }

    QAccessibleInterface* control(const QObject* widget) const
    {
        QAccessibleInterface* found = reachable_.value(widget);
        EXPECT_NE(found, nullptr) << qPrintable(widget->objectName())
                                  << " is not in the accessibility tree";
        return found;
    }

    QString name(const QObject* widget) const
    {
        QAccessibleInterface* i = control(widget);
        return i ? i->text(QAccessible::Name) : QString();
    }

    QString value(const QObject* widget) const
    {
        QAccessibleInterface* i = control(widget);
        return i ? i->text(QAccessible::Value) : QString();
    }

    void press(const QObject* widget)
    {
        QAccessibleInterface* i = control(widget);
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr) << qPrintable(widget->objectName());
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    std::unique_ptr<MainWindow> window_;
    QAccessibleInterface* root_ = nullptr;
    QHash<const QObject*, QAccessibleInterface*> reachable_;
};

TEST_F(AccessibleWindow, EveryControlHasItsCzechNameRoleAndValueAtStart)
{
    ASSERT_NE(root_, nullptr);
    EXPECT_EQ(root_->text(QAccessible::Name), QStringLiteral("Teploběh"));

    const MainWindowControls& c = controls();
    struct Expected {
        const QWidget* control;
        QAccessible::Role role;
        const char* name;
        const char* value;        // nullptr: not checked
        const char* description;  // nullptr: not checked
    };
    const Expected expected[] = {
        {c.heaterTemperature, QAccessible::Slider, "Teplota ohřívače T1 1200 K", "1200 K", "Zvolte teplotu ohřívače T1"},
        {c.coolerTemperature, QAccessible::Slider, "Teplota chladiče T2 500 K", "500 K", "Zvolte teplotu chladiče T2"},
        {c.largestVolume, QAccessible::Slider, "Největší objem V2 0,400 dm³", "0,400 dm³", "Zvolte objem V2"},
        {c.animationSpeed, QAccessible::Slider, "Rychlost animace střední", "střední", "Zvolte rychlost animace"},
        {c.startButton, QAccessible::Button, "Start", nullptr, "Spustí cyklus se zvolenými hodnotami"},
        {c.pauseButton, QAccessible::Button, "Pauza", nullptr, "Pozastaví běžící cyklus, nebo v něm pokračuje"},
        {c.resetButton, QAccessible::Button, "Reset", nullptr, "Zastaví cyklus a vrátí výchozí nastavení"},
        {c.closeBox, QAccessible::Button, "Zavřít", nullptr, "Ukončí program (klávesa Ctrl+Q)"},
        {c.commentaryPlay, QAccessible::Button, "Komentář", nullptr, "Přehraje mluvený komentář s titulky (klávesa Ctrl+K); titulky vypne a zapne klávesa Ctrl+T"},
        {c.commentaryStop, QAccessible::Button, "Zastavit komentář", nullptr, "Zastaví mluvený komentář (klávesa Esc)"},
        {c.heaterTemperatureText, QAccessible::StaticText, "Zvolená teplota ohřívače T1 1200 K", "1200 K", nullptr},
        {c.coolerTemperatureText, QAccessible::StaticText, "Zvolená teplota chladiče T2 500 K", "500 K", nullptr},
        {c.largestVolumeText, QAccessible::StaticText, "Zvolený největší objem V2 0,40 dm³", "0,40 dm³", nullptr},
        {c.temperatureReadout, QAccessible::StaticText, "Teplota 1200 K", "1200 K", nullptr},
        {c.volumeReadout, QAccessible::StaticText, "Objem 0,10 dm³", "0,10 dm³", nullptr},
        {c.pressureReadout, QAccessible::StaticText, "Tlak 3,60 MPa", "3,60 MPa", nullptr},
        {c.workReadout, QAccessible::StaticText, "Práce 0 J", "0 J", nullptr},
        {c.heatFromHeater, QAccessible::StaticText, "Teplo z ohřívače nezjištěno", "nezjištěno", nullptr},
        {c.heatToCooler, QAccessible::StaticText, "Teplo do chladiče nezjištěno", "nezjištěno", nullptr},
        {c.efficiency, QAccessible::StaticText, "Účinnost nezjištěno", "nezjištěno", nullptr},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.control, nullptr);
        const QString where = e.control->objectName();
        QAccessibleInterface* i = control(e.control);
        if (!i)
            continue;
        EXPECT_EQ(i->role(), e.role) << qPrintable(where);
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(e.name)) << qPrintable(where);
        if (e.value) {
            EXPECT_EQ(i->text(QAccessible::Value), QString::fromUtf8(e.value)) << qPrintable(where);
        }
        if (e.description) {
            EXPECT_EQ(i->text(QAccessible::Description), QString::fromUtf8(e.description))
                << qPrintable(where);
        }
    }
    EXPECT_TRUE(control(c.pauseButton)->state().disabled) << "Pauza is disabled at rest";
    EXPECT_EQ(root_->role(), QAccessible::Window);

    // Units, raised "3"s and captions are said by the read-outs' names; a reader never meets them.
    for (const char* decoration : {"temperatureUnit", "volumeUnitExponent", "temperatureCaption",
                                   "efficiencyCaption", "background", "movingGas"}) {
        const QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(decoration));
        ASSERT_NE(widget, nullptr) << decoration;
        EXPECT_FALSE(reachable_.contains(widget)) << decoration << " is reachable";
    }
}

TEST_F(AccessibleWindow, TrackBarValueInterfaceMovesTheSettingThroughItsRules)
{
    const MainWindowControls& c = controls();
    QAccessibleInterface* t1 = control(c.heaterTemperature);
    ASSERT_NE(t1, nullptr);
    QAccessibleValueInterface* bar = t1->valueInterface();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->currentValue().toInt(), 1200);
    EXPECT_EQ(bar->minimumValue().toInt(), 500);
    EXPECT_EQ(bar->maximumValue().toInt(), 1200);
    EXPECT_EQ(bar->minimumStepSize().toInt(), 20);

    // Off the 20 K grid: the window's change handler snaps it, and every text follows.
    bar->setCurrentValue(990);
    EXPECT_EQ(bar->currentValue().toInt(), 980);
    EXPECT_EQ(t1->text(QAccessible::Value), QStringLiteral("980 K"));
    EXPECT_EQ(value(c.heaterTemperatureText), QStringLiteral("980 K"));
    EXPECT_EQ(value(c.temperatureReadout), QStringLiteral("980 K"));
    EXPECT_EQ(value(c.pressureReadout), QStringLiteral("2,94 MPa"));

    // Not at or below T2: the coupling keeps T1 20 K above it.
    bar->setCurrentValue(500);
    EXPECT_EQ(t1->text(QAccessible::Value), QStringLiteral("520 K"));

    QAccessibleValueInterface* speed = control(c.animationSpeed)->valueInterface();
    ASSERT_NE(speed, nullptr);
    speed->setCurrentValue(2);
    EXPECT_EQ(value(c.animationSpeed), QStringLiteral("rychlá"));
}

TEST_F(AccessibleWindow, ReadoutsFollowTheRunningCycle)
{
    const MainWindowControls& c = controls();
    QAccessibleValueInterface* speed = control(c.animationSpeed)->valueInterface();
    ASSERT_NE(speed, nullptr);
    speed->setCurrentValue(2); // the fastest steps reach the cooling stage soonest

    // A push button's press action clicks it the way a user would, a moment later.
    press(c.startButton);
    ASSERT_TRUE(waitFor([&] { return control(c.heaterTemperature)->state().disabled; }));
    EXPECT_FALSE(control(c.pauseButton)->state().disabled);

    // A disabled bar cannot be moved behind the user's back either.
    control(c.heaterTemperature)->valueInterface()->setCurrentValue(800);
    EXPECT_EQ(value(c.heaterTemperature), QStringLiteral("1200 K"));

    // The volume moves from the first tick on; the temperature once the cooling stage starts.
    ASSERT_TRUE(waitFor([&] { return c.volumeReadout->text() != QStringLiteral("0,10"); }));
    EXPECT_EQ(value(c.volumeReadout), c.volumeReadout->text() + QStringLiteral(" dm³"));
    ASSERT_TRUE(waitFor([&] { return c.temperatureReadout->text() != QStringLiteral("1200"); }));
    press(c.pauseButton); // so the texts hold still while they are compared
    ASSERT_TRUE(waitFor([&] { return name(c.pauseButton) == QStringLiteral("Pokračovat"); }));
    EXPECT_EQ(value(c.temperatureReadout), c.temperatureReadout->text() + QStringLiteral(" K"));
    EXPECT_EQ(value(c.pressureReadout), c.pressureReadout->text() + QStringLiteral(" MPa"));
    EXPECT_EQ(value(c.workReadout), c.workReadout->text() + QStringLiteral(" J"));
    EXPECT_NE(value(c.temperatureReadout), QStringLiteral("1200 K"));

    press(c.pauseButton);
    ASSERT_TRUE(waitFor([&] { return name(c.pauseButton) == QStringLiteral("Pauza"); }));
    ASSERT_TRUE(waitFor([&] { return !c.efficiency->text().startsWith(QLatin1Char('?')); }));
    EXPECT_EQ(value(c.heatFromHeater), c.heatFromHeater->text());
    EXPECT_TRUE(value(c.efficiency).endsWith(QStringLiteral(" %"))) << qPrintable(value(c.efficiency));
    EXPECT_FALSE(control(c.heaterTemperature)->state().disabled);
}

// A reader hears each command's key where it hears the control that gives the command, and
// the key it is offered for the press is the one the command really has.
TEST_F(AccessibleWindow, EveryCommandKeyIsNamedWhereItsControlIsHeard)
{
    const MainWindowControls& c = controls();
    const Commands& commands = window_->commands();
    const auto keysOf = [&](Command command) {
        return commands[command]->shortcut().toString(QKeySequence::PortableText);
    };
    struct Case {
        const QWidget* control;
        Command command;
    };
    const Case pictures[] = {
        {c.closeBox, Command::Close},
        {c.commentaryPlay, Command::PlayCommentary},
        {c.commentaryStop, Command::StopCommentary},
    };
    for (const Case& picture : pictures) {
        const QString keys = keysOf(picture.command);
        ASSERT_FALSE(keys.isEmpty()) << qPrintable(picture.control->objectName());
        EXPECT_TRUE(picture.control->accessibleDescription().contains(QStringLiteral("(klávesa %1)").arg(keys)))
            << qPrintable(picture.control->objectName() + QStringLiteral(": ") + picture.control->accessibleDescription());
        QAccessibleInterface* i = control(picture.control);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{keys})
            << qPrintable(picture.control->objectName());
    }
    // The captions have no control of their own: the commentary's button names their key.
    EXPECT_TRUE(c.commentaryPlay->accessibleDescription().contains(
        QStringLiteral("klávesa %1").arg(keysOf(Command::Captions))));
}

TEST_F(AccessibleWindow, PictureButtonsOfferAPressAction)
{
    const MainWindowControls& c = controls();
    const PictureControl* const buttons[] = {c.closeBox, c.commentaryPlay, c.commentaryStop};
    for (const PictureControl* button : buttons) {
        QAccessibleInterface* i = control(button);
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr) << qPrintable(button->objectName());
        EXPECT_TRUE(i->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()))
            << qPrintable(button->objectName());
    }
    // Pressing one gives its command, as a click does. (The stop button: nothing plays,
    // nothing else moves.)
    int stops = 0;
    QObject::connect(window_->commands()[Command::StopCommentary], &QAction::triggered, [&] { ++stops; });
    press(c.commentaryStop);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(value(c.pressureReadout), QStringLiteral("3,60 MPa"));
}

// Held by the black backdrop, the main window may be painted in it or be a window of its own
// inside it (on X11): either way the program lists it once, and never the backdrop.
TEST(AccessibleProgram, ListsTheHeldWindowOnceAndNeverTheBackdrop)
{
    for (const bool windowOfItsOwn : {false, true}) {
        SCOPED_TRACE(windowOfItsOwn ? "a window of its own" : "painted in the backdrop");
        QWidget backdrop;
        teplobeh::hideFromScreenReaders(&backdrop);
        auto* held = new MainWindow;
        held->setParent(&backdrop, windowOfItsOwn ? Qt::Window | Qt::FramelessWindowHint : Qt::Widget);
        backdrop.show();
        held->show();

        QAccessibleInterface* program = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
        ASSERT_NE(program, nullptr);
        int heldListed = 0;
        for (int i = 0; i < program->childCount(); ++i) {
            QAccessibleInterface* child = program->child(i);
            ASSERT_NE(child, nullptr);
            EXPECT_NE(child->object(), &backdrop);
            heldListed += child->object() == held ? 1 : 0;
        }
        EXPECT_EQ(heldListed, 1);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(held);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->parent(), program);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Czech regional settings: the decimal comma; the window needs no screen of its own.
    qputenv("LC_ALL", "cs_CZ.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
