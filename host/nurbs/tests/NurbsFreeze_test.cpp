// The display tessellation of surface polygons: grid quads, wire lines and
// cell weights of grid surfaces, triangles of flat surfaces, and the bound on
// the sample grid.

#include "host/nurbs/NurbsFreeze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/mesh/tests/FakeTypeAccess.h"

namespace NurbsFreezeTest {

namespace {

constexpr double kPi = std::numbers::pi;

// The loop runs over the count that AllocEmpty gives the knot vector, not over values.size(), so
// values must hold at least that many entries. AllocEmpty takes the degree before the point count,
// the reverse of this function's own order.
template <class T>
void SetKnots(BKnot<T>& k, int n, int p, const std::vector<double>& values) {
    k.AllocEmpty(p, false, n);
    for (int j = 0; j < k.Count(); ++j)
        k[j] = T(values[size_t(j)]);
}

using fake_type_access::ClampedKnots;

// Evenly spaced knots 0, 1, ... n + p without repeated ends. For n = 7 and p = 3 these are 0 to
// 10, and the curve's domain runs from knot 3 to knot 7: four equal spans, which suits a periodic
// ring of four distinct points.
std::vector<double> Uniform(int n, int p) {
    std::vector<double> k;
    for (int i = 0; i < n + p + 1; ++i)
        k.push_back(i);
    return k;
}

// A grid surface of either precision; point (u, v) is polygon point u nv + v.
struct GridDesc {
    int nu = 0, nv = 0, pu = 1, pv = 1;
    std::vector<double> ku, kv;
    std::vector<Vec3<double>> pnts;  // u-major
    std::vector<double> w;           // all 1 when empty

