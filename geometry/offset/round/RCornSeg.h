/*
 * Gives a corner its two segments and builds the round between its cuts. The segments come from
 * model edges, from the caller or from indices already in the container, and corners refer to them
 * by index, which lets neighbours share one. The round is computed from the start and end cuts, so
 * the cuts must be placed before it is asked for; a limit cut takes the place of a setback. The
 * round between two rays follows the same path with a temporary corner whose cuts span both
 * segments.
 */
#pragma once
// Bodies of a round corner's segments, its round segment and its drawing
// (RCorn.h), and of the round between two rays of the round options.
// Included only by RCorn.cpp.

#include <cmath>
#include <memory>

#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/round/RCorn.h"
#include "view/Vpt.h"

namespace rcorn_detail {

// Tangent rays closer to parallel than this meet nowhere.
inline constexpr double kParallelAngle = 0.001;

// Two directions that are not parallel within the angle.
template <class T>
bool IsTurn(const Vec3<T>& a, const Vec3<T>& b) {
    // The cross product has length |a||b| sin(angle), so the directions need not be unit vectors.
    // Opposite directions count as parallel, and a zero direction gives 0 > 0, which is false.
    return a.Cross(b).Length() > std::sin(T(kParallelAngle)) * a.Length() * b.Length();
}

// The corner's projection onto the tangent ray r, scaled by b from r's
// origin: the inner handle of a blend.
template <class T>
Vec3<T> BlendHandle(const BRay3<T>& r, const Vec3<T>& corner, T b) {
    // A ray without direction yields its own origin instead of a division by zero. With origin
    // (3,0,0), direction (2,0,0) and corner (4,0,0), f is 2 / 4 = 0.5; b = 1 lands on the corner
    // and b = 0.5 on (3.5,0,0).
    const T uu = r.d.Dot(r.d);
    const T f = uu == 0 ? T(0) : (corner - r.o).Dot(r.d) / uu;
    return r.o + r.d * (f * b);
}

// A new segment of kind equal to the Bezier through pts; null when the kind
// cannot take it.
template <class T>
BaseSeg<T>* BezierOfKind(const DynamicArray<Vec3<T>>& pts, e_SegType kind) {
    // The degree is one less than the number of points: three give a quadratic, four a cubic.
    const BSplineSegment<T> bez(pts, e_p(pts.Count() - 1), false);
    return BaseSeg<T>::CloneSegType(bez, kind, e_FwdRev(0));
}

}  // namespace rcorn_detail

template <class T>
bool RCorn<T>::AllocSeg(const Container<RCorn>& corns, const Nurbs<T>& model, const PntTopo& pt) {
    // All range tests come before the first assignment, and the element is checked before it is
    // dereferenced, so a refused point leaves the corner unchanged.
    if (pt.elem < 0 || pt.elem >= model.elems.Count() || model.elems[pt.elem] == nullptr)
        return false;
    const Element<T>& el = *model.elems[pt.elem];
    if (pt.loop < 0 || pt.loop >= el.IhCount() || pt.edge < 0 || pt.edge >= el.EdgCount(pt.loop))
        return false;
    const EdgTopo edge{pt.elem, pt.loop, pt.edge};
    if (pt.pnt < 0 || pt.pnt >= el.EdgPntCount(edge))
        return false;
    cornPnt = el.PC(pt).CalcCp();
    etpIn = edge;
    etpOut = edge;
    // Both start as the picked edge, and only etpIn moves one edge back in the loop: a pick on
    // edge 2 has edge 1 coming in.
    el.IterIhEdgRev(etpIn);
    // A ring of one corner names itself as neighbour. It is left out because its own segment
    // indices are not set yet at this point.
    auto linked = [&](int32_t i) -> const RCorn* {
        return i >= 0 && i < corns.Count() && i != cornI ? corns[i] : nullptr;
    };
    // A failed copy gives -1, which SegIn and SegOut turn into null, so IsValid reports the corner
    // as unusable.
    auto copyEdge = [&](const EdgTopo& e) -> int32_t {
        Seg* s = el.CalcEtpSeg(e);
        if (s == nullptr)
            return -1;
        s->DirtyPnt();
        segs->Add(s, 8);
        return segs->Count() - 1;
    };
    const RCorn* prev = linked(prevCornI);
    // A neighbour that has no edges yet still holds element -1 and cannot match, so whichever of
    // the two runs first copies the edge and the later one takes over its index.
    segInI = prev != nullptr && prev->etpOut == etpIn ? prev->segOutI : copyEdge(etpIn);
    const RCorn* next = linked(nextCornI);
    segOutI = next != nullptr && next->etpIn == etpOut ? next->segInI : copyEdge(etpOut);
    return true;
}

template <class T>
void RCorn<T>::AllocSeg(Seg* in, Seg* out) {
    segs->Add(in, 8);
    segs->Add(out, 8);
    AllocSeg(segs->Count() - 2, segs->Count() - 1);
}

