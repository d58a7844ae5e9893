#pragma once

namespace teplobeh {

// The program's name as people see and hear it: the main window's title, the name screen
// readers give the application, the name of its sound stream.
inline constexpr const char* kProgramName = "Teploběh";

} // namespace teplobeh
