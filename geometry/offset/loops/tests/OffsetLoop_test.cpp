// Offset loop construction: from a curve (one offset or one per segment),
// from a region loop, from the offset edges of a flat surface and from two
// segments; failed offsets replaced by their valid pieces or dropped.
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <type_traits>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/offset/loops/OffsetLoopParam.h"
#include "geometry/offset/ShaEdg.h"

#include <gtest/gtest.h>

namespace OffsetLoopTest {

namespace {

using namespace oltest;

TEST(OffsetLoopCreate, ClosedSquareInwardsIsARingOfFourOffsetLines) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    // A frame moved off the origin: the loop lives in its coordinates.
    const CSys<double> cs = World(V3(5, -2, 0));
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, true, 1.0, false, 0, 1e-9, cs));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->closed, 1);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(l->Last(), e[3]);
    EXPECT_EQ(e[3]->next.Get(), e[0]) << "ring";
    EXPECT_EQ(e[0]->prev.Get(), e[3]);
    const V3 in[4] = {V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0), V3(1, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(e[i]->offset.IsNull());
        const Seg& off = *e[i]->offset;
        EXPECT_TRUE(off.IsLSEG());
        EXPECT_EQ(e[i]->kind, e_OSegKind_Offset);
        EXPECT_EQ(e[i]->side, 1);
        EXPECT_EQ(off.id, i);
        EXPECT_EQ(off.flags, 0x10u);
        V3 a;
        chain[i]->CalcCp(a, 0);
        ExpectNearV(Cp(off, 0), a - V3(5, -2, 0) + in[i], 1e-12);
    }
}

TEST(OffsetLoopCreate, PerSegmentOffsetsAndMissingValues) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(0, 3, 0)}, false);
    DynamicArray<double> d;
    d.Add(1, 2);
    d.Add(0, 2);  // the third segment has no value: 0
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, d, false, 0, 1e-9, World()));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->closed, 0);
    EXPECT_EQ(Kinds(*l), (std::vector<int>{e_OSegKind_Offset, e_OSegKind_Copy, e_OSegKind_Copy}));
    const auto e = Elems(*l);
    ExpectNearV(Cp(*e[0]->offset, 0), V3(0, 1, 0));
    ExpectNearV(Cp(*e[1]->offset, 0), V3(4, 0, 0));
    EXPECT_EQ(e[2]->next.Get(), nullptr);
}

TEST(OffsetLoopCreate, ArcOffsetInwardsBeyondItsRadiusIsDropped) {
    // A line, then an anticlockwise quarter arc of radius 1; offset 2 to the
    // left goes past the arc's centre.
    Container<Seg> chain;
    chain.Add(new LineSegment<double>(V3(-3, -1, 0), V3(0, -1, 0)), 2);
    chain.Add(MakeArc(V3(0, 0, 0), 1, -std::numbers::pi / 2, std::numbers::pi / 2), 2);
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, 2.0, false, 0, 1e-9, World()));
    ASSERT_NE(l, nullptr);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->offset->id, 0);
    // The arc first: the chain goes on with the line as its first element.
    Container<Seg> rev;
    rev.Add(MakeArc(V3(0, 0, 0), 1, -std::numbers::pi / 2, std::numbers::pi / 2), 2);
    rev.Add(new LineSegment<double>(V3(1, 0, 0), V3(1, 3, 0)), 2);
    for (bool closed : {false, true}) {
        l.reset(OLoop::CreateFromCur(rev, closed, 2.0, false, 0, 1e-9, World()));
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->Count(), 1);
        EXPECT_EQ(l->First()->offset->id, 1);
        EXPECT_EQ(l->First()->next.Get(), closed ? l->First() : nullptr);
    }
    // Nothing left, or nothing given: no loop.
    Container<Seg> arcOnly, none;
    arcOnly.Add(MakeArc(V3(0, 0, 0), 1, 0, 1), 1);
    EXPECT_EQ(OLoop::CreateFromCur(arcOnly, false, 2.0, false, 0, 1e-9, World()), nullptr);
    EXPECT_EQ(OLoop::CreateFromCur(none, true, 2.0, false, 0, 1e-9, World()), nullptr);
}

// A hairpin whose offset turns over in its middle, between two lines.
void Hairpin(Container<Seg>& chain) {
    chain.Add(new LineSegment<double>(V3(-3, 0, 0), V3(0, 0, 0)), 3);
    chain.Add(MakeSpline({V3(0, 0, 0), V3(3, 0, 0), V3(6, 0, 0), V3(7, 1, 0), V3(6, 2, 0), V3(3, 2, 0),
                          V3(0, 2, 0)}),
              3);
    chain.Add(new LineSegment<double>(V3(0, 2, 0), V3(-3, 2, 0)), 3);
}

