#include "geometry/volumes/CVolumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"

namespace CVolumesTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

constexpr double kTol = 1e-9;

// The six faces of a box over its eight corners lo + (x, y, z) * size
// (corner i: x = bit 0 of i ^ (i >> 1), y = bit 1, z = bit 2), turned the
// same way round. With inward the faces run the other way (a hole).
const int kBoxFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

V BoxCorner(const V& lo, const V& hi, int i) {
    const int x = (i ^ (i >> 1)) & 1, y = (i >> 1) & 1, z = (i >> 2) & 1;
    return V(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
}

// A box into a polygon set; skip leaves one face out (an open box).
void AddBox(Polys& s, const V& lo, const V& hi, int skip = -1, bool inward = false) {
    const int base = s.pnts.Count();
    for (int i = 0; i < 8; ++i)
        s.pnts.AddPoint(BoxCorner(lo, hi, i), 16);
    for (int f = 0; f < 6; ++f) {
        if (f == skip)
            continue;
        DynamicArray<int> idx;
        for (int k = 0; k < 4; ++k)
            idx.Add(base + kBoxFaces[f][inward ? 3 - k : k], 4);
        ASSERT_TRUE(s.AddPol(idx, 8));
    }
}

// A box in frame (origin o, unit axes ax[3]) whose faces are cut into n x n
// quads sharing their points, some quads cut into two triangles; every
// point made once. Local coordinates run 0 .. size on each axis.
void AddGridBox(Polys& s, const V& o, const V ax[3], const V& size, int n, std::mt19937& g) {
    std::vector<int> ids((n + 1) * (n + 1) * (n + 1), -1);
    auto pnt = [&](int i, int j, int k) {
        int& id = ids[(i * (n + 1) + j) * (n + 1) + k];
        if (id < 0)
            id = s.pnts.AddPoint(
                o + ax[0] * (size.x * i / n) + ax[1] * (size.y * j / n) + ax[2] * (size.z * k / n), 64);
        return id;
    };
    // Each face: a fixed axis at 0 or n, and the two running axes in an
    // order that turns the face outward (as the unit box above).
    struct Face {
        int fixed, at, u, v;
    };
    const Face faces[6] = {{2, 0, 1, 0}, {2, 1, 0, 1}, {1, 0, 0, 2},
                           {0, 1, 1, 2}, {1, 1, 2, 0}, {0, 0, 2, 1}};
    for (const Face& f : faces)
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                int c[4];
                const int da[4] = {0, 1, 1, 0}, db[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    int q[3];
                    q[f.fixed] = f.at * n;
                    q[f.u] = a + da[k];
                    q[f.v] = b + db[k];
                    c[k] = pnt(q[0], q[1], q[2]);
                }
                if (g() % 3 == 0) {
                    ASSERT_TRUE(s.AddPol(Ints({c[0], c[1], c[2]}), 64));
                    ASSERT_TRUE(s.AddPol(Ints({c[0], c[2], c[3]}), 64));
                } else {
                    ASSERT_TRUE(s.AddPol(Ints({c[0], c[1], c[2], c[3]}), 64));
                }
            }
}

// An element set of hand-made points and elements, with face and selection
// flags per element.
class TestElems : public Elements {
public:
    std::vector<bool> face, sel;
    int SketchColor(int e) const override { return e % 13; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int e) const override { return e >= 0 && e < int(face.size()) && face[e]; }
    bool IsElemSel(int e) const override { return e >= 0 && e < int(sel.size()) && sel[e]; }

    int Pnt(const V& p) {
        points.Add(p, 16);
        return points.Count() - 1;
    }
    void Elem(const DynamicArray<int>& c, bool isFace = true, bool isSel = true) {
        elements.AddList(c);
        face.push_back(isFace);
        sel.push_back(isSel);
    }
    // A box's corners and faces; corner0 reuses an existing point.
    void Box(const V& lo, const V& hi, int corner0 = -1) {
        int c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = i == 0 && corner0 >= 0 ? corner0 : Pnt(BoxCorner(lo, hi, i));
        for (const auto& f : kBoxFaces)
            Elem(Ints({c[f[0]], c[f[1]], c[f[2]], c[f[3]]}));
    }
    void Users() { AllocPntUsers(); }
};

}  // namespace

