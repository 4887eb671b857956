#pragma once
// Where a post or sub-post of a railing stands: the point on the rail line,
// the sideways direction its foot arm runs along (mitred at joints), the
// plain sideways direction its profile is turned by, and the base point it
// rises from.

#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"

struct RailPostPivot {
    using V3 = Vec3<double>;

    V3 P;   // on the rail line
    V3 D;   // the foot arm's direction; at joints the mitred perpendicular
    V3 D0;  // the unmitred perpendicular K x T, the profile's reference
    V3 B;   // the base: P, or P lowered to its segment's lower end

    // P, D and D0 from the perpendicular of seg at t (up K crossed with the
    // tangent, unit; zero where they are parallel); B lowered when step.
    void SetPost(const BaseSeg<double>& seg, double t, const V3& K, bool step) {
        BRay3<double> r;
        // Side 1 of CalcPerp is normal x tangent: K x T, to the left of the
        // rail seen from above.
        seg.CalcPerp(r, t, K, e_CwAcw_Acw);
        P = r.o;
        D = D0 = r.d;
        if (step)
            CalcStepPos(B, K, seg);
        else
            B = P;
    }

    // P moved along K to the lower of the heights (along K) of seg's first
    // and last control points; P itself for a zero K.
    void CalcStepPos(V3& out, const V3& K, const BaseSeg<double>& seg) const {
        const double kk = K.Dot(K);
        double s0 = 0, s1 = 0;
        if (kk > 0 && seg.Count() > 0) {
            V3 c0, cn;
            seg.CalcCp(c0, 0);
            seg.CalcCp(cn, seg.Count() - 1);
            s0 = (c0 - P).Dot(K) / kk;
            s1 = (cn - P).Dot(K) / kk;
        }
        out = P + K * (s0 < s1 ? s0 : s1);
    }
};
