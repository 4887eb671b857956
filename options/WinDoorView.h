#pragma once
// Library views: the choice of a shape-library item shown in a panel. The
// door-and-window view chooses a window or a door for one placement.

#include "options/LibOpt.h"
#include "options/OptSet.h"

// The base of the library views; its own tags are added by the library code.
// Only its kinds are made by class key: the base itself yields no cell.
class LibView : public OptSet {
    CELL_DECLARE_KEYS(HCell, "LibView")
    static Cell* Create() { return nullptr; }
    LibView() { AllocTags(); }
    const OptTable& Table() const override {
        static const OptTable kNone{nullptr, 0};
        return kNone;
    }
    OptSet* NewBlank() const override { return new LibView; }
};

#define WINDOORVIEW_TAGS(F) F(OptI) F(WindowOpt) F(DoorOpt)

class WinDoorView : public LibView {
    OPT_SET_BODY_BASE(WinDoorView, LibView, WINDOORVIEW_TAGS)
    // The library kinds of the window and the door library.
    static constexpr int kWindowLib = 3;
    static constexpr int kDoorLib = 4;
};
