// The quad element set: contents, removal and element queries.

#include "geometry/polys/QuadElem.h"

QuadElem::QuadElem() {
    // An inverted box has its min above its max, so IsOutBoxValid stays false until the box is
    // given real extents.
    outBox.SetInverted();
}

void QuadElem::ResetIn() {
    inFaces.Reset();
    topo.Reset();
    groups.Reset();
    inMaps.Reset();
    pntState.Reset();
    faceState.Reset();
    pntOut.Reset();
    faceOut.Reset();
    Elements::ResetIn();
}

void QuadElem::ResetOut() {
    outPnts.Reset();
    outFaces.Reset();
    outBox.SetInverted();
    outMaps.Reset();
}

void QuadElem::CopyIn(const Elements& other, bool keep) {
    // Copying onto itself must stop here, because the resets below would empty the source before
    // it is read.
    if (&other == this)
        return;
    if (const auto* q = dynamic_cast<const QuadElem*>(&other)) {
        inFaces = q->inFaces;
        topo.Copy(q->topo);
        groups.Reset();
        CloneContToCont(groups, q->groups);
        inMaps.Copy(q->inMaps);
    } else {
        // A source of another element type has no quads to give, so the old ones are dropped and
        // just the base contents are copied.
        inFaces.Reset();
        topo.Reset();
        groups.Reset();
        inMaps.Reset();
    }
    Elements::CopyIn(other, keep);
    // Last, because the state arrays are sized by the point and face counts that the copy has just
    // set.
    ResetStates();
}

void QuadElem::ResetStates() {
    const int np = PntCount(), nf = inFaces.Count();
    pntState.ReAlloc(np);
    pntOut.ReAlloc(np);
    for (int k = 0; k < np; ++k) {
        pntState[k] = e_MeshElem_Keep;
        pntOut[k] = -1;
    }
    faceState.ReAlloc(nf);
    faceOut.ReAlloc(nf);
    for (int f = 0; f < nf; ++f) {
        faceState[f] = e_MeshElem_Keep;
        faceOut[f] = -1;
    }
}

// The first face of a group speaks for the whole element: MatI and IsElemSel read their answer
// from it. A bad index or an empty group gives null. The pointer leads into inFaces and lasts only
// until that array changes.
const PlatfQuad* QuadElem::GroupFace(int e) const {
    const DynamicArray<int>* g = e >= 0 && e < groups.Count() ? groups[e] : nullptr;
    if (!g || g->Count() == 0)
        return nullptr;
    const int f = (*g)[0];
    return f >= 0 && f < inFaces.Count() ? &inFaces[f] : nullptr;
}

// Faces and points are only marked, so indices stay valid and elements can be removed one after
// another in any order.
void QuadElem::Remove(int e) {
    const DynamicArray<int>* g = e >= 0 && e < groups.Count() ? groups[e] : nullptr;
    if (!g)
        return;
    // Arrays that no longer fit the counts are rebuilt, which also forgets earlier removal marks.
    if (pntState.Count() != PntCount() || faceState.Count() != inFaces.Count())
        ResetStates();
    for (int i = 0; i < g->Count(); ++i) {
        const int f = (*g)[i];
        if (f < 0 || f >= inFaces.Count())
            continue;
        faceState[f] = e_MeshElem_Removed;
        const PlatfQuad& q = inFaces[f];
        for (int c = 0; c < q.Corners(); ++c) {
            const int k = q.pnts[c];
            // Only a kept point changes state; one already marked otherwise stays as it is.
            if (k >= 0 && k < pntState.Count() && pntState[k] == e_MeshElem_Keep)
                pntState[k] = e_MeshElem_Removed;
        }
    }
}

void QuadElem::Remove(const DynamicArray<int>& list) {
    for (int i = 0; i < list.Count(); ++i)
        Remove(list[i]);
}

void QuadElem::RemoveAll() {
    for (int e = 0; e < groups.Count(); ++e)
        Remove(e);
}

bool QuadElem::IsOutBoxValid() const {
    // Equal min and max pass, so a flat or single-point box is valid.
    return outBox.set && outBox.max.x >= outBox.min.x && outBox.max.y >= outBox.min.y &&
           outBox.max.z >= outBox.min.z;
}

int QuadElem::MatI(int e) const {
    const PlatfQuad* q = GroupFace(e);
    return q ? q->part : -1;
}

bool QuadElem::IsElemSel(int e) const {
    const PlatfQuad* q = GroupFace(e);
    return q && q->sel != 0;
}

// Maps each material to its place among those used by the output faces, or to -1. With four
// materials, faces using 2, 0, 2 and an empty list, flags become 0, -1, 1, -1 and list becomes 0,
// 2.
void QuadElem::CalcReducedMat(DynamicArray<int>& flags, DynamicArray<int>& list) const {
    const int n = materials.Count();
    flags.ReAlloc(n);
    for (int m = 0; m < n; ++m)
        flags[m] = -1;
    for (int f = 0; f < outFaces.Count(); ++f) {
        const int m = outFaces[f].part;
        if (m >= 0 && m < n)
            flags[m] = -2;  // used, numbered below
    }
    for (int m = 0; m < n; ++m)
        if (flags[m] == -2) {
            // Numbering goes on from what list already holds, in material order rather than face
            // order.
            flags[m] = list.Count();
            list.Add(m, n);
        }
}
