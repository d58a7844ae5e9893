#pragma once

#include "LayoutTable.h"

#include <span>

// Every control of the main window, in stacking order: pictures, shapes and labels from the
// bottom up, then the track bars and buttons above all of them, in tab order.
std::span<const layout::ControlRow> mainWindowLayout();
