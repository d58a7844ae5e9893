#pragma once

#include "LayoutTable.h"
#include "Picture.h"

#include <span>

class QWidget;

namespace layout {

// Creates every row as a child of `parent`, in row order, so later rows lie above earlier
// ones, with the pictures taken from `pictures`. Returns the controls the rows name.
MainWindowControls buildControls(QWidget* parent, std::span<const ControlRow> rows,
                                 const teplobeh::PictureSource& pictures);

// Takes the pictures the rows mark to be decoded ahead from `pictures` and starts decoding them
// now; the source returned hands out those very pictures and asks `pictures` for the others.
// Needs no application object, so the decoding can start before anything else. A picture the
// source cannot give is left out, to be asked for again (and to fail) as the window is built.
teplobeh::PictureSource decodingAhead(std::span<const ControlRow> rows, const teplobeh::PictureSource& pictures);

} // namespace layout
