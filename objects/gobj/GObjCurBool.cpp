// New curves combined with an object's curves in the plane of a UCS: cut
// against each other, then by mode the pieces kept (add and subtract by the
// regions of the layer's loops) or every piece (intersect, cut).

#include <algorithm>
#include <cmath>

#include "geometry/loops/Curs.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

constexpr f_CutCurFlag kPieceFlags = f_CutCurFlag_NewCur;

// The one curve of a set when it is a single closed curve.
Cur* SingleRing(const Curs& set) {
    Cur* ring = nullptr;
    for (int j = 0; j < set.CurCount(); ++j)
        if (Cur* c = set.CurAt(j)) {
            if (ring)
                return nullptr;
            ring = c;
        }
    return ring && ring->closed ? ring : nullptr;
}

// Own pieces inside a closed cutter are gone (added over or cut out); so are
// the own curves the cutter encloses whole, which the caller removes.
void DropInsideRing(Curs& pieces, DynamicArray<int>* affected, Curs& own, const DynamicArray<int>& uncut,
                    Cur& ring, double tol, e_PAxis axis) {
    DynamicArray<int> inside;
    for (int j = 0; j < pieces.CurCount(); ++j)
        if (Cur* c = pieces.CurAt(j); c && c->IsCurveInsideLoop(ring, tol, axis))
            inside.Add(j, 4);
    pieces.CurList.Delete(inside);
    if (!affected)
        return;
    for (int k = 0; k < uncut.Count(); ++k)
        if (Cur* c = own.CurAt(uncut[k]); c && c->IsCurveInsideLoop(ring, tol, axis))
            affected->Add(uncut[k], 4);
}

// Adding keeps the cutter's pieces outside the regions, subtracting those
// inside: a piece enclosed by an odd count of loops (one more when
// subtracting) goes.
void KeepCutterSide(Curs& cutterPieces, Curs& loops, bool sub, double tol, e_PAxis axis) {
    DynamicArray<int> count, drop;
    cutterPieces.CalculateInsideLoopCurs(count, loops, tol, axis);
    for (int j = 0; j < count.Count(); ++j)
        if (((count[j] + (sub ? 1 : 0)) & 1) != 0)
            drop.Add(j, 4);
    cutterPieces.CurList.Delete(drop);
}

// Inside an odd count of the set's closed curves, seen along axis.
bool IsInsideOdd(const Vec3<double>& p, Curs& set, double tol, e_PAxis axis) {
    bool in = false;
    for (int j = 0; j < set.CurCount(); ++j) {
        Cur* c = set.CurAt(j);
        if (!c || !c->closed)
            continue;
        c->IniCutCur();
        if (c->cutCur->IsPntInsideBB_leg(p, axis, tol))
            in = !in;
    }
    return in;
}

// A common piece stays where it bounds the result: the regions joined with
// (or less) the cutter's inside. Tested a little to either side of its
// middle, in the UCS plane. Whether its ends meet kept pieces decides
// nothing: a side shared with the cutter stays on the outline whatever the
// order of the pieces, and one the cutter takes away leaves no spur.
void DropInnerCommon(Curs& common, Curs& loops, Curs& cutter, bool sub, double tol, const CSys<double>& ucs,
                     e_PAxis axis) {
    auto inResult = [&](const Vec3<double>& p) {
        const bool old = IsInsideOdd(p, loops, tol, axis), cut = IsInsideOdd(p, cutter, tol, axis);
        return sub ? old && !cut : old || cut;
    };
    DynamicArray<int> drop;
    for (int i = 0; i < common.CurCount(); ++i) {
        Cur* h = common.CurAt(i);
        const BaseSeg<double>* s = h && h->SegCount() > 0 ? h->SegAt(h->SegCount() / 2) : nullptr;
        if (!s)
            continue;
        BRay3<double> r;
        s->CalcTan(r, (s->StartT() + s->EndT()) / 2);
        Vec3<double> side = ucs.K.Cross(r.d);
        const double len = side.Length();
        if (!(len > 1e-10))
            continue;
        if (!h->box.set)
            h->RefreshBox();
        const double step = 4 * tol + 1e-6 * (h->box.max - h->box.min).Length();
        side = side * (step / len);
        if (inResult(r.o + side) == inResult(r.o - side))
            drop.Add(i, 4);
    }
    common.CurList.Delete(drop);
}

void AppendPieces(Curs& out, const Curs& pieces) {
    if (pieces.CurCount() == 0)
        return;
    Remap<double> remap(*out.PntStore, *pieces.PntStore, e_RemapMode_Leg);
    for (int j = 0; j < pieces.CurCount(); ++j)
        if (const Cur* c = pieces.CurAt(j))
            out.AddCurEx(remap, *c, pieces.CurCount());
}

// Modes 1 and 2 after the cuts: the own curves' pieces, the cutter's, and
// the pieces common to both sorted into what the outline keeps.
void CombineRegions(Curs& out, DynamicArray<int>* affected, Curs& own, Curs& loops, Curs& cutter, bool sub,
                    double tol, const CSys<double>& ucs, e_PAxis axis) {
    DynamicArray<int> uncut;
    own.ExportUnCutsCurI(uncut);
    Curs ownPieces, cutterPieces, common;
    own.DivideCutCurs(ownPieces, true, kPieceFlags, tol);
    cutter.DivideCutCurs(cutterPieces, false, kPieceFlags, tol);
    ownPieces.ExludeEqualCurs(common, cutterPieces, tol);
    if (Cur* ring = SingleRing(cutter))
        DropInsideRing(ownPieces, affected, own, uncut, *ring, tol, axis);
    KeepCutterSide(cutterPieces, loops, sub, tol, axis);
    DropInnerCommon(common, loops, cutter, sub, tol, ucs, axis);
    AppendPieces(out, ownPieces);
    AppendPieces(out, common);
    AppendPieces(out, cutterPieces);
}

