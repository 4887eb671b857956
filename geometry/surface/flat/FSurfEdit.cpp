// Flat surface element: weights, welding, orientation, repair, edge
// refinement and splitting loops at picked points.

#include <algorithm>
#include <memory>

#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfMerge.h"

// A pick that resolves to no segment, or to a control point outside 0..Count()-1, changes nothing.
void FSurf::ChangeWeight(const Pick& pick, double w) {
    Seg* s = SegAtM(pick.Ih(), pick.EdgI());
    const int i = pick.EdgPntI();
    if (s && i >= 0 && i < s->Count())
        s->ChangeWeight(i, w);
}

// ---- welding

bool FSurf::MergeSurfPoints(double tol) {
    bool merged = false;
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && loops[i]->MergeCurPnts(tol))
            merged = true;
    // Loops weld within themselves first, then pairwise. Each pair is visited once, with the later
    // loop l changed against the earlier loop i, so the outline at 0 is never the one called to
    // merge here.
    for (int i = 0; i < loops.Count(); ++i)
        for (int l = i + 1; l < loops.Count(); ++l)
            if (loops[i] && loops[l] && loops[l]->MergeCurPnts(*loops[i], tol))
                merged = true;
    return merged;
}

bool FSurf::MergeSurfPointsBB(const Surf& other, double tol) {
    if (!Box().IsBoxOverlap(other.Box(), tol))
        return false;
    // A NURBS surface is welded against its whole control net; other kinds go boundary segment by
    // boundary segment, each tested again with its own box.
    if (other.IsNSurf()) {
        const auto* n = dynamic_cast<const NSurf*>(&other);
        return n && n->surf.Get() && MergeSurfPointsBB(*n->surf.Get(), tol);
    }
    bool merged = false;
    for (int l = 0; l < other.IhCount(); ++l) {
        const Segs& segs = other[l];
        for (int e = 0; e < segs.Count(); ++e)
            if (segs[e] && MergeSurfPointsBB(*segs[e], tol))
                merged = true;
    }
    return merged;
}

// Boxes are tested for the surface, then per loop, before any segment is compared. Without a point
// table there is nothing to merge into, so the result is false.
bool FSurf::MergeSurfPointsBB(const Box3<double>& box, const DynamicArray<int>& idx, double tol) {
    if (!pnts || !Box().IsBoxOverlap(box, tol))
        return false;
    int changed = 0;
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        if (!c || !c->box.IsBoxOverlap(box, tol))
            continue;
        for (int j = 0; j < c->SegCount(); ++j)
            if (Seg* s = c->SegAtM(j))
                changed += Seg::Merge(*pnts, *s, idx, tol);
    }
    return changed > 0;
}

bool FSurf::MergeSurfPointsBB(const Seg& seg, double tol) {
    if (!pnts || !Box().IsBoxOverlap(seg.box, tol))
        return false;
    int changed = 0;
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        if (!c || !c->box.IsBoxOverlap(seg.box, tol))
            continue;
        for (int j = 0; j < c->SegCount(); ++j)
            if (Seg* s = c->SegAtM(j))
                changed += Seg::Merge(*pnts, *s, seg, tol);
    }
    return changed > 0;
}

bool FSurf::MergeSurfPointsBB(const NurbsSurface<double>& sur, double tol) {
    if (!pnts || !Box().IsBoxOverlap(sur.box, tol))
        return false;
    int changed = 0;
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        if (!c || !c->box.IsBoxOverlap(sur.box, tol))
            continue;
        for (int j = 0; j < c->SegCount(); ++j) {
            Seg* s = c->SegAtM(j);
            int got = 0;
            // Testing s in the loop condition makes an empty slot run no passes, so got stays 0
            // and the cache call below is not reached.
            for (int u = 0; s && u < sur.net.CountU(); ++u)
                for (int v = 0; v < sur.net.CountV(); ++v)
                    for (int k = 0; k < s->Count(); ++k)
                        got += Merge::PntIToPw(*pnts, sur.net[u][v].pnt, s->PM(k), tol);
            // The merge wrote straight into the segment's control points, so what the segment
            // cached for queries no longer holds. Segments without a hit keep their cache.
            if (got > 0)
                s->DropQueryCache();
            changed += got;
        }
    }
    return changed > 0;
}

// ---- orientation and repair

void FSurf::RotateOutline() {
    Cur* c = LoopAtM(0);
    if (!c || c->SegCount() < 2)
        return;
    Segs& segs = c->SegM();
    // Edges 0,1,2,3 become 1,2,3,0: the same closed outline from another starting edge, which
    // gives CalcNorm a new start in AlignSurf and FixDegeneratedNorm.
    std::rotate(segs.items, segs.items + 1, segs.items + segs.Count());
}

