// The commentary's captions as the program carries them, checked against the recording itself:
// each caption lies between two pauses of the speech, in order, their words are the
// commentary's text, and each fits two lines of the narrowest place it is shown in. And the
// reading of a caption table, which refuses one it cannot trust.
#include "resources/EmbeddedResources.h"
#include "shell/commentary/CaptionPlayer.h"
#include "shell/commentary/CaptionTrack.h"
#include "shell/commentary/WaveData.h"
#include "shell/widgets/CaptionStrip.h"
#include "shell/window/MainWindow.h"

#include <QFile>
#include <QResource>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace teplobeh;

namespace {

constexpr std::uint64_t kRate = 44100;
constexpr std::uint64_t milliseconds(int ms) { return kRate * std::uint64_t(ms) / 1000; }
// Quiet: below 1 % of full scale. Speech: a sample of 5 % or more.
constexpr int kQuiet = 328;
constexpr int kSpeech = 1638;
// The shortest pause the voice makes, at a comma, is a little longer than this.
constexpr int kPauseMilliseconds = 50;

struct Recording {
    std::vector<int> samples;

    int loudest(std::uint64_t from, std::uint64_t to) const
    {
        int peak = 0;
        for (std::uint64_t i = from; i < std::min<std::uint64_t>(to, samples.size()); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }
    // Where the first pause at or after `from` begins, looking no further than `within`.
    std::optional<std::uint64_t> pauseFrom(std::uint64_t from, std::uint64_t within) const
    {
        const std::uint64_t pause = milliseconds(kPauseMilliseconds);
        std::uint64_t quietRun = 0;
        for (std::uint64_t i = from; i < std::min<std::uint64_t>(from + within + pause, samples.size()); ++i) {
            quietRun = std::abs(samples[i]) < kQuiet ? quietRun + 1 : 0;
            if (quietRun == pause)
                return i + 1 - pause;
        }
        // The recording's own end is a pause too.
        return from + quietRun >= samples.size() ? std::optional(samples.size() - quietRun) : std::nullopt;
    }
};

Recording narration()
{
    initEmbeddedResources();
    const QResource resource(QStringLiteral(":/sounds/AUDIO1.wav"));
    Recording recording;
    const auto wave = readWave({reinterpret_cast<const std::byte*>(resource.data()), std::size_t(resource.size())});
    if (!wave)
        return recording;
    for (std::size_t at = 0; at + 1 < wave->samples.size(); at += 2)
        recording.samples.push_back(qFromLittleEndian<qint16>(wave->samples.data() + at));
    return recording;
}

QString simplified(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8).simplified();
}

} // namespace

class CaptionTrackTest : public QObject {
    Q_OBJECT

private slots:
    void captionsLieBetweenPausesOfTheRecording()
    {
        const Recording recording = narration();
        QVERIFY(!recording.samples.empty());
        const CaptionPlayer player;
        const CaptionTrack& track = player.track();
        QVERIFY(track.captions().size() > 10);
        std::uint64_t previousEnd = 0;
        for (const Caption& caption : track.captions()) {
            const QByteArray what = QByteArray::fromStdString(caption.text);
            QVERIFY2(caption.firstSample > previousEnd && caption.lastSample <= recording.samples.size(), what);
            // Starts with speech right after a pause...
            const std::uint64_t pause = milliseconds(kPauseMilliseconds);
            QVERIFY2(caption.firstSample >= pause, what);
            QVERIFY2(recording.loudest(caption.firstSample - pause, caption.firstSample) < kQuiet, what);
            QVERIFY2(recording.loudest(caption.firstSample, caption.firstSample + milliseconds(100)) >= kSpeech, what);
            // ...and ends with speech as the next pause begins.
            QVERIFY2(recording.loudest(caption.lastSample - milliseconds(100), caption.lastSample) >= kSpeech, what);
            QVERIFY2(recording.pauseFrom(caption.lastSample, milliseconds(50)).has_value(), what);
            previousEnd = caption.lastSample;
        }
    }

    void captionsTogetherAreTheCommentarysText()
    {
        QFile text(QStringLiteral(TEPLOBEH_NARRATION_TEXT));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QString joined;
        const CaptionPlayer player;
        for (const Caption& caption : player.track().captions())
            joined += QString::fromStdString(caption.text) + u' ';
        QCOMPARE(joined.trimmed(), simplified(text.readAll()));
    }

    void everyCaptionFitsTwoLinesInTheBandOverTheWindow()
    {
        MainWindow window;
        CaptionStrip strip;
        QVERIFY(strip.twoLineHeight() <= window.captionBand().height());
        const CaptionPlayer player;
        for (const Caption& caption : player.track().captions()) {
            strip.setText(QString::fromStdString(caption.text));
            QVERIFY2(strip.heightForWidth(window.captionBand().width()) <= strip.twoLineHeight(), caption.text.c_str());
        }
    }

    void tablesThatCannotBeTrustedAreRefused_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::newRow("no text") << QByteArray("10\t20\n");
        QTest::newRow("empty text") << QByteArray("10\t20\t\n");
        QTest::newRow("not a number") << QByteArray("1x\t20\tA.\n");
        QTest::newRow("negative") << QByteArray("-1\t20\tA.\n");
        QTest::newRow("ends before it starts") << QByteArray("20\t10\tA.\n");
        QTest::newRow("overlaps the one before") << QByteArray("10\t20\tA.\n20\t30\tB.\n");
        QTest::newRow("out of order") << QByteArray("30\t40\tA.\n10\t20\tB.\n");
        QTest::newRow("blank line") << QByteArray("10\t20\tA.\n\n30\t40\tB.\n");
    }
    void tablesThatCannotBeTrustedAreRefused()
    {
        QFETCH(QByteArray, table);
        QVERIFY(!CaptionTrack::parse({table.constData(), std::size_t(table.size())}));
    }

    void theCaptionDueStandsUntilTheNextBegins()
    {
        const QByteArray table("100\t200\tPrvní.\n300\t400\tDruhá, s čárkou.\n");
        const auto track = CaptionTrack::parse({table.constData(), std::size_t(table.size())});
        QVERIFY(track);
        QCOMPARE(track->captions().size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(track->captions()[1].text), QStringLiteral("Druhá, s čárkou."));
        const struct {
            std::uint64_t sample;
            std::optional<std::size_t> due;
        } cases[] = {{0, {}}, {99, {}}, {100, {0}}, {250, {0}}, {299, {0}}, {300, {1}}, {10'000, {1}}};
        for (const auto& c : cases)
            QVERIFY2(track->captionAt(c.sample) == c.due, QByteArray::number(qulonglong(c.sample)));
    }
};

QTEST_MAIN(CaptionTrackTest)
#include "CaptionTrackTest.moc"
