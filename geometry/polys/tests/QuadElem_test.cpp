// The quad element set: its stored face record, removal and the end of a
// build, polygons written as quads and triangles with their UVs, the face
// topology, maps by name and the element queries, through a small set that
// gives the four slots the class leaves open.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/QuadElem.h"
#include "view/BScene.h"
#include "view/BWrap.h"

namespace QuadElemTest {

using meshtest::Ints;
using meshtest::NoElems;
using V3 = Vec3<double>;

namespace {

static_assert(std::is_abstract_v<QuadElem>);

// The four slots QuadElem leaves pure, answered so a set can be made.
class TestQuadElem : public QuadElem {
public:
    int matWrites = 0;
    void WriteMat() override { ++matWrites; }
    st_GCorePolygon* WriteShpInst(ShpInst& /*inst*/) override { return nullptr; }
    ShpInst* acquireShpInst(int /*e*/) const override { return nullptr; }
    void drawSketchColor(st_GCorePolygon* /*pol*/, int /*colour*/) override {}
};

PlatfQuad Face(std::vector<int> pnts, int part = 0, int sel = 0) {
    PlatfQuad q;
    q.count = int(pnts.size());
    for (int c = 0; c < q.count && c < 4; ++c)
        q.pnts[c] = pnts[c];
    q.part = part;
    q.sel = uint8_t(sel);
    return q;
}

// Input set in place: points, faces and groups of faces (each group's
// element is its first face's corners), as the output-to-input step leaves
// them.
void SetInput(QuadElem& qe, const std::vector<V3>& pts, const std::vector<PlatfQuad>& faces,
              const std::vector<std::vector<int>>& groups) {
    qe.ResetIn();
    for (const V3& p : pts)
        qe.points.Add(p, 16);
    for (int f = 0; f < int(faces.size()); ++f)
        qe.inFaces.Add(faces[f], 16);
    for (int g = 0; g < int(groups.size()); ++g) {
        auto* list = new DynamicArray<int>;
        DynamicArray<int> elem;
        for (int f : groups[g]) {
            list->Add(f, 4);
            qe.inFaces[f].group = g;
        }
        const PlatfQuad& q = faces[groups[g][0]];
        for (int c = 0; c < q.count; ++c)
            elem.Add(q.pnts[c], 4);
        qe.groups.Add(list, 4);
        qe.elements.AddList(elem);
    }
    qe.topo.RefreshPntTri(0, qe.PntCount());
}

// Two quads sharing the edge 1-4 (group 0) and a triangle apart (group 1):
//   3 4 5
//   0 1 2   and 6 7 8
std::vector<V3> FixturePoints() {
    return {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0),
            V3(2, 1, 0), V3(5, 0, 0), V3(6, 0, 0), V3(5, 1, 1)};
}

void SetFixture(QuadElem& qe) {
    SetInput(qe, FixturePoints(), {Face({3, 4, 1, 0}, 1), Face({4, 5, 2, 1}, 2), Face({8, 7, 6}, 3, 1)},
             {{0, 1}, {2}});
}

std::vector<int> Pnts(const PlatfQuad& q) {
    return std::vector<int>(q.pnts, q.pnts + q.Corners());
}

// Every output face as its corner positions, so tests need not know the
// output numbering.
std::vector<std::vector<V3>> OutFacePos(const QuadElem& qe) {
    std::vector<std::vector<V3>> out;
    for (int f = 0; f < qe.outFaces.Count(); ++f) {
        std::vector<V3> c;
        for (int k : Pnts(qe.outFaces[f]))
            c.push_back(qe.outPnts[k]);
        out.push_back(c);
    }
    return out;
}

// b is a rotation of a.
bool SameRing(const std::vector<V3>& a, const std::vector<V3>& b) {
    const size_t n = a.size();
    if (n != b.size())
        return false;
    for (size_t r = 0; r < n; ++r) {
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = a[(i + r) % n] == b[i];
        if (same)
            return true;
    }
    return n == 0;
}

}  // namespace

