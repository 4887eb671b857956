#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"

namespace LwNurbsWriteTest {

using namespace lwwritetest;

namespace {

BKnot<double> Knot(int p, const std::vector<double>& v) {
    return segtest::MakeKnot(p, v);
}

// The only polygon the mesh holds of the type.
st_GCorePolygon* OnlyPol(const FakeMeshEdit& mesh, uint32_t type) {
    st_GCorePolygon* found = nullptr;
    for (st_GCorePolygon* h : mesh.Pols())
        if (mesh.PolOf(h)->type == type) {
            EXPECT_EQ(found, nullptr);
            found = h;
        }
    return found;
}

std::string TagText(const FakeMeshEdit& mesh, st_GCorePolygon* pol, uint32_t id) {
    const std::string* t = mesh.Tag(pol, id);
    return t ? *t : std::string("<none>");
}

// The stored "NKNT" of a curve, segment by segment: degree, then knots.
std::vector<std::vector<double>> CurveKnots(const FakeMeshEdit& mesh, st_GCorePolygon* pol) {
    LWChunkString nurb(TagText(mesh, pol, kPolTagNURB).c_str());
    LWChunkString nknt(TagText(mesh, pol, kPolTagNKNT).c_str());
    std::vector<int> counts;
    std::vector<std::vector<double>> out;
    if (!ReadInts(nurb, counts, 1) || !ReadInts(nurb, counts, counts[0]))
        return out;
    for (size_t s = 1; s < counts.size(); ++s) {
        std::vector<int> p;
        std::vector<double> k;
        if (!ReadInts(nknt, p, 1) || !ReadDoubles(nknt, k, counts[s] + p[0] + 1))
            return {};
        out.push_back(k);
    }
    return out;
}

}  // namespace

TEST(LwNurbsWrite, PointsMovedKeptAndNewOnesMadeOnce) {
    FakeMeshEdit mesh;
    Model m;
    const int kept = HostPnt(m, mesh, V3(0, 0, 0));
    const int moved = HostPnt(m, mesh, V3(1, 0, 0), e_PntState_Moved);
    st_GCoreVertex* keptH = m.pnts[kept].hostPnt;
    st_GCoreVertex* movedH = m.pnts[moved].hostPnt;
    // The model's positions differ from the host's: only the moved one goes.
    m.pnts[kept].pos = V3(5, 5, 5);
    m.pnts[moved].pos = V3(1, 2, 3);
    const int a = NewPnt(m, V3(0, 1, 0)), b = NewPnt(m, V3(1, 1, 0));
    Tri(m, kept, moved, a);
    Tri(m, moved, b, a);
    Quad4(m, kept, moved, b, a);

    EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    EXPECT_EQ(PosOf(mesh, keptH), V3(0, 0, 0));
    EXPECT_EQ(PosOf(mesh, movedH), V3(1, 2, 3));
    // Two new points whatever the number of elements using them.
    const std::vector<st_GCoreVertex*> pnts = mesh.Pnts();
    ASSERT_EQ(pnts.size(), 4u);
    EXPECT_EQ(PosOf(mesh, pnts[2]), V3(0, 1, 0));
    EXPECT_EQ(PosOf(mesh, pnts[3]), V3(1, 1, 0));
    const std::vector<st_GCorePolygon*> pols = mesh.Pols();
    ASSERT_EQ(pols.size(), 3u);
    using L = std::vector<st_GCoreVertex*>;
    EXPECT_EQ(mesh.PolOf(pols[0])->pnts, (L{keptH, movedH, pnts[2]}));
    EXPECT_EQ(mesh.PolOf(pols[1])->pnts, (L{movedH, pnts[3], pnts[2]}));
    EXPECT_EQ(mesh.PolOf(pols[2])->pnts, (L{keptH, movedH, pnts[3], pnts[2]}));
    for (st_GCorePolygon* h : pols)
        EXPECT_EQ(mesh.PolOf(h)->type, HOST_ID_FACE);

    // Writing again makes the new points again: the model keeps no handle.
    EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    EXPECT_EQ(mesh.Pnts().size(), 6u);
}

// A point neither standing on a host point nor new (a written or copied
// point, a reference without a point, an index outside the table) gets no
// host point; every element over it is left out and counted, the rest are
// written.
TEST(LwNurbsWrite, ElementsOverPointsWithoutHostPointAreLeftOutAndCounted) {
    for (const int bad : {int(e_PntState_Written), int(e_PntState_Transf), int(e_PntState_Host), -7, 99}) {
        FakeMeshEdit mesh;
        Model m;
        const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), c = NewPnt(m, V3(0, 1, 0));
        int odd = bad;
        if (bad >= e_PntState_Host && bad <= e_PntState_Transf)
            m.pnts[odd = NewPnt(m, V3(1, 1, 0))].state = bad;
        Tri(m, a, b, c);
        Tri(m, b, odd, c);
        Curve(m, {Line(m, a, odd)});
        EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 2) << bad;
        ASSERT_EQ(mesh.Pols().size(), 1u) << bad;
        EXPECT_EQ(mesh.PolOf(mesh.Pols()[0])->pnts.size(), 3u);
        // No host point for it either.
        EXPECT_EQ(mesh.Pnts().size(), 3u) << bad;
    }
}

