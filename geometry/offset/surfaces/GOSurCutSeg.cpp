// Cut segments of the grid offset record: the cuts of each cut index joined
// across the surface by reshaping the nearest cross iso curve, then the cut
// segments of both directions crossed and divided at their crossings.

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/intersect/SegCutEdg.h"
#include "geometry/intersect/SegCutEdgDivideIso.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/OIso.h"

namespace {

// The search tolerance of a crossing doubles from the given tolerance up to
// the cut segment's box diagonal; a floor keeps it growing and a cap bounds
// the passes whatever the box.
constexpr double kCutSegTolFloor = 1e-10;
constexpr int kCutSegMaxDoublings = 64;

}  // namespace

template <class T>
void GOSur<T>::AllocCutSegSide(Container<Seg>& out, DynamicArray<Range<T>>& ranges,
                               const ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                               const Container<Seg>& cross, const KnotIso<T>& posIso,
                               const KnotIso<T>& posCross) {
    out.Reset();
    ranges.Reset();
    const int m = isos.Count();
    if (m < 1 || cuts.Count() != m || posIso.Count() < m || cross.Count() < 1)
        return;
    const int nc = cuts[0].Count();
    // Every iso curve must hold the cuts read from it: a shorter list would
    // be read past its end, so the direction gets no cut segments.
    for (int k = 1; k < m; ++k)
        if (cuts[k].Count() != nc)
            return;
    out.ReAllocMem(nc);
    ranges.ReAllocMem(nc);
    DynamicArray<Vec3<T>> pts;
    DynamicArray<T> params;
    for (int j = 0; j < nc; ++j) {
        pts.Reset();
        params.Reset();
        Range<T> rg(std::numeric_limits<T>::max(), -std::numeric_limits<T>::max());
        for (int k = 0; k < m; ++k) {
            const CutT& c = cuts[k][j];
            pts.Add(c.pnt, m);
            params.Add(posIso[k], m);
            rg.low = std::min(rg.low, c.t);
            rg.high = std::max(rg.high, c.t);
        }
        const T mid = (rg.low + rg.high) / T(2);
        int near = ArrayFindNearest(posCross, mid);
        near = std::min(near, cross.Count() - 1);
        Seg* s = near >= 0 && cross[near] ? OIso<T>::TransferSegIso(*cross[near], pts, &params) : nullptr;
        out.Add(s, nc);
        ranges.Add(rg, nc);
    }
}

template <class T>
void GOSur<T>::AllocCutSeg() {
    const GridSurface<T>& s = Src();
    // u side: cuts of the u iso curves (standing at the v iso parameters),
    // reshaping a v iso curve (standing at a u iso parameter).
    AllocCutSegSide(cutSegU, cutRangeU, isoCutsU, isoSegU, isoSegV, s.isoV, s.isoU);
    AllocCutSegSide(cutSegV, cutRangeV, isoCutsV, isoSegV, isoSegU, s.isoU, s.isoV);
}

template <class T>
bool GOSur<T>::AllocDivCutSeg(NewPntCnt& cnt, double tol) {
    using Rec = SegCutEdg<T>;
    if (!(tol >= kCutSegTolFloor))
        tol = kCutSegTolFloor;
    for (Seg* s : cutSegV)
        if (s == nullptr)
            return true;
    for (Seg* s : cutSegU)
        if (s == nullptr)
            return true;
    Container<Rec> recV, recU;
    for (Seg* s : cutSegV)
        recV.Add(new Rec(s), cutSegV.Count());
    for (Seg* s : cutSegU)
        recU.Add(new Rec(s), cutSegU.Count());
    for (Rec* ra : recV) {
        const Vec3<T> size = ra->Box().Size();
        const T diag = size.Length();
        for (Rec* rb : recU) {
            // Each pair is met on its own records, so that the crossing kept
            // is this pair's first whatever the lists already hold.
            Rec a(ra->seg), b(rb->seg);
            T f = 1;
            int found = 0;
            for (int pass = 0; pass <= kCutSegMaxDoublings; ++pass) {
                found = Rec::IntersectSeg_leg(cnt, a, b, false, e_PAxis_Persp, T(f * tol), T(tol));
                if (found > 0 || !(T(2) * f * T(tol) <= diag))
                    break;
                f *= 2;
            }
            if (found < 1 || a.cuts.Count() < 1)
                continue;
            const CutT& ca = *a.cuts[0];
            const CutT* cb = nullptr;
            for (const CutT* c : b.cuts)
                if (c->shaPnt.index == ca.shaPnt.index && c->shaPnt.kind == ca.shaPnt.kind) {
                    cb = c;
                    break;
                }
            if (cb == nullptr)
                cb = b.cuts[0];
            ra->InsertFootCutSort(new CutT(ca), 4u);
            rb->InsertFootCutSort(new CutT(*cb), 4u);
        }
    }
    Rec::WeldCutsShaPnt(recV, recU);
    if (cutSegV.Count() > 0)
        DivideGSurIsoCuts(divCutSegV, cutSegV, recV);
    if (cutSegU.Count() > 0)
        DivideGSurIsoCuts(divCutSegU, cutSegU, recU);
    return true;
}

template void GOSur<double>::AllocCutSegSide(Container<Seg>&, DynamicArray<Range<double>>&,
                                             const ObjectArray<CutList>&, const Container<Seg>&,
                                             const Container<Seg>&, const KnotIso<double>&,
                                             const KnotIso<double>&);
template void GOSur<double>::AllocCutSeg();
template bool GOSur<double>::AllocDivCutSeg(NewPntCnt&, double);
