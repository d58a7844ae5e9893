// The commentary on Linux: PulseAudio's simple API (served by PulseAudio and by PipeWire's
// pulse server), loaded when the commentary is first played so that a start of the program
// that never plays it loads no sound library at all.
#include "shell/commentary/Commentary.h"

#include "resources/EmbeddedResources.h"
#include "shell/app/ProgramName.h"
#include "shell/commentary/WaveData.h"

#include <QResource>
#include <QString>

#include <pulse/simple.h>

#include <dlfcn.h>

#include <atomic>
#include <memory>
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
            return api;
        }();
        return loaded.open && loaded.write && loaded.drain && loaded.close ? &loaded : nullptr;
    }
};

// What the window and one player thread share. The thread keeps its own share, so a player
// that is still finishing a write when the window has moved on touches nothing freed.
struct PlayerControl {
    std::atomic<bool> stopRequested = false;
    std::atomic<bool> playing = true;
};

class PulseCommentary : public Commentary {
public:
    ~PulseCommentary() override { stop(); }

    void play() override
    {
        stop();
        const std::optional<WaveData> wave = narration();
        const PulseSimple* pulse = PulseSimple::load();
        if (!wave || !pulse)
            return;
        control_ = std::make_shared<PlayerControl>();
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

    bool isPlaying() const override { return control_ && control_->playing; }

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
        const std::size_t frame = std::size_t(wave.channels) * (wave.bitsPerSample / 8);
        const auto bytesOf = [&](std::size_t milliseconds) {
            return static_cast<std::uint32_t>(frame * wave.sampleRate * milliseconds / 1000);
        };
        const std::uint32_t serverChooses = static_cast<std::uint32_t>(-1);
        const pa_buffer_attr buffer{serverChooses, bytesOf(kBufferMilliseconds), serverChooses,
                                    serverChooses, serverChooses};
        // No server, no sound: the commentary is silent and says nothing.
        pa_simple* connection = pulse.open(nullptr, kProgramName, PA_STREAM_PLAYBACK, nullptr,
                                           kStreamName, &sampleFormat, nullptr, &buffer, nullptr);
        if (connection) {
            const std::size_t piece = bytesOf(kPieceMilliseconds);
            bool failed = false;
            for (std::size_t at = 0; at < wave.samples.size() && !control->stopRequested && !failed;
                 at += piece) {
                const std::size_t length = std::min(piece, wave.samples.size() - at);
                failed = pulse.write(connection, wave.samples.data() + at, length, nullptr) < 0;
            }
            // Played out to the end unless stopped; closing the stream silences it at once.
            if (!control->stopRequested && !failed)
                pulse.drain(connection, nullptr);
            pulse.close(connection);
        }
        control->playing = false;
    }

    std::shared_ptr<PlayerControl> control_;
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<PulseCommentary>();
}

} // namespace teplobeh