TEST(CVolumes, PointsInAndOutOfABox) {
    NoElems elems;
    Polys box(elems);
    AddBox(box, V(0, 0, 0), V(1, 1, 1));
    CVolumes vols;
    vols.AddObject(box, false, 4);
    ASSERT_EQ(vols.Count(), 1);
    ASSERT_EQ(vols.trees.Count(), 1);
    EXPECT_TRUE(vols.IsObjVolume(0));
    struct Case {
        V p;
        bool in;
    };
    // The middle aims the first segment through the far corner; points on
    // the box's diagonals through its edges.
    const Case cases[] = {
        {V(0.5, 0.5, 0.5), true},     {V(0.25, 0.25, 0.25), true}, {V(0.9, 0.1, 0.5), true},
        {V(0.999, 0.5, 0.001), true}, {V(1.5, 0.5, 0.5), false},   {V(-0.5, 0.5, 0.5), false},
        {V(0.5, 0.5, 2), false},      {V(-1, -2, -1), false},      {V(5, 5, 5), false},
        {V(0.5, 1.001, 0.5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vols.CalcPointInside(0, c.p, kTol), c.in) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_FALSE(vols.CalcPointInside(1, V(0.5, 0.5, 0.5), kTol));
    EXPECT_FALSE(vols.CalcPointInside(-1, V(0.5, 0.5, 0.5), kTol));
}

TEST(CVolumes, ASegmentThroughASharedEdgeCountsOnce) {
    // Top face cut along its diagonal: from (0.25, 0.25, 0.5) the first
    // segment (to (3, 3, 3)) meets the top at (0.8, 0.8, 1) on that edge.
    NoElems elems;
    Polys s(elems);
    for (int i = 0; i < 8; ++i)
        s.pnts.AddPoint(BoxCorner(V(0, 0, 0), V(1, 1, 1), i), 16);
    for (int f = 0; f < 6; ++f) {
        if (f == 1)
            continue;
        ASSERT_TRUE(s.AddPol(Ints({kBoxFaces[f][0], kBoxFaces[f][1], kBoxFaces[f][2], kBoxFaces[f][3]}), 8));
    }
    ASSERT_TRUE(s.AddPol(Ints({4, 5, 6}), 8));
    ASSERT_TRUE(s.AddPol(Ints({4, 6, 7}), 8));
    CVolumes vols;
    vols.AddObject(s, false, 4);
    ASSERT_TRUE(vols.IsObjVolume(0));
    EXPECT_TRUE(vols.CalcPointInside(0, V(0.25, 0.25, 0.5), kTol));
    // From outside, entering by a face and leaving through the edge between
    // the top and the +x side: two places, outside.
    EXPECT_FALSE(vols.CalcPointInside(0, V(-1, -2, -1), kTol));
}

TEST(CVolumes, AnObjectThatIsNotClosedContainsNoPoint) {
    NoElems elems;
    for (int skip = 0; skip < 6; ++skip) {
        Polys open(elems);
        AddBox(open, V(0, 0, 0), V(1, 1, 1), skip);
        CVolumes vols;
        vols.AddObject(open, false, 4);
        EXPECT_FALSE(vols.IsObjVolume(0));
        EXPECT_FALSE(vols.CalcPointInside(0, V(0.5, 0.5, 0.5), kTol)) << skip;
    }
    // A closed box beside an open sheet in the same set: the flags differ.
    Polys closed(elems), sheet(elems);
    AddBox(closed, V(0, 0, 0), V(1, 1, 1));
    ASSERT_TRUE(sheet.pnts.AddPoint(V(0, 0, 0), 4) == 0);
    sheet.pnts.AddPoint(V(1, 0, 0), 4);
    sheet.pnts.AddPoint(V(1, 1, 0), 4);
    ASSERT_TRUE(sheet.AddPol(Ints({0, 1, 2}), 4));
    CVolumes vols;
    vols.AddObject(closed, false, 4);
    vols.AddObject(sheet, false, 4);
    EXPECT_TRUE(vols.IsObjVolume(0));
    EXPECT_FALSE(vols.IsObjVolume(1));
    EXPECT_FALSE(vols.IsObjVolume(2));
}

TEST(CVolumes, RandomMeshesAgreeWithTheirShape) {
    // Rotated boxes with faces cut into grids of quads and triangles, some
    // with a box-shaped hole, probed at random points and at lattice points
    // whose segments run through grid edges and corners.
    std::mt19937 g(3301);
    std::uniform_real_distribution<double> u(-1, 1), pos(0.5, 3);
    int probes = 0, inside = 0;
    for (int round = 0; round < 40; ++round) {
        V ax[3];
        ax[0] = V(u(g), u(g), u(g)).Normalized();
        ax[1] = ax[0].Cross(V(u(g), u(g), u(g))).Normalized();
        ax[2] = ax[0].Cross(ax[1]);
        if (round % 4 == 0) {  // axis-aligned: the most grazing
            ax[0] = V(1, 0, 0);
            ax[1] = V(0, 1, 0);
            ax[2] = V(0, 0, 1);
        }
        const V o(u(g) * 5, u(g) * 5, u(g) * 5);
        const V size(pos(g), pos(g), pos(g));
        const int n = 1 + round % 4;
        NoElems elems;
        Polys s(elems);
        AddGridBox(s, o, ax, size, n, g);
        // A hole: a smaller box inside, faces turned inward.
        const bool hole = round % 3 == 2;
        const V hlo = size * 0.3, hhi = size * 0.6;
        if (hole) {
            const int base = s.pnts.Count();
            for (int i = 0; i < 8; ++i) {
                const V c = BoxCorner(hlo, hhi, i);
                s.pnts.AddPoint(o + ax[0] * c.x + ax[1] * c.y + ax[2] * c.z, 8);
            }
            for (const auto& f : kBoxFaces)
                ASSERT_TRUE(s.AddPol(Ints({base + f[3], base + f[2], base + f[1], base + f[0]}), 8));
        }
        CVolumes vols;
        vols.AddObject(s, false, 4);
        ASSERT_TRUE(vols.IsObjVolume(0)) << round;
        auto within = [](const V& l, const V& lo, const V& hi, double m) {
            return l.x > lo.x + m && l.y > lo.y + m && l.z > lo.z + m && l.x < hi.x - m && l.y < hi.y - m &&
                   l.z < hi.z - m;
        };
        auto beyond = [](const V& l, const V& lo, const V& hi, double m) {
            return l.x < lo.x - m || l.y < lo.y - m || l.z < lo.z - m || l.x > hi.x + m || l.y > hi.y + m ||
                   l.z > hi.z + m;
        };
        for (int q = 0; q < 60; ++q) {
            V l;
            if (q % 2 == 0) {
                l = V((u(g) * 0.75 + 0.5) * size.x, (u(g) * 0.75 + 0.5) * size.y,
                      (u(g) * 0.75 + 0.5) * size.z);
            } else {
                // Lattice points between the grid lines, inside and outside.
                const int m = 2 * n;
                l = V(size.x * (int(g() % (m + 4)) - 2 + 0.5) / m,
                      size.y * (int(g() % (m + 4)) - 2 + 0.5) / m,
                      size.z * (int(g() % (m + 4)) - 2 + 0.5) / m);
            }
            const double margin = 1e-6;
            const bool inOuter = within(l, V(0, 0, 0), size, margin);
            const bool outOuter = beyond(l, V(0, 0, 0), size, margin);
            const bool inHole = hole && within(l, hlo, hhi, -margin);
            const bool outHole = !hole || beyond(l, hlo, hhi, margin);
            if (!(inOuter || outOuter) || !(inHole || outHole))
                continue;  // on a boundary
            const bool want = inOuter && !inHole;
            const V p = o + ax[0] * l.x + ax[1] * l.y + ax[2] * l.z;
            ++probes;
            inside += want;
            ASSERT_EQ(vols.CalcPointInside(0, p, kTol), want)
                << "round " << round << " local " << l.x << " " << l.y << " " << l.z;
        }
    }
    EXPECT_GT(inside, probes / 5);
    EXPECT_LT(inside, probes);
}

TEST(CVolumes, ElementGroupsJoinedByPointsBecomeObjects) {
    TestElems e;
    // Two boxes sharing one corner, a separate box, a curve element, a
    // two-point face and an unselected face touching the first box.
    e.Box(V(0, 0, 0), V(1, 1, 1));
    const int shared = 6;  // corner (1, 1, 1) of the first box
    e.Box(V(1, 1, 1), V(2, 2, 2), shared);
    e.Box(V(5, 0, 0), V(6, 1, 1));
    const int a = e.Pnt(V(9, 9, 9)), b = e.Pnt(V(9, 9, 8)), c = e.Pnt(V(9, 8, 8));
    e.Elem(Ints({a, b, c}), false);  // not a face
    e.Elem(Ints({a, b}));            // two points
    e.Elem(Ints({0, 1, c}), true, false);
    e.Users();

    CVolumes vols(e, true, false);
    ASSERT_EQ(vols.Count(), 2) << "the shared corner joins the first two boxes";
    ASSERT_EQ(vols.trees.Count(), 2);
    ASSERT_EQ(vols.objects[0]->pols.Count(), 12 + 1) << "an unselected face joins without selOnly";
    EXPECT_EQ(vols.objects[1]->pols.Count(), 6);
    EXPECT_EQ(vols.objects[0]->pnts.Count(), 8 + 7 + 1);
    EXPECT_EQ(vols.objects[1]->pnts.Count(), 8);
    // Element indices, sketch colours and point sources come along.
    for (int j = 0; j < 2; ++j) {
        const CutEdgLeg& o = *vols.objects[j];
        for (int i = 0; i < o.pols.Count(); ++i) {
            const Pol& f = *o.pols[i];
            EXPECT_EQ(f.sketch, f.elem % 13);
            ASSERT_EQ(f.Count(), e.ElemPntCount(f.elem));
            for (int k = 0; k < f.Count(); ++k)
                EXPECT_EQ(o.pnts[f.corners[k]].srcIndex, e.elements[f.elem][k]);
        }
        EXPECT_EQ(o.cutPnts.Count(), o.pnts.Count()) << "tables reset";
        EXPECT_TRUE(o.polTopo.IsBuilt());
    }
    EXPECT_FALSE(vols.IsObjVolume(0)) << "the extra face is open";
    EXPECT_TRUE(vols.IsObjVolume(1));
    EXPECT_TRUE(vols.CalcPointInside(1, V(5.5, 0.5, 0.5), kTol));

    CVolumes sel;
    sel.AllocVolumesUV(e, false, false, false, true);
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.objects[0]->pols.Count(), 12);
    EXPECT_TRUE(sel.IsObjVolume(0)) << "two closed boxes meeting at a corner";
    EXPECT_TRUE(sel.CalcPointInside(0, V(0.5, 0.5, 0.5), kTol));
    EXPECT_TRUE(sel.CalcPointInside(0, V(1.5, 1.5, 1.5), kTol));
    EXPECT_FALSE(sel.CalcPointInside(0, V(1.5, 0.5, 0.5), kTol));

    int obj = 7, pol = 7;
    EXPECT_TRUE(sel.LocateElemPol(obj, pol, 14));
    EXPECT_EQ(obj, 1);
    EXPECT_EQ(sel.objects[obj]->pols[pol]->elem, 14);
    EXPECT_FALSE(sel.LocateElemPol(obj, pol, 20)) << "the unselected face";
    EXPECT_EQ(obj, -1);
    EXPECT_EQ(pol, -1);

    // Nothing to read, and faces naming points the set does not have.
    TestElems none;
    CVolumes empty(none, true, true);
    EXPECT_EQ(empty.Count(), 0);
    TestElems bad;
    bad.Pnt(V(0, 0, 0));
    bad.Pnt(V(1, 0, 0));
    bad.Pnt(V(0, 1, 0));
    bad.Elem(Ints({0, 1, 2}));
    bad.Elem(Ints({0, 1, 7}));
    bad.Users();
    CVolumes some(bad, true, false);
    ASSERT_EQ(some.Count(), 1);
    EXPECT_EQ(some.objects[0]->pols.Count(), 1);
}

TEST(CVolumes, FreeingCutObjectsKeepsTheOthersWithTheirTrees) {
    NoElems elems;
    CVolumes vols;
    for (int j = 0; j < 4; ++j) {
        Polys s(elems);
        AddBox(s, V(3 * j, 0, 0), V(3 * j + 1, 1, 1));
        vols.AddObject(s, false, 2);
    }
    ASSERT_TRUE(vols.IsObjVolume(3));
    for (int j : {1, 3}) {
        PNTEDGPARAMPARAM a{-1, -1, V(3 * j + 0.5, 0.5, 0), -1, -1, 0},
            b{-1, -1, V(3 * j + 0.2, 0.5, 0), -1, -1, 0};
        ASSERT_EQ(vols.objects[j]->addEdge(0, a, b, kTol), 0);
    }
    vols.FreeVolumesWithCuts();
    ASSERT_EQ(vols.Count(), 2);
    ASSERT_EQ(vols.trees.Count(), 2);
    ASSERT_EQ(vols.isVolume.Count(), 2);
    for (int j = 0; j < 2; ++j) {
        Box3<double> b;
        vols.objects[j]->CalcBox(b);
        EXPECT_EQ(vols.trees[j]->box.min, b.min) << "tree " << j << " is its object's";
        EXPECT_EQ(vols.objects[j]->EdgCount(), 0);
    }
    EXPECT_DOUBLE_EQ(vols.trees[0]->box.min.x, 0);
    EXPECT_DOUBLE_EQ(vols.trees[1]->box.min.x, 6);

    CVolumes copy;
    copy.AddObject(*vols.objects[0], false, 1);
    copy.Copy(vols, true);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.objects[0], vols.objects[0]);
    EXPECT_TRUE(copy.CalcPointInside(1, V(6.5, 0.5, 0.5), kTol));
    vols.FreeVolumes();
    EXPECT_EQ(vols.Count(), 0);
    EXPECT_EQ(vols.trees.Count(), 0);
    EXPECT_EQ(vols.isVolume.Count(), 0);
}

