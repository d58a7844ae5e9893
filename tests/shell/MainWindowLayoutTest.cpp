// The main window as it shows when made, its most important facts written out here on their
// own so that a slip in the layout table shows up: places, texts, fonts, the track bars, the
// stacking of the cylinder's parts, and the window itself.

#include "MainWindowTestSupport.h"

#include "shell/pictures/ResourceError.h"

using namespace teplobeh;

using window_test::kFitTolerance;

// Makes a new main window for each test and compares it with figures written out by hand, through
// its named child widgets, its controls and its cycle timer. The window is never shown here, so
// the tests read the state its constructor leaves and must ask for hidden flags rather than actual
// visibility. Children are looked up by object name, which ties the tables below to those names.
// Stacking is read from the order of the window's child list. The picture test makes further
// windows of its own, with one picture spoilt.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // Ends the whole run through qFatal when the name is unknown, so callers may use the result
    // without a null check. QVERIFY would not do here: it returns without a value on failure.
    QWidget* get(const char* name)
    {
        // Direct children only: stackingOrder() looks the result up among the same children, and a
        // deeper widget would give index -1 there, which could pass as "below".
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

private slots:
    // Qt Test calls this before each test function, so nothing one test does to the window reaches
    // the next.
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() { window.reset(); }
    // The most important places written out on their own, as the window shows them when made.
    void keyFactsOfTheWindow()
    {
        struct Fact {
            const char* name;
            // x, y, width, height in the window's own coordinates.
            QRect geometry;
            bool shown;
            // Null skips the check; a row with a text must name a QLabel or a QPushButton, as the
            // reading below knows no other kind.
            const char* text;  // labels and buttons
            int fontPixels;    // 0: not checked
            bool fitsText;     // sizes itself to its text: the size depends on the font
        };
        // The rows agree with each other: restingGas starts at x = 52 and is 80 wide, so its last
        // column is 52 + 80 - 1 = 131, the column of v1Mark and the piston's left edge. Both V2
        // marks stand at x = 377.
        const Fact facts[] = {
            {"background", {8, 24, 450, 550}, true, nullptr, 0, false},
            {"diagramLayer", {8, 24, 450, 550}, true, nullptr, 0, false},
            {"piston", {131, 482, 72, 81}, true, nullptr, 0, false},
            {"v1Mark", {131, 482, 1, 81}, true, nullptr, 0, false},          // moved onto V1
            {"restingGas", {52, 485, 80, 78}, true, nullptr, 0, false},      // up to the V1 mark
            {"movingGas", {240, 485, 65, 78}, false, nullptr, 0, false},
            {"v2MarkCylinder", {377, 482, 1, 81}, true, nullptr, 0, false},
            {"v2MarkDiagram", {377, 56, 1, 346}, true, nullptr, 0, false},
            {"heatInArrow", {40, 488, 20, 10}, false, nullptr, 0, false},
            {"closeBox", {784, 8, 10, 10}, true, nullptr, 0, false},
            {"commentaryPlay", {208, 16, 94, 27}, true, nullptr, 0, false},
            {"commentaryStop", {328, 16, 25, 27}, true, nullptr, 0, false},
            {"heaterTemperatureText", {475, 40, 145, 23}, true, "1200 K", 19, false},
            {"heaterHeading", {504, 8, 87, 25}, true, "Ohřívač T1", 21, true},
            {"pressureReadout", {608, 433, 80, 25}, true, "3,60", 21, false},
            {"heatFromHeater", {488, 536, 84, 25}, true, "? J", 21, false},
            {"volumeUnitExponent", {728, 384, 6, 16}, true, "3", 13, true},
            {"animationSpeedHeading", {568, 280, 84, 13}, true, "Rychlost animace", 11, true},
            {"volumeAxisCaption", {409, 412, 55, 22}, true, "V [dm]", 19, true},
            {"startButton", {496, 240, 75, 25}, true, "S T A R T", 0, false},
            {"pauseButton", {598, 240, 75, 25}, true, "Pauza", 0, false},
            {"resetButton", {704, 240, 75, 25}, true, "Reset", 0, false},
        };
        for (const Fact& f : facts) {
            const QWidget* w = get(f.name);
            if (f.fitsText) {
                // The corner must match exactly even here; only width and height may differ, by up
                // to kFitTolerance, with the font in use.
                QVERIFY2(w->pos() == f.geometry.topLeft(), f.name);
                QVERIFY2(qAbs(w->width() - f.geometry.width()) <= kFitTolerance
                             && qAbs(w->height() - f.geometry.height()) <= kFitTolerance, f.name);
            } else {
                QVERIFY2(w->geometry() == f.geometry, f.name);
            }
            // isVisible() would be false for every child of a window not yet shown; isHidden()
            // tells which ones were hidden themselves.
            QVERIFY2(w->isHidden() == !f.shown, f.name);
            if (f.text) {
                const auto* label = qobject_cast<const QLabel*>(w);
                QCOMPARE(label ? label->text() : qobject_cast<const QPushButton*>(w)->text(), QString::fromUtf8(f.text));
            }
            // pixelSize() is -1 for a font set in points, so this also checks that the size was
            // given in pixels.
            if (f.fontPixels)
                QVERIFY2(w->font().pixelSize() == f.fontPixels, f.name);
        }
        QCOMPARE(get("heaterHeading")->font().family(), teplobeh::narrowFontFamily());
        QCOMPARE(get("volumeAxisCaption")->font().family(), teplobeh::arialFontFamily());
        const MainWindowControls& c = window->controls();
        QVERIFY(!c.pauseButton->isEnabled());
        // The mask drops the vertical flags, which would otherwise make the comparison fail.
        QCOMPARE(c.pressureReadout->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(c.heatToCooler->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(c.heaterTemperatureText->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Only the speed heading paints a background.
        QVERIFY(get("animationSpeedHeading")->autoFillBackground());
        QVERIFY(!get("heaterHeading")->autoFillBackground());
    }

    void trackBars()
    {
        const MainWindowControls& c = window->controls();
        // The order of the fields is the order of the figures in the rows below: range, starting
        // value, arrow-key step, page step, tick spacing.
        struct Bar { const QSlider* bar; int min, max, position, single, page, tick; };
        for (const Bar& b : {Bar{c.heaterTemperature, 500, 1200, 1200, 20, 20, 20},
                             Bar{c.coolerTemperature, 500, 1200, 500, 20, 20, 20},
                             Bar{c.largestVolume, 101, 400, 400, 1, 2, 10},
                             Bar{c.animationSpeed, 0, 2, 1, 1, 1, 1}}) {
            const QString where = b.bar->objectName();
            QVERIFY2(b.bar->minimum() == b.min && b.bar->maximum() == b.max, qPrintable(where));
            QVERIFY2(b.bar->value() == b.position, qPrintable(where));
            QVERIFY2(b.bar->singleStep() == b.single && b.bar->pageStep() == b.page, qPrintable(where));
            QVERIFY2(b.bar->tickInterval() == b.tick, qPrintable(where));
        }
        // What a hint would say, a screen reader says: each setting and command describes itself.
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 c.heaterTemperature, c.coolerTemperature, c.largestVolume, c.animationSpeed,
                 c.startButton, c.pauseButton, c.resetButton})
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
    }

    void stackingOrder()
    {
        // Each pair: the first lies below the second.
        const std::pair<const char*, const char*> pairs[] = {
            {"background", "diagramLayer"}, {"diagramLayer", "v2MarkDiagram"},
            {"restingGas", "piston"}, {"piston", "movingGas"},
            {"piston", "v1Mark"}, {"movingGas", "v1Mark"},
            {"piston", "v2MarkCylinder"}, {"v2MarkCylinder", "movingGas"},
            {"restingGas", "heaterPipe"}, {"restingGas", "coolerPipe"},
            {"heaterPipe", "heatInArrow"}, {"heaterPipe", "heaterValveClosed"}, {"heaterPipe", "heaterValveOpen"},
            {"coolerPipe", "heatOutArrow"}, {"coolerPipe", "coolerValveClosed"}, {"coolerPipe", "coolerValveOpen"},
        };
        // Qt keeps sibling widgets in stacking order, the lowest first, and raise() or lower()
        // moves them within this list; so a smaller index means further below.
        const QList<QWidget*> order = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (const auto& [below, above] : pairs)
            QVERIFY2(order.indexOf(get(below)) < order.indexOf(get(above)),
                     qPrintable(QStringLiteral("%1 under %2").arg(below, above)));

        // The track bars and buttons lie above everything else.
        qsizetype topmostOther = -1;
        // Starts past the last index so that the first track bar or button found replaces it, as
        // -1 does for the others.
        qsizetype lowestCommand = order.size();
        int commands = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (qobject_cast<QSlider*>(order[i]) || qobject_cast<QPushButton*>(order[i])) {
                lowestCommand = std::min(lowestCommand, i);
                ++commands;
            } else {
                topmostOther = i;
            }
        }
        // Four track bars and three buttons. Without this count, finding none would leave
        // lowestCommand at the list's size and the next check would pass on nothing.
        QCOMPARE(commands, 7);
        QVERIFY(topmostOther < lowestCommand);
    }

    void windowAndTimer()
    {
        QCOMPARE(window->size(), QSize(800, 598));
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(247, 247, 239));
        QVERIFY(window->autoFillBackground());
        QCOMPARE(window->windowTitle(), QStringLiteral("Teploběh"));
        QCOMPARE(window->cycleTimer().interval(), 10);
        // Qt's default coarse timer may stray by about 5 % of the interval; a precise one aims at
        // the millisecond, which matters at 10 ms.
        QCOMPARE(window->cycleTimer().timerType(), Qt::PreciseTimer);
        QVERIFY(!window->cycleTimer().isActive());
    }

    // A picture the window cannot read stops its making with a message that names the
    // picture, whichever control it belongs to, the hover pictures included.
    void unreadablePictureIsNamed()
    {
        for (const char* broken : {"IMG", "pist", "KomCerNop"}) {
            // Spoils one picture and reads the rest from the resources, so an error can come only
            // from the name under test. The name goes along with the bad bytes for the message to
            // carry.
            const auto pictures = [broken](const QString& name) {
                if (name == QLatin1String(broken))
                    return teplobeh::Picture::fromData(QByteArrayLiteral("not a picture"), name);
                return teplobeh::Picture::fromResource(name);
            };
            try {
                // The constructor itself must throw: "KomCerNop", shown only under the pointer,
                // has to be read now and not at the first hover. Reaching the next line means that
                // the bad picture went unnoticed.
                MainWindow spoilt(nullptr, pictures);
                QFAIL(qPrintable(QStringLiteral("made a window without %1").arg(QLatin1String(broken))));
            } catch (const teplobeh::ResourceError& error) {
                // The type alone is not enough; the message must contain the name of the picture
                // that was spoilt.
                QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String(broken)), error.what());
            }
        }
    }

};

// Supplies main() with the QApplication that widgets need. The .moc is included after it because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
