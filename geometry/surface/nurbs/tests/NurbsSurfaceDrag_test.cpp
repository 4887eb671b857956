// NURBS surface feet on iso curves, control-point and surface drags, the
// one-point refit and the offset copy: closed forms on straight iso lines,
// searches against a dense scan, drags that carry the surface point onto
// its target, refused moves that would divide by zero, refits that keep a
// closed direction's repeats, and offsets that lie at their distance.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace NurbsSurfaceDragTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Ray = BRay3<double>;
using Leg = SegCutLeg<double>;
using Items = DynamicArray<IdxItem<double>>;

using surftest::Lerp;
using surftest::MakeSurface;
using surftest::NetCase;
using surftest::SameNet;

// Degrees lo to 3, open, closed in U or in V, plain and weighted.
std::vector<NetCase> Cases(int lo = 1) {
    return surftest::Cases(lo, true);
}

// Store points at the control positions (index u * nv + v, the repeats of a
// closed direction naming their heads'), state 0.
void AttachPoints(Sur& s, Points<double>& pts) {
    const int nu = s.CountU(), nv = s.CountV();
    pts.Reset();
    for (int k = 0; k < nu * nv; ++k)
        pts.AddPoint(V(), nu * nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            pts[s.net[u][v].pnt].pos = s.net[u][v].Pos();
            pts[s.net[u][v].pnt].state = e_PntState_Host;
        }
    s.points = &pts;
}

// A uniform clamped knot vector of degree p for n control points.
BKnot<double> Uniform(int p, int n) {
    return BKnot<double>(p, false, n);
}

// An open plain net over the grid (u, v, f(u, v)).
template <class F>
void MakeGrid(Sur& s, int p, int q, int nu, int nv, F f) {
    s.KnotUM() = Uniform(p, nu);
    s.KnotVM() = Uniform(q, nv);
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            s.NetM()[u][v].AllocCp(f(u, v));
            s.NetM()[u][v].pnt = u * nv + v;
        }
}

V At(const Sur& s, double u, double v) {
    V p;
    EXPECT_TRUE(s.CalcPnt(p, u, v)) << u << ", " << v;
    return p;
}

// Control position k of a segment.
V Cp(const BaseSeg<double>& seg, int k) {
    V p;
    seg.CalcCp(p, k);
    return p;
}

void ExpectNear(const V& a, const V& b, double tol, const char* what) {
    EXPECT_NEAR((a - b).Length(), 0.0, tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                            << b.x << ", " << b.y << ", " << b.z << ")";
}

// The iso point at (iso, t): u fixed for the U forms, v for the V forms.
V IsoAt(const Sur& s, bool isoU, double iso, double t) {
    return isoU ? At(s, iso, t) : At(s, t, iso);
}

bool FootRay(const Sur& s, bool isoU, Leg& out, const Ray& r, double t0, double t1, double iso, double lim) {
    return isoU ? s.IterateFootPntIsoU(out, r, t0, t1, iso, lim)
                : s.IterateFootPntIsoV(out, r, t0, t1, iso, lim);
}

bool FootAxis(const Sur& s, bool isoU, Leg& out, const V& p, e_PAxis ax, double t0, double t1, double iso,
              double lim) {
    return isoU ? s.IterateFootPntAxisIsoU(out, p, ax, t0, t1, iso, lim)
                : s.IterateFootPntAxisIsoV(out, p, ax, t0, t1, iso, lim);
}

double ViewDist(const V& a, const V& b, e_PAxis ax) {
    const int x = s_xpaxis[ax], y = s_ypaxis[ax];
    return std::hypot(a[x] - b[x], a[y] - b[y]);
}

// The range searched around t on an iso curve: the whole domain of an open
// direction; on a closed one, whose ends meet (so no bracket over the whole
// period is in range), at most 0.45 of the period either side.
// With span set, the knot span holding t, as a caller searching near a
// pick passes it.
void IsoRange(double& t0, double& t1, const BKnot<double>& k, double t, bool span) {
    if (span) {
        const int i = k.FindSpan(t);
        t0 = k[i];
        t1 = k[i + 1];
        return;
    }
    t0 = k.StartT();
    t1 = k.EndT();
    if (IsKnotOpen(k))
        return;
    const double half = 0.45 * (t1 - t0);
    t0 = std::max(t0, t - half);
    t1 = std::min(t1, t + half);
}

// The smallest value of f on [t0, t1]: a scan of 2000 steps, then golden
// sections around the best step.
template <class F>
double DenseMin(F f, double t0, double t1) {
    const int n = 2000;
    int best = 0;
    double fb = f(t0);
    for (int k = 1; k <= n; ++k) {
        const double v = f(t0 + (t1 - t0) * k / n);
        if (v < fb) {
            fb = v;
            best = k;
        }
    }
    double a = t0 + (t1 - t0) * std::max(best - 1, 0) / n, b = t0 + (t1 - t0) * std::min(best + 1, n) / n;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 100; ++it) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (f(c) < f(d))
            b = d;
        else
            a = c;
    }
    return std::min(fb, f((a + b) / 2));
}

class NurbsSurfaceDragTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{4207};
};

// ---- feet on iso curves

// A degree-2 net with two columns (U) or rows (V): every iso line across
// the two-line direction is straight.
void TwoLineSurface(Sur& s, bool isoU) {
    if (isoU)
        MakeGrid(s, 2, 1, 3, 2, [](int u, int v) { return V(u, 2.0 * v, 0.3 * u * u); });
    else
        MakeGrid(s, 1, 2, 2, 3, [](int u, int v) { return V(2.0 * u, v, 0.3 * v * v); });
}

TEST_F(NurbsSurfaceDragTest, ParallelRayOnTwoPointIsoLineGivesFarEnd) {
    for (bool isoU : {true, false}) {
        Sur s(&pts);
        TwoLineSurface(s, isoU);
        const double iso = 0.4;
        const V a = IsoAt(s, isoU, iso, 0), b = IsoAt(s, isoU, iso, 1);
        // Parallel to the line, one unit aside.
        const Ray r(a + V(0, 0, 1), b - a);
        Leg out;
        EXPECT_TRUE(FootRay(s, isoU, out, r, 0, 1, iso, 2.0));
        EXPECT_EQ(out.t, 1.0);
        ASSERT_TRUE(out.HasPnt());
        ExpectNear(*out.pnt.Get(), b, 1e-12, "far end");
        EXPECT_NEAR(out.dist, r.Dist(b), 1e-12);
        // Beyond the limit the closed form still fills the record.
        Leg far;
        EXPECT_FALSE(FootRay(s, isoU, far, r, 0, 1, iso, 0.5));
        EXPECT_EQ(far.t, 1.0);
        EXPECT_NEAR(far.dist, r.Dist(b), 1e-12);
    }
}

// On a part [t0, t1] of a straight iso line the fraction along it is
// mapped into the part: a ray through the point at t finds t.
TEST_F(NurbsSurfaceDragTest, TwoPointIsoLineFootMapsIntoTheRange) {
    for (bool isoU : {true, false}) {
        Sur s(&pts);
        TwoLineSurface(s, isoU);
        const double iso = 0.7, t0 = 0.25, t1 = 0.75;
        const V q = IsoAt(s, isoU, iso, 0.4);
        Leg out;
        EXPECT_TRUE(FootRay(s, isoU, out, Ray(q + V(0, 0, 3), V(0, 0, -1)), t0, t1, iso, 1e-9));
        EXPECT_NEAR(out.t, 0.4, 1e-12);
        ExpectNear(*out.pnt.Get(), q, 1e-12, "inside");
        // A ray beyond the range's end gives that end.
        const V e = IsoAt(s, isoU, iso, 0.9);
        EXPECT_FALSE(FootRay(s, isoU, out, Ray(e + V(0, 0, 3), V(0, 0, -1)), t0, t1, iso, 1e-3));
        EXPECT_NEAR(out.t, t1, 1e-12);
        ExpectNear(*out.pnt.Get(), IsoAt(s, isoU, iso, t1), 1e-12, "clamped");
        // The axis form: a point lifted along the view's depth is found at
        // its parameter (the U line runs along y, seen in "Back XY"; the V
        // line along x, seen in "Top XZ").
        const e_PAxis view = isoU ? e_PAxis_Back : e_PAxis_Top;
        V p = IsoAt(s, isoU, iso, 0.6);
        p[s_zpaxis[view]] += 5;
        Leg ax;
        EXPECT_TRUE(FootAxis(s, isoU, ax, p, view, t0, t1, iso, 1e-9));
        EXPECT_NEAR(ax.t, 0.6, 1e-9);
        EXPECT_NEAR(ax.dist, 0.0, 1e-9);
    }
}

