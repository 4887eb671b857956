// Faces of a polygon set: construction, joining holes and the 2-D projection.

#include "geometry/mesh/pol/Pol.h"

#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/faces/HoleJoinLegacy.h"
#include "geometry/mesh/pol/PolPredicates.h"

Pol::Pol(Points<double>& table, const Pol& other, bool projection)
    : points(&table),
      elem(other.elem),
      sketch(other.sketch),
      mat(other.mat),
      fourth(other.fourth),
      box(other.box),
      bubble(other.bubble) {
    corners = other.corners;
    if (projection && other.cache.Get()) {
        cache.MoveObj(other.cache->Clone());
        // Clone may still refer to other's corner list; pointing it at this face's own list keeps
        // the projection valid when other changes or goes away.
        cache->idx = &corners;
    }
}

Pol::Pol(Points<double>& table, const Container<DynamicArray<int>>& loops, double tol) : points(&table) {
    // The result is dropped here: a refused outline leaves an empty face, while holes that found
    // no bridge leave the plain outline.
    AllocPol(loops, tol);
}

Pol::Pos3 Pol::CornerPos(int k) const {
    const int p = corners[k];
    return points && points->IsPnt(p) ? points->Pos(p) : Pos3();
}

bool Pol::AllocPol(const int* first, int count) {
    if (!first || count < 2)
        return false;
    if (corners.Count() > 0) {
        corners.ReAlloc(0);
        SetElemSketchMat(-1, -1, -1, -1);
    }
    Reset2D();
    // Room for the corners kept, so that a short list with repeats still
    // fits the face's own slots.
    int kept = 1;
    for (int i = 1; i < count; ++i)
        kept += first[i] != first[i - 1] ? 1 : 0;
    corners.ReAllocMem(kept);
    // Only neighbours are compared, so 3 3 5 8 8 3 is stored as 3 5 8 3, the four counted above; a
    // last index equal to the first stays.
    for (int i = 0; i < count; ++i)
        if (corners.Count() == 0 || corners[corners.Count() - 1] != first[i])
            corners.Add(first[i], kept);
    SetBox();
    return true;
}

bool Pol::AllocPol(const VectorArray<Pos3, double>& positions) {
    if (!points || positions.Count() < 2)
        return false;
    const int n = positions.Count();
    DynamicArray<int> idx;
    idx.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        idx[i] = points->AddPoint(positions[i], n);
    return AllocPol(idx);
}

bool Pol::AllocPol(const Container<DynamicArray<int>>& loops, double tol) {
    if (loops.Count() == 0 || !loops[0] || !AllocPol(*loops[0]))
        return false;
    if (loops.Count() == 1)
        return true;
    if (!Alloc2d())
        return false;
    // Each hole runs against the outline in the outline's frame.
    Container<Pol2d> holes;
    // Each projection stays linked to its index list, so these copies must live until the join is
    // done; working on copies also leaves the caller's loops as they were.
    Container<DynamicArray<int>> lists;
    for (int h = 1; h < loops.Count(); ++h) {
        if (!loops[h] || loops[h]->Count() < 2)
            continue;
        auto* list = new DynamicArray<int>(*loops[h]);
        lists.Add(list, loops.Count());
        holes.Add(new Pol2d(*points, *list, false, true, false, &cache->cs, cache->acw), loops.Count());
    }
    // With every hole dropped the outline alone is a valid result.
    if (holes.Count() == 0)
        return true;
    return AddPolHoles(holes, tol);
}

bool Pol::AddPolHoles(const Container<Pol2d>& holes, double tol) {
    if (!points || corners.Count() < 3)
        return false;
    if (!Is2D() && !Alloc2d())
        return false;
    Vec3<double> n;
    // When corners 0, 1 and last give no normal, the K axis of the projection's frame stands in.
    if (!CalcNorm(n))
        n = cache->cs.K;
    const Pol2DIHWrapD wrap{points, cache.Get(), &holes, n};
    DynamicArray<int> chain;
    if (!IhToLwPolFnc<double, int>(chain, wrap, true, tol))
        return false;
    // The join reads the projection through wrap, so it is dropped only after success; a failed
    // join leaves both corners and projection in place. The box is not rebuilt and still covers
    // the outline's corners.
    Reset2D();
    corners = chain;
    return true;
}

bool Pol::AddPolHolesLegacy(const Container<Pol2d>& holes, double tol) {
    // Unlike AddPolHoles, this does not build a missing projection.
    if (!Is2D())
        return false;
    DynamicArray<int> chain;
    if (!AddPolHolesTemplate(chain, *cache, holes, tol))
        return false;
    Reset2D();
    corners = chain;
    return true;
}

void Pol::SetBox() {
    // Grown in a local box, which the compiler keeps in registers (the
    // member might alias the table), then stored once.
    Box3<double> grown;
    if (points)
        for (int i = 0; i < corners.Count(); ++i)
            if (points->IsPnt(corners[i]))
                grown += points->Pos(corners[i]);
    box = grown;
    // With no corner in the table the box ends unset and the sphere keeps its earlier value, so
    // check box.set before relying on the sphere.
    if (box.set) {
        Bubble3<double> b;
        b.SetBoxPersp(box);
        bubble = {b.cent, b.rad};
    }
}

bool Pol::Alloc2d() {
    Reset2D();
    if (!points)
        return false;
    auto* p = new Pol2d(*points, corners, true, true, false, nullptr, false);
    if (p->Count() == 0) {
        delete p;
        return false;
    }
    cache.MoveObj(p);
    return true;
}

bool Pol::Alloc2d(const CSys<double>& cs) {
    Reset2D();
    if (!points)
        return false;
    // The corner list itself may be turned and rotated here, so corner and edge positions taken
    // before the call may name others afterwards.
    auto* p = new Pol2d(*points, corners, true, true, true, &cs, false);
    if (p->Count() == 0) {
        delete p;
        return false;
    }
    cache.MoveObj(p);
    return true;
}

bool Pol::CalcNorm(Pos3& n) const {
    if (!points)
        return false;
    // Only the triple at corner 0 is tried: a reflex first corner gives a normal against the
    // face's winding, and three corners in line give false even when the face has area.
    return polpred_detail::TripleNorm(n, *points, corners, 0);
}
