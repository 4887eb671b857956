// The surfaces of edge rounding: the strip along a rounded edge and the
// corner patches where three or four rounded edges meet, built through curve
// networks in the per-thread buffers.

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/offset/surfaces/OIso.h"
#include "geometry/offset/SegRef.h"
#include "geometry/surface/patch/PatchSurface.h"
#include "geometry/surface/patch/PatchSurfaceKind.h"
#include "options/drawing/OffsetOpt.h"

namespace {

using RefPtr = std::unique_ptr<SegRef>;

// Folding segments through this in turn gives the greatest enum value among them, so the result
// depends on the order in which e_SegType lists its kinds. A tie keeps k.
template <class T>
e_SegType Higher(e_SegType k, const BaseSeg<T>& s) {
    return s.SegType() > k ? s.SegType() : k;
}

// The angle between two unit directions leaving one corner.
double CornerAngle(const Vec3<double>& a, const Vec3<double>& b) {
    // Rounding can push the dot product of two parallel unit vectors just past 1, where acos
    // returns NaN. Every comparison with NaN is false, so the choice of the smallest corner in
    // RoundTriPatchLeg would go wrong without the clamp.
    return std::acos(std::clamp(a.Dot(b), -1.0, 1.0));
}

// A refusal: the segment buffers emptied, so that nothing of the call stays.
template <class T>
GridSurface<T>* RoundPatchRefused() {
    PatchSurface<T>::SegUBuffM_Reset();
    PatchSurface<T>::SegVBuffM_Reset();
    return nullptr;
}

}  // namespace

// The rails become the first and last rows of U and the sections the columns of V, one section per
// rail0.TpCount(). The rows between are the rails carried over to points taken from the sections.
template <class T>
GridSurface<T>* PatchSurface<T>::CreateEdgRoundLeg(Points<T>& table, const Seg& rail0, const Seg& rail1,
                                                   const Segs& sections) {
    const int n = rail0.TpCount();
    if (sections.Count() < 1 || !sections[0])
        return nullptr;
    const int m = sections[0]->TpCount();
    // Rows 1 and 2 are the only inner rows built below, which is why m stops at 4: m = 2 uses the
    // rails alone, 3 adds row 1, and 4 adds rows 1 and 2.
    if (m < 2 || m > 4 || rail0.Count() != rail1.Count() || sections.Count() != n)
        return nullptr;
    // Every section must give a full row of the network.
    for (int k = 0; k < n; ++k)
        if (!sections[k] || sections[k]->TpCount() != m)
            return nullptr;

    // The buffers are shared by every build on this thread, so they are emptied before use. The
    // refusals above come before this point and leave them untouched.
    Segs& U = SegUBuffM_Reset();
    Segs& V = SegVBuffM_Reset();
    // Starting from e_SegType_BSpline keeps the common kind from falling below it, however simple
    // the rails and sections are.
    e_SegType kind = Higher(Higher(e_SegType_BSpline, rail0), rail1);
    kind = patchsurf_detail::HighestKind(sections, kind);

    for (int k = 0; k < n; ++k) {
        Seg* s = Seg::CloneSegType(*sections[k], kind, e_FwdRev(0));
        if (!s)
            return RoundPatchRefused<T>();
        V.Add(s, n);
    }
    // Row l: where each section's basis function l peaks.
    DynamicGrid<Vec3<T>> pts;
    // One row per basis function and one column per section: with m = 3 and 5 sections, pts[1]
    // holds the 5 middle points.
    pts.Alloc(m, n);
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < m; ++l)
            V[k]->CalcPnt(pts[l][k], V[k]->Calc5IsoT(l));

    // The empty slots let the rows be placed by index, since the last rail goes in before the
    // inner rows exist.
    for (int l = 0; l < m; ++l)
        U.Add(nullptr, m);
    Seg* first = Seg::CloneSegType(rail0, kind, e_FwdRev(0));
    Seg* last = Seg::CloneSegType(rail1, kind, e_FwdRev(0));
    // Both clones are stored before either is tested, so when just one fails the other is already
    // in U and the refusal clears it too.
    U.Replace(first, 0);
    U.Replace(last, m - 1);
    if (!first || !last)
        return RoundPatchRefused<T>();
    if (m >= 3) {
        Seg* s = OIso<T>::TransferSegIso(*first, pts, 1, nullptr);
        if (!s)
            return RoundPatchRefused<T>();
        U.Replace(s, 1);
    }
    // Each inner row is derived from the rail next to it: row 1 from the first, row 2 from the
    // last.
    if (m == 4) {
        Seg* s = OIso<T>::TransferSegIso(*last, pts, 2, nullptr);
        if (!s)
            return RoundPatchRefused<T>();
        U.Replace(s, 2);
    }
    const bool rational = patchsurf_detail::AnyRational(U) || patchsurf_detail::AnyRational(V);
    GSur* out = patchsurf_detail::FillNew(table, rational, [&](auto& s) { return s.AllocPatchIso(U, V); });
    return out ? out : RoundPatchRefused<T>();
}