    // Being a template, one description can fill a float and a double surface, which then differ
    // by rounding alone. The arrays must already hold nu * nv entries in u-major order; w may stay
    // empty.
    template <class T>
    void Fill(NurbsSurface<T>& s) const {
        SetKnots(s.KnotUM(), nu, pu, ku);
        SetKnots(s.KnotVM(), nv, pv, kv);
        s.NetM().Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const Vec3<double>& p = pnts[size_t(u * nv + v)];
                const T wt = T(w.empty() ? 1.0 : w[size_t(u * nv + v)]);
                // Homogeneous form: the position is stored already multiplied by its weight. Point
                // (1, 2, 3) of weight 2 becomes (2, 4, 6, 2).
                s.NetM()[u][v].pw = Vec4<T>(T(p.x) * wt, T(p.y) * wt, T(p.z) * wt, wt);
                // The polygon point number equals the index into pnts, so a test can look up the
                // control point behind a weight index directly in the description.
                s.NetM()[u][v].pnt = u * nv + v;
            }
    }
};

// The point counts are drawn before the degrees because a degree may be at most the count less
// one: a direction with 2 points gets degree 1. The draws come from the caller's generator in a
// fixed order, so adding or moving one changes every later grid of that seed.
GridDesc RandomGrid(std::mt19937& rng, bool unitWeights, int maxDeg) {
    std::uniform_int_distribution<int> count(2, 6);
    std::uniform_real_distribution<double> coord(-5, 5), wt(0.5, 2);
    GridDesc g;
    g.nu = count(rng);
    g.nv = count(rng);
    g.pu = std::uniform_int_distribution<int>(1, std::min(maxDeg, g.nu - 1))(rng);
    g.pv = std::uniform_int_distribution<int>(1, std::min(maxDeg, g.nv - 1))(rng);
    g.ku = ClampedKnots(g.nu, g.pu);
    g.kv = ClampedKnots(g.nv, g.pv);
    for (int i = 0; i < g.nu * g.nv; ++i) {
        g.pnts.push_back(Vec3<double>(coord(rng), coord(rng), coord(rng)));
        // With unit weights w stays empty, which Fill reads as 1 for every point.
        if (!unitWeights)
            g.w.push_back(wt(rng));
    }
    return g;
}

// A loop of segments of the given degree through the points (one segment
// per run of degree + 1 points, the last point shared with the first
// segment's start by position), polygon point numbers from first.
NurbsCurve<float>* Loop(const std::vector<Vec3<double>>& ring, int degree, int& first) {
    auto* cur = new NurbsCurve<float>;
    const int n = int(ring.size());
    // The ring size should be a multiple of the degree so that the last segment ends exactly on
    // the first point. Twelve points of degree 3 start segments at 0, 3, 6 and 9, and the last one
    // takes points 9, 10, 11 and, through the modulo, 0.
    for (int s = 0; s < n; s += degree) {
        ObjectArray<PntPw4<float>> cps;
        cps.ReAlloc(degree + 1);
        for (int j = 0; j <= degree; ++j) {
            const Vec3<double>& p = ring[size_t((s + j) % n)];
            cps[j].pw = Vec4<float>(float(p.x), float(p.y), float(p.z), 1.0f);
            // Each segment numbers its own points, so a shared corner carries two numbers: four
            // line segments use 0 to 7. The counter belongs to the caller and runs on into the
            // next loop, which keeps outline and hole numbers apart.
            cps[j].pnt = first++;
        }
        BKnot<float> k;
        // Clamped knots over just degree + 1 points make one polynomial span that starts and ends
        // on its outer control points, so neighbouring segments meet.
        SetKnots(k, degree + 1, degree, ClampedKnots(degree + 1, degree));
        cur->MoveSegBB(new NurbsSegment<float>(cps, k, -1, 0), 4);
    }
    return cur;
}

std::vector<Vec3<double>> Square(double x0, double y0, double size, bool acw) {
    std::vector<Vec3<double>> r = {
        {x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
    // Swapping the second and fourth corners reverses the direction and keeps the same first
    // corner.
    if (!acw)
        std::swap(r[1], r[3]);
    return r;
}

// The area is unsigned, so a flipped triangle still adds to a sum. Tests that add areas have to
// check the facing separately.
double TriArea(const VectorArray<Vec3<float>, float>& p, int a, int b, int c) {
    const Vec3<double> A(p[a].x, p[a].y, p[a].z), B(p[b].x, p[b].y, p[b].z), C(p[c].x, p[c].y, p[c].z);
    return 0.5 * (B - A).Cross(C - A).Length();
}

// Area of a closed wire line in the x-y plane.
double WireArea(const NurbsFreeze<float>& f, int w) {
    // Shoelace sum over consecutive pairs. It needs the line to repeat its first point at the end,
    // or the closing edge would be left out. A square of side 2 at the origin sums to 8 and gives
    // 4; the absolute value makes the direction irrelevant.
    const DynamicArray<int>& l = *f.wires[w];
    double a = 0;
    for (int i = 0; i + 1 < l.Count(); ++i) {
        const Vec3<float>& p = f.points[l[i]];
        const Vec3<float>& q = f.points[l[i + 1]];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(a) / 2;
}

}  // namespace

TEST(NurbsFreezeGrid, CellsFacesAndBoundaryLines) {
    // Two points of degree 1 along u: one sample interval per cell there.
    GridDesc g;
    g.nu = 2;
    g.nv = 4;
    g.pu = 1;
    g.pv = 3;
    g.ku = ClampedKnots(2, 1);
    g.kv = ClampedKnots(4, 3);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 4; ++v)
            g.pnts.push_back(Vec3<double>(u, v, u * v * 0.1));
    NurbsSurface<float> s;
    g.Fill(s);
    NurbsFreeze<float> f;
    ASSERT_TRUE(f.AllocNSurf(s, 4, false, true));
    EXPECT_EQ(f.faceSize, 4);
    EXPECT_EQ(f.cellsU, 1);
    // Twelve cells are 4 steps times the 3 intervals between the four points along v. With one
    // cell along u that makes 2 * 13 = 26 points.
    EXPECT_EQ(f.cellsV, 12);
    EXPECT_EQ(f.points.Count(), 2 * 13);
    EXPECT_EQ(f.normals.Count(), f.points.Count());
    EXPECT_EQ(f.FaceCount(), 12);
    // Samples in one row along u. Going up one row in v adds cu to a point index, so the first
    // quad 0, 2, 3, 1 steps along v first and then along u.
    const int cu = 2;
    EXPECT_EQ(f.faceIdx[0], 0);
    EXPECT_EQ(f.faceIdx[1], cu);
    EXPECT_EQ(f.faceIdx[2], cu + 1);
    EXPECT_EQ(f.faceIdx[3], 1);
    // Open both ways: first row, last row reversed, last column, first
    // column reversed.
    ASSERT_EQ(f.wires.Count(), 4);
    EXPECT_EQ(f.wires[0]->Count(), cu);
    // The reversed last row starts at the final point, 13 * 2 - 1 = 25, and the reversed first
    // column starts at 12 * 2 = 24, the first point of the last row. The four lines thus follow
    // the border in one sense.
    EXPECT_EQ((*f.wires[1])[0], 13 * cu - 1);
    EXPECT_EQ(f.wires[2]->Count(), 13);
    EXPECT_EQ((*f.wires[3])[0], 12 * cu);
    EXPECT_EQ(f.weightsPerPnt, 4);
    EXPECT_EQ(f.weights.Count(), 4 * f.points.Count());

    // Reset must clear the scalar fields along with the arrays, as the checks below read both.
    f.Reset();
    EXPECT_EQ(f.points.Count(), 0);
    EXPECT_EQ(f.wires.Count(), 0);
    EXPECT_EQ(f.faceSize, 0);
    EXPECT_EQ(f.weightsPerPnt, 0);
    EXPECT_EQ(f.cellsU, 0);
}

TEST(NurbsFreezeGrid, ClosedDirectionsDropTheirWireLines) {
    const struct {
        bool closedU, closedV;
        int wires;
    } cases[] = {{false, true, 2}, {true, false, 2}, {true, true, 0}};
    for (const auto& c : cases) {
        // A tube: a periodic cubic around the closed direction (its first
        // three columns repeated at the end).
        GridDesc g;
        // Seven points are four distinct ones plus as many repeats as the degree, 3. The modulo 4
        // below produces the repeats: indices 4, 5 and 6 land on 0, 1 and 2.
        g.nu = c.closedU ? 7 : 4;
        g.nv = c.closedV ? 7 : 4;
        g.pu = g.pv = 3;
        g.ku = c.closedU ? Uniform(g.nu, 3) : ClampedKnots(g.nu, 3);
        g.kv = c.closedV ? Uniform(g.nv, 3) : ClampedKnots(g.nv, 3);
        for (int u = 0; u < g.nu; ++u)
            for (int v = 0; v < g.nv; ++v) {
                const double a = 2 * kPi * (v % 4) / 4, b = 2 * kPi * (u % 4) / 4;
                // The radius varies when u is closed, so that with both directions closed the
                // points lie round a ring-shaped torus.
                const double r = c.closedU ? 3 + std::cos(b) : 3;
                g.pnts.push_back(
                    c.closedV ? Vec3<double>(r * std::cos(a), r * std::sin(a), c.closedU ? std::sin(b) : u)
                              : Vec3<double>(v, r * std::cos(b), std::sin(b)));
            }
        NurbsSurface<float> s;
        g.Fill(s);
        // The expected line counts hold only if the surface itself reports the closure, so this is
        // asserted before anything is tessellated.
        ASSERT_EQ(s.IsClosedU(), c.closedU);
        ASSERT_EQ(s.IsClosedV(), c.closedV);
        NurbsFreeze<float> f;
        EXPECT_TRUE(f.AllocNSurf(s, 3, true, true));
        EXPECT_GT(f.FaceCount(), 0);
        ASSERT_EQ(f.wires.Count(), c.wires);
        // The end rings of a tube are closed.
        for (int w = 0; w < f.wires.Count(); ++w) {
            // Point indices are compared, not positions: the line has to return to the very point
            // it started from.
            const DynamicArray<int>& l = *f.wires[w];
            EXPECT_EQ(l[0], l[l.Count() - 1]);
        }
    }
}

TEST(NurbsFreezeGrid, SamplesAgreeWithDirectEvaluation) {
    std::mt19937 rng(29);
    for (int trial = 0; trial < 40; ++trial) {
        const GridDesc g = RandomGrid(rng, false, 3);
        const int steps = std::uniform_int_distribution<int>(1, 6)(rng);
        NurbsSurface<float> sf;
        g.Fill(sf);
        NurbsSurface<double> sd;
        g.Fill(sd);
        NurbsFreeze<float> f;
        ASSERT_TRUE(f.AllocNSurf(sf, steps, true, true)) << trial;
        DynamicArray<double> tu, tv;
        // The reference parameters follow the rule of the tessellation: a direction with fewer
        // than three points gets one step, whatever was asked for.
        sd.knotU.Calc5IsoT(tu, g.nu < 3 ? 1 : steps, false, 0);
        sd.knotV.Calc5IsoT(tv, g.nv < 3 ? 1 : steps, false, 0);
        const int cu = tu.Count(), cv = tv.Count();
        ASSERT_EQ(f.points.Count(), cu * cv);
        EXPECT_EQ(f.cellsU, cu - 1);
        EXPECT_EQ(f.cellsV, cv - 1);
        for (int t = 0; t < cv; ++t)
            for (int j = 0; j < cu; ++j) {
                Vec3<double> p;
                ASSERT_TRUE(sd.CalcPnt(p, tu[j], tv[t]));
                // Samples are stored with u running fastest, while the control net runs fastest in
                // v. Mixing up the two orders would still give valid indices here.
                const Vec3<float>& q = f.points[t * cu + j];
                // Single-precision peaks and sums: a few parts in ten thousand of
                // the net's size.
                EXPECT_NEAR(q.x, p.x, 4e-3) << trial << " " << t << " " << j;
                EXPECT_NEAR(q.y, p.y, 4e-3);
                EXPECT_NEAR(q.z, p.z, 4e-3);
            }
    }
}

TEST(NurbsFreezeGrid, WeightsSumToOneAndReproduceBilinearGrids) {
    std::mt19937 rng(30);
    for (int trial = 0; trial < 60; ++trial) {
        // Even trials use degree 1 and unit weights. Such a surface is bilinear within each cell,
        // so blending the cell's four corners must reproduce the sample itself. For curved or
        // rational grids the blend is only an approximation, and just the range and the sum are
        // checked.
        const bool bilinear = trial % 2 == 0;
        const GridDesc g = RandomGrid(rng, bilinear, bilinear ? 1 : 3);
        NurbsSurface<float> s;
        g.Fill(s);
        NurbsFreeze<float> f;
        ASSERT_TRUE(f.AllocNSurf(s, std::uniform_int_distribution<int>(1, 5)(rng), true, true));
        ASSERT_EQ(f.weightIdx.Count(), 4 * f.points.Count());
        for (int i = 0; i < f.points.Count(); ++i) {
            double sum = 0;
            Vec3<double> mix;
            for (int k = 0; k < 4; ++k) {
                const int idx = f.weightIdx[4 * i + k];
                const double w = f.weights[4 * i + k];
                // Asserted rather than expected, because idx is used to index g.pnts a few lines
                // on.
                ASSERT_GE(idx, 0);
                ASSERT_LT(idx, g.nu * g.nv);
                EXPECT_GE(w, -1e-6);
                sum += w;
                mix += g.pnts[size_t(idx)] * w;
            }
            EXPECT_NEAR(sum, 1.0, 1e-5) << trial << " point " << i;
            if (bilinear) {
                EXPECT_NEAR(mix.x, f.points[i].x, 1e-3) << trial << " point " << i;
                EXPECT_NEAR(mix.y, f.points[i].y, 1e-3);
                EXPECT_NEAR(mix.z, f.points[i].z, 1e-3);
            }
        }
    }
}

TEST(NurbsFreezeGrid, SampleGridStaysBounded) {
    // 40 x 40 cubic control points at 256 steps would ask for ~10,000
    // samples a direction and ~10^8 in all: the step count comes down.
    GridDesc g;
    g.nu = g.nv = 40;
    g.pu = g.pv = 3;
    g.ku = ClampedKnots(40, 3);
    g.kv = ClampedKnots(40, 3);
    for (int u = 0; u < 40; ++u)
        for (int v = 0; v < 40; ++v)
            g.pnts.push_back(Vec3<double>(u, v, std::sin(u + v)));
    NurbsSurface<float> s;
    g.Fill(s);
    // The largest 32-bit int: a sample count worked out from it in plain int would overflow, yet
    // both limits must hold.
    for (int steps : {0x7fffffff}) {
        NurbsFreeze<float> f;
        EXPECT_TRUE(f.AllocNSurf(s, steps, true, true));
        EXPECT_LE(f.points.Count(), NurbsFreeze<float>::kMaxSamples);
        EXPECT_LE(f.cellsU + 1, NurbsFreeze<float>::kMaxSamplesPerDir);
        // More cells than the 39 intervals between 40 points, so the bound cannot be met by
        // cutting the steps too far.
        EXPECT_GT(f.cellsU, 39);
    }
    // The result is 9 and not 10, since 10 times 10 would already use up the bound of 100.
    EXPECT_EQ(NurbsFreeze<float>::BoundSteps(16, 10, 100), 9);
    // Zero reports that not even one step fits.
    EXPECT_EQ(NurbsFreeze<float>::BoundSteps(16, 100, 100), 0);
    // A request for 0 steps is raised to 1.
    EXPECT_EQ(NurbsFreeze<float>::BoundSteps(0, 5, 100), 1);
    // 2^40 needs 64-bit arguments; cut to 32 bits it would become 0.
    EXPECT_EQ(NurbsFreeze<float>::BoundSteps(16, int64_t(1) << 40, int64_t(1) << 20), 0);
}

TEST(NurbsFreezeFlat, TrianglesCoverTheOutlineLessTheHoles) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> jitter(0.7, 1.3);
    for (int trial = 0; trial < 30; ++trial) {
        const bool acw = trial % 2 == 0;
        const int degree = 1 + trial % 3;
        // A star-shaped outline of 12 points around the origin, a square hole.
        std::vector<Vec3<double>> ring;
        for (int i = 0; i < 12; ++i) {
            // Counting down from 12 gives the clockwise ring the same starting angle as the other
            // one.
            const double a = 2 * kPi * (acw ? i : 12 - i) / 12;
            const double r = 10 * jitter(rng);
            ring.push_back(Vec3<double>(r * std::cos(a), r * std::sin(a), 0));
        }
        Container<NurbsCurve<float>> loops;
        int first = 0;
        loops.Add(Loop(ring, degree, first), 2);
        // Degree 1 trials have no hole. The hole's direction matches the outline's in some trials
        // and opposes it in others: both run anticlockwise in trial 4, but in trial 2 only the
        // outline does. The hole's farthest corner is about 2.8 from the origin, well inside an
        // outline whose points lie at least 7 away.
        if (trial % 3 != 0)
            loops.Add(Loop(Square(-2, -2, 3, trial % 4 == 0), 1, first), 2);
        NurbsFreeze<float> f;
        ASSERT_TRUE(f.AllocFSurf(loops, 1 + trial % 4, true, true)) << trial;
        ASSERT_EQ(f.faceSize, 3);
        ASSERT_EQ(f.wires.Count(), loops.Count());
        double area = 0;
        Vec3<float> n;
        ASSERT_TRUE(loops[0]->CalcSurfNorm(n));
        for (int t = 0; t < f.FaceCount(); ++t) {
            const int a = f.faceIdx[3 * t], b = f.faceIdx[3 * t + 1], c = f.faceIdx[3 * t + 2];
            area += TriArea(f.points, a, b, c);
            const Vec3<float> e = (f.points[b] - f.points[a]).Cross(f.points[c] - f.points[a]);
            // Every triangle faces along the outline's normal.
            EXPECT_GE(double(e.Dot(n)), 0.0) << trial << " triangle " << t;
        }
        double expect = WireArea(f, 0);
        for (int w = 1; w < f.wires.Count(); ++w)
            expect -= WireArea(f, w);
        EXPECT_NEAR(area, expect, 1e-3 * expect) << trial;
        // Every point takes the outline's normal; weights sum to one.
        ASSERT_EQ(f.normals.Count(), f.points.Count());
        EXPECT_EQ(f.normals[0], n);
        for (int i = 0; i < f.points.Count(); ++i) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += f.weights[4 * i + k];
            EXPECT_NEAR(sum, 1.0, 1e-5);
        }
    }
}

