// The model over all seven stored kinds (the block framed byte for byte
// around each element's own block, every truncation refused), edge queries on
// grid surfaces agreeing with a brute-force comparison of point lists, and
// the curve helpers the model's users take: a curve's 2-D box in a frame and
// whether a curve lies inside a closed outline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/intersect/CutCurve.h"
#include "geometry/mesh/FaceElemType.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"

namespace NurbsModelCompleteTest {

namespace {

using V = Vec3<double>;
using nurbsmodeltest::AddElem;

bool RegisterAll() {
    return nurbsmodeltest::RegisterKinds() && RegisterTriangleElemType() && RegisterQuadElemType() &&
           RegisterPolygonIslandElemType();
}

// The four kinds of the shared fixture, then a triangle, a quad and a
// polygon island on new points, ordered by kind.
void FillSevenKinds(Nurbs<double>& m) {
    nurbsmodeltest::FillFourKinds(m);
    const int b = m.pnts.Count();
    for (V p : {V(0, 0, 5), V(2, 0, 5), V(2, 2, 5), V(0, 2, 5), V(1, 3, 5)})
        m.pnts.AddPoint(p, 8);
    const int tri[3] = {b, b + 1, b + 2};
    const int quad[4] = {b, b + 1, b + 2, b + 3};
    auto* t = new Triangle<double>(m.pnts, nullptr, tri);
    auto* q = new Quad<double>(m.pnts, nullptr, quad);
    auto pp = [&](int i) { return PntPos<double>(m.pnts.Pos(i), i); };
    auto* island = new PolygonIsland<double>(m.pnts, pp(b), pp(b + 1), pp(b + 2), pp(b + 4), pp(b + 3));
    t->sketch = 7;
    // Kinds 2 to 4 go between the curve and the flat surface.
    std::vector<Element<double>*> four;
    for (int i = 0; i < m.elems.Count(); ++i) {
        four.push_back(m.elems.items[i]);
        m.elems.items[i] = nullptr;
    }
    m.elems.Reset();
    AddElem(m, four[0], four[0]->mat);
    AddElem(m, t, 1);
    AddElem(m, q, -1);
    AddElem(m, island, 0);
    for (size_t i = 1; i < four.size(); ++i)
        AddElem(m, four[i], four[i]->mat);
}

// The block as its parts: point table, element count, per element its kind
// and its own block, then the two name lists. With extra, one more element
// (its kind and block as given) follows m's.
Bytes Framed(const Nurbs<double>& m, const Put* extra = nullptr) {
    Bytes b = RecordBytes(m.pnts);
    Put p;
    p.i32(m.elems.Count() + (extra ? 1 : 0));
    for (int i = 0; i < m.elems.Count(); ++i) {
        p.i32(m.elems[i]->Type());
        const Bytes e = RecordBytes(*m.elems[i]);
        p.b.insert(p.b.end(), e.begin(), e.end());
    }
    if (extra)
        p.b.insert(p.b.end(), extra->b.begin(), extra->b.end());
    b.insert(b.end(), p.b.begin(), p.b.end());
    MemBlock blk;
    MemBlockW w(blk);
    EXPECT_TRUE(ContExport(m.uvNames, w) && ContExport(m.matNames, w));
    const Bytes names = ToBytes(blk);
    b.insert(b.end(), names.begin(), names.end());
    return b;
}

}  // namespace

TEST(NurbsModelComplete, AllSevenKindsFramedByteForByteAndReadBack) {
    ASSERT_TRUE(RegisterAll());
    Nurbs<double> m;
    FillSevenKinds(m);
    ASSERT_TRUE(m.IsValidAsrt());
    ASSERT_EQ(m.elems.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m.elems[i]->Type(), i + 1);
        EXPECT_EQ(m.elems[i]->Flag(), 1u << (i + 1));
    }
    const Bytes bytes = RecordBytes(m);
    EXPECT_EQ(bytes, Framed(m));

    Nurbs<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes, kNurbsDataVer));
    ASSERT_EQ(back.elems.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        const Element<double>& e = *back.elems[i];
        EXPECT_EQ(e.Type(), i + 1);
        EXPECT_EQ(e.elemIndex, i);
        EXPECT_EQ(e.points, &back.pnts);
        EXPECT_EQ(e.mat, m.elems[i]->mat);
        EXPECT_EQ(e.sketch, m.elems[i]->sketch);
        EXPECT_TRUE(e.IsEqual(*m.elems[i])) << i;
    }
    EXPECT_EQ(back.pnts.Count(), m.pnts.Count());
    EXPECT_TRUE(back.uvNames[1]->IsEqual("uv1"));
    EXPECT_TRUE(back.matNames[0]->IsEqual("wood"));
    EXPECT_TRUE(back.IsValidAsrt());
    EXPECT_EQ(RecordBytes(back), bytes);

    // Cut anywhere, inside any element's block too: refused, model kept.
    const Bytes before = RecordBytes(back);
    for (size_t len = 0; len < bytes.size(); ++len) {
        ASSERT_FALSE(ReadRecordBytes(back, Bytes(bytes.begin(), bytes.begin() + long(len)), kNurbsDataVer))
            << len;
    }
    EXPECT_EQ(RecordBytes(back), before);
}

