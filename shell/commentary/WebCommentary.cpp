// The commentary in the web browser: Web Audio. The narration (MP3, made from AUDIO1.wav at
// build time) is a file beside the page, fetched on the first playing only: a pupil who never
// asks for the commentary does not wait for its half megabyte before the window appears. It is
// decoded once by the page's AudioContext and played from the decoded buffer; while it arrives
// the page shows how far it is (window.teplobeh.narrationProgress of web/teplobeh-page.js).
// Browsers let a page sound only after a user gesture: the AudioContext is made, or woken, in
// the click on the commentary button. Where the browser has no Web Audio, or the narration
// cannot be fetched or decoded, the commentary stays silent and says nothing.
//
// The page can see what plays as Module.teplobehAudio (context, analyser, playing), which the
// browser tests read.
#include "shell/commentary/Commentary.h"

#include <emscripten.h>

namespace teplobeh {

namespace {

// Beside the page (cmake/WebSite.cmake puts it there), and kept by its service worker.
const char* const kNarrationFile = "teplobeh-narration.mp3";
// The captions count samples of the recording the MP3 is made from, AUDIO1.wav at 44.1 kHz;
// the browser decodes the MP3 at a rate of its own.
constexpr double kRecordingSampleRate = 44100;

// Starts the narration from the beginning; a narration still playing or still being decoded
// for an earlier request is dropped. Each request has its number: a decoding that finishes
// after a later stop or play starts nothing.
EM_JS(void, teplobehAudioPlay, (const char* file), {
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
        const progress = (fraction) => {
            const page = globalThis.teplobeh;
            if (page && page.narrationProgress)
                page.narrationProgress(fraction);
        };
        const fetchAll = async (url) => {
            const response = await fetch(url);
            if (!response.ok)
                throw new Error(url + ': ' + response.status);
            const total = Number(response.headers.get('Content-Length')) || 0;
            if (!response.body)
                return response.arrayBuffer();
            const reader = response.body.getReader();
            const parts = [];
            let received = 0;
            for (;;) {
                const { done, value } = await reader.read();
                if (done)
                    break;
                parts.push(value);
                received += value.length;
                progress(total ? Math.min(1, received / total) : -1);
            }
            const bytes = new Uint8Array(received);
            let at = 0;
            for (const part of parts) {
                bytes.set(part, at);
                at += part.length;
            }
            return bytes.buffer;
        };
        progress(-1);
        audio.decoded = fetchAll(UTF8ToString(file)).then((bytes) => new Promise((resolve, reject) =>
            audio.context.decodeAudioData(bytes, resolve, reject)));
        // Asked for again later (the network back), a failed fetch is tried anew.
        audio.decoded.then(() => progress(null), () => { progress(null); audio.decoded = undefined; });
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

    void play() override { teplobehAudioPlay(kNarrationFile); }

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
