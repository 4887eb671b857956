// Reduction of polygon sets with their UVs: the outline of a group of
// faces (faces meeting it at a point stay out, ids or lists name the group),
// the merged face taking its UVs from the group's own faces, coplanar
// squares becoming one rectangle, the Part's edge cases, random welded grids
// in random planes becoming one rectangle of their area, and two threads
// merging at once getting what one thread gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysUVTestUtil.h"
#include "objects/primitives/tests/PrimSolidCheck.h"

namespace PolysReduceUVTest {

using meshtest::Ints;
using meshtest::Vec;
using polysuvtest::CheckLists;
using polysuvtest::GridSet;
using polysuvtest::Normal;
using polysuvtest::TagMap;
using V3 = Vec3<double>;

namespace {

// The same cycle read from any start.
bool SameCycle(std::vector<int> a, const std::vector<int>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t s = 0; s < a.size(); ++s) {
        if (a == b)
            return true;
        std::rotate(a.begin(), a.begin() + 1, a.end());
    }
    return a.empty();
}

// Area of a face lying in the x-y plane.
double AreaXY(const Polys& s, int f) {
    const Pol& p = *s.pols[f];
    double a = 0;
    for (int k = 0; k < p.Count(); ++k) {
        const V3 u = s.pnts.Pos(p.At(k)), v = s.pnts.Pos(p.At(k + 1LL));
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// An element set with host selection by element (even selected) and the
// host users of each point.
class SelElems : public meshtest::NoElems {
public:
    bool IsElemSel(int e) const override { return e % 2 == 0; }
    int elems = 0;
};

// A 2 x 1 grid of squares, faces from host elements 0 and elem1, every
// point a host point.
struct TwoSquares {
    SelElems elems;
    GridSet g{2, 1};
    explicit TwoSquares(int elem1) {
        g.set.elements = &elems;
        g.AddAllCells();
        g.set.pols[0]->elem = 0;
        g.set.pols[1]->elem = elem1;
        for (int e = 0; e < 8; ++e)
            elems.elements.AddList(nullptr, 0);
        const int user = 0;
        for (int p = 0; p < g.set.pnts.Count(); ++p) {
            g.set.pnts[p].state = e_PntState_Host;
            g.set.pnts[p].srcIndex = p;
            elems.pntUsers.AddList(&user, 1);
        }
        TagMap(g.set);
    }
};

}  // namespace

TEST(PolysReduceUV, OutlineOfAGroup) {
    GridSet g(2, 2);
    g.AddAllCells();  // faces 0 (0,0), 1 (1,0), 2 (0,1), 3 (1,1)
    g.set.polTopo.AllocPntPolI();
    DynamicArray<int> outline, merged;
    // An L of three squares: eight outline points, area 3.
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({0, 1, 2}), nullptr, &merged), 3);
    EXPECT_EQ(outline.Count(), 8);
    std::vector<int> sorted = Vec(outline);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    std::sort(merged.begin(), merged.end());
    EXPECT_EQ(Vec(merged), std::vector<int>({0, 1, 2}));
    // A face meeting the first at a corner only stays out.
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({0, 3}), nullptr, &merged), 1);
    EXPECT_EQ(Vec(outline), Vec(g.set.pols[0]->corners));
    EXPECT_EQ(Vec(merged), std::vector<int>({0}));
    // Ids name the group: faces 1 and 3 share id 5 with face 3.
    const DynamicArray<int> ids = Ints({0, 5, 0, 5});
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({3}), &ids, nullptr), 2);
    EXPECT_TRUE(SameCycle(Vec(outline), {1, 2, 5, 8, 7, 4}) || SameCycle(Vec(outline), {4, 7, 8, 5, 2, 1}));
    // No first face, a repeated or foreign entry.
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({}), nullptr, nullptr), 0);
    EXPECT_EQ(outline.Count(), 0);
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({9}), nullptr, nullptr), 0);
    EXPECT_EQ(g.set.polTopo.UnifyPolys(outline, Ints({0, 0, 1, -4, 1}), nullptr, nullptr), 2);
    EXPECT_EQ(outline.Count(), 6);
}

