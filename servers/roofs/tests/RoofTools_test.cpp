// The roof tools through their records over a small host mesh: roofs
// written where they were sketched (ridges, rises, corners, closed bodies
// facing out), "add" uniting a roof with the selected block, the extend
// roof replacing the slopes of a roof by a slab, builds that write nothing,
// refused writes that remove nothing, and the panels' stored values.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "architecture/roofs/ExtendRoofObj.h"
#include "servers/roofs/ExtendRoofTool.h"
#include "servers/roofs/RoofBuild.h"
#include "servers/roofs/RoofPanel.h"
#include "servers/roofs/RoofTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/RoofOpt.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace RoofToolsTest {

using V = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

// The tangent is 1 at this slope, so a roof rises by exactly its horizontal run: at a width of 2
// the run from eave to ridge is 1, and so is the rise. The heights expected below rest on this.
constexpr double kQuarterPi = 0.7853981633974483;

// Gives the tests the roof options and two checks on the written mesh. The tools take type and
// slope from the shared option tree when they build, not when they are sketched, so Shape may
// follow Click, and a second Build of one sketch can give a different roof.
class RoofTools : public ToolRecordTest {
protected:
    static RoofOpt& Roof() { return *g_opt->At<RoofOpt>(Opt::kRoof); }
    static void Shape(int type, double slope) {
        Roof().SetType(type);
        Roof().SetSlope(RoofOpt::kSideSlope, slope);
    }

    // Edges of the live faces by host points, each run once each way.
    int OpenEdges() const {
        // Edges are compared by point handle, not by position, so two points at one place count as
        // separate. In a closed body with all faces turned the same way each edge is run once by
        // one face and once backwards by its neighbour: that gives 0, while a lone triangle gives
        // 3.
        std::map<std::pair<st_GCoreVertex*, st_GCoreVertex*>, int> run;
        for (st_GCorePolygon* h : mesh.Pols()) {
            const FakeMeshEdit::Pol* f = mesh.PolOf(h);
            if (f->removed)
                continue;
            // The modulo pairs the last corner with the first; without it the closing edge of each
            // face would be left out.
            for (size_t k = 0; k < f->pnts.size(); ++k)
                ++run[{f->pnts[k], f->pnts[(k + 1) % f->pnts.size()]}];
        }
        int bad = 0;
        for (const auto& [e, n] : run) {
            const auto back = run.find({e.second, e.first});
            // An edge run twice in the same direction counts as bad too, which catches a neighbour
            // turned the wrong way round. The test against end() has to come before back->second
            // is read.
            bad += n != 1 || back == run.end() || back->second != 1 ? 1 : 0;
        }
        return bad;
    }
    // The tolerance takes up the rounding in computed corners such as mitres and apexes.
    bool HasCorner(const V& q) const {
        for (const auto& f : Faces())
            for (const V& p : f)
                if (p.Dist(q) < 1e-9)
                    return true;
        return false;
    }
};

// Three points in the top view, width 2, at 45 degrees: the ridge stands 1
// over the chain; hipped, it stops 1 short of both ends.
TEST_F(RoofTools, LineRoofAlongThreePoints) {
    g_opt->At<LineRoofObjOpt>(Opt::kLineRoof)->At<DblCell>(LineRoofObjOpt::kWidth)->m_val = 2.0;
    // Both roofs go into one mesh, so the face count grows from 7 to 14, and OpenEdges and Volume
    // cover the two together.
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        Shape(type, kQuarterPi);
        auto& line = Activate<st_RoofLineData>(Activate_q_RoofLineTool);
        EXPECT_EQ(Funcs().start, nullptr);
        // The hipped one 10 further along x.
        const double x = 10.0 * type, d = type;
        Click(line.Net(), {V(x, 0, 0), V(x + 4, 0, 0), V(x + 4, 0, 4)});
        EXPECT_EQ(line.Build(mesh.Op()), nullptr);
        // Two legs give four slopes; two ends and one base make seven, whether the ends stand
        // upright or slope.
        EXPECT_EQ(Faces().size(), 7u * (type + 1));
        EXPECT_EQ(OpenEdges(), 0);
        EXPECT_GT(Volume(), 0);
        // The ridge starts at (0, 1, 0) for type 0, where d is 0, and at (11, 1, 0) for type 1,
        // where x is 10 and d is 1.
        EXPECT_TRUE(HasCorner(V(x + d, 1, 0)));
        EXPECT_TRUE(HasCorner(V(x + 4, 1, 0)));
        EXPECT_TRUE(HasCorner(V(x + 4, 1, 4 - d)));
        // The outer eaves run 1 outside the two legs, one along z = -1 and one at x + 5, and meet
        // here.
        EXPECT_TRUE(HasCorner(V(x + 5, 0, -1))) << "the outer eave's mitre";
    }
}

