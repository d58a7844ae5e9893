// The main window as a screen reader sees it: names and values of the settings, commands and
// read-outs, walked through Qt's accessibility tree, at rest and while a cycle runs.
#include "AccessibilityTexts.h"
#include "Main.h"
#include "PictureControl.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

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
        {"? J", "J", "neznámá"},            // result not yet computed
        {"? %", "%", "neznámá"},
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
        form_ = std::make_unique<TForm1>();
        form_->show();
        collect(QAccessible::queryAccessibleInterface(form_.get()));
    }

    // Every interface reachable from the window by walking children, by object name: what a
    // screen reader can find, not merely what exists.
    void collect(QAccessibleInterface* node)
    {
        if (!node)
            return;
        if (node->object() && !node->object()->objectName().isEmpty())
            byName_.insert(node->object()->objectName(), node);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    }

    QAccessibleInterface* control(const char* objectName) const
    {
        QAccessibleInterface* found = byName_.value(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName << " is not in the accessibility tree";
        return found;
    }

    QString name(const char* objectName) const
    {
        QAccessibleInterface* i = control(objectName);
        return i ? i->text(QAccessible::Name) : QString();
    }

    QString value(const char* objectName) const
    {
        QAccessibleInterface* i = control(objectName);
        return i ? i->text(QAccessible::Value) : QString();
    }

    QString shownText(const char* objectName) const
    {
        return form_->findChild<QObject*>(QString::fromLatin1(objectName))->property("text").toString();
    }

    void press(const char* objectName)
    {
        QAccessibleInterface* i = control(objectName);
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr) << objectName;
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    std::unique_ptr<TForm1> form_;
    QMap<QString, QAccessibleInterface*> byName_;
};

TEST_F(AccessibleWindow, EveryControlHasItsCzechNameRoleAndValueAtStart)
{
    struct Expected {
        const char* objectName;
        QAccessible::Role role;
        const char* name;
        const char* value; // nullptr: not checked
    };
    const Expected expected[] = {
        {"trcT1", QAccessible::Slider, "Teplota ohřívače T1", "1200 K"},
        {"trcT2", QAccessible::Slider, "Teplota chladiče T2", "500 K"},
        {"trcVMax", QAccessible::Slider, "Největší objem V2", "0,400 dm³"},
        {"trcSpeed", QAccessible::Slider, "Rychlost animace", "střední"},
        {"Button1", QAccessible::Button, "Start", nullptr},
        {"Button2", QAccessible::Button, "Pauza", nullptr},
        {"Button3", QAccessible::Button, "Reset", nullptr},
        {"Image1", QAccessible::Button, "Zavřít", nullptr},
        {"Image21", QAccessible::Button, "Komentář", nullptr},
        {"Image22", QAccessible::Button, "Zastavit komentář", nullptr},
        {"lblT1", QAccessible::StaticText, "Zvolená teplota ohřívače T1", "1200 K"},
        {"lblT2", QAccessible::StaticText, "Zvolená teplota chladiče T2", "500 K"},
        {"lblV2", QAccessible::StaticText, "Zvolený největší objem V2", "0,40 dm³"},
        {"txtT", QAccessible::StaticText, "Teplota", "1200 K"},
        {"txtV", QAccessible::StaticText, "Objem", "0,10 dm³"},
        {"txtP", QAccessible::StaticText, "Tlak", "3,60 MPa"},
        {"txtW", QAccessible::StaticText, "Práce", "0 J"},
        {"txtVys1", QAccessible::StaticText, "Teplo z ohřívače", "neznámá"},
        {"txtVys2", QAccessible::StaticText, "Teplo do chladiče", "neznámá"},
        {"txtVys3", QAccessible::StaticText, "Účinnost", "neznámá"},
    };
    for (const Expected& e : expected) {
        QAccessibleInterface* i = control(e.objectName);
        if (!i)
            continue;
        EXPECT_EQ(i->role(), e.role) << e.objectName;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(e.name)) << e.objectName;
        if (e.value) {
            EXPECT_EQ(i->text(QAccessible::Value), QString::fromUtf8(e.value)) << e.objectName;
        }
    }
    EXPECT_TRUE(control("Button2")->state().disabled) << "Pauza is disabled at rest";
}