// The four references run head to tail round the patch. The opposite pair holding the longest side
// becomes the rails, the other pair the start and end sections.
template <class T>
template <class O>
GridSurface<T>* PatchSurface<T>::RoundQuadPatchLeg(Points<T>& table, const SegRef& r0, const SegRef& r1,
                                                   const SegRef& r2, const SegRef& r3, const O& opt) {
    const SegRef* refs[4] = {&r0, &r1, &r2, &r3};
    T len[4];
    for (int i = 0; i < 4; ++i) {
        if (!refs[i]->seg)
            return nullptr;
        len[i] = refs[i]->seg->CalcIsoLength();
    }
    // The longest of the first three; ties keep the lower index.
    int longest = 0;
    if (len[1] > len[0])
        longest = 1;
    if (len[2] > len[longest])
        longest = 2;
    RefPtr start, end, rail0, rail1;
    // r3 must be strictly longer to win. Lengths 4, 2, 3, 4 give longest = 0 and keep r0 and r2 as
    // rails; lengths 2, 3, 2, 3 give longest = 1 and make r3 and r1 the rails.
    if (!(len[3] > len[longest]) && longest != 1) {
        // One side of each pair is reversed so that both rails run from the start section to the
        // end section, and both sections run from rail0 to rail1.
        start.reset(r1.Clone());
        end.reset(r3.CloneRev());
        rail0.reset(r0.CloneRev());
        rail1.reset(r2.Clone());
    } else {
        start.reset(r0.Clone());
        end.reset(r2.CloneRev());
        rail0.reset(r3.CloneRev());
        rail1.reset(r1.Clone());
    }
    return RoundQuadPatchIsoULeg(table, *start, *end, *rail0, *rail1, opt);
}

// Here U holds the sections and V the two rails, the reverse of CreateEdgRoundLeg. The outer
// sections are the given ones; those between are rounds computed from the two rails.
template <class T>
template <class O>
GridSurface<T>* PatchSurface<T>::RoundQuadPatchIsoULeg(Points<T>& table, const SegRef& start,
                                                       const SegRef& end, const SegRef& rail0,
                                                       const SegRef& rail1, const O& opt) {
    if (!start.seg || !end.seg || !rail0.seg || !rail1.seg)
        return nullptr;
    const int n = rail0.seg->TpCount();
    // One cross section per distinct control point of either rail.
    if (n < 2 || rail1.seg->TpCount() != n)
        return nullptr;
    e_SegType kind = Higher(Higher(start.seg->SegType(), *end.seg), *rail0.seg);
    kind = Higher(kind, *rail1.seg);

    Segs& U = SegUBuffM_Reset();
    Segs& V = SegVBuffM_Reset();
    U.Add(Seg::CloneSegType(*start.seg, kind, start.rev), n);
    // Rails with 5 points give three rounds, j = 1 to 3; with 2 points the loop adds none.
    for (int j = 1; j + 1 < n; ++j)
        U.Add(opt.CalcRoundSeg(rail0.CalcPerpOut(j), rail1.CalcPerpOut(j), kind), n);
    U.Add(Seg::CloneSegType(*end.seg, kind, end.rev), n);
    // A round that cannot be built leaves the network without a section.
    for (int j = 0; j < n; ++j)
        if (!U[j])
            return RoundPatchRefused<T>();
    V.Add(Seg::CloneSegType(*rail0.seg, kind, rail0.rev), 2);
    V.Add(Seg::CloneSegType(*rail1.seg, kind, rail1.rev), 2);
    if (!V[0] || !V[1])
        return RoundPatchRefused<T>();
    // Where each section meets the first rail (row 0) and the second (row 1).
    DynamicGrid<Vec3<T>> cross;
    // This relies on each section running from rail0 to rail1: its first point goes to row 0, its
    // last to row 1.
    cross.Alloc(2, n);
    for (int j = 0; j < n; ++j) {
        const Seg& s = *U[j];
        s.CalcPnt(cross[0][j], s.Calc5IsoT(0));
        s.CalcPnt(cross[1][j], s.Calc5IsoT(s.Count() - 1));
    }
    GSur* out = patchsurf_detail::FillNew(table, kind == e_SegType_Nurbs, [&](auto& s) {
        return s.AllocPatchRefine(U, V, cross, 1e-10, true);
    });
    return out ? out : RoundPatchRefused<T>();
}

