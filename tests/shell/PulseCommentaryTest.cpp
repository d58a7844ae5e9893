// The Linux commentary's player against a real PulseAudio with its null sink, started for the
// test as the end-to-end runs start theirs (tests/e2e/lib/xsession.sh): a stop closes the
// stream within 50 ms and leaves no thread of it behind, however fast play and stop follow each
// other; a server that stops answering (stopped with SIGSTOP, before the commentary starts or
// while it plays) costs a click at most the stop's bounded wait and never a thread per click,
// and once it answers again the commentary is heard again. And the pieces the player writes are
// whole frames at any rate and channel count.
#include "shell/commentary/Commentary.h"
#include "shell/commentary/PulseCommentary.h"
#include "shell/commentary/WaveData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace teplobeh;
using namespace std::chrono_literals;

namespace {

// One stream costs two threads: the player, and libpulse's own loop behind pa_simple.
constexpr int kThreadsPerStream = 2;
// A stop is heard within this long: the stream is gone from the server.
constexpr auto kStopHeardWithin = 50ms;
// What a busy machine may add to a call bounded by pulse::kStopWait.
constexpr auto kSchedulingMargin = 150ms;
// The narration's rate, to tell how far it has been heard.
constexpr std::uint64_t kSampleRate = 44100;
// PulseAudio's null sink, playing no other stream, asks a new stream for more than its first
// request after about 2 s.
constexpr auto kSlowestSecondRequest = 3s;

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The process's threads by name, for a failure's message.
QByteArray threadNames()
{
    QByteArray names;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names += comm.readAll().trimmed() + ' ';
    }
    return names;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The thread count, let settle for a moment: a joined thread may still be listed for a few
// microseconds after its join returned. Not long enough for a thread that still has to close a
// stream to end.
int settledThreadCount(int expected)
{
    waitUntil([&] { return threadCount() <= expected; }, 5ms);
    return threadCount();
}

std::chrono::milliseconds timed(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return std::chrono::milliseconds(timer.elapsed());
}

// A PulseAudio server of the test's own, with its null sink, in a private runtime directory
// and home, which this process's libpulse is pointed at. It can be stopped (SIGSTOP): it then
// accepts connections and never answers them, as a frozen sound server does. And it can play
// silence on a stream beside the commentary's: the null sink, playing no other stream, asks a
// new stream for more than its first request only after about 2 s (it plays 2 s at a time
// while idle), and with another stream playing at once, as a sound card does.
class PulseServer {
public:
    PulseServer() = default;
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Nothing when it runs and has a sink; otherwise why not.
    std::optional<QString> start()
    {
        if (!dir_.isValid())
            return QStringLiteral("no temporary directory: %1").arg(dir_.errorString());
        for (const char* tool : {"bash", "pulseaudio", "pactl", "pacat"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/install-deps.sh test)").arg(QLatin1String(tool));
        }
        const QString runtime = dir_.filePath(QStringLiteral("runtime"));
        const QString home = dir_.filePath(QStringLiteral("home"));
        if (!QDir().mkpath(runtime) || !QDir().mkpath(home)
            || !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return QStringLiteral("cannot make %1").arg(runtime);
        // This process's libpulse talks to this server only, as a program in the end-to-end
        // runs does.
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("HOME", home.toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:" + runtime.toLocal8Bit() + "/pulse/native");

        QProcess shell;
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("source \"$1\" && pulseaudio_start \"$2\" && echo \"$STARTED_PID\""),
                     QStringLiteral("pulse-server"), QStringLiteral(TEPLOBEH_XSESSION_LIB),
                     dir_.filePath(QStringLiteral("pulseaudio.log"))});
        if (!shell.waitForFinished(60'000) || shell.exitStatus() != QProcess::NormalExit
            || shell.exitCode() != 0) {
            QFile log(dir_.filePath(QStringLiteral("pulseaudio.log")));
            log.open(QIODevice::ReadOnly);
            return QStringLiteral("PulseAudio did not start: %1 %2")
                .arg(QString::fromLocal8Bit(shell.readAllStandardError()).trimmed(),
                     QString::fromLocal8Bit(log.readAll()).trimmed());
        }
        pid_ = QString::fromLatin1(shell.readAllStandardOutput()).trimmed().toInt();
        if (pid_ <= 0)
            return QStringLiteral("PulseAudio's process is unknown");
        return std::nullopt;
    }

    ~PulseServer()
    {
        if (pid_ <= 0)
            return;
        resume();
        if (silence_.state() != QProcess::NotRunning) {
            silence_.kill();
            silence_.waitForFinished(10'000);
        }
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral("-c"), QStringLiteral("source \"$1\" && stop_group \"$2\""),
                           QStringLiteral("pulse-server"), QStringLiteral(TEPLOBEH_XSESSION_LIB),
                           QString::number(pid_)});
    }