TEST(CRay, RayHitsAheadOfItsOrigin) {
    NoElems elems;
    Polys s(elems);
    AddBox(s, V(0, 0, 0), V(1, 1, 1));
    s.AllocMissing2D();
    struct Case {
        const char* name;
        V o, d;
        std::vector<double> dists;  // sorted
        int onEdge;                 // hits on an edge
    };
    const std::vector<Case> cases = {
        {"through", V(0.5, 0.5, -1), V(0, 0, 2), {0.5, 1.0}, 0},
        {"from inside", V(0.5, 0.5, 0.5), V(0, 0, 1), {0.5}, 0},
        {"origin on a face", V(0.5, 0.5, 0), V(0, 0, 1), {0.0, 1.0}, 0},
        {"origin just past a face", V(0.5, 0.5, 1 + 1e-12), V(0, 0, 1), {-1e-12}, 0},
        {"along an edge's faces", V(1, 0.5, -1), V(0, 0, 1), {1.0, 2.0}, 2},
        {"away", V(0.5, 0.5, 2), V(0, 0, 1), {}, 0},
        {"beside", V(2, 2, -1), V(0, 0, 1), {}, 0},
        {"no direction", V(0.5, 0.5, 0.5), V(0, 0, 0), {}, 0},
    };
    for (const Case& c : cases) {
        CRay r(c.o, c.d);
        const int n = r.CutRay(3, s, kTol);
        ASSERT_EQ(n, r.cuts.Count()) << c.name;
        std::vector<double> got;
        int onEdge = 0;
        for (const RayObjCut& h : r.cuts) {
            got.push_back(h.dist);
            EXPECT_EQ(h.obj, 3);
            EXPECT_NEAR(h.norm.Length(), 1, 1e-12);
            onEdge += h.edg >= 0;
            if (h.edg < 0) {
                EXPECT_EQ(h.edgT, -1.0);
            }
            // The hit lies in the face's plane.
            EXPECT_NEAR(h.norm.Dot(c.o + c.d * h.dist - s.pols[h.pol]->CornerPos(0)), 0, 1e-12);
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.dists.size()) << c.name;
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.dists[k], 1e-12) << c.name;
        EXPECT_EQ(onEdge, c.onEdge) << c.name;
    }
    // Cutting several objects gathers all their hits.
    CRay r(V(0.5, 0.5, -1), V(0, 0, 1));
    r.CutRay(0, s, kTol);
    EXPECT_EQ(r.CutRay(1, s, kTol), 4);
}

