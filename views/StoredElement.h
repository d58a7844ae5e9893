#pragma once

#include "views/ApparatusElement.h"

namespace teplobeh {

// An apparatus element whose properties are plain fields: the cylinder of a session that has
// no window (the trace tool), and the tests' stand-in for the window's controls.
struct StoredElement : ApparatusElement {
    StoredElement() = default;
    StoredElement(int left, int width, bool shown) : x(left), w(width), shown(shown) {}

    int left() const override { return x; }
    void setLeft(int left) override { x = left; }
    int width() const override { return w; }
    void setWidth(int width) override { w = width; }
    bool isShown() const override { return shown; }
    void setShown(bool on) override { shown = on; }

    int x = 0;
    int w = 0;
    bool shown = false;
};

} // namespace teplobeh
