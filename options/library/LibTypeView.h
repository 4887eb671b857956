#pragma once
// A library view restricted to one library kind, holding its own choice of
// a shape-library item. Option sets keep the state of a shape-library browser
// in one of these.

#include "options/library/LibOpt.h"
#include "options/building/WinDoorView.h"

// Tags in order: the view's four ("OptI", "SubType", "SubType2", "Pointer",
// bound to "LOpt" by the constructor) and "LOpt", the choice.
class LibTypeView : public LibView {
    CELL_DECLARE_KEYS(LibView, "LibTypeView")
    static LibTypeView* Create() { return new LibTypeView; }
    LibTypeView();

    enum : int { kLOpt = kViewTagCount, kTagCount };

    OptSet* NewBlank() const override { return new LibTypeView; }
    // Creates the tags the view lacks, in order, and binds "Pointer".
    void AllocTags() override;
    // The choice's own defaults (which keep its library kind), then the
    // view's.
    void DefaultTags() override;

    // Sets the choice's library kind and the two variant filters; the
    // choice's cached place is forgotten (no folder, no file).
    void Ini(int kind, int subType, int subType2);

    // The choice, or null when the view holds none.
    LibOpt* Choice() { return At<LibOpt>(kLOpt); }
    const LibOpt* Choice() const { return At<LibOpt>(kLOpt); }
    // The choice's library kind; -1 without a choice.
    int Kind() const;
};