TEST(CRay, RandomRaysMeetRandomBoxesWhereTheSlabsSay) {
    std::mt19937 g(1122);
    std::uniform_real_distribution<double> u(-1, 1), pos(0.5, 3);
    for (int round = 0; round < 30; ++round) {
        V ax[3];
        ax[0] = V(u(g), u(g), u(g)).Normalized();
        ax[1] = ax[0].Cross(V(u(g), u(g), u(g))).Normalized();
        ax[2] = ax[0].Cross(ax[1]);
        const V o(u(g) * 5, u(g) * 5, u(g) * 5);
        const V size(pos(g), pos(g), pos(g));
        NoElems elems;
        Polys s(elems);
        AddGridBox(s, o, ax, size, 1 + round % 3, g);
        s.AllocMissing2D();
        for (int q = 0; q < 20; ++q) {
            // Through a point inside, from anywhere.
            const V in = o + ax[0] * (size.x * (0.1 + 0.8 * (u(g) + 1) / 2)) +
                         ax[1] * (size.y * (0.1 + 0.8 * (u(g) + 1) / 2)) +
                         ax[2] * (size.z * (0.1 + 0.8 * (u(g) + 1) / 2));
            const V dir = V(u(g), u(g), u(g)) * 3;
            if (dir.Length() < 0.1)
                continue;
            const V from = in - dir * (u(g) * 4);
            // Slabs in the box's own axes.
            double t0 = -1e300, t1 = 1e300;
            const double lo[3] = {0, 0, 0}, hi[3] = {size.x, size.y, size.z};
            for (int a = 0; a < 3; ++a) {
                const double p0 = (from - o).Dot(ax[a]), d = dir.Dot(ax[a]);
                ASSERT_GT(std::abs(d), 1e-9);
                const double ta = (lo[a] - p0) / d, tb = (hi[a] - p0) / d;
                t0 = std::max(t0, std::min(ta, tb));
                t1 = std::min(t1, std::max(ta, tb));
            }
            ASSERT_LT(t0, t1);
            auto distinct = [](const CRay& r) {
                std::vector<double> v;
                for (const RayObjCut& h : r.cuts)
                    v.push_back(h.dist);
                std::sort(v.begin(), v.end());
                std::vector<double> out;
                for (double d : v)
                    if (out.empty() || d - out.back() > 1e-7)
                        out.push_back(d);
                return out;
            };
            CRay ray(from, dir);
            ray.CutRay(0, s, kTol);
            std::vector<double> want;
            for (double t : {t0, t1})
                if (t > 1e-6)
                    want.push_back(t);
            const std::vector<double> got = distinct(ray);
            ASSERT_EQ(got.size(), want.size()) << "round " << round << " ray " << q;
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], want[k], 1e-9);
            CRay line(from, dir);
            line.CutAxis(s, kTol);
            const std::vector<double> both = distinct(line);
            ASSERT_EQ(both.size(), 2u) << "round " << round << " line " << q;
            EXPECT_NEAR(both[0], t0, 1e-9);
            EXPECT_NEAR(both[1], t1, 1e-9);
        }
    }
}

