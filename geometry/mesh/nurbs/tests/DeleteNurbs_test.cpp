// Deleting elements, edges and points of a model: what goes, the pieces that
// stay, and the whole model after the delete.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/DeleteNurbs.h"
#include "geometry/mesh/faces/Quad.h"

namespace DeleteNurbsTest {

namespace {

using V3 = Vec3<double>;
using Model = Nurbs<double>;
using Curve = NurbsCurve<double>;
using Del = DeleteNurbs<double>;

int Place(Model& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 4);
    return e->elemIndex;
}

template <class C, class V>
C Sel(std::initializer_list<V> v) {
    C c;
    for (const V& x : v)
        c.m_arr.Add(x, 4);
    return c;
}

std::vector<int> Ints(const DynamicArray<int>& a) {
    return std::vector<int>(a.data, a.data + a.Count());
}

// Model: a polyline A through points 0-3 (three edges), a quad Q on points 1,
// 2, 5, 4 (sharing A's middle edge), a free point 6, and a curve C of three
// spans on points 7-16: a cubic, a rational cubic with weights other than 1
// and a cubic, joined at points 10 and 13.
class DeleteNurbs : public ::testing::Test {
protected:
    Model m;
    int a = -1, q = -1, c = -1;

    void SetUp() override {
        for (V3 p :
             {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(5, 5, 5)})
            m.pnts.AddPoint(p, 32);
        for (int i = 0; i < 10; ++i)
            m.pnts.AddPoint(V3(i, 3 + (i % 3), 0.5 * i), 32);
        DynamicArray<int> line;
        for (int i : {0, 1, 2, 3})
            line.Add(i, 4);
        a = Place(m, new Curve(m.pnts, line, false));
        const int corners[4] = {1, 2, 5, 4};
        q = Place(m, new Quad<double>(m.pnts, nullptr, corners));
        Container<BaseSeg<double>> chain;
        chain.Add(curvetest::Cubic(m.pnts, {7, 8, 9, 10}), 4);
        std::vector<V3> pos;
        for (int i : {10, 11, 12, 13})
            pos.push_back(m.pnts.Pos(i));
        auto* r = segtest::MakeSeg<NurbsSegment<double>>(pos, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}),
                                                         {1, 2.5, 0.4, 1}, -1);
        for (int i = 0; i < 4; ++i)
            r->PM(i).pnt = 10 + i;
        chain.Add(r, 4);
        chain.Add(curvetest::Cubic(m.pnts, {13, 14, 15, 16}), 4);
        c = Place(m, curvetest::Adopt(m.pnts, chain, false));
    }
    const Curve& C() const { return *static_cast<const Curve*>(m.elems[c]); }
};

// Each piece segment lies on the source segment it came from: same start,
// same points along its range.
void ExpectOnSource(const Curve& piece, const Curve& src) {
    for (int s = 0; s < piece.SegCount(); ++s) {
        const BaseSeg<double>& ps = *piece.SegAt(s);
        const BaseSeg<double>* match = nullptr;
        for (int j = 0; j < src.SegCount() && !match; ++j)
            if (segtest::Cp(*src.SegAt(j), 0) == segtest::Cp(ps, 0) && src.SegAt(j)->Count() == ps.Count())
                match = src.SegAt(j);
        ASSERT_NE(match, nullptr);
        for (int k = 0; k <= 8; ++k) {
            const double t = ps.StartT() + (ps.EndT() - ps.StartT()) * k / 8;
            segtest::ExpectNear(segtest::At(ps, t), segtest::At(*match, t), 1e-12);
        }
    }
}

}  // namespace

// Elements: an empty selection deletes every element; otherwise the listed
// ones, each once, passing over indices the model lacks.
TEST_F(DeleteNurbs, ElementsListedOrAllWhenNoneSelected) {
    struct Case {
        std::vector<int> sel;
        std::vector<int> gone;
    };
    const Case cases[] = {
        {{}, {0, 1, 2}}, {{2}, {2}}, {{2, 0, 2}, {0, 2}}, {{-1, 7, 1}, {1}}, {{99}, {}},
    };
    for (const Case& k : cases) {
        DArElemICell sel;
        for (int i : k.sel)
            sel.m_arr.Add(i, 4);
        Del d(m, sel);
        EXPECT_EQ(Ints(d.delSrcElems), k.gone);
        EXPECT_EQ(d.elems.Count(), 0);
        std::unique_ptr<Model> whole(d.CloneOutWhole());
        EXPECT_EQ(whole->elems.Count(), 3 - int(k.gone.size()));
        EXPECT_TRUE(whole->IsValidAsrt());
        // The free point stays: only a point delete removes it.
        bool free = false;
        for (int i = 0; i < whole->pnts.Count(); ++i)
            free = free || whole->pnts.Pos(i) == V3(5, 5, 5);
        EXPECT_TRUE(free);
    }
}

