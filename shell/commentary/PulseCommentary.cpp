// The commentary on Linux: PulseAudio's simple API (served by PulseAudio and by PipeWire's
// pulse server), loaded when the commentary is first played so that a start of the program
// that never plays it loads no sound library at all. A player thread of the commentary's own
// feeds it; a stop ends that thread and joins it, waiting no longer than pulse::kStopWait.
#include "shell/commentary/PulseCommentary.h"

#include "resources/EmbeddedResources.h"
#include "shell/app/ProgramName.h"
#include "shell/commentary/Commentary.h"
#include "shell/commentary/PlaybackClock.h"
#include "shell/commentary/WaveData.h"

#include <QResource>
#include <QString>

#include <pulse/simple.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace teplobeh {

namespace {

const char* const kLibrary = "libpulse-simple.so.0";
const char* const kResource = ":/sounds/AUDIO1.wav";
const char* const kStreamName = "Komentář";
// The player thread's name, as /proc/self/task/*/comm and debuggers show it.
const char* const kThreadName = "commentary";

using pulse::kBufferMilliseconds;
using pulse::kPieceMilliseconds;
using pulse::kRequestMilliseconds;
using pulse::kStopWait;

// The few entry points of libpulse-simple the commentary uses.
struct PulseSimple {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_free) close = nullptr;
    decltype(&pa_simple_get_latency) latency = nullptr;

    // Null when the library is not installed.
    static const PulseSimple* load()
    {
        static const PulseSimple loaded = [] {
            PulseSimple api;
            void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return api;
            api.open = reinterpret_cast<decltype(&pa_simple_new)>(::dlsym(library, "pa_simple_new"));
            api.write = reinterpret_cast<decltype(&pa_simple_write)>(::dlsym(library, "pa_simple_write"));
            api.drain = reinterpret_cast<decltype(&pa_simple_drain)>(::dlsym(library, "pa_simple_drain"));
            api.close = reinterpret_cast<decltype(&pa_simple_free)>(::dlsym(library, "pa_simple_free"));
            api.latency = reinterpret_cast<decltype(&pa_simple_get_latency)>(::dlsym(library, "pa_simple_get_latency"));
            return api;
        }();
        return loaded.open && loaded.write && loaded.drain && loaded.close && loaded.latency
                   ? &loaded : nullptr;
    }
};

// What the window and one player thread share. The thread keeps its own share, so a player
// still blocked in a server that stopped answering when the window has moved on touches
// nothing freed.
struct PlayerControl {
    using Clock = PlaybackClock::Clock;

    std::atomic<bool> playing = true;
    // No server to play to: the narration runs on `clock`, unheard.
    std::atomic<bool> unheard = false;
    PlaybackClock clock;
    std::uint32_t sampleRate = 0;

    // From the window: the player ends at its next piece, or at once while it waits for the
    // end of what the server holds.
    void requestStop()
    {
        {
            const std::lock_guard<std::mutex> lock(signalLock_);
            stopRequested_ = true;
        }
        signal_.notify_all();
    }
    bool stopRequested() const
    {
        const std::lock_guard<std::mutex> lock(signalLock_);
        return stopRequested_;
    }
    // On the player: waits `time`, less if a stop is asked for; true for a stop.
    template <typename Duration>
    bool waitForStop(Duration time)
    {
        std::unique_lock<std::mutex> lock(signalLock_);
        return signal_.wait_for(lock, time, [this] { return stopRequested_; });
    }

    // The player's last act, once its stream is closed.
    void finish()
    {
        {
            const std::lock_guard<std::mutex> lock(signalLock_);
            finished_ = true;
        }
        signal_.notify_all();
    }
    // True when the player has ended or ends within `time`.
    bool waitFinished(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(signalLock_);
        return signal_.wait_for(lock, time, [this] { return finished_; });
    }
    bool finished() const
    {
        const std::lock_guard<std::mutex> lock(signalLock_);
        return finished_;
    }