// Tries each outline edge as the start until a normal exists, then flips if it lies more than 90
// degrees from dir; an exact right angle is left alone. If no start works, the n rotations have
// brought the edges back to their first order.
void FSurf::AlignSurf(const Vec3<double>& dir) {
    const int n = EdgCount(0);
    for (int k = 0; k < n; ++k) {
        Vec3<double> nrm;
        if (CalcNorm(nrm)) {
            if (nrm.Angle(dir) > 1.5707963267948966)
                FlipSurf();
            return;
        }
        RotateOutline();
    }
}

// Swaps the edge for a copy of seg when both join the same two point indices. For an edge from 7
// to 9, a seg from 9 to 7 is copied and reversed, so the loop still runs 7 to 9. The result is -1
// on every path, replaced or not.
int FSurf::RefineEdge(Pnts& /*table*/, const Seg& seg, const IhPntI& edge) {
    if (edge.loop == -1 || edge.index == -1)
        return -1;
    Cur* c = LoopAtM(edge.loop);
    Seg* old = c ? c->SegAtM(edge.index) : nullptr;
    if (!old || old->Count() < 1 || seg.Count() < 1)
        return -1;
    const int a = old->Pnt(0), b = old->Pnt(old->Count() - 1);
    const int sa = seg.Pnt(0), sb = seg.Pnt(seg.Count() - 1);
    Seg* repl = nullptr;
    if (a == sa && b == sb) {
        repl = seg.Clone();
    } else if (a == sb && b == sa) {
        repl = seg.Clone();
        repl->Reverse();
    }
    if (repl) {
        // The copy exists before the old segment is deleted, so seg may even be the edge it
        // replaces.
        c->SegM().items[edge.index] = repl;
        delete old;
    }
    return -1;
}

// Drops collapsed segments, then loops left with none. The return value says whether segments were
// dropped; remove says whether the element has lost its outline.
bool FSurf::FixSingular(bool& remove) {
    remove = false;
    bool dropped = false;
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        if (!c)
            continue;
        if (c->DelSingularSegLeg())
            dropped = true;
        if (c->SegCount() == 0) {
            delete c;
            loops.items[i] = nullptr;
        }
    }
    bool any = false;
    for (int i = 0; i < loops.Count(); ++i)
        any = any || loops[i] != nullptr;
    // Holes cannot stand without loop 0. The slots are left uncompacted here, so the list may
    // still contain nulls when remove is set.
    if (!any || !loops[0]) {
        remove = true;
        return dropped;
    }
    // Closing the gaps keeps the order, so the outline stays at 0. Slots A, null, B become A, B,
    // B, and clearing the tail gives A, B, null with a count of 2, leaving no loop held twice.
    int k = 0;
    for (int i = 0; i < loops.Count(); ++i)
        if (loops.items[i])
            loops.items[k++] = loops.items[i];
    for (int i = k; i < loops.Count(); ++i)
        loops.items[i] = nullptr;
    loops.count = k;
    return dropped;
}

// False means the normal was fine and nothing changed. True means the outline was rotated to a
// start that works or, with bad set, that none was found.
bool FSurf::FixDegeneratedNorm(bool& bad) {
    bad = false;
    Vec3<double> n;
    if (CalcNorm(n))
        return false;
    const int cnt = EdgCount(0);
    if (cnt < 2) {
        bad = true;
        return true;
    }
    // The first start has already failed, so four edges need only three more tries.
    for (int k = 0; k < cnt - 1; ++k) {
        RotateOutline();
        if (CalcNorm(n))
            return true;
    }
    bad = true;
    return true;
}

bool FSurf::SubDivide(Container<Surf>& /*out*/, Pnts& /*table*/, Container<Segs>& /*shared*/,
                      const SurfTopo& /*topo*/, int /*count*/, double /*tol*/, int /*hint*/) {
    // Nothing is divided and the output stays untouched.
    return false;
}

// ---- picked points