TEST(OffsetLoopCreate, InvertedMiddleLeavesTwoPiecesBetweenTheSameNeighbours) {
    Container<Seg> chain;
    Hairpin(chain);
    for (bool fixTan : {false, true}) {
        std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, 1.5, fixTan, 0, 1e-9, World()));
        ASSERT_NE(l, nullptr);
        const auto e = Elems(*l);
        ASSERT_EQ(e.size(), 4u) << fixTan;
        const int ids[4] = {0, 1, 1, 2};
        for (int i = 0; i < 4; ++i) {
            ASSERT_FALSE(e[i]->offset.IsNull()) << i;
            EXPECT_EQ(e[i]->offset->id, ids[i]) << i;
            EXPECT_EQ(e[i]->offset->flags, 0x10u);
        }
        // The pieces come in order along the source and each offset starts
        // 1.5 from where its base starts.
        EXPECT_LT(e[1]->base->EndT(), e[2]->base->StartT());
        for (int i = 1; i <= 2; ++i) {
            V3 b;
            e[i]->base->CalcPnt(b, e[i]->base->StartT());
            EXPECT_NEAR((Cp(*e[i]->offset, 0) - b).Length(), 1.5, 1e-9) << i;
        }
    }
}

TEST(OffsetLoopCreate, FromTwoSegments) {
    LineSegment<double> a(V3(0, 0, 0), V3(5, 0, 0)), b(V3(5, 0, 0), V3(5, 5, 0));
    a.id = 7;
    a.flags = 0x1000;
    OLoop l(World(), false);
    EXPECT_TRUE(l.AllocFrom2Seg(a, b, 1, -2, 0, 1e-9));
    const auto e = Elems(l);
    ASSERT_EQ(e.size(), 2u);
    ExpectNearV(Cp(*e[0]->offset, 0), V3(0, 1, 0));
    ExpectNearV(Cp(*e[1]->offset, 0), V3(7, 0, 0));
    EXPECT_EQ(e[0]->offset->id, 7) << "id and flags untouched";
    EXPECT_EQ(e[0]->offset->flags, 0x1000u);
    EXPECT_FALSE(l.AllocFrom2Seg(a, b, 1, 1, 0, 1e-9)) << "only on an empty loop";
    EXPECT_EQ(l.Count(), 2);

    // A failed offset stays in the chain without one.
    std::unique_ptr<Seg> arc(MakeArc(V3(0, 0, 0), 1, 0, 1));
    OLoop f(World(), false);
    EXPECT_FALSE(f.AllocFrom2Seg(*arc, b, 3, 1, 0, 1e-9));
    const auto fe = Elems(f);
    ASSERT_EQ(fe.size(), 2u);
    EXPECT_TRUE(fe[0]->offset.IsNull());
    EXPECT_FALSE(fe[1]->offset.IsNull());
}

TEST(OffsetLoopDivInv, WhatFollowsAReplacedElement) {
    std::unique_ptr<Seg> arc(MakeArc(V3(0, 0, 0), 1, 0, 1));
    LineSegment<double> line(V3(0, 0, 0), V3(5, 0, 0));
    // No pieces and no offset: the first element goes, the head follows,
    // and nothing lies before it.
    {
        OLoop l(World(), true);
        l.AllocFrom2Seg(*arc, line, 3, 1, 0, 1e-9);
        OS* second = Elems(l)[1];
        const auto back = l.DivInvOffsetSeg(l.LinkOf(l.First()), false, 1e-9);
        EXPECT_TRUE(back.IsEmpty());
        EXPECT_EQ(l.First(), second);
        EXPECT_EQ(second->next.Get(), second) << "a ring of one";
        EXPECT_EQ(l.Count(), 1);
        // An element that has its offset is left as it is.
        const auto self = l.DivInvOffsetSeg(l.LinkOf(second), false, 1e-9);
        EXPECT_EQ(self.Get(), second);
        EXPECT_EQ(l.Count(), 1);
    }
    // After the first: the link to its predecessor.
    {
        OLoop l(World(), false);
        l.AllocFrom2Seg(line, *arc, 1, 3, 0, 1e-9);
        OS* first = l.First();
        const auto back = l.DivInvOffsetSeg(l.LinkOf(Elems(l)[1]), false, 1e-9);
        EXPECT_EQ(back.Get(), first);
        EXPECT_EQ(first->next.Get(), nullptr);
    }
    // A hairpin first: its two pieces take its place, the last piece is
    // where building goes on.
    {
        std::unique_ptr<Seg> pin(MakeSpline(
            {V3(0, 0, 0), V3(3, 0, 0), V3(6, 0, 0), V3(7, 1, 0), V3(6, 2, 0), V3(3, 2, 0), V3(0, 2, 0)}));
        LineSegment<double> after(V3(0, 2, 0), V3(-3, 2, 0));
        OLoop l(World(), false);
        EXPECT_FALSE(l.AllocFrom2Seg(*pin, after, 1.5, 1.5, 0, 1e-9));
        const auto last = l.DivInvOffsetSeg(l.LinkOf(l.First()), true, 1e-9);
        const auto e = Elems(l);
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(last.Get(), e[1]);
        EXPECT_EQ(l.First(), e[0]);
        EXPECT_TRUE(e[0]->base->StartT() == pin->StartT());
        EXPECT_FALSE(e[0]->offset.IsNull());
        EXPECT_FALSE(e[1]->offset.IsNull());
        EXPECT_TRUE(e[2]->offset->IsLSEG());
    }
}