TEST_F(RoofTools, ClosedChainIsARing) {
    Shape(0, kQuarterPi);
    auto& line = Activate<st_RoofLineData>(Activate_q_RoofLineTool);
    Click(line.Net(), {V(0, 0, 0), V(4, 0, 0), V(4, 0, 4), V(0, 0, 4)});
    // Joins the fourth point to the first, which makes a ring 16 long along its middle line. Left
    // open, the chain would have three legs and two end faces.
    line.Net().Close();
    EXPECT_EQ(line.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 9u) << "eight slopes and one base";
    EXPECT_EQ(OpenEdges(), 0);
    // The middle line of 16 times a section of 0.25, a triangle 1 wide and 0.5 high at 45 degrees.
    EXPECT_NEAR(Volume(), 4.0, 1e-9);
}

// A 4 x 2 rectangle hipped at 45 degrees: rise 1, its ridge from 1 to 3
// over the 4-long side; with the orientation turned a pyramid of height 2.
TEST_F(RoofTools, RectRoofHippedAndTurned) {
    Shape(1, kQuarterPi);
    auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
    EXPECT_EQ(Funcs().start, nullptr);
    // The two clicks are opposite corners of the rectangle.
    Click(rect.Rect(), {V(0, 0, 0), V(4, 0, 2)});
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 5u);
    EXPECT_EQ(OpenEdges(), 0);
    EXPECT_TRUE(HasCorner(V(1, 1, 1)));
    EXPECT_TRUE(HasCorner(V(3, 1, 1)));
    // Width 2, length 4, rise 1: the middle prism holds 2 and the two hipped ends 4/3 together, so
    // 10/3 in all.
    EXPECT_NEAR(Volume(), 2 * 1 * (3 * 4 - 2) / 6.0, 1e-9);

    // The tool's orientation goes into the "RectRoof" option.
    Tag* orient = toolpanel::SetTag(Opt::kRectRoof, RectRoofObjOpt::kOrientHV);
    toolpanel::WriteInt(rect.Rect().GetTagM(CsTool::kOrientHV), 1);
    rect.Rect().Refresh();
    g_opt->Refresh();
    EXPECT_EQ(orient->Int(), 1);
    // The second build adds a roof beside the first one instead of replacing it, which is why the
    // volume check below takes 10/3 off.
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(HasCorner(V(2, 2, 1))) << "the apex";
    // A pyramid over the 4 x 2 base with height 2: 8 * 2 / 3 = 16/3.
    EXPECT_NEAR(Volume() - 10.0 / 3, 4 * 2 * 2 / 3.0, 1e-9);
    toolpanel::WriteInt(rect.Rect().GetTagM(CsTool::kOrientHV), 0);
}

