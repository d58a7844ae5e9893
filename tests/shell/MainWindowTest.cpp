// The real main window, off-screen: its layout, its four states, the track-bar rules, Reset,
// whole cycles through the timer handler, the commentary buttons and the hover pictures.

#include "Main.h"
#include "Obrazky.h"
#include "Picture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSoundEffect>
#include <QtTest>

using teplobeh::CycleParameters;
using teplobeh::CycleModel;

namespace {

// Ticks of a whole cycle with the default settings: 62 + 71 + 61 + 71.
constexpr int kDefaultCycleTicks = 265;

// One control as the window's description lays it out, written out here on its own so that a
// slip in the window's table shows up as a difference.
struct Expected {
    const char* name;
    int x, y, w, h;
    bool visible;
    const char* text;  // labels and buttons; nullptr for the rest
    int fontPixels;    // 0: not checked
    bool fitsText;     // a label that sizes itself to its text: its size depends on the font
};

const Expected kExpected[] = {
    {"IMG", 8, 24, 450, 550, true, nullptr, 0, false},
    {"GRAF", 8, 24, 450, 550, true, nullptr, 0, false},
    {"pist", 131, 482, 72, 81, true, nullptr, 0, false},
    {"Image1", 784, 8, 10, 10, true, nullptr, 0, false},
    {"Image2", 48, 16, 130, 26, true, nullptr, 0, false},
    {"sipkar", 40, 488, 20, 10, false, nullptr, 0, false},
    {"sipkal", 40, 552, 20, 10, false, nullptr, 0, false},
    {"Kom", 144, 96, 94, 27, false, nullptr, 0, false},
    {"KomNop", 160, 248, 25, 27, false, nullptr, 0, false},
    {"KomCer", 272, 120, 94, 26, false, nullptr, 0, false},
    {"KomCerNop", 320, 264, 25, 26, false, nullptr, 0, false},
    {"Image21", 208, 16, 94, 27, true, nullptr, 0, false},
    {"Image22", 328, 16, 25, 27, true, nullptr, 0, false},
    {"Shape4", 52, 485, 80, 78, true, nullptr, 0, false},
    {"Shape2", 377, 482, 1, 81, true, nullptr, 0, false},
    {"Shape3", 377, 56, 1, 346, true, nullptr, 0, false},
    {"plyn", 240, 485, 65, 78, false, nullptr, 0, false},
    {"Shape1", 131, 482, 1, 81, true, nullptr, 0, false},
    {"Shape5", 31, 485, 65, 14, true, nullptr, 0, false},
    {"Shape6", 32, 549, 65, 14, true, nullptr, 0, false},
    {"Zaklopka3", 49, 498, 25, 5, false, nullptr, 0, false},
    {"Zaklopka1", 47, 480, 5, 25, true, nullptr, 0, false},
    {"Zaklopka4", 49, 544, 25, 5, false, nullptr, 0, false},
    {"Zaklopka2", 47, 538, 5, 25, true, nullptr, 0, false},
    {"lblT1", 475, 40, 145, 23, true, "1200 K", 19, false},
    {"lblT2", 639, 40, 145, 23, true, "500 K", 19, false},
    {"Label1", 668, 8, 85, 25, true, "Chladič T2", 21, true},
    {"Label2", 504, 8, 87, 25, true, "Ohřívač T1", 21, true},
    {"Label3", 650, 120, 117, 25, true, "Max. objem V2", 21, true},
    {"lblV2", 640, 152, 80, 25, true, "0,40 dm", 19, false},
    {"Label5", 721, 152, 6, 16, true, "3", 13, true},
    {"Label4", 512, 339, 65, 25, true, "Teplota:", 21, true},
    {"Label6", 512, 386, 56, 25, true, "Objem:", 21, true},
    {"Label7", 512, 433, 39, 25, true, "Tlak:", 21, true},
    {"Label8", 512, 480, 51, 25, true, "Práce:", 21, true},
    {"txtT", 608, 339, 80, 25, true, "1200", 21, false},
    {"txtV", 608, 386, 80, 25, true, "0,10", 21, false},
    {"txtP", 608, 433, 80, 25, true, "3,60", 21, false},
    {"txtW", 608, 480, 80, 25, true, "0", 21, false},
    {"Label13", 704, 339, 11, 25, true, "K", 21, true},
    {"Label14", 704, 386, 24, 25, true, "dm", 21, true},
    {"Label15", 704, 433, 36, 25, true, "MPa", 21, true},
    {"Label16", 704, 480, 9, 25, true, "J", 21, true},
    {"Label17", 728, 384, 6, 16, true, "3", 13, true},
    {"Label9", 488, 568, 84, 25, true, "Z ohřívače", 21, true},
    {"Label10", 600, 568, 93, 25, true, "Do chladiče", 21, true},
    {"Label11", 712, 568, 69, 25, true, "Účinnost", 21, true},
    {"txtVys1", 488, 536, 84, 25, true, "? J", 21, false},
    {"txtVys2", 600, 536, 97, 25, true, "? J", 21, false},
    {"txtVys3", 712, 536, 73, 25, true, "? %", 21, false},
    {"Label12", 496, 120, 113, 25, true, "Min. objem V1", 21, true},
    {"Label18", 528, 152, 48, 23, true, "0,1 dm", 19, true},
    {"Label19", 576, 152, 6, 16, true, "3", 13, true},
    {"Label20", 8, 480, 21, 25, true, "T1", 21, true},
    {"Label21", 8, 544, 21, 25, true, "T2", 21, true},
    {"Label22", 568, 280, 84, 13, true, "Rychlost animace", 11, true},
    {"Label23", 409, 412, 55, 22, true, "V [dm]", 19, true},
    {"Label24", 17, 36, 66, 22, true, "P [MPa]", 19, true},
    {"trcT1", 467, 64, 161, 45, true, nullptr, 0, false},
    {"trcT2", 632, 64, 158, 45, true, nullptr, 0, false},
    {"trcVMax", 629, 176, 158, 45, true, nullptr, 0, false},
    {"trcSpeed", 562, 294, 150, 45, true, nullptr, 0, false},
    {"Button1", 496, 240, 75, 25, true, "S T A R T", 0, false},
    {"Button2", 598, 240, 75, 25, true, "Pauza", 0, false},
    {"Button3", 704, 240, 75, 25, true, "Reset", 0, false},
};

// How far a self-sizing label may differ from the size it has with the original fonts.
constexpr int kFitTolerance = 4;

enum class State { Ready, Running, Paused, Finished };

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    template <typename T = QWidget> T* get(const char* name)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString text(const char* name) { return get<QLabel>(name)->text(); }