TEST(PolysReduceUV, TwoCoplanarSquaresBecomeARectangle) {
    TwoSquares t(2);
    Polys& s = t.g.set;
    // The worker without straight-run removal: the six-point outline.
    {
        Polys r(t.elems);
        DynamicArray<int> removed;
        s.ReducePolysUV(r, removed, false, true, 0.001);
        ASSERT_EQ(r.pols.Count(), 1);
        EXPECT_TRUE(SameCycle(Vec(r.pols[0]->corners), {4, 3, 0, 1, 2, 5}));
        std::vector<int> rm = Vec(removed);
        std::sort(rm.begin(), rm.end());
        EXPECT_EQ(rm, std::vector<int>({0, 1}));
        CheckLists(r, true);
        EXPECT_EQ(r.pols[0]->elem, 0);
    }
    s.ReducePolysUV(true, true, 0.001);
    ASSERT_EQ(s.pols.Count(), 1);
    const Pol& f = *s.pols[0];
    ASSERT_EQ(f.Count(), 4);
    std::vector<int> c = Vec(f.corners);
    std::sort(c.begin(), c.end());
    EXPECT_EQ(c, std::vector<int>({0, 2, 3, 5}));
    EXPECT_NEAR(AreaXY(s, 0), 2.0, 1e-12);
    EXPECT_GT(Normal(s, 0).z, 0);
    // Each corner's UV is the one it had: (point, face it came from).
    CheckLists(s, true);
    const Polys::Map& m = *s.uvMaps[0];
    for (int k = 0; k < 4; ++k) {
        const Vec2<double> uv = m.uvs[(*m.List(0))[k]];
        EXPECT_EQ(uv.y, f.corners[k] == 2 || f.corners[k] == 5 ? 1.0 : 0.0);
    }
}

TEST(PolysReduceUV, EdgeCases) {
    // Host selections differ: no merge, nothing to drop.
    {
        TwoSquares t(1);
        t.g.set.ReducePolysUV(true, true, 0.001);
        EXPECT_EQ(t.g.set.pols.Count(), 2);
        EXPECT_EQ(t.g.set.pols[0]->Count(), 4);
        CheckLists(t.g.set, true);
    }
    // Merged, but point 1 is still used by host polygon 7 outside the set.
    {
        TwoSquares t(2);
        t.elems.pntUsers.Add(1, 7);
        t.g.set.ReducePolysUV(true, true, 0.001);
        ASSERT_EQ(t.g.set.pols.Count(), 1);
        EXPECT_EQ(t.g.set.pols[0]->Count(), 5);
        CheckLists(t.g.set, true);
    }
    // Angles: a fold of 0.01 rad merges at 0.1, not at 0.001.
    for (double angle : {0.001, 0.1}) {
        TwoSquares t(2);
        t.g.set.pnts.PosM(2).z = std::sin(0.01);
        t.g.set.pnts.PosM(5).z = std::sin(0.01);
        t.g.set.ReducePolysUV(true, true, angle);
        EXPECT_EQ(t.g.set.pols.Count(), angle > 0.01 ? 1 : 2);
    }
    // A face without a normal goes even alone; a straight run of a lone face
    // loses its point without merging.
    {
        GridSet g(3, 1);
        g.set.AddPol(Ints({0, 1, 2}), 4);
        g.set.AddPol(Ints({1, 3, 7, 5, 4}), 4);
        TagMap(g.set);
        g.set.ReducePolysUV(false, true, 0.001);
        ASSERT_EQ(g.set.pols.Count(), 1);
        EXPECT_EQ(g.set.pols[0]->Count(), 5);
        g.set.ReducePolysUV(true, false, 0.001);
        ASSERT_EQ(g.set.pols.Count(), 1);
        EXPECT_EQ(g.set.pols[0]->Count(), 4);
        CheckLists(g.set, true);
        EXPECT_NEAR(AreaXY(g.set, 0), 2.5, 1e-12);
    }
}