TEST_F(AccessibleWindow, TrackBarValueInterfaceMovesTheSettingThroughItsRules)
{
    QAccessibleInterface* t1 = control("trcT1");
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
    EXPECT_EQ(value("lblT1"), QStringLiteral("980 K"));
    EXPECT_EQ(value("txtT"), QStringLiteral("980 K"));
    EXPECT_EQ(value("txtP"), QStringLiteral("2,94 MPa"));

    // Not at or below T2: the coupling keeps T1 20 K above it.
    bar->setCurrentValue(500);
    EXPECT_EQ(t1->text(QAccessible::Value), QStringLiteral("520 K"));

    QAccessibleValueInterface* speed = control("trcSpeed")->valueInterface();
    ASSERT_NE(speed, nullptr);
    speed->setCurrentValue(2);
    EXPECT_EQ(value("trcSpeed"), QStringLiteral("rychlá"));
}

TEST_F(AccessibleWindow, ReadoutsFollowTheRunningCycle)
{
    QAccessibleValueInterface* speed = control("trcSpeed")->valueInterface();
    ASSERT_NE(speed, nullptr);
    speed->setCurrentValue(2); // the fastest steps reach the cooling stage soonest

    // A push button's press action clicks it the way a user would, a moment later.
    press("Button1");
    ASSERT_TRUE(waitFor([&] { return control("trcT1")->state().disabled; }));
    EXPECT_FALSE(control("Button2")->state().disabled);

    // A disabled bar cannot be moved behind the user's back either.
    control("trcT1")->valueInterface()->setCurrentValue(800);
    EXPECT_EQ(value("trcT1"), QStringLiteral("1200 K"));

    // The volume moves from the first tick on; the temperature once the cooling stage starts.
    ASSERT_TRUE(waitFor([&] { return shownText("txtV") != QStringLiteral("0,10"); }));
    EXPECT_EQ(value("txtV"), shownText("txtV") + QStringLiteral(" dm³"));
    ASSERT_TRUE(waitFor([&] { return shownText("txtT") != QStringLiteral("1200"); }));
    press("Button2"); // pause, so the texts hold still while they are compared
    ASSERT_TRUE(waitFor([&] { return name("Button2") == QStringLiteral("Pokračovat"); }));
    EXPECT_EQ(value("txtT"), shownText("txtT") + QStringLiteral(" K"));
    EXPECT_EQ(value("txtP"), shownText("txtP") + QStringLiteral(" MPa"));
    EXPECT_EQ(value("txtW"), shownText("txtW") + QStringLiteral(" J"));
    EXPECT_NE(value("txtT"), QStringLiteral("1200 K"));

    press("Button2");
    ASSERT_TRUE(waitFor([&] { return name("Button2") == QStringLiteral("Pauza"); }));
    ASSERT_TRUE(waitFor([&] { return !shownText("txtVys3").startsWith(QLatin1Char('?')); }));
    EXPECT_EQ(value("txtVys1"), shownText("txtVys1"));
    EXPECT_TRUE(value("txtVys3").endsWith(QStringLiteral(" %"))) << qPrintable(value("txtVys3"));
    EXPECT_FALSE(control("trcT1")->state().disabled);
}

TEST_F(AccessibleWindow, PictureButtonsOfferAPressAction)
{
    for (const char* button : {"Image1", "Image21", "Image22"}) {
        QAccessibleInterface* i = control(button);
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr) << button;
        EXPECT_TRUE(i->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()))
            << button;
    }
    // Pressing one does what a click does. (The stop button: nothing plays, nothing else moves.)
    auto* stop = form_->findChild<PictureControl*>(QStringLiteral("Image22"));
    ASSERT_NE(stop, nullptr);
    int clicks = 0;
    QObject::connect(stop, &PictureControl::clicked, [&] { ++clicks; });
    press("Image22");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(value("txtP"), QStringLiteral("3,60 MPa"));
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
