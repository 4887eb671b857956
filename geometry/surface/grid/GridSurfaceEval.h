/*
 * Answers geometric queries by choosing a parameter pair from the knots, the iso lists or an edge,
 * and handing it to the kind's evaluation. The CalcRayNorm body here covers only collapsed edges,
 * and CalcPoleOrVelNorm tries it before falling back on the derivatives. Failure is reported
 * through the return value where there is one; the queries that return nothing leave their output
 * as it was. The repositioning loop at the end runs passes over a record list until the mean error
 * is under the tolerance and stops falling.
 */
#pragma once
// Bodies of the grid-surface queries placed on the domain: the centre, the
// iso points of control points, edge tangents and inward rays, differences,
// the normal at a collapsed edge, turning over and the repositioning loop.
// The kind evaluates (CalcPnt, CalcVel, CalcRayNorm). Included only by
// GridSurface.cpp.

#include <cfloat>
#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridVelNorm.h"
#include "geometry/surface/SurfBasis.h"

template <class T>
bool GridSurface<T>::CalcIsoUV(T& u, T& v, int iu, int iv) const {
    // Indices are not wrapped here, and u and v stay unwritten on failure. Callers with indices
    // beyond the distinct points wrap them first.
    if (iu < 0 || iv < 0 || iu >= isoU.Count() || iv >= isoV.Count())
        return false;
    u = isoU[iu];
    v = isoV[iv];
    return true;
}

template <class T>
void GridSurface<T>::CalcCenter(Vec3<T>& pos) const {
    if (!knotU.IsValidKnot() || !knotV.IsValidKnot())
        return;
    Vec3<T> p;
    // The result goes through a local, so pos keeps its old value when the evaluation fails.
    if (CalcPnt(p, (knotU.StartT() + knotU.EndT()) / 2, (knotV.StartT() + knotV.EndT()) / 2))
        pos = p;
}

template <class T>
void GridSurface<T>::CalcIsoPnt(Vec3<T>& pos, const PntTopo& p) const {
    const int tu = TpCountU(), tv = TpCountV();
    T u = 0, v = 0;
    // The counts are tested first because wrapping needs a positive count. With 5 distinct points,
    // index 5 wraps to 0.
    if (tu < 1 || tv < 1 || !CalcIsoUV(u, v, WrapIndex(p.u, tu), WrapIndex(p.v, tv)))
        return;
    CalcPnt(pos, u, v);
}

template <class T>
bool GridSurface<T>::CalcCentNorm(BRay3<T>& ray) const {
    if (!knotU.IsValidKnot() || !knotV.IsValidKnot())
        return false;
    return CalcRayNorm(ray, (knotU.StartT() + knotU.EndT()) / 2, (knotV.StartT() + knotV.EndT()) / 2);
}

template <class T>
bool GridSurface<T>::CalcSurfNorm(Vec3<T>& n) const {
    BRay3<T> r;
    const bool ok = CalcCentNorm(r);
    // The direction is copied even on failure, so n means something only when the result is true.
    n = r.d;
    return ok;
}

template <class T>
bool GridSurface<T>::CalcIsoNorm(Vec3<T>& n, const PntTopo& p) const {
    const int tu = TpCountU(), tv = TpCountV();
    if (tu < 1 || tv < 1)
        return false;
    // A wrapped copy is passed on because CalcEdgIsoNorm takes its indices as they are.
    PntTopo q = p;
    q.u = WrapIndex(p.u, tu);
    q.v = WrapIndex(p.v, tv);
    BRay3<T> r;
    const bool ok = CalcEdgIsoNorm(r, q);
    n = r.d;
    return ok;
}

template <class T>
bool GridSurface<T>::CalcEdgIsoNorm(BRay3<T>& ray, const PntTopo& p) const {
    T u = 0, v = 0;
    return CalcIsoUV(u, v, p.u, p.v) && CalcRayNorm(ray, u, v);
}

template <class T>
bool GridSurface<T>::CalcSurfRayI(BRay3<T>& ray) const {
    if (CountU() < 2 || CountV() < 1)
        return false;
    Vec3<T> a, b;
    // This ray comes straight from the first two control points along U, with no knots or
    // evaluation involved, so it needs two rows in U but only one in V.
    Cp(a, GPU{0, 0});
    Cp(b, GPU{1, 0});
    ray.o = a;
    return ray.d.AllocNorm(a, b);
}

template <class T>
bool GridSurface<T>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& e, e_TanPos where) const {
    const Seg* s = this->EdgSeg(e);
    if (!s)
        return false;
    // The start is the default: it serves every position that is neither the middle nor at or
    // beyond e_TanPos_End.
    T t = s->StartT();
    if (where == e_TanPos_Mid)
        t = s->MidT();
    else if (where >= e_TanPos_End)
        t = s->EndT();
    s->CalcTan(ray, t);
    return true;
}

