#pragma once
// Offset samples: the signed offset of a segment at one of its iso
// parameters, with the frame it is taken in, and the refit that moves a
// segment's control points so that it passes through offset points.
//
// Offsets lie in the local XY plane: a positive d goes to the left of the
// direction of travel seen from +Z. A sample is valid where the offset curve
// runs the same way as the base segment; past the radius of curvature on the
// inner side it runs backwards (angle near pi).

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/curve/segments/BaseSeg.h"

// How per-edge offset values become sample values (each value e).
enum e_OIso : int32_t {
    e_OIso_Keep = 0,       // e
    e_OIso_Neg = 1,        // -e
    e_OIso_Rev = 2,        // order reversed
    e_OIso_RevNeg = 3,     // order reversed, then -e
    e_OIso_Abs = 4,        // |e|
    e_OIso_NegAbs = 5,     // -|e|
    e_OIso_NonPos = 6,     // e when e <= 0, else 0
    e_OIso_NegNonPos = 7,  // -e when e <= 0, else 0
    e_OIso_NonNeg = 8,     // e when e >= 0, else 0
    e_OIso_NegNonNeg = 9,  // -e when e >= 0, else 0
};

// Applies a rule to n values in place; any other rule leaves them.
template <class F>
void ApplyOIsoRule(F* vals, int n, e_OIso rule);

// F is the scalar (double; float for the display twin of the refit).
template <class F>
struct OIso {
    using V3 = Vec3<F>;
    using Seg = BaseSeg<F>;
    using Cut2 = Cut<F, Vec2<F>>;

    // Validity threshold of the samples the offsets make (rad).
    static constexpr F kValidAngle = F(0.001);

    F d = F(0);      // signed offset at this sample
    F t = F(0);      // parameter on the base segment
    V3 P;            // base point at t
    V3 N;            // unit XY normal (-y, x) of the tangent; zero for a tangent not above 1e-10
    V3 T;            // unit tangent in space; zero for a zero derivative
    F angle = F(0);  // between the XY tangents of base and offset; -1 when either is zero
    bool valid = false;

    // P, N, T, angle and valid at the sample's own t, with this d.
    void AllocVnTan(const Seg& seg, F thresh);

    // out at t with d interpolated between a and b (across the seam of a
    // closed knot vector when a.t is not below b.t); false for t outside.
    static bool CalcOIso(OIso& out, F t, const Seg& seg, const OIso& a, const OIso& b, const BKnot<F>& knot,
                         F thresh);
    // Middle parameter of a and b (b unwrapped by the period when it lies
    // before a); whether the range is wider than 1e-10.
    static bool CalcMidT(F& t, const OIso& a, const OIso& b, const Seg& seg);
    // Bisects between a valid and an invalid sample for the place where the
    // offset turns; the cut lies on the valid side. orient 1: a kept piece
    // ends there (b invalid); 0: one begins there. False when both have the
    // same validity or a probe cannot be interpolated.
    static bool IterSegCut(Cut2& cut, const OIso& a, const OIso& b, const Seg& seg);

    // Moves seg's control points so that its displacement at each sample,
    // projected on the sample's N, is the sample's d. One sample per true
    // control point (TpCount); any other count is refused (false, seg
    // unchanged). With fixTan an open, unlocked seg keeps the base directions
    // at its ends.
    static bool OffsetSegIso(Seg& seg, const DynamicArray<OIso>& isos, bool fixTan);
    // A new copy of seg (no point references) through the target points,
    // one per true control point, at params when given (as many), else at
    // the control points' peak parameters. Null for any other count, and
    // for targets that are not finite.
    static Seg* TransferSegIso(const Seg& seg, const DynamicArray<V3>& pts, const DynamicArray<F>* params);
    // The same with row u of a point grid (its items (u, 0 .. nv - 1)).
    static Seg* TransferSegIso(const Seg& seg, const DynamicGrid<V3>& grid, int u,
                               const DynamicArray<F>* params);

    // Per-thread samples of TransferSegIso.
    static DynamicArray<OIso>& TransferBuffM();

private:
    template <class A>
    static Seg* TransferSegIsoFnc(const Seg& seg, const A& pts, int n, const DynamicArray<F>* params);
};

extern template struct OIso<double>;
extern template void ApplyOIsoRule<double>(double*, int, e_OIso);
// The float twin: the refit and the transfer only.
extern template bool OIso<float>::OffsetSegIso(BaseSeg<float>&, const DynamicArray<OIso<float>>&, bool);
extern template BaseSeg<float>* OIso<float>::TransferSegIso(const BaseSeg<float>&,
                                                            const DynamicArray<Vec3<float>>&,
                                                            const DynamicArray<float>*);
extern template BaseSeg<float>* OIso<float>::TransferSegIso(const BaseSeg<float>&,
                                                            const DynamicGrid<Vec3<float>>&, int,
                                                            const DynamicArray<float>*);
extern template DynamicArray<OIso<float>>& OIso<float>::TransferBuffM();