TEST_F(RoofTools, NGonRoofOnItsEdges) {
    NGonRoofObjOpt& ngon = *g_opt->At<NGonRoofObjOpt>(Opt::kNGonRoof);
    ngon.SetSides(6);
    // With this setting the sides touch the circle at their middles, so the corners lie outside
    // it: at radius 1 and six sides they are 1 / cos 30, about 1.155, from the centre.
    ngon.SetTipEdge(1);
    Shape(0, kQuarterPi);
    auto& circ = Activate<st_RoofCircleData>(Activate_q_RoofCircleTool);
    Click(circ.Circ(), {V(10, 0, 0), V(11, 0, 0)});
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 7u);
    EXPECT_EQ(OpenEdges(), 0);
    EXPECT_TRUE(HasCorner(V(10, 1, 0))) << "the apex r tan(slope) over the centre";
    const double c = 1 / std::cos(kPi / 6);
    // Corners are counted per face, not per point, and the height test keeps the apex out of the
    // count.
    int corners = 0;
    for (const auto& f : Faces())
        for (const V& p : f)
            corners += std::fabs(p.y) < 1e-12 && std::fabs((p - V(10, 0, 0)).Length() - c) < 1e-9;
    EXPECT_EQ(corners, 6 * 3) << "every base corner (of two triangles and the base) at r / cos 30";
    EXPECT_GT(Volume(), 0);

    // Sides past the limit in the options are cut back at the build.
    ngon.At<IntCell>(NGonRoofObjOpt::kSides)->m_val = 100000;
    // The count of 100000 went straight into the cell and not through SetSides, so it is still too
    // large when this build starts.
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr);
    EXPECT_EQ(ngon.Sides(), NGonRoofObjOpt::kMaxSides);
}

// "add" unites the roof with the selected block it stands on.
TEST_F(RoofTools, AddUnitesTheRoofWithTheSelection) {
    // The block below the ground, its top the roof's base.
    SelectedCube(0, 4, -4);
    // A copy of the handles, taken before the build adds faces, so the loop below looks at the
    // block's own faces only.
    const std::vector<st_GCorePolygon*> cube = mesh.Pols();
    Shape(0, kQuarterPi);
    // Without this switch the roof would be written as a separate body and the block left as it
    // is.
    toolpanel::WriteInt(toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify), 1);
    auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
    Click(rect.Rect(), {V(0, 0, 0), V(4, 0, 4)});
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_EQ(OpenEdges(), 0);
    // The block holds 4 * 4 * 4 = 64 and the roof 16, a triangle 4 wide and 2 high drawn out over
    // 4, so the union is 80.
    EXPECT_NEAR(Volume(), 64 + 4 * 4 * 2 / 2.0, 1e-6);
    int removed = 0;
    for (st_GCorePolygon* f : cube)
        removed += mesh.PolOf(f)->removed ? 1 : 0;
    EXPECT_GT(removed, 0) << "the top face went into the union";
    toolpanel::WriteInt(toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify), 0);
}

TEST_F(RoofTools, BuildsThatWriteNothing) {
    Shape(0, RoofOpt::kMaxSlope);
    auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr) << "nothing placed";
    Click(rect.Rect(), {V(0, 0, 0), V(4, 0, 2)});
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr) << "a vertical roof";
    auto& line = Activate<st_RoofLineData>(Activate_q_RoofLineTool);
    Click(line.Net(), {V(0, 0, 0)});
    // The slope goes back to a buildable one first, so that the single point alone is the reason
    // why nothing is written.
    Shape(0, kQuarterPi);
    EXPECT_EQ(line.Build(mesh.Op()), nullptr) << "one point";
    auto& circ = Activate<st_RoofCircleData>(Activate_q_RoofCircleTool);
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr) << "no circle";
    // One check covers all four builds above, since a face written by any of them would still be
    // listed.
    EXPECT_TRUE(mesh.Pols().empty());

    // A flat roof: its top and its base.
    Shape(0, 0.0);
    // The rectangle sketched above is still held by its tool, so only the slope has changed since
    // the build that wrote nothing.
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 2u);
    // Top and base lie on each other and face opposite ways, so each edge is still run once in
    // both directions.
    EXPECT_EQ(OpenEdges(), 0);
}