// Rays through a random point of an iso curve of random surfaces (three or
// more lines, so the search runs): a foot found lies on the curve within
// the limit; the same ray moved aside finds the nearest point of a dense
// scan. Searches within the knot span of the point nearly always find it.
TEST_F(NurbsSurfaceDragTest, IsoFeetAgreeWithDenseSearch) {
    std::uniform_real_distribution<double> f(0.05, 0.95), c(-1, 1);
    int tried[2] = {}, found[2] = {}, nearTried = 0, nearAgree = 0;
    for (const NetCase& nc : Cases(2)) {
        Sur s(&pts);
        MakeSurface(s, gen, nc);
        for (bool isoU : {true, false}) {
            const BKnot<double>& ki = isoU ? s.knotU : s.knotV;
            const BKnot<double>& kt = isoU ? s.knotV : s.knotU;
            for (int trial = 0; trial < 8; ++trial) {
                const bool span = trial % 2 == 0;
                const double iso = Lerp(ki, f(gen)), ts = Lerp(kt, f(gen));
                double t0, t1;
                IsoRange(t0, t1, kt, ts, span);
                const V q = IsoAt(s, isoU, iso, ts);
                const V dir = V(c(gen), c(gen), c(gen) + 2).Normalized();
                const Ray r(q - dir * 4.0, dir);
                const double lim = 1e-6;
                Leg out;
                ++tried[span];
                if (!FootRay(s, isoU, out, r, t0, t1, iso, lim))
                    continue;
                ++found[span];
                ASSERT_TRUE(out.HasPnt());
                EXPECT_LE(out.dist, lim * 1.01);
                EXPECT_GE(out.t, t0);
                EXPECT_LE(out.t, t1);
                ExpectNear(*out.pnt.Get(), IsoAt(s, isoU, iso, out.t), 1e-12, "on the curve");
                EXPECT_NEAR(out.dist, r.Dist(*out.pnt.Get()), 1e-12);
                // The same ray moved aside by 0.05 across the curve: the
                // foot found within 0.1 is the nearest point of a dense scan.
                const V tan = IsoAt(s, isoU, iso, out.t + 1e-6) - IsoAt(s, isoU, iso, out.t - 1e-6);
                const V side = dir.Cross(tan).Normalized();
                if (side.IsZero())
                    continue;
                const Ray r2(r.o + side * 0.05, dir);
                Leg near;
                ++nearTried;
                if (!FootRay(s, isoU, near, r2, t0, t1, iso, 0.1))
                    continue;
                EXPECT_LE(near.dist, 0.1 + 1e-9);
                EXPECT_NEAR(near.dist, r2.Dist(IsoAt(s, isoU, iso, near.t)), 1e-12);
                const double best =
                    DenseMin([&](double t) { return r2.Dist(IsoAt(s, isoU, iso, t)); }, t0, t1);
                EXPECT_GE(near.dist, best - 1e-9);
                nearAgree += near.dist <= best + 1e-7;
            }
        }
    }
    // Within a knot span nearly every foot is found; over a wide range the
    // bracket test (a sphere on two samples) may prune the arc holding it.
    EXPECT_GE(found[1], tried[1] * 9 / 10) << found[1] << " of " << tried[1];
    EXPECT_GE(found[0], tried[0] / 2) << found[0] << " of " << tried[0];
    EXPECT_GE(nearAgree, nearTried * 8 / 10) << nearAgree << " of " << nearTried;
}

// Points seen in an axis view, lifted off a random iso curve along the
// view's depth: the foot is at view distance zero; in a 3D view nothing.
TEST_F(NurbsSurfaceDragTest, AxisFeetFindPointsLiftedAlongTheDepth) {
    std::uniform_real_distribution<double> f(0.05, 0.95), c(-3, 3);
    int tried[2] = {}, found[2] = {};
    for (const NetCase& nc : Cases(2)) {
        Sur s(&pts);
        MakeSurface(s, gen, nc);
        for (bool isoU : {true, false})
            for (int a = 0; a < 6; ++a) {
                const e_PAxis ax = e_PAxis(a);
                const BKnot<double>& ki = isoU ? s.knotU : s.knotV;
                const BKnot<double>& kt = isoU ? s.knotV : s.knotU;
                const bool span = a % 2 == 0;
                const double iso = Lerp(ki, f(gen)), ts = Lerp(kt, f(gen));
                double t0, t1;
                IsoRange(t0, t1, kt, ts, span);
                V p = IsoAt(s, isoU, iso, ts);
                p[s_zpaxis[a]] += c(gen);
                Leg out;
                ++tried[span];
                if (!FootAxis(s, isoU, out, p, ax, t0, t1, iso, 1e-6))
                    continue;
                ++found[span];
                ExpectNear(*out.pnt.Get(), IsoAt(s, isoU, iso, out.t), 1e-12, "on the curve");
                EXPECT_NEAR(out.dist, ViewDist(*out.pnt.Get(), p, ax), 1e-12);
                EXPECT_LE(out.dist, 1.01e-6);
                // A 3D view has no view plane: refused, the record kept.
                Leg kept = out;
                EXPECT_FALSE(FootAxis(s, isoU, out, p, e_PAxis_Persp, t0, t1, iso, 1e-6));
                EXPECT_EQ(out.t, kept.t);
                EXPECT_EQ(out.dist, kept.dist);
            }
    }
    // Curves seen side-on bend sharply in the view plane, where the circle
    // on two samples misses more arcs.
    EXPECT_GE(found[1], tried[1] * 2 / 3) << found[1] << " of " << tried[1];
    EXPECT_GE(found[0], tried[0] / 2) << found[0] << " of " << tried[0];
}