// Distance from p to the nearest place of c (a line's foot held to the
// segment); infinite when no segment has a foot.
double DistToCur(const Cur& c, const Vec3<double>& p, double bound) {
    double best = HUGE_VAL;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        BaseSeg<double>::CutT foot;
        if (!s || !s->IteratePnt(foot, p, bound, 0))
            continue;
        Vec3<double> q;
        s->CalcPnt(q, std::clamp(foot.t, s->StartT(), s->EndT()));
        best = std::min(best, (q - p).Length());
    }
    return best;
}

// Every sample of a lies on b within tol (each segment's ends and seven
// places between).
bool RunsAlong(const Cur& a, const Cur& b, double tol) {
    constexpr int kSamples = 8;
    // Feet are searched over the whole curve: a near bound leaves a spline's
    // search short of the foot.
    const double bound = (b.box.max - b.box.min).Length() + tol;
    for (int j = 0; j < a.SegCount(); ++j) {
        const BaseSeg<double>* s = a.SegAt(j);
        if (!s)
            return false;
        for (int k = 0; k < kSamples; ++k) {
            Vec3<double> p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * k / kSamples);
            if (!(DistToCur(b, p, bound) <= tol))
                return false;
        }
    }
    return true;
}

// Two closed curves are one outline, whatever point each starts at and
// whichever way round each runs.
bool IsSameOutline(Cur& a, Cur& b, double tol) {
    if (!a.closed || !b.closed || a.SegCount() == 0 || b.SegCount() == 0)
        return false;
    if (!a.box.set)
        a.RefreshBox();
    if (!b.box.set)
        b.RefreshBox();
    // The boxes hold the control points, which differ with the start.
    if (!a.box.IsBoxOverlap(b.box, 2 * tol))
        return false;
    return a.IsCurveEqual(b, tol) || (RunsAlong(a, b, tol) && RunsAlong(b, a, tol));
}

// The new closed curves that repeat a closed curve of own add nothing:
// rest gets the others, repeated the own curves they repeat. False when
// none repeats (rest is then not filled).
bool SplitRepeats(Curs& rest, DynamicArray<int>& repeated, Curs& cutter, Curs& own, double tol) {
    DynamicArray<bool> again;
    again.ReAlloc(cutter.CurCount());
    bool any = false;
    for (int j = 0; j < cutter.CurCount(); ++j) {
        again[j] = false;
        Cur* c = cutter.CurAt(j);
        for (int k = 0; c && k < own.CurCount() && !again[j]; ++k)
            if (Cur* o = own.CurAt(k); o && IsSameOutline(*c, *o, tol)) {
                again[j] = true;
                repeated.Add(k, 4);
            }
        any = any || again[j];
    }
    if (!any)
        return false;
    Remap<double> remap(*rest.PntStore, *cutter.PntStore, e_RemapMode_Leg);
    for (int j = 0; j < cutter.CurCount(); ++j)
        if (const Cur* c = cutter.CurAt(j); c && !again[j])
            rest.AddCurEx(remap, *c, cutter.CurCount());
    return true;
}

}  // namespace

void GObj::RT_CURS_bool(Curs& out, DynamicArray<int>* affected, Curs& loops, Curs& cutter, e_RTBOOL mode,
                        double tol, const CSys<double>& ucs, VectorArray<Vec3<double>, double>* cutPnts) {
    if (cutPnts)
        cutPnts->ReAlloc(0);
    if (affected)
        affected->ReAlloc(0);
    Curs none;
    Curs& own = m_geom ? m_geom->curs : none;
    // Pieces written into a set being read would be read again.
    if (mode < e_RTBOOL_Add || mode > e_RTBOOL_Cut || !IsCurBoolTol(tol) || &out == &loops ||
        &out == &cutter || &out == &own || &cutter == &own)
        return;
    const e_PAxis axis = CalcCSysPlaneAxis(ucs);
    const int first = out.CurCount();
    // A new outline that repeats one of the layer's adds nothing to it and
    // takes it away when subtracted: cut against it, the two would leave
    // each other's pieces out (nothing written) or both in (two copies).
    Curs rest;
    DynamicArray<int> repeated;
    const bool regions = mode == e_RTBOOL_Add || mode == e_RTBOOL_Sub;
    Curs& cut = regions && SplitRepeats(rest, repeated, cutter, own, tol) ? rest : cutter;
    Container<Index> shared;
    own.CutCursCurs(shared, cut, tol, axis);
    if (affected)
        own.ExportCutsCurI(*affected);
    if (regions) {
        if (affected && mode == e_RTBOOL_Sub)
            for (int k = 0; k < repeated.Count(); ++k)
                affected->Add(repeated[k], 4);
        if (cut.CurCount() > 0)
            CombineRegions(out, affected, own, loops, cut, mode == e_RTBOOL_Sub, tol, ucs, axis);
    } else {
        if (cutPnts)
            cutter.ExportCutPoints(*cutPnts, nullptr);
        if (mode == e_RTBOOL_Int)
            cutter.DivideCutCurs(out, false, kPieceFlags, tol);
        cutter.ResetCuts();
        own.DivideCutCurs(out, true, kPieceFlags, tol);
    }
    own.ResetCuts();
    out.WeldEnds(first, tol);
}