// Elements that have no edge, or a loop without one, are refused with the
// whole block, and the model keeps what it held: no layer has a polygon for
// them (the host writer makes none), so a file holding them cannot load
// whole. Before, they were read and the load wrote the rest.
TEST(NurbsModelComplete, ElementsWithoutAnEdgeAreRefused) {
    ASSERT_TRUE(RegisterAll());
    Nurbs<double> m;
    FillSevenKinds(m);
    // Kind, material -1 and sketch colour -1 head every element here.
    auto head = [](int kind) {
        Put p;
        p.i32(kind).i32(-1).i32(-1);
        return p;
    };
    Put noSegment = head(e_ElemType_Curve);
    noSegment.i32(0);
    Put noLoop = head(e_ElemType_FlatSurface);
    noLoop.i32(-1).i32(0);
    Put emptyLoop = head(e_ElemType_FlatSurface);
    emptyLoop.i32(-1).i32(1).i32(e_ElemType_Curve).i32(-1).i32(-1).i32(0);
    Put emptyLoops = head(e_ElemType_PolygonIsland);
    emptyLoops.i32(-1).i32(4);
    for (int k = 0; k < 4; ++k)
        emptyLoops.i32(0).i32(0);
    emptyLoops.i32(0);
    Put triangle;
    triangle.i32(e_ElemType_Triangle);
    const Bytes t = RecordBytes(*m.elems[1]);
    triangle.b.insert(triangle.b.end(), t.begin(), t.end());

    const Bytes held = RecordBytes(m);
    Nurbs<double> read;
    ASSERT_TRUE(ReadRecordBytes(read, Framed(m, &triangle), kNurbsDataVer)) << "the framing is right";
    EXPECT_EQ(read.elems.Count(), 8);
    const struct {
        const char* what;
        const Put& element;
    } rows[] = {
        {"a curve of no segment", noSegment},
        {"a flat surface of no loop", noLoop},
        {"a flat surface whose loop has no segment", emptyLoop},
        {"an island of four loops without corners", emptyLoops},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Nurbs<double> target;
        ASSERT_TRUE(ReadRecordBytes(target, held, kNurbsDataVer));
        EXPECT_FALSE(ReadRecordBytes(target, Framed(m, &row.element), kNurbsDataVer));
        EXPECT_EQ(RecordBytes(target), held);
    }
}

// ---- edges of grid surfaces

namespace {

using nurbsmodeltest::Grid3;

std::vector<int> EdgPnts(const Nurbs<double>& m, const EdgTopo& e) {
    DynamicArray<int> a;
    m.elems[e.elem]->CalcEdgPnt(a, e);
    std::vector<int> v;
    for (int i = 0; i < a.Count(); ++i)
        v.push_back(a[i]);
    return v;
}

}  // namespace