// A search that finds nothing within the limit answers false and leaves
// the record as it was, never a stale or partial point.
TEST_F(NurbsSurfaceDragTest, FootNotFoundLeavesTheRecord) {
    Sur s(&pts);
    MakeSurface(s, gen, {3, 3, false, false, true});
    for (bool isoU : {true, false}) {
        Leg out;
        out.Set(V(7, 8, 9), 0.125, 0.5);
        const double iso = Lerp(isoU ? s.knotU : s.knotV, 0.5);
        EXPECT_FALSE(FootRay(s, isoU, out, Ray(V(0, 0, 100), V(1, 0, 0)), 0, 1, iso, 1e-3));
        EXPECT_FALSE(FootAxis(s, isoU, out, V(100, 100, 100), e_PAxis_Front, 0, 1, iso, 1e-3));
        EXPECT_EQ(out.t, 0.125);
        EXPECT_EQ(out.dist, 0.5);
        EXPECT_EQ(*out.pnt.Get(), V(7, 8, 9));
        // A net the knots do not cover cannot be searched.
        Sur bad(s);
        bad.KnotVM().p = 7;
        EXPECT_FALSE(FootRay(bad, isoU, out, Ray(V(0, 0, 100), V(0, 0, 1)), 0, 1, iso, 1e3));
        EXPECT_EQ(out.t, 0.125);
    }
}

// ---- control-point drag

TEST_F(NurbsSurfaceDragTest, DragCPFollowsViewAndPointState) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, true});
    AttachPoints(s, pts);
    const GPU g{1, 2};
    const int k = s.net[1][2].pnt;
    const double w = s.net[1][2].Weight();
    const V old = pts[k].pos;
    // "Top XZ": x and z follow the target, y stays.
    ASSERT_TRUE(s.DragCP(pts, g, V(10, 20, 30), e_PAxis_Top));
    EXPECT_EQ(pts[k].pos, V(10, old.y, 30));
    EXPECT_EQ(pts[k].state, e_PntState_Moved);
    EXPECT_EQ(s.net[1][2].Weight(), w);
    ExpectNear(s.net[1][2].Pos(), V(10, old.y, 30), 1e-12, "control point");
    // The same point again: refused until its state is reset.
    const Sur before(s);
    EXPECT_FALSE(s.DragCP(pts, g, V(0, 0, 0), e_PAxis_Top));
    EXPECT_TRUE(SameNet(s, before));
    EXPECT_EQ(pts[k].pos, V(10, old.y, 30));
    pts[k].state = e_PntState_Host;
    // A 3D view takes all three coordinates.
    EXPECT_TRUE(s.DragCP(pts, g, V(1, 2, 3), e_PAxis_Persp));
    EXPECT_EQ(pts[k].pos, V(1, 2, 3));
    // A new point moves and stays new; other states refuse.
    pts[k].state = e_PntState_New;
    EXPECT_TRUE(s.DragCP(pts, g, V(4, 5, 6), e_PAxis_Back));
    EXPECT_EQ(pts[k].pos, V(4, 5, 3));
    EXPECT_EQ(pts[k].state, e_PntState_New);
    for (int st : {e_PntState_HostNurbs, e_PntState_Written, e_PntState_Transf}) {
        pts[k].state = st;
        EXPECT_FALSE(s.DragCP(pts, g, V(9, 9, 9), e_PAxis_Persp)) << st;
        EXPECT_EQ(pts[k].pos, V(4, 5, 3));
    }
    // No store point, or a place off the net: refused.
    pts[k].state = e_PntState_Host;
    s.NetM()[0][0].pnt = -1;
    EXPECT_FALSE(s.DragCP(pts, GPU{0, 0}, V(), e_PAxis_Persp));
    s.NetM()[0][0].pnt = pts.Count();
    EXPECT_FALSE(s.DragCP(pts, GPU{0, 0}, V(), e_PAxis_Persp));
    EXPECT_FALSE(s.DragCP(pts, GPU{s.CountU(), 0}, V(), e_PAxis_Persp));
    EXPECT_FALSE(s.DragCP(pts, GPU{0, -1}, V(), e_PAxis_Persp));
}

