// teplobeh-window-layout: prints the main window's control boxes as shell assignments,
// `layout_NAME="left top width height"` in window pixels, so that the scripts that click and
// crop the running program take the places from the window's own layout table.
#include "shell/layout/LayoutTable.h"

#include <cstdio>

using namespace teplobeh;

int main()
{
    std::printf("# Generated from the main window's layout table; do not edit.\n");
    std::printf("layout_window=\"0 0 %d %d\"\n", layout::kWindowWidth, layout::kWindowHeight);
    for (const layout::ControlRow& row : layout::mainWindowRows())
        std::printf("layout_%s=\"%d %d %d %d\"\n", row.name, row.left, row.top, row.width, row.height);
    // Where a caption may lie over the window.
    const layout::Box band = layout::captionBand();
    std::printf("layout_captionBand=\"%d %d %d %d\"\n", band.left, band.top, band.width, band.height);
    return 0;
}
