// "Explode" and "Explode Edge" on a host mesh: two quads sharing an edge
// written back on points of their own, the curve mode wrapping by its four
// items, "Explode to:" hidden while curves are off, and Explode Edge
// writing nothing without a zone.

#include <gtest/gtest.h>

#include <set>

#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace ExplodeToolsTest {

namespace {

using namespace lwwritetest;

// Activates the explode tools on a fake host mesh, writes a small model into it, builds, and then
// checks what the mesh holds or what the panel reports. SetI and GetI go through the same panel
// functions the host calls. Activation comes first in each test, because it resets the tool and
// fills the record that Build and End use.
class ExplodeToolsTest : public NurbsEditToolsTest {};

int SetI(uint32_t vid, int v) {
    return SetExplode(&Explode_lw_plugin, vid, &v);
}
int GetI(uint32_t vid) {
    const int* v = static_cast<const int*>(GetExplode(&Explode_lw_plugin, vid));
    // Stands for a null answer, a control without a value; it lies outside the modes 0 to 3.
    return v ? *v : -99;
}

}  // namespace

TEST_F(ExplodeToolsTest, QuadsSharingAnEdgePartThere) {
    Activate(ExplodeActivate);
    Model m;
    std::vector<int> p;
    for (V3 v : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0)})
        p.push_back(HostPnt(m, m_mesh, v));
    Quad4(m, p[0], p[1], p[2], p[3]);
    Quad4(m, p[1], p[4], p[5], p[2]);
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    ASSERT_EQ(Count(HOST_ID_FACE), 2);
    // Two quads have 8 corners. Sharing two points they would use only 6 different vertices, so 8
    // in the set shows that each corner has its own.
    std::set<st_GCoreVertex*> used;
    size_t corners = 0;
    for (st_GCorePolygon* pol : m_mesh.Pols())
        for (st_GCoreVertex* v : m_mesh.PolOf(pol)->pnts) {
            used.insert(v);
            ++corners;
        }
    EXPECT_EQ(corners, 8u);
    EXPECT_EQ(used.size(), 8u) << "no corner shared any more";
    End();
}

TEST_F(ExplodeToolsTest, CurveModeWrapsAndHidesWithCurvesOff) {
    Activate(ExplodeActivate);
    // With four items, -1 wraps to the last, 3, and 4 wraps to the first, 0.
    EXPECT_EQ(SetI(kExplodeCtlTo, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetI(kExplodeCtlTo), 3);
    SetI(kExplodeCtlTo, 4);
    EXPECT_EQ(GetI(kExplodeCtlTo), 0);
    SetI(kExplodeCtlCurves, 0);
    EXPECT_EQ(GetI(kExplodeCtlTo), -99);
    EXPECT_EQ(GetI(kExplodeCtlSurfaces), 1);
    EXPECT_EQ(GetExplode(nullptr, 0x8000), nullptr);
}

TEST_F(ExplodeToolsTest, EdgeToolWithoutZoneWritesNothing) {
    Activate(EdgeExplodeActivate);
    Model m;
    const int a = HostPnt(m, m_mesh, V3(0, 0, 0)), b = HostPnt(m, m_mesh, V3(1, 0, 0));
    const int c = HostPnt(m, m_mesh, V3(2, 1, 0));
    Curve(m, {Line(m, a, b), Line(m, b, c)});
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(EdgeExplode_lw_plugin.result.Get(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 1);
    // Picks both segments, so the same two-line curve now splits in two.
    EdgeExplodeSelectAllEditToolFnc(nullptr, 0x8000);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 2) << "Segments: each picked segment a curve of its own";
    End();
}

}  // namespace ExplodeToolsTest