TEST_F(RoofTools, RefusedWritesReportAnErrorAndRemoveNothing) {
    SelectedCube(0, 4);
    const std::vector<st_GCorePolygon*> cube = mesh.Pols();
    // Set after the block is made, because from here on the mesh turns new polygons away.
    mesh.refusePolys = true;
    Shape(1, kQuarterPi);
    auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
    Click(rect.Rect(), {V(0, 0, 0), V(4, 0, 2)});
    EXPECT_STREQ(rect.Build(mesh.Op()), kRoofWriteError);
    toolpanel::WriteInt(toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify), 1);
    // The union is the case where the block's faces would be replaced, so a refused write has to
    // leave them standing.
    EXPECT_STREQ(rect.Build(mesh.Op()), kRoofWriteError);
    toolpanel::WriteInt(toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify), 0);
    for (st_GCorePolygon* f : cube)
        EXPECT_FALSE(mesh.PolOf(f)->removed);
}

// ---- the extend roof

class ExtendRoof : public RoofTools {
protected:
    // A 4 x 2 gabled roof at 45 degrees over (0, 0) - (4, 2), all selected.
    void GabledRoof() {
        Shape(0, kQuarterPi);
        auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
        Click(rect.Rect(), {V(0, 0, 0), V(4, 0, 2)});
        // ASSERT_EQ returns from the function it stands in, so this helper has to return void.
        ASSERT_EQ(rect.Build(mesh.Op()), nullptr);
        // Gables and base are selected along with the slopes, so the tool has to pick the slopes
        // out by itself.
        for (st_GCorePolygon* p : mesh.Pols())
            mesh.Select(p, true);
    }
    // A press in the right, top or front view (0 to 2), else in a
    // perspective one.
    int Press(st_ExtendRoofData& rec, int axis, uint32_t flags = 0) {
        // An axis of 0 to 2 gives that port axis and its unit vector, so 1 gives (0, 1, 0); 3 and
        // above give port axis -1 and the slanted view (1, 1, 1). The press goes through the
        // record's function table, and what its down callback returns is handed back.
        HostToolEvent e{};
        e.portAxis = axis < 3 ? axis : -1;
        for (int k = 0; k < 3; ++k)
            e.view[k] = axis < 3 ? (k == axis ? 1 : 0) : 1;
        e.flags = flags;
        return Funcs().down(&rec, &e);
    }
    // Removed faces stay in Pols() and only carry a mark, so the size of that list would not do as
    // a count.
    int Live() const {
        int n = 0;
        for (st_GCorePolygon* p : mesh.Pols())
            n += mesh.PolOf(p)->removed ? 0 : 1;
        return n;
    }
};