// Three surfaces in a row, each sharing a row of points with the next (the
// middle one turned over), and a curve over one open edge. Guards the fault of
// reading grid edges through bare position records, which named the corner
// (0, 0) at every place, so that no two grid surfaces shared an edge.
TEST(NurbsModelComplete, GridSurfaceEdgesAreSharedAndOpenByTheirOwnPoints) {
    ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    Nurbs<double> m;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c)
            m.pnts.AddPoint(V(c, r, 0.1 * r * c), 21);
    auto row = [](int r) { return std::vector<int>{3 * r, 3 * r + 1, 3 * r + 2}; };
    auto cat = [](std::vector<std::vector<int>> rows) {
        std::vector<int> v;
        for (const auto& r : rows)
            v.insert(v.end(), r.begin(), r.end());
        return v;
    };
    AddElem(m, Grid3(m.pnts, cat({row(0), row(1), row(2)})), -1);
    AddElem(m, Grid3(m.pnts, cat({row(4), row(3), row(2)})), -1);
    AddElem(m, Grid3(m.pnts, cat({row(4), row(5), row(6)})), -1);
    // A quadratic over points 0, 3, 6: the first surface's edge at v = 0.
    auto* arc = segtest::MakeSeg<BSplineSegment<double>>({m.pnts.Pos(0), m.pnts.Pos(3), m.pnts.Pos(6)},
                                                         segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1}));
    for (int i = 0; i < 3; ++i)
        arc->PM(i).pnt = 3 * i;
    AddElem(m, new NurbsCurve<double>(m.pnts, arc, false), -1);
    m.AllocPntTopo();

    DynamicArray<EdgTopo> all;
    m.CalcAllEtp(all);
    auto sameSet = [&](const EdgTopo& a, const EdgTopo& b) {
        std::vector<int> pa = EdgPnts(m, a), pb = EdgPnts(m, b);
        if (pa == pb)
            return true;
        std::reverse(pb.begin(), pb.end());
        return pa == pb;
    };
    int shared = 0;
    for (int i = 0; i < all.Count(); ++i) {
        for (int j = 0; j < all.Count(); ++j) {
            const bool want = i == j || (all[i].elem != all[j].elem && sameSet(all[i], all[j]));
            EXPECT_EQ(m.IsSharedEdg(all[i], all[j]), want) << i << " " << j;
            shared += i != j && want;
        }
        const EdgTopo& e = all[i];
        EXPECT_EQ(m.EdgStartPnt(e), EdgPnts(m, e).front());
        // Open when no other edge has the same points (curves count too).
        bool other = false;
        for (int j = 0; j < all.Count(); ++j)
            other |= j != i && sameSet(all[i], all[j]);
        EXPECT_EQ(m.IsOpenEdg(e.elem, e.loop, e.edge), !other) << i;
    }
    // Rows 2 and 4 between the surfaces, the curve over surface 0's edge.
    EXPECT_EQ(shared, 6);

    // The incident edge across row 2 and the angle between flat neighbours.
    EdgTopo a{-1, 0, 0}, b{-1, 0, 0};
    for (int i = 0; i < all.Count(); ++i)
        for (int j = 0; j < all.Count(); ++j)
            if (all[i].elem == 0 && all[j].elem == 1 && sameSet(all[i], all[j]))
                a = all[i], b = all[j];
    ASSERT_EQ(a.elem, 0);
    SurfEtp inc{-1, 0, 0, -1};
    ASSERT_TRUE(m.CalcEdgIncidSEtp(inc, SurfEtp{a.elem, a.loop, a.edge, -1}));
    EXPECT_EQ((EdgTopo{inc.elem, inc.loop, inc.edge}), b);
    Vec2<EdgTopo> two;
    EXPECT_EQ(m.CalcEdgShaEtpsMax2(two, a), 2);
}

TEST(NurbsModelComplete, AngleBetweenAFaceAndAGridSurfaceAcrossTheirEdge) {
    ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    Nurbs<double> m;
    // A flat surface in z = 0 over x, y in [0, 2]; its edge along y = 0 runs
    // through points 0, 1, 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.pnts.AddPoint(V(c, r, 0), 10);
    m.pnts.AddPoint(V(1, 0, -2), 10);  // 9: below the edge
    std::vector<int> idx(9);
    for (int i = 0; i < 9; ++i)
        idx[size_t(i)] = i;
    AddElem(m, Grid3(m.pnts, idx), -1);
    const int tri[3] = {0, 2, 9};
    AddElem(m, new Triangle<double>(m.pnts, nullptr, tri), -1);
    m.AllocPntTopo();
    // The grid edge whose end points are 0 and 2.
    EdgTopo ge{-1, 0, 0};
    for (int e = 0; e < 4; ++e) {
        const EdgTopo x{0, 0, e};
        const int s = m.EdgStartPnt(x), t = m.EdgEndPnt(x);
        if ((s == 0 && t == 2) || (s == 2 && t == 0))
            ge = x;
    }
    ASSERT_EQ(ge.elem, 0);
    const Range<double> r = m.CalcShaEdgesAngleRange(SurfEtp{0, ge.loop, ge.edge, m.elems[0]->Orient()},
                                                     SurfEtp{1, 0, 0, m.elems[1]->Orient()});
    ASSERT_LE(r.low, r.high);
    // The faces stand at right angles all along the edge.
    EXPECT_NEAR(r.low, M_PI / 2, 1e-9);
    EXPECT_NEAR(r.high, M_PI / 2, 1e-9);
}

TEST(NurbsModelComplete, CurveOverAFaceEdgeClosesIt) {
    ASSERT_TRUE(RegisterAll());
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)})
        m.pnts.AddPoint(p, 3);
    const int tri[3] = {0, 1, 2};
    AddElem(m, new Triangle<double>(m.pnts, nullptr, tri), -1);
    m.AllocPntTopo();
    EXPECT_TRUE(m.IsOpenEdg(0, 0, 0));
    DynamicArray<int> line;
    line.Add(1, 2);
    line.Add(0, 2);
    AddElem(m, new NurbsCurve<double>(m.pnts, line, false), -1);
    m.AllocPntTopo();
    EXPECT_FALSE(m.IsOpenEdg(0, 0, 0));
    EXPECT_FALSE(m.IsOpenEdg(1, 0, 0));
    EXPECT_TRUE(m.IsOpenEdg(0, 0, 1));
}

