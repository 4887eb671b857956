// The drag tool's polygon set: the set of copies, the face drags, and
// writing the copies in place of their sources.

#include "tools/framework/drag/DragPolys.h"

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/base/EdgDrag.h"

// ---- the copy of one face

DragPol::DragPol(Remap<double>& remap, const Pol& source) : Pol(remap.target, source), src(&source) {
    // The corners still carry the source table's numbers here; they have to become target numbers
    // before the box is computed.
    remap.RemapPntLegacy(corners);
    Reset2D();
    SetBox();
}

DragPol::~DragPol() = default;

bool DragPol::IsMovedCorner(int c) const {
    for (int k = 0; k < movedCorners.Count(); ++k)
        if (movedCorners[k] == c)
            return true;
    return false;
}

void DragPol::AddMoved(int c) {
    if (!IsMovedCorner(c))
        movedCorners.Add(c, 4);
}

// Refused picks return early, so only accepted ones reach the recomputation and the pick list at
// the end. Corner indexes are used for source and copy alike, hence the equal counts required at
// the start.
void DragPol::DragPos(Points<double>& pts, const PolPick<double>& pick, const V3& target, e_PAxis view,
                      bool dual) {
    const int n = src ? src->Count() : 0;
    if (n < 1 || n != Count())
        return;
    if (pick.IsPolEdgPntI()) {
        const int c = WrapIndex(pick.EdgIdx, n);
        const int p = corners[c];
        // The order of the tests matters: Drag changes the point, so it is reached only for a
        // corner not moved yet and a valid point number. When it refuses, the corner is not
        // marked.
        if (IsMovedCorner(c) || !pts.IsPnt(p) || !pts[p].Drag(target, view))
            return;
        AddMoved(c);
    } else if (pick.IsPolEdgT()) {
        // Edge c runs from corner c to the next one, and the last wraps round: in a face of 4
        // corners, edge 3 joins corners 3 and 0.
        const int c = WrapIndex(pick.EdgIdx, n), d = WrapIndex(c + 1, n);
        if (IsMovedCorner(c) || !pts.IsPnt(corners[c]) || !pts.IsPnt(corners[d]))
            return;
        V3 A = pts[corners[c]].pos, B = pts[corners[d]].pos;
        if (dual) {
            // The view enters through the calculation of A and B; the finished positions are then
            // handed to Drag with e_PAxis_Persp.
            DragEdgDualPnt(A, B, pick.EdgParam, target, view);
            pts[corners[c]].Drag(A, e_PAxis_Persp);
            pts[corners[d]].Drag(B, e_PAxis_Persp);
            AddMoved(c);
            AddMoved(d);
        } else {
            // k names the end to move: 0 is corner c with position A, anything else corner d with
            // position B. The other corner's point is left alone.
            const int k = BaseSeg<double>::DragEdgSinglePnt(A, B, pick.EdgParam, target, view);
            pts[corners[k ? d : c]].Drag(k ? B : A, e_PAxis_Persp);
            AddMoved(k ? d : c);
        }
    } else if (pick.IsPos() && !pick.IsPolEdgI()) {
        // The shift applies to the whole face, so it is refused once any corner has moved;
        // otherwise that corner would be offered a second shift.
        if (movedCorners.Count() > 0)
            return;
        // A pick position (1, 0, 0) and target (4, 2, 0) give (3, 2, 0), which is offered to each
        // distinct corner point on top of its own position.
        const V3 delta = target - pick.pos;
        // A point the corner list names twice (a hole's bridge) shifts once.
        DynamicArray<int> done;
        for (int c = 0; c < n; ++c) {
            const int p = corners[c];
            bool seen = !pts.IsPnt(p);
            for (int k = 0; !seen && k < done.Count(); ++k)
                seen = done[k] == p;
            if (seen)
                continue;
            done.Add(p, n);
            if (pts[p].Drag(pts[p].pos + delta, view))
                AddMoved(c);
        }
    } else {
        return;
    }
    Reset2D();
    SetBox();
    picks.Add(new PolPick<double>(pick), 4);
}

// ---- the set

