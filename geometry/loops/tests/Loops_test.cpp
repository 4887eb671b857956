// The region loop records: copies of a loop are unlinked, and every read by
// index is checked.

#include "geometry/loops/Loops.h"

#include <gtest/gtest.h>

#include <memory>

namespace LoopsTest {

namespace {

// Branch k of the new loop names source first + k and has its reversed flag set from k % 2, so
// MakeLoop(2, 3) names sources 3 and 4. The caller owns the loop until it is handed to a container
// or a unique_ptr.
Loop<double>* MakeLoop(int n, int first) {
    auto* l = new Loop<double>();
    for (int k = 0; k < n; ++k) {
        LoopBranch<double> b;
        b.index = first + k;
        b.reversed = e_FwdRev(k % 2);
        b.length = 1.5;
        l->branches.Add(b, n);
    }
    l->length = 1.5 * n;
    return l;
}

TEST(Loop, CopyKeepsTheShapeAndDropsTheLinks) {
    std::unique_ptr<Loop<double>> l(MakeLoop(3, 0));
    // Each field gets a value other than -1, so the -1 the copy shows for index, prev and next
    // can't have come from here.
    l->index = 4;
    l->prev = 2;
    l->next = 7;
    l->open = 1;
    l->group = 5;
    l->pos = Interval(10, 6);
    l->depth = Range<double>(-1, 2);
    l->orient = 1;
    const Loop<double> c(*l);
    EXPECT_EQ(c.index, -1);
    EXPECT_EQ(c.prev, -1);
    EXPECT_EQ(c.next, -1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_TRUE(c.IsOpen());
    EXPECT_EQ(c.length, 4.5);
    EXPECT_EQ(c.group, 5);
    EXPECT_EQ(c.pos, Interval(10, 6));
    EXPECT_EQ(c.depth, Range<double>(-1, 2));
    EXPECT_EQ(c.Orientation(), 1);
    // The assertion stops the test on null, since the next line dereferences the branch.
    ASSERT_NE(c.Branch(1), nullptr);
    EXPECT_EQ(c.Branch(1)->reversed, e_FwdRev(1));
    EXPECT_EQ(c.Branch(3), nullptr);
    EXPECT_EQ(c.Branch(-1), nullptr);
}

TEST(Loops, ReadsByIndexAreChecked) {
    Loops<double> s;
    for (int k = 0; k < 4; ++k) {
        SrcBranch<double> b;
        b.index = k;
        // Flags sit on source 2 alone, so reading them back shows that the lookup reached that
        // very source: loop 0 starts at source 1, and its Branch(1) names source 2.
        b.flags = k == 2 ? (f_SrcBranch_OnAcw | f_SrcBranch_Parallel) : 0;
        s.branches.Add(b, 4);
    }
    s.loops.Add(MakeLoop(2, 1), 2);
    Loop<double>* bad = MakeLoop(2, 3);  // its second branch names no source
    // Start 2 with count 5 would end at 7, and there are four positions, so PosRun(1) answers the
    // empty run (-1, 0).
    bad->pos = Interval(2, 5);           // beyond the positions
    s.loops.Add(bad, 2);
    for (int k = 0; k < 4; ++k)
        s.positions.Add(Vec2<double>(k, 0), 4);
    // The run 0 + 4 ends exactly at the position count, the longest one that must still be
    // accepted.
    s.loops[0]->pos = Interval(0, 4);

    EXPECT_EQ(s.LoopCount(), 2);
    EXPECT_EQ(s.LoopAt(2), nullptr);
    EXPECT_EQ(s.LoopAt(-1), nullptr);
    const SrcBranch<double>* b = s.SrcBranchOf(*s.LoopAt(0)->Branch(1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->index, 2);
    EXPECT_EQ(b->flags, f_SrcBranch_OnAcw | f_SrcBranch_Parallel);
    EXPECT_EQ(s.SrcBranchOf(*s.LoopAt(1)->Branch(1)), nullptr);
    EXPECT_EQ(s.PosRun(0), Interval(0, 4));
    EXPECT_EQ(s.PosRun(1), Interval(-1, 0));
    EXPECT_EQ(s.PosRun(9), Interval(-1, 0));
}

TEST(Loops, OwnsItsSourceAndThreadBuffersAreReachable) {
    struct Src : LoopsSrcObj<double> {
        bool* gone;
        explicit Src(bool* g) : gone(g) {}
        ~Src() override { *gone = true; }
    };
    // The flag is declared outside the block because the source's destructor writes to it when s
    // goes.
    bool gone = false;
    {
        Loops<double> s;
        s.source = new Src(&gone);
    }
    EXPECT_TRUE(gone);
    // All three buffers are held at once, and the sum of 3 below holds only if each one starts
    // empty.
    auto a = Loops<double>::PtBranchIBuff_GetScopeSL();
    auto b = Loops<double>::PntBpIntrBuff_GetScopeSL();
    auto c = Loop<double>::LoopBranchBuff_GetScopeSL();
    a->Buff().Add(3, 4);
    b->Buff().Add(Interval(0, 1), 4);
    c->Buff().Add(LoopBranch<double>(), 4);
    EXPECT_EQ(a->Buff().Count() + b->Buff().Count() + c->Buff().Count(), 3);
}

}  // namespace

}  // namespace LoopsTest
