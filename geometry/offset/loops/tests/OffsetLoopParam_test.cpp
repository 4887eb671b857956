// Sample offsets of region-loop segments: per-edge runs and wall widths.
#include <memory>
#include <vector>

#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "geometry/offset/loops/OffsetLoopParam.h"

#include <gtest/gtest.h>

namespace OffsetLoopParamTest {

namespace {

using namespace offtest;
using OS = OSeg<double>;

std::unique_ptr<OS> OverSpline() {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, 2));
    return Over(*s);
}

TEST(DualOffsetLoopParam, WidthBySideAndParallelBits) {
    struct Case {
        int32_t src, loop, selector;
        double width;
    };
    // w1 = 4, w2 = 6.
    const Case cases[] = {
        {6, 0, 1, 4},      // both sides: the selector picks
        {6, 0, 0, 6},      //
        {6 | 8, 8, 1, 4},  // parallel bits do not matter then
        {4, 0, 0, 2},      // only clockwise: half of w1
        {4, 8, 0, 4},      // loop branch parallel: w1
        {4 | 8, 0, 0, 0},  // source parallel only: nothing
        {2, 0, 0, 3},      // anticlockwise: half of w2
        {2, 8, 1, 6},      //
        {2 | 8, 0, 1, 0},  //
        {0, 0, 0, 3},      // no side bits: as anticlockwise
        {1 | 2, 0, 0, 3},  // the scratch bit takes no part
    };
    for (const Case& c : cases) {
        DualOffsetLoopParam<double> p(c.selector, 4, 6);
        SrcBranch<double> sb;
        sb.flags = c.src;
        LoopBranch<double> lb;
        lb.loopFlags = c.loop;
        EXPECT_EQ(p.CalcWidth(lb, sb), c.width) << c.src << " " << c.loop << " " << c.selector;
        auto o = OverSpline();
        const OffsetLoopParam<double>& base = p;
        base.CalcAllocOsegOIso(*o, lb, sb);
        EXPECT_EQ(Offsets(*o), std::vector<double>(3, c.width));
    }
}

TEST(EdgOffsetLoopParam, TakesTheRunOfTheSourceBranch) {
    ArrIntrArr<double> vals;
    vals.AddIntr2Item(1, 2, 8, 4);  // branch 0: two values
    for (double v : {3.0, 4.0, 5.0})
        vals.arr.Add(v, 8);
    vals.intr.Add(Interval(2, 3), 4);  // branch 1: one per sample
    EdgOffsetLoopParam<double> p(vals, e_OIso_RevNeg);
    SrcBranch<double> sb;
    LoopBranch<double> lb;
    struct Case {
        int index;
        std::vector<double> out;
    };
    const Case cases[] = {
        {1, {-5, -4, -3}},
        {0, {-1, -1, -1}},  // fewer values than samples: the first
        {7, {-0.0, -0.0, -0.0}},
        {-1, {-0.0, -0.0, -0.0}},  // no run: nothing
    };
    for (const Case& c : cases) {
        lb.index = c.index;
        auto o = OverSpline();
        p.CalcAllocOsegOIso(*o, lb, sb);
        EXPECT_EQ(Offsets(*o), c.out) << c.index;
    }
}

}  // namespace

}  // namespace OffsetLoopParamTest
