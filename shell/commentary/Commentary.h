#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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
    // The sample of the narration being heard now, counted from its start, as the sound
    // output reports it (so a late or restarted output keeps what follows it in step); where
    // the output tells nothing or there is none, the time since play() at the recording's
    // pace. Nothing once it has been played out or stopped, or before play().
    virtual std::optional<std::uint64_t> heardSample() const = 0;

    // The back-end of this platform: PulseAudio on Linux, PlaySoundW on Windows.
    static std::unique_ptr<Commentary> create();
};

} // namespace teplobeh