    void freeze() { ::kill(-pid_, SIGSTOP); }
    void resume() { ::kill(-pid_, SIGCONT); }

    // Nothing when the silence plays; otherwise why not.
    std::optional<QString> playSilenceBeside()
    {
        // Asking for the commentary's own buffer and requests, so that the sink plays in the
        // steps it would play the commentary in alone.
        silence_.start(QStringLiteral("pacat"),
                       {QStringLiteral("--raw"), QStringLiteral("--latency-msec=%1").arg(pulse::kBufferMilliseconds),
                        QStringLiteral("--process-time-msec=%1").arg(pulse::kRequestMilliseconds),
                        QStringLiteral("/dev/zero")});
        if (!silence_.waitForStarted(10'000))
            return QStringLiteral("pacat did not start: %1").arg(silence_.errorString());
        QString why;
        std::optional<QStringList> listed;
        if (!waitUntil([&] { return (listed = streams(&why)) && listed->size() == 1; }, 10s))
            return QStringLiteral("pacat's stream does not play: %1 %2")
                .arg(why, QString::fromLocal8Bit(silence_.readAllStandardError()));
        silenceStream_ = listed->first().section(u'\t', 0, 0);
        return std::nullopt;
    }

    // The streams the server plays beside the silence, one line each as pactl lists them;
    // nothing when pactl cannot tell, and `why` says why.
    std::optional<QStringList> streams(QString* why) const
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                              QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(10'000) || pactl.exitStatus() != QProcess::NormalExit
            || pactl.exitCode() != 0) {
            *why = QStringLiteral("pactl failed: ") + QString::fromLocal8Bit(pactl.readAllStandardError());
            return std::nullopt;
        }
        QStringList listed = QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        listed.removeIf([this](const QString& line) {
            return !silenceStream_.isEmpty() && line.section(u'\t', 0, 0) == silenceStream_;
        });
        return listed;
    }

    // How many streams the server plays; -1 when pactl cannot tell.
    int streamCount() const
    {
        QString why;
        const auto listed = streams(&why);
        if (!listed)
            qWarning("%s", qPrintable(why));
        return listed ? int(listed->size()) : -1;
    }

private:
    QTemporaryDir dir_;
    pid_t pid_ = 0;
    QProcess silence_;
    QString silenceStream_;
};

#define CHECK_STARTED(started)                                                                    \
    do {                                                                                          \
        if (const std::optional<QString> why = (started))                                         \
            QFAIL(qPrintable(*why));                                                              \
    } while (false)
#define START_SERVER(server) CHECK_STARTED((server).start())

// Playing, and heard for a quarter of a second: the stream is on the server, which has asked
// for more than its first request (the player does not count as heard what it has not yet
// written), so the narration plays as it does from then on to its end.
bool heardForAWhile(const Commentary& commentary, const PulseServer& server)
{
    return waitUntil([&] { return commentary.heardSample().value_or(0) >= kSampleRate / 4; }, 10s)
           && server.streamCount() == 1;
}

// Beside a stream of silence, once the null sink plays that.
std::optional<QString> startServerWithSilence(PulseServer& server)
{
    if (std::optional<QString> why = server.start())
        return why;
    if (std::optional<QString> why = server.playSilenceBeside())
        return why;
    // The first stream beside it is asked for its data once the sink has played its 2 s.
    const std::unique_ptr<Commentary> first = Commentary::create();
    first->play();
    if (!heardForAWhile(*first, server))
        return QStringLiteral("the commentary does not play beside pacat's silence");
    return std::nullopt;
}

QByteArray threadsAfter(int cycle, int before)
{
    return QStringLiteral("cycle %1: %2 threads, %3 before: %4")
        .arg(cycle).arg(threadCount()).arg(before).arg(QString::fromLatin1(threadNames()))
        .toLocal8Bit();
}

} // namespace

class PulseCommentaryTest : public QObject {
    Q_OBJECT
private slots:
    void piecesAreWholeFrames_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<quint16>("bits");
        QTest::addColumn<quint32>("milliseconds");
        QTest::addColumn<qulonglong>("bytes");
        // frames = rate * ms / 1000, rounded down, at least one; bytes = frames * frame size.
        QTest::newRow("44100 Hz mono 16-bit, 50 ms") << 44100u << quint16(1) << quint16(16) << 50u << 4410ull;
        QTest::newRow("44100 Hz mono 16-bit, 20 ms") << 44100u << quint16(1) << quint16(16) << 20u << 1764ull;
        QTest::newRow("22050 Hz mono 16-bit, 50 ms") << 22050u << quint16(1) << quint16(16) << 50u << 2204ull;
        QTest::newRow("22050 Hz stereo 16-bit, 50 ms") << 22050u << quint16(2) << quint16(16) << 50u << 4408ull;
        QTest::newRow("11025 Hz stereo 16-bit, 50 ms") << 11025u << quint16(2) << quint16(16) << 50u << 2204ull;
        QTest::newRow("11025 Hz mono 8-bit, 50 ms") << 11025u << quint16(1) << quint16(8) << 50u << 551ull;
        QTest::newRow("11025 Hz stereo 8-bit, 20 ms") << 11025u << quint16(2) << quint16(8) << 20u << 440ull;
        QTest::newRow("8000 Hz stereo 8-bit, 50 ms") << 8000u << quint16(2) << quint16(8) << 50u << 800ull;
        QTest::newRow("44100 Hz 3 channels 16-bit, 200 ms") << 44100u << quint16(3) << quint16(16) << 200u << 52920ull;
        QTest::newRow("48000 Hz 5.1 16-bit, 50 ms") << 48000u << quint16(6) << quint16(16) << 50u << 28800ull;
        QTest::newRow("7 Hz stereo 16-bit, 50 ms: one frame") << 7u << quint16(2) << quint16(16) << 50u << 4ull;
        QTest::newRow("44100 Hz mono 16-bit, 0 ms: one frame") << 44100u << quint16(1) << quint16(16) << 0u << 2ull;
    }
    void piecesAreWholeFrames()
    {
        QFETCH(quint32, rate);
        QFETCH(quint16, channels);
        QFETCH(quint16, bits);
        QFETCH(quint32, milliseconds);
        QFETCH(qulonglong, bytes);
        WaveData wave;
        wave.sampleRate = rate;
        wave.channels = channels;
        wave.bitsPerSample = bits;
        const std::size_t piece = wave.wholeFrameBytes(milliseconds);
        QCOMPARE(piece % wave.frameBytes(), std::size_t(0));
        QVERIFY(piece >= wave.frameBytes());
        QCOMPARE(qulonglong(piece), bytes);
    }

