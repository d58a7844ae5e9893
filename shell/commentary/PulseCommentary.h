#pragma once

#include <chrono>

// How the Linux commentary feeds the sound server, and how long a stop may wait for it.
namespace teplobeh::pulse {

// The player thread writes the narration in pieces of kPieceMilliseconds (whole frames). The
// server holds at most kBufferMilliseconds of it ahead of what is heard and asks for more
// kRequestMilliseconds at a time (PulseAudio keeps about a quarter of the buffer in the sound
// card, and asks as that plays). A write returns when the server has asked for its piece, so
// the player sees a stop within one request, and closing its stream silences what the server
// still holds: a stop is heard within about 30 ms, under 50 ms.
inline constexpr unsigned kPieceMilliseconds = 20;
inline constexpr unsigned kBufferMilliseconds = 120;
inline constexpr unsigned kRequestMilliseconds = 30;

// How long a stop (also the one before a second play, and the one when the commentary goes)
// waits for the player thread to close its stream and end: with a server that answers, one
// request, one latency query and the close, under 50 ms; five times that here, so that
// neither a busy machine nor a server that asks in larger steps tips it over, and still short
// for a click to hold up the window. Only a server that stopped answering keeps the player
// longer (or one slow to ask for more than its first request: PulseAudio's null sink, playing
// no other stream, asks about 2 s after a stream starts), blocked in a call of libpulse-simple
// that nothing from outside can end. A stop gives up on it after this long, and no other
// stream is started while it is blocked: the commentary then runs silent, its captions on the
// clock, as with no server.
inline constexpr std::chrono::milliseconds kStopWait{250};

} // namespace teplobeh::pulse