// ---- surface drag

// Places whose control positions differ between the two surfaces.
std::vector<GPU> Changed(const Sur& a, const Sur& b) {
    std::vector<GPU> out;
    for (int u = 0; u < a.CountU(); ++u)
        for (int v = 0; v < a.CountV(); ++v)
            if (!(a.net[u][v].pw == b.net[u][v].pw))
                out.push_back(GPU{u, v});
    return out;
}

TEST_F(NurbsSurfaceDragTest, DragFootPntAtFirstRowMovesRowOneOnly) {
    Sur s(&pts);
    MakeGrid(s, 3, 3, 6, 6, [](int u, int v) { return V(u, v, 0.1 * u * v); });
    const Sur before(s);
    // Near the first row: its control point pulls most.
    const double u = Lerp(s.knotU, 0.02), v = Lerp(s.knotV, 0.45);
    DynamicArray<GPU> moved;
    ASSERT_TRUE(s.DragFootPnt(moved, At(s, u, v) + V(0.2, -0.1, 0.5), u, v, false, false));
    ASSERT_EQ(moved.Count(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(moved[k].u, 1);
    for (const GPU& g : Changed(before, s))
        EXPECT_EQ(g.u, 1) << g.v;
    EXPECT_FALSE(Changed(before, s).empty());
    // The edge at u = 0 stays where it was.
    const double u0 = s.knotU.StartT();
    for (double t : {0.0, 0.3, 0.7, 1.0})
        ExpectNear(At(s, u0, Lerp(s.knotV, t)), At(before, u0, Lerp(s.knotV, t)), 0, "edge");
    ExpectNear(At(s, u, v), At(before, u, v) + V(0.2, -0.1, 0.5), 1e-12, "onto the target");
}

// At a span's start the whole move goes to one control point, which
// carries the surface point exactly onto the target.
TEST_F(NurbsSurfaceDragTest, DragFootPntAtSpanStartMovesOnePoint) {
    for (bool rational : {false, true}) {
        Sur s(&pts);
        MakeGrid(s, 3, 3, 8, 8, [](int u, int v) { return V(u, v, 0.2 * std::sin(u + v)); });
        if (rational)
            for (int u = 0; u < 8; ++u)
                for (int v = 0; v < 8; ++v)
                    s.NetM()[u][v].ChangeWeight(0.5 + 0.1 * ((u * 3 + v) % 7));
        const Sur before(s);
        const double u = s.knotU[6], v = s.knotV[6];
        const V target = At(s, u, v) + V(0.3, 0.4, -0.5);
        DynamicArray<GPU> moved;
        ASSERT_TRUE(s.DragFootPnt(moved, target, u, v, false, false));
        const std::vector<GPU> ch = Changed(before, s);
        ASSERT_EQ(ch.size(), 1u);
        EXPECT_EQ(ch[0], moved[0]);
        EXPECT_EQ(moved[0], (GPU{4, 4}));
        EXPECT_EQ(moved[3], (GPU{5, 5}));
        ExpectNear(At(s, u, v), target, 1e-12, "onto the target");
    }
}

// Random surfaces, places and targets: the drag carries the surface point
// at (u, v) onto the target (so nearer), a closed direction's repeated
// lines follow their heads, and only the four listed places (with their
// repeats) change.
TEST_F(NurbsSurfaceDragTest, DragFootPntMovesTheSurfacePointToTheTarget) {
    std::uniform_real_distribution<double> f(0.0, 1.0), c(-0.6, 0.6);
    for (const NetCase& nc : Cases()) {
        for (int trial = 0; trial < 4; ++trial) {
            Sur s(&pts);
            MakeSurface(s, gen, nc);
            const Sur before(s);
            const double u = Lerp(s.knotU, f(gen)), v = Lerp(s.knotV, f(gen));
            const V S = At(s, u, v), target = S + V(c(gen), c(gen), c(gen));
            const bool oneU = trial == 1, oneV = trial == 2;
            DynamicArray<GPU> moved;
            if (!s.DragFootPnt(moved, target, u, v, oneU, oneV)) {
                // Refused only when the block does not pull on the point.
                EXPECT_TRUE(SameNet(s, before));
                EXPECT_EQ(moved.Count(), 0);
                continue;
            }
            ASSERT_EQ(moved.Count(), 4);
            const V now = At(s, u, v);
            EXPECT_LT((now - target).Length(), (S - target).Length());
            ExpectNear(now, target, 1e-9, "onto the target");
            if (oneU) {
                EXPECT_EQ(moved[0].u, moved[1].u);
            }
            if (oneV) {
                EXPECT_EQ(moved[0].v, moved[2].v);
            }
            const int cu = s.TpCountU(), cv = s.TpCountV();
            for (const GPU& g : Changed(before, s)) {
                bool listed = false;
                for (int k = 0; k < 4; ++k)
                    listed |= moved[k].u % cu == g.u % cu && moved[k].v % cv == g.v % cv;
                EXPECT_TRUE(listed) << g.u << ", " << g.v;
            }
            for (int a = 0; a < s.CountU(); ++a)
                for (int b = 0; b < s.CountV(); ++b)
                    EXPECT_EQ(s.net[a][b].pw, s.net[a % cu][b % cv].pw);
        }
    }
}

// Where the pulling block has no rational basis value the move would be
// infinite: refused, nothing changed or listed.
TEST_F(NurbsSurfaceDragTest, DragFootPntRefusesABlockThatDoesNotPull) {
    // At a quadratic knot the basis values tie and the pair runs below the
    // span: the row taking the whole move has no basis there.
    Sur s(&pts);
    MakeGrid(s, 2, 2, 7, 7, [](int u, int v) { return V(u, v, 0.1 * u); });
    Sur before(s);
    DynamicArray<GPU> moved;
    EXPECT_FALSE(s.DragFootPnt(moved, V(1, 2, 3), s.knotU[4], s.knotV[4], false, false));
    EXPECT_TRUE(SameNet(s, before));
    EXPECT_EQ(moved.Count(), 0);
    // A cubic knot whose nearest control point weighs nothing.
    Sur w(&pts);
    MakeGrid(w, 3, 3, 8, 8, [](int u, int v) { return V(u, v, 0.1 * v); });
    w.NetM()[4][4].pw = Vec4<double>(0, 0, 0, 0);
    before = w;
    EXPECT_FALSE(w.DragFootPnt(moved, V(1, 2, 3), w.knotU[6], w.knotV[6], false, false));
    EXPECT_TRUE(SameNet(w, before));
    EXPECT_EQ(moved.Count(), 0);
    // Knots that do not fit the net.
    w.KnotUM().p = 5;
    EXPECT_FALSE(w.DragFootPnt(moved, V(1, 2, 3), 0.5, 0.5, false, false));
    EXPECT_EQ(moved.Count(), 0);
}

// ---- refits

TEST_F(NurbsSurfaceDragTest, ReposCPOnClosedUMovesTheRepeatToo) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, true, false, true});
    const int p = s.knotU.p, cu = s.TpCountU();
    ASSERT_LT(cu, s.CountU());
    Items iu, iv;
    s.knotU.LegacyIsoIdxT(iu, true, true);
    s.knotV.LegacyIsoIdxT(iv, false, true);
    ASSERT_EQ(iu.Count(), cu);
    const Sur before(s);
    const IdxItem<double> a = iu[p - 1], b = iv[2];
    const V S = At(s, a.t, b.t), target = S + V(0.3, 0.1, -0.2);
    const double d = s.ReposCP(target, a, b, Vec2<int>(iu.Count(), iv.Count()));
    EXPECT_NEAR(d, (target - S).Length(), 1e-12);
    EXPECT_EQ(s.net[p - 1][2].pw, s.net[p - 1 + cu][2].pw);
    EXPECT_EQ(s.net[p - 1][2].Weight(), before.net[p - 1][2].Weight());
    const V moveBy = s.net[p - 1][2].Pos() - before.net[p - 1][2].Pos();
    EXPECT_NEAR(moveBy.Normalized().Dot((target - S).Normalized()), 1.0, 1e-12);
    EXPECT_EQ(Changed(before, s).size(), 2u);
    // The refit pulls the point towards the target.
    EXPECT_LT((At(s, a.t, b.t) - target).Length(), d);
}