template <class T>
template <class O>
GridSurface<T>* PatchSurface<T>::RoundTriPatchLeg(Points<T>& table, const SegRef& r0, const SegRef& r1,
                                                  const SegRef& r2, const O& opt) {
    if (!r0.seg || !r1.seg || !r2.seg)
        return nullptr;
    // a0 lies between r0 and r1, a1 between r1 and r2, a2 between r2 and r0.
    const T a0 = CornerAngle(r0.EndInNorm(), r1.StartInNorm());
    const T a1 = CornerAngle(r1.EndInNorm(), r2.StartInNorm());
    const T a2 = CornerAngle(r2.EndInNorm(), r0.StartInNorm());
    const T c = a0 > a1 ? a1 : a0;
    // The corner of the smallest angle becomes the apex of a collapsed quad:
    // the reference leaving it (reversed) and the one arriving there are the
    // rails, the opposite one the start section.
    const SegRef* leaving = &r2;
    const SegRef* arriving = &r1;
    const SegRef* opposite = &r0;
    // Angles of 60, 90 and 50 degrees give c = 60, and a2 puts the apex between r2 and r0. Three
    // equal angles fall to the second branch, between r0 and r1. The initial values serve the case
    // where a1 is smallest.
    if (a2 < c) {
        leaving = &r0, arriving = &r2, opposite = &r1;
    } else if (a0 <= a1) {
        leaving = &r1, arriving = &r0, opposite = &r2;
    }
    PntPos<T> apex;
    apex.AllocCp(leaving->StartPnt());
    // The end section is made from the opposite side, collapsed at the apex, so that three sides
    // fill a four-sided network.
    std::unique_ptr<Seg> collapsed(opposite->seg->CloneSingular(apex));
    if (!collapsed)
        return nullptr;
    collapsed->RefreshBox();
    RefPtr start(opposite->Clone());
    // This reference points at the segment owned by collapsed, which therefore has to live until
    // the call below returns.
    const SegRef end(collapsed.get(), e_FwdRev(0));
    // Reversing the leaving side makes both rails start at the ends of the opposite side and
    // finish at the apex.
    RefPtr rail0(leaving->CloneRev());
    RefPtr rail1(arriving->Clone());
    // The two rails still need equal TpCount() values, or the call returns null.
    return RoundQuadPatchIsoULeg(table, *start, end, *rail0, *rail1, opt);
}

// The template bodies are in this source file, so other sources can link only to the
// instantiations listed here.
template GridSurface<double>* PatchSurface<double>::CreateEdgRoundLeg(Points<double>&, const BaseSeg<double>&,
                                                                      const BaseSeg<double>&,
                                                                      const Container<BaseSeg<double>>&);
// An options type other than RoundOpt would need its own instantiations of these three methods.
template GridSurface<double>* PatchSurface<double>::RoundQuadPatchLeg(Points<double>&, const SegRef&,
                                                                      const SegRef&, const SegRef&,
                                                                      const SegRef&, const RoundOpt&);
template GridSurface<double>* PatchSurface<double>::RoundQuadPatchIsoULeg(Points<double>&, const SegRef&,
                                                                          const SegRef&, const SegRef&,
                                                                          const SegRef&, const RoundOpt&);
template GridSurface<double>* PatchSurface<double>::RoundTriPatchLeg(Points<double>&, const SegRef&,
                                                                     const SegRef&, const SegRef&,
                                                                     const RoundOpt&);