TEST(PolysReduceUV, MergedFaceTakesUVsFromItsGroup) {
    // Face 0 has no UVs and is not in the group; the group's faces have them.
    GridSet g(2, 1);
    g.set.AddPol(Ints({0, 1, 4}), 4);
    g.AddAllCells();
    TagMap(g.set);
    g.set.uvMaps[0]->pols[0]->ReAlloc(0);
    g.set.polTopo.AllocPntPolI();
    meshtest::NoElems none;
    Polys r(none);
    r.pnts.Copy(g.set.pnts);
    r.uvMaps.Unify(g.set.uvMaps, 0);
    Polys::Maps::Values values;
    VectorArray<V3, double> normals;
    g.set.CalculatePolysNormals(normals, Ints({0, 1, 2}));
    DynamicArray<int> merged;
    ASSERT_TRUE(g.set.UnifyPolys(r, Ints({1, 2}), nullptr, &values, normals, &merged));
    EXPECT_EQ(merged.Count(), 2);
    ASSERT_EQ(r.pols.Count(), 1);
    ASSERT_EQ(r.uvMaps[0]->List(0)->Count(), 6);
    CheckLists(r, true);
    // Without values the new face gets empty lists.
    ASSERT_TRUE(g.set.UnifyPolys(r, Ints({2}), nullptr, nullptr, normals, nullptr));
    EXPECT_EQ(r.uvMaps[0]->List(1)->Count(), 0);
}

TEST(PolysReduceUV, RandomWeldedGridsBecomeOneRectangle) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> uni(-1, 1);
    for (int trial = 0; trial < 25; ++trial) {
        const int k = 1 + int(rng() % 6), m = 1 + int(rng() % 5);
        GridSet g(k, m);
        g.AddAllCells();
        // Cells in random order, in a random plane.
        std::vector<int> order(size_t(g.set.pols.Count()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), rng);
        Container<Pol> shuffled;
        for (int i : order)
            shuffled.Add(new Pol(g.set.pnts, *g.set.pols[i]), 16);
        g.set.pols.Reset();
        for (int i = 0; i < shuffled.Count(); ++i)
            g.set.pols.Add(new Pol(g.set.pnts, *shuffled[i]), 16);
        CSys<double> cs;
        V3 z(uni(rng), uni(rng), uni(rng) + 2);
        ASSERT_TRUE(cs.AllocK(V3(uni(rng), uni(rng), uni(rng)), z, V3(1, 0.3, -2)));
        for (int p = 0; p < g.set.pnts.Count(); ++p) {
            V3 w;
            cs.CalcPntIjkToWorld(w, g.set.pnts.Pos(p));
            g.set.pnts.PosM(p) = w;
        }
        TagMap(g.set);
        g.set.ReducePolysUV(true, true, 0.001);
        ASSERT_EQ(g.set.pols.Count(), 1) << k << " x " << m;
        EXPECT_EQ(g.set.pols[0]->Count(), 4);
        EXPECT_NEAR(g.set.CalculatePolygonArea(0), double(k * m), 1e-9);
        CheckLists(g.set, true);
    }
}

TEST(PolysReduceUV, RandomCellRunsBecomeOneFaceOfTheirArea) {
    std::mt19937 rng(23);
    for (int trial = 0; trial < 40; ++trial) {
        const int k = 1 + int(rng() % 6), m = 1 + int(rng() % 5);
        GridSet g(k, m);
        // A run of cells per row overlapping the run below: one face without
        // holes or corners where only two cells meet.
        int a = int(rng() % k), b = a + int(rng() % (k - a)), cells = 0;
        for (int j = 0; j < m; ++j) {
            for (int i = a; i <= b; ++i, ++cells)
                g.AddCell(i, j);
            const int na = int(rng() % (b + 1)), nb = std::max(na, a) + int(rng() % (k - std::max(na, a)));
            a = na;
            b = nb;
        }
        TagMap(g.set);
        g.set.ReducePolysUV(true, true, 0.001);
        ASSERT_EQ(g.set.pols.Count(), 1) << "trial " << trial;
        const Pol& f = *g.set.pols[0];
        EXPECT_NEAR(AreaXY(g.set, 0), double(cells), 1e-9) << "trial " << trial;
        // Up by its whole winding (its first corner may be reflex).
        V3 up;
        ASSERT_TRUE(CalcPolWindNormFnc(g.set.pnts, f.corners, up));
        EXPECT_GT(up.z, 0);
        for (int c = 0; c < f.Count(); ++c) {
            const V3 in = f.CornerPos(c) - f.CornerPos(int(WrapIndex(c - 1LL, f.Count())));
            const V3 out = f.CornerPos(int(WrapIndex(c + 1LL, f.Count()))) - f.CornerPos(c);
            EXPECT_GT(in.Angle(out), 0.001) << "trial " << trial << " corner " << c;
        }
        CheckLists(g.set, true);
    }
}

