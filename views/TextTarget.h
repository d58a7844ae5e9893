#pragma once

#include <QString>

namespace teplobeh {

// Somewhere a read-out's text goes: a label of the window, or a fake in the tests.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void setText(const QString& text) = 0;
};

} // namespace teplobeh