// A move the host refuses leaves the point where it stood; the elements
// over it are left out rather than written over the unmoved point.
TEST(LwNurbsWrite, RefusedMoveLeavesItsElementsOut) {
    FakeMeshEdit mesh;
    st_MeshEditOp op = *mesh.Op();
    op.pntMove = [](void*, st_GCoreVertex*, const double*) { return 1; };
    Model m;
    const int moved = HostPnt(m, mesh, V3(1, 0, 0), e_PntState_Moved);
    m.pnts[moved].pos = V3(1, 2, 3);
    const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(0, 1, 0)), c = NewPnt(m, V3(1, 1, 0));
    Tri(m, a, moved, b);
    Tri(m, a, c, b);
    EXPECT_EQ(LwNurbs::Write(&op, m), 1);
    ASSERT_EQ(mesh.Pols().size(), 1u);
    EXPECT_EQ(PosOf(mesh, m.pnts[moved].hostPnt), V3(1, 0, 0));
}

TEST(LwNurbsWrite, NothingIsWrittenWithoutAnOperation) {
    FakeMeshEdit mesh;
    Model m;
    Tri(m, NewPnt(m, V3(0, 0, 0)), NewPnt(m, V3(1, 0, 0)), NewPnt(m, V3(0, 1, 0)));
    EXPECT_EQ(LwNurbs::Write(nullptr, m), 1);
    st_MeshEditOp noState = *mesh.Op();
    noState.state = nullptr;
    EXPECT_EQ(LwNurbs::Write(&noState, m), 1);
    EXPECT_TRUE(mesh.Pnts().empty());
}

// The cubic of one segment on 0..1: "NURB" one segment of four points,
// "NKNT" degree 3 and its eight knots, "NWGT" four weights of 1.
TEST(LwNurbsWrite, CubicCurveIsStoredInTheSixBitText) {
    FakeMeshEdit mesh;
    Model m;
    std::vector<int> idx;
    for (int i = 0; i < 4; ++i)
        idx.push_back(NewPnt(m, V3(i, i * i, 0)));
    Curve(m, {Seg<BSplineSegment<double>>(m, idx, Knot(3, {0, 0, 0, 0, 1, 1, 1, 1}))});
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_CUR2);
    ASSERT_NE(pol, nullptr);
    EXPECT_STREQ(mesh.PolOf(pol)->surface, "Nurbs Curve");
    EXPECT_EQ(mesh.PolOf(pol)->pnts, mesh.Pnts());
    EXPECT_EQ(TagText(mesh, pol, kPolTagNURB), std::string("\x41\x44"));
    EXPECT_EQ(TagText(mesh, pol, kPolTagNKNT), std::string("\x43    !!!!"));
    EXPECT_EQ(TagText(mesh, pol, kPolTagNWGT), std::string("!!!!"));
    // Curves carry no point-count check.
    EXPECT_EQ(mesh.Tag(pol, kPolTagCHCK), nullptr);
}

