#pragma once

#include <memory>

namespace teplobeh {

// The spoken commentary carried inside the program, played through the platform's own sound
// output. It plays asynchronously: play() and stop() return at once. A second play() starts it
// again from the beginning; stop() ends whatever plays and does nothing otherwise. Without a
// sound output the commentary stays silent and nothing else happens: no message, no default
// sound.
class Commentary {
public:
    virtual ~Commentary() = default;

    virtual void play() = 0;
    virtual void stop() = 0;
    // True from play() until the narration has been played out or stopped.
    virtual bool isPlaying() const = 0;

    // The back-end of this platform: PulseAudio on Linux, PlaySoundW on Windows.
    static std::unique_ptr<Commentary> create();
};

} // namespace teplobeh
