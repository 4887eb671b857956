// The debug drawing of a watched secant foot run: on its last pass the probe
// rays as arrows seen from any side, the aimed-at point with its coefficient,
// crosses at the new window's ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "data_structures/cell/ValueCells.h"
#include "geometry/intersect/SegSecantFoot.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "options/GlobalOpt.h"
#include "tools/framework/RecordVpt.h"

namespace SegSecantFootDrawTest {

namespace {

using V3 = Vec3<double>;
using CutD = Cut<double, V3>;
using Seg = BaseSeg<double>;

// A cubic spline through eight points that bend in space.
std::unique_ptr<BSplineSegment<double>> Wave() {
    auto s = std::make_unique<BSplineSegment<double>>();
    s->AllocP(8);
    for (int i = 0; i < 8; ++i)
        s->PM(i).AllocCp(V3(i, 2.5 * std::sin(1.1 * i), 0.8 * std::cos(0.6 * i)));
    s->AllocDefKnot(false);
    s->RefreshBox();
    return s;
}

TEST(IterateSecantSegRangePntDraw, LastPassShowsArrowsTheAimAndTheWindow) {
    auto s = Wave();
    const V3 target(4.3, 0.5, 0.2);
    const Range<double> whole(s->StartT(), s->EndT());
    NurbsDebugOpt opt;
    opt.At<IntCell>(NurbsDebugOpt::kIterMaxCnt)->m_val = 1;
    RecordVpt vpt;
    IterPntDebug<double, V3> dbg;
    dbg.opt = &opt;
    dbg.vpt = &vpt;

    // Not watched: nothing drawn.
    CutD cut;
    IterateSecantSegRangePnt<double, Seg>(cut, *s, target, whole, &dbg);
    EXPECT_TRUE(vpt.prims.empty());

    opt.At<IntCell>(NurbsDebugOpt::kIterSingle)->m_val = 1;
    cut = CutD();
    IterateSecantSegRangePnt<double, Seg>(cut, *s, target, whole, &dbg);
    V3 P;
    s->CalcPnt(P, (whole.low + whole.high) / 2);
    // The upper probe's arrow: its shaft and head twice, from the start point.
    size_t fromP = 0;
    for (const VptPrim& p : vpt.Of(e_VptPrim::Line))
        fromP += p.col == 5 && p.a.Dist(P) < 1e-12;
    EXPECT_GE(fromP, 2u);
    EXPECT_GE(vpt.CountOf(e_VptPrim::Line), size_t(8 + 6));
    // One coefficient label, a non-negative number with three digits.
    const auto texts = vpt.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& t = texts[0];
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[t.size() - 4], '.');
    EXPECT_GE(std::atof(t.c_str()), 0.0);
}

}  // namespace

}  // namespace SegSecantFootDrawTest
