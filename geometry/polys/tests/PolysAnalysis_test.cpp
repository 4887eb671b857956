#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysTestUtil.h"
#include "view/PolPick.h"

namespace PolysAnalysisTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

using polystest::AddPnts;

// Unit cube, faces turned the same way round (outward by the corner rule).
void MakeCube(Polys& s) {
    AddPnts(s,
            {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 1), V(1, 0, 1), V(1, 1, 1), V(0, 1, 1)});
    for (auto f : {Ints({0, 3, 2, 1}), Ints({4, 5, 6, 7}), Ints({0, 1, 5, 4}), Ints({1, 2, 6, 5}),
                   Ints({2, 3, 7, 6}), Ints({3, 0, 4, 7})})
        ASSERT_TRUE(s.AddPol(f, 8));
    s.polTopo.AllocPntPolI();
}

}  // namespace

TEST(PolysAnalysis, RectangleAreaAndHoleExcluded) {
    NoElems elems;
    Polys s(elems);
    AddPnts(s, {V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(0, 1, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2, 3}), 4));
    EXPECT_NEAR(s.CalculatePolygonArea(0), 2.0, 1e-12);
    EXPECT_EQ(s.CalculatePolygonArea(7), 0.0);
    EXPECT_EQ(s.CalculatePolygonArea(-1), 0.0);

    // A 4 x 4 square with a 2 x 2 hole joined by a bridge: three quarters.
    Polys h(elems);
    AddPnts(h,
            {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(1, 1, 0), V(1, 3, 0), V(3, 3, 0), V(3, 1, 0)});
    ASSERT_TRUE(h.AddPol(Ints({0, 4, 5, 6, 7, 4, 0, 1, 2, 3}), 4));
    EXPECT_NEAR(h.CalculatePolygonArea(0), 12.0, 1e-9);
}

// Fault: two corners at one position or a hole touching the outline at a
// corner stopped the ear clipping partway and the area came out 0; a 1 um
// square got no triangles (the turn tolerance was absolute). Each face is
// cut whole, its triangles adding up to its area, at any scale.
TEST(PolysAnalysis, DoubledCornersTouchingHolesAndTinyFacesTriangulateWhole) {
    struct Row {
        const char* name;
        std::vector<V> pnts;
        std::vector<int> ring;
        double area;
    };
    const Row rows[] = {
        {"doubled corner", {V(0, 0, 0), V(1, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, {0, 1, 2, 3, 4}, 1},
        {"doubled start", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 0)}, {0, 1, 2, 3, 4}, 1},
        {"doubled reflex corner",
         {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(1, 1, 0), V(1, 1, 0), V(0, 2, 0)},
         {0, 1, 2, 3, 4, 5},
         3},
        {"hole touching a corner",
         {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(0, 0, 0), V(1, 2, 0), V(2, 1, 0)},
         {0, 4, 5, 6, 4, 0, 1, 2, 3},
         16 - 1.5},
        {"hole touching a corner, no bridge",
         {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(0, 0, 0), V(1, 2, 0), V(2, 1, 0)},
         {0, 1, 2, 3, 4, 5, 6},
         16 - 1.5},
        {"1 um square", {V(0, 0, 0), V(1e-6, 0, 0), V(1e-6, 1e-6, 0), V(0, 1e-6, 0)}, {0, 1, 2, 3}, 1e-12},
        {"1 um L",
         {V(0, 0, 0), V(2e-6, 0, 0), V(2e-6, 1e-6, 0), V(1e-6, 1e-6, 0), V(1e-6, 2e-6, 0), V(0, 2e-6, 0)},
         {0, 1, 2, 3, 4, 5},
         3e-12},
        {"1 km square far out",
         {V(1e6, 1e6, 5), V(1e6 + 1e3, 1e6, 5), V(1e6 + 1e3, 1e6 + 1e3, 5), V(1e6, 1e6 + 1e3, 5)},
         {0, 1, 2, 3},
         1e6},
    };
    NoElems elems;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Polys s(elems);
        for (const V& p : r.pnts)
            s.pnts.AddPoint(p, 8);
        DynamicArray<int> ring;
        for (int k : r.ring)
            ring.Add(k, 8);
        ASSERT_TRUE(s.AddPol(ring, 4));
        EXPECT_NEAR(s.CalculatePolygonArea(0), r.area, 1e-9 * r.area);
        Pol copy(s.pnts, *s.pols[0]);
        DynamicArray<Vec3<int>> tris, pos;
        EXPECT_TRUE(copy.CalcTriple(tris, pos)) << "cut whole";
        double sum = 0;
        for (int i = 0; i < tris.Count(); ++i) {
            const V a = s.pnts.Pos(tris[i].x), b = s.pnts.Pos(tris[i].y), c = s.pnts.Pos(tris[i].z);
            sum += 0.5 * (b - a).Cross(c - a).Length();
        }
        EXPECT_NEAR(sum, r.area, 1e-9 * r.area);
    }
}