// Zig-zag splines offset far past their turns. Some pieces fail again and
// are divided anew (a dozen in these rounds): the building ends, every
// element left has its offset, and the pieces lie in order inside their
// source.
TEST(OffsetLoopDivInv, RandomTurnsEndWithValidPiecesInOrder) {
    std::mt19937 rng(1217);
    std::uniform_real_distribution<double> u(0, 1);
    int replaced = 0;
    for (int round = 0; round < 300; ++round) {
        DynamicArray<V3> pts;
        const int n = 5 + int(u(rng) * 12);
        for (int i = 0; i < n; ++i)
            pts.Add(V3(i * (0.5 + u(rng)), (u(rng) - 0.5) * 6, 0), n);
        Container<Seg> chain;
        chain.Add(MakeSpline(pts, 2 + int(u(rng) * 2), false), 1);
        const double d = (u(rng) < 0.5 ? -1 : 1) * (0.1 + 6 * u(rng));
        std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, d, u(rng) < 0.5, 0, 1e-9, World()));
        if (l == nullptr)
            continue;
        const auto e = Elems(*l);
        replaced += e.size() > 1;
        double t = chain[0]->StartT() - 1;
        for (OS* o : e) {
            ASSERT_FALSE(o->offset.IsNull()) << round;
            EXPECT_EQ(o->offset->id, 0);
            EXPECT_GE(o->base->StartT(), chain[0]->StartT());
            EXPECT_LE(o->base->EndT(), chain[0]->EndT());
            EXPECT_GT(o->base->StartT(), t) << round;
            t = o->base->EndT();
        }
    }
    EXPECT_GT(replaced, 5);
}

TEST(OffsetLoopCreate, FromFlatSurfaceEdgesBySideAndDirection) {
    // Two offset edges with both slices: positive (1, 1.5), negative (-2, -2.5).
    DynamicArray<double> values;
    for (double v : {1.0, 1.5, -2.0, -2.5, 0.5, 0.5, -1.0, -1.0})
        values.Add(v, 8);
    Container<ShaEdg<double>> oedgs;
    for (int k = 0; k < 2; ++k) {
        auto* oe = new OEdge<double>(&values);
        oe->index = k;
        oe->base.MoveObj(new LineSegment<double>(V3(0, 2.0 * k, 0), V3(4, 2.0 * k, 0)));
        oe->posOffsets = Interval(4 * k, 2);
        oe->negOffsets = Interval(4 * k + 2, 2);
        oedgs.Add(oe, 2);
    }
    oedgs.Add(new ShaEdg<double>(), 3);  // not an offset edge: skipped
    DynamicArray<FwdEdgI> edgs;
    edgs.Add(FwdEdgI{1, 0}, 4);  // outside the interval
    struct Case {
        e_CwAcw orient;
        int32_t reversed;
        double d0, d1;  // samples along the loop's base
    };
    // Forwards on an anticlockwise surface: the first slice as it is;
    // backwards: the second, reversed and negated.
    const Case cases[] = {{e_CwAcw(1), 0, 1, 1.5},
                          {e_CwAcw(1), 1, 2, 2.5},
                          {e_CwAcw(0), 0, -2, -2.5},
                          {e_CwAcw(0), 1, -1, -1.5}};
    for (const Case& c : cases) {
        DynamicArray<FwdEdgI> use;
        use.Add(FwdEdgI{1, 0}, 4);
        use.Add(FwdEdgI{0, c.reversed}, 4);
        use.Add(FwdEdgI{2, 0}, 4);
        use.Add(FwdEdgI{-1, -1}, 4);
        OLoop l(World(), true);
        l.AllocFromFSur(use, Interval(1, 3), c.orient, oedgs, false, 0, 1e-9);
        ASSERT_EQ(l.Count(), 1) << c.orient << c.reversed;
        const OS& o = *l.First();
        EXPECT_EQ(o.fwdRev, c.reversed);
        EXPECT_EQ(o.offset->id, 1);
        EXPECT_EQ(o.offset->flags, 0x20u);
        ASSERT_EQ(o.isos.Count(), 2);
        EXPECT_EQ(Offsets(o), (std::vector<double>{c.d0, c.d1})) << c.orient << c.reversed;
    }
    // A second call appends after what is there.
    OLoop l(World(), true);
    DynamicArray<FwdEdgI> two;
    two.Add(FwdEdgI{0, 0}, 2);
    two.Add(FwdEdgI{1, 0}, 2);
    l.AllocFromFSur(two, Interval(0, 1), e_CwAcw(1), oedgs, false, 0, 1e-9);
    l.AllocFromFSur(two, Interval(1, 5), e_CwAcw(1), oedgs, false, 0, 1e-9);
    const auto e = Elems(l);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->offset->id, 0);
    EXPECT_EQ(e[1]->offset->id, 1);
    EXPECT_EQ(e[1]->next.Get(), e[0]);
}