// Degree 1: the control point alone carries its parameters' point, so one
// refit lands on the target.
TEST_F(NurbsSurfaceDragTest, ReposCPOfDegreeOneLandsOnTheTarget) {
    Sur s(&pts);
    MakeGrid(s, 1, 1, 4, 3, [](int u, int v) { return V(u, v, 0); });
    s.NetM()[2][1].ChangeWeight(2.5);
    Items iu, iv;
    s.knotU.LegacyIsoIdxT(iu, false, true);
    s.knotV.LegacyIsoIdxT(iv, false, true);
    const V target(2.2, 0.9, 0.7);
    EXPECT_NEAR(s.ReposCP(target, iu[2], iv[1], Vec2<int>(4, 3)), (target - V(2, 1, 0)).Length(), 1e-12);
    ExpectNear(At(s, iu[2].t, iv[1].t), target, 1e-12, "landed");
    EXPECT_EQ(s.net[2][1].Weight(), 2.5);
    EXPECT_EQ(s.ReposCP(target, iu[2], iv[1], Vec2<int>(4, 3)), 0.0);
}

TEST_F(NurbsSurfaceDragTest, ReposCPRefusesMovesItCannotForm) {
    Sur s(&pts);
    MakeGrid(s, 2, 2, 5, 5, [](int u, int v) { return V(u, v, 0.1 * u * v); });
    Items iu, iv;
    s.knotU.LegacyIsoIdxT(iu, false, true);
    s.knotV.LegacyIsoIdxT(iv, false, true);
    // The control point pulling most at its own parameters weighs nothing:
    // the move would be infinite.
    s.NetM()[2][2].pw = Vec4<double>(0, 0, 0, 0);
    const Sur before(s);
    const V t(1, 1, 1);
    EXPECT_EQ(s.ReposCP(t, iu[2], iv[2], Vec2<int>(5, 5)), kSurfReposFailed);
    // No distinct counts, places off the net, knots that do not fit.
    EXPECT_EQ(s.ReposCP(t, iu[1], iv[1], Vec2<int>(0, 5)), kSurfReposFailed);
    EXPECT_EQ(s.ReposCP(t, iu[1], iv[1], Vec2<int>(5, -1)), kSurfReposFailed);
    EXPECT_EQ(s.ReposCP(t, IdxItem<double>{5, 0.5}, iv[1], Vec2<int>(5, 5)), kSurfReposFailed);
    EXPECT_EQ(s.ReposCP(t, iu[1], IdxItem<double>{-1, 0.5}, Vec2<int>(5, 5)), kSurfReposFailed);
    EXPECT_TRUE(SameNet(s, before));
    s.KnotVM().p = 4;
    EXPECT_EQ(s.ReposCP(t, iu[1], iv[1], Vec2<int>(5, 5)), kSurfReposFailed);
}

