#pragma once
// How a window's panes are built (WindowObjPanes.cpp): a pane that is a
// plain rectangle along the axes is made as faces straight away in the
// polygon type, every other pane as flat surfaces; the plan holds which is
// which, with the rectangles and their glass openings.

#include <vector>

#include "architecture/walls/WindowShape.h"

namespace window_panes {

// A pane rectangle and its glass opening (inside the inner frame); sides
// in the order left, bottom, right, top.
struct RectPane {
    double lo[2] = {0, 0}, hi[2] = {0, 0};  // the pane, x then y
    double glo[2] = {0, 0}, ghi[2] = {0, 0};
    bool boundary[4] = {false, false, false, false};  // a side on the window's boundary
};

struct Plan {
    // Per pane (shape loop i + 1): made as faces, and its rectangle there.
    std::vector<char> direct;
    std::vector<RectPane> rects;

    // The panes of shape; direct ones only for the polygon type. frame is
    // the inner frame's width (0 without one). False when a direct pane is
    // too narrow for the frame.
    bool Make(const WindowShape& shape, bool polygons, double frame);
};

}  // namespace window_panes
