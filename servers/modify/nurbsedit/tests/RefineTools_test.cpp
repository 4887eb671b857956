// "Refine" and "Refine Edge": "Max Angle" held to 1 .. 180 degrees, the
// modes wrapped, "Manual Mode" held back while "Adaptive", the level
// buttons, a model of faces left alone, and a curve picked by Select All in
// Refine Edge refined by the angle.

#include <gtest/gtest.h>

#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace RefineToolsTest {

namespace {

using namespace lwwritetest;
// Drives the Refine and Refine Edge tools by the calls a panel makes: activate, set and get
// controls, build, end. The first test checks only options, where a null from a get function means
// the control shows no value. The second writes a model into the mesh, builds, and counts what the
// mesh then holds. The tools take angles in radians, so degrees are multiplied by this factor.
constexpr double kDeg = 0.017453292519943295;

class RefineToolsTest : public NurbsEditToolsTest {};

// A control without a value reads as -99, outside all the angles expected here, so the comparison
// fails instead of a null being dereferenced.
double GetD(void* (*get)(void*, uint32_t), uint32_t vid) {
    const double* v = static_cast<const double*>(get(nullptr, vid));
    return v ? *v : -99;
}
int GetI(void* (*get)(void*, uint32_t), uint32_t vid) {
    const int* v = static_cast<const int*>(get(nullptr, vid));
    return v ? *v : -99;
}

}  // namespace

TEST_F(RefineToolsTest, AngleHeldAndModesWrapped) {
    Activate(RefineActivate);
    for (const auto& [typed, kept] : {std::pair{0.5, 1.0}, {200.0, 180.0}, {20.0, 20.0}}) {
        double v = typed * kDeg;
        // An angle out of range is corrected and accepted, not refused: 0.5 is stored as 1 and 200
        // as 180, and the answer is the same as for 20.
        EXPECT_EQ(SetRefine(nullptr, kRefineCtlAngle, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_NEAR(GetD(GetRefine, kRefineCtlAngle), kept * kDeg, 1e-12) << typed;
    }
    // The button writes the option that the angle control reads, so the 20 degrees left by the
    // loop become 5.
    Btn_RefineSetLevelHigh(nullptr, 0);
    EXPECT_NEAR(GetD(GetRefine, kRefineCtlAngle), 5 * kDeg, 1e-12);
    int one = 1;
    EXPECT_EQ(SetRefine(nullptr, kRefineCtlNormalize, &one), HOST_XSET_REFUSED);
    EXPECT_EQ(GetRefine(nullptr, kRefineCtlNormalize), nullptr);
    int off = 0;
    SetRefine(nullptr, kRefineCtlShowKnots, &off);
    EXPECT_EQ(GetRefine(nullptr, kRefineCtlShowKnotsVal), nullptr);

    Activate(EdgeRefineActivate);
    int three = 3;
    SetEdgeRefine(nullptr, kEdgeRefineCtlMode, &three);
    EXPECT_EQ(GetI(GetEdgeRefine, kEdgeRefineCtlMode), 1) << "3 wraps to Adaptive";
    EXPECT_EQ(GetEdgeRefine(nullptr, kEdgeRefineCtlManual), nullptr) << "no tool, and Adaptive";
    int zero = 0;
    SetEdgeRefine(nullptr, kEdgeRefineCtlMode, &zero);
    EXPECT_EQ(GetEdgeRefine(nullptr, kEdgeRefineCtlAngle), nullptr) << "the angle is Adaptive's";
}

TEST_F(RefineToolsTest, FacesAreLeftAloneAndAPickedCurveIsRefined) {
    Activate(RefineActivate);
    Model m;
    std::vector<int> p;
    for (V3 v : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        p.push_back(HostPnt(m, m_mesh, v));
    // A polygon, not a curve or surface, so the build must neither remove the face nor turn it
    // into a surface.
    Quad4(m, p[0], p[1], p[2], p[3]);
    Write(m);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_FACE), 1);
    EXPECT_EQ(Count(HOST_ID_QSUR), 0);
    End();

    // Refine Edge picks curve segments and surface edges: Select All makes a
    // zone of the curve's segment, whose knots "Adaptive" computes.
    Activate(EdgeRefineActivate);
    Model c;
    std::vector<int> q;
    for (V3 v : {V3(0, 0, 0), V3(1, 2, 0), V3(2, -2, 0), V3(3, 0, 0)})
        q.push_back(HostPnt(c, m_mesh, v));
    // A cubic over 4 points needs 4 + 3 + 1 = 8 knots. These have no interior knot, so whatever is
    // found beyond 4 points was added by the refinement.
    Curve(c, {Seg<BSplineSegment<double>>(c, q, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}))});
    Write(c);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(EdgeRefine_lw_plugin.result.Get(), nullptr) << "no zone: nothing";
    EdgeRefineSelectAllEditToolFnc(nullptr, 0x8000);
    ASSERT_EQ(EdgeRefine_lw_plugin.tool.Get()->Group(0).Count(), 1);
    // The zone now exists, so the same build that gave no result before must give one.
    ASSERT_EQ(Build(), nullptr);
    ASSERT_NE(EdgeRefine_lw_plugin.result.Get(), nullptr);
    EXPECT_EQ(Count(HOST_ID_CUR2), 1);
    const auto back = Read();
    int curves = 0;
    for (const Element<double>* e : back->elems)
        if (const auto* k = dynamic_cast<const BaseCurve<double>*>(e)) {
            ++curves;
            EXPECT_GT(k->SegAt(0)->Count(), 4) << "knots were inserted";
        }
    EXPECT_EQ(curves, 1);
    End();
}

}  // namespace RefineToolsTest
