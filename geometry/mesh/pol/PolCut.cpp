// Cuts of a face by segments, lines and planes, and the chord test between
// two cuts. All of them work on the projection built by Alloc2d.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/ArrayHelpers.h"
#include "foundation/PlaneGeom.h"
#include "foundation/VecNear.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolyEdgeCuts.h"

namespace polcut_detail {

using P3 = Vec3<double>;
using P2 = Vec2<double>;

// Forced inline: in a large unity batch the compiler calls these out of line
// on the cut's hot path.
// Parameter of p's foot on the line ab; 0 when ab has no length.
[[gnu::always_inline]] inline double PolCutFootT(const P3& p, const P3& a, const P3& b) {
    const P3 d = b - a;
    const double dd = d.Dot(d);
    // The result is not clamped: below 0 the foot lies before a, above 1 beyond b. With a =
    // (0,0,0), b = (4,0,0) and p = (5,3,0) it is 20 / 16 = 1.25.
    return dd > 0 ? (p - a).Dot(d) / dd : 0.0;
}

// p.Dist(q), which the compiler also calls out of line here.
[[gnu::always_inline]] inline double PolCutDist(const P3& p, const P3& q) {
    return (p - q).Length();
}

// Distance of p from the line ab; from a when ab has no length.
[[gnu::always_inline]] inline double PolCutLineDist(const P3& p, const P3& a, const P3& b) {
    // The foot may lie outside a-b, so this measures to the endless line: (5,3,0) is 3 from the
    // line through (0,0,0) and (4,0,0), though farther from either end.
    const double t = PolCutFootT(p, a, b);
    return PolCutDist(p, a + (b - a) * t);
}

// A vector shorter than 1e-10 has no usable direction and comes back as a default P2, which
// PolCutTurn answers with -1.
inline P2 PolCutUnit(P2 v) {
    if (v.Length() < 1e-10)
        return P2();
    v.Normalize();
    return v;
}

// Angle from u to v, measured the face's way round; -1 with a zero vector.
inline double PolCutTurn(const P2& u, const P2& v, bool acw) {
    if (u.Length() == 0 || v.Length() == 0)
        return -1;
    // Both vectors must be unit length. Rounding can push the dot product just past 1, where acos
    // gives NaN, hence the clamp.
    const double a = std::acos(std::clamp(u.Dot(v), -1.0, 1.0));
    const double c = u.Cross(v);
    // Turning from the previous leg to the next one this way sweeps the inside of the face. At
    // corner (1,0) of an anticlockwise unit square, u = (-1,0) and v = (0,1) give cross -1, so the
    // angle stays 90 degrees; a reflex corner comes out above 180.
    if (acw ? c > 0 : c < 0)
        return 2 * std::numbers::pi - a;
    return a;
}

}  // namespace polcut_detail

// Finds the edge both cuts lie on, or -1. Edge j starts at corner j, so a corner belongs to edges
// j and j - 1, wrapped: in a loop of four, corners 3 and 0 share edge 3.
int Pol::checkPointsEdge(const PNTEDGPARAMPARAM& c1, const PNTEDGPARAMPARAM& c2) const {
    const int n = corners.Count();
    if (n > 0 && c1.vtx >= 0 && c2.vtx >= 0) {
        if (c2.vtx == WrapIndex(c1.vtx + 1LL, n))
            return c1.vtx;
        if (c2.vtx == WrapIndex(c1.vtx - 1LL, n))
            return c2.vtx;
    }
    // One cut on a corner, the other inside an edge: they share it if it starts or ends at that
    // corner.
    if (n > 0 && c1.vtx >= 0 && c2.edg >= 0 && (c2.edg == c1.vtx || c2.edg == WrapIndex(c1.vtx - 1LL, n)))
        return c2.edg;
    if (n > 0 && c2.vtx >= 0 && c1.edg >= 0 && (c1.edg == c2.vtx || c1.edg == WrapIndex(c2.vtx - 1LL, n)))
        return c1.edg;
    return c1.edg == c2.edg ? c1.edg : -1;
}

