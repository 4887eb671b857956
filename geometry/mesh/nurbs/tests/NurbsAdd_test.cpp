// Copying elements, edges and models into a NURBS model with their points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/tests/TestFace.h"

namespace NurbsAddTest {

namespace {

using V3 = Vec3<double>;
using Model = Nurbs<double>;
using Curve = NurbsCurve<double>;

// A face whose edges are straight line segments on its corners.
class EdgFace : public TestFace {
public:
    using TestFace::CalcEtpSeg;
    using TestFace::TestFace;
    // The body builds an EdgFace from this one, so a face copied into another model still answers
    // CalcEtpSeg with line segments. It changes only the table pointer; giving the corners their
    // numbers in the new table is left to the caller.
    EdgFace* Clone(Points<double>& table) const override {
        auto* f = new EdgFace(*this);
        f->points = &table;
        return f;
    }
    Seg* CalcEtpSeg(const EdgTopo& e) const override {
        // Without corners there is no edge, and the remainder by N() below would divide by zero.
        if (!N())
            return nullptr;
        // Edge i runs from corner i to the next and the last edge returns to corner 0: on three
        // corners, edge 2 joins corners 2 and 0. Edge 7 would wrap round to edge 1 instead of
        // failing, so this function does not refuse an edge number that is too high.
        return new LineSegment<double>(cor[e.edge % N()], cor[(e.edge + 1) % N()]);
    }
};

DynamicArray<int> Idx(std::initializer_list<int> v) {
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 4);
    return a;
}

void AddName(Container<DynamicString<char>>& names, const char* s) {
    names.Add(new DynamicString<char>(s), 4);
}

std::vector<std::string> Names(const Container<DynamicString<char>>& names) {
    std::vector<std::string> out;
    for (int i = 0; i < names.Count(); ++i)
        out.emplace_back(names[i]->GetString());
    return out;
}

// The point index at every control point of every segment of a curve.
std::vector<int> CurPnts(const Element<double>* e) {
    std::vector<int> out;
    // Anything but a curve gives an empty list, so a test that indexes the result must know it
    // holds a curve.
    const auto* c = dynamic_cast<const Curve*>(e);
    if (!c)
        return out;
    // Each segment lists its own control points, so a joint appears twice: the polyline 0-1-2
    // gives 0, 1, 1, 2.
    for (int s = 0; s < c->SegCount(); ++s)
        for (int k = 0; k < c->SegAt(s)->Count(); ++k)
            out.push_back(c->SegAt(s)->PC(k).pnt);
    return out;
}

// Source model: 6 points (0..3 a square, 4 and 5 further out), a polyline
// curve 0-1-2, a face 1-2-3 and a polyline curve 3-4-5 with a point UV.
class NurbsAdd : public ::testing::Test {
protected:
    Model src;
    Model dst;

    void SetUp() override {
        for (V3 p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 1, 0), V3(3, 1, 0)})
            src.pnts.AddPoint(p, 8);
        src.pnts.uvs.Add(PntUv<double>{0, 0.5, 0.25}, 1);
        // Point 2 owns one UV entry, starting at 0. The other points get none here, so a copy that
        // loses or shifts the range shows up at this point.
        src.pnts[2].uv = Interval(0, 1);
        AddName(src.uvNames, "uv0");
        Place(src, new Curve(src.pnts, Idx({0, 1, 2}), false));
        Place(src, new EdgFace(src.pnts, {1, 2, 3}));
        Place(src, new Curve(src.pnts, Idx({3, 4, 5}), false));
        // One point is already in the target, so source point 0 cannot become target point 0. A
        // copy that kept the source numbers would be caught.
        dst.pnts.AddPoint(V3(-5, -5, -5), 4);
    }
    static int Place(Model& m, Element<double>* e) {
        // The index is taken before the add, while Count() is still the position the element will
        // get.
        e->elemIndex = m.elems.Count();
        m.elems.Add(e, 4);
        return e->elemIndex;
    }
    // Each element must know its own position in the list and be valid against the point table it
    // now uses.
    void ExpectInTable(const Model& m) {
        for (int i = 0; i < m.elems.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m.elems[i]->elemIndex, i);
            EXPECT_TRUE(m.elems[i]->IsValid());
        }
    }
};

}  // namespace

