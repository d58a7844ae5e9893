#pragma once

namespace teplobeh {

// The pause button's two captions: "Pauza" while a cycle runs or nothing runs, "Pokračovat"
// while a cycle is paused.
inline constexpr const char* kPauseCaption = "Pauza";
inline constexpr const char* kContinueCaption = "Pokračovat";

// The key that switches the commentary's captions off and on ("titulky"); the commentary
// button's description names it.
inline constexpr const char* kCaptionsKey = "Ctrl+T";

} // namespace teplobeh