// Knots on another range are stored on 0..1 (inner knots in proportion);
// knots on 0..1 as they are; a line's own 0, 0, 1, 1.
TEST(LwNurbsWrite, CurveKnotsAreStoredOnZeroToOne) {
    struct Case {
        std::vector<double> knots;
        std::vector<double> stored;
    };
    const std::vector<Case> cases = {
        {{2, 2, 2, 2, 5, 5, 5, 5}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{-1, -1, -1, -1, 0.5, 2, 2, 2, 2}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0.25, 1, 1, 1, 1}, {0, 0, 0, 0, 0.25, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        FakeMeshEdit mesh;
        Model m;
        std::vector<int> idx;
        const int n = int(c.knots.size()) - 4;
        for (int i = 0; i < n; ++i)
            idx.push_back(NewPnt(m, V3(i, (i % 2) * 2.0, 0)));
        const int end = NewPnt(m, V3(9, 9, 0));
        Curve(m, {Seg<BSplineSegment<double>>(m, idx, Knot(3, c.knots)), Line(m, idx.back(), end)});
        ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
        const auto knots = CurveKnots(mesh, OnlyPol(mesh, HOST_ID_CUR2));
        ASSERT_EQ(knots.size(), 2u);
        ASSERT_EQ(knots[0].size(), c.stored.size());
        for (size_t k = 0; k < c.stored.size(); ++k)
            EXPECT_NEAR(knots[0][k], c.stored[k], 1e-15) << k;
        EXPECT_EQ(knots[1], (std::vector<double>{0, 0, 1, 1}));
    }
}

// A rational segment stores its weights; the polygon lists each segment's
// points, the joint once per segment.
TEST(LwNurbsWrite, CurveStoresSegmentsPointsAndWeights) {
    FakeMeshEdit mesh;
    Model m;
    const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 1, 0)), c = NewPnt(m, V3(2, 0, 0)),
              d = NewPnt(m, V3(3, 3, 3));
    Curve(m,
          {Seg<NurbsSegment<double>>(m, {a, b, c}, Knot(2, {0, 0, 0, 1, 1, 1}), {1, 0.5, 1}), Line(m, c, d)});
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_CUR2);
    ASSERT_NE(pol, nullptr);
    const std::vector<st_GCoreVertex*> h = mesh.Pnts();
    EXPECT_EQ(mesh.PolOf(pol)->pnts, (std::vector<st_GCoreVertex*>{h[0], h[1], h[2], h[2], h[3]}));
    LWChunkString nurb(TagText(mesh, pol, kPolTagNURB).c_str());
    LWChunkString nwgt(TagText(mesh, pol, kPolTagNWGT).c_str());
    std::vector<int> counts;
    std::vector<double> w;
    ASSERT_TRUE(ReadInts(nurb, counts, 3));
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 2}));
    ASSERT_TRUE(ReadDoubles(nwgt, w, 5));
    EXPECT_EQ(w, (std::vector<double>{1, 0.5, 1, 1, 1}));
    int extra = 0;
    EXPECT_FALSE(nwgt.ChunkReadInt(extra));
}