TEST_F(NurbsAdd, AddElemsCopiesEveryElementWithItsPoints) {
    dst.AddElems(src.pnts, src.elems, false, 0);
    ASSERT_EQ(dst.elems.Count(), 3);
    // One old point plus the six source points, each once.
    EXPECT_EQ(dst.pnts.Count(), 7);
    ExpectInTable(dst);
    // Two segments of two control points give four entries: a[0] is source point 0, a[1] and a[2]
    // are point 1, a[3] is point 2. The face on 1-2-3 must therefore start at a[1] and a[3].
    const std::vector<int> a = CurPnts(dst.elems[0]);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[1], a[2]);  // the joint stays one point
    const auto* f = static_cast<const TestFace*>(dst.elems[1]);
    EXPECT_EQ(f->cor[0].pnt, a[1]);  // shared between curve and face
    EXPECT_EQ(f->cor[1].pnt, a[3]);
    EXPECT_EQ(dst.pnts.Pos(a[3]), V3(1, 1, 0));
    // The point's UV entry came along with it.
    ASSERT_EQ(dst.pnts[a[3]].uv.count, 1);
    // The entry is found through the copied point's own range, since its place in the target's UV
    // list need not be the one it had in the source.
    EXPECT_EQ(dst.pnts.uvs[dst.pnts[a[3]].uv.start].u, 0.5);
    // The source is untouched.
    EXPECT_EQ(CurPnts(src.elems[0]), (std::vector<int>{0, 1, 1, 2}));
}