// ---- offset copies

// Rays per store point from the surface point at each distinct control
// point's parameters, along dir (or the unit normal there when dir is zero).
DynamicArray<Ray> RaysAtIso(const Sur& s, const V& dir) {
    Items iu, iv;
    s.knotU.LegacyIsoIdxT(iu, s.IsClosedU(), true);
    s.knotV.LegacyIsoIdxT(iv, s.IsClosedV(), true);
    DynamicArray<Ray> rays;
    rays.ReAlloc(s.CountU() * s.CountV());
    for (int j = 0; j < iu.Count(); ++j)
        for (int k = 0; k < iv.Count(); ++k) {
            Ray r;
            EXPECT_TRUE(s.CalcRayNorm(r, iu[j].t, iv[k].t));
            r.o = At(s, iu[j].t, iv[k].t);
            if (!dir.IsZero())
                r.d = dir;
            rays[s.net[iu[j].i][iv[k].i].pnt] = r;
        }
    return rays;
}

// A flat surface with every ray along its normal comes out the same
// surface moved by h, without store points; the source stays.
TEST_F(NurbsSurfaceDragTest, AddExtrudedOfAFlatSurfaceMovesItByH) {
    const V n = V(-0.3, -0.2, 1).Normalized();
    for (int deg : {1, 2, 3}) {
        Sur src(&pts);
        MakeGrid(src, deg, deg, 5, 4, [](int u, int v) {
            const double x = u + 0.1 * v * v, y = v;
            return V(x, y, 0.3 * x + 0.2 * y);
        });
        src.NetM()[1][2].ChangeWeight(1.7);
        const Sur keep(src);
        const double h = 0.7;
        Sur out(&pts);
        ASSERT_TRUE(out.AddExtruded(RaysAtIso(src, n), src, h));
        EXPECT_TRUE(SameNet(src, keep));
        ASSERT_EQ(out.CountU(), 5);
        ASSERT_EQ(out.CountV(), 4);
        for (int u = 0; u < 5; ++u)
            for (int v = 0; v < 4; ++v) {
                EXPECT_EQ(out.net[u][v].pnt, -1);
                EXPECT_NEAR(out.net[u][v].Weight(), src.net[u][v].Weight(), 1e-15);
                ExpectNear(out.net[u][v].Pos(), src.net[u][v].Pos() + n * h, 1e-9, "moved by h");
            }
    }
}