TEST_F(ExtendRoof, SlopesBecomeASlabGablesAndBaseStay) {
    GabledRoof();
    const std::vector<st_GCorePolygon*> roof = mesh.Pols();
    auto& ext = Activate<st_ExtendRoofData>(Activate_q_ExtendRoof);
    const LWToolFuncs& f = Funcs();
    EXPECT_EQ(f.count, nullptr);
    EXPECT_EQ(f.handle, nullptr);
    EXPECT_EQ(f.adjust, nullptr);
    EXPECT_EQ(f.up, nullptr);
    EXPECT_NE(f.move, nullptr);
    EXPECT_EQ(ext.Build(mesh.Op()), nullptr) << "nothing before the first press";
    // Two slopes, two gables and the base.
    EXPECT_EQ(Live(), 5);

    EXPECT_EQ(Press(ext, 6), 1);
    EXPECT_EQ(ext.groundView, 1) << "a perspective press takes Top";
    EXPECT_EQ(LastRec().test(&ext), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(ext.Build(mesh.Op()), nullptr);
    int gone = 0;
    for (st_GCorePolygon* p : roof)
        gone += mesh.PolOf(p)->removed ? 1 : 0;
    EXPECT_EQ(gone, 2) << "the two slopes";
    // The slab (with its coplanar strips merged) beside the three faces kept.
    EXPECT_EQ(Live(), 3 + 8);
    double lo = 1e300;
    for (const auto& face : Faces())
        for (const V& p : face)
            lo = std::min(lo, p.y);
    // The eaves lie at height 0; pushed 0.5 further down a 45 degree slope they drop by 0.5 / sqrt
    // 2, about 0.354.
    EXPECT_NEAR(lo, -0.5 / std::sqrt(2.0), 1e-9) << "the eaves pushed out down the slopes";
    // The ridge runs at height 1 over z = 1 from x = 0 to 4, so its end moves out to x = -0.5 and
    // keeps its height.
    EXPECT_TRUE(HasCorner(V(-0.5, 1, 1))) << "the gable edge pushed out";

    // Reset: not started, so a build writes nothing more.
    f.event(&ext, HOST_TOOL_EVENT_RESET);
    EXPECT_FALSE(ext.active);
    // An event code other than reset or drop must not start the tool again.
    f.event(&ext, 7);
    EXPECT_FALSE(ext.active);
}

TEST_F(ExtendRoof, TheFirstPressFixesTheGroundView) {
    GabledRoof();
    auto& ext = Activate<st_ExtendRoofData>(Activate_q_ExtendRoof);
    EXPECT_EQ(Press(ext, 2, HOST_TOOLF_ALTBUTTON), 1);
    EXPECT_EQ(ext.groundView, 2);
    // The alternate button asks for a clone, where the plain press in the test above asks for an
    // update.
    EXPECT_EQ(LastRec().test(&ext), HOST_TOOL_TEST_CLONE);
    Press(ext, 1);
    EXPECT_EQ(ext.groundView, 2) << "kept until a reset";
    // Seen from the front only the slope facing +z looks to the ground.
    const std::vector<st_GCorePolygon*> roof = mesh.Pols();
    EXPECT_EQ(ext.Build(mesh.Op()), nullptr);
    int gone = 0;
    for (st_GCorePolygon* p : roof)
        gone += mesh.PolOf(p)->removed ? 1 : 0;
    // The ridge runs along x, so the slopes face +z and -z and the front view takes one of them;
    // the top view takes both.
    EXPECT_EQ(gone, 1);
    // A drop before the press changes nothing; after it, it resets.
    Funcs().event(&ext, HOST_TOOL_EVENT_DROP);
    EXPECT_FALSE(ext.active);
    Funcs().event(&ext, HOST_TOOL_EVENT_DROP);
    EXPECT_FALSE(ext.active);
    // A move without an event, on a record that has been reset, has to be harmless.
    Funcs().move(&ext, nullptr);
    EXPECT_EQ(Funcs().dirty(&ext), 3);
}

TEST_F(ExtendRoof, ARefusedWriteRemovesNothing) {
    GabledRoof();
    const std::vector<st_GCorePolygon*> roof = mesh.Pols();
    auto& ext = Activate<st_ExtendRoofData>(Activate_q_ExtendRoof);
    Press(ext, 1);
    // Switched on only now: GabledRoof writes faces itself and would fail its own check if they
    // were refused.
    mesh.refusePolys = true;
    EXPECT_STREQ(ext.Build(mesh.Op()), kRoofWriteError);
    for (st_GCorePolygon* p : roof)
        EXPECT_FALSE(mesh.PolOf(p)->removed);
}

// ---- panels

TEST_F(RoofTools, PanelsStoreWrappedChoicesAndHeldValues) {
    auto& rect = Activate<st_RoofRectangleData>(Activate_q_RoofRectangleTool);
    // The setters take an untyped pointer, so each helper passes the address of its own parameter,
    // which lives until the call returns.
    const auto setInt = [&](uint32_t vid, int v) { return SetRoofRectangle(&rect, vid, &v); };
    const auto setDbl = [&](uint32_t vid, double v) { return SetRoofRectangle(&rect, vid, &v); };
    // Types wrap instead of stopping at the ends: with three of them, both 5 and -1 come out as 2.
    EXPECT_EQ(setInt(roofpanel::kCtlRoofType, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Roof().Type(), 2);
    EXPECT_EQ(setInt(roofpanel::kCtlRoofType, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Roof().Type(), 2);
    // Slopes stop at their limits, unlike the types: 2.0 becomes kMaxSlope and -0.1 becomes 0,
    // while a value that is not a number is refused.
    EXPECT_EQ(setDbl(roofpanel::kCtlSideSlope, 2.0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Roof().Slope(RoofOpt::kSideSlope), RoofOpt::kMaxSlope);
    EXPECT_EQ(setDbl(roofpanel::kCtlSideSlope, -0.1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Roof().Slope(RoofOpt::kSideSlope), 0);
    EXPECT_EQ(setDbl(roofpanel::kCtlSideSlope, std::nan("")), HOST_XSET_REFUSED);
    // The end slopes show only for a custom hipped or side roof, and are
    // written whenever a value comes.
    Roof().SetType(0);
    EXPECT_EQ(GetRoofRectangle(&rect, roofpanel::kCtlFrontSlope), nullptr);
    EXPECT_EQ(GetRoofRectangle(&rect, roofpanel::kCtlCustFrontBack), nullptr);
    // The row is hidden at type 0, yet the write is stored; the 0.4 read below, once the row
    // shows, is this one.
    EXPECT_EQ(setDbl(roofpanel::kCtlFrontSlope, 0.4), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Roof().Slope(RoofOpt::kFrontSlope), 0.4);
    Roof().SetType(1);
    EXPECT_EQ(setInt(roofpanel::kCtlCustFrontBack, 1), HOST_XSET_REFRESH_ALL);
    ASSERT_NE(GetRoofRectangle(&rect, roofpanel::kCtlFrontSlope), nullptr);
    EXPECT_EQ(*static_cast<double*>(GetRoofRectangle(&rect, roofpanel::kCtlFrontSlope)), 0.4);
    EXPECT_EQ(SetRoofRectangle(&rect, 0x7777, nullptr), HOST_XSET_REFUSED);

    auto& circ = Activate<st_RoofCircleData>(Activate_q_RoofCircleTool);
    NGonRoofObjOpt& ngon = *g_opt->At<NGonRoofObjOpt>(Opt::kNGonRoof);
    // The side count stops at both ends: 2 is raised to 3, 7 stays, and 5000 is cut to kMaxSides.
    for (const auto& [in, out] : {std::pair{2, 3}, {7, 7}, {5000, NGonRoofObjOpt::kMaxSides}}) {
        int v = in;
        EXPECT_EQ(SetRoofCircle(&circ, 0x8012, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(ngon.Sides(), out) << in;
    }
    int tip = 3;
    EXPECT_EQ(SetRoofCircle(&circ, 0x8010, &tip), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(ngon.At<EnumICell>(NGonRoofObjOpt::kTipEdge)->m_val, 1);
    EXPECT_EQ(GetRoofCircle(&circ, 0x8015), nullptr) << "Radius A before the circle is placed";

    auto& line = Activate<st_RoofLineData>(Activate_q_RoofLineTool);
    // A negative width loses its sign, where a negative slope becomes 0.
    double w = -3;
    EXPECT_EQ(SetRoofLine(&line, 0x8011, &w), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(line.Net().Dbl(NetTool::kWidth), 3) << "a width is stored as its size";
    int side = 4;
    EXPECT_EQ(SetRoofLine(&line, 0x8010, &side), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt->At<LineRoofObjOpt>(Opt::kLineRoof)->At<EnumICell>(LineRoofObjOpt::kSide)->m_val, 1);
    EXPECT_EQ(SetRoofLine(&line, toolpanel::kCtlClose, nullptr), HOST_XSET_REFUSED)
        << "a button has no value";

    auto& ext = Activate<st_ExtendRoofData>(Activate_q_ExtendRoof);
    // Views wrap over six, so 7 becomes 1.
    int viewIn = 7;
    EXPECT_EQ(SetExtendRoof(&ext, 0x8010, &viewIn), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(ext.groundView, 1) << "only the six axis views";
    double thick = 0.3;
    EXPECT_EQ(SetExtendRoof(&ext, 0x8012, &thick), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt->At<ExtendRoofObjOpt>(Opt::kExtendRoof)->At<DblCell>(ExtendRoofObjOpt::kThickness)->m_val,
              0.3)
        << "the slab's options are the tree's";
}

}  // namespace RoofToolsTest