// Collects the cuts of segment a-b with the outline, edge by edge. Contact within tol is judged in
// 3D; what remains goes to a crossing test in the face's plane. Returns false with out empty when
// the cache doesn't match the corners or a corner names no point.
bool Pol::intersectPolygonEdge(Cuts& out, const Pos3& a, const Pos3& b, double tol) const {
    using namespace polcut_detail;
    out.Reset();
    const int n = corners.Count();
    if (!cache.Get() || n < 2 || cache->Count() != n || !points)
        return false;
    for (int k = 0; k < n; ++k)
        if (!points->IsPnt(corners[k]))
            return false;
    const double lab = PolCutDist(a, b);
    // tol is a length while cut parameters are fractions, so it is divided by the length: 0.01 on
    // a segment of 5 becomes 0.002.
    const double tSegTol = lab > 0 ? tol / lab : 0.0;
    const P2 a2 = cache->cs.CalcPntWorldToIj(a), b2 = cache->cs.CalcPntWorldToIj(b);
    Box2<double> sb;
    sb.min = P2(std::min(a2.x, b2.x), std::min(a2.y, b2.y));
    sb.max = P2(std::max(a2.x, b2.x), std::max(a2.y, b2.y));
    sb.set = true;
    const P3 dSeg = lab > 0 ? (b - a) / lab : P3();
    for (int e = 0; e < n; ++e) {
        // Cheap rejection in the plane, widened by 11 * tol to keep near contacts. An edge without
        // a box is tested in full.
        if (e < cache->edgBoxes.Count() && !cache->edgBoxes[e].IsBoxOverlap(sb, 11 * tol))
            continue;
        const int e1 = e + 1 < n ? e + 1 : 0;
        const P3 P0 = CornerPos(e), P1 = CornerPos(e1);
        const double lEdg = PolCutDist(P0, P1);
        const double tEdgTol = lEdg > 0 ? tol / lEdg : 0.0;
        // tA and tB place the segment's ends along the edge; s0 and s1 place the edge's corners
        // along the segment.
        const double tA = PolCutFootT(a, P0, P1), tB = PolCutFootT(b, P0, P1);
        const double s0 = PolCutFootT(P0, a, b), s1 = PolCutFootT(P1, a, b);
        const bool outA = tA < -tEdgTol || tA > 1 + tEdgTol;
        const bool outB = tB < -tEdgTol || tB > 1 + tEdgTol;
        const P3 dEdg = lEdg > 0 ? (P1 - P0) / lEdg : P3();
        const double ang = std::acos(std::clamp(dEdg.Dot(dSeg), -1.0, 1.0));
        double da, db;
        // Within 0.01 rad of parallel, an end far beyond the edge drifts off its line even if the
        // two run together where they overlap: 100 past the corner at 0.005 rad is about 0.5 off.
        // Such an end is replaced by the corner it lies beyond, measured against the segment's
        // line.
        if (ang > 0.01 && ang < std::numbers::pi - 0.01) {
            da = PolCutLineDist(a, P0, P1);
            db = PolCutLineDist(b, P0, P1);
        } else if (outA && outB) {
            da = PolCutLineDist(P0, a, b);
            db = PolCutLineDist(P1, a, b);
        } else if (outA) {
            db = PolCutLineDist(b, P0, P1);
            da = PolCutLineDist(tA < 0 ? P0 : P1, a, b);
        } else if (outB) {
            da = PolCutLineDist(a, P0, P1);
            db = PolCutLineDist(tB < 0 ? P0 : P1, a, b);
        } else {
            da = PolCutLineDist(a, P0, P1);
            db = PolCutLineDist(b, P0, P1);
        }
        // s is the fraction along a-b, t the fraction along edge e from its first corner.
        auto add = [&](double s, double t) {
            intersectPolygonEdge_template_addCut(*points, corners.data, n, out, e, a, b, s, t, tSegTol,
                                                 tEdgTol);
        };
        if (da <= tol && db <= tol) {
            // The segment runs along the edge.
            if (!outA && !outB) {
                add(0, tA);
                add(1, tB);
            } else if (outB && !outA) {
                // Here a lies on the edge and b runs past a corner, so the overlap goes from a to
                // that corner and gives two cuts. If a already sits on the corner, there is no
                // stretch to record.
                if (tB < -tEdgTol && !IsNearEach(a, P0, tol)) {
                    add(0, tA);
                    add(s0, 0);
                } else if (tB > 1 + tEdgTol && !IsNearEach(a, P1, tol)) {
                    add(0, tA);
                    add(s1, 1);
                }
            } else if (outA && !outB) {
                if (tA < -tEdgTol && !IsNearEach(b, P0, tol)) {
                    add(1, tB);
                    add(s0, 0);
                } else if (tA > 1 + tEdgTol && !IsNearEach(b, P1, tol)) {
                    add(1, tB);
                    add(s1, 1);
                }
            } else if ((tA < -tEdgTol && tB > 1 + tEdgTol) || (tB < -tEdgTol && tA > 1 + tEdgTol)) {
                // The ends lie beyond opposite corners, so the segment covers the whole edge and
                // both corners are cuts. Ends beyond the same corner match no branch and add
                // nothing.
                add(s0, 0);
                add(s1, 1);
            }
            // The crossing test below would divide by almost nothing for lines running together,
            // so this case ends here.
            continue;
        }
        if (da <= tol) {
            // Corners are tried before the edge's inside so that a nearby hit gets exactly 0 or 1:
            // on an edge of 10 with tol 0.01, an end 0.005 from P0 gets t = 0, not 0.0005.
            if (IsNearEach(a, P0, tol)) {
                add(0, 0);
                continue;
            }
            if (IsNearEach(a, P1, tol)) {
                add(0, 1);
                continue;
            }
            // An end near the edge's line but beyond its corners touches nothing, so it falls
            // through to the tests below.
            if (!outA) {
                add(0, tA);
                continue;
            }
        }
        if (db <= tol) {
            if (IsNearEach(b, P0, tol)) {
                add(1, 0);
                continue;
            }
            if (IsNearEach(b, P1, tol)) {
                add(1, 1);
                continue;
            }
            if (!outB) {
                add(1, tB);
                continue;
            }
        }
        double s, t;
        if (intersectLines2D_inside(s, t, a2, b2, cache->pnts[e], cache->pnts[e1], tSegTol, tEdgTol) &&
            std::isfinite(s) && std::isfinite(t))
            add(s, t);
    }
    return out.Count() > 0;
}

