#pragma once
// The base of the clone objects: a scene object over an element set whose
// tags hold the clone source, rail, random and collision sets. Least: the
// clone placement and its kinds come with the cloning tools; so far it says
// whether clones are shape instances and whether collision applies.

#include "foundation/SRef.h"
#include "objects/gobj/GObj.h"

class BShapeLibrary;
class CloneSrcOpt;
class CloneCollOpt;

class CloneObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "CloneObj")

    // Positions of the tags, in stored order.
    enum : int { kUV, kSrc, kRail, kRand, kColl, kBoolean, kTagCount };
    static constexpr const char* kTagNames[kTagCount] = {"UV", "Src", "Rail", "Rand", "Coll", "Boolean"};

    // The object over elems (not owned) with its tags; lib (owned from now
    // on, may be null) is the object's shape library.
    explicit CloneObj(Elements& elems, BShapeLibrary* lib = nullptr);
    ~CloneObj() override;

    // The object-model tags, then "Src", "Rail", "Rand", "Coll" and
    // "Boolean" (IntCell 1), each appended only when missing.
    void AllocTags() override;

    // The source is a 3D library shape: source "Type" 1, the library's
    // current kind holds 3D shapes, it has shapes and its current one (the
    // index wrapped into the count first) is valid.
    virtual bool IsLib3D();
    // The clones are written as shape instances: a 3D library source with
    // "Instance" on.
    bool IsInst();
    // Collision applies: instances, and the "Coll" set's "Type" is not 0.
    bool IsColl();

    const CloneSrcOpt* SrcOptC() const;
    const CloneCollOpt* CollOptC() const;
    BShapeLibrary* LibraryM() const { return m_lib.GetM(); }

private:
    SObject<BShapeLibrary> m_lib;
};