// A text past 255 characters goes into numbered chunks, the main tag left
// out; together they hold the whole text.
TEST(LwNurbsWrite, LongCurveTextsGoIntoChunks) {
    FakeMeshEdit mesh;
    Model m;
    std::mt19937 rng(122);
    std::uniform_real_distribution<double> r(0.05, 0.95);
    std::vector<BaseSeg<double>*> segs;
    int prev = NewPnt(m, V3(0, 0, 0));
    for (int s = 0; s < 20; ++s) {
        std::vector<int> idx{prev};
        for (int i = 0; i < 4; ++i)
            idx.push_back(NewPnt(m, V3(s * 5 + i + 1, r(rng), r(rng))));
        segs.push_back(Seg<BSplineSegment<double>>(m, idx, Knot(3, {0, 0, 0, 0, r(rng), 1, 1, 1, 1})));
        prev = idx.back();
    }
    Curve(m, segs);
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_CUR2);
    ASSERT_NE(pol, nullptr);
    EXPECT_EQ(mesh.Tag(pol, kPolTagNKNT), nullptr);
    std::string joined;
    for (uint32_t k = 0; mesh.Tag(pol, kPolChainNKNT | k); ++k)
        joined += *mesh.Tag(pol, kPolChainNKNT | k);
    EXPECT_GT(joined.size(), 255u);
    LWChunkString text(joined.c_str());
    for (int s = 0; s < 20; ++s) {
        std::vector<int> p;
        std::vector<double> k;
        ASSERT_TRUE(ReadInts(text, p, 1));
        EXPECT_EQ(p[0], 3);
        ASSERT_TRUE(ReadDoubles(text, k, 9));
        EXPECT_EQ(k[4], segs[size_t(s)]->Knot()[4]);
    }
    // The short texts stay main tags.
    EXPECT_NE(mesh.Tag(pol, kPolTagNURB), nullptr);
}

// A flat surface with a hole: every loop's segments' points, "NURB" kind 1
// with loop, segment and point counts, knots as stored, weights, "CHCK".
TEST(LwNurbsWrite, FlatSurfaceStoresItsLoops) {
    FakeMeshEdit mesh;
    Model m;
    std::vector<int> out, hole;
    for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)})
        out.push_back(NewPnt(m, p));
    for (const V3& p : {V3(1, 1, 0), V3(3, 1, 0), V3(2, 3, 0)})
        hole.push_back(NewPnt(m, p));
    Flat(m, {out, hole});
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_QSUR);
    ASSERT_NE(pol, nullptr);
    const FlatSurface<double>& fs = static_cast<const FlatSurface<double>&>(*m.elems[0]);
    const std::vector<st_GCoreVertex*> h = mesh.Pnts();
    std::vector<st_GCoreVertex*> expect;
    for (int l = 0; l < 2; ++l)
        for (int s = 0; s < fs.LoopCur(l).SegCount(); ++s)
            for (int i = 0; i < 2; ++i)
                expect.push_back(h[size_t(fs.LoopCur(l).SegAt(s)->Pnt(i))]);
    EXPECT_EQ(mesh.PolOf(pol)->pnts, expect);
    LWChunkString nurb(TagText(mesh, pol, kPolTagNURB).c_str());
    std::vector<int> ints;
    ASSERT_TRUE(ReadInts(nurb, ints, 11));
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 4, 2, 2, 2, 2, 3, 2, 2, 2}));
    // Seven lines: degree 1 and the knots 0, 0, 1, 1 each.
    std::string knots;
    for (int k = 0; k < 7; ++k)
        knots += "A  !!";
    EXPECT_EQ(TagText(mesh, pol, kPolTagNKNT), knots);
    EXPECT_EQ(TagText(mesh, pol, kPolTagNWGT), std::string(14, '!'));
    EXPECT_EQ(TagText(mesh, pol, kPolTagCHCK), std::string("N"));
    EXPECT_EQ(mesh.PolOf(pol)->surface, mesh.Intern(mesh.currentSurface.c_str()));
}

