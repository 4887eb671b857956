#pragma once
// A library view restricted to one library kind, holding its own choice of
// a shape-library item. Option sets keep the state of a shape-library browser
// in one of these.

#include "options/LibOpt.h"
#include "options/WinDoorView.h"

// Tags in order: "OptI", "SubType", "SubType2" (the view's choice in use and
// two variant filters, -1 for none), "Pointer" (a forwarding tag, bound to
// "LOpt" by the constructor and never stored) and "LOpt", the choice.
class LibTypeView : public LibView {
    CELL_DECLARE_KEYS(LibView, "LibTypeView")
    static LibTypeView* Create() { return new LibTypeView; }
    LibTypeView();

    enum : int { kOptI, kSubType, kSubType2, kPointer, kLOpt, kTagCount };

    OptSet* NewBlank() const override { return new LibTypeView; }
    // Creates the tags the view lacks, in order, and binds "Pointer".
    void AllocTags() override;
    // "SubType2" and "SubType" back to -1, "OptI" to 0, then the choice's own
    // defaults (which keep its library kind).
    void DefaultTags() override;

    // Sets the choice's library kind and the two variant filters; the
    // choice's cached place is forgotten (no folder, no file).
    void Ini(int kind, int subType, int subType2);

    // The choice, or null when the view holds none.
    LibOpt* Choice() { return At<LibOpt>(kLOpt); }
    const LibOpt* Choice() const { return At<LibOpt>(kLOpt); }
    // The choice's library kind; -1 without a choice.
    int Kind() const;

private:
    void SetInt(int tag, int v);
};
