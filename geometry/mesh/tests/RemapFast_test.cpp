// The fast remap of elements between point tables, and the renumbering of
// new-point numbers.
#include "geometry/mesh/RemapFast.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/tests/TestFace.h"

namespace RemapFastTest {

namespace {

using V3 = Vec3<double>;
using Tab = Points<double>;
using Elems = Container<Element<double>>;

// A UV record that answers (x, y) of the point in every map it lists.
struct PlaneUv : ElemRemapUv<double> {
    PntUv<double> CalcPntUv(const V3& p, int map) const override {
        PntUv<double> uv;
        uv.map = map;
        uv.u = p.x;
        uv.v = p.y;
        return uv;
    }
};

// A face whose UV record lists maps 0 .. n - 1 (n = the UV-name count).
class UvFace : public TestFace {
public:
    using TestFace::TestFace;
    UvFace* Clone(Points<double>& table) const override {
        auto* f = new UvFace(*this);
        f->points = &table;
        return f;
    }
    ElemRemapUv<double>* CalcElemRemapUv(int n) const override {
        auto* r = new PlaneUv;
        for (int m = 0; m < n; ++m)
            r->uvMapI.Add(m, 4);
        return r;
    }
};

Tab Table(std::initializer_list<V3> ps) {
    Tab t;
    for (const V3& p : ps)
        t.AddPoint(p, 4);
    return t;
}

// A face on the source table whose corners are marked changed (state 0).
TestFace* DirtyFace(Tab& src, std::initializer_list<int> idx) {
    auto* f = new TestFace(src, idx);
    f->DirtyPnt();
    return f;
}

std::vector<int> CornerPnts(const TestFace& f) {
    std::vector<int> out;
    for (const auto& c : f.cor)
        out.push_back(c.pnt);
    return out;
}

const TestFace& Face(const Elems& e, int i) {
    return *static_cast<const TestFace*>(e[i]);
}

DynamicArray<int> Idx(std::initializer_list<int> v) {
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 4);
    return a;
}

}  // namespace

TEST(RemapFast, SharedSourcePointsStaySharedAndOnlyUsedPointsComeAlong) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(5, 5, 5)});
    // Point 1 carries two UV entries that must travel with it.
    src.uvs.Add(PntUv<double>{0, 0.25, 0.5}, 2);
    src.uvs.Add(PntUv<double>{1, 0.75, 1.0}, 2);
    src[1].uv = Interval(0, 2);
    src[2].hostPnt = reinterpret_cast<st_GCoreVertex*>(0x10);

    Tab dst = Table({V3(9, 9, 9)});
    Elems elems;
    elems.Add(DirtyFace(src, {0, 1, 2}), 2);
    elems.Add(DirtyFace(src, {2, 1, 3}), 2);
    elems[0]->elemIndex = 7;
    for (int i = 0; i < 2; ++i)
        elems[i]->points = &dst;

    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));

    // Point 4 is used by nobody; the others come across once each.
    ASSERT_EQ(dst.Count(), 5);
    EXPECT_EQ(CornerPnts(Face(elems, 0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CornerPnts(Face(elems, 1)), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(dst.Pos(2), V3(1, 0, 0));
    EXPECT_EQ(dst.Pos(4), V3(0, 1, 0));
    // A host point keeps its link (state -1); the others become new points.
    EXPECT_EQ(dst[3].state, e_PntState_HostNurbs);
    EXPECT_EQ(dst[3].hostPnt, src[2].hostPnt);
    EXPECT_EQ(dst[1].state, e_PntState_New);
    // The UV entries of the shared point were copied once.
    ASSERT_EQ(dst.uvs.Count(), 2);
    EXPECT_EQ(dst[2].uv, Interval(0, 2));
    EXPECT_EQ(dst.uvs[1].map, 1);
    EXPECT_EQ(dst.uvs[1].u, 0.75);
    // References are resolved, and each element's index is its slot.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(elems[i]->elemIndex, i);
        for (const auto& c : Face(elems, i).cor)
            EXPECT_EQ(c.state, e_PRefState_None);
    }
}

TEST(RemapFast, OwnUvRunsOfReferencesAreCopied) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
    src.uvs.Add(PntUv<double>{0, 0.5, 0.5}, 2);
    src.uvs.Add(PntUv<double>{2, 0.1, 0.2}, 2);
    Tab dst;
    Elems elems;
    auto* f = DirtyFace(src, {0, 1, 2});
    f->cor[1].uv = Interval(1, 1);
    f->points = &dst;
    elems.Add(f, 1);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
    const auto& c = Face(elems, 0).cor;
    ASSERT_EQ(c[1].uv.count, 1);
    EXPECT_EQ(dst.uvs[c[1].uv.start].map, 2);
    EXPECT_EQ(dst.uvs[c[1].uv.start].v, 0.2);
    EXPECT_EQ(c[0].uv.count, 0);
}