// Grid surfaces: points u outer, v inner; "NURB" 0, nu, nv; both knot
// vectors as stored; every weight; "CHCK" nu x nv.
TEST(LwNurbsWrite, GridSurfacesStoreTheirNet) {
    for (const bool rational : {false, true}) {
        FakeMeshEdit mesh;
        Model m;
        std::vector<int> idx;
        std::vector<double> w;
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 4; ++v) {
                idx.push_back(NewPnt(m, V3(u, v, (u + v) % 2)));
                w.push_back(rational ? 1 + 0.25 * (u * 4 + v) : 1.0);
            }
        const BKnot<double> ku = Knot(2, {0, 0, 0, 3, 3, 3});
        const BKnot<double> kv = Knot(1, {2, 2, 2.5, 3, 4, 4});
        Grid(m, 3, 4, idx, ku, kv, rational ? w : std::vector<double>{});
        ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
        st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_QSUR);
        ASSERT_NE(pol, nullptr);
        EXPECT_EQ(mesh.PolOf(pol)->pnts, mesh.Pnts());
        LWChunkString nurb(TagText(mesh, pol, kPolTagNURB).c_str());
        LWChunkString nknt(TagText(mesh, pol, kPolTagNKNT).c_str());
        LWChunkString nwgt(TagText(mesh, pol, kPolTagNWGT).c_str());
        LWChunkString chck(TagText(mesh, pol, kPolTagCHCK).c_str());
        std::vector<int> ints;
        std::vector<double> kuRead, kvRead, wRead;
        ASSERT_TRUE(ReadInts(nurb, ints, 3));
        ASSERT_TRUE(ReadInts(nknt, ints, 1) && ReadDoubles(nknt, kuRead, 6));
        ASSERT_TRUE(ReadInts(nknt, ints, 1) && ReadDoubles(nknt, kvRead, 6));
        ASSERT_TRUE(ReadInts(chck, ints, 1));
        EXPECT_EQ(ints, (std::vector<int>{0, 3, 4, 2, 1, 12}));
        // Surface knots go as they are, off 0..1 too.
        EXPECT_EQ(kuRead, (std::vector<double>{0, 0, 0, 3, 3, 3}));
        EXPECT_EQ(kvRead, (std::vector<double>{2, 2, 2.5, 3, 4, 4}));
        ASSERT_TRUE(ReadDoubles(nwgt, wRead, 12));
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(wRead[size_t(k)], w[size_t(k)], 1e-15) << k;
    }
}

// Shapes a reader would not take back give no polygon: a knot vector that
// does not fit the points or has an empty range, a knot or weight that is
// not finite, a weight that is not positive.
TEST(LwNurbsWrite, ShapesThatWouldNotReadBackAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int variant = 0; variant < 7; ++variant) {
        FakeMeshEdit mesh;
        Model m;
        std::vector<int> idx;
        for (int i = 0; i < 4; ++i)
            idx.push_back(NewPnt(m, V3(i, 1, 0)));
        BKnot<double> k = Knot(3, {0, 0, 0, 0, 1, 1, 1, 1});
        std::vector<double> w = {1, 1, 1, 1};
        if (variant == 0) {
            k = Knot(3, {0, 0, 0, 0, 1, 1, 1});
        } else if (variant == 1) {
            k[4] = nan;
        } else if (variant == 2) {
            w[2] = std::numeric_limits<double>::infinity();
        } else if (variant == 4) {
            // An empty valid range reads back as no element.
            k = Knot(3, {0, 0, 0, 1, 1, 1, 1, 1});
        } else if (variant == 5) {
            w[1] = 0;
        } else if (variant == 6) {
            w[2] = -1;
        } else {
            // A degree not below the point count reads back as another one.
            idx.pop_back();
            w.pop_back();
            k = Knot(3, {0, 0, 0, 0, 1, 1, 1});
        }
        Curve(m, {Seg<NurbsSegment<double>>(m, idx, k, w)});
        EXPECT_EQ(LwNurbs::CountUnwritable(m), 1) << variant;
        EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 1) << variant;
        EXPECT_TRUE(mesh.Pols().empty()) << variant;
    }
    // Knots out of order; a flat surface whose outline does not come back to
    // its first point.
    FakeMeshEdit mesh;
    Model m;
    std::vector<int> idx;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        idx.push_back(NewPnt(m, p));
    Curve(m, {Seg<BSplineSegment<double>>(m, idx, Knot(3, {0, 0, 0, 0, 1, 1, 0.5, 1}))});
    Container<Container<BaseSeg<double>>> open;
    open.Add(new Container<BaseSeg<double>>, 1);
    for (int i = 0; i < 3; ++i)
        open[0]->Add(Line(m, idx[size_t(i)], idx[size_t(i + 1)]), 3);
    Add(m, new FlatSurface<double>(m.pnts, nullptr, open, e_CwAcw_Acw, V3(0, 0, 1)));
    Flat(m, {idx});
    EXPECT_EQ(LwNurbs::CountUnwritable(m), 2);
    EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 2);
    ASSERT_EQ(mesh.Pols().size(), 1u);
    EXPECT_EQ(mesh.PolOf(mesh.Pols()[0])->pnts.size(), 8u);
}