    void checkState(State state)
    {
        const bool settingsOpen = state == State::Ready || state == State::Finished;
        QCOMPARE(get<QSlider>("trcT1")->isEnabled(), settingsOpen);
        QCOMPARE(get<QSlider>("trcT2")->isEnabled(), settingsOpen);
        QCOMPARE(get<QSlider>("trcVMax")->isEnabled(), settingsOpen);
        QVERIFY(get<QSlider>("trcSpeed")->isEnabled());
        QCOMPARE(get<QPushButton>("Button1")->isEnabled(), settingsOpen);
        QCOMPARE(get<QPushButton>("Button2")->isEnabled(), !settingsOpen);
        QCOMPARE(get<QPushButton>("Button2")->text(),
                 state == State::Paused ? QStringLiteral("Pokračovat") : QStringLiteral("Pauza"));
        QVERIFY(get<QPushButton>("Button3")->isEnabled());
        QCOMPARE(form->timer1().isActive(), state == State::Running);
    }

    // Ticks by hand while the timer would run them; returns how many ran.
    int runToEnd(int limit = 10000)
    {
        int ticks = 0;
        while (form->timer1().isActive() && ticks < limit) {
            form->Timer1Timer(&form->timer1());
            ++ticks;
        }
        return ticks;
    }

    // Zaklopka1, Zaklopka3, Zaklopka2, Zaklopka4, sipkar, sipkal as 0/1.
    QString valves()
    {
        QString s;
        for (const char* n : {"Zaklopka1", "Zaklopka3", "Zaklopka2", "Zaklopka4", "sipkar", "sipkal"})
            s += get(n)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return s;
    }