// Cuts the outline with the plane through cs.O normal to cs.K. Cuts are listed in edge order;
// lineT gives their place along the line where the two planes meet.
bool Pol::intersectPolygonPlanePrecise(Cuts& out, const CSys<double>& cs, double tol) const {
    out.Reset();
    const int n = corners.Count();
    if (!cache.Get() || n < 2 || !points)
        return false;
    // Dividing by K·K gives distances in units of K's length, so tol is a true length only for a
    // unit K. A zero K makes each distance 0.
    const double kk = cs.K.Dot(cs.K);
    auto dist = [&](int j) { return kk > 0 ? (CornerPos(j) - cs.O).Dot(cs.K) / kk : 0.0; };
    for (int j = 0; j < n; ++j) {
        if (!points->IsPnt(corners[j]))
            return false;
    }
    for (int j = 0; j < n; ++j) {
        const int j1 = j + 1 < n ? j + 1 : 0;
        const double dj = dist(j), dn = dist(j1);
        PNTEDGPARAMPARAM c;
        c.edg = j;
        c.lineT = -1;
        // Each edge records only its own start corner or a crossing strictly between its corners,
        // so a corner on the plane is listed once.
        if (std::fabs(dj) < tol) {
            c.pntId = corners[j];
            c.vtx = j;
            c.pos = CornerPos(j);
            c.edgT = 0;
        } else if (std::fabs(dn) < tol || !(dj * dn < 0)) {
            // The next corner is recorded in its turn, or no crossing.
            continue;
        } else {
            const Pos3 Pj = CornerPos(j), Pn = CornerPos(j1);
            const double den = (Pn - Pj).Dot(cs.K);
            c.pntId = -1;
            c.vtx = -1;
            if (den == 0) {
                c.edgT = -1.7976931348623157e308;
                c.pos = Pos3();
            } else {
                // With a unit K and corners at distances 2 and -1, w = -2 / -3 = 2/3 of the way to
                // the next corner.
                const double w = (cs.O - Pj).Dot(cs.K) / den;
                c.edgT = w;
                c.pos = Pj + (Pn - Pj) * w;
            }
        }
        out.Add(c, 4);
    }
    if (out.Count() == 0)
        return false;
    // Direction of the line common to both planes. Parallel planes have none, and lineT is then 0
    // throughout. Otherwise it is measured from the first cut and can be negative.
    const Pos3 D = cache->cs.K.Cross(cs.K).Normalized();
    const double dd = D.Dot(D);
    const Pos3 first = out[0].pos;
    for (int k = 0; k < out.Count(); ++k)
        out[k].lineT = dd > 0 ? (out[k].pos - first).Dot(D) / dd : 0.0;
    return true;
}