TEST(PolysAnalysis, RandomTriangleAreaMatchesCrossProduct) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-5, 5);
    NoElems elems;
    for (int i = 0; i < 50; ++i) {
        Polys s(elems);
        const V a(d(rng), d(rng), d(rng)), b(d(rng), d(rng), d(rng)), c(d(rng), d(rng), d(rng));
        AddPnts(s, {a, b, c});
        ASSERT_TRUE(s.AddPol(Ints({0, 1, 2}), 4));
        const double want = 0.5 * (b - a).Cross(c - a).Length();
        if (want < 1e-3)
            continue;
        EXPECT_NEAR(s.CalculatePolygonArea(0), want, 1e-9 * (1 + want));
    }
}

TEST(PolysAnalysis, CubeIsAVolumeUntilAFaceGoes) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    EXPECT_TRUE(s.IsPolVolumeObj());
    VectorArray<V, double> st, en;
    s.ExportOpenEdges(st, en);
    EXPECT_EQ(st.Count(), 0);

    s.SetPolNull(Ints({1}));
    s.polTopo.Reset();
    s.polTopo.AllocPntPolI();
    EXPECT_FALSE(s.IsPolVolumeObj());
    s.ExportOpenEdges(st, en);
    ASSERT_EQ(st.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(st[i].z, 1.0);
        EXPECT_EQ(en[i].z, 1.0);
    }

    Polys empty(elems);
    EXPECT_TRUE(empty.IsPolVolumeObj());
}

TEST(PolysAnalysis, BridgeEdgeIsNotOpen) {
    NoElems elems;
    Polys h(elems);
    AddPnts(h,
            {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(1, 1, 0), V(1, 3, 0), V(3, 3, 0), V(3, 1, 0)});
    ASSERT_TRUE(h.AddPol(Ints({0, 4, 5, 6, 7, 4, 0, 1, 2, 3}), 4));
    h.polTopo.AllocPntPolI();
    EXPECT_FALSE(h.IsPolEdgOpen(0, 0, false));  // 0 -> 4, walked back at edge 5
    EXPECT_FALSE(h.IsPolEdgOpen(0, 5, false));
    EXPECT_TRUE(h.IsPolEdgOpen(0, 6, false));  // outline
    EXPECT_TRUE(h.IsPolEdgOpen(0, 1, false));  // hole
    EXPECT_FALSE(h.IsPolEdgOpen(3, 0, false));
}