TEST(NurbsFreezeFlat, ReflexFirstCornerStillFacesAlongTheOutlineNormal) {
    // A dart whose first corner is its notch: the plane frame of the first
    // corner points against the outline's own normal.
    for (bool acw : {true, false}) {
        // The diagonal from the notch to (3, 0) is the one that lies inside, which leaves two
        // triangles of area 3 each, 6 in total. The other diagonal, from (-2, -2) to (-2, 2), runs
        // outside the dart.
        std::vector<Vec3<double>> dart = {{0, 0, 0}, {-2, -2, 0}, {3, 0, 0}, {-2, 2, 0}};
        if (!acw)
            std::swap(dart[1], dart[3]);
        Container<NurbsCurve<float>> loops;
        int first = 0;
        loops.Add(Loop(dart, 1, first), 1);
        NurbsFreeze<float> f;
        ASSERT_TRUE(f.AllocFSurf(loops, 1, true, false)) << acw;
        Vec3<float> n;
        ASSERT_TRUE(loops[0]->CalcSurfNorm(n));
        ASSERT_EQ(f.FaceCount(), 2);
        double area = 0;
        for (int t = 0; t < 2; ++t) {
            const int a = f.faceIdx[3 * t], b = f.faceIdx[3 * t + 1], c = f.faceIdx[3 * t + 2];
            const Vec3<float> e = (f.points[b] - f.points[a]).Cross(f.points[c] - f.points[a]);
            // Strictly greater than zero, so a triangle without area fails as well as a flipped
            // one.
            EXPECT_GT(double(e.Dot(n)), 0.0) << acw;
            area += TriArea(f.points, a, b, c);
        }
        EXPECT_NEAR(area, 6.0, 1e-5);
    }
}

