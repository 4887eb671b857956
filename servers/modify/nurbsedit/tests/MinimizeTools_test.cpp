// "Minimize" and "Minimize Edge": "Angle" held to 15 degrees at most and at
// least 0 or 1 degree, "Threshold" to 1e-5 at least, the controls hidden
// with their switch, two coplanar quads written back as one, and Minimize
// Edge keeping its result without a zone.

#include <gtest/gtest.h>

#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace MinimizeToolsTest {

namespace {

using namespace lwwritetest;
constexpr double kDeg = 0.017453292519943295;

class MinimizeToolsTest : public NurbsEditToolsTest {};

double GetD(void* (*get)(void*, uint32_t), uint32_t vid) {
    const double* v = static_cast<const double*>(get(nullptr, vid));
    return v ? *v : -99;
}

}  // namespace

TEST_F(MinimizeToolsTest, AngleAndThresholdHeld) {
    Activate(MinimizeActivate);
    const struct {
        int (*set)(void*, uint32_t, void*);
        void* (*get)(void*, uint32_t);
        double typed, kept;
    } rows[] = {{SetMinimize, GetMinimize, 20, 15},
                {SetMinimize, GetMinimize, 0.5, 0.5},
                {SetMinimizeEdge, GetMinimizeEdge, 0.5, 1},
                {SetMinimizeEdge, GetMinimizeEdge, 20, 15}};
    for (const auto& r : rows) {
        double v = r.typed * kDeg;
        EXPECT_EQ(r.set(nullptr, kMinimizeCtlAngle, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_NEAR(GetD(r.get, kMinimizeCtlAngle), r.kept * kDeg, 1e-12) << r.typed;
    }
    double zero = 0;
    SetMinimize(nullptr, kMinimizeCtlThresh, &zero);
    EXPECT_EQ(GetD(GetMinimize, kMinimizeCtlThresh), 9.999999747378752e-06);
    int off = 0;
    SetMinimize(nullptr, kMinimizeCtlPoints, &off);
    EXPECT_EQ(GetMinimize(nullptr, kMinimizeCtlAngle), nullptr);
    EXPECT_EQ(GetMinimize(nullptr, kMinimizeCtlShowPnts), nullptr);
    EXPECT_EQ(GetMinimize(nullptr, 0x8000), nullptr);
}

TEST_F(MinimizeToolsTest, CoplanarQuadsWrittenAsOne) {
    Activate(MinimizeActivate);
    Model m;
    std::vector<int> p;
    for (V3 v : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0)})
        p.push_back(HostPnt(m, m_mesh, v));
    Quad4(m, p[0], p[1], p[2], p[3]);
    Quad4(m, p[1], p[4], p[5], p[2]);
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_FACE), 1);
    End();

    Activate(MinimizeEdgeActivate);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(MinimizeEdge_lw_plugin.result.Get(), nullptr);
    End();
}

}  // namespace MinimizeToolsTest
