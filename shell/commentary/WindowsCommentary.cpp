// The commentary on Windows: the system's own PlaySoundW on the WAVE resource AUDIO1 that the
// program file carries (resources/teplobeh.rc).
#include "shell/commentary/Commentary.h"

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
    }

    // Also when nothing was asked to play, so that a stop before the process ends is always
    // safe to call and always leaves it silent.
    void stop() override
    {
        silence();
        playing_ = false;
    }

    // The system does not say when an asynchronous sound ends; this is what was asked last.
    bool isPlaying() const override { return playing_; }

private:
    bool playing_ = false;
};

} // namespace

std::unique_ptr<Commentary> Commentary::create()
{
    return std::make_unique<WindowsCommentary>();
}

} // namespace teplobeh