// The answer from the edges is the table's on random sets of closed and
// opened boxes and loose faces over a few points: edges run by one, two or
// three faces, faces running an edge both ways or twice, repeated corners,
// faces of one and two corners, corners naming no point, empty slots.
TEST(PolysAnalysis, VolumeByEdgesAnswersAsTheTable) {
    std::mt19937 rng(11);
    int closed = 0, open = 0;
    for (int round = 0; round < 400; ++round) {
        NoElems elems;
        Polys s(elems);
        if (round % 2 == 0) {
            MakeCube(s);
            if (round % 8 == 0)
                MakeCube(s);  // its faces again: four faces on every edge
        } else {
            AddPnts(s, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 1)});
        }
        const int np = s.pnts.Count();
        const int extra = int(rng() % 4);
        for (int f = 0; f < extra; ++f) {
            const int corners = 1 + int(rng() % 5);
            std::vector<int> c(size_t(std::max(corners, 2)));
            for (int& v : c)
                v = int(rng() % 6);
            if (rng() % 8 == 0)
                c[0] = rng() % 2 ? np + 3 : -2;  // names no point
            s.AddPol(c.data(), int(c.size()), 8);
            if (corners == 1)
                s.pols.Last()->corners.ReAlloc(1);
        }
        if (rng() % 3 == 0) {
            s.AddPol(Ints({0, 1, 2}), 8);  // a face doubled: three on its edges
            s.AddPol(Ints({2, 1, 0}), 8);
        }
        DynamicArray<int> gone;
        for (int f = 0; f < s.pols.Count(); ++f)
            if (rng() % 10 == 0)
                gone.Add(f, 8);
        s.SetPolNull(gone);
        s.polTopo.Reset();
        s.polTopo.AllocPntPolI();
        const bool want = s.IsPolVolumeObj();
        EXPECT_EQ(s.IsPolVolumeByEdges(), want) << "round " << round;
        (want ? closed : open) += 1;
    }
    EXPECT_GT(closed, 60);
    EXPECT_GT(open, 60);
}

// A cube's surface as k x k quads a side over shared lattice points, each
// face made copies times.
void MakeGridCube(Polys& s, int k, int copies) {
    std::vector<int> id(size_t((k + 1) * (k + 1) * (k + 1)), -1);
    auto at = [&](int i, int j, int l) {
        int& v = id[size_t((i * (k + 1) + j) * (k + 1) + l)];
        if (v < 0)
            v = s.pnts.AddPoint(V(i, j, l), 64);
        return v;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side <= k; side += k)
            for (int u = 0; u < k; ++u)
                for (int w = 0; w < k; ++w) {
                    int q[4];
                    const int du[4] = {0, 1, 1, 0}, dw[4] = {0, 0, 1, 1};
                    for (int c = 0; c < 4; ++c) {
                        int x[3];
                        x[axis] = side;
                        x[(axis + 1) % 3] = u + du[side ? c : 3 - c];
                        x[(axis + 2) % 3] = w + dw[side ? c : 3 - c];
                        q[c] = at(x[0], x[1], x[2]);
                    }
                    for (int n = 0; n < copies; ++n)
                        s.AddPol(q, 4, 64);
                }
}

// Objects past the small tables (more points, more edge ends, or both)
// answer as the face-by-face test does, closed and with a face gone.
TEST(PolysAnalysis, VolumeByEdgesOnLargeObjects) {
    struct Case {
        int k;
        bool twice;     // every face again: many edge ends over few points
        int loosePnts;  // points no face uses
    };
    for (const Case c : {Case{4, false, 0}, Case{4, true, 0}, Case{5, false, 0}, Case{6, true, 0},
                         Case{1, false, 200}, Case{4, false, 30}, Case{4, false, 31}})
        for (const bool open : {false, true}) {
            NoElems elems;
            Polys s(elems);
            MakeGridCube(s, c.k, c.twice ? 2 : 1);
            for (int p = 0; p < c.loosePnts; ++p)
                s.pnts.AddPoint(V(10 + p, 0, 0), 64);
            if (open) {
                // Doubled, the face's edges keep three faces: closed by both.
                DynamicArray<int> gone;
                gone.Add(s.pols.Count() / 3, 4);
                s.SetPolNull(gone);
            }
            s.polTopo.Reset();
            s.polTopo.AllocPntPolI();
            const std::string at = "k " + std::to_string(c.k) + " twice " + std::to_string(c.twice) +
                                   " loose " + std::to_string(c.loosePnts) + " open " + std::to_string(open);
            const bool want = s.IsPolVolumeObj();
            EXPECT_EQ(want, !open || c.twice) << at;
            EXPECT_EQ(s.IsPolVolumeByEdges(), want) << at;
        }
}

