// The commentary on Linux: PulseAudio's simple API (served by PulseAudio and by PipeWire's
// pulse server), loaded when the commentary is first played so that a start of the program
// that never plays it loads no sound library at all.
#include "shell/commentary/Commentary.h"

#include "resources/EmbeddedResources.h"
#include "shell/app/ProgramName.h"
#include "shell/commentary/PlaybackClock.h"
#include "shell/commentary/WaveData.h"

#include <QResource>
#include <QString>

#include <pulse/simple.h>

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace teplobeh {

namespace {

const char* const kLibrary = "libpulse-simple.so.0";
const char* const kResource = ":/sounds/AUDIO1.wav";
const char* const kStreamName = "Komentář";

// Samples go to the server in pieces of this length, and the server holds no more than
// kBufferMilliseconds ahead: a stop, which waits for the player thread, is heard at once and
// never waits for a long drain.
constexpr std::size_t kPieceMilliseconds = 50;
constexpr std::size_t kBufferMilliseconds = 200;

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
// that is still finishing a write when the window has moved on touches nothing freed.
struct PlayerControl {
    using Clock = PlaybackClock::Clock;

    std::atomic<bool> stopRequested = false;
    std::atomic<bool> playing = true;
    // No server to play to: the narration runs on `clock`, unheard.
    std::atomic<bool> unheard = false;
    PlaybackClock clock;
    std::uint32_t sampleRate = 0;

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
    struct Report {
        std::uint64_t heard;
        std::uint64_t written;
        Clock::time_point at;
    };
    mutable std::mutex reportLock_;
    std::optional<Report> reported_;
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
        if (!pulse) {
            control_->unheard = true;
            return;
        }
        std::thread(stream, *pulse, *wave, control_).detach();
    }

    void stop() override
    {
        // The player notices between two pieces and closes its stream, which silences what
        // the server still holds. The window does not wait for it: a write the server keeps
        // waiting must never hold up the window.
        if (control_)
            control_->stopRequested = true;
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

    // On the player thread: the whole narration, piece by piece, until the end or a stop.
    static void stream(PulseSimple pulse, WaveData wave, std::shared_ptr<PlayerControl> control)
    {
        const pa_sample_spec sampleFormat{
            wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE,
            wave.sampleRate,
            static_cast<std::uint8_t>(wave.channels),
        };
        const std::size_t frame = wave.frameBytes();
        const auto bytesOf = [&](std::size_t milliseconds) {
            return static_cast<std::uint32_t>(frame * wave.sampleRate * milliseconds / 1000);
        };
        const std::uint32_t serverChooses = static_cast<std::uint32_t>(-1);
        const pa_buffer_attr buffer{serverChooses, bytesOf(kBufferMilliseconds), serverChooses,
                                    serverChooses, serverChooses};
        // No server, no sound: the commentary is silent and says nothing.
        pa_simple* connection = pulse.open(nullptr, kProgramName, PA_STREAM_PLAYBACK, nullptr,
                                           kStreamName, &sampleFormat, nullptr, &buffer, nullptr);
        if (!connection) {
            // The clock started with play(), so what follows the narration is where it would be.
            control->unheard = true;
        } else {
            const std::size_t piece = bytesOf(kPieceMilliseconds);
            bool failed = false;
            for (std::size_t at = 0; at < wave.samples.size() && !control->stopRequested && !failed;
                 at += piece) {
                const std::size_t length = std::min(piece, wave.samples.size() - at);
                failed = pulse.write(connection, wave.samples.data() + at, length, nullptr) < 0;
                if (!failed)
                    reportPosition(pulse, connection, (at + length) / frame, *control);
            }
            // Played out to the end unless stopped; closing the stream silences it at once.
            if (!control->stopRequested && !failed)
                pulse.drain(connection, nullptr);
            pulse.close(connection);
        }
        control->playing = false;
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

    std::shared_ptr<PlayerControl> control_;
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<PulseCommentary>();
}

} // namespace teplobeh