    // 50 plays and stops in a row, most at once and some once the stream plays: while it
    // plays, no more than one player's threads; after each stop none of them and no stream.
    void rapidPlayAndStopLeaveNothing()
    {
        PulseServer server;
        CHECK_STARTED(startServerWithSilence(server));
        const std::unique_ptr<Commentary> commentary = Commentary::create();
        const int before = threadCount();
        std::chrono::milliseconds longest{0};
        for (int cycle = 0; cycle < 50; ++cycle) {
            commentary->play();
            if (cycle % 10 == 9)
                QVERIFY2(heardForAWhile(*commentary, server), "the commentary does not play");
            QVERIFY2(threadCount() <= before + kThreadsPerStream, threadsAfter(cycle, before));
            longest = std::max(longest, timed([&] { commentary->stop(); }));
            QVERIFY2(settledThreadCount(before) == before, threadsAfter(cycle, before));
            QCOMPARE(server.streamCount(), 0);
        }
        qInfo("the longest of 50 stops took %d ms", int(longest.count()));
        QVERIFY(longest <= pulse::kStopWait);
    }

    // A play and a stop on the null sink playing nothing else, where the player still waits
    // for the server's second request when the stop comes: the stop gives up on it after the
    // bounded wait, the next plays are unheard until it has ended, and then nothing is left.
    void stopBeforeTheSecondRequest()
    {
        PulseServer server;
        START_SERVER(server);
        const int before = threadCount();
        const std::unique_ptr<Commentary> commentary = Commentary::create();
        commentary->play();
        // Long past the first request, which is written at once.
        std::this_thread::sleep_for(200ms);
        QCOMPARE(server.streamCount(), 1);
        const auto stop = timed([&] { commentary->stop(); });
        QVERIFY2(stop <= pulse::kStopWait + kSchedulingMargin,
                 qPrintable(QStringLiteral("the stop took %1 ms").arg(stop.count())));
        for (int click = 0; click < 10; ++click) {
            commentary->play();
            QVERIFY2(threadCount() <= before + kThreadsPerStream, threadsAfter(click, before));
            commentary->stop();
        }
        QVERIFY2(waitUntil([&] { return threadCount() == before; }, kSlowestSecondRequest), threadsAfter(10, before));
        QCOMPARE(server.streamCount(), 0);
        commentary->play();
        QVERIFY(commentary->isPlaying());
        QVERIFY2(heardForAWhile(*commentary, server), "the commentary is not heard again");
        commentary->stop();
        QCOMPARE(settledThreadCount(before), before);
    }

