#pragma once

#include <stdexcept>
#include <string>

namespace teplobeh {

// A picture or font carried inside the program could not be read. Start-up and the event
// handlers show its message in the standard error box.
class ResourceError : public std::runtime_error {
public:
    explicit ResourceError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace teplobeh