    // What the server last said is being heard, and when it said so; until it has said
    // anything (the stream is still being opened) the narration stands at its start.
    void report(std::uint64_t heard, std::uint64_t written)
    {
        const std::lock_guard<std::mutex> lock(reportLock_);
        reported_ = {heard, written, Clock::now()};
    }

    std::optional<std::uint64_t> heardSample() const
    {
        const auto now = Clock::now();
        if (unheard)
            return clock.sampleAt(now);
        if (!playing)
            return std::nullopt;
        const std::lock_guard<std::mutex> lock(reportLock_);
        if (!reported_)
            return 0;
        // Between two reports the server plays on at the recording's pace, never beyond what
        // it has been given.
        const PlaybackClock sinceReport(sampleRate, ~std::uint64_t(0), reported_->at);
        const std::uint64_t sample = reported_->heard + sinceReport.sampleAt(now).value_or(0);
        return std::min(sample, reported_->written);
    }

private:
    mutable std::mutex signalLock_;
    std::condition_variable signal_;
    bool stopRequested_ = false;
    bool finished_ = false;

    struct Report {
        std::uint64_t heard;
        std::uint64_t written;
        Clock::time_point at;
    };
    mutable std::mutex reportLock_;
    std::optional<Report> reported_;
};

// Players whose stop outlasted kStopWait: blocked in a call to a server that accepted them
// and then stopped answering (pa_simple_new or pa_simple_write), which nothing from outside
// can end. They are kept here rather than in their PulseCommentary, so that no commentary in
// the process starts another stream while one is stuck (a thread and a stream per click
// otherwise), and joined as soon as the server lets them end. Never destroyed: the process
// may end, by exit() or std::_Exit, with one still blocked, and a joinable std::thread must
// not be destroyed; a blocked player touches only what it owns or shares.
class StuckPlayers {
public:
    static StuckPlayers& instance()
    {
        static StuckPlayers* const kept = new StuckPlayers;
        return *kept;
    }

    void keep(std::thread player, std::shared_ptr<PlayerControl> control)
    {
        const std::lock_guard<std::mutex> lock(lock_);
        players_.push_back({std::move(player), std::move(control)});
    }

    // Joins those that have ended since; true when none is left.
    bool noneLeft()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        std::erase_if(players_, [](Stuck& stuck) {
            if (!stuck.control->finished())
                return false;
            stuck.player.join();
            return true;
        });
        return players_.empty();
    }

private:
    struct Stuck {
        std::thread player;
        std::shared_ptr<PlayerControl> control;
    };
    std::mutex lock_;
    std::vector<Stuck> players_;
};

class PulseCommentary : public Commentary {
public:
    ~PulseCommentary() override { stop(); }

    void play() override
    {
        stop();
        const std::optional<WaveData> wave = narration();
        const PulseSimple* pulse = PulseSimple::load();
        if (!wave)
            return;
        control_ = std::make_shared<PlayerControl>();
        control_->sampleRate = wave->sampleRate;
        control_->clock = PlaybackClock(wave->sampleRate, wave->frameCount(), PlaybackClock::Clock::now());
        // No sound library, or an earlier player still stuck in a server that stopped
        // answering: unheard, on the clock, rather than another thread waiting on that server.
        if (!pulse || !StuckPlayers::instance().noneLeft()) {
            control_->unheard = true;
            return;
        }
        player_ = std::thread(stream, *pulse, *wave, control_);
    }

    void stop() override
    {
        // The player sees the stop when its piece has been written, closes its stream, which
        // silences what the server still holds, and ends; it is joined here. One that a
        // server keeps waiting longer than kStopWait is left to the stuck players.
        if (player_.joinable()) {
            control_->requestStop();
            if (control_->waitFinished(kStopWait))
                player_.join();
            else
                StuckPlayers::instance().keep(std::move(player_), control_);
        }
        control_.reset();
    }