// The unit cube: area 6 and volume 1, the sign flipping with every face
// reversed; without its lid its area is 5. Random boxes, tiny
// and huge, give the hand sums 6 s^2 and s^3 wherever they lie.
TEST(PolysAnalysis, AreaVolumeOfClosedAndOpenBoxes) {
    NoElems elems;
    Polys cube(elems);
    MakeCube(cube);
    double area = 0, volume = 0;
    cube.CalcAreaVolume(area, volume);
    EXPECT_NEAR(area, 6, 1e-12);
    EXPECT_NEAR(volume, 1, 1e-12);
    int triangles = 0;
    for (int i = 0; i < cube.pols.Count(); ++i)
        triangles += cube.pols[i] && cube.pols[i]->Count() == 3;
    EXPECT_EQ(triangles, 12);
    cube.FlipPolysUV();
    cube.CalcAreaVolume(area, volume);
    EXPECT_NEAR(volume, -1, 1e-12);

    Polys open(elems);
    MakeCube(open);
    DynamicArray<int> lid = Ints({1});
    open.SetPolNull(lid);
    open.CalcAreaVolume(area, volume);
    EXPECT_NEAR(area, 5, 1e-12);

    std::mt19937 rng(78);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double scale : {1e-4, 1.0, 1e4}) {
        for (int trial = 0; trial < 10; ++trial) {
            Polys b(elems);
            MakeCube(b);
            const double side = scale * (1.5 + u(rng));
            const V at(scale * 100 * u(rng), scale * 100 * u(rng), scale * 100 * u(rng));
            for (int k = 0; k < b.pnts.Count(); ++k)
                b.pnts[k].pos = b.pnts[k].pos * side + at;
            b.CalcAreaVolume(area, volume);
            EXPECT_NEAR(area, 6 * side * side, 1e-9 * side * side);
            EXPECT_NEAR(volume, side * side * side, 1e-6 * side * side * side);
        }
    }
}

TEST(PolysAnalysis, AngleBetweenFaces) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    // Bottom {0,3,2,1} and front {0,1,5,4} share points 0 and 1: bottom's
    // edge 3 (1 -> 0), front's edge 0 (0 -> 1).
    // Outward faces: a convex edge is a right angle inside the solid, either
    // way round; turned inwards, the same edge is reflex.
    EXPECT_NEAR(s.CalculateTwoPolygonsAngle(0, 2, 3, 0), M_PI / 2, 1e-9);
    EXPECT_NEAR(s.CalculateTwoPolygonsAngle(2, 0, 0, 3), M_PI / 2, 1e-9);
    s.FlipPolysUV();
    // The edge of a face between points 0 and 1, whichever way it runs.
    const auto edge = [&](int f) {
        const Pol& p = *s.pols[f];
        for (int k = 0; k < p.Count(); ++k)
            if ((p.At(k) == 0 && p.At(k + 1LL) == 1) || (p.At(k) == 1 && p.At(k + 1LL) == 0))
                return k;
        return -1;
    };
    EXPECT_NEAR(s.CalculateTwoPolygonsAngle(0, 2, edge(0), edge(2)), 3 * M_PI / 2, 1e-9);

    // The inner corner of an L (outward faces): the floor of the notch
    // {x in 1..2, y = 1} and its wall {x = 1, y in 1..2}, up to z = 1.
    Polys l(elems);
    AddPnts(l, {V(1, 1, 0), V(1, 1, 1), V(2, 1, 0), V(2, 1, 1), V(1, 2, 0), V(1, 2, 1)});
    ASSERT_TRUE(l.AddPol(Ints({0, 1, 3, 2}), 4));  // normal +y, out of the solid below it
    ASSERT_TRUE(l.AddPol(Ints({0, 4, 5, 1}), 4));  // normal +x
    EXPECT_NEAR(l.CalculateTwoPolygonsAngle(0, 1, 0, 3), 3 * M_PI / 2, 1e-9);
    EXPECT_NEAR(l.CalculateTwoPolygonsAngle(0, 0, 0, 0), 0, 1e-9) << "a face against itself";
    EXPECT_EQ(l.CalculateTwoPolygonsAngle(0, 7, 0, 0), 0) << "no such face";

    // Two coplanar neighbours: pi.
    Polys f(elems);
    AddPnts(f, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0)});
    ASSERT_TRUE(f.AddPol(Ints({0, 1, 2, 3}), 4));
    ASSERT_TRUE(f.AddPol(Ints({1, 4, 5, 2}), 4));
    EXPECT_NEAR(f.CalculateTwoPolygonsAngle(0, 1, 1, 3), M_PI, 1e-9);
}