    void checkApparatusAtRest()
    {
        QCOMPARE(valves(), QStringLiteral("101000"));
        QCOMPARE(get("pist")->x(), 131);
    }

private slots:
    void init() { form = std::make_unique<TForm1>(); }
    void cleanup() { form.reset(); }

    void layoutAfterCreation()
    {
        QCOMPARE(form->size(), QSize(800, 598));
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form->palette().color(QPalette::Window), QColor(247, 247, 239));
        QVERIFY(form->autoFillBackground());
        QCOMPARE(form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 65);
        const QString narrow = teplobeh::narrowFontFamily();
        for (const Expected& e : kExpected) {
            const QWidget* w = get(e.name);
            const QString where = QString::fromLatin1(e.name);
            QVERIFY2(w->pos() == QPoint(e.x, e.y), qPrintable(where));
            if (e.fitsText) {
                QVERIFY2(qAbs(w->width() - e.w) <= kFitTolerance && qAbs(w->height() - e.h) <= kFitTolerance,
                         qPrintable(where + QStringLiteral(" is %1 x %2").arg(w->width()).arg(w->height())));
            } else {
                QVERIFY2(w->size() == QSize(e.w, e.h), qPrintable(where));
            }
            QVERIFY2(w->isHidden() == !e.visible, qPrintable(where));
            if (e.text) {
                const auto* label = qobject_cast<const QLabel*>(w);
                const auto* button = qobject_cast<const QPushButton*>(w);
                QCOMPARE(label ? label->text() : button->text(), QString::fromUtf8(e.text));
            }
            if (e.fontPixels)
                QVERIFY2(w->font().pixelSize() == e.fontPixels, qPrintable(where));
            if (e.fontPixels == 21 || e.fontPixels == 19 || e.fontPixels == 13) {
                const bool arial = where == QLatin1String("Label23") || where == QLatin1String("Label24");
                QVERIFY2(arial || w->font().family() == narrow, qPrintable(where));
                QVERIFY(!w->font().bold() && !w->font().italic());
            }
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(where));  // hints are never shown
        }
        // Fixed read-outs align their text; only the speed heading paints a background.
        QCOMPARE(get<QLabel>("txtP")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(get<QLabel>("txtVys2")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(get<QLabel>("lblT1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(get<QLabel>("Label22")->autoFillBackground());
        QVERIFY(!get<QLabel>("Label1")->autoFillBackground());
    }

    void centredWhenFirstShownOnly()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        form->show();
        QCOMPARE(form->pos(), desktop.topLeft() + QPoint(qMax(0, (desktop.width() - 800) / 2),
                                                         qMax(0, (desktop.height() - 598) / 2)));
        form->hide();
        form->move(desktop.topLeft() + QPoint(5, 7));
        form->show();
        QCOMPARE(form->pos(), desktop.topLeft() + QPoint(5, 7));
    }

    void trackBarsAndTimer()
    {
        struct Bar { const char* name; int min, max, pos, single, page, tick; };
        for (const Bar& b : {Bar{"trcT1", 500, 1200, 1200, 20, 20, 20}, Bar{"trcT2", 500, 1200, 500, 20, 20, 20},
                             Bar{"trcVMax", 101, 400, 400, 1, 2, 10}, Bar{"trcSpeed", 0, 2, 1, 1, 1, 1}}) {
            const auto* s = get<QSlider>(b.name);
            QCOMPARE(s->orientation(), Qt::Horizontal);
            QCOMPARE(s->minimum(), b.min);
            QCOMPARE(s->maximum(), b.max);
            QCOMPARE(s->value(), b.pos);
            QCOMPARE(s->singleStep(), b.single);
            QCOMPARE(s->pageStep(), b.page);
            QCOMPARE(s->tickInterval(), b.tick);
            QCOMPARE(s->tickPosition(), QSlider::TicksBelow);
            QCOMPARE(s->property("hint").toString().isEmpty(), false);
        }
        QCOMPARE(form->timer1().interval(), 10);
        QCOMPARE(form->timer1().timerType(), Qt::PreciseTimer);
        QVERIFY(!form->timer1().isActive());
    }

    void stackingOrder()
    {
        // Each pair: the first lies below the second.
        const std::pair<const char*, const char*> pairs[] = {
            {"IMG", "GRAF"}, {"Shape4", "pist"}, {"pist", "plyn"}, {"pist", "Shape1"}, {"plyn", "Shape1"},
            {"pist", "Shape2"}, {"Shape2", "plyn"}, {"Shape4", "Shape5"}, {"Shape4", "Shape6"},
            {"Shape5", "sipkar"}, {"Shape5", "Zaklopka1"}, {"Shape5", "Zaklopka3"},
            {"Shape6", "sipkal"}, {"Shape6", "Zaklopka2"}, {"Shape6", "Zaklopka4"},
            {"GRAF", "Shape3"}, {"Image22", "trcT1"}, {"Image22", "Button1"}, {"Label22", "trcSpeed"},
        };
        const QObjectList order = form->children();
        for (const auto& [below, above] : pairs)
            QVERIFY2(order.indexOf(get(below)) < order.indexOf(get(above)), qPrintable(QStringLiteral("%1 under %2").arg(below, above)));
    }

    void tabOrderAndFirstFocus()
    {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), get("trcT1"));
        QStringList chain;
        QWidget* w = get("trcT1");
        for (int i = 0; i < 7; ++i) {
            chain << w->objectName();
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus);
        }
        QCOMPARE(chain, (QStringList{"trcT1", "trcT2", "Button1", "trcVMax", "Button2", "Button3", "trcSpeed"}));
        // The arrow keys move the heater temperature at once, by one grid step.
        QTest::keyClick(form->windowHandle(), Qt::Key_Left);
        QCOMPARE(get<QSlider>("trcT1")->value(), 1180);
        QCOMPARE(text("lblT1"), QStringLiteral("1180 K"));
    }

    // Keys pressed while a cycle runs must not land on Reset: START hands the focus to the
    // pause button, and the end of the cycle hands it back to START.
    void focusFollowsTheCommands()
    {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), get("trcT1"));
        form->Button1Click(get("Button1"));
        QCOMPARE(QApplication::focusWidget(), get("Button2"));
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        checkState(State::Paused);
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        checkState(State::Running);
        QCOMPARE(runToEnd(), kDefaultCycleTicks);
        QCOMPARE(QApplication::focusWidget(), get("Button1"));
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        checkState(State::Running);
    }

    void stateTableThroughAWholeCycle()
    {
        checkState(State::Ready);
        form->Button1Click(get("Button1"));
        checkState(State::Running);
        form->Button2Click(get("Button2"));
        checkState(State::Paused);
        form->Button2Click(get("Button2"));
        checkState(State::Running);
        QCOMPARE(runToEnd(), kDefaultCycleTicks);
        checkState(State::Finished);
        QCOMPARE(text("txtVys1"), QStringLiteral("499,07 J"));
        QCOMPARE(text("txtVys2"), QStringLiteral("207,94 J"));
        QCOMPARE(text("txtVys3"), QStringLiteral("58,33 %"));
        QCOMPARE(text("txtT"), QStringLiteral("1200"));
        QCOMPARE(text("txtV"), QStringLiteral("0,10"));
        QCOMPARE(text("txtW"), QStringLiteral("288"));
        checkApparatusAtRest();
        QVERIFY(!get("plyn")->isHidden());
        QCOMPARE(get("plyn")->width(), 1);
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramBlue);

        // Finished: a change of T2 or V2 keeps the results and the end picture, a change of T1
        // only the results; START begins afresh.
        get<QSlider>("trcT2")->setValue(600);
        get<QSlider>("trcVMax")->setValue(300);
        QCOMPARE(text("txtVys3"), QStringLiteral("58,33 %"));
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramBlue);
        get<QSlider>("trcT1")->setValue(1000);
        QCOMPARE(text("txtVys3"), QStringLiteral("58,33 %"));
        QCOMPARE(text("txtT"), QStringLiteral("1000"));
        QCOMPARE(text("txtP"), QStringLiteral("3,00"));
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramWhite);
        form->Button1Click(get("Button1"));
        checkState(State::Running);
        QCOMPARE(text("txtVys1"), QStringLiteral("? J"));
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramWhite);
        form->Button3Click(get("Button3"));
        checkState(State::Ready);
    }

    void resetFromEveryState_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("paused");
        QTest::newRow("ready") << -1 << false;
        QTest::newRow("running, mid-expansion") << 20 << false;
        QTest::newRow("paused") << 100 << true;
        QTest::newRow("finished") << kDefaultCycleTicks << false;
    }
    void resetFromEveryState()
    {
        QFETCH(int, ticks);
        QFETCH(bool, paused);
        get<QSlider>("trcVMax")->setValue(250);
        if (ticks >= 0) {
            form->Button1Click(get("Button1"));
            for (int i = 0; i < ticks && form->timer1().isActive(); ++i)
                form->Timer1Timer(&form->timer1());
            if (paused)
                form->Button2Click(get("Button2"));
        }
        form->Button3Click(get("Button3"));
        checkState(State::Ready);
        checkApparatusAtRest();
        QVERIFY(get("plyn")->isHidden());
        QCOMPARE(get<QSlider>("trcVMax")->value(), 400);
        QCOMPARE(get("Shape2")->x(), 377);
        QCOMPARE(get("Shape3")->x(), 377);
        QCOMPARE(text("lblV2"), QStringLiteral("0,40 dm"));
        QCOMPARE(text("txtT"), QStringLiteral("1200"));
        QCOMPARE(text("txtP"), QStringLiteral("3,60"));
        QCOMPARE(text("txtV"), QStringLiteral("0,10"));
        QCOMPARE(text("txtW"), QStringLiteral("0"));
        QCOMPARE(text("txtVys1") + text("txtVys2") + text("txtVys3"), QStringLiteral("? J? J? %"));
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramWhite);
        QCOMPARE(form->diagram().raster().pixel(123, 83), teplobeh::kDiagramBlack);  // the starting dot
        // Abandoned: the next START runs a whole new cycle, showing "Pauza".
        form->Button1Click(get("Button1"));
        QCOMPARE(get<QPushButton>("Button2")->text(), QStringLiteral("Pauza"));
        QCOMPARE(runToEnd(), kDefaultCycleTicks);
    }

    void resetWithBarsAtTheDefaultsRunsNoChangeHandler()
    {
        form->Button1Click(get("Button1"));
        runToEnd();
        QSignalSpy t1(get<QSlider>("trcT1"), &QSlider::valueChanged);
        QSignalSpy t2(get<QSlider>("trcT2"), &QSlider::valueChanged);
        QSignalSpy v2(get<QSlider>("trcVMax"), &QSlider::valueChanged);
        get<QLabel>("lblV2")->setText(QStringLiteral("untouched"));
        // The finished cycle already shows 1200 and 3,60; make a refresh visible.
        get<QLabel>("txtT")->setText(QStringLiteral("stale"));
        get<QLabel>("txtP")->setText(QStringLiteral("stale"));
        form->Button3Click(get("Button3"));
        QCOMPARE(t1.count() + t2.count() + v2.count(), 0);
        QCOMPARE(text("lblV2"), QStringLiteral("untouched"));   // no handler of trcVMax ran
        QCOMPARE(text("txtT"), QStringLiteral("1200"));
        QCOMPARE(text("txtP"), QStringLiteral("3,60"));
        QCOMPARE(form->diagram().keyColour(), teplobeh::kDiagramWhite);
        QCOMPARE(form->diagram().raster().pixel(123, 83), teplobeh::kDiagramBlack);
    }

    void handlerRunsInsideSetValue()
    {
        auto* t1 = get<QSlider>("trcT1");
        t1->setValue(700);
        // No event processing in between: the handler has already run.
        QCOMPARE(text("lblT1"), QStringLiteral("700 K"));
        QCOMPARE(text("txtT"), QStringLiteral("700"));
        QCOMPARE(text("txtP"), QStringLiteral("2,10"));
        QSignalSpy spy(t1, &QSlider::valueChanged);
        t1->setValue(700);
        QCOMPARE(spy.count(), 0);
        get<QLabel>("lblT1")->setText(QStringLiteral("x"));
        t1->setValue(700);
        QCOMPARE(text("lblT1"), QStringLiteral("x"));
    }

    void snappingAndCoupling_data()
    {
        QTest::addColumn<int>("T1");        // set first
        QTest::addColumn<int>("T2");        // set second
        QTest::addColumn<QString>("bar");   // then this bar
        QTest::addColumn<int>("value");     // to this value
        QTest::addColumn<int>("wantT1");
        QTest::addColumn<int>("wantT2");
        QTest::newRow("T1 onto T2") << 1200 << 500 << "trcT1" << 500 << 520 << 500;
        QTest::newRow("T1 below T2") << 1000 << 800 << "trcT1" << 600 << 820 << 800;
        QTest::newRow("T1 off the grid") << 1200 << 500 << "trcT1" << 1195 << 1180 << 500;
        QTest::newRow("T2 onto T1") << 1000 << 500 << "trcT2" << 1000 << 1000 << 980;
        QTest::newRow("T2 above T1") << 800 << 500 << "trcT2" << 1200 << 800 << 780;
        QTest::newRow("T2 off the grid") << 1200 << 500 << "trcT2" << 1010 << 1200 << 1000;
    }
    void snappingAndCoupling()
    {
        QFETCH(int, T1);
        QFETCH(int, T2);
        QFETCH(QString, bar);
        QFETCH(int, value);
        QFETCH(int, wantT1);
        QFETCH(int, wantT2);
        get<QSlider>("trcT1")->setValue(T1);
        get<QSlider>("trcT2")->setValue(T2);
        form->findChild<QSlider*>(bar)->setValue(value);
        QCOMPARE(get<QSlider>("trcT1")->value(), wantT1);
        QCOMPARE(get<QSlider>("trcT2")->value(), wantT2);
        QCOMPARE(form->parameters().T1, wantT1);
        QCOMPARE(form->parameters().T2, wantT2);
        QCOMPARE(text("lblT1"), QStringLiteral("%1 K").arg(wantT1));
        QCOMPARE(text("lblT2"), QStringLiteral("%1 K").arg(wantT2));
        QCOMPARE(text("txtT"), QString::number(wantT1));
    }

    void v2BarMovesTheMarks()
    {
        auto* bar = get<QSlider>("trcVMax");
        for (auto [position, left, label] : {std::tuple{350, 336, "0,35 dm"}, std::tuple{101, 131, "0,10 dm"}}) {
            bar->setValue(position);
            QCOMPARE(get("Shape2")->x(), left);
            QCOMPARE(get("Shape3")->x(), left);
            QCOMPARE(text("lblV2"), QString::fromUtf8(label));
        }
    }

    void startAndFirstTickOnTheCylinder()
    {
        form->Button1Click(get("Button1"));
        QCOMPARE(valves(), QStringLiteral("000000"));  // no bar until the first tick
        form->Timer1Timer(&form->timer1());
        QCOMPARE(valves(), QStringLiteral("011010"));  // heater open, heat flows in
        QCOMPARE(get("pist")->x(), 131);
        QVERIFY(!get("plyn")->isHidden());
        QCOMPARE(get("plyn")->geometry(), QRect(131, 485, 1, 78));
    }

    void pauseAndContinueLoseNoTick()
    {
        // Real timer events: a pause in the middle must not change the number of ticks.
        int ticks = 0;
        connect(&form->timer1(), &QTimer::timeout, this, [&] { ++ticks; });
        form->Button1Click(get("Button1"));
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 40, 5000);
        form->Button2Click(get("Button2"));
        const int atPause = ticks;
        const QString volume = text("txtV");
        QTest::qWait(100);
        QCOMPARE(ticks, atPause);
        QCOMPARE(text("txtV"), volume);
        form->Button2Click(get("Button2"));
        QTRY_VERIFY_WITH_TIMEOUT(!form->timer1().isActive(), 10000);
        QCOMPARE(ticks, kDefaultCycleTicks);
        checkState(State::Finished);
    }

    void speedChangeWhilePausedActsFromTheNextTick()
    {
        constexpr int before = 10;
        form->Button1Click(get("Button1"));
        for (int i = 0; i < before; ++i)
            form->Timer1Timer(&form->timer1());
        form->Button2Click(get("Button2"));
        get<QSlider>("trcSpeed")->setValue(0);
        checkState(State::Paused);
        form->Button2Click(get("Button2"));
        const int rest = runToEnd();

        // The same cycle on a model of its own, slowed down after the same tick.
        CycleParameters params;
        CycleModel reference(params);
        reference.startCycle();
        int expected = 0;
        for (bool done = false; !done; ++expected) {
            if (expected == before)
                params.applySpeedLevel(0);
            done = reference.tick().cycleFinished;
        }
        QCOMPARE(before + rest, expected);
        QVERIFY(expected > kDefaultCycleTicks);
    }

    void aTickRepaintsOnlyWhatItChanged()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->Button1Click(get("Button1"));
        for (int i = 0; i < 20; ++i)
            form->Timer1Timer(&form->timer1());
        QCoreApplication::processEvents();

        struct PaintWatch : QObject {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } watch;
        get("GRAF")->installEventFilter(&watch);
        form->Timer1Timer(&form->timer1());
        QTRY_VERIFY(!watch.painted.isEmpty());
        // The moving piston and gas repaint what lies below them; above the cylinder only the
        // new strip and the new piece of the curve may be painted.
        const QRect diagramPart(0, 0, 450, 455);
        const QRect area = (watch.painted & diagramPart).boundingRect();
        QVERIFY2(!area.isEmpty() && area.width() < 30,
                 qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    }

    void hoverSwapsTheCommentaryPictures()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* play = get<TImage2>("Image21");
        auto* stop = get<TImage2>("Image22");
        QTest::mouseMove(form.get(), {600, 590});
        QTest::mouseMove(form.get(), {600, 591});
        QTest::mouseMove(form.get(), {210, 30});
        QCOMPARE(play->geometry(), QRect(208, 16, 94, 26));
        QCOMPARE(play->picture()->image().cacheKey(), get<PictureControl>("KomCer")->picture()->image().cacheKey());
        QTest::mouseMove(form.get(), {330, 30});   // straight onto the stop button
        QCOMPARE(play->geometry(), QRect(208, 16, 94, 27));
        QCOMPARE(play->picture()->image().cacheKey(), get<PictureControl>("Kom")->picture()->image().cacheKey());
        QCOMPARE(stop->geometry(), QRect(328, 16, 25, 26));
        // Works in every state, disabled controls around or not.
        form->Button1Click(get("Button1"));
        QTest::mouseMove(form.get(), {600, 590});
        QCOMPARE(stop->geometry(), QRect(328, 16, 25, 27));
        QCOMPARE(stop->picture()->image().cacheKey(), get<PictureControl>("KomNop")->picture()->image().cacheKey());
    }

    void commentaryWithoutSoundDevice()
    {
        form->Image4Click(get("Image22"));   // nothing plays yet: nothing happens
        QVERIFY(!form->commentary());
        form->Image3Click(get("Image21"));
        form->Image3Click(get("Image21"));   // a second click starts it again
        QVERIFY(form->commentary());
        QCOMPARE(form->commentary()->source(), QUrl(QStringLiteral("qrc:/sounds/AUDIO1.wav")));
        QTest::qWait(300);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMessageBox*>(w), "a message box was shown");
        form->Image4Click(get("Image22"));
        QVERIFY(!form->commentary()->isPlaying());
        checkState(State::Ready);            // the cycle is untouched
    }

    void closeEndsTheProcessWithStatusZero_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close request") << "close";
        QTest::newRow("close box") << "closebox";
    }
    void closeEndsTheProcessWithStatusZero()
    {
        QFETCH(QString, how);
        QProcess child;
        child.start(QStringLiteral(TEPLOBEH_CLOSE_HELPER), {how});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!child.readAllStandardOutput().contains("returned"), "the event loop went on after the close");
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