TEST(RemapFast, MovedPointIsMadeAtTheMovedPositionAndAdoptedByOtherReferences) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0)});
    Tab dst;
    Elems elems;
    // The first face still sees point 1 where it was; the second moved it.
    elems.Add(DirtyFace(src, {0, 1, 2}), 2);
    auto* moved = DirtyFace(src, {1, 3, 2});
    moved->cor[0].state = e_PRefState_Modif;
    moved->cor[0].pos = V3(4, 0, 0);
    elems.Add(moved, 2);

    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
    const int t = Face(elems, 0).cor[1].pnt;
    EXPECT_EQ(t, Face(elems, 1).cor[0].pnt);
    EXPECT_EQ(dst.Pos(t), V3(4, 0, 0));
    EXPECT_EQ(dst[t].state, e_PntState_Moved);
    EXPECT_EQ(Face(elems, 0).cor[1].pos, V3(4, 0, 0));
    EXPECT_EQ(dst.Count(), 4);
}

TEST(RemapFast, ReferencesWithoutPointGetNewPoints) {
    Tab dst = Table({V3(9, 9, 9)});
    Elems elems;
    auto* f = new TestFace(&dst);
    f->cor.resize(3);
    f->cor[0].pos = V3(1, 2, 3);
    f->cor[1].pos = V3(4, 5, 6);
    f->cor[2].pos = V3(7, 8, 9);
    f->cor[2].pnt = 0;  // already a target point
    elems.Add(f, 1);
    Remap<double> r(dst, nullptr, e_RemapMode_FastNoTable, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
    EXPECT_EQ(CornerPnts(*f), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(dst.Pos(1), V3(1, 2, 3));
    EXPECT_EQ(dst[2].state, e_PntState_New);
    EXPECT_EQ(dst.Count(), 3);
}

// New-point numbers n of state 3 address the blank points appended for
// them; with compaction the numbers are first made dense in order of use.
TEST(RemapFast, NewPointNumbers) {
    struct Case {
        bool compact;
        int targetPnts;
        std::vector<int> expect;
        int count;
    };
    for (const Case& c : {Case{true, 0, {0, 1, 0}, 2}, Case{false, 0, {9, 5, 9}, 10},
                          // A target that already holds points: the numbers still
                          // name the appended points, never the old ones.
                          Case{true, 3, {3, 4, 3}, 5}}) {
        SCOPED_TRACE(c.compact);
        Tab dst;
        for (int i = 0; i < c.targetPnts; ++i)
            dst.AddPoint(V3(-1, -1, -1), 4);
        Elems elems;
        auto* f = new TestFace(&dst);
        f->cor.resize(3);
        const int nums[3] = {9, 5, 9};
        for (int i = 0; i < 3; ++i) {
            f->cor[i].pos = V3(i, 0, 0);
            f->cor[i].pnt = nums[i];
            f->cor[i].state = e_PRefState_NewPnt;
        }
        f->cor[2].pos = V3(0, 0, 0);
        elems.Add(f, 1);
        Remap<double> r(dst, nullptr, e_RemapMode_FastNoTable, nullptr);
        EXPECT_TRUE(
            r.AllocRemapFast(elems, 0, nullptr, 0, c.compact ? f_RemapFlag_CompactNewPnt : f_RemapFlag_None));
        EXPECT_EQ(CornerPnts(*f), c.expect);
        ASSERT_EQ(dst.Count(), c.count);
        const int p0 = f->cor[0].pnt, p1 = f->cor[1].pnt;
        EXPECT_EQ(dst.Pos(p0), V3(0, 0, 0));
        EXPECT_EQ(dst.Pos(p1), V3(1, 0, 0));
        EXPECT_EQ(dst[p0].state, e_PntState_New);
        for (const auto& ref : f->cor)
            EXPECT_EQ(ref.state, e_PRefState_None);
        for (int i = 0; i < c.targetPnts; ++i)
            EXPECT_EQ(dst.Pos(i), V3(-1, -1, -1));
    }
}

TEST(RemapFast, MergingNewPointsPutsThemOntoCoincidentPoints) {
    // Face 0 names source points 0 and 1; face 1 has new points 12 and 40 at
    // those places, 7 and 30 both at (5, 5, 0) and 20 alone.
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(9, 9, 9)});
    Tab dst;
    Elems elems;
    elems.Add(DirtyFace(src, {0, 1}), 2);
    auto* f = new TestFace(&src);
    const std::vector<std::pair<int, V3>> corners = {
        {12, V3(0, 0, 0)}, {7, V3(5, 5, 0)}, {30, V3(5, 5, 0)}, {20, V3(2, 0, 0)}, {40, V3(1, 0, 0)}};
    f->cor.resize(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        f->cor[i].pos = corners[i].second;
        f->cor[i].pnt = corners[i].first;
        f->cor[i].state = e_PRefState_NewPnt;
    }
    elems.Add(f, 2);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    ASSERT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_MergeNewPnt));
    // Two source points, then one point per other place: no blank ones.
    ASSERT_EQ(dst.Count(), 4);
    const std::vector<int> a = CornerPnts(Face(elems, 0)), b = CornerPnts(Face(elems, 1));
    EXPECT_EQ(b[0], a[0]);
    EXPECT_EQ(b[4], a[1]);
    EXPECT_EQ(b[1], b[2]);
    EXPECT_NE(b[1], b[3]);
    EXPECT_EQ(dst.Pos(b[1]), V3(5, 5, 0));
    EXPECT_EQ(dst.Pos(b[3]), V3(2, 0, 0));
    EXPECT_EQ(dst[b[1]].state, e_PntState_New);
}