// Elements without an edge have no polygon: a curve of no segment, a flat
// surface of no loop, or with a loop of no segment, an island of loops
// without corners. The model reader refuses them for that.
TEST(LwNurbsWrite, ElementsWithoutEdgesHaveNoPolygon) {
    FakeMeshEdit mesh;
    Model m;
    const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), c = NewPnt(m, V3(0, 1, 0));
    Curve(m, {});
    Container<Container<BaseSeg<double>>> none;
    Add(m, new FlatSurface<double>(m.pnts, nullptr, none, e_CwAcw_Acw, V3(0, 0, 1)));
    Container<Container<BaseSeg<double>>> emptyLoop;
    emptyLoop.Add(new Container<BaseSeg<double>>, 1);
    Add(m, new FlatSurface<double>(m.pnts, nullptr, emptyLoop, e_CwAcw_Acw, V3(0, 0, 1)));
    Island(m, {{}, {}, {}, {}});
    Tri(m, a, b, c);
    EXPECT_EQ(LwNurbs::CountUnwritable(m), 4);
    EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 4);
    ASSERT_EQ(mesh.Pols().size(), 1u);
    EXPECT_EQ(mesh.PolOf(mesh.Pols()[0])->type, HOST_ID_FACE);
}

// A tag the host refuses takes the polygon back: no polygon is left that
// reads as nothing.
TEST(LwNurbsWrite, RefusedTagTakesThePolygonBack) {
    FakeMeshEdit mesh;
    st_MeshEditOp op = *mesh.Op();
    op.polyTagSet = [](void*, st_GCorePolygon*, uint32_t, const char*) { return 1; };
    Model m;
    const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), c = NewPnt(m, V3(0, 1, 0));
    Curve(m, {Line(m, a, b)});
    Tri(m, a, b, c);
    EXPECT_EQ(LwNurbs::Write(&op, m), 1);
    ASSERT_EQ(mesh.Pols().size(), 1u);
    EXPECT_EQ(mesh.PolOf(mesh.Pols()[0])->type, HOST_ID_FACE);
    // The tag writers say so, short texts and chunked ones alike.
    st_GCorePolygon* pol = mesh.Pols()[0];
    EXPECT_FALSE(LwPol::WritePolTag(&op, pol, kPolTagNURB, kPolChainNURB, LWChunkString("A")));
    EXPECT_FALSE(LwPol::WritePolTag(&op, pol, kPolTagNURB, kPolChainNURB,
                                    LWChunkString(std::string(300, 'A').c_str())));
    EXPECT_TRUE(LwPol::WritePolTag(mesh.Op(), pol, kPolTagNURB, kPolChainNURB, LWChunkString("A")));
}

