#pragma once

#include <stdexcept>
#include <string>

namespace teplobeh {

// The program's own exception type: what start-up and the event handlers catch and show
// in the standard error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace teplobeh