// Random surfaces with rays along their normals: at every control point's
// parameters that the edge-tangent step leaves alone the copy lies at the
// distance along the ray (corners always; closed surfaces everywhere).
TEST_F(NurbsSurfaceDragTest, AddExtrudedLiesAtTheDistanceAtControlParameters) {
    int checked = 0;
    for (const NetCase& nc : Cases(2)) {
        Sur src(&pts);
        MakeSurface(src, gen, nc);
        const double h = 0.25;
        const DynamicArray<Ray> rays = RaysAtIso(src, V());
        Sur out(&pts);
        ASSERT_TRUE(out.AddExtruded(rays, src, h));
        Items iu, iv;
        src.knotU.LegacyIsoIdxT(iu, src.IsClosedU(), true);
        src.knotV.LegacyIsoIdxT(iv, src.IsClosedV(), true);
        const bool fixesEdges = !src.IsClosedU() && !src.IsClosedV();
        for (int j = 0; j < iu.Count(); ++j)
            for (int k = 0; k < iv.Count(); ++k) {
                SurfN<double> n;
                ASSERT_TRUE(n.Alloc(src.knotU, iu[j].t, src.knotV, iv[k].t));
                // The control points next to the corners along each edge are
                // the ones the end tangents move.
                const int lu = src.CountU() - 1, lv = src.CountV() - 1;
                auto tangentCp = [&](int r, int c) {
                    return ((c == 0 || c == lv) && (r == 1 || r == lu - 1)) ||
                           ((r == 0 || r == lu) && (c == 1 || c == lv - 1));
                };
                bool touched = false;
                for (int a = 0; a <= n.nU.p; ++a)
                    for (int b = 0; b <= n.nV.p; ++b)
                        if (n.nU.N.items[a] * n.nV.N.items[b] != 0)
                            touched |= tangentCp(n.nU.k - n.nU.p + a, n.nV.k - n.nV.p + b);
                if (fixesEdges && touched)
                    continue;
                const Ray& r = rays[src.net[iu[j].i][iv[k].i].pnt];
                ExpectNear(At(out, iu[j].t, iv[k].t), r.o + r.d * h, 1e-8, "at the distance");
                ++checked;
            }
        // Open boundary edges leave their ends along the source's tangents.
        for (int e = 0; e < 4 && fixesEdges; ++e) {
            std::unique_ptr<BaseSeg<double>> a(src.CalcGridEdg(e_AcwEdg4(e))),
                b(out.CalcGridEdg(e_AcwEdg4(e)));
            ASSERT_TRUE(a && b);
            const int n = b->Count();
            V ta, tb;
            a->CalcTan(ta, a->StartT());
            a->CalcTan(tb, a->EndT());
            EXPECT_NEAR(ta.Normalized().Cross((Cp(*b, 1) - Cp(*b, 0)).Normalized()).Length(), 0, 1e-9) << e;
            EXPECT_NEAR(tb.Normalized().Cross((Cp(*b, n - 1) - Cp(*b, n - 2)).Normalized()).Length(), 0, 1e-9)
                << e;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(NurbsSurfaceDragTest, AddExtrudedRefusesPointsWithoutRays) {
    Sur src(&pts);
    MakeSurface(src, gen, {2, 3, false, false, true});
    Sur out(&pts);
    MakeSurface(out, gen, {1, 1, false, false, false});
    const Sur keep(out);
    DynamicArray<Ray> rays = RaysAtIso(src, V(0, 0, 1));
    // A distinct control point without a store point.
    Sur noPnt(src);
    noPnt.NetM()[1][1].pnt = -1;
    EXPECT_FALSE(out.AddExtruded(rays, noPnt, 1.0));
    EXPECT_TRUE(SameNet(out, keep));
    // Rays that stop short of the last point.
    rays.ReAlloc(rays.Count() - 1);
    EXPECT_FALSE(out.AddExtruded(rays, src, 1.0));
    EXPECT_TRUE(SameNet(out, keep));
}

// The store's positions come back into the net; weights stay, control
// points without a store point keep their own position.
TEST_F(NurbsSurfaceDragTest, RefreshPLegReadsTheStore) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, true, true});
    AttachPoints(s, pts);
    const Sur before(s);
    for (int k = 0; k < pts.Count(); ++k)
        pts[k].pos += V(1, -2, 0.5);
    s.NetM()[0][0].pnt = -1;
    s.RefreshP_leg();
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            EXPECT_EQ(s.net[u][v].Weight(), before.net[u][v].Weight());
            const V want =
                (u == 0 && v == 0) ? before.net[0][0].Pos() : before.net[u][v].Pos() + V(1, -2, 0.5);
            ExpectNear(s.net[u][v].Pos(), want, 1e-12, "store position");
        }
}

}  // namespace

}  // namespace NurbsSurfaceDragTest