TEST(PolysAnalysis, NormalsAndMitres) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    VectorArray<V, double> ns;
    s.CalculatePolysNormals(ns, Ints({1, 9}));
    ASSERT_EQ(ns.Count(), 2);
    EXPECT_NEAR(std::fabs(ns[0].z), 1.0, 1e-12);
    EXPECT_TRUE(ns[1].IsZero());

    V n;
    s.EdgeNormal(n, V(1, 0, 0), V(0, 1, 0));
    EXPECT_NEAR(n.x, 1.0, 1e-12);
    EXPECT_NEAR(n.y, 1.0, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    s.EdgeNormal(n, V(0, 0, 1), V(0, 0, 1));
    EXPECT_EQ(n, V(0, 0, 1));
    // Restricted to the plane across the third vector.
    const V t(0, 0, 1);
    s.EdgeNormal(n, V(1, 0, 0), V(0, 1, 0.5), &t);
    EXPECT_NEAR(n.Dot(V(1, 0, 0)), 1.0, 1e-12);
    EXPECT_NEAR(n.Dot(V(0, 1, 0.5)), 1.25, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
}

TEST(PolysAnalysis, ConnectedGroupsAndWalk) {
    NoElems elems;
    Polys s(elems);
    AddPnts(s, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(5, 0, 0), V(6, 0, 0), V(6, 1, 0),
                V(5, 1, 0), V(2, 1, 0), V(2, 2, 0), V(1, 2, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2, 3}), 4));
    ASSERT_TRUE(s.AddPol(Ints({4, 5, 6, 7}), 4));
    ASSERT_TRUE(s.AddPol(Ints({2, 8, 9, 10}), 4));  // meets face 0 at one point
    s.polTopo.AllocPntPolI();

    Container<DynamicArray<int>> g;
    s.CalculateConnectedGroups(g, Ints({0, 1, 2}));
    ASSERT_EQ(g.Count(), 2);
    EXPECT_EQ(meshtest::Vec(*g[0]), (std::vector<int>{0, 2}));
    EXPECT_EQ(meshtest::Vec(*g[1]), (std::vector<int>{1}));
    Container<DynamicArray<int>> g2;
    s.CalculateConnectedGroups(g2, Ints({0, 1}));  // 2 not listed: no bridge through it
    EXPECT_EQ(g2.Count(), 2);
    Container<DynamicArray<int>> none;
    s.CalculateConnectedGroups(none, Ints({}));
    EXPECT_EQ(none.Count(), 0);

    DynamicArray<int> out, rest;
    s.CalculateConnected_slow(out, &rest, 2);
    EXPECT_EQ(meshtest::Vec(out), (std::vector<int>{2, 0}));
    EXPECT_EQ(meshtest::Vec(rest), (std::vector<int>{1}));
    out.Reset();
    s.CalculateConnected_slow(out, nullptr, 3);
    EXPECT_EQ(out.Count(), 0);
}

TEST(PolysAnalysis, FiltersByBoxAndOrientation) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    DynamicArray<int> hit;
    s.CalculateOverlapPolI(hit, Box3<double>(V(-1, -1, 1.05), V(2, 2, 2)), 0.1);
    EXPECT_EQ(meshtest::Vec(hit), (std::vector<int>{1, 2, 3, 4, 5}));

    VectorArray<V, double> ns;
    s.CalculatePolysNormals(ns, Ints({0, 1, 2, 3, 4, 5}));
    const V up = ns[1];
    // A face exactly along the direction is not above the lower bound 0.
    DynamicArray<int> o;
    s.ExportOrientedPoly(o, up, 0.1, 0);
    EXPECT_EQ(o.Count(), 0);
    s.ExportOrientedPoly(o, V(0.01, 0, 1) * up.z, 0.1, 0);
    EXPECT_EQ(meshtest::Vec(o), (std::vector<int>{1}));
}

}  // namespace PolysAnalysisTest

