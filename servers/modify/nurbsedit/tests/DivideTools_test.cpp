// "Divide" and "Divide Edge": "Count" 1 or less stored as 2 and held to the
// piece limit, "Distance (aprox)" never negative, the controls by mode, and
// a line cut into the default four pieces on a host mesh.

#include <gtest/gtest.h>

#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace DivideToolsTest {

namespace {

using namespace lwwritetest;

class DivideToolsTest : public NurbsEditToolsTest {};

int GetI(uint32_t vid) {
    const int* v = static_cast<const int*>(GetDivide(nullptr, vid));
    return v ? *v : -99;
}

}  // namespace

TEST_F(DivideToolsTest, CountAndDistanceHeld) {
    Activate(DivideActivate);
    for (const auto& [typed, kept] : {std::pair{1, 2}, {0, 2}, {-5, 2}, {7, 7}, {2000, 1000}}) {
        int v = typed;
        EXPECT_EQ(SetDivide(nullptr, kDivideCtlCount, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(GetI(kDivideCtlCount), kept) << typed;
    }
    EXPECT_EQ(GetDivide(nullptr, kDivideCtlDistance), nullptr) << "Count mode";
    int mode = 3;
    SetDivide(nullptr, kDivideCtlMode, &mode);
    EXPECT_EQ(GetI(kDivideCtlMode), 1);
    EXPECT_EQ(GetDivide(nullptr, kDivideCtlCount), nullptr);
    double d = -1;
    SetDivide(nullptr, kDivideCtlDistance, &d);
    EXPECT_EQ(*static_cast<double*>(GetDivide(nullptr, kDivideCtlDistance)), 0.0);
    EXPECT_EQ(GetDivideEdge(nullptr, 0x8000), nullptr);
}

TEST_F(DivideToolsTest, LineCutIntoFour) {
    Activate(DivideActivate);
    Model m;
    const int a = HostPnt(m, m_mesh, V3(0, 0, 0)), b = HostPnt(m, m_mesh, V3(2, 0, 0));
    Curve(m, {Line(m, a, b)});
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    const auto back = Read();
    ASSERT_EQ(back->elems.Count(), 1);
    EXPECT_EQ(static_cast<const BaseCurve<double>*>(back->elems[0])->SegCount(), 4);
    End();
}

}  // namespace DivideToolsTest
