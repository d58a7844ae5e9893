// The commentary in the web browser: Web Audio. The narration the program carries (MP3, from
// resources/narration_web.qrc) is handed from the program's own memory to the page's
// AudioContext, decoded there once and played from the decoded buffer; nothing is fetched.
// Browsers let a page sound only after a user gesture: the AudioContext is made, or woken, in
// the click on the commentary button. Where the browser has no Web Audio, or cannot decode
// the narration, the commentary stays silent and says nothing.
//
// The page can see what plays as Module.teplobehAudio (context, analyser, playing), which the
// browser tests read.
#include "shell/commentary/Commentary.h"

#include "resources/EmbeddedResources.h"

#include <QResource>
#include <QString>

#include <emscripten.h>

namespace teplobeh {

namespace {

const char* const kResource = ":/sounds/AUDIO1.mp3";
// The captions count samples of the recording the MP3 is made from, AUDIO1.wav at 44.1 kHz;
// the browser decodes the MP3 at a rate of its own.
constexpr double kRecordingSampleRate = 44100;

// Starts the narration from the beginning; a narration still playing or still being decoded
// for an earlier request is dropped. Each request has its number: a decoding that finishes
// after a later stop or play starts nothing.
EM_JS(void, teplobehAudioPlay, (const void* data, int size), {
    const AudioContextClass = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AudioContextClass)
        return;
    const audio = Module.teplobehAudio || (Module.teplobehAudio = { request: 0, playing: false });
    try {
        if (!audio.context) {
            audio.context = new AudioContextClass();
            audio.analyser = audio.context.createAnalyser();
            audio.analyser.fftSize = 2048;
            audio.analyser.connect(audio.context.destination);
        }
        if (audio.context.state !== 'running')
            audio.context.resume().catch(() => {});
    } catch (e) {
        return;
    }
    if (audio.source) {
        try { audio.source.stop(); } catch (e) {}
        audio.source = null;
    }
    const request = ++audio.request;
    audio.playing = true;
    const start = (buffer) => {
        if (request !== audio.request)
            return;
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.analyser);
        source.onended = () => {
            if (audio.source === source) {
                audio.source = null;
                audio.playing = false;
            }
        };
        audio.source = source;
        // Where the context's clock stood when the narration began, for following it.
        audio.startedAt = audio.context.currentTime;
        source.start();
    };
    const failed = () => {
        if (request === audio.request)
            audio.playing = false;
    };
    if (!audio.decoded) {
        // A copy: decoding takes over the buffer it is given.
        const bytes = HEAPU8.slice(data, data + size);
        audio.decoded = new Promise((resolve, reject) =>
            audio.context.decodeAudioData(bytes.buffer, resolve, reject));
    }
    audio.decoded.then(start, failed);
});

EM_JS(void, teplobehAudioStop, (), {
    const audio = Module.teplobehAudio;
    if (!audio)
        return;
    ++audio.request;
    audio.playing = false;
    if (audio.source) {
        try { audio.source.stop(); } catch (e) {}
        audio.source = null;
    }
});

// Seconds of the narration heard so far, by the AudioContext's own clock less what its output
// still holds; 0 while the narration is being decoded, -1 when nothing plays.
EM_JS(double, teplobehAudioHeardSeconds, (), {
    const audio = Module.teplobehAudio;
    if (!audio || !audio.playing)
        return -1;
    if (!audio.source || audio.startedAt === undefined)
        return 0;
    const latency = audio.context.outputLatency || audio.context.baseLatency || 0;
    return Math.max(0, audio.context.currentTime - audio.startedAt - latency);
});

EM_JS(int, teplobehAudioPlaying, (), {
    const audio = Module.teplobehAudio;
    return audio && audio.playing ? 1 : 0;
});

class WebCommentary final : public Commentary {
public:
    ~WebCommentary() override { stop(); }

    void play() override
    {
        initEmbeddedResources();
        const QResource resource(QString::fromLatin1(kResource));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return;
        teplobehAudioPlay(resource.data(), static_cast<int>(resource.size()));
    }

    void stop() override { teplobehAudioStop(); }

    bool isPlaying() const override { return teplobehAudioPlaying() != 0; }

    std::optional<std::uint64_t> heardSample() const override
    {
        const double seconds = teplobehAudioHeardSeconds();
        if (seconds < 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(seconds * kRecordingSampleRate);
    }
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<WebCommentary>();
}

} // namespace teplobeh
