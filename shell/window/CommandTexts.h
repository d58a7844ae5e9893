#pragma once

namespace teplobeh {

// The command buttons' captions. The pause button's is "Pauza" while a cycle runs or nothing
// runs, "Pokračovat" while a cycle is paused.
inline constexpr const char* kStartCaption = "S T A R T";
inline constexpr const char* kPauseCaption = "Pauza";
inline constexpr const char* kContinueCaption = "Pokračovat";
inline constexpr const char* kResetCaption = "Reset";

} // namespace teplobeh
