#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/curve/Element.h"
#include "geometry/mesh/tests/TestFace.h"

namespace ElementTest {

namespace {

// A table of n points at (i, 2i, 3i).
Points<double> MakeTable(int n) {
    Points<double> t;
    for (int i = 0; i < n; ++i)
        t.AddPoint(Vec3<double>(i, 2.0 * i, 3.0 * i), n);
    return t;
}

std::vector<unsigned char> Bytes(const MemBlock& m) {
    std::vector<unsigned char> out(size_t(m.GetSize()));
    MemBlockR r(m);
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

}  // namespace

TEST(ElementKinds, FlagIsOneShiftedByKindAndSurfacesStartAtTriangles) {
    const struct {
        int type;
        uint32_t flag;
    } rows[] = {{1, f_Elem_Curve},
                {2, f_Elem_Triangle},
                {3, f_Elem_Quad},
                {4, f_Elem_PolygonIsland},
                {5, f_Elem_FlatSurface},
                {6, f_Elem_BezierSurface},
                {7, f_Elem_NurbsSurface},
                {0, 0u},
                {8, 0u}};
    for (const auto& row : rows)
        EXPECT_EQ(ElemFlagOfType(row.type), row.flag) << row.type;
    EXPECT_EQ(uint32_t(f_Elem_Surface) & f_Elem_Curve, 0u);
    EXPECT_EQ(uint32_t(f_Elem_GridSurface), uint32_t(f_Elem_BezierSurface | f_Elem_NurbsSurface));
}

TEST(ElementBase, SketchColourOfTheHostIsZeroToTwelve) {
    TestFace f;
    const struct {
        int sketch;
        bool lw;
    } rows[] = {{-1, false}, {0, true}, {12, true}, {13, false}, {1000, false}};
    for (const auto& row : rows) {
        f.sketch = row.sketch;
        EXPECT_EQ(f.IsSketchColorLw(), row.lw) << row.sketch;
        EXPECT_EQ(f.SketchColorLeg(), row.sketch);
    }
}

TEST(ElementBase, HeaderStoresMaterialThenSketchColour) {
    TestFace f;
    f.mat = 5;
    f.sketch = 7;
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(f.Element<double>::Export(w));
    const std::vector<unsigned char> want = {5, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(Bytes(m), want);

    // Data older than the sketch colour reads the material only.
    TestFace old;
    MemBlockR r(m);
    ASSERT_TRUE(old.Element<double>::Import(r, 2018.0));
    EXPECT_EQ(old.mat, 5);
    EXPECT_EQ(old.sketch, -1);
    EXPECT_EQ(r.GetRestSize(), 4u);

    TestFace now;
    MemBlockR r2(m);
    ASSERT_TRUE(now.Element<double>::Import(r2, kElemSketchVersion));
    EXPECT_EQ(now.sketch, 7);
    EXPECT_EQ(r2.GetRestSize(), 0u);

    // Short headers fail.
    for (int len : {0, 3, 7}) {
        MemBlock s(want.data(), uint64_t(len));
        MemBlockR rs(s);
        TestFace g;
        EXPECT_FALSE(g.Element<double>::Import(rs, 2025.2031)) << len;
    }
}

TEST(ElementBase, EdgesCountedOverLoopsAndOutOfRangeIndices) {
    Points<double> t = MakeTable(3);
    TestFace f(t, {0, 1, 2});
    f.elemIndex = 4;
    EXPECT_EQ(f.CalcElemEdgCount(), 3);
    EXPECT_EQ(f.CalcElemEdgPntTpCount(), 6);
    EXPECT_EQ(f.CalcElemEdgEtp(1), (SurfEtp{4, 0, 1, -1}));
    EXPECT_EQ(f.CalcElemEdgEtp(3), (SurfEtp{-1, 0, 0, -1}));
    EXPECT_EQ(f.CalcElemEdgEtp(-1), (SurfEtp{-1, 0, 0, -1}));

    PntTopo pt;
    pt.pnt = 1;
    f.CalcElemEdgPt(pt, 2);
    EXPECT_EQ(pt.elem, 4);
    EXPECT_EQ(pt.edge, 2);
    EXPECT_EQ(pt.pnt, 0);
    const PntTopo before = pt;
    f.CalcElemEdgPt(pt, 3);
    EXPECT_EQ(pt, before);

    EXPECT_TRUE(f.IsEtpValid(EdgTopo{4, 0, 2}));
    EXPECT_FALSE(f.IsEtpValid(EdgTopo{4, 0, 3}));
    EXPECT_FALSE(f.IsEtpValid(EdgTopo{4, 1, 0}));
    EXPECT_EQ(f.EdgEndPnt(EdgTopo{4, 0, 2}), 0);

    DynamicArray<int> idx;
    f.CalcEdgPnt(idx, EdgTopo{4, 0, 1});
    ASSERT_EQ(idx.Count(), 2);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], 2);
}

TEST(ElementBase, OrientedWalkGoesForwardOnlyForItsOwnOrientation) {
    Points<double> t = MakeTable(3);
    TestFace f(t, {0, 1, 2});
    const struct {
        bool oriented;
        int own;
        int asked;
        bool forward;
    } rows[] = {{false, -1, 0, false}, {false, -1, 1, false}, {false, 0, 0, false},
                {true, 0, 0, true},    {true, 0, 1, false},   {true, 1, 1, true}};
    for (const auto& row : rows) {
        f.oriented = row.oriented;
        f.orient = row.own;
        PntTopo pt;
        pt.edge = 1;
        f.IterElemEdgPnt(pt, e_CwAcw(row.asked));
        if (row.forward) {
            EXPECT_EQ(pt.edge, 1);
            EXPECT_EQ(pt.pnt, 1);
        } else {
            EXPECT_EQ(pt.edge, 0);
            EXPECT_EQ(pt.pnt, 1);
        }
    }
    // The edge walk follows the anticlockwise direction only for orientation 1.
    f.orient = 1;
    EdgTopo e{0, 0, 1};
    f.IterElemEdgAcw(e);
    EXPECT_EQ(e.edge, 2);
    f.orient = 0;
    f.IterElemEdgAcw(e);
    EXPECT_EQ(e.edge, 1);
}

TEST(ElementBase, CornerStepsAcrossElements) {
    Points<double> t = MakeTable(4);
    Container<Element<double>> elems;
    auto* a = new TestFace(t, {0, 1, 2});
    auto* b = new TestFace(t, {2, 1, 3});
    a->elemIndex = 0;
    b->elemIndex = 1;
    elems.Add(a, 2);
    elems.Add(b, 2);
    // Not oriented: the walk goes backwards from edge 1 position 0.
    EXPECT_TRUE(Element<double>::IsPtCornAcw(elems, PntTopo{0, 0, 1, 0}, PntTopo{0, 0, 0, 1}));
    EXPECT_FALSE(Element<double>::IsPtCornAcw(elems, PntTopo{0, 0, 1, 0}, PntTopo{1, 0, 0, 1}));
    EXPECT_FALSE(Element<double>::IsPtCornAcw(elems, PntTopo{5, 0, 0, 0}, PntTopo{5, 0, 0, 0}));
}

TEST(ElementBase, MoveCpFollowsTheReferenceState) {
    Points<double> t = MakeTable(2);
    const Vec3<double> d(1, 0, 0);
    const struct {
        int pnt;
        int state;
        bool moves;
    } rows[] = {{-1, -1, true}, {1, -1, false}, {1, 0, true}, {1, 1, false}, {1, 2, true}, {1, 3, true}};
    for (const auto& row : rows) {
        TestFace f(t, {0, 1});
        f.cor[1].pnt = row.pnt;
        f.cor[1].state = row.state;
        const Vec3<double> before = f.cor[1].pos;
        f.MoveCp(PntTopo{0, 0, 1, 0}, d);
        EXPECT_EQ(f.cor[1].pos.x, before.x + (row.moves ? 1.0 : 0.0)) << row.pnt << " " << row.state;
    }

    TestFace f(t, {0, 1});
    f.cor[0].pnt = f.cor[1].pnt = -1;
    f.RefreshBox();
    ASSERT_EQ(f.MoveCp(Vec3<double>(0, 0, 5)), &f);
    EXPECT_EQ(f.box.min.z, 5.0);
    EXPECT_EQ(f.box.max.z, 8.0);
    TestFace empty(&t);
    EXPECT_FALSE(empty.IsPt());
    EXPECT_EQ(empty.MoveCp(d), nullptr);
}

TEST(ElementBase, FlattenSetsOneCoordinateOfEveryReference) {
    Points<double> t = MakeTable(3);
    TestFace f(t, {0, 1, 2});
    f.Flatten(1, 2.5);
    for (const auto& c : f.cor)
        EXPECT_EQ(c.pos.y, 2.5);
    EXPECT_EQ(f.cor[2].pos.x, 2.0);
    EXPECT_TRUE(f.box.set);
    EXPECT_EQ(f.box.min.y, 2.5);
    EXPECT_EQ(f.box.max.y, 2.5);
}

TEST(ElementBase, DegenerateEdgesByPointIdentity) {
    Points<double> t = MakeTable(3);
    const struct {
        int p0, s0, p1, s1;
        bool none;
    } rows[] = {
        {1, 0, 1, 0, true},       // same point, same state
        {1, 3, 1, 0, false},      // same index, states differ
        {1, 0, 2, 0, false},      // two points
        {-1, -1, -1, -1, false},  // no point decides nothing
        {1, 0, -1, 0, false},
    };
    for (const auto& row : rows) {
        TestFace f(t, {0, 1, 2});
        f.cor[0].pnt = row.p0;
        f.cor[0].state = row.s0;
        f.cor[1].pnt = row.p1;
        f.cor[1].state = row.s1;
        EXPECT_EQ(f.IsEdgNone(EdgTopo{0, 0, 0}), row.none) << row.p0 << row.s0 << row.p1 << row.s1;
        DynamicArray<bool> flags;
        EXPECT_EQ(f.CalcElemEdgErr(flags), row.none);
        if (row.none) {
            ASSERT_EQ(flags.Count(), 3);
            EXPECT_TRUE(flags[0]);
            EXPECT_FALSE(flags[1]);
            EXPECT_FALSE(flags[2]);
        }
    }
}

TEST(ElementBase, ValidityOfReferencesAndUvRuns) {
    Points<double> t = MakeTable(3);
    t.uvs.Add(PntUv<double>{0, 0.1, 0.2}, 3);
    t.uvs.Add(PntUv<double>{1, 0.3, 0.4}, 3);
    t.uvs.Add(PntUv<double>{0, 0.5, 0.6}, 3);
    const struct {
        int pnt;
        Interval uv;
        bool valid;
    } rows[] = {{2, Interval(), true},      {3, Interval(), false},    {-2, Interval(), false},
                {-1, Interval(), true},     {1, Interval(0, 2), true}, {1, Interval(1, 3), false},
                {1, Interval(0, 3), false},  // map 0 twice
                {1, Interval(2, -1), false}};
    for (const auto& row : rows) {
        TestFace f(t, {0, 1, 2});
        f.cor[2].pnt = row.pnt;
        f.cor[2].uv = row.uv;
        EXPECT_EQ(f.IsValid(), row.valid) << row.pnt << " " << row.uv.start << "," << row.uv.count;
    }
}

TEST(ElementBase, MarkingAndClearingReferences) {
    Points<double> t = MakeTable(3);
    auto make = [&]() {
        TestFace f(t, {0, 1, 2});
        f.cor[0].state = -1;
        f.cor[1].state = 3;
        f.cor[2].pnt = -1;
        f.cor[2].state = -1;
        return f;
    };
    TestFace a = make();
    a.DirtyPnt();
    EXPECT_EQ(a.cor[0].state, 0);
    EXPECT_EQ(a.cor[1].state, 0);
    EXPECT_EQ(a.cor[2].state, -1);  // no point: untouched

    TestFace b = make();
    b.DirtyPntModif();
    EXPECT_EQ(b.cor[0].state, 2);
    EXPECT_EQ(b.cor[1].state, 2);
    EXPECT_EQ(b.cor[2].state, -1);

    TestFace c = make();
    c.DirtyNonRemapPnt();
    EXPECT_EQ(c.cor[0].state, 0);
    EXPECT_EQ(c.cor[1].state, 3);

    TestFace d = make();
    d.cor[0].uv = Interval(0, 1);
    d.ClearPnt();
    for (const auto& r : d.cor) {
        EXPECT_EQ(r.pnt, -1);
        EXPECT_EQ(r.state, -1);
        EXPECT_EQ(r.uv.start, -1);
        EXPECT_EQ(r.uv.count, 0);
    }

    Points<double> other;
    TestFace e = make();
    e.mat = 3;
    Element<double>* copy = e.CloneDirtyPnt(other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points, &other);
    EXPECT_EQ(copy->mat, 3);
    EXPECT_EQ(copy->PC(PntTopo{0, 0, 0, 0}).state, 0);
    EXPECT_EQ(e.cor[0].state, -1);  // the source is left alone
    delete copy;
}

TEST(ElementBase, FindEdgeByPointAndState) {
    Points<double> t = MakeTable(3);
    TestFace f(t, {0, 1, 2});
    f.elemIndex = 2;
    EdgTopo e{-1, 0, 0};
    int dir = -1;
    ASSERT_TRUE(f.FindEdge(e, dir, f.cor[1], f.cor[2]));
    EXPECT_EQ(e, (EdgTopo{2, 0, 1}));
    EXPECT_EQ(dir, 0);
    ASSERT_TRUE(f.FindEdge(e, dir, f.cor[0], f.cor[2]));
    EXPECT_EQ(e, (EdgTopo{2, 0, 2}));
    EXPECT_EQ(dir, 1);

    PntPos<double> other = f.cor[1];
    other.state = 3;
    EXPECT_FALSE(f.FindEdge(e, dir, other, f.cor[2]));
    PntPos<double> none;
    EXPECT_FALSE(f.FindEdge(e, dir, none, none));
}

TEST(ElementBase, EdgeDirectionAtItsEnds) {
    Points<double> t;
    for (double x : {0.0, 1.0, 3.0})
        t.AddPoint(Vec3<double>(x, 0, 0), 3);
    TestFace f(t, {0, 2});
    Vec3<double> d;
    ASSERT_TRUE(f.CalcEdgLevTan(d, EdgTopo{0, 0, 0}, e_StartEnd_Start, 0));
    EXPECT_DOUBLE_EQ(d.x, 1.0);
    ASSERT_TRUE(f.CalcEdgLevTan(d, EdgTopo{0, 0, 1}, e_StartEnd_End, 5));
    EXPECT_DOUBLE_EQ(d.x, -1.0);
    TestFace g(t, {1, 1});
    EXPECT_FALSE(g.CalcEdgLevTan(d, EdgTopo{0, 0, 0}, e_StartEnd_Start, 0));
}

TEST(ElementBase, DefaultsOfTheBase) {
    Points<double> t = MakeTable(3);
    TestFace f(t, {0, 1, 2});
    f.RefreshBox();
    f.RefreshBubble(e_PAxis_Persp);
    EXPECT_TRUE(f.bubble.IsActive());
    f.ResetBBRecur();
    EXPECT_FALSE(f.box.set);
    EXPECT_FALSE(f.bubble.IsActive());

    BRay3<double> ray;
    EXPECT_FALSE(f.CalcEdgTan(ray, SurfEtp{0, 0, 0, -1}, 0.5));
    EXPECT_FALSE(f.CalcEdgIsoPerpOut(ray, PntTopo{}));
    EXPECT_EQ(f.CalcElemRemapUv(0), nullptr);
    EXPECT_EQ(f.CalcEdgLength(EdgTopo{0, 0, 0}), 0.0);  // no edge curve
    EXPECT_FALSE(f.IsFlatUv());
    EXPECT_TRUE(f.IsIhClosedLocked());
    EXPECT_TRUE(f.IsValidShaP());
    EXPECT_EQ(&f.ChangePM(PntTopo{0, 0, 1, 0}), &f.cor[1]);
    const ShaPRef<double, const PRef<double>> s = f.ShaPC(PntTopo{0, 0, 2, 0});
    EXPECT_EQ(s.ref, &f.cor[2]);
    EXPECT_EQ(s.twin, nullptr);

    TestFace g = f;
    g.sketch = 4;
    EXPECT_TRUE(f.IsEqual(g));  // the base compares the material only
    g.mat = 1;
    EXPECT_FALSE(f.IsEqual(g));
}

TEST(ElementBase, UvMapsOfTheFirstPosition) {
    Points<double> t = MakeTable(2);
    t.uvs.Add(PntUv<double>{2, 0, 0}, 3);
    t.uvs.Add(PntUv<double>{0, 0, 0}, 3);
    t.uvs.Add(PntUv<double>{2, 1, 1}, 3);
    t[0].uv = Interval(1, 2);
    TestFace f(t, {0, 1});
    f.cor[0].uv = Interval(0, 1);
    DynamicArray<int> maps;
    f.CalcElemUvMapI(maps);
    ASSERT_EQ(maps.Count(), 2);
    EXPECT_EQ(maps[0], 2);
    EXPECT_EQ(maps[1], 0);
}

}  // namespace ElementTest