TEST(NurbsFreezeFlat, LineSegmentWeightsAndClosedWires) {
    Container<NurbsCurve<float>> loops;
    int first = 0;
    loops.Add(Loop(Square(0, 0, 2, true), 1, first), 1);
    NurbsFreeze<float> f;
    ASSERT_TRUE(f.AllocFSurf(loops, 16, true, true));
    // A two-point segment gives its first point only: four samples.
    ASSERT_EQ(f.points.Count(), 4);
    ASSERT_EQ(f.wires.Count(), 1);
    // Four samples plus the first one repeated to close the line.
    EXPECT_EQ(f.wires[0]->Count(), 5);
    EXPECT_EQ((*f.wires[0])[4], (*f.wires[0])[0]);
    EXPECT_EQ(f.FaceCount(), 2);
    for (int i = 0; i < 4; ++i) {
        // Each test segment has its own two polygon points.
        EXPECT_EQ(f.weightIdx[4 * i], 2 * i);
        EXPECT_EQ(f.weightIdx[4 * i + 1], 2 * i + 1);
        EXPECT_EQ(f.weights[4 * i], 1.0f);
        EXPECT_EQ(f.weights[4 * i + 1], 0.0f);
    }
}

TEST(NurbsFreezeFlat, OutlinesPastTheEarClippingBoundGetWiresOnly) {
    // 9,000 line segments: 18,000 control points exceed the triangulation
    // bound even at one step, so the loop is drawn and not cut.
    std::vector<Vec3<double>> ring;
    const int n = 9000;
    for (int i = 0; i < n; ++i)
        ring.push_back(Vec3<double>(std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n), 0));
    Container<NurbsCurve<float>> loops;
    int first = 0;
    loops.Add(Loop(ring, 1, first), 1);
    NurbsFreeze<float> f;
    // False here means no triangles, not an empty result: points, closed wire line and weights are
    // still filled in. There are n points, not 2n, because each line segment contributes its start
    // alone.
    EXPECT_FALSE(f.AllocFSurf(loops, 16, true, true));
    EXPECT_EQ(f.FaceCount(), 0);
    EXPECT_EQ(f.points.Count(), n);
    ASSERT_EQ(f.wires.Count(), 1);
    EXPECT_EQ(f.wires[0]->Count(), n + 1);
    EXPECT_EQ(f.weights.Count(), 4 * n);
}

TEST(NurbsFreezeFlat, DegenerateOutlineShowsWiresOnly) {
    Container<NurbsCurve<float>> loops;
    int first = 0;
    // Four points on one line; the last segment runs back from x = 3 to 0, so the loop closes
    // without enclosing any area.
    loops.Add(Loop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1, first), 1);
    NurbsFreeze<float> f;
    EXPECT_FALSE(f.AllocFSurf(loops, 4, true, true));
    EXPECT_EQ(f.faceSize, 0);
    EXPECT_EQ(f.FaceCount(), 0);
    ASSERT_EQ(f.wires.Count(), 1);
    EXPECT_EQ(f.wires[0]->Count(), 5);
    // The same object is used again with no loops. The wire line of the previous call must be gone
    // even though this call fails too.
    Container<NurbsCurve<float>> none;
    EXPECT_FALSE(f.AllocFSurf(none, 4, true, true));
    EXPECT_EQ(f.wires.Count(), 0);
}

}  // namespace NurbsFreezeTest
