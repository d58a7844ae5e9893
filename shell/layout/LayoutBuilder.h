#pragma once

#include "shell/layout/LayoutTable.h"
#include "shell/pictures/Picture.h"

#include <span>

class QWidget;

namespace teplobeh::layout {

// Creates every row as a child of `parent`, in row order, so later rows lie above earlier
// ones, with the pictures taken from `pictures`. Returns the controls the rows name.
MainWindowControls buildControls(QWidget* parent, std::span<const ControlRow> rows,
                                 const PictureSource& pictures);

} // namespace teplobeh::layout