TEST(RemapFast, MergedReferencesTakeTheGroupRepresentative) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(1e-9, 0, 0), V3(0, 1, 0)});
    // Point 0 has map 0; point 2 (merged into 0) has its own entry of map 1.
    src.uvs.Add(PntUv<double>{0, 0.1, 0.1}, 3);
    src.uvs.Add(PntUv<double>{1, 0.2, 0.2}, 3);
    src.uvs.Add(PntUv<double>{0, 0.9, 0.9}, 3);
    src[0].uv = Interval(0, 1);
    MergePnts<double> mp;
    mp.ResetPnts(src.Count());
    ASSERT_TRUE(mp.Merge2Pnt(src, 0, 2, 1e-6));

    Tab dst;
    Elems elems;
    auto* a = DirtyFace(src, {0, 1, 3});
    auto* b = DirtyFace(src, {2, 3, 1});
    a->cor[0].state = e_PRefState_Merged;
    b->cor[0].state = e_PRefState_Merged;
    b->cor[0].uv = Interval(1, 1);
    elems.Add(a, 2);
    elems.Add(b, 2);
    Remap<double> r(dst, &src, e_RemapMode_Fast, &mp);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
    EXPECT_EQ(a->cor[0].pnt, b->cor[0].pnt);
    EXPECT_EQ(dst.Count(), 3);
    EXPECT_EQ(dst.Pos(a->cor[0].pnt), V3(0, 0, 0));
    // The merged point brings no UVs of its own; each reference gets its own
    // entries, then the representative's of other maps.
    EXPECT_EQ(dst[a->cor[0].pnt].uv.count, 0);
    ASSERT_EQ(b->cor[0].uv.count, 2);
    EXPECT_EQ(dst.uvs[b->cor[0].uv.start].map, 1);
    EXPECT_EQ(dst.uvs[b->cor[0].uv.start + 1].map, 0);
    EXPECT_EQ(dst.uvs[b->cor[0].uv.start + 1].u, 0.1);
    ASSERT_EQ(a->cor[0].uv.count, 1);
    EXPECT_EQ(dst.uvs[a->cor[0].uv.start].u, 0.1);
}

