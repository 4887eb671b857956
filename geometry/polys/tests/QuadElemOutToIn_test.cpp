// The quad element set's output turned into input: faces grouped by shared
// edges into polygons, against a brute-force grouping on random meshes, and
// UV quads carried round from a written polygon set back into one.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/SurfNorm.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/QuadElem.h"

namespace QuadElemOutToInTest {

using meshtest::Ints;
using meshtest::NoElems;
using V3 = Vec3<double>;

namespace {

class TestQuadElem : public QuadElem {
public:
    void WriteMat() override {}
    st_GCorePolygon* WriteShpInst(ShpInst& /*inst*/) override { return nullptr; }
    ShpInst* acquireShpInst(int /*e*/) const override { return nullptr; }
    void drawSketchColor(st_GCorePolygon* /*pol*/, int /*colour*/) override {}
};

// The UV every corner at a position gets, so that UVs gathered per point
// agree whichever face they come from.
Vec2<double> UvAt(const V3& p) {
    return Vec2<double>(0.5 * p.x + 0.25 * p.y, p.y - 0.125 * p.z);
}

// Cells of a (w+1) x (h+1) lattice: a quad, two triangles or nothing, in
// the host's clockwise order seen from +z, with a map "uv" by position.
struct Mesh {
    NoElems elems;
    Polys set{elems};
    int w, h;
    Mesh(int w_, int h_) : w(w_), h(h_) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                set.pnts.AddPoint(V3(x, y, 0.1 * ((x * 7 + y * 3) % 5)), 64);
    }
    int P(int x, int y) const { return y * (w + 1) + x; }
    void Quad(int x, int y) { Add({P(x, y + 1), P(x + 1, y + 1), P(x + 1, y), P(x, y)}); }
    void Tris(int x, int y) {
        Add({P(x, y + 1), P(x + 1, y + 1), P(x + 1, y)});
        Add({P(x + 1, y), P(x, y), P(x, y + 1)});
    }
    void Add(std::vector<int> c) { EXPECT_TRUE(set.AddPol(c.data(), int(c.size()), 64)); }
    void AddMap() {
        auto* map = new Polys::Map("uv");
        for (int f = 0; f < set.pols.Count(); ++f) {
            auto* list = new DynamicArray<int>;
            for (int c = 0; c < set.pols[f]->Count(); ++c) {
                map->uvs.Add(UvAt(set.pnts.Pos(set.pols[f]->corners[c])), 64);
                list->Add(map->uvs.Count() - 1, 4);
            }
            map->pols.Add(list, 64);
        }
        set.uvMaps.Add(map, 2);
    }
    // Written into qe as its whole output, then turned into its input.
    void Into(QuadElem& qe) {
        qe.BuildBegin(nullptr);
        qe.WritePolys(set.pols, set.uvMaps, nullptr);
        qe.BuildEnd();
        qe.QuadElemOutToIn();
    }
};

int Find(std::vector<int>& parent, int i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Per face a group label by brute force: every pair of faces compared for
// an edge between the same two points.
std::vector<int> BruteGroups(const QuadElem& qe) {
    const int n = qe.inFaces.Count();
    std::vector<int> parent(n);
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const PlatfQuad &fa = qe.inFaces[a], &fb = qe.inFaces[b];
            bool shared = false;
            for (int i = 0; i < fa.count && !shared; ++i)
                for (int j = 0; j < fb.count && !shared; ++j) {
                    const int a0 = fa.pnts[i], a1 = fa.pnts[(i + 1) % fa.count];
                    const int b0 = fb.pnts[j], b1 = fb.pnts[(j + 1) % fb.count];
                    shared = (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
                }
            if (shared)
                parent[Find(parent, a)] = Find(parent, b);
        }
    std::vector<int> label(n);
    for (int i = 0; i < n; ++i)
        label[i] = Find(parent, i);
    return label;
}

}  // namespace

TEST(QuadElemOutToIn, BlockAndTrianglePairBecomeTwoPolygons) {
    Mesh m(5, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            m.Quad(x, y);
    m.Tris(4, 0);
    TestQuadElem qe;
    m.Into(qe);
    EXPECT_EQ(qe.outFaces.Count(), 0);
    EXPECT_EQ(qe.outPnts.Count(), 0);
    ASSERT_EQ(qe.inFaces.Count(), 8);
    ASSERT_EQ(qe.ElemCount(), 2);
    ASSERT_EQ(qe.groups.Count(), 2);
    EXPECT_EQ(meshtest::Vec(*qe.groups[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(meshtest::Vec(*qe.groups[1]), (std::vector<int>{6, 7}));
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(qe.inFaces[f].group, f < 6 ? 0 : 1);
    // The block's outline runs round its ten edge points, the pair's round
    // its square.
    EXPECT_EQ(qe.ElemPntCount(0), 10);
    EXPECT_EQ(qe.ElemPntCount(1), 4);
    // Read back as faces, the block has the area of its six cells.
    Polys back(qe);
    back.AddFromElem(true, true, false, false, false);
    ASSERT_EQ(back.pols.Count(), 2);
    Box3<double> box;
    for (int c = 0; c < back.pols[0]->Count(); ++c)
        box += back.pnts.Pos(back.pols[0]->corners[c]);
    EXPECT_EQ(box.min.x, 0);
    EXPECT_EQ(box.max.x, 3);
    EXPECT_EQ(box.max.y, 2);
    // The outline faces as its first face does.
    const PlatfQuad& q = qe.inFaces[0];
    V3 n0, n1;
    ASSERT_TRUE(CalcSurfNormFnc(n0, qe.points[q.pnts[0]], qe.points[q.pnts[1]], qe.points[q.pnts[2]], 0.001));
    ASSERT_TRUE(back.pols[0]->CalcNorm(n1));
    EXPECT_LT(n0.Angle(n1), 1.5707963267948966);
    // A further build takes out the block only.
    qe.BuildBegin(nullptr);
    qe.Remove(0);
    qe.BuildEnd();
    EXPECT_EQ(qe.outFaces.Count(), 2);
    EXPECT_EQ(qe.outPnts.Count(), 4);
}

TEST(QuadElemOutToIn, GroupsMatchABruteForceGroupingOnRandomMeshes) {
    std::mt19937 rng(152);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 2 + int(rng() % 7), h = 2 + int(rng() % 6);
        Mesh m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int r = int(rng() % 10);
                if (r < 5)
                    m.Quad(x, y);
                else if (r < 8)
                    m.Tris(x, y);
            }
        if (m.set.pols.Count() == 0)
            continue;
        TestQuadElem qe;
        m.Into(qe);
        const int n = qe.inFaces.Count();
        ASSERT_EQ(n, m.set.pols.Count()) << trial;
        const std::vector<int> brute = BruteGroups(qe);
        for (int a = 0; a < n; ++a) {
            const int g = qe.inFaces[a].group;
            ASSERT_TRUE(g >= 0 && g < qe.groups.Count()) << trial;
            for (int b = a + 1; b < n; ++b)
                EXPECT_EQ(brute[a] == brute[b], g == qe.inFaces[b].group) << trial << " " << a << " " << b;
        }
        // Each group lists its faces in order, and its element's corners
        // are points of those faces.
        int listed = 0;
        for (int g = 0; g < qe.groups.Count(); ++g) {
            const DynamicArray<int>& faces = *qe.groups[g];
            std::set<int> pts;
            for (int i = 0; i < faces.Count(); ++i) {
                EXPECT_EQ(qe.inFaces[faces[i]].group, g);
                if (i > 0) {
                    EXPECT_LT(faces[i - 1], faces[i]);
                }
                for (int c = 0; c < qe.inFaces[faces[i]].count; ++c)
                    pts.insert(qe.inFaces[faces[i]].pnts[c]);
            }
            listed += faces.Count();
            EXPECT_GE(qe.ElemPntCount(g), 3) << trial;
            for (int c = 0; c < qe.ElemPntCount(g); ++c)
                EXPECT_TRUE(pts.count(qe.elements[g][c])) << trial;
        }
        EXPECT_EQ(listed, n);
        // Point users: the groups whose faces use the point, once each.
        for (int k = 0; k < qe.PntCount(); ++k) {
            std::set<int> users;
            for (int f = 0; f < n; ++f)
                for (int c = 0; c < qe.inFaces[f].count; ++c)
                    if (qe.inFaces[f].pnts[c] == k)
                        users.insert(qe.inFaces[f].group);
            const std::vector<int> got = meshtest::Vec(qe.pntUsers[k]);
            EXPECT_EQ(std::set<int>(got.begin(), got.end()), users) << trial;
            EXPECT_EQ(got.size(), users.size()) << trial;
        }
    }
}

TEST(QuadElemOutToIn, UvQuadsGoRoundIntoAPolygonSetAgain) {
    std::mt19937 rng(9152);
    for (int trial = 0; trial < 10; ++trial) {
        const int w = 2 + int(rng() % 5), h = 2 + int(rng() % 4);
        Mesh m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int r = int(rng() % 10);
                if (r < 6)
                    m.Quad(x, y);
                else if (r < 9)
                    m.Tris(x, y);
            }
        if (m.set.pols.Count() == 0)
            continue;
        m.AddMap();
        TestQuadElem qe;
        qe.BuildBegin(nullptr);
        qe.WritePolys(m.set.pols, m.set.uvMaps, nullptr);
        qe.BuildEnd();
        // Per quad in the output: each corner's UV is its point's.
        ASSERT_EQ(qe.outMaps.Count(), 1);
        ASSERT_EQ(qe.outMaps[0]->Count(), qe.outFaces.Count());
        for (int f = 0; f < qe.outFaces.Count(); ++f)
            for (int c = 0; c < qe.outFaces[f].count; ++c)
                EXPECT_EQ(qe.outMaps[0]->quads[f].uv[c], UvAt(qe.outPnts[qe.outFaces[f].pnts[c]]));
        qe.QuadElemOutToIn();
        ASSERT_EQ(qe.inMaps.Count(), 1);
        EXPECT_EQ(qe.outMaps.Count(), 0);
        for (int f = 0; f < qe.inFaces.Count(); ++f)
            for (int c = 0; c < qe.inFaces[f].count; ++c)
                EXPECT_EQ(qe.inMaps[0]->quads[f].uv[c], UvAt(qe.points[qe.inFaces[f].pnts[c]]));
        // Read back: every outline corner has its point's UV.
        Polys back(qe);
        back.AddFromElem(true, true, false, false, false);
        ASSERT_EQ(back.pols.Count(), qe.ElemCount());
        ASSERT_EQ(back.uvMaps.Count(), 1);
        const Polys::Map& map = *back.uvMaps[0];
        EXPECT_STREQ(map.Name(), "uv");
        for (int f = 0; f < back.pols.Count(); ++f) {
            const Pol& pol = *back.pols[f];
            const DynamicArray<int>* list = map.List(f);
            ASSERT_TRUE(list);
            ASSERT_EQ(list->Count(), pol.Count());
            for (int c = 0; c < pol.Count(); ++c) {
                const int i = (*list)[c];
                ASSERT_TRUE(i >= 0 && i < map.uvs.Count());
                EXPECT_EQ(map.uvs[i], UvAt(back.pnts.Pos(pol.corners[c])));
            }
        }
    }
}

TEST(QuadElemOutToIn, FacesThatCannotBeReadStandAlone) {
    TestQuadElem qe;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        qe.outPnts.Add(p, 4);
    PlatfQuad good;
    good.count = 4;
    for (int c = 0; c < 4; ++c)
        good.pnts[c] = 3 - c;
    PlatfQuad far = good, odd = good;
    far.pnts[1] = 40;  // past the points
    odd.count = 7;     // a count no face has
    qe.outFaces.Add(good, 4);
    qe.outFaces.Add(far, 4);
    qe.outFaces.Add(odd, 4);
    qe.QuadElemOutToIn();
    ASSERT_EQ(qe.groups.Count(), 3);
    EXPECT_EQ(qe.ElemPntCount(0), 4);
    EXPECT_EQ(qe.ElemPntCount(1), 0);
    EXPECT_EQ(qe.ElemPntCount(2), 0);
    const std::vector<int> both = {0, 1}, first = {0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(meshtest::Vec(qe.pntUsers[k]), k == 2 ? first : both) << k;
    Polys back(qe);
    back.AddFromElem(true, true, false, false, false);
    EXPECT_EQ(back.pols.Count(), 1);
    // Kept, the far face names a point without an output index: the output
    // is reset.
    qe.BuildBegin(nullptr);
    qe.BuildEnd();
    EXPECT_EQ(qe.outFaces.Count(), 0);
    // Without it, the good face goes on and the odd one is dropped.
    qe.BuildBegin(nullptr);
    qe.Remove(1);
    qe.BuildEnd();
    ASSERT_EQ(qe.outFaces.Count(), 1);
    EXPECT_EQ(qe.outFaces[0].count, 4);
    EXPECT_EQ(qe.outPnts.Count(), 4);
}

}  // namespace QuadElemOutToInTest
