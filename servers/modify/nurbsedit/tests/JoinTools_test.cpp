// "Join" and "Join Edge" on a host mesh: two crossing lines become four, a
// Join Edge without exactly one zone writes nothing, the panels' controls
// by the switches, "Custom" with "Value" 0 showing the default tolerance,
// and other interface versions refused.

#include <gtest/gtest.h>

#include "data_structures/cell/EnumCells.h"
#include "modify/edit/JoinNurbs.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace JoinToolsTest {

namespace {

using namespace lwwritetest;

class JoinToolsTest : public NurbsEditToolsTest {};

int SetI(uint32_t vid, int v) {
    return SetJoin(&Join_lw_plugin, vid, &v);
}

}  // namespace

TEST_F(JoinToolsTest, CrossingLinesBecomeFourCurves) {
    Activate(JoinActivate);
    Model m;
    const int a = HostPnt(m, m_mesh, V3(-1, 0, 0)), b = HostPnt(m, m_mesh, V3(1, 0, 0));
    const int c = HostPnt(m, m_mesh, V3(0, -1, 0)), d = HostPnt(m, m_mesh, V3(0, 1, 0));
    Curve(m, {Line(m, a, b)});
    Curve(m, {Line(m, c, d)});
    Write(m);
    EXPECT_EQ(m_rec.test(m_rec.instance), HOST_TOOL_TEST_UPDATE);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 4);
    ASSERT_NE(Join_lw_plugin.result.Get(), nullptr);
    EXPECT_NE(dynamic_cast<const JoinNurbs<double>*>(Join_lw_plugin.result.Get()), nullptr);
    End();
}

TEST_F(JoinToolsTest, JoinEdgeWithoutOneZoneWritesNothing) {
    Activate(EdgeJoinActivate);
    Model m;
    const int a = HostPnt(m, m_mesh, V3(0, 0, 0)), b = HostPnt(m, m_mesh, V3(1, 0, 0));
    const int c = HostPnt(m, m_mesh, V3(2, 1, 0));
    Curve(m, {Line(m, a, b)});
    Curve(m, {Line(m, b, c)});
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(EdgeJoin_lw_plugin.result.Get(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 2);
    // Select all makes one zone of every edge: the two curves chain.
    EdgeJoinSelectAllEditToolFnc(nullptr, 0x8000);
    ASSERT_EQ(EdgeJoin_lw_plugin.tool.Get()->Group(0).Count(), 1);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 1);
    End();
}

// Off switches hide their controls; the thresholds wrap; "Value" shows the
// tolerance the join runs with, so "Custom" with 0 shows the default.
TEST_F(JoinToolsTest, PanelControlsFollowTheSwitches) {
    Activate(JoinActivate);
    EXPECT_EQ(GetJoin(nullptr, 0x8000), nullptr) << "Join has no Select All";
    EXPECT_EQ(SetI(kJoinCtlThresh, 3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*static_cast<int*>(GetJoin(nullptr, kJoinCtlThresh)), 1);
    double zero = 0;
    EXPECT_EQ(SetJoin(nullptr, kJoinCtlValue, &zero), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*static_cast<double*>(GetJoin(nullptr, kJoinCtlValue)), 9.999999747378752e-06);
    double v = 0.25;
    SetJoin(nullptr, kJoinCtlValue, &v);
    EXPECT_EQ(*static_cast<double*>(GetJoin(nullptr, kJoinCtlValue)), 0.25);
    SetI(kJoinCtlThresh, 0);
    EXPECT_EQ(*static_cast<double*>(GetJoin(nullptr, kJoinCtlValue)), 9.999999747378752e-06);

    SetI(kJoinCtlCurves, 0);
    EXPECT_EQ(GetJoin(nullptr, kJoinCtlMergeSeg), nullptr);
    EXPECT_EQ(GetJoin(nullptr, kJoinCtlIntCur), nullptr);
    EXPECT_NE(GetJoin(nullptr, kJoinCtlMergePnt), nullptr);
    SetI(kJoinCtlSurfaces, 0);
    EXPECT_EQ(GetJoin(nullptr, kJoinCtlMergePnt), nullptr);
    EXPECT_EQ(GetJoin(nullptr, kJoinCtlThresh), nullptr);
    EXPECT_EQ(GetJoin(nullptr, kJoinCtlMergeSur), nullptr);
    EXPECT_NE(GetJoin(nullptr, kJoinCtlSurfaces), nullptr);
    EXPECT_EQ(SetI(0x8099, 1), HOST_XSET_REFUSED);
}

TEST_F(JoinToolsTest, OtherVersionsAreRefused) {
    LWMeshEditTool rec{};
    LWToolFuncs funcs{};
    rec.tool = &funcs;
    EXPECT_EQ(JoinActivate(3, FakeMeshEdit::Global(), &rec, nullptr), HOST_AFUNC_BADVERSION);
    EXPECT_EQ(EdgeJoinActivate(5, FakeMeshEdit::Global(), &rec, nullptr), HOST_AFUNC_BADVERSION);
}

}  // namespace JoinToolsTest
