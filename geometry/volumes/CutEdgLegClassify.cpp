// Polygon cut sets: where a piece lies against the other set of a boolean,
// read at one cut edge from the angles of the faces around it. Across the
// edge the other set's two faces bound a wedge; the piece's face at the
// edge lies in it (inside), out of it, or along one of the two faces.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/volumes/CutEdgLeg.h"

namespace {

using CelClsV = Vec3<double>;

constexpr double kCelClsAngleTol = 0.001;

struct CelClsV2 {
    double x = 0, y = 0;
    double Length() const { return std::hypot(x, y); }
};

// Angle of a and b; -1 when either has no length.
double CelClsAngle(const CelClsV2& a, const CelClsV2& b) {
    const double l = a.Length() * b.Length();
    if (l == 0)
        return -1;
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / l, -1.0, 1.0));
}

double CelClsCross(const CelClsV2& a, const CelClsV2& b) {
    return a.x * b.y - a.y * b.x;
}

// What the classification reads of one face at the edge.
struct CelClsFace {
    CelClsV d;  // unit edge direction in the face's own order
    CelClsV n;  // unit normal by the winding (outwards on a closed set)
    CelClsV p;  // across the edge, into the face
};

// The face's normal from the sum over its whole corner list, so that a first
// corner turning inwards does not reverse it; false without area.
bool CelClsNormal(CelClsV& n, const Points<double>& t, const Pol& f) {
    for (int k = 0; k < f.Count(); ++k)
        if (!t.IsPnt(f.corners[k]))
            return false;
    return CalcPolWindNormFnc(t, f.corners, n);
}

// The table s's faces name: its own, or for a piece that borrows its
// split's table (its own empty), the face's.
const Points<double>& CelClsTable(const Polys& s, const Pol& f) {
    return s.pnts.Count() == 0 && f.points ? *f.points : s.pnts;
}

// Face rec.elem of s at its edge rec.edge; false for a missing face, a zero
// edge or a face without a normal.
bool CelClsReadFace(CelClsFace& out, const Polys& s, const SIEP& rec) {
    if (rec.elem < 0 || rec.elem >= s.pols.Count() || !s.pols[rec.elem])
        return false;
    const Pol& f = *s.pols[rec.elem];
    const int m = f.Count();
    if (rec.edge < 0 || rec.edge >= m)
        return false;
    const int a = f.corners[rec.edge], b = f.At(rec.edge + 1LL);
    const Points<double>& t = CelClsTable(s, f);
    if (!t.IsPnt(a) || !t.IsPnt(b))
        return false;
    const CelClsV d = t.Pos(b) - t.Pos(a);
    const double l = d.Length();
    if (!(l > 1e-20) || !CelClsNormal(out.n, t, f))
        return false;
    out.d = d / l;
    // The face lies to the left of its edges seen against the normal.
    out.p = out.n.Cross(out.d);
    return true;
}

}  // namespace

int CutEdgLeg::booleanAB(const Polys& piece, const Polys& otherSplit, const DynamicArray<int>& edges,
                         const CutEdgLeg& other, int undecided) const {
    DynamicArray<SIEP> across, own;
    for (int i = 0; i < edges.Count(); ++i) {
        const int e = edges[i];
        if (e < 0 || e >= EdgCount() || e >= other.EdgCount())
            continue;
        across.Reset();
        otherSplit.polTopo.TwoPntIncidPolys(other.edgPnt0[e], other.edgPnt1[e], across, false);
        // One face alone is an open border: it bounds no wedge, and read as
        // one it would call every piece inside.
        if (across.Count() < 2)
            continue;
        own.Reset();
        piece.polTopo.TwoPntIncidPolys(edgPnt0[e], edgPnt1[e], own, false);
        if (own.Count() == 0)
            continue;
        CelClsFace f1, f2, f3;
        if (!CelClsReadFace(f1, otherSplit, across[0]) || !CelClsReadFace(f2, otherSplit, across[1]) ||
            !CelClsReadFace(f3, piece, own[0]))
            continue;
        // The plane across the edge: u into the first face, w along its
        // normal's side.
        const CelClsV u = f1.p.Normalized(), w = u.Cross(f1.d);
        const auto flat = [&](const CelClsV& v) { return CelClsV2{v.Dot(u), v.Dot(w)}; };
        const CelClsV2 q1 = flat(f1.p), q2 = flat(f2.p), q3 = flat(f3.p);
        const CelClsV2 k1 = flat(f1.n), k2 = flat(f2.n), k3 = flat(f3.n);
        const auto sameWay = [](const CelClsV2& a, const CelClsV2& b) {
            const double beta = CelClsAngle(a, b);
            return beta < std::numbers::pi / 2 ? 3 : 5;
        };
        const double a13 = CelClsAngle(q1, q3);
        if (a13 < kCelClsAngleTol)
            return sameWay(k1, k3);
        const double a23 = CelClsAngle(q2, q3);
        if (a23 >= kCelClsAngleTol) {
            // Angles from the first face turning away from its normal's
            // side first: the other face is met at t2, and the object fills
            // the turn from there back round to the first face.
            double t2 = CelClsAngle(q1, q2), t3 = a13;
            const bool ccw = CelClsCross(q1, k1) > 0;
            const auto wrap = [&](double& t, const CelClsV2& q) {
                const double z = CelClsCross(q1, q);
                if (ccw ? z < 0 : z > 0)
                    t = 2 * std::numbers::pi - t;
            };
            wrap(t2, q2);
            wrap(t3, q3);
            return t3 > t2 ? 2 : 4;
        }
        return sameWay(k2, k3);
    }
    return undecided;
}
