#pragma once

#include "shell/layout/LayoutTable.h"
#include "shell/pictures/Picture.h"

#include <span>

class QWidget;

namespace teplobeh::layout {

// Creates every row as a child of `parent`, in row order, so later rows lie above earlier
// ones, with the pictures taken from `pictures`. A row's control gives its command through
// `commands`: a button follows the action's caption and enabled state, a click on it or on a
// picture (or a screen reader's press) triggers the action. Without `commands` the controls
// look the same and give no command. Returns the controls the rows name.
MainWindowControls buildControls(QWidget* parent, std::span<const ControlRow> rows,
                                 const PictureSource& pictures, const Commands* commands = nullptr);

} // namespace teplobeh::layout