// Tells whether the chord between two cuts leaves its anchor cut into the face. Only the direction
// at the anchor is tested, not whether the chord crosses other edges farther on.
bool Pol::IsCutEdgInsidePolygon(const PNTEDGPARAMPARAM& c1, const PNTEDGPARAMPARAM& c2, double tol) const {
    using namespace polcut_detail;
    const int n = corners.Count();
    if (!cache.Get() || n < 2 || cache->Count() != n)
        return false;
    auto isCorner = [&](int p) {
        for (int k = 0; k < n; ++k)
            if (corners[k] == p)
                return true;
        return false;
    };
    // A free cut lies on no corner or edge and has no angle to test against, so the other cut must
    // serve as anchor; two free cuts fail.
    auto isFree = [&](const PNTEDGPARAMPARAM& c) { return c.vtx < 0 && c.edg < 0 && !isCorner(c.pntId); };
    const bool free1 = isFree(c1), free2 = isFree(c2);
    if (free1 && free2)
        return false;
    if (free1 || free2) {
        if (c1.edg >= 0 && IsJumperEdg(c1.edg))
            return true;
        if (c2.edg >= 0 && IsJumperEdg(c2.edg))
            return true;
    }
    const PNTEDGPARAMPARAM& anc = free1 ? c2 : c1;
    const PNTEDGPARAMPARAM& tgt = free1 ? c1 : c2;
    // A corner point without position or edge: its first corner.
    auto cornerOf = [&](const PNTEDGPARAMPARAM& c) {
        // -2 marks a position outside the loop and -1 a cut without a corner.
        if (c.vtx >= 0)
            return c.vtx < n ? c.vtx : -2;
        if (c.edg < 0)
            for (int k = 0; k < n; ++k)
                if (corners[k] == c.pntId)
                    return k;
        return -1;
    };
    const int ka = cornerOf(anc), kt = cornerOf(tgt);
    if (ka == -2 || kt == -2)
        return false;
    P2 A, prev, next;
    // The anchor is never free, so without a corner it has an edge. That edge's ends act as its
    // neighbours, giving a straight angle: half the plane counts as inside.
    if (ka < 0) {
        if (anc.edg >= n)
            return false;
        A = cache->cs.CalcPntWorldToIj(anc.pos);
        prev = cache->pnts[anc.edg];
        next = cache->pnts[anc.edg + 1 < n ? anc.edg + 1 : 0];
    } else {
        // The tip of a bridge: every chord from it runs inside.
        if (At(ka - 1LL) == At(ka + 1LL))
            return true;
        A = cache->pnts[ka];
        prev = cache->pnts[WrapIndex(ka - 1LL, n)];
        next = cache->pnts[WrapIndex(ka + 1LL, n)];
    }
    const P2 B = kt >= 0 ? cache->pnts[kt] : cache->cs.CalcPntWorldToIj(tgt.pos);
    auto near2 = [&](const P2& p, const P2& q) {
        return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
    };
    // When a neighbour coincides with A, the leg to it has no reliable direction, so the line
    // between the two neighbours supplies it.
    const P2 u = PolCutUnit(near2(prev, A) ? prev - next : prev - A);
    const P2 w = PolCutUnit(B - A);
    const P2 v = PolCutUnit(near2(next, A) ? next - prev : next - A);
    double aw = PolCutTurn(u, w, cache->acw);
    const double av = PolCutTurn(u, v, cache->acw);
    // A chord along the previous edge can round to just under a full turn; it counts as 0. Chords
    // along either edge pass, while a missing direction gives -1 and fails.
    if (aw > 2 * std::numbers::pi - 1e-10)
        aw = 0;
    return -1e-10 < aw && aw < av + 1e-10;
}

