#pragma once
// The railing object: a scene object over an element set whose parameters
// are a railing option set with presets, held by its tag "Railing" after the
// object-model tags. Least: the railing builder comes with the railings.

#include "objects/GObj.h"

class PopupRailingObjOpt;

class RailingObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "RailingObj")

    // The object over elems (not owned) with its tags; when they cannot be
    // made, the object is not built (the base goes with the exception).
    explicit RailingObj(Elements& elems);

    // "UV" and then "Railing" (a PopupRailingObjOpt), each appended only
    // when missing.
    void AllocTags() override;

    // The railing options, or null when the tag is missing or holds
    // another cell.
    PopupRailingObjOpt* RailingOptM();
};