TEST(QuadElem, FaceRecordIsFortyBytesInStoredOrder) {
    PlatfQuad q = Face({7, 8, 9, 10}, 5, 1);
    q.group = 3;
    unsigned char b[40];
    std::memcpy(b, &q, sizeof b);
    auto i32 = [&](int at) {
        int32_t v;
        std::memcpy(&v, b + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 4);
    EXPECT_EQ(i32(4), 7);
    EXPECT_EQ(i32(16), 10);
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(b[20 + e], 1);  // edge flags written 1
    EXPECT_EQ(i32(24), 5);
    EXPECT_EQ(i32(28), 3);
    EXPECT_EQ(i32(32), -1);
    EXPECT_EQ(b[36], 1);
    // Only 3 or 4 corners are ever read.
    for (int n : {-1, 0, 2, 5, 1 << 30}) {
        q.count = n;
        EXPECT_EQ(q.Corners(), 0) << n;
    }
}

TEST(QuadElem, RemovalAndBuildEnd) {
    struct Case {
        const char* name;
        std::function<void(TestQuadElem&)> act;
        int faces;   // output faces
        int points;  // output points
    };
    const Case cases[] = {
        {"nothing removed", [](TestQuadElem&) {}, 3, 9},
        {"remove of -1 changes nothing", [](TestQuadElem& q) { q.Remove(-1); }, 3, 9},
        {"remove past the groups changes nothing", [](TestQuadElem& q) { q.Remove(2); }, 3, 9},
        {"triangle group goes with its points", [](TestQuadElem& q) { q.Remove(1); }, 2, 6},
        {"quad group goes with its points", [](TestQuadElem& q) { q.Remove(0); }, 1, 3},
        {"a list removes each group",
         [](TestQuadElem& q) {
             q.Remove(Ints({1, -1, 0}));
         },
         0, 0},
        {"remove all", [](TestQuadElem& q) { q.RemoveAll(); }, 0, 0},
        {"a point kept by a kept face survives",
         [](TestQuadElem& q) {
             q.Remove(0);
             // The triangle now also uses point 4, which the removal dropped.
             q.inFaces[2].pnts[2] = 4;
         },
         1, 4},
    };
    for (const Case& c : cases) {
        TestQuadElem qe;
        SetFixture(qe);
        qe.BuildBegin(nullptr);
        c.act(qe);
        qe.BuildEnd();
        EXPECT_EQ(qe.outFaces.Count(), c.faces) << c.name;
        EXPECT_EQ(qe.outPnts.Count(), c.points) << c.name;
        // Every output face names output points.
        for (int f = 0; f < qe.outFaces.Count(); ++f)
            for (int k : Pnts(qe.outFaces[f]))
                EXPECT_TRUE(k >= 0 && k < qe.outPnts.Count()) << c.name;
        EXPECT_EQ(qe.IsOutBoxValid(), c.points > 0) << c.name;
    }
}

TEST(QuadElem, KeptInputKeepsItsFacesAndParts) {
    TestQuadElem qe;
    SetFixture(qe);
    qe.BuildBegin(nullptr);
    qe.Remove(0);
    qe.BuildEnd();
    ASSERT_EQ(qe.outFaces.Count(), 1);
    EXPECT_EQ(OutFacePos(qe)[0], (std::vector<V3>{V3(5, 1, 1), V3(6, 0, 0), V3(5, 0, 0)}));
    EXPECT_EQ(qe.outFaces[0].part, 3);
    EXPECT_EQ(qe.faceOut[2], 0);
    EXPECT_EQ(qe.faceOut[0], -1);
    EXPECT_EQ(qe.pntOut[8], 2);
    EXPECT_EQ(qe.outBox.min, V3(5, 0, 0));
    EXPECT_EQ(qe.outBox.max, V3(6, 1, 1));
}

TEST(QuadElem, ResetOutLeavesAnEmptyInvertedBox) {
    TestQuadElem qe;
    SetFixture(qe);
    qe.BuildBegin(nullptr);
    qe.BuildEnd();
    ASSERT_TRUE(qe.IsOutBoxValid());
    qe.ResetOut();
    EXPECT_EQ(qe.outPnts.Count(), 0);
    EXPECT_EQ(qe.outFaces.Count(), 0);
    EXPECT_FALSE(qe.IsOutBoxValid());
    EXPECT_GT(qe.OutBox()->min.x, 1e300);
    EXPECT_LT(qe.OutBox()->max.x, -1e300);
}

namespace {

// A polygon set over the fixture's element set: the read points as host
// points (state 0), plus new points.
struct Writer {
    NoElems elems;
    Polys set{elems};
    int Host(const QuadElem& qe, int k) { return set.pnts.AddElemPoint(qe.points[k], k, 16); }
    int New(const V3& p) { return set.pnts.AddPoint(p, 16); }
    int Add(std::vector<int> c, int mat = -1, int elem = -1) {
        EXPECT_TRUE(set.AddPol(c.data(), int(c.size()), 8));
        Pol& p = *set.pols[set.pols.Count() - 1];
        p.mat = mat;
        p.elem = elem;
        return set.pols.Count() - 1;
    }
    // A map with one UV per corner, (10 f + c, point index).
    void AddMap(const char* name) {
        auto* map = new Polys::Map(name);
        for (int f = 0; f < set.pols.Count(); ++f) {
            auto* list = new DynamicArray<int>;
            for (int c = 0; c < set.pols[f]->Count(); ++c) {
                map->uvs.Add(Vec2<double>(10 * f + c, set.pols[f]->corners[c]), 16);
                list->Add(map->uvs.Count() - 1, 8);
            }
            map->pols.Add(list, 8);
        }
        set.uvMaps.Add(map, 4);
    }
};

}  // namespace

TEST(QuadElem, FivePointPolygonIsWrittenAsThreeTriangles) {
    // Anticlockwise and clockwise seen from +z: the triangles turn as the
    // polygon does either way.
    for (double turn : {1.0, -1.0}) {
        TestQuadElem qe;
        SetFixture(qe);
        Writer w;
        const int a = w.New(V3(0, 0, 3)), b = w.New(V3(2, 0, 3)), c = w.New(V3(3, 1, 3)),
                  d = w.New(V3(1, 2, 3)), e = w.New(V3(-1, 1, 3));
        if (turn > 0)
            w.Add({a, b, c, d, e}, 4);
        else
            w.Add({e, d, c, b, a}, 4);
        w.AddMap("uv");
        qe.BuildBegin(nullptr);
        qe.WritePolys(w.set.pols, w.set.uvMaps, nullptr);
        ASSERT_EQ(qe.outFaces.Count(), 3);
        ASSERT_EQ(qe.outPnts.Count(), 5);
        double area = 0;
        for (int f = 0; f < 3; ++f) {
            const PlatfQuad& q = qe.outFaces[f];
            EXPECT_EQ(q.count, 3);
            EXPECT_EQ(q.part, 4);
            const V3 p0 = qe.outPnts[q.pnts[0]], p1 = qe.outPnts[q.pnts[1]], p2 = qe.outPnts[q.pnts[2]];
            const V3 n = (p1 - p0).Cross(p2 - p0);
            EXPECT_GT(n.z * turn, 0);
            area += n.Length() / 2;
            // Each corner's UV is the polygon corner's: (corner, point index).
            const QuadUv<double>& u = qe.outMaps[0]->quads[f];
            for (int k = 0; k < 3; ++k) {
                const int corner = int(u.uv[k].x);
                EXPECT_EQ(w.set.pols[0]->corners[corner], int(u.uv[k].y));
                EXPECT_EQ(qe.outPnts[q.pnts[k]], w.set.pnts.Pos(int(u.uv[k].y)));
            }
        }
        EXPECT_NEAR(area, 5.0, 1e-12);
        // New points are written once and remember where.
        for (int p : {a, b, c, d, e}) {
            EXPECT_EQ(w.set.pnts[p].state, e_PntState_Written);
            EXPECT_EQ(qe.outPnts[w.set.pnts[p].srcIndex], w.set.pnts.Pos(p));
        }
        qe.BuildEnd();
        // The written faces come first, then the kept input.
        EXPECT_EQ(qe.outFaces.Count(), 6);
        EXPECT_EQ(qe.outPnts.Count(), 14);
        EXPECT_EQ(qe.outMaps[0]->Count(), 6);
    }
}

TEST(QuadElem, WrittenQuadsShareInputPointsAndKeepThemFromRemoval) {
    TestQuadElem qe;
    SetFixture(qe);
    Writer w;
    // A quad over input points 1, 2, 5, 4 and a new one: its part comes from
    // group 0's first face.
    const int p4 = w.Host(qe, 4), p5 = w.Host(qe, 5), p2 = w.Host(qe, 2), p1 = w.Host(qe, 1);
    const int x = w.New(V3(1.5, 0.5, 2));
    w.Add({p4, p5, p2, p1}, 7, 0);
    w.Add({p4, x, p1}, 7);
    w.Add({p4, p1});  // two corners: not written
    qe.elemSel = true;
    qe.BuildBegin(nullptr);
    qe.WritePolys(w.set.pols, w.set.uvMaps, nullptr);
    ASSERT_EQ(qe.outFaces.Count(), 2);
    EXPECT_EQ(qe.outFaces[0].part, 1);
    EXPECT_EQ(qe.outFaces[1].part, 7);
    EXPECT_EQ(qe.outFaces[0].sel, 1);
    // Input points stay input points until the build ends.
    EXPECT_EQ(qe.outFaces[0].pnts[0], -2 - 4);
    EXPECT_EQ(qe.pntState[4], e_MeshElem_Used);
    EXPECT_EQ(w.set.pnts[p4].state, e_PntState_Host);
    qe.Remove(0);
    qe.BuildEnd();
    // Group 0 is gone, but 1, 2, 4, 5 are used by the written faces; 0 and
    // 3 went with it.
    ASSERT_EQ(qe.outFaces.Count(), 3);
    EXPECT_EQ(qe.outPnts.Count(), 1 + 7);
    const auto pos = OutFacePos(qe);
    EXPECT_EQ(pos[0], (std::vector<V3>{V3(1, 1, 0), V3(2, 1, 0), V3(2, 0, 0), V3(1, 0, 0)}));
    EXPECT_TRUE(SameRing(pos[1], {V3(1, 1, 0), V3(1.5, 0.5, 2), V3(1, 0, 0)}));
    EXPECT_EQ(pos[2], (std::vector<V3>{V3(5, 1, 1), V3(6, 0, 0), V3(5, 0, 0)}));
}

TEST(QuadElem, FaceNamingAPointWithoutOutputResetsTheOutput) {
    struct Case {
        const char* name;
        std::function<void(TestQuadElem&, Writer&)> act;
    };
    const Case cases[] = {
        {"host point outside the input",
         [](TestQuadElem& q, Writer& w) {
             const int a = w.set.pnts.AddElemPoint(V3(9, 9, 9), 99, 4);
             w.Add({a, w.Host(q, 0), w.Host(q, 1)});
         }},
        {"input point removed after it was written",
         [](TestQuadElem& q, Writer& w) {
             w.Add({w.Host(q, 6), w.Host(q, 7), w.Host(q, 8)});
             q.WritePolys(w.set.pols, w.set.uvMaps, nullptr);
             w.set.pols.Reset();
             q.pntState[7] = e_MeshElem_Removed;
             q.Remove(1);
         }},
        {"written point index past the output",
         [](TestQuadElem& q, Writer& w) {
             const int a = w.New(V3(0, 0, 9));
             w.set.pnts[a].state = e_PntState_Written;
             w.set.pnts[a].srcIndex = 50;
             w.Add({a, w.Host(q, 0), w.Host(q, 1)});
         }},
    };
    for (const Case& c : cases) {
        TestQuadElem qe;
        SetFixture(qe);
        Writer w;
        qe.BuildBegin(nullptr);
        c.act(qe, w);
        qe.WritePolys(w.set.pols, w.set.uvMaps, nullptr);
        qe.BuildEnd();
        EXPECT_EQ(qe.outFaces.Count(), 0) << c.name;
        EXPECT_EQ(qe.outPnts.Count(), 0) << c.name;
        EXPECT_FALSE(qe.IsOutBoxValid()) << c.name;
    }
}

TEST(QuadElem, MapsAreUnifiedByNameAndKeptInStep) {
    TestQuadElem qe;
    SetFixture(qe);
    // The input carries map "in" for its three faces.
    qe.inMaps.AddEmpty("in", 2);
    qe.inMaps[0]->AddEmptyQuads(3);
    qe.inMaps[0]->quads[2].uv[1] = Vec2<double>(0.25, 0.5);
    Writer w;
    const int a = w.New(V3(0, 0, 1)), b = w.New(V3(1, 0, 1)), c = w.New(V3(1, 1, 1)), d = w.New(V3(0, 1, 1));
    w.Add({a, b, c, d});
    w.AddMap("uv");
    w.AddMap("in");
    qe.BuildBegin(nullptr);
    qe.WritePolys(w.set.pols, w.set.uvMaps, nullptr);
    // A second write without maps pads them.
    Writer w2;
    w2.Add({w2.New(V3(0, 0, 2)), w2.New(V3(1, 0, 2)), w2.New(V3(1, 1, 2))});
    qe.WritePolys(w2.set.pols, w2.set.uvMaps, nullptr);
    qe.BuildEnd();
    ASSERT_EQ(qe.outMaps.Count(), 2);
    EXPECT_STREQ(qe.outMaps[0]->Name(), "uv");
    EXPECT_STREQ(qe.outMaps[1]->Name(), "in");
    ASSERT_EQ(qe.outFaces.Count(), 5);
    for (int m = 0; m < 2; ++m)
        EXPECT_EQ(qe.outMaps[m]->Count(), 5);
    // The written quad's UVs in both maps (10 f + c, point).
    EXPECT_EQ(qe.outMaps[0]->quads[0].uv[2], Vec2<double>(2, c));
    EXPECT_EQ(qe.outMaps[1]->quads[0].uv[3], Vec2<double>(3, d));
    // The kept triangle (output face 4) carries its input UV in "in" only.
    EXPECT_EQ(qe.outMaps[1]->quads[4].uv[1], Vec2<double>(0.25, 0.5));
    EXPECT_EQ(qe.outMaps[0]->quads[4].uv[1], Vec2<double>(0, 0));
    EXPECT_EQ(qe.outMaps[0]->quads[1].uv[0], Vec2<double>(0, 0));

    QMaps<double> maps;
    DynamicArray<int> table;
    EXPECT_EQ(maps.FindMap(nullptr), -1);
    EXPECT_EQ(maps.Unify(table, "a", 7, 2), 0);
    maps[0]->AddEmptyQuads(3);
    EXPECT_EQ(maps.Unify(table, "b", 8, 2), 1);
    EXPECT_EQ(maps[1]->Count(), 3);  // as many as the first map
    EXPECT_EQ(maps.Unify(table, "a", 9, 2), 0);
    EXPECT_EQ(meshtest::Vec(table), (std::vector<int>{9, 8}));
    QuadMap<double> copy;
    copy.Copy(*maps[1]);
    EXPECT_STREQ(copy.Name(), "b");
    EXPECT_EQ(copy.Count(), 3);
}

TEST(QuadElem, ElementQueriesAnswerFromTheGroupsFirstFace) {
    TestQuadElem qe;
    SetFixture(qe);
    EXPECT_EQ(qe.MatI(0), 1);
    EXPECT_EQ(qe.MatI(1), 3);
    EXPECT_EQ(qe.MatI(2), -1);
    EXPECT_EQ(qe.MatI(-1), -1);
    EXPECT_FALSE(qe.IsElemSel(0));
    EXPECT_TRUE(qe.IsElemSel(1));
    EXPECT_FALSE(qe.IsElemSel(5));
    EXPECT_FALSE(qe.IsElemSel());
    qe.elemSel = true;
    EXPECT_TRUE(qe.IsElemSel());
    EXPECT_EQ(qe.SketchColor(0), -1);
    EXPECT_FALSE(qe.IsPntSel(0));
    EXPECT_TRUE(qe.IsFace(0));
    for (bool kind : {qe.IsLWCurve(0), qe.IsNurbsCurve(0), qe.IsNurbsCurve2(0), qe.IsPatch(0),
                      qe.IsNurbsSurface(0), qe.IsShpInst(0)})
        EXPECT_FALSE(kind);
    EXPECT_TRUE(qe.IsOutQuadValid());
    qe.WriteMat();
    EXPECT_EQ(qe.matWrites, 1);
}

TEST(QuadElem, ReducedMaterialsNumberTheUsedPartsInOrder) {
    TestQuadElem qe;
    for (const char* n : {"m0", "m1", "m2", "m3", "m4"})
        qe.AddMatRGB(n, V3(0.5, 0.5, 0.5));
    qe.outFaces.Add(Face({0, 1, 2}, 3), 4);
    qe.outFaces.Add(Face({0, 1, 2}, 1), 4);
    qe.outFaces.Add(Face({0, 1, 2}, 3), 4);
    qe.outFaces.Add(Face({0, 1, 2}, 9), 4);  // no such material
    DynamicArray<int> flags, list;
    qe.CalcReducedMat(flags, list);
    EXPECT_EQ(meshtest::Vec(flags), (std::vector<int>{-1, 0, -1, 1, -1}));
    EXPECT_EQ(meshtest::Vec(list), (std::vector<int>{1, 3}));
}

TEST(QuadElem, CopyInTakesAnotherSetsInput) {
    TestQuadElem a, b;
    SetFixture(a);
    a.inMaps.AddEmpty("in", 2);
    a.inMaps[0]->AddEmptyQuads(3);
    b.CopyIn(a, true);
    EXPECT_EQ(b.PntCount(), 9);
    EXPECT_EQ(b.ElemCount(), 2);
    ASSERT_EQ(b.inFaces.Count(), 3);
    EXPECT_EQ(Pnts(b.inFaces[1]), Pnts(a.inFaces[1]));
    ASSERT_EQ(b.groups.Count(), 2);
    EXPECT_EQ(meshtest::Vec(*b.groups[0]), (std::vector<int>{0, 1}));
    ASSERT_EQ(b.inMaps.Count(), 1);
    EXPECT_EQ(b.inMaps[0]->Count(), 3);
    EXPECT_EQ(b.topo.Nbr(0, 1), 1);
    // The copy is its own: removing from it leaves the source alone.
    b.BuildBegin(nullptr);
    b.Remove(0);
    b.BuildEnd();
    EXPECT_EQ(b.outFaces.Count(), 1);
    a.BuildBegin(nullptr);
    a.BuildEnd();
    EXPECT_EQ(a.outFaces.Count(), 3);
    // From a set of another kind only the base's part comes.
    NoElems plain;
    plain.points.Add(V3(1, 2, 3), 4);
    b.CopyIn(plain, false);
    EXPECT_EQ(b.PntCount(), 1);
    EXPECT_EQ(b.inFaces.Count(), 0);
    EXPECT_EQ(b.groups.Count(), 0);
}

namespace {

class UndoScene : public BScene {
public:
    bool active = false;
    int full = 0;
    bool IsUndoActive() override { return active; }
    void UndoFullChange(BWrap& /*wrap*/) override { ++full; }
};

}  // namespace

TEST(QuadElem, BuildBeginRecordsAFullChangeOnlyWithAnActiveUndo) {
    UndoScene scene;
    BWrap wrap(&scene);
    TestQuadElem qe;
    qe.BuildBegin(&wrap);
    EXPECT_EQ(scene.full, 0);
    scene.active = true;
    qe.BuildBegin(&wrap);
    EXPECT_EQ(scene.full, 1);
    qe.BuildBegin(nullptr);
    EXPECT_EQ(scene.full, 1);
}

TEST(QuadElem, TopologyPairsFacesAcrossRealEdgesOnly) {
    DynamicArray<PlatfQuad> faces;
    // Quad 0 and triangle 1 share edge 1-2; triangle 2 holds 0 and 2, a
    // diagonal of the quad, and shares no edge; face 3 names a point
    // outside the table and face 4 has a count that cannot be read.
    faces.Add(Face({0, 1, 2, 3}), 8);
    faces.Add(Face({2, 1, 4}), 8);
    faces.Add(Face({0, 2, 5}), 8);
    faces.Add(Face({2, 1, 40}), 8);
    PlatfQuad bad = Face({0, 1, 2, 3});
    bad.count = 9;
    faces.Add(bad, 8);
    TriTopo<PlatfQuad> t(faces);
    t.RefreshPntTri(0, 6);
    EXPECT_EQ(t.Nbr(0, 1), 1);
    EXPECT_EQ(t.Nbr(1, 0), 0);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(t.Nbr(2, e), -1) << e;
    EXPECT_EQ(t.Nbr(0, 3), -1);
    EXPECT_EQ(t.PolPntCount(3), 0);
    EXPECT_EQ(t.PolPntCount(4), 0);
    EXPECT_EQ(t.Nbr(9, 0), -1);
    EXPECT_EQ(t.Nbr(0, 7), -1);
    DynamicArray<SIEP> recs;
    t.TwoPntIncidPolys(1, 2, recs, false);
    ASSERT_EQ(recs.Count(), 2);
    EXPECT_EQ(recs[0], (SIEP{0, 0, 1, 0}));
    EXPECT_EQ(recs[1], (SIEP{1, 0, 0, 1}));
    recs.Reset();
    t.TwoPntIncidPolys(0, 2, recs, true);
    EXPECT_EQ(recs.Count(), 1);
    // Faces added later pair with the earlier ones.
    faces.Add(Face({3, 2, 5}), 8);
    t.RefreshPntTri(5, 6);
    EXPECT_EQ(t.Nbr(0, 2), 5);
    EXPECT_EQ(t.Nbr(5, 0), 0);
    TriTopo<PlatfQuad> c(faces);
    c.Copy(t);
    EXPECT_EQ(c.Nbr(5, 0), 0);
    EXPECT_EQ(c.PolCount(), 6);
    c.Reset();
    EXPECT_EQ(c.PolCount(), 0);
}

}  // namespace QuadElemTest
