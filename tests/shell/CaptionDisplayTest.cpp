// The captions on their way to the screen: the clock that stands in for a sound output that
// tells no position, the player that follows what the commentary reports as heard, and the
// places the backdrop gives a caption on screens of every size.
#include "shell/accessibility/Accessibility.h"
#include "shell/commentary/CaptionPlayer.h"
#include "shell/commentary/Commentary.h"
#include "shell/commentary/PlaybackClock.h"
#include "shell/widgets/CaptionStrip.h"
#include "MainWindowTestSupport.h"
#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"
#include "shell/widgets/HoverPictureButton.h"

#include <QLabel>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using namespace teplobeh;

namespace {

// A commentary whose heard sample the test sets.
class HeardAt : public Commentary {
public:
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return heard.has_value(); }
    std::optional<std::uint64_t> heardSample() const override { return heard; }

    std::optional<std::uint64_t> heard;
};

CaptionTrack threeCaptions()
{
    const std::string_view table = "1000\t2000\tJedna.\n3000\t4000\tDvě.\n5000\t6000\tTři.\n";
    return *CaptionTrack::parse(table);
}

} // namespace

class CaptionDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void theClockRunsAtTheRecordingsPaceToItsEnd()
    {
        using namespace std::chrono;
        const PlaybackClock::Clock::time_point start{seconds(100)};
        const PlaybackClock clock(44100, 44100 * 3, start);
        const struct {
            PlaybackClock::Clock::duration after;
            std::optional<std::uint64_t> sample;
        } cases[] = {
            {-milliseconds(5), 0},        // asked a moment before it started
            {0s, 0},
            {milliseconds(500), 22050},
            {milliseconds(2999), 132255},
            {3s, {}},                     // played out
            {1h, {}},
        };
        for (const auto& c : cases)
            QVERIFY2(clock.sampleAt(start + c.after) == c.sample,
                     QByteArray::number(qlonglong(duration_cast<milliseconds>(c.after).count())));
        QVERIFY(!PlaybackClock().sampleAt(start));
    }

    void eachCaptionIsSaidOnceAsItsSpeechBegins()
    {
        HeardAt commentary;
        CaptionPlayer player(threeCaptions());
        QSignalSpy said(&player, &CaptionPlayer::captionChanged);
        commentary.heard = 0;
        player.follow(&commentary);
        QTest::qWait(100);
        QCOMPARE(said.count(), 0);  // before the first word nothing is shown

        const struct {
            std::uint64_t heard;
            const char* shown;
        } steps[] = {
            {1000, "Jedna."}, {2500, "Jedna."},  // through the pause after it
            {3000, "Dvě."}, {5999, "Tři."},
            {1200, "Jedna."},                    // restarted: back to the first
        };
        QStringList expected;
        for (const auto& step : steps) {
            commentary.heard = step.heard;
            const QString shown = QString::fromUtf8(step.shown);
            if (expected.isEmpty() || expected.last() != shown)
                expected << shown;
            QTRY_COMPARE(player.currentCaption(), shown);
            QTest::qWait(100);
        }
        QStringList heard;
        for (const QList<QVariant>& signal : said)
            heard << signal.at(0).toString();
        QCOMPARE(heard, expected);

        // Played out: the caption goes and the player stops asking.
        commentary.heard.reset();
        QTRY_COMPARE(player.currentCaption(), QString());
        QCOMPARE(said.last().at(0).toString(), QString());
    }

    void switchedOffNothingIsShownAndOnAgainTheCaptionDue()
    {
        HeardAt commentary;
        CaptionPlayer player(threeCaptions());
        QSignalSpy said(&player, &CaptionPlayer::captionChanged);
        commentary.heard = 1500;
        player.follow(&commentary);
        QCOMPARE(player.currentCaption(), QStringLiteral("Jedna."));
        player.toggleCaptions();
        QVERIFY(!player.captionsShown());
        QCOMPARE(said.last().at(0).toString(), QString());
        const int whileOff = said.count();
        commentary.heard = 3500;
        QTest::qWait(150);
        QCOMPARE(said.count(), whileOff);
        player.toggleCaptions();
        QCOMPARE(player.currentCaption(), QStringLiteral("Dvě."));

        player.stop();
        QCOMPARE(player.currentCaption(), QString());
        // Stopped, it follows nothing more.
        commentary.heard = 5500;
        QTest::qWait(150);
        QCOMPARE(player.currentCaption(), QString());
    }

    void theCaptionStandsWhereItCoversNothingTheWindowShows_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("below");
        QTest::newRow("1280x1024") << QSize(1280, 1024) << true;
        QTest::newRow("1024x768") << QSize(1024, 768) << true;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("640x480") << QSize(640, 480) << false;
        QTest::newRow("800x660, a line short") << QSize(800, 660) << false;
    }
    void theCaptionStandsWhereItCoversNothingTheWindowShows()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, below);
        Backdrop backdrop;
        auto* window = new MainWindow;
        backdrop.resize(screen);
        backdrop.hold(window);
        backdrop.setCaptionBand(window->captionBand());
        // A finished cycle shows the most: the curve, its area and the results.
        window->startCycle();
        window_test::runToEnd(*window);
        const CaptionStrip* caption = backdrop.caption();
        QVERIFY(!caption->isVisibleTo(&backdrop));
        const QImage without = backdrop.grab().toImage();
        // The longest caption, in two lines.
        backdrop.showCaption(QStringLiteral("Plocha uzavřená křivkou cyklu odpovídá práci, kterou plyn vykoná."));
        QVERIFY(caption->isVisibleTo(&backdrop));
        const QRect place = caption->geometry();
        const QRect held = window->geometry();
        const QRect onScreen(QPoint(0, 0), screen);
        QVERIFY2(onScreen.contains(place), qPrintable(QStringLiteral("%1,%2 %3x%4")
                 .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
        QVERIFY(caption->heightForWidth(place.width()) <= place.height());
        if (below) {
            QVERIFY(place.top() > held.bottom());
            QCOMPARE(place.center().x(), held.center().x());
            return;
        }
        QVERIFY(window->captionBand().translated(held.topLeft()).contains(place));
        // Pixel for pixel, the caption leaves every control of the window as it was, and the
        // part of the diagram where the cycle is drawn; only the background picture's top, its
        // axis caption and the top of the V2 mark may lie under it.
        const QImage with = backdrop.grab().toImage();
        const QSet<QString> mayBeCovered{QStringLiteral("background"), QStringLiteral("diagramLayer"),
                                         QStringLiteral("pressureAxisCaption"), QStringLiteral("v2MarkDiagram")};
        QList<std::pair<QString, QRect>> regions;
        for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible() && !mayBeCovered.contains(control->objectName()))
                regions.append({control->objectName(), QRect(held.topLeft() + control->pos(), control->size())});
        }
        const QRect layer = window->controls().diagramLayer->geometry().translated(held.topLeft());
        const int curveTop = held.top() + window->captionBand().bottom() + 1;
        regions.append({QStringLiteral("the cycle in the diagram"), layer.adjusted(0, curveTop - layer.top(), 0, 0)});
        for (const auto& [name, region] : regions) {
            const QRect seen = region & onScreen;
            for (int y = seen.top(); y <= seen.bottom(); ++y) {
                for (int x = seen.left(); x <= seen.right(); ++x) {
                    if (with.pixel(x, y) != without.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("the caption covers %1 at %2,%3").arg(name).arg(x).arg(y)));
                }
            }
        }
        backdrop.showCaption(QString());
        QVERIFY(!caption->isVisibleTo(&backdrop));

    }
};

QTEST_MAIN(CaptionDisplayTest)
#include "CaptionDisplayTest.moc"