    // While the narration plays, a stop closes its stream within 50 ms, wherever in a request
    // of the server's it comes; a play then starts it again at once, as a second click does.
    // A busy machine may hold up the odd stop; the stops are bounded by the stop's wait all the
    // same.
    void stopIsHeardAtOnce()
    {
        PulseServer server;
        CHECK_STARTED(startServerWithSilence(server));
        const std::unique_ptr<Commentary> commentary = Commentary::create();
        constexpr int kAttempts = 20;
        constexpr int kLateAllowed = 2;
        QList<qint64> stops;
        QList<qint64> gone;
        commentary->play();
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            QVERIFY2(heardForAWhile(*commentary, server), "the commentary does not play");
            QVERIFY(commentary->isPlaying());
            QString why;
            const std::optional<QStringList> playing = server.streams(&why);
            QVERIFY2(playing && playing->size() == 1, qPrintable(why));
            // Somewhere else in a request each time.
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt * 3 % 31));
            QElapsedTimer timer;
            timer.start();
            commentary->stop();
            stops.append(timer.elapsed());
            QVERIFY(!commentary->isPlaying());
            QVERIFY(!commentary->heardSample());
            if (attempt + 1 < kAttempts)
                commentary->play();
            const std::optional<QStringList> after = server.streams(&why);
            gone.append(timer.elapsed());
            QVERIFY2(after, qPrintable(why));
            QVERIFY2(!after->contains(playing->first()), "the stopped stream still plays");
            QVERIFY2(stops.last() <= pulse::kStopWait.count(),
                     qPrintable(QStringLiteral("stopped after %1 ms").arg(stops.last())));
        }
        QList<qint64> sorted = stops;
        std::sort(sorted.begin(), sorted.end());
        const qint64 late = std::count_if(stops.begin(), stops.end(), [](qint64 stop) { return stop > kStopHeardWithin.count(); });
        qInfo("%d stops took %lld to %lld ms, median %lld ms, %lld over %d ms; pactl saw the stream gone %lld to %lld ms after the stop",
              kAttempts, sorted.first(), sorted.last(), sorted[sorted.size() / 2], late, int(kStopHeardWithin.count()),
              *std::min_element(gone.begin(), gone.end()), *std::max_element(gone.begin(), gone.end()));
        QVERIFY2(late <= kLateAllowed, qPrintable(QStringLiteral("%1 of %2 stops took over %3 ms")
                                                    .arg(late).arg(kAttempts).arg(kStopHeardWithin.count())));
    }

    // The server stops answering while the commentary plays: the stop gives up on the player
    // after the bounded wait, later clicks start no stream (the narration runs unheard, on the
    // clock) and cost nothing, and the threads stay those of the one stuck player.
    void frozenWhilePlaying()
    {
        PulseServer server;
        CHECK_STARTED(startServerWithSilence(server));
        const int before = threadCount();
        {
            const std::unique_ptr<Commentary> commentary = Commentary::create();
            commentary->play();
            QVERIFY2(heardForAWhile(*commentary, server), "the commentary does not play");
            server.freeze();
            clickWhileFrozen(*commentary, before);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(threadCount() <= before + kThreadsPerStream, threadNames());
        answeringAgain(server, before);
    }

    // The server stops answering before the commentary is first played: the player waits for
    // the stream that never opens, the same.
    void frozenBeforePlay()
    {
        PulseServer server;
        START_SERVER(server);
        const int before = threadCount();
        server.freeze();
        {
            const std::unique_ptr<Commentary> commentary = Commentary::create();
            commentary->play();
            // Long enough for a server that answers to have opened the stream.
            std::this_thread::sleep_for(200ms);
            clickWhileFrozen(*commentary, before);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(threadCount() <= before + kThreadsPerStream, threadNames());
        answeringAgain(server, before);
    }

private:
    // 30 stops and plays of a commentary whose player is blocked in a frozen server. (A failed
    // check returns from here only: the caller asks QTest::currentTestFailed().)
    void clickWhileFrozen(Commentary& commentary, int before)
    {
        const auto bound = pulse::kStopWait + kSchedulingMargin;
        int most = 0;
        std::chrono::milliseconds longest{0};
        for (int click = 0; click < 30; ++click) {
            const auto stop = timed([&] { commentary.stop(); });
            QVERIFY2(stop <= bound, qPrintable(QStringLiteral("a stop took %1 ms").arg(stop.count())));
            QVERIFY(!commentary.heardSample());
            const auto play = timed([&] { commentary.play(); });
            QVERIFY2(play <= bound, qPrintable(QStringLiteral("a play took %1 ms").arg(play.count())));
            most = std::max(most, threadCount());
            longest = std::max({longest, stop, play});
            QVERIFY2(threadCount() <= before + kThreadsPerStream, threadsAfter(click, before));
            // Silent, but its captions run from the click on.
            QVERIFY(!commentary.isPlaying());
            QVERIFY(commentary.heardSample().has_value());
        }
        const auto last = timed([&] { commentary.stop(); });
        QVERIFY(last <= bound);
        qInfo("30 clicks on a frozen server: at most %d threads, %d before; the longest click %d ms",
              most, before, int(longest.count()));
    }

    // The server answers again: the stuck player ends, and the next play is heard.
    void answeringAgain(PulseServer& server, int before)
    {
        server.resume();
        QVERIFY2(waitUntil([&] { return threadCount() <= before; }, 10s), threadNames());
        QVERIFY2(waitUntil([&] { return server.streamCount() == 0; }, 10s), "the stuck stream is not closed");
        const std::unique_ptr<Commentary> commentary = Commentary::create();
        commentary->play();
        QVERIFY(commentary->isPlaying());
        QVERIFY2(heardForAWhile(*commentary, server), "the commentary is not heard again");
        commentary->stop();
        QCOMPARE(settledThreadCount(before), before);
        QCOMPARE(server.streamCount(), 0);
    }
};

QTEST_GUILESS_MAIN(PulseCommentaryTest)
#include "PulseCommentaryTest.moc"
