// Round points: the corner patch where rounded edges end at one model point.

#include <cmath>
#include <memory>

#include "geometry/curve/Element.h"
#include "geometry/mesh/Surface.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/offset/SegRef.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/PatchSurface.h"
#include "options/drawing/OffsetOpt.h"

namespace {

// Gives null for an index outside the list and for a shared edge that is not an REdg;
// AllocCornPatch counts both as edges without a round.
template <class T>
REdg<T>* RPntPatchEdg(Container<ShaEdg<T>>& edges, const FwdEdgI& f) {
    return f.index >= 0 && f.index < edges.Count() ? dynamic_cast<REdg<T>*>(edges[f.index]) : nullptr;
}

// The record on side s of the edge (0 its first surface, else its second).
template <class T>
const OSur<T>* RPntPatchRecord(const REdg<T>* e, int s) {
    // A null edge gives a null record, so the one-strip case below can ask about neighbours that
    // RPntPatchEdg refused.
    if (e == nullptr)
        return nullptr;
    return dynamic_cast<const OSur<T>*>(s == 0 ? e->srcA : e->srcB);
}

// The patch of e at its end d: the last for d 1, else the first.
template <class T>
int RPntPatchEnd(const REdg<T>& e, int d) {
    // With start 5 and count 3, d 1 gives 7 and d 0 gives 5. An empty interval gives start - 1 for
    // d 1, so the result needs a range check before it indexes the output.
    return d == 1 ? e.patchIntr.start + e.patchIntr.count - 1 : e.patchIntr.start;
}

// A collapsed edge of the patch is one point: where its references have no
// point, they take the one point any of them has, or one new point.
template <class T>
void RPntPatchJoinSingular(GridSurface<T>& s, NewPntCnt& cnt) {
    for (int e = 0; e < 4; ++e) {
        // Odd edges run along v and even ones along u, which sets how many control points lie on
        // the edge.
        const int n = (e & 1) ? s.CountV() : s.CountU();
        if (n < 2)
            continue;
        Vec3<T> first, p;
        int u = 0, v = 0;
        GridEdgPntToUV(u, v, s, e_AcwEdg4(e), 0);
        s.GridPC(u, v).CalcCp(first);
        const PRef<T>* named = nullptr;
        bool collapsed = true;
        for (int i = 0; i < n && collapsed; ++i) {
            GridEdgPntToUV(u, v, s, e_AcwEdg4(e), i);
            const PRef<T>& r = s.GridPC(u, v);
            r.CalcCp(p);
            // The tolerance grows with the distance from the origin: at length 99 it is 1e-10 *
            // 100 = 1e-8.
            collapsed = p.Dist(first) <= 1e-10 * (1 + first.Length());
            if (named == nullptr && r.pnt >= 0)
                named = &r;
        }
        if (!collapsed)
            continue;
        // Index and state travel together, since the state tells which numbering the index belongs
        // to.
        int pnt = -1, state = e_PRefState_NewPnt;
        if (named != nullptr) {
            pnt = named->pnt;
            state = named->state;
        }
        for (int i = 0; i < n; ++i) {
            GridEdgPntToUV(u, v, s, e_AcwEdg4(e), i);
            PRef<T>& r = s.GridPM(u, v);
            // A reference that already has a point keeps it, even where it differs from the one
            // found first.
            if (r.pnt >= 0)
                continue;
            // The number is taken at the first reference that lacks a point and reused for the
            // rest, so an edge whose references all have points uses none.
            if (pnt < 0)
                pnt = cnt.Take();
            r.pnt = pnt;
            r.state = state;
        }
    }
}

// Every control point of the patch is finite.
template <class T>
bool RPntPatchFinite(const GridSurface<T>& s) {
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            // The weight is tested too: a point with finite x, y and z but a broken weight still
            // fails.
            const Vec4<T> w = s.GridPC(u, v).CalcPw4();
            if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z) || !std::isfinite(w.w))
                return false;
        }
    return true;
}

}  // namespace