DragPolys::DragPolys(Elements& elems, const Polys& source, const Container<GeomPick<double>>& polPicks,
                     const Container<GeomPick<double>>& surfPicks, const V3& target_, double w, e_PAxis view,
                     bool dual, bool weightMode_)
    : Polys(elems), target(target_), weightMode(weightMode_) {
    // One remap serves faces and surfaces alike, and both Ini calls precede the first copy,
    // because the copies are built through it.
    Remap<double> remap(pnts, source.pnts, e_RemapMode_LegMarked);
    remap.IniPolysLeg(source.pols, polPicks);
    remap.IniNurbsLeg(source.surfs, surfPicks);
    for (int k = 0; k < polPicks.Count(); ++k) {
        const GeomPick<double>* g = polPicks[k];
        const auto* pick = g && g->IsPolPick() ? dynamic_cast<const PolPick<double>*>(g) : nullptr;
        const int i = pick ? pick->ItemIdx : -1;
        const Pol* s = i >= 0 && i < source.pols.Count() ? source.pols[i] : nullptr;
        if (!s)
            continue;
        DragPol* copy = PolCopyOf(s);
        if (!copy) {
            copy = new DragPol(remap, *s);
            pols.Add(copy, 4);
        }
        // Faces take no weight: in weight mode the copy is still made and later written, but no
        // drag is applied to it.
        if (!weightMode)
            copy->DragPos(pnts, *pick, target, view, dual);
    }
    for (int k = 0; k < surfPicks.Count(); ++k) {
        const GeomPick<double>* g = surfPicks[k];
        const int i = g && g->IsESurfPick() ? g->ItemI() : -1;
        const Surf* s = i >= 0 && i < source.surfs.Count() ? source.surfs[i] : nullptr;
        // Only these two kinds have a copy class here. SurfCopyOf and WriteRemove rely on this
        // filter: they cast a surface that is not an FSurf to DragNSurf without a further test.
        if (!s || !(s->IsFSurf() || s->IsNSurf()))
            continue;
        Surf* copy = SurfCopyOf(s);
        if (!copy) {
            if (s->IsFSurf())
                copy = new DragFSurf(remap, static_cast<const FSurf&>(*s));
            else
                copy = new DragNSurf(remap, static_cast<const NSurf&>(*s));
            surfs.Add(copy, 4);
        }
        // A pick of the other surface kind is read for the fields it shares.
        if (s->IsFSurf()) {
            FSurPick<double> f;
            f.Copy(*g);
            auto* d = static_cast<DragFSurf*>(copy);
            if (weightMode)
                d->DragWeight(f, target, w, view);
            else
                d->DragPos(pnts, f, target, view, dual);
        } else {
            GSurPick<double> n;
            n.Copy(*g);
            auto* d = static_cast<DragNSurf*>(copy);
            if (weightMode)
                d->DragWeight(n, target, w, view);
            else
                d->DragPos(pnts, n, target, view, dual);
        }
    }
}

DragPolys::~DragPolys() = default;

DragPol* DragPolys::PolCopyOf(const Pol* p) const {
    for (int i = 0; i < pols.Count(); ++i)
        if (auto* d = static_cast<DragPol*>(pols[i]); d && d->src == p)
            return d;
    return nullptr;
}

Surf* DragPolys::SurfCopyOf(const Surf* s) const {
    for (int i = 0; i < surfs.Count(); ++i) {
        Surf* c = surfs[i];
        if (!c)
            continue;
        const Surf* from = c->IsFSurf() ? static_cast<const Surf*>(static_cast<DragFSurf*>(c)->src)
                                        : static_cast<const Surf*>(static_cast<DragNSurf*>(c)->src);
        if (from == s)
            return c;
    }
    return nullptr;
}

bool DragPolys::WriteRemove(Elements& elems) {
    // Both writers run even when the first reports a failure; the counts are summed, and a nonzero
    // total returns before the removal, leaving the source elements in place.
    int unwritten = elems.WritePolys(pols, uvMaps, nullptr);
    unwritten += elems.WriteSurfaces(surfs, pnts);
    if (unwritten != 0)
        return false;
    DynamicArray<int> gone;
    // Faces and surfaces can come from one element: indexes 3, 3, -1, 8 leave 3, 8 in the list, so
    // no element is passed for removal twice.
    auto add = [&gone](int e) {
        for (int k = 0; k < gone.Count(); ++k)
            if (gone[k] == e)
                return;
        if (e >= 0)
            gone.Add(e, 4);
    };
    for (int i = 0; i < pols.Count(); ++i)
        if (const auto* d = static_cast<const DragPol*>(pols[i]); d && d->src)
            add(d->src->elem);
    for (int i = 0; i < surfs.Count(); ++i)
        if (const Surf* c = surfs[i]) {
            const Surf* from = c->IsFSurf() ? static_cast<const Surf*>(static_cast<const DragFSurf*>(c)->src)
                                            : static_cast<const Surf*>(static_cast<const DragNSurf*>(c)->src);
            if (from)
                add(from->elemIndex);
        }
    elems.Remove(gone);
    return true;
}
