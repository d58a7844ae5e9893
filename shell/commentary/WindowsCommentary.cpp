// The commentary on Windows: the system's own PlaySoundW on the WAVE resource AUDIO1 that the
// program file carries (resources/teplobeh.rc).
#include "shell/commentary/Commentary.h"

#include "shell/commentary/PlaybackClock.h"
#include "shell/commentary/WaveData.h"

#include <windows.h>
#include <mmsystem.h>

namespace teplobeh {

namespace {

// How long a stop waits for the narration's thread to have ended, asking the system again and
// again to end the sound; far more than it takes also on a busy machine (a few milliseconds).
constexpr DWORD kPlayerEndTimeoutMs = 1000;
constexpr DWORD kPlayerEndPollMs = 10;

// Ends whatever PlaySoundW plays for this process, the documented way, so that no sound is
// still played from the program's own resource when the process goes on to end.
void silence()
{
    PlaySoundW(nullptr, nullptr, 0);
}

// The narration is played synchronously on a thread of the program's own rather than with
// SND_ASYNC on winmm's: the program can then wait until that thread has ended. winmm's own
// thread is still on its way out when the PlaySoundW that stops it returns, and a process
// ending then has it stopped in the middle of its end, which Wine does not survive (the
// program dies of SIGSEGV instead of ending with status 0, now and then on a busy machine).
DWORD WINAPI playNarration(void*)
{
    return PlaySoundW(L"AUDIO1", GetModuleHandleW(nullptr), SND_RESOURCE | SND_NODEFAULT);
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
    // Whoever lets the commentary go silences it: no sound and no thread of it outlives it.
    ~WindowsCommentary() override { endPlayer(); }

    void play() override
    {
        // From the beginning also when it plays already; a narration that cannot be played is
        // skipped without the default sound.
        endPlayer();
        player_ = CreateThread(nullptr, 0, playNarration, nullptr, 0, nullptr);
        if (player_)
            SetThreadPriority(player_, THREAD_PRIORITY_TIME_CRITICAL);
        playing_ = player_ != nullptr;
        // The system says neither where the sound is nor whether there is a sound device;
        // the narration runs from now at its own pace in either case.
        clock_ = clockFromNow();
        started_ = true;
    }

    // Also when nothing was asked to play, so that a stop before the process ends is always
    // safe to call and always leaves it silent.
    void stop() override
    {
        endPlayer();
        playing_ = false;
        started_ = false;
    }

    // The system does not say when a sound ends; this is what was asked last.
    bool isPlaying() const override { return playing_; }

    std::optional<std::uint64_t> heardSample() const override
    {
        return started_ ? clock_.sampleAt(PlaybackClock::Clock::now()) : std::nullopt;
    }

private:
    // Silences the narration and waits until its thread has ended. A stop may come before the
    // thread has begun to play, and a silence then ends nothing: it is asked for again until
    // the thread is gone.
    void endPlayer()
    {
        silence();
        if (!player_)
            return;
        const ULONGLONG deadline = GetTickCount64() + kPlayerEndTimeoutMs;
        while (WaitForSingleObject(player_, kPlayerEndPollMs) == WAIT_TIMEOUT
               && GetTickCount64() < deadline)
            silence();
        CloseHandle(player_);
        player_ = nullptr;
    }

    HANDLE player_ = nullptr;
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