namespace PolysAnalysisTest {

TEST(PolysNormals, CubeCornerEdgeAndFace) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    VectorArray<V, double> ns;
    s.CalculatePolysNormals(ns, Ints({0, 1, 2, 3, 4, 5}));
    const double sg = ns[1].z;  // +1 when the corner rule points outward
    // Corner: the three planes one unit out meet at (1, 1, 1) from the corner.
    V n;
    s.pointNormal(n, 6);
    EXPECT_NEAR(n.x, sg, 1e-9);
    EXPECT_NEAR(n.y, sg, 1e-9);
    EXPECT_NEAR(n.z, sg, 1e-9);

    // Middle of the edge 1 -> 2 between faces with normals +x and -z: mitre.
    PolPick<double> mid(3, 0, 0, -1, 0.5);  // face {1,2,6,5}, edge 1 -> 2
    ASSERT_TRUE(s.objectNormal(n, mid));
    EXPECT_NEAR(n.x, sg, 1e-9);
    EXPECT_NEAR(n.y, 0, 1e-9);
    EXPECT_NEAR(n.z, -sg, 1e-9);

    // Parameter 1 at the end corner (point 2): the three-face corner.
    PolPick<double> end(3, 0, 0, -1, 1.0);
    ASSERT_TRUE(s.objectNormal(n, end));
    EXPECT_NEAR(n.x, sg, 1e-9);
    EXPECT_NEAR(n.y, sg, 1e-9);
    EXPECT_NEAR(n.z, -sg, 1e-9);

    // A face pick: its own normal; a pick on no face gives nothing.
    PolPick<double> face(1, 0, -1, -1, PolPick<double>::kUnsetT);
    ASSERT_TRUE(s.objectNormal(n, face));
    EXPECT_EQ(n, ns[1]);
    PolPick<double> none(42, 0, -1, -1, PolPick<double>::kUnsetT);
    EXPECT_FALSE(s.objectNormal(n, none));
}

TEST(PolysNormals, OneFaceTwoCoplanarAndUnusedPoint) {
    NoElems elems;
    Polys f(elems);
    AddPnts(f, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0), V(9, 9, 9)});
    ASSERT_TRUE(f.AddPol(Ints({0, 1, 2, 3}), 4));
    ASSERT_TRUE(f.AddPol(Ints({1, 4, 5, 2}), 4));
    f.polTopo.AllocPntPolI();
    VectorArray<V, double> pn;
    f.CalculatePointsNormals(pn);
    ASSERT_EQ(pn.Count(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(pn[i].x, 0, 1e-12) << i;
        EXPECT_NEAR(pn[i].y, 0, 1e-12) << i;
        EXPECT_NEAR(std::fabs(pn[i].z), 1, 1e-12) << i;
        EXPECT_EQ(pn[i].z, pn[0].z);
    }
    EXPECT_TRUE(pn[6].IsZero());
}

TEST(PolysNormals, EdgeScaleNormalCases) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    VectorArray<V, double> ns;
    s.CalculatePolysNormals(ns, Ints({2, 3}));
    // Face 3 {1,2,6,5} edge 3 (5 -> 1) is shared with face 2 {0,1,5,4}.
    V n;
    ASSERT_TRUE(s.CalcEdgeScaleNormal(n, 3, 3, -1));
    V m;
    m.MeanVecScale(ns[1], ns[0]);
    EXPECT_NEAR(n.Dist(m), 0, 1e-12);
    // Across to the other face given: in face 2's plane, on face 3's side.
    ASSERT_TRUE(s.CalcEdgeScaleNormal(n, 3, 3, 2));
    EXPECT_NEAR(n.Dot(ns[0]), 0, 1e-12);
    EXPECT_NEAR(n.Dot(ns[1]), 1, 1e-12);
    // An open edge: the face's own normal.
    s.SetPolNull(Ints({2}));
    s.polTopo.Reset();
    s.polTopo.AllocPntPolI();
    ASSERT_TRUE(s.CalcEdgeScaleNormal(n, 3, 3, 2));
    EXPECT_EQ(n, ns[1]);
}

