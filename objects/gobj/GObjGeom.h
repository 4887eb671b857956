#pragma once
// The geometry an object reads from an element set: curves on their own
// point table with their groups, faces, surfaces and shape instances on the
// polygon set's, the faces again as volumes (one object per group joined
// through shared points, each with its own tree), the object's box (unset
// until an owner sets it) and the element-set points no element of two or
// more corners uses.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"

struct GObjGeom {
    explicit GObjGeom(Elements& elems) : polys(elems) {}
    GObjGeom(const GObjGeom&) = delete;
    GObjGeom& operator=(const GObjGeom&) = delete;

    Curs curs;
    Polys polys;
    CGroups groups{curs, e_PAxis_None, 0.0};  // over curs, built on request
    CVolumes vols;
    Box3<double> box;
    DynamicArray<int> freePnts;
};

// Element indices of the list, each once, without the faces no host element
// stands behind (GObjWrite.cpp): what an edit removes once all is written.
DynamicArray<int> HostElemsOnce(const DynamicArray<int>& list, int elemCount);
// The model's faces with their UV maps and its surfaces written; the count
// the set refused.
int WriteModel(Elements& es, Polys& model);
// With nothing refused, the host elements of gone removed (HostElemsOnce)
// and true; else false and nothing removed: an edit is whole or dropped.
bool RemoveWhenWritten(Elements& es, int refused, const DynamicArray<int>& gone);
// The element of every face of set listed in split, appended to gone
// (GObjSlice.cpp).
void AddSplitElems(DynamicArray<int>& gone, const Polys& set, const DynamicArray<int>& split);
// The faces of obj its cut edges split, written (as one model, or piece by
// piece) and their elements appended to gone; the count refused, 0 where
// nothing was split (GObjSlice.cpp).
int WriteSplitFaces(Elements& es, CutEdgLeg& obj, DynamicArray<int>& gone, bool byPieces, double tol);
// The faces made (split from obj by its cut edges) grouped into pieces that
// meet only across cut edges, one model each (GObjSlice.cpp).
void ExplodeSplit(Container<Polys>& pieces, const CutEdgLeg& obj, Polys& made);

// f(object, tree) for every volume of vols that has both, in order.
template <class F>
void ForEachVolume(CVolumes& vols, F&& f) {
    for (int j = 0; j < vols.Count(); ++j) {
        CutEdgLeg* obj = vols.objects[j];
        const BBtree3d* tree = j < vols.trees.Count() ? vols.trees[j] : nullptr;
        if (obj && tree)
            f(*obj, *tree);
    }
}