// ---- curve helpers

TEST(NurbsCurveBox2DFit, BoxInTheFrameOfSpanSamples) {
    Points<double> t;
    // A line (1, 2) - (3, 5): in a frame turned a quarter about z (I along
    // +y, J along -x) and moved to (1, 0, 0) it spans x 2..5, y 0..-2.
    auto* line = curvetest::Poly(t, {V(1, 2, 0), V(3, 5, 0)}, false);
    std::unique_ptr<NurbsCurve<double>> own(line);
    const CSys<double> turned(V(0, 1, 0), V(-1, 0, 0), V(0, 0, 1), V(1, 0, 0));
    Box2<double> box;
    line->Box2DFit(box, turned);
    ASSERT_TRUE(box.set);
    EXPECT_NEAR(box.min.x, 2, 1e-12);
    EXPECT_NEAR(box.max.x, 5, 1e-12);
    EXPECT_NEAR(box.min.y, -2, 1e-12);
    EXPECT_NEAR(box.max.y, 0, 1e-12);

    // Random two-span cubics: the box holds only curve points, and the curve
    // leaves it by no more than the sag of a quarter span.
    std::mt19937 rng(9120);
    std::uniform_real_distribution<double> d(-3, 3);
    const CSys<double> id(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
    for (int round = 0; round < 20; ++round) {
        std::vector<V> cps;
        for (int i = 0; i < 5; ++i)
            cps.push_back(V(d(rng), d(rng), d(rng)));
        Container<BaseSeg<double>> chain;
        chain.Add(segtest::MakeSeg<BSplineSegment<double>>(
                      cps, segtest::MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1})),
                  1);
        std::unique_ptr<NurbsCurve<double>> c(curvetest::Adopt(t, chain, false));
        Box2<double> b;
        c->Box2DFit(b, id);
        ASSERT_TRUE(b.set);
        std::vector<Vec2<double>> samples;
        for (int k = 0; k <= 400; ++k) {
            V p;
            c->SegAt(0)->CalcPnt(p, k / 400.0);
            samples.emplace_back(p.x, p.y);
        }
        Box2<double> dense;
        dense.SetPntArray(samples.data(), int(samples.size()));
        const double ext = std::max(dense.max.x - dense.min.x, dense.max.y - dense.min.y);
        const double tol = 0.1 * ext + 1e-12;
        EXPECT_GE(b.min.x, dense.min.x - 1e-12);
        EXPECT_GE(b.min.y, dense.min.y - 1e-12);
        EXPECT_LE(b.max.x, dense.max.x + 1e-12);
        EXPECT_LE(b.max.y, dense.max.y + 1e-12);
        EXPECT_LE(b.min.x, dense.min.x + tol);
        EXPECT_LE(b.min.y, dense.min.y + tol);
        EXPECT_GE(b.max.x, dense.max.x - tol);
        EXPECT_GE(b.max.y, dense.max.y - tol);
    }

    // Without segments the box is left as it was.
    NurbsCurve<double> empty(&t);
    Box2<double> kept;
    empty.Box2DFit(kept, id);
    EXPECT_FALSE(kept.set);
}

TEST(CutCurveInside, CurveInsideWhenItsFirstSegmentStartsInside) {
    Points<double> t;
    std::unique_ptr<NurbsCurve<double>> square(
        curvetest::Poly(t, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)}, true));
    std::unique_ptr<NurbsCurve<double>> in(curvetest::Poly(t, {V(1, 1, 0), V(9, 9, 0)}, false));
    std::unique_ptr<NurbsCurve<double>> out(curvetest::Poly(t, {V(9, 9, 0), V(1, 1, 0)}, false));
    const NurbsCurve<double> none(&t);
    const CutCurve<double> cut(*square);
    EXPECT_TRUE(cut.IsCurveInsideBB_leg(*in, e_PAxis_Back, 1e-6));
    EXPECT_FALSE(cut.IsCurveInsideBB_leg(*out, e_PAxis_Back, 1e-6));
    EXPECT_FALSE(cut.IsCurveInsideBB_leg(none, e_PAxis_Back, 1e-6));
    // An open outline holds nothing.
    std::unique_ptr<NurbsCurve<double>> open(curvetest::Poly(t, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false));
    EXPECT_FALSE(CutCurve<double>(*open).IsCurveInsideBB_leg(*in, e_PAxis_Back, 1e-6));
}

}  // namespace NurbsModelCompleteTest