TEST(PolysNormals, GroupsOpenLoopsAndConnectedPol) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    Container<DynamicArray<int>> g;
    g.Add(new DynamicArray<int>(Ints({0, 1, 2, 3, 4, 5})), 2);
    DynamicArray<bool> flags;
    s.CalculateGroupsOpenLoops(flags, g);
    ASSERT_EQ(flags.Count(), 1);
    EXPECT_TRUE(flags[0]);
    // Split: the bottom meets the sides along closed edges.
    Container<DynamicArray<int>> g2;
    g2.Add(new DynamicArray<int>(Ints({0})), 2);
    g2.Add(new DynamicArray<int>(Ints({1, 2, 3, 4, 5})), 2);
    s.CalculateGroupsOpenLoops(flags, g2);
    ASSERT_EQ(flags.Count(), 2);
    EXPECT_FALSE(flags[0]);
    EXPECT_FALSE(flags[1]);

    DynamicArray<PPI> con;
    EXPECT_EQ(s.CalculateConnectedPol(con, 0), 4);  // the four sides, not the top
    for (int i = 0; i < con.Count(); ++i) {
        EXPECT_NE(con[i].pol, 0);
        EXPECT_NE(con[i].pol, 1);
    }

    Box3<double> b;
    s.CalcBoxPrecise(b);
    EXPECT_EQ(b.min, V(0, 0, 0));
    EXPECT_EQ(b.max, V(1, 1, 1));
}

TEST(PolysNormals, BoxesOfFacesAndInFrame) {
    NoElems elems;
    Polys empty(elems);
    Box3<double> b;
    empty.CalcBox(b);
    EXPECT_TRUE(b.set);
    EXPECT_EQ(b.min.x, 1.7976931348623157e308);
    EXPECT_EQ(b.max.x, -1.7976931348623157e308);

    Polys s(elems);
    MakeCube(s);
    s.pnts.AddPoint(V(5, 5, 5), 4);  // unused: only the precise box sees it
    s.CalcBox(b);
    EXPECT_EQ(b.min, V(0, 0, 0));
    EXPECT_EQ(b.max, V(1, 1, 1));
    s.CalcBoxPrecise(b);
    EXPECT_EQ(b.max, V(5, 5, 5));

    CSys<double> cs;
    cs.O = V(1, 0, 0);
    cs.I = V(0, 1, 0);
    cs.J = V(-1, 0, 0);
    cs.K = V(0, 0, 1);
    s.CalcBoxCS(b, cs);
    EXPECT_NEAR(b.min.x, 0, 1e-12);
    EXPECT_NEAR(b.max.x, 1, 1e-12);
    EXPECT_NEAR(b.min.y, 0, 1e-12);
    EXPECT_NEAR(b.max.y, 1, 1e-12);
}

}  // namespace PolysAnalysisTest

namespace PolysAnalysisTest {

TEST(PolysOnPlane, FacesInTheFramePlaneAreCopied) {
    NoElems elems;
    Polys s(elems);
    MakeCube(s);
    CSys<double> cs;
    cs.O = V(0, 0, 1);
    cs.I = V(1, 0, 0);
    cs.J = V(0, 1, 0);
    cs.K = V(0, 0, 1);
    Polys t(elems);
    s.ExportSurfOnCS(t, cs, 1e-9);
    EXPECT_EQ(t.pnts.Count(), 8);
    ASSERT_EQ(t.pols.Count(), 1);
    EXPECT_EQ(meshtest::Vec(t.pols[0]->corners), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(t.pols[0]->points, &t.pnts);

    // A loose tolerance takes the sides in too.
    Polys all(elems);
    s.ExportSurfOnCS(all, cs, 1.0);
    EXPECT_EQ(all.pols.Count(), 6);
}

}  // namespace PolysAnalysisTest