// One edge of the quad takes the whole quad; the curve sharing that edge
// stays as it was.
TEST_F(DeleteNurbs, OneQuadEdgeRemovesTheQuad) {
    Del d(m, Sel<DArEtpCell, EdgTopo>({EdgTopo{q, 0, 2}}));
    EXPECT_EQ(Ints(d.delSrcElems), std::vector<int>{q});
    EXPECT_EQ(d.elems.Count(), 0);
    std::unique_ptr<Model> whole(d.CloneOutWhole());
    ASSERT_EQ(whole->elems.Count(), 2);
    EXPECT_EQ(whole->elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(whole->elems[0]->CalcElemEdgCount(), 3);
    // Points 4 and 5 went with the quad; the free point stayed.
    EXPECT_EQ(whole->pnts.Count(), m.pnts.Count() - 2);
}

// Every pattern of deleted spans of C: the pieces are the runs of spans
// left, each lying on the input curve, on points shared as before.
TEST_F(DeleteNurbs, CurveEdgesLeaveTheRunsBetweenThem) {
    for (int mask = 1; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        DArEtpCell sel;
        int runs = 0, kept = 0;
        for (int e = 0; e < 3; ++e) {
            if (mask & (1 << e))
                sel.m_arr.Add(EdgTopo{c, 0, e}, 4);
            else {
                ++kept;
                runs += e == 0 || (mask & (1 << (e - 1))) ? 1 : 0;
            }
        }
        Del d(m, sel);
        EXPECT_EQ(Ints(d.delSrcElems), std::vector<int>{c});
        ASSERT_EQ(d.elems.Count(), runs);
        int edges = 0;
        for (int i = 0; i < d.elems.Count(); ++i) {
            const auto* piece = dynamic_cast<const Curve*>(d.elems[i]);
            ASSERT_NE(piece, nullptr);
            edges += piece->SegCount();
            ExpectOnSource(*piece, C());
        }
        EXPECT_EQ(edges, kept);
        EXPECT_TRUE(d.IsValidAsrt());
        std::unique_ptr<Model> whole(d.CloneOutWhole());
        EXPECT_EQ(whole->elems.Count(), 2 + runs);
        EXPECT_TRUE(whole->IsValidAsrt());
    }
}

// The middle edge of A (shared with the quad) goes: two pieces, whose ends
// stay the very points the quad stands on in the whole model.
TEST_F(DeleteNurbs, PiecesKeepPointsSharedWithElementsThatStay) {
    Del d(m, Sel<DArEtpCell, EdgTopo>({EdgTopo{a, 0, 1}}));
    ASSERT_EQ(d.elems.Count(), 2);
    std::unique_ptr<Model> whole(d.CloneOutWhole());
    ASSERT_EQ(whole->elems.Count(), 4);
    EXPECT_EQ(whole->pnts.Count(), m.pnts.Count());
    const Element<double>& quad = *whole->elems[0];
    ASSERT_EQ(quad.Type(), e_ElemType_Quad);
    const auto& first = static_cast<const Curve&>(*whole->elems[2]);
    const auto& second = static_cast<const Curve&>(*whole->elems[3]);
    EXPECT_EQ(first.LastP().pnt, quad.Pnt(PntTopo{0, 0, 0, 0}));
    EXPECT_EQ(second.SegAt(0)->PC(0).pnt, quad.Pnt(PntTopo{0, 0, 1, 0}));
}

// Selected edges the model lacks are passed over; none of them alone
// deletes nothing, though the selection is not empty.
TEST_F(DeleteNurbs, EdgesTheModelLacksArePassedOver) {
    Del none(m, Sel<DArEtpCell, EdgTopo>(
                    {EdgTopo{9, 0, 0}, EdgTopo{a, 0, 3}, EdgTopo{a, 1, 0}, EdgTopo{-1, 0, 0}}));
    EXPECT_EQ(none.delSrcElems.Count(), 0);
    EXPECT_EQ(none.elems.Count(), 0);
    Del one(m, Sel<DArEtpCell, EdgTopo>({EdgTopo{c, 0, 7}, EdgTopo{c, 0, 2}}));
    EXPECT_EQ(Ints(one.delSrcElems), std::vector<int>{c});
    ASSERT_EQ(one.elems.Count(), 1);
    EXPECT_EQ(static_cast<const Curve*>(one.elems[0])->SegCount(), 2);
    Del all(m, DArEtpCell());
    EXPECT_EQ(Ints(all.delSrcElems), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(all.elems.Count(), 0);
}

// Points: every element using one is replaced by its clone without them
// (when there is one); selected free points leave the whole model, others
// stay; indices the model lacks are passed over.
TEST_F(DeleteNurbs, PointsReplaceTheElementsUsingThem) {
    Del d(m, Sel<DArPntICell, int>({0, 6, -3, 400}));
    EXPECT_EQ(Ints(d.delSrcElems), std::vector<int>{a});
    EXPECT_EQ(Ints(d.delPnts), (std::vector<int>{0, 6}));
    ASSERT_EQ(d.elems.Count(), 1);
    const auto& rest = static_cast<const Curve&>(*d.elems[0]);
    EXPECT_EQ(rest.SegCount(), 2);
    EXPECT_EQ(d.pnts.Count(), 3);
    std::unique_ptr<Model> whole(d.CloneOutWhole());
    EXPECT_EQ(whole->elems.Count(), 3);
    EXPECT_EQ(whole->pnts.Count(), m.pnts.Count() - 2);
    for (int i = 0; i < whole->pnts.Count(); ++i) {
        EXPECT_NE(whole->pnts.Pos(i), V3(0, 0, 0));
        EXPECT_NE(whole->pnts.Pos(i), V3(5, 5, 5));
    }
    // A shared point: the quad goes with whatever its own clone gives.
    Del shared(m, Sel<DArPntICell, int>({2}));
    EXPECT_EQ(Ints(shared.delSrcElems), (std::vector<int>{a, q}));
    Points<double> scratch;
    std::unique_ptr<Element<double>> quadRest(m.elems[q]->CloneDelPntDirty(scratch, [] {
        DynamicArray<bool> f;
        for (int i = 0; i < 17; ++i)
            f.Add(i == 2, 32);
        return f;
    }()));
    EXPECT_EQ(shared.elems.Count(), quadRest ? 2 : 1);
    // Nothing selected: every point, so every element and free point goes.
    Del every(m, DArPntICell());
    EXPECT_EQ(every.delSrcElems.Count(), 3);
    std::unique_ptr<Model> empty(every.CloneOutWhole());
    EXPECT_EQ(empty->elems.Count(), 0);
    EXPECT_EQ(empty->pnts.Count(), 0);
}

// UV entries keep naming their maps: the result takes the source's names,
// so the map numbers must stay the source's.
TEST_F(DeleteNurbs, UvEntriesKeepTheirMapNames) {
    m.uvNames.Add(new DynamicString<char>("a"), 2);
    m.uvNames.Add(new DynamicString<char>("b"), 2);
    m.pnts.uvs.Add(PntUv<double>{1, 0.5, 0.25}, 1);
    m.pnts[3].uv = Interval(0, 1);
    Del d(m, Sel<DArPntICell, int>({0}));
    ASSERT_EQ(d.elems.Count(), 1);
    ASSERT_EQ(d.uvNames.Count(), 2);
    int found = 0;
    for (int i = 0; i < d.pnts.Count(); ++i)
        if (d.pnts.Pos(i) == V3(3, 0, 0)) {
            ASSERT_EQ(d.pnts[i].uv.count, 1);
            const int map = d.pnts.uvs[d.pnts[i].uv.start].map;
            ASSERT_GE(map, 0);
            ASSERT_LT(map, d.uvNames.Count());
            EXPECT_STREQ(d.uvNames[map]->GetString(), "b");
            ++found;
        }
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(d.IsValidPnts());
}

}  // namespace DeleteNurbsTest
