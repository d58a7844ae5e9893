#pragma once

namespace teplobeh {

// The pause button's two captions: "Pauza" while a cycle runs or nothing runs, "Pokračovat"
// while a cycle is paused.
inline constexpr const char* kPauseCaption = "Pauza";
inline constexpr const char* kContinueCaption = "Pokračovat";

} // namespace teplobeh