// A model given its own list copies each element once, on new points.
TEST_F(NurbsAdd, AddElemsOfTheModelsOwnList) {
    // Source and target are the same lists, which grow during the call. Three elements become six
    // and six points twelve; a loop running up to the live count would go on to copy its own
    // copies.
    src.AddElems(src.pnts, src.elems, false, 0);
    ASSERT_EQ(src.elems.Count(), 6);
    EXPECT_EQ(src.pnts.Count(), 12);
    ExpectInTable(src);
    // Element 5 is the copy of element 2, whose last point is source point 5.
    EXPECT_EQ(src.pnts.Pos(CurPnts(src.elems[5]).back()), V3(3, 1, 0));
    EXPECT_EQ(CurPnts(src.elems[0]), (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(NurbsAdd, AddElemsWithFlagsTakesOnlyCurvesWhoseFirstSegmentCarriesThem) {
    auto* c0 = static_cast<Curve*>(src.elems[0]);
    auto* c2 = static_cast<Curve*>(src.elems[2]);
    c0->SegAtM(1)->flags = 0x4000;  // only its second segment: not taken
    // The extra low bit does no harm: sharing the asked bit is enough. Only curve 3-4-5 is taken,
    // so the target holds its old point plus three.
    c2->SegAtM(0)->flags = 0x4001;
    dst.AddElems(src.pnts, src.elems, false, 0x4000);
    ASSERT_EQ(dst.elems.Count(), 1);
    EXPECT_EQ(dst.elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(dst.pnts.Count(), 4);
    EXPECT_EQ(dst.pnts.Pos(CurPnts(dst.elems[0]).back()), V3(3, 1, 0));
    // With no curve carrying the bit nothing is taken, faces never.
    Model none;
    none.AddElems(src.pnts, src.elems, false, 0x8000);
    EXPECT_EQ(none.elems.Count(), 0);
    EXPECT_EQ(none.pnts.Count(), 0);
}

TEST_F(NurbsAdd, AddElemsWithReindexMakesNewPointNumbersDense) {
    Container<Element<double>> made;
    auto* c = new Curve(src.pnts, Idx({0, 1, 2}), false);
    // The counter handed out 7, 9 (the joint) and 7 again to new points.
    const int nums[2][2] = {{7, 9}, {9, 7}};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 2; ++k) {
            // The numbers 7 and 9 lie beyond the six points of the source table, so the positions
            // cannot be looked up there under these numbers.
            PRef<double>& r = c->SegAtM(s)->PM(k);
            r.pnt = nums[s][k];
            r.state = e_PRefState_NewPnt;
        }
    made.Add(c, 1);
    Model fresh;
    fresh.AddElems(src.pnts, made, true, 0);
    ASSERT_EQ(fresh.elems.Count(), 1);
    // Numbers are given in the order they are met: 7 becomes 0, 9 becomes 1, and the second 7
    // finds 0 again. Since 7 stands at both ends of the curve, which lie apart, only the position
    // of point 1 is checked.
    EXPECT_EQ(CurPnts(fresh.elems[0]), (std::vector<int>{0, 1, 1, 0}));
    ASSERT_EQ(fresh.pnts.Count(), 2);
    EXPECT_EQ(fresh.pnts.Pos(1), V3(1, 0, 0));
    EXPECT_EQ(fresh.pnts[0].state, e_PntState_New);
}

TEST_F(NurbsAdd, AddEdgCursMakesOneCurveOfOneSegmentPerEdge) {
    // A face sketch of -1 must reach the curves as 1000, as checked below.
    src.elems[1]->sketch = -1;
    DynamicArray<EdgTopo> edges;
    // Edges 0 and 1 of the face run from source point 1 to 2 and from 2 to 3. That is three
    // different points, four with the one already in the target.
    edges.Add(EdgTopo{1, 0, 0}, 2);
    edges.Add(EdgTopo{1, 0, 1}, 2);
    dst.AddEdgCurs(src, edges);
    ASSERT_EQ(dst.elems.Count(), 2);
    ExpectInTable(dst);
    for (int i = 0; i < 2; ++i) {
        const auto* c = dynamic_cast<const Curve*>(dst.elems[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->SegCount(), 1);
        EXPECT_EQ(c->closed, 0);
        EXPECT_EQ(c->sketch, 1000);
    }
    // The two edges meet at source point 2: one target point.
    const std::vector<int> a = CurPnts(dst.elems[0]), b = CurPnts(dst.elems[1]);
    EXPECT_EQ(a[1], b[0]);
    EXPECT_EQ(dst.pnts.Count(), 4);
    EXPECT_EQ(dst.pnts.Pos(b[1]), V3(0, 1, 0));
    EXPECT_FALSE(dst.pntBox.set);
    EXPECT_EQ(Names(dst.uvNames), (std::vector<std::string>{"uv0"}));
}

TEST_F(NurbsAdd, EdgeCurveSketchColours) {
    struct Case {
        int src, expect;
    };
    // Only -1 is replaced; 0 is a value of its own and must not be taken for unset.
    for (const Case& c : {Case{-1, 1000}, Case{0, 0}, Case{7, 7}, Case{1000, 1000}}) {
        Model m;
        src.elems[1]->sketch = c.src;
        DynamicArray<EdgTopo> edges;
        edges.Add(EdgTopo{1, 0, 2}, 1);
        m.AddEdgCurs(src, edges);
        ASSERT_EQ(m.elems.Count(), 1);
        EXPECT_EQ(m.elems[0]->sketch, c.expect) << c.src;
    }
}

TEST_F(NurbsAdd, CurveFromAClosedLockedSegmentIsClosed) {
    // Four control points and seven knots fit degree 2, as 4 + 2 + 1 = 7. The end knots stand
    // three times, so the curve starts and ends on its outer control points, which coincide.
    auto* seg =
        segtest::MakeSeg<BSplineSegment<double>>({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)},
                                                 segtest::MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1}), {}, -1);
    const int ids[4] = {0, 1, 2, 0};
    // The first and last control points share number 0, so the loop is closed by point number as
    // well as by position.
    for (int i = 0; i < 4; ++i)
        seg->PM(i).pnt = ids[i];
    ASSERT_TRUE(seg->IsLocked());
    const int ci = Place(src, new Curve(src.pnts, seg, false));
    DynamicArray<EdgTopo> edges;
    edges.Add(EdgTopo{ci, 0, 0}, 2);
    edges.Add(EdgTopo{0, 0, 1}, 2);  // an open segment stays open
    dst.AddEdgCurs(src, edges);
    ASSERT_EQ(dst.elems.Count(), 2);
    EXPECT_EQ(static_cast<const Curve*>(dst.elems[0])->closed, 1);
    EXPECT_EQ(static_cast<const Curve*>(dst.elems[1])->closed, 0);
    const std::vector<int> p = CurPnts(dst.elems[0]);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], p[3]);
    // The open edge runs between source points 1 and 2, which the closed curve has already brought
    // along: one old point plus three.
    EXPECT_EQ(dst.pnts.Count(), 4);
}