template <class T>
bool GridSurface<T>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& p) const {
    // Inner and collapsed edges are refused, as a collapsed edge has no direction to normalise.
    if (p.edge < 0 || p.edge > 3 || IsEdgNone(EdgTopo{p.elem, p.loop, p.edge}))
        return false;
    T u = 0, v = 0;
    StaticGrid<Vec3<T>, 2> d;
    if (!CalcIsoUV(u, v, p.u, p.v) || !CalcVel(d, u, v))
        return false;
    ray.o = d[0][0];
    // Edges 2 and 3 run against the surface parameter.
    ray.d = (p.edge & 1) ? d[0][1] : d[1][0];
    if (p.edge >= 2)
        ray.d = -ray.d;
    ray.d.Normalize();
    return true;
}

template <class T>
bool GridSurface<T>::CalcEdgTPerpIn(BRay3<T>& ray, const EdgTopo& e, T t) const {
    if (e.edge < 0 || e.edge > 3 || !knotU.IsValidKnot() || !knotV.IsValidKnot())
        return false;
    T u = 0, v = 0;
    CalcEdgTtUV(u, v, e.edge, t);
    StaticGrid<Vec3<T>, 2> d;
    if (!CalcVel(d, u, v))
        return false;
    ray.o = d[0][0];
    // The other parameter's derivative, turned to point into the domain.
    ray.d = (e.edge & 1) ? d[1][0] : d[0][1];
    // On edges 0 and 3 the parameter grows into the surface, so the derivative already points
    // inward. Edges 1 and 2 lie at the upper ends and need the sign turned.
    if (e.edge == 1 || e.edge == 2)
        ray.d = -ray.d;
    ray.d.Normalize();
    return true;
}

template <class T>
bool GridSurface<T>::CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& e) const {
    const Range<T> r = CalcEdgRangeT(e);
    // An invalid knot vector gives a default range here, but CalcEdgTPerpIn then tests the knots
    // itself and returns false.
    return CalcEdgTPerpIn(ray, e, (r.low + r.high) / 2);
}

template <class T>
bool GridSurface<T>::CalcDiff(Vec3<T>& d, T u, T v, T h, e_UV dir, bool second) const {
    // A zero or negative step would divide by zero or step backwards.
    const BKnot<T>& k = dir == e_UV_U ? knotU : knotV;
    // Written as a negated comparison, the test also turns away a step that is not a number.
    if (!(h > 0) || !k.IsValidKnot())
        return false;
    const T t = dir == e_UV_U ? u : v;
    // S at t + i h.
    auto at = [&](Vec3<T>& p, int i) {
        const T s = t + T(i) * h;
        return dir == e_UV_U ? CalcPnt(p, s, v) : CalcPnt(p, u, s);
    };
    // The samples are centred unless a step would leave the knot range. On 0 to 1 with h = 0.1, t
    // = 0.05 samples forward from t and t = 0.95 backward; a second difference then reaches two
    // steps to keep three samples.
    int lo = -1, hi = 1;
    if (k.StartT() > t - h) {
        lo = 0;
        hi = second ? 2 : 1;
    } else if (t + h > k.EndT()) {
        lo = second ? -2 : -1;
        hi = 0;
    }
    Vec3<T> a, m, b;
    if (!at(a, lo) || !at(b, hi))
        return false;
    if (!second) {
        // The divisor follows the span: 2h for centred samples, h for one-sided ones.
        d = (b - a) / (T(hi - lo) * h);
        return true;
    }
    // The middle index is 0, 1 or -1 for the three spans, always a whole step between the outer
    // two.
    if (!at(m, (lo + hi) / 2))
        return false;
    // For a coordinate equal to t squared, samples 0, 1 and 4 at h = 1 give 4 - 2 + 0 = 2, the
    // expected second derivative.
    d = (b - m * T(2) + a) / (h * h);
    return true;
}

