#pragma once
// The clone object of the mirror tool: a geometric object over the tool's
// object set that writes a mirrored copy of what it read through that set.
// The mirror plane stands upright on the work plane along the drawn line
// (it holds the line and the work UCS's K), and the copy's faces keep
// facing outwards: their corners run the other way round, the first
// corner kept. It also keeps a pick state (source object, pick index, the
// pick, two lists) for the picking clone tools; the mirror does not use it.
//
// Bodies: Clone.cpp (the object, its pick state), CloneMirror.cpp.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "objects/gobj/GObj.h"
#include "view/GeomPick.h"

class BUcs;

class Clone : public GObj {
    CELL_DECLARE_KEYS(GObj, "Clone")
    // Built over an element set by its tool, never by name.
    static Cell* Create() { return nullptr; }

    explicit Clone(Elements& elems);
    ~Clone() override;

    // The object's geometry, then the pick state: no pick, index -1, both
    // lists empty.
    void ResetGeom();

    // The mirrored copy of every point and element of the element set
    // (read before, BuildBegin called), written through it: new points,
    // faces and patches with their corners reversed after the first, other
    // elements in their order, the curves read ("CUR2") and the surfaces
    // read as mirrored copies (surfaces flipped), then the point maps.
    // -1, nothing written, without a set or for a line along K (no plane)
    // or a value that is not finite; else how many writes the set refused
    // (0: the whole copy was written).
    int Mirror(const Vec3<double>& pivot, const Vec3<double>& dirPnt, const BUcs& ucs);
    // The mirror of p across the plane through pivot with normal n (not
    // zero, q = n . n): the foot F = p + ((pivot - p) . n / q) n, then 2F - p.
    static Vec3<double> MirrorPnt(const Vec3<double>& p, const Vec3<double>& pivot, const Vec3<double>& n,
                                  double q);

    // The pick state.
    SSlave<GObj> srcObj;
    int32_t pickIndex = -1;
    SObject<GeomPick<double>> pick;
    DynamicArray<Vec3<int>> triples;
    DynamicArray<double> values;
};