template <class T>
void RPnt<T>::AllocCornPatch(Container<RPnt>& pnts, NewPntCnt& cnt, DynamicArray<RemEdgTopo>& rem,
                             Container<Element<T>>& out, Points<T>& table, Edges& edges,
                             const RoundOpt& opt) {
    for (int q = 0; q < pnts.Count(); ++q)
        if (RPnt* P = pnts[q])
            P->AllocCornPatch(cnt, rem, out, table, edges, opt, edges.Count() > 0 ? edges.Count() : 1);
}

// Collects one round edge from each incident edge, picks the construction by how many were found
// and whether a corner round exists, then finishes every built surface along one path. The corner
// round enters the face loop last, whatever came of the patch.
template <class T>
void RPnt<T>::AllocCornPatch(NewPntCnt& cnt, DynamicArray<RemEdgTopo>& rem, Container<Element<T>>& out,
                             Points<T>& table, Edges& edges, const RoundOpt& opt, int grow) {
    using PS = PatchSurface<T>;
    using RefPtr = std::unique_ptr<SegRef>;
    // The section buffer is shared between calls; left filled, it would hand an earlier point's
    // sections to this one when no patch is built here.
    PS::SegUBuffM_Reset();
    const int n = incidEdgs.Count();
    if (n != 3 && n != 4)
        return;
    REdg<T>* E[4] = {nullptr, nullptr, nullptr, nullptr};
    int r[4] = {0, 0, 0, 0};
    bool has[4] = {false, false, false, false};
    RefPtr ref[4];
    int patched = 0;
    for (int k = 0; k < n; ++k) {
        E[k] = RPntPatchEdg(edges, incidEdgs[k]);
        r[k] = incidEdgs[k].reversed == 1 ? 1 : 0;
        if (E[k] == nullptr || !E[k]->HasPatches())
            continue;
        // The references keep the anticlockwise order of incidEdgs, which the patch builders
        // receive as their side order.
        ref[k].reset(E[k]->CalcAcwRoundSeg(out, r[k]));
        has[k] = ref[k] != nullptr && ref[k]->seg != nullptr;
        patched += has[k] ? 1 : 0;
    }
    const bool corner = HasCornRound();
    std::unique_ptr<SegRef> flat;
    if (corner)
        flat = std::make_unique<FlatSurEdgRef>(cornRound.Get(), e_FwdRev(0), faceNorm, 0);
    GridSurface<T>* surf = nullptr;
    if (n == 4) {
        if (patched == 4)
            surf = PS::RoundQuadPatchLeg(table, *ref[0], *ref[1], *ref[2], *ref[3], opt);
    } else if (patched == 3) {
        if (corner) {
            const SegRef* q[4] = {nullptr, nullptr, nullptr, nullptr};
            const SegRef* round[3] = {ref[0].get(), ref[1].get(), ref[2].get()};
            if (cornRoundPos >= 0 && cornRoundPos <= 2) {
                // The flat side goes in just before the second of its two edges, so the sides stay
                // in order round the point: cornRoundPos 1 gives ref 0, flat, ref 1, ref 2.
                for (int k = 0, j = 0; k < 4; ++k)
                    q[k] = k == cornRoundPos ? flat.get() : round[j++];
                surf = PS::RoundQuadPatchLeg(table, *q[0], *q[1], *q[2], *q[3], opt);
            }
        } else {
            surf = PS::RoundTriPatchLeg(table, *ref[0], *ref[1], *ref[2], opt);
        }
    } else if (patched == 2) {
        // The pair is chosen so that y follows x anticlockwise: (0, 1), (1, 2) or (2, 0). The
        // corner round can then stand between them as the middle side.
        const int x = has[0] && has[1] ? 0 : (has[2] && has[0] ? 2 : 1);
        const int y = x == 0 ? 1 : (x == 2 ? 0 : 2);
        if (corner) {
            surf = PS::RoundTriPatchLeg(table, *ref[x], *flat, *ref[y], opt);
        } else {
            // No surface is built here: the two strips' end patches are joined directly, along
            // edge 1 for a strip ending here with its last patch and edge 3 for one with its
            // first.
            const int px = RPntPatchEnd(*E[x], r[x]), py = RPntPatchEnd(*E[y], r[y]);
            Element<T>* a = px >= 0 && px < out.Count() ? out[px] : nullptr;
            Element<T>* b = py >= 0 && py < out.Count() ? out[py] : nullptr;
            if (a != nullptr && b != nullptr &&
                Element<T>::WeldEdg(cnt, *a, *b, SurfEtp{px, 0, r[x] == 1 ? 1 : 3, 0},
                                    SurfEtp{py, 0, r[y] == 1 ? 1 : 3, 1}) > 0) {
                // Edge curves cached before the weld would keep the old points.
                for (Element<T>* w : {a, b})
                    if (auto* sw = dynamic_cast<Surface<T>*>(w))
                        sw->edgSegs.Reset();
            }
        }
    } else if (patched == 1 && !corner) {
        // k is the one edge with a round, a and b the next two anticlockwise; k 2 gives a 0 and b
        // 1.
        const int k = has[0] ? 0 : (has[1] ? 1 : 2);
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        // S is the record on the side of a that follows it anticlockwise, the side
        // AllocBoundAndCornRound also reads for the face between two edges. R takes the opposite
        // side choice for b, so both describe the wedge between a and b, across from the strip.
        const OSur<T>* S = RPntPatchRecord(E[a], r[a]);
        const OSur<T>* R = RPntPatchRecord(E[b], r[b] == 1 ? 0 : 1);
        if (const BaseSeg<T>* G = E[k]->FindRoundSeg(out, r[k]); G != nullptr && S != nullptr && R != nullptr)
            OSur<T>::CalcCornRoundElemOut(rem, out, table, S, R, *G, pntI);
    }
    // The patch's inner sections, kept for drawing; a refused patch still
    // leaves them.
    Container<BaseSeg<T>>& U = PS::SegUBuffM();
    // The first and last sections are the patch's own borders and are left out: of five, sections
    // 1 to 3 are kept.
    if (U.Count() > 2)
        U.ExcludeIntr(patchIsoSegs, Interval(1, U.Count() - 2));
    // A patch spanned from a broken round edge is left out.
    if (surf != nullptr && !RPntPatchFinite(*surf)) {
        // The surface belongs to this method until out takes it. Refusing it here, before any
        // point is numbered, leaves cnt without unused numbers from it.
        delete surf;
        surf = nullptr;
    }
    if (surf != nullptr) {
        // Must precede AllocNewPntNoPnt, which would otherwise number the coincident references of
        // a collapsed edge before they could share one point.
        RPntPatchJoinSingular(*surf, cnt);
        surf->AllocNewPntNoPnt(cnt);
        // Set before the add, while the count still equals the position the patch is about to
        // take.
        surf->elemIndex = out.Count();
        out.Add(surf, grow > 0 ? grow : 1);
        patchI = out.Count() - 1;
        surf->AllocIso(1);
    }
    // The rails were cropped for the round: the face follows them even when
    // no patch could be built. Removals listed for the face before the round
    // went in still name their edges.
    if (!corner)
        return;
    const int at = InsertCornSeg(out);
    if (at < 0)
        return;
    // The insertion moved edges from at onward up by one: with at 3, a removal of edge 3 now names
    // 4, while edge 2 stays. This has to happen before another point inserts into the same loop
    // and shifts it again.
    for (int i = 0; i < rem.Count(); ++i)
        if (rem[i].elem == faceEtp[0] && rem[i].loop == faceEtp[1] && rem[i].edge >= at)
            ++rem[i].edge;
}

// The class instantiation in RPntCorn.cpp sees only the declarations of these two overloads, so
// each is instantiated here beside its body.
template void RPnt<double>::AllocCornPatch(Container<RPnt<double>>&, NewPntCnt&, DynamicArray<RemEdgTopo>&,
                                           Container<Element<double>>&, Points<double>&,
                                           Container<ShaEdg<double>>&, const RoundOpt&);
template void RPnt<double>::AllocCornPatch(NewPntCnt&, DynamicArray<RemEdgTopo>&, Container<Element<double>>&,
                                           Points<double>&, Container<ShaEdg<double>>&, const RoundOpt&, int);