template <class T>
bool GridSurface<T>::CalcRayNorm(BRay3<T>& ray, T u, T v) const {
    const int nu = CountU(), nv = CountV();
    // A pole is looked for only when both directions are open and each has the two rows its legs
    // need.
    if (IsClosedU() || IsClosedV() || nu < 2 || nv < 2 || !knotU.IsValidKnot() || !knotV.IsValidKnot())
        return false;
    auto P = [this](int i, int j) {
        Vec3<T> p;
        Cp(p, GPU{i, j});
        return p;
    };
    // Per case: the edge, the origin and the two legs leaving the pole; the
    // direction is unit(b x a), or unit(a x b) on the far edges.
    auto pole = [&](const Vec3<T>& o, const Vec3<T>& a, const Vec3<T>& b, bool far) {
        ray.o = o;
        ray.d = far ? a.Cross(b) : b.Cross(a);
        ray.d.Normalize();
        return true;
    };
    // The parameter must equal the end of the range exactly; a value just beside the pole is left
    // to the derivatives. The legs come from the two sides meeting at the pole, since the points
    // along the collapsed edge give no direction.
    if (u == knotU.StartT() && IsPGridEdgSingularFnc(*this, e_AcwEdg4(3)))
        return pole(P(0, 0), P(1, 0) - P(0, 0), P(1, nv - 1) - P(0, nv - 1), false);
    if (u == knotU.EndT() && IsPGridEdgSingularFnc(*this, e_AcwEdg4(1)))
        return pole(P(nu - 1, 0), P(nu - 1, 0) - P(nu - 2, 0), P(nu - 1, nv - 1) - P(nu - 2, nv - 1), true);
    if (v == knotV.StartT() && IsPGridEdgSingularFnc(*this, e_AcwEdg4(0)))
        return pole(P(0, 0), P(nu - 1, 1) - P(nu - 1, 0), P(0, 1) - P(0, 0), false);
    if (v == knotV.EndT() && IsPGridEdgSingularFnc(*this, e_AcwEdg4(2)))
        return pole(P(0, nv - 1), P(nu - 1, nv - 1) - P(nu - 1, nv - 2), P(0, nv - 1) - P(0, nv - 2), true);
    // False means that no pole lies here, and ray has not been written.
    return false;
}

template <class T>
bool GridSurface<T>::CalcPoleOrVelNorm(BRay3<T>& ray, T u, T v) const {
    // The qualified name selects the pole body above, whatever a kind supplies under the same
    // name.
    if (GridSurface<T>::CalcRayNorm(ray, u, v))
        return true;
    StaticGrid<Vec3<T>, 2> d;
    const bool ok = CalcVel(d, u, v);
    return GridVelNorm(ray, d, ok);
}

template <class T>
void GridSurface<T>::FlipNorm() {
    this->ResetEdgSegs();
    // Reversing the U knots and swapping the rows belong together: either one alone would change
    // the shape, while both only turn the U direction and with it the normal.
    KnotUM().Reverse();
    const int nu = CountU(), nv = CountV();
    if (nu < 2)
        return;
    // Going halfway swaps each pair once; a full loop would undo it. With 5 rows, 0 and 4 swap, 1
    // and 3 swap, and row 2 stays.
    for (int u = 0; u < nu / 2; ++u)
        for (int v = 0; v < nv; ++v)
            GridPM(u, v).SwapP(GridPM(nu - 1 - u, v));
}

template <class T>
double GridSurface<T>::ReposIsoPnt(const ReposSurfN<T>& /*r*/) {
    // A kind that does not supply its own move ends here. The constant has to stay negative,
    // because ReposIsoPass counts any result of zero or more as a move.
    return kSurfReposFailed;
}

// Sum and count are added to, not reset, so the caller zeroes both before each pass.
template <class T>
void GridSurface<T>::ReposIsoPass(const DynamicArray<ReposSurfN<T>>& recs, double& sum, int& moved) {
    for (int i = 0; i < recs.Count(); ++i) {
        const double e = ReposIsoPnt(recs[i]);
        if (e >= 0) {
            sum += e;
            ++moved;
        }
    }
}

template <class T>
double GridSurface<T>::ReposFP(const SurFoot<T>& /*foot*/) {
    return kSurfReposFailed;
}

template <class T>
double GridSurface<T>::ReposIsoPnt(DynamicArray<ReposSurfN<T>>& recs, double tol) {
    const int n = recs.Count();
    // Nothing to move: nothing off target (and no division by zero).
    if (n == 0)
        return 0;
    double best = DBL_MAX;
    // The passes are capped at 64, so a mean that never settles cannot keep the loop running.
    for (int pass = 0; pass < 64; ++pass) {
        // A record that cannot move is no error of zero: it stays out of
        // the mean, and with none moved the loop fails.
        double sum = 0;
        int moved = 0;
        ReposIsoPass(recs, sum, moved);
        if (moved == 0)
            return kSurfReposFailed;
        const double mean = sum / moved;
        // A mean under the tolerance does not end the loop at once; it ends when such a mean no
        // longer improves on the best. With tol 0.1 and means 0.5, 0.08, 0.05, 0.06, the fourth
        // pass returns 0.06.
        if (tol > mean) {
            if (best <= mean)
                return mean;
            best = mean;
        }
    }
    // After the last pass this is the lowest mean found under the tolerance, or DBL_MAX if none
    // got there, which differs from kSurfReposFailed for nothing moved.
    return best;
}