namespace {

using CutRec = SegCutLeg<double>;

// The pieces of seg split at the kept parameters, their ends on the picked
// points; appended to the loop.
void SplitAtPicks(FSurf::Cur& loop, FSurf::Pnts& table, const FSurf::Seg& seg,
                  DynamicArray<Pair<double, int>>& kept) {
    // Pieces are matched to picks by position below, so the picks must be in parameter order.
    std::sort(kept.data, kept.data + kept.Count(),
              [](const Pair<double, int>& a, const Pair<double, int>& b) { return a.first < b.first; });
    CutSegLeg<double> cutter(seg, e_PAxis_Persp);
    for (int i = 0; i < kept.Count(); ++i) {
        CutRec r;
        r.t = kept[i].first;
        cutter.AddCutRaw(r, kept.Count());
    }
    Container<FSurf::Seg> pieces;
    const Interval got = seg.DivideLegacy(pieces, cutter.Cuts(), e_SegDivLeg(0));
    const int n = pieces.Count();
    // When the division fails the loop still gets the whole edge, as a copy because seg belongs to
    // the old loop.
    if (got.start < 0 || n == 0) {
        loop.MoveSegBB(seg.Clone(), 1);
        return;
    }
    // Both sides of a joint take the same picked point index, so neighbouring pieces stay
    // connected.
    auto setEnds = [&](int before, int after, int pnt) {
        FSurf::Seg* a = pieces[before];
        FSurf::Seg* b = pieces[after];
        if (a && a->Count() > 0) {
            a->PM(a->Count() - 1).pnt = pnt;
            a->PM(a->Count() - 1).state = 0;
        }
        if (b && b->Count() > 0) {
            b->PM(0).pnt = pnt;
            b->PM(0).state = 0;
        }
    };
    if (seg.closed) {
        // On a closed edge the joints wrap: with three pieces, pick 0 joins piece 2 to piece 0. A
        // single piece gets the pick at both its ends.
        for (int j = 0; j < n && j < kept.Count(); ++j)
            setEnds((j - 1 + n) % n, j, kept[j].second);
    } else {
        // On an open edge two picks give three pieces: pick 0 joins 0 to 1, pick 1 joins 1 to 2,
        // and the outer ends keep their points.
        for (int j = 1; j < n && j - 1 < kept.Count(); ++j)
            setEnds(j - 1, j, kept[j - 1].second);
    }
    for (int j = 0; j < n; ++j) {
        FSurf::Seg* s = pieces[j];
        // Cleared so that the piece has one holder once the loop takes it.
        pieces.items[j] = nullptr;
        if (!s)
            continue;
        s->RefreshP(table);
        s->RefreshNoPnt(table);
        s->RefreshBox();
        loop.MoveSegBB(s, n);
    }
}

}  // namespace

// Builds a new loop list beside the old one. Each list of picks must be ordered by edge index,
// because the cursor at only moves forward.
void FSurf::IncludePicks(Pnts& table, const LoopPicks& picks) {
    Loops next;
    const int nl = loops.Count();
    for (int i = 0; i < nl; ++i) {
        Cur* old = loops[i];
        const ObjectArray<PickAt>* lp = i < picks.Count() ? picks[i] : nullptr;
        if (!old || !lp || lp->Count() == 0) {
            // A loop without picks moves over as it is, empty slots included, so loop indices do
            // not shift.
            loops.items[i] = nullptr;
            next.Add(old, nl);
            continue;
        }
        auto* fresh = new Cur(&table);
        fresh->closed = old->closed;
        next.Add(fresh, nl);
        DynamicArray<Pair<double, int>> kept;
        int at = 0;
        for (int j = 0; j < old->SegCount(); ++j) {
            Seg* s = old->SegAtM(j);
            if (!s)
                continue;
            kept.Reset();
            while (at < lp->Count() && (*lp)[at].i < j)
                ++at;
            for (; at < lp->Count() && (*lp)[at].i == j; ++at) {
                const double t = (*lp)[at].obj.second.EdgT();
                // A pick naming no point of the table would leave the pieces'
                // ends on nothing.
                if (!table.IsPnt((*lp)[at].obj.first))
                    continue;
                // Only picks strictly inside the edge cut it; one at either end would leave a
                // piece of no length.
                if (t != s->StartT() && t != s->EndT() && t > s->StartT() && t < s->EndT())
                    kept.Add(Pair<double, int>(t, (*lp)[at].obj.first), 4);
            }
            if (kept.Count() == 0) {
                // An uncut segment is moved, not copied, so its old slot must let go of it.
                old->SegM().items[j] = nullptr;
                fresh->MoveSegBB(s, old->SegCount());
            } else {
                SplitAtPicks(*fresh, table, *s, kept);
            }
        }
        fresh->RefreshBox();
    }
    // The slots of moved loops are already null, so only replaced loops are still in the list
    // here.
    loops.Reset();
    for (int i = 0; i < next.Count(); ++i) {
        loops.Add(next.items[i], next.Count());
        next.items[i] = nullptr;
    }
}