template <class T>
void RCorn<T>::AllocSeg(int32_t in, int32_t out) {
    segInI = in;
    segOutI = out;
    // The indices are kept even when one names no segment; cornPnt is then left as it was.
    const Seg* A = SegIn();
    const Seg* B = SegOut();
    if (A == nullptr || B == nullptr)
        return;
    V3 a, b;
    A->CalcCp(a, A->Count() - 1);
    B->CalcCp(b, 0);
    // The midpoint evens out a small gap: ends at z = 0 and z = 0.002 give a corner at z = 0.001.
    cornPnt = (a + b) * T(0.5);
}

template <class T>
BaseSeg<T>* RCorn<T>::CalcRoundSeg(const RoundOpt& opt, e_SegType kind) const {
    using namespace rcorn_detail;
    const Seg* A = SegIn();
    const Seg* B = SegOut();
    const CutT& S = StartCut();
    const CutT& E = EndCut();
    if (A == nullptr || B == nullptr || !IsSet(S) || !IsSet(E))
        return nullptr;
    std::unique_ptr<Seg> out;
    switch (RoundModeOf(opt)) {
        case e_RoundMode_Fillet: {
            BRay3<T> ra, rb;
            A->CalcTan(ra, S.t);
            B->CalcTan(rb, E.t);
            // The test uses the tangents at the cuts, not at the corner, since curved sides may
            // have turned in between.
            if (!IsTurn(ra.d, rb.d))
                return nullptr;
            T t;
            if (!CalcSlopeIntersect(t, ra.o, ra.d, rb.o, rb.d))
                return nullptr;
            // Q is where the end tangents meet, the middle control point of the arc. Cuts at
            // (3,0,0) and (4,1,0) on straight sides give (4,0,0).
            const V3 Q = ra.o + ra.d * t;
            out.reset(Seg::CreateEmptySeg(kind));
            if (!out)
                return nullptr;
            if (kind == e_SegType_Line)
                out->AllocLine(S.pnt, E.pnt);  // a line holds only the arc's chord
            else
                AllocArcBezier(*out, S.pnt, Q, E.pnt);
            break;
        }
        case e_RoundMode_Chamfer:
            out.reset(Seg::CreateEmptySeg(kind));
            if (!out)
                return nullptr;
            out->AllocLine(S.pnt, E.pnt);
            break;
        case e_RoundMode_Blend: {
            const T b = T(RoundBlendScaleOf(opt));
            DynamicArray<V3> pts;
            pts.Add(S.pnt, 4);
            // On straight sides at scale 1 both handles would coincide with the corner, so a
            // single one gives a quadratic. Otherwise each side has its own handle and the blend
            // is a cubic.
            if (A->Count() == 2 && B->Count() == 2 && b == 1) {
                pts.Add(cornPnt, 4);
            } else {
                BRay3<T> ra, rb;
                A->CalcTan(ra, S.t);
                B->CalcTan(rb, E.t);
                pts.Add(BlendHandle(ra, cornPnt, b), 4);
                pts.Add(BlendHandle(rb, cornPnt, b), 4);
            }
            pts.Add(E.pnt, 4);
            out.reset(BezierOfKind(pts, kind));
            break;
        }
        default:
            return nullptr;
    }
    // The last check for all modes; on failure the unique_ptr frees the segment, and release hands
    // it to the caller only after it passes.
    if (!out || out->Count() < 2 || out->IsNaN())
        return nullptr;
    return out.release();
}

template <class T>
bool RCorn<T>::IsValid() const {
    return SegIn() != nullptr && SegOut() != nullptr && IsSet(cutIn) && IsSet(cutOut);
}

template <class T>
void RCorn<T>::Draw(Vpt<T>& vpt, int /*mode*/, const CSys<T>* cs) const {
    auto draw = [&](const CutT& c, bool limit) {
        V3 p = c.pnt;
        if (cs != nullptr)
            cs->CalcPntIjkToWorld(p, c.pnt);
        vpt.DRAW_PNT(p, e_BrushSize(limit ? 3 : 2), e_Col(3));
    };
    // The setback decides whether a point is drawn, but the point shown is the limit where one is
    // set.
    if (IsSet(cutIn))
        draw(StartCut(), IsSet(limitIn));
    if (IsSet(cutOut))
        draw(EndCut(), IsSet(limitOut));
}

template <class T>
BaseSeg<T>* RoundOpt::CalcRoundSeg(const BRay3<T>& a, const BRay3<T>& b, e_SegType kind) const {
    // Parallel rays have no corner to round.
    if (!rcorn_detail::IsTurn(a.d, b.d))
        return nullptr;
    BRay3<T> m;
    m.ProjectRayToRay(a, b);
    // This point becomes the corner, so rays that give no finite one are refused before any
    // segment is made.
    if (!m.o.IsFinite())
        return nullptr;
    // Scratch of this call alone, so that threads never share it.
    Container<BaseSeg<T>> scratch;
    RCorn<T> c(scratch);
    // One line runs to the corner and the other away from it, the order AllocSeg expects. The
    // scratch container owns both, while the round returned is a new segment outside it and
    // outlives the call.
    c.AllocSeg(new LineSegment<T>(a.o, m.o), new LineSegment<T>(m.o, b.o));
    c.AllocCuts();
    return c.CalcRoundSeg(*this, kind);
}