TEST(RemapFast, ElementsFromTheFirstIndexOnly) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
    Tab dst = Table({V3(3, 3, 3), V3(4, 4, 4), V3(5, 5, 5)});
    Elems elems;
    elems.Add(new TestFace(dst, {0, 1, 2}), 2);
    elems.Add(DirtyFace(src, {2, 1, 0}), 2);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 1, nullptr, 0, f_RemapFlag_None));
    EXPECT_EQ(CornerPnts(Face(elems, 0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CornerPnts(Face(elems, 1)), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(dst.Pos(3), V3(0, 1, 0));
}

TEST(RemapFast, UvRecordOfTheSourceElementGivesEntriesToPointsWithoutAny) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
    Elems srcElems;
    srcElems.Add(new UvFace(src, {0, 1, 2}), 1);
    srcElems[0]->elemIndex = 0;

    Tab dst;
    Elems elems;
    auto* f = static_cast<UvFace*>(srcElems[0]->Clone(dst));
    f->cor[0].state = e_PRefState_Dirty;  // an old point: no record entries
    f->cor[1].ResetId();                  // no point: the new point gets them
    f->cor[1].pos = V3(2, 3, 0);
    f->cor[2].state = e_PRefState_NewPnt;  // a new point number: the reference gets them
    f->cor[2].pnt = 0;
    f->cor[2].pos = V3(4, 5, 0);
    elems.Add(f, 1);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, &srcElems, 2, f_RemapFlag_None));

    EXPECT_EQ(f->cor[0].uv.count, 0);
    const Interval pr = dst[f->cor[1].pnt].uv;
    ASSERT_EQ(pr.count, 2);
    EXPECT_EQ(dst.uvs[pr.start].u, 2);
    EXPECT_EQ(dst.uvs[pr.start + 1].map, 1);
    const Interval rr = f->cor[2].uv;
    ASSERT_EQ(rr.count, 2);
    EXPECT_EQ(dst.uvs[rr.start].v, 5);
    EXPECT_EQ(dst.uvs.Count(), 4);
    // The record named the source element; it does not outlive the remap.
    EXPECT_TRUE(f->remapUv.IsNull());
}

TEST(RemapFast, ReferencesOutsideTheSourceAreLeftAndReported) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0)});
    Tab dst;
    Elems elems;
    auto* f = new TestFace(&dst);
    f->cor.resize(2);
    f->cor[0].pnt = 1;
    f->cor[0].state = e_PRefState_Dirty;
    f->cor[1].pnt = 57;
    f->cor[1].state = e_PRefState_Dirty;
    elems.Add(f, 1);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_FALSE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
    EXPECT_EQ(f->cor[0].pnt, 0);
    EXPECT_EQ(f->cor[1].pnt, 57);
    EXPECT_EQ(f->cor[1].state, e_PRefState_Dirty);
    // Merged references without a merge record cannot be resolved either.
    Tab dst2;
    Elems e2;
    auto* g = DirtyFace(src, {0, 1});
    g->cor[0].state = e_PRefState_Merged;
    e2.Add(g, 1);
    Remap<double> r2(dst2, &src, e_RemapMode_Fast, nullptr);
    EXPECT_FALSE(r2.AllocRemapFast(e2, 0, nullptr, 0, f_RemapFlag_None));
    EXPECT_EQ(g->cor[0].state, e_PRefState_Merged);
}