// Counts how often the inside of a2-b2 crosses the outline. Hits within relTol of its ends are
// ignored, and a hit on a shared corner counts once.
int Pol::intersectPolygonOpenEdge2D(const Vec2<double>& a2, const Vec2<double>& b2, double relTol,
                                    double tol) const {
    using namespace polcut_detail;
    const int n = corners.Count();
    if (!cache.Get() || n < 2 || cache->Count() != n)
        return 0;
    Box2<double> sb;
    sb.min = P2(std::min(a2.x, b2.x), std::min(a2.y, b2.y));
    sb.max = P2(std::max(a2.x, b2.x), std::max(a2.y, b2.y));
    sb.set = true;
    int count = 0;
    bool prevEnd = false;       // the edge before counted a crossing at its end
    bool firstAtStart = false;  // edge 0 counted a crossing at corner 0
    for (int e = 0; e < n; ++e) {
        // The flag is cleared before any skip, so it speaks only for the edge directly before this
        // one.
        const bool hadEnd = prevEnd;
        prevEnd = false;
        if (e < cache->edgBoxes.Count() && !cache->edgBoxes[e].IsBoxOverlap(sb, 2 * tol))
            continue;
        const int e1 = e + 1 < n ? e + 1 : 0;
        const P2 &r0 = cache->pnts[e], &r1 = cache->pnts[e1];
        const P2 d = b2 - a2, f = r1 - r0;
        const double cr = d.Cross(f);
        if (std::fabs(cr) < 1e-10)
            continue;
        const P2 g = r0 - a2;
        // Solves a2 + s * d = r0 + v * f; crossing both sides with f isolates s, with d isolates
        // v.
        const double s = g.Cross(f) / cr, v = g.Cross(d) / cr;
        if (!(s >= relTol && s <= 1 - relTol && v >= 0 && v <= 1))
            continue;
        const double len = points ? CornerPos(e).Dist(CornerPos(e1)) : 0.0;
        const double edgTol = len > 0 ? tol / len : 0.0;
        // Passing through corner 1 gives v = 1 on edge 0 and v = 0 on edge 1; the second hit is
        // dropped.
        if (v < edgTol && hadEnd)
            continue;
        ++count;
        if (e == 0 && v < edgTol)
            firstAtStart = true;
        if (v > 1 - edgTol)
            prevEnd = true;
    }
    // Corner 0 closes the outline: met by edge 0 and by the last edge.
    if (firstAtStart && prevEnd && n > 2)
        --count;
    return count;
}

// The fraction tol / lab keeps hits within tol of a or b from counting. A segment without length
// gives 0.
int Pol::intersectPolygonOpenEdge(const Pos3& a, const Pos3& b, double tol) const {
    if (!cache.Get())
        return 0;
    const double lab = a.Dist(b);
    return intersectPolygonOpenEdge2D(cache->cs.CalcPntWorldToIj(a), cache->cs.CalcPntWorldToIj(b),
                                      lab > 0 ? tol / lab : 0.0, tol);
}

// Meets the endless line through origin with the face's plane; lines within 0.001 rad of that
// plane are refused. out is written even if the point then proves to be outside the outline.
bool Pol::IntersectPolygonAxis(Pos3& out, const Pos3& origin, const Pos3& dir, double tol) const {
    if (!cache.Get())
        return false;
    const Pos3& K = cache->cs.K;
    const double l = dir.Length() * K.Length();
    if (l == 0)
        return false;
    const double ang = std::acos(std::clamp(dir.Dot(K) / l, -1.0, 1.0));
    if (std::fabs(ang - std::numbers::pi / 2) < 0.001)
        return false;
    // K's length cancels out. With the plane at z = 0, origin at z = 5 and dir (0,0,-2), the
    // factor is -5 / -2 = 2.5.
    out = origin + dir * ((cache->cs.O - origin).Dot(K) / dir.Dot(K));
    return cache->IsPntInsidePolygon2D(cache->cs.CalcPntWorldToIj(out), tol);
}

// Like IntersectPolygonAxis, but limited to the segment from a to b.
bool Pol::intersectPolygonAbscissa(Pos3& out, const Pos3& a, const Pos3& b, double tol) const {
    if (!cache.Get())
        return false;
    const Pos3& K = cache->cs.K;
    const Pos3 d = (b - a).Normalized();
    const double kl = K.Length();
    if (kl == 0 || d.Length() == 0)
        return false;
    const double ang = std::acos(std::clamp(d.Dot(K) / kl, -1.0, 1.0));
    if (std::fabs(ang - std::numbers::pi / 2) < 0.001 || d.Dot(K) == 0)
        return false;
    const double t = (cache->cs.O - a).Dot(K) / (b - a).Dot(K);
    out = a + (b - a) * t;
    // a is excluded and b included, so in a chain of segments a hit on a joint belongs to the one
    // ending there. out is already set when this fails.
    if (!(1e-10 < t && t <= 1))
        return false;
    return cache->IsPntInsidePolygon2D(cache->cs.CalcPntWorldToIj(out), tol);
}