// An island with a hole is one "FACE": the outline, into the hole along a
// bridge, once round it and back along the same bridge.
TEST(LwNurbsWrite, HoledIslandIsOneFaceThroughABridge) {
    FakeMeshEdit mesh;
    Model m;
    std::vector<int> out, hole;
    for (const V3& p : {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)})
        out.push_back(NewPnt(m, p));
    for (const V3& p : {V3(4, 4, 0), V3(4, 6, 0), V3(6, 6, 0), V3(6, 4, 0)})
        hole.push_back(NewPnt(m, p));
    Island(m, {out, hole});
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    st_GCorePolygon* pol = OnlyPol(mesh, HOST_ID_FACE);
    ASSERT_NE(pol, nullptr);
    const std::vector<st_GCoreVertex*>& chain = mesh.PolOf(pol)->pnts;
    ASSERT_EQ(chain.size(), 8u + 2u);
    EXPECT_EQ(std::set<st_GCoreVertex*>(chain.begin(), chain.end()).size(), 8u);
    // The bridge: one outline point and one hole point are met twice, and
    // the closed chain runs between them once each way.
    std::vector<st_GCoreVertex*> twice;
    for (st_GCoreVertex* c : chain)
        if (std::count(chain.begin(), chain.end(), c) == 2 && std::count(twice.begin(), twice.end(), c) == 0)
            twice.push_back(c);
    ASSERT_EQ(twice.size(), 2u);
    const bool firstOnOutline = PosOf(mesh, twice[0]).x == 0 || PosOf(mesh, twice[0]).x == 10 ||
                                PosOf(mesh, twice[0]).y == 0 || PosOf(mesh, twice[0]).y == 10;
    st_GCoreVertex* onOutline = firstOnOutline ? twice[0] : twice[1];
    st_GCoreVertex* onHole = firstOnOutline ? twice[1] : twice[0];
    EXPECT_TRUE(mesh.PntOf(onHole)->pos[0] > 3 && mesh.PntOf(onHole)->pos[0] < 7);
    int in = 0, back = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        st_GCoreVertex* from = chain[i];
        st_GCoreVertex* to = chain[(i + 1) % chain.size()];
        in += from == onOutline && to == onHole;
        back += from == onHole && to == onOutline;
    }
    EXPECT_EQ(in, 1);
    EXPECT_EQ(back, 1);
}

// An island whose hole no bridge reaches is not written as a face over the
// hole, and neither is an outline of two corners.
TEST(LwNurbsWrite, IslandWithoutAWholeChainIsLeftOut) {
    FakeMeshEdit mesh;
    Model m;
    std::vector<int> out, hole;
    for (const V3& p : {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)})
        out.push_back(NewPnt(m, p));
    // A hole of no corners.
    Island(m, {out, hole});
    Island(m, {{out[0], out[1]}});
    EXPECT_EQ(LwNurbs::Write(mesh.Op(), m), 2);
    EXPECT_TRUE(mesh.Pols().empty());
}

// New elements: the material's name as surface and the sketch colour as
// "COLR"; colours -1 and 13 and materials outside the list give nothing.
TEST(LwNurbsWrite, NewElementsTakeTheirMaterialAndSketchColour) {
    struct Case {
        int sketch;
        const char* colr;  // null: no tag
        int mat;
        const char* surface;
    };
    const Case cases[] = {
        {-1, nullptr, -1, "Default"}, {13, nullptr, 0, "wood"},    {12, "White", 1, "glass"},
        {0, "Black", 2, "Default"},   {8, "Green", -5, "Default"}, {1, "DkBlu", 1, "glass"},
    };
    for (const Case& c : cases) {
        FakeMeshEdit mesh;
        Model m;
        m.matNames.Add(new DynamicString<char>("wood"), 2);
        m.matNames.Add(new DynamicString<char>("glass"), 2);
        const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), d = NewPnt(m, V3(0, 1, 0));
        Tri(m, a, b, d)->sketch = c.sketch;
        m.elems[0]->mat = c.mat;
        ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
        st_GCorePolygon* pol = mesh.Pols()[0];
        const std::string* colr = mesh.Tag(pol, HOST_ID_COLR);
        if (c.colr) {
            ASSERT_NE(colr, nullptr) << c.sketch;
            EXPECT_EQ(*colr, c.colr);
        } else {
            EXPECT_EQ(colr, nullptr) << c.sketch;
        }
        EXPECT_STREQ(mesh.PolOf(pol)->surface, c.surface) << c.mat;
    }
}