TEST(PolysReduceUV, RingOfCellsKeepsItsHole) {
    GridSet g(3, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1)
                g.AddCell(i, j);
    TagMap(g.set);
    g.set.ReducePolysUV(true, true, 0.001);
    ASSERT_EQ(g.set.pols.Count(), 1);
    // The hole joins the outline through a bridge walked both ways.
    EXPECT_NEAR(AreaXY(g.set, 0), 8.0, 1e-9);
    CheckLists(g.set, true);
}

// An L-shaped prism whose caps start at their reflex corner and whose long
// side stands in two coplanar halves: the halves merge, the corners on the
// straight runs go from every face, and every face keeps its sense (the
// caps' corner normal at the reflex corner points the other way).
TEST(PolysReduceUV, ReflexFirstCornersKeepTheirSense) {
    meshtest::NoElems elems;
    Polys s(elems);
    // The outline anticlockwise from the reflex corner, with (1, 0) on the
    // long side.
    const double xy[][2] = {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {1, 0}, {2, 0}, {2, 1}};
    const int n = 7;
    for (double z : {0.0, 1.0})
        for (const auto& p : xy)
            s.pnts.AddPoint(V3(p[0], p[1], z), 16);
    DynamicArray<int> top, bottom;
    for (int k = 0; k < n; ++k)
        top.Add(n + k, 8);
    bottom.Add(0, 8);
    for (int k = n - 1; k > 0; --k)
        bottom.Add(k, 8);
    ASSERT_TRUE(s.AddPol(top, 16));
    ASSERT_TRUE(s.AddPol(bottom, 16));
    for (int k = 0; k < n; ++k) {
        const int a = k, b = (k + 1) % n;
        DynamicArray<int> wall;
        for (int i : {a, b, n + b, n + a})
            wall.Add(i, 4);
        ASSERT_TRUE(s.AddPol(wall, 16));
    }
    for (int f = 0; f < s.pols.Count(); ++f)
        s.uvMaps.AddUvPol(-1, 16);
    ASSERT_TRUE(primtest::IsClosedOriented(s));
    s.ResetTopo();
    s.polTopo.AllocPntPolI();
    s.ReducePolysUV(true, true, 1e-5);
    EXPECT_EQ(s.pols.Count(), 2 + 6) << "the long side's halves as one";
    EXPECT_TRUE(primtest::IsClosedOriented(s));
    EXPECT_NEAR(primtest::SignedVolume(s), 3.0, 1e-12);
    // (1, 0) went from the caps and the merged side.
    for (int f = 0; f < s.pols.Count(); ++f)
        for (int k = 0; k < s.pols[f]->Count(); ++k) {
            const V3 q = s.pnts.Pos(s.pols[f]->At(k));
            EXPECT_FALSE(q.x == 1 && q.y == 0) << f;
        }
}

TEST(PolysReduceUV, TwoThreadsMergeAtOnce) {
    auto run = [](int k, int m, std::vector<int>& out) {
        GridSet g(k, m);
        g.AddAllCells();
        g.set.polTopo.AllocPntPolI();
        DynamicArray<int> group, outline;
        for (int i = 0; i < g.set.pols.Count(); ++i)
            group.Add(i, 16);
        for (int rep = 0; rep < 20; ++rep)
            g.set.polTopo.UnifyPolys(outline, group, nullptr, nullptr);
        out = Vec(outline);
    };
    std::vector<int> a1, b1, a2, b2;
    run(9, 7, a1);
    run(5, 11, b1);
    std::thread ta([&] { run(9, 7, a2); });
    std::thread tb([&] { run(5, 11, b2); });
    ta.join();
    tb.join();
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(a1.size(), size_t(2 * (9 + 7)));
}

}  // namespace PolysReduceUVTest
