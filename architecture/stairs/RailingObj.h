#pragma once
// The railing object and the one railing builder: a top rail, sub-rails,
// posts, sub-posts and filling along rail lines, shaped by a railing option
// set. Rails and posts are profiles swept into NURBS surfaces (a "Curve"
// profile gives plain curves), the filling extruded sheets or closed slabs;
// they go into the object's polygon set and curve set, with the rail and
// fill materials in its element set. The callers (the railing tools, the
// stairs' preset rails) convert and write them.
//
// Bodies: RailingObj.cpp (the object, materials, preparing the lines),
// RailingRails.cpp (top rail, sub-rails, profiles), RailingPosts.cpp
// (placement of posts and sub-posts, their profiles), RailingFill.cpp.

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "objects/gobj/GObj.h"

class PopupRailingObjOpt;
class RailingOpt;

// What AllocRailing did.
enum class RailingBuild : int {
    kBuilt = 0,        // built (lines without plan length add nothing)
    kTooManySubRails,  // "SubRailCount" above RailingObj::kMaxSubRails: nothing added
    kTooManySubPosts,  // more sub-posts than RailingObj::kMaxSubPosts: nothing added
    kOutOfRange,       // a value of the options outside its range: nothing added
};

// The text telling the user why nothing was built; null for kBuilt. For
// kOutOfRange, the value of the last refused build (host thread).
const char* RailingBuildMessage(RailingBuild r);

class RailingObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "RailingObj")

    using Seg = BaseSeg<double>;
    using Chain = Container<Seg>;

    // Counts a stored or typed value may ask for that one build makes at
    // most: past them nothing is built, so that a huge count or a tiny
    // "Absolute" spacing cannot hang the host.
    static constexpr int kMaxSubRails = 100;
    static constexpr int kMaxSubPosts = 10000;

    // The object over elems (not owned) with its tags; when they cannot be
    // made, the object is not built (the base goes with the exception).
    explicit RailingObj(Elements& elems);

    // "UV" and then "Railing" (a PopupRailingObjOpt), each appended only
    // when missing.
    void AllocTags() override;
    // The defaults of "Railing" and of "UV".
    void DefaultTags() override;
    // The object-model refresh when a tag changed.
    void Refresh() override;
    // The tool's handles and buttons, then the curve rails in colour 3 in
    // the object's frame (when it has one).
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // The faces with their UV maps and the surfaces with their points
    // through the element set (the callers write the curve rails).
    void Write() override;

    // The railing options, or null when the tag is missing or holds
    // another cell.
    PopupRailingObjOpt* RailingOptM();
    const PopupRailingObjOpt* RailingOptC() const;

    // Adds the railing of every line (a chain of segments, end to start, in
    // the frame's space) shaped by opt: the frame's K is up, its I the rails'
    // side reference; tol the plan and crop tolerance. The materials come
    // from the object's own "Railing" ("RailMat", "FillMat"; "Rail" and
    // "Fill" when nameless). Only adds; ResetGeom clears. Past a limit
    // nothing at all is added and the result says which.
    RailingBuild AllocRailing(const Container<Chain>& lines, const RailingOpt& opt, const CSys<double>& frame,
                              double tol);
    // The rail and fill material indices of the element set (added or
    // updated there); -1 without an element set.
    int RailMaterial();
    int FillMaterial();
};
