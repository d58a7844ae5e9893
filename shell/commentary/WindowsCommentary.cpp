// The commentary on Windows: the system's own PlaySoundW on the WAVE resource AUDIO1 that the
// program file carries (resources/teplobeh.rc).
#include "shell/commentary/Commentary.h"

#include <windows.h>
#include <mmsystem.h>

namespace teplobeh {

namespace {

class WindowsCommentary : public Commentary {
public:
    ~WindowsCommentary() override { stop(); }

    void play() override
    {
        // Asynchronous, from the beginning also when it plays already; a narration that
        // cannot be played is skipped without the default sound.
        playing_ = PlaySoundW(L"AUDIO1", GetModuleHandleW(nullptr),
                              SND_RESOURCE | SND_NODEFAULT | SND_ASYNC) != FALSE;
    }

    void stop() override
    {
        PlaySoundW(nullptr, nullptr, 0);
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