// Elements read from the host pass their polygon as the template only:
// the writer sets neither a surface nor "COLR" on them.
TEST(LwNurbsWrite, ReadElementsGetOnlyTheirTemplate) {
    FakeMeshEdit mesh;
    Model m;
    m.matNames.Add(new DynamicString<char>("wood"), 2);
    std::vector<int> idx;
    std::vector<st_GCoreVertex*> h;
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            idx.push_back(HostPnt(m, mesh, V3(u, v, 0)));
            h.push_back(m.pnts[idx.back()].hostPnt);
        }
    st_GCorePolygon* templ = mesh.AddPol(HOST_ID_QSUR, h, "Stone");
    GridSurface<double>* g = Grid(m, 2, 2, idx, Knot(1, {0, 0, 1, 1}), Knot(1, {0, 0, 1, 1}));
    g->hostPol = templ;
    g->sketch = 9;
    g->mat = 0;
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
    ASSERT_EQ(mesh.Pols().size(), 2u);
    st_GCorePolygon* pol = mesh.Pols()[1];
    EXPECT_STREQ(mesh.PolOf(pol)->surface, "Stone");
    EXPECT_EQ(mesh.Tag(pol, HOST_ID_COLR), nullptr);
    EXPECT_NE(mesh.Tag(pol, kPolTagCHCK), nullptr);
}

// UVs: per point from each point's run and per polygon from each corner's
// run, map by map under the model's names; nothing without names, and
// never per polygon on a curve.
TEST(LwNurbsWrite, UvsGoOnlyUnderMapNamesAndNeverPerPolygonOnCurves) {
    for (const bool named : {false, true}) {
        FakeMeshEdit mesh;
        Model m;
        const int a = NewPnt(m, V3(0, 0, 0)), b = NewPnt(m, V3(1, 0, 0)), c = NewPnt(m, V3(0, 1, 0));
        m.pnts.uvs.Add(PntUv<double>{0, 0.5, 0.25}, 8);   // point a, map 0
        m.pnts.uvs.Add(PntUv<double>{1, 0.75, 1.0}, 8);   // point a, map 1
        m.pnts.uvs.Add(PntUv<double>{1, 0.125, 0.5}, 8);  // corner b of the face, map 1
        m.pnts[a].uv = Interval(0, 2);
        Triangle<double>* t = Tri(m, a, b, c);
        t->corners[1].uv = Interval(2, 1);
        NurbsCurve<double>* cur = Curve(m, {Line(m, a, b)});
        cur->SegAtM(0)->PM(1).uv = Interval(2, 1);
        if (named) {
            m.uvNames.Add(new DynamicString<char>("base"), 2);
            m.uvNames.Add(new DynamicString<char>("detail"), 2);
        }
        ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
        if (!named) {
            EXPECT_EQ(mesh.VMapCount(), 0);
            continue;
        }
        ASSERT_EQ(mesh.VMapCount(), 2);
        EXPECT_EQ(mesh.VMapRec(0).name, "base");
        EXPECT_EQ(mesh.VMapRec(1).name, "detail");
        EXPECT_EQ(mesh.VMapRec(1).type, HOST_ID_TXUV);
        const std::vector<st_GCoreVertex*> h = mesh.Pnts();
        const FakeMeshEdit::Pnt& pa = *mesh.PntOf(h[size_t(a)]);
        ASSERT_EQ(pa.vals.size(), 2u);
        EXPECT_EQ(pa.vals.at(mesh.VMapAt(0)), (std::vector<float>{0.5f, 0.25f}));
        EXPECT_EQ(pa.vals.at(mesh.VMapAt(1)), (std::vector<float>{0.75f, 1.0f}));
        EXPECT_TRUE(mesh.PntOf(h[size_t(b)])->vals.empty());
        st_GCorePolygon* face = OnlyPol(mesh, HOST_ID_FACE);
        st_GCorePolygon* curve = OnlyPol(mesh, HOST_ID_CUR2);
        const auto& fv = mesh.PolOf(face)->vals;
        ASSERT_EQ(fv.size(), 1u);
        EXPECT_EQ(fv.at({mesh.VMapAt(1), h[size_t(b)]}), (std::vector<float>{0.125f, 0.5f}));
        EXPECT_TRUE(mesh.PolOf(curve)->vals.empty());
    }
}

}  // namespace LwNurbsWriteTest