// cur's clone with dirty points on dst (cur deleted) as the one element of
// elems, remapped fast from src into dst.
void RemapDirtyClone(NurbsCurve<double>* cur, Tab& src, Tab& dst, Elems& elems, NurbsCurve<double>*& c) {
    c = static_cast<NurbsCurve<double>*>(cur->CloneDirtyPnt(dst));
    delete cur;
    ASSERT_NE(c, nullptr);
    elems.Add(c, 1);
    Remap<double> r(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_TRUE(r.AllocRemapFast(elems, 0, nullptr, 0, f_RemapFlag_None));
}

// Curves: joints are one point of two segments; a closed curve's closing
// joint is visited once.
TEST(RemapFast, CurveJointsAndClosingPointAreOnePointEach) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    Tab dst;
    Elems elems;
    auto* cur = new NurbsCurve<double>(src, Idx({0, 1, 2, 3}), true);
    NurbsCurve<double>* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(RemapDirtyClone(cur, src, dst, elems, c));
    EXPECT_EQ(dst.Count(), 4);
    ASSERT_EQ(c->SegCount(), 4);
    for (int s = 0; s < 4; ++s) {
        const auto* seg = c->SegAt(s);
        const auto* next = c->SegAt((s + 1) % 4);
        EXPECT_EQ(seg->PC(seg->Count() - 1).pnt, next->PC(0).pnt);
        EXPECT_EQ(seg->PC(0).state, e_PRefState_None);
        EXPECT_EQ(seg->PC(seg->Count() - 1).state, e_PRefState_None);
    }
    EXPECT_EQ(dst.Pos(c->SegAt(2)->PC(0).pnt), V3(1, 1, 0));
}

// A closed segment repeats its first references at its end: those take the
// points of the ones they repeat, and no point is made twice.
TEST(RemapFast, RepeatedReferencesOfAClosedSegmentAreOnePointEach) {
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    auto* seg = segtest::MakeSeg<BSplineSegment<double>>(
        {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0), V3(1, 0, 0)},
        segtest::MakeKnot(2, {0, 1, 2, 3, 4, 5, 6, 7}), {}, -1);
    seg->closed = 1;
    const int ids[5] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i)
        seg->PM(i).pnt = ids[i];
    ASSERT_EQ(seg->TpCount(), 3);
    auto* cur = new NurbsCurve<double>(src, seg, true);
    Tab dst = Table({V3(7, 7, 7)});
    Elems elems;
    NurbsCurve<double>* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(RemapDirtyClone(cur, src, dst, elems, c));
    EXPECT_EQ(dst.Count(), 4);
    const auto* s = c->SegAt(0);
    std::vector<int> got;
    for (int i = 0; i < s->Count(); ++i)
        got.push_back(s->PC(i).pnt);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 1, 2}));
    for (int i = 0; i < s->Count(); ++i)
        EXPECT_EQ(s->PC(i).state, e_PRefState_None);
}

TEST(ReIndexNewPnt, NumbersBecomeDenseInOrderOfFirstAppearance) {
    Tab t;
    Elems elems;
    elems.Add(new TestFace(&t), 2);  // before first: untouched
    auto* f = new TestFace(&t);
    f->cor.resize(4);
    const int nums[4] = {7, 9, 7, 4};
    const int states[4] = {3, 3, 3, -1};
    for (int i = 0; i < 4; ++i) {
        f->cor[i].pnt = nums[i];
        f->cor[i].state = states[i];
    }
    elems.Add(f, 2);
    auto* head = static_cast<TestFace*>(elems[0]);
    head->cor.resize(1);
    head->cor[0].pnt = 7;
    head->cor[0].state = 3;
    Element<double>::ReIndexNewPnt(elems, 1, 4);
    EXPECT_EQ(CornerPnts(*f), (std::vector<int>{0, 1, 0, 4}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->cor[i].state, e_PRefState_NewPnt);
    EXPECT_EQ(f->cor[3].state, -1);
    EXPECT_EQ(head->cor[0].pnt, 7);
}

TEST(ReIndexNewPnt, JointTwinsTakeTheSameNumber) {
    Tab t = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    Elems elems;
    auto* c = new NurbsCurve<double>(t, Idx({0, 1, 2}), false);
    // The joint's two references carry the counter's number 12, the ends 30 and 11.
    const int nums[2][2] = {{30, 12}, {12, 11}};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 2; ++k) {
            PRef<double>& r = c->SegAtM(s)->PM(k);
            r.pnt = nums[s][k];
            r.state = e_PRefState_NewPnt;
        }
    elems.Add(c, 1);
    Element<double>::ReIndexNewPnt(elems, 0, 0);
    EXPECT_EQ(c->SegAt(0)->PC(0).pnt, 0);
    EXPECT_EQ(c->SegAt(0)->PC(1).pnt, 1);
    EXPECT_EQ(c->SegAt(1)->PC(0).pnt, 1);
    EXPECT_EQ(c->SegAt(1)->PC(1).pnt, 2);
}

}  // namespace RemapFastTest