    bool isPlaying() const override { return control_ && control_->playing && !control_->unheard; }

    std::optional<std::uint64_t> heardSample() const override
    {
        return control_ ? control_->heardSample() : std::nullopt;
    }

private:
    // The narration as the program carries it, read in place: the resource is not compressed.
    static std::optional<WaveData> narration()
    {
        initEmbeddedResources();
        const QResource resource(QString::fromLatin1(kResource));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const std::byte*>(resource.data());
        return readWave({bytes, static_cast<std::size_t>(resource.size())});
    }

    // The player thread: the narration until its end or a stop, then the end of the thread.
    static void stream(PulseSimple pulse, WaveData wave, std::shared_ptr<PlayerControl> control)
    {
        ::pthread_setname_np(::pthread_self(), kThreadName);
        playOut(pulse, wave, *control);
        control->playing = false;
        control->finish();
    }

    // The whole narration, piece by piece, until the end or a stop; the stream is closed on
    // return.
    static void playOut(const PulseSimple& pulse, const WaveData& wave, PlayerControl& control)
    {
        const pa_sample_spec sampleFormat{
            wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE,
            wave.sampleRate,
            static_cast<std::uint8_t>(wave.channels),
        };
        const std::uint32_t serverChooses = static_cast<std::uint32_t>(-1);
        const auto bytes = [&](unsigned milliseconds) {
            return static_cast<std::uint32_t>(wave.wholeFrameBytes(milliseconds));
        };
        const pa_buffer_attr buffer{serverChooses, bytes(kBufferMilliseconds), serverChooses,
                                    bytes(kRequestMilliseconds), serverChooses};
        // No server, no sound: the commentary is silent and says nothing.
        pa_simple* connection = pulse.open(nullptr, kProgramName, PA_STREAM_PLAYBACK, nullptr,
                                           kStreamName, &sampleFormat, nullptr, &buffer, nullptr);
        if (!connection) {
            // The clock started with play(), so what follows the narration is where it would be.
            control.unheard = true;
            return;
        }
        // Whole frames only, in every piece and at the end (a server refuses part of a frame).
        const std::size_t frame = wave.frameBytes();
        const std::size_t piece = wave.wholeFrameBytes(kPieceMilliseconds);
        const std::size_t end = wave.frameCount() * frame;
        bool failed = false;
        for (std::size_t at = 0; at < end && !failed && !control.stopRequested();) {
            const std::size_t length = std::min(piece, end - at);
            failed = pulse.write(connection, wave.samples.data() + at, length, nullptr) < 0;
            at += length;
            if (!failed)
                reportPosition(pulse, connection, at / frame, control);
        }
        // Played out to the end unless stopped: the server still holds its latency's worth,
        // which a stop while it plays that out cuts short at once.
        if (!failed && !control.stopRequested()) {
            int error = 0;
            const pa_usec_t left = pulse.latency(connection, &error);
            const bool stopped = !error && control.waitForStop(std::chrono::microseconds(left));
            if (!stopped)
                pulse.drain(connection, nullptr);
        }
        // Closing the stream silences whatever the server still holds.
        pulse.close(connection);
    }

    // After each piece: what the server holds and has not yet played is its latency, so the
    // sample heard now is that much before the end of what it has been given.
    static void reportPosition(const PulseSimple& pulse, pa_simple* connection,
                               std::uint64_t written, PlayerControl& control)
    {
        int error = 0;
        const pa_usec_t latency = pulse.latency(connection, &error);
        if (error)
            return;
        const std::uint64_t behind = std::uint64_t(latency) * control.sampleRate / 1'000'000;
        control.report(written > behind ? written - behind : 0, written);
    }

    // From play() to stop(); the player thread as well, unless there is no server to play to.
    std::shared_ptr<PlayerControl> control_;
    std::thread player_;
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<PulseCommentary>();
}

} // namespace teplobeh