TEST(CRay, AnAxisLineRecordsHitsBehindItsOrigin) {
    NoElems elems;
    Polys s(elems);
    AddBox(s, V(0, 0, 0), V(1, 1, 1));
    AddBox(s, V(0, 0, 3), V(1, 1, 4));
    // A face turned a hair off the line's direction is parallel to it.
    const int base = s.pnts.Count();
    s.pnts.AddPoint(V(0.2, 0.5, -5), 4);
    s.pnts.AddPoint(V(0.8, 0.5, -5), 4);
    s.pnts.AddPoint(V(0.5, 0.5 + 0.00005, -4), 4);
    ASSERT_TRUE(s.AddPol(Ints({base, base + 1, base + 2}), 4));
    CRay line(V(0.5, 0.5, 2), V(0, 0, 2));
    EXPECT_EQ(line.CutAxis(s, kTol), 4);
    std::vector<double> d;
    for (const RayObjCut& h : line.cuts) {
        d.push_back(h.dist);
        EXPECT_EQ(h.obj, -1);
    }
    std::sort(d.begin(), d.end());
    EXPECT_EQ(d, (std::vector<double>{-1.0, -0.5, 0.5, 1.0}));
}

TEST(CRay, EdgeNormalAcrossTheHitEdge) {
    NoElems elems;
    Polys s(elems);
    AddBox(s, V(0, 0, 0), V(1, 1, 1));
    CVolumes vols;
    vols.AddObject(s, false, 1);
    CutEdgLeg& o = *vols.objects[0];
    // A ray down the +x side hits the bottom face on its edge to the +x face.
    CRay a(V(9, 9, 9), V(0, 0, 1)), b(V(1, 0.5, 5), V(0, 0, -1)), none(V(0.5, 0.5, 5), V(0, 0, -1));
    b.CutRay(0, o, kTol);
    none.CutRay(0, o, kTol);
    TEdgI hit;
    ASSERT_TRUE(b.FindPolEdge(hit, 0, 0));
    EXPECT_GE(hit.edge, 0);
    EXPECT_NEAR(hit.t, 0.5, 1e-12);
    EXPECT_FALSE(b.FindPolEdge(hit, 1, 0));
    V n;
    // The +x face (3) touches face 2; passed as the other face it is the
    // neighbour and the normal lies in its plane.
    ASSERT_TRUE(CRay::CalcEdgeNorm(n, vols, 0, 0, 2, a, b, a));
    V want;
    o.CalcEdgeScaleNormal(want, 0, hit.edge, 3);
    EXPECT_LT(n.Dist(want), 1e-12);
    EXPECT_TRUE(o.polTopo.IsPolConnectedPol(3, 2));
    EXPECT_FALSE(o.polTopo.IsPolConnectedPol(0, 1)) << "bottom and top share no point";
    EXPECT_FALSE(o.polTopo.IsPolConnectedPol(0, 9));

    EXPECT_FALSE(CRay::CalcEdgeNorm(n, vols, 0, 0, 2, a, none, a)) << "no edge hit";
    EXPECT_FALSE(CRay::CalcEdgeNorm(n, vols, -1, 0, 2, a, b, a));
    EXPECT_FALSE(CRay::CalcEdgeNorm(n, vols, 0, -1, 2, a, b, a));
    EXPECT_FALSE(CRay::CalcEdgeNorm(n, vols, 4, 0, 2, a, b, a));
}

}  // namespace CVolumesTest