TEST_F(NurbsAdd, AddEdgCursSkipsEdgesThatNameNoEdge) {
    DynamicArray<EdgTopo> edges;
    // The source has elements 0 to 2 and its face has edges 0 to 2, so each entry is out of range
    // in one way: element too high, edge too high, element negative. None may leave a stray point
    // behind.
    edges.Add(EdgTopo{9, 0, 0}, 3);
    edges.Add(EdgTopo{1, 0, 7}, 3);
    edges.Add(EdgTopo{-1, 0, 0}, 3);
    dst.AddEdgCurs(src, edges);
    EXPECT_EQ(dst.elems.Count(), 0);
    EXPECT_EQ(dst.pnts.Count(), 1);
}

TEST_F(NurbsAdd, AddUntouchedElem) {
    // Every index listed: nothing at all.
    dst.AddUntouchedElem(src, Idx({0, 1, 2}));
    EXPECT_EQ(dst.elems.Count(), 0);
    EXPECT_EQ(dst.pnts.Count(), 1);
    // One listed: the others, in order, with their points in this table.
    dst.AddUntouchedElem(src, Idx({1}));
    ASSERT_EQ(dst.elems.Count(), 2);
    EXPECT_EQ(dst.elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(dst.pnts.Count(), 7);
    ExpectInTable(dst);
    EXPECT_EQ(dst.pnts.Pos(CurPnts(dst.elems[1]).back()), V3(3, 1, 0));
    for (int p : CurPnts(dst.elems[1]))
        EXPECT_GE(p, 1);
    // None listed: all of them.
    Model all;
    all.AddUntouchedElem(src, DynamicArray<int>());
    ASSERT_EQ(all.elems.Count(), 3);
    EXPECT_EQ(all.pnts.Count(), 6);
    ExpectInTable(all);
    // The face's last corner and the second curve's first point are both source point 3 and must
    // stay one point.
    EXPECT_EQ(static_cast<const TestFace*>(all.elems[1])->cor[2].pnt, CurPnts(all.elems[2]).front());
}

TEST_F(NurbsAdd, AddNurbsOfASubsetMergesMaterialNames) {
    AddName(src.matNames, "a");
    AddName(src.matNames, "b");
    src.elems[0]->mat = 0;
    src.elems[1]->mat = 1;
    src.elems[2]->mat = -1;
    AddName(dst.matNames, "b");
    // The subset's order is the order of the copies, so target element 0 is source element 2.
    const DynamicArray<int> subset = Idx({2, 1, 0});
    const Interval added = dst.AddNurbs(src, &subset, nullptr);
    EXPECT_EQ(added, Interval(0, 3));
    EXPECT_EQ(Names(dst.matNames), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(dst.elems[0]->mat, -1);
    // Materials are matched by name: "b" is index 1 in the source but already 0 in the target,
    // while "a" is new and is appended as 1. The -1 above stays as it is.
    EXPECT_EQ(dst.elems[1]->mat, 0);
    EXPECT_EQ(dst.elems[2]->mat, 1);
    EXPECT_EQ(dst.elems[1]->Type(), 2);
    EXPECT_EQ(Names(dst.uvNames), (std::vector<std::string>{"uv0"}));
    EXPECT_EQ(dst.pnts.Count(), 7);
    ExpectInTable(dst);
    // Same names in the same order: indices stay.
    Model same;
    AddName(same.matNames, "a");
    AddName(same.matNames, "b");
    // A null subset takes every element, and a null frame leaves the points in place.
    same.AddNurbs(src, nullptr, nullptr);
    EXPECT_EQ(same.elems[1]->mat, 1);
    EXPECT_EQ(Names(same.matNames), (std::vector<std::string>{"a", "b"}));
}

TEST_F(NurbsAdd, AddNurbsInAFrameMovesTheCopies) {
    // The axes are the unit axes, so the frame only shifts by 10 along x and source point 0 lands
    // on (10, 0, 0).
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0));
    const Interval added = dst.AddNurbs(src, nullptr, &cs);
    EXPECT_EQ(added, Interval(0, 3));
    const std::vector<int> a = CurPnts(dst.elems[0]);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(dst.pnts.Pos(a[0]), V3(10, 0, 0));
    EXPECT_EQ(dst.pnts[a[0]].state, e_PntState_Moved);
    EXPECT_EQ(static_cast<const TestFace*>(dst.elems[1])->cor[0].pnt, a[1]);
    EXPECT_EQ(dst.pnts.Count(), 7);
}

}  // namespace NurbsAddTest
