// The commentary on Windows: the system's own PlaySoundW on the WAVE resource AUDIO1 that the
// program file carries (resources/teplobeh.rc).
#include "shell/commentary/Commentary.h"

#include "shell/commentary/PlaybackClock.h"
#include "shell/commentary/WaveData.h"

#include <windows.h>
#include <mmsystem.h>

namespace teplobeh {

namespace {

// Ends whatever PlaySoundW plays for this process, the documented way, so that no sound is
// still played from the program's own resource when the process goes on to end.
void silence()
{
    PlaySoundW(nullptr, nullptr, 0);
}

// The narration's pace and length, read from the same resource the system plays.
PlaybackClock clockFromNow()
{
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, L"AUDIO1", L"WAVE");
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    const auto* bytes = static_cast<const std::byte*>(data);
    const std::optional<WaveData> wave = readWave({bytes, std::size_t(SizeofResource(program, found))});
    if (!wave)
        return {};
    return PlaybackClock(wave->sampleRate, wave->frameCount(), PlaybackClock::Clock::now());
}

class WindowsCommentary final : public Commentary {
public:
    // Whoever lets the commentary go silences it: no asynchronous sound outlives it.
    ~WindowsCommentary() override { silence(); }

    void play() override
    {
        // Asynchronous, from the beginning also when it plays already; a narration that
        // cannot be played is skipped without the default sound.
        playing_ = PlaySoundW(L"AUDIO1", GetModuleHandleW(nullptr),
                              SND_RESOURCE | SND_NODEFAULT | SND_ASYNC) != FALSE;
        // The system says neither where the sound is nor whether there is a sound device;
        // the narration runs from now at its own pace in either case.
        clock_ = clockFromNow();
        started_ = true;
    }

    // Also when nothing was asked to play, so that a stop before the process ends is always
    // safe to call and always leaves it silent.
    void stop() override
    {
        silence();
        playing_ = false;
        started_ = false;
    }

    // The system does not say when an asynchronous sound ends; this is what was asked last.
    bool isPlaying() const override { return playing_; }

    std::optional<std::uint64_t> heardSample() const override
    {
        return started_ ? clock_.sampleAt(PlaybackClock::Clock::now()) : std::nullopt;
    }

private:
    bool playing_ = false;
    bool started_ = false;
    PlaybackClock clock_;
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<WindowsCommentary>();
}

} // namespace teplobeh