// One offset for every branch.
struct FixedParam : OffsetLoopParam<double> {
    explicit FixedParam(double v) : d(v) {}
    void CalcAllocOsegOIso(OS& seg, const LoopBranch<double>&, const SrcBranch<double>&) const override {
        seg.AllocOIsoVal(d);
    }
    double d;
};

TEST(OffsetLoopCreate, FromRegionLoopWithOriginBits) {
    Points<double> table;
    for (const V3& p : {V3(0, 0, 0), V3(6, 0, 0), V3(6, 4, 0), V3(0, 4, 0)})
        table.AddPoint(p, 4);
    DynamicArray<int> idx;
    for (int i : {0, 1, 2, 3})
        idx.Add(i, 4);
    Container<Element<double>> elems;
    elems.Add(new NurbsCurve<double>(table, idx, true), 1);

    // The rectangle walked clockwise: every branch backwards.
    Loops<double> loops;
    for (int k = 0; k < 4; ++k) {
        SrcBranch<double> sb;
        sb.index = k;
        sb.edge = EdgTopo{0, 0, k};
        sb.flags = k == 2 ? (f_SrcBranch_OnAcw | f_SrcBranch_OnCw) : f_SrcBranch_OnCw;
        loops.branches.Add(sb, 4);
    }
    auto* rl = new Loop<double>();
    for (int k = 3; k >= 0; --k) {
        LoopBranch<double> lb;
        lb.index = k;
        lb.edge = EdgTopo{0, 0, k};
        lb.reversed = e_FwdRev(1);
        rl->branches.Add(lb, 4);
    }
    rl->orient = 0;
    loops.loops.Add(rl, 1);
    const FixedParam param(0.5);
    std::unique_ptr<OffsetLoop<double>> l(
        OffsetLoop<double>::CreateFromLoop(elems, param, loops, 0, false, 0, 1e-9, World()));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->closed, 1);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const int k = 3 - i;
        const Seg& off = *e[i]->offset;
        EXPECT_EQ(off.id, k);
        EXPECT_EQ(off.flags, (k == 2 ? 0x290u : 0x90u) | 0x400u) << k;
        EXPECT_EQ(e[i]->fwdRev, 1);
        // Reversed: the base runs from the edge's end to its start.
        std::unique_ptr<Seg> src(elems[0]->CalcEtpSeg(EdgTopo{0, 0, k}));
        V3 end;
        src->CalcCp(end, 1);
        ExpectNearV(Cp(*e[i]->base, 0), end);
    }
    // Clockwise walk, positive width: every offset lies outside.
    EXPECT_NEAR(Cp(*e[0]->offset, 0).x, -0.5, 1e-12);  // edge 3 runs down the left side
    EXPECT_EQ(OffsetLoop<double>::CreateFromLoop(elems, param, loops, 1, false, 0, 1e-9, World()), nullptr);
}

}  // namespace

// The buffer types of the offset loop's scratch accessors.
template <class Acc, class Buff>
constexpr bool kLoopHolds = std::is_same_v<std::invoke_result_t<Acc>, SSlave<SMBuff<Buff>>>;
static_assert(kLoopHolds<decltype(&OffsetLoop<double>::SegBuff_GetScopeSL), Container<BaseSeg<double>>>);
static_assert(kLoopHolds<decltype(&OffsetLoop<double>::Box2Buff_GetScopeSL), DynamicArray<Box2<double>>>);

}  // namespace OffsetLoopTest
