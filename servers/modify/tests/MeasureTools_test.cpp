// The measuring tools and commands over a small host mesh: the dimension
// polygons each writes (points, tags, nothing when off or unplaced), the
// area and volume picks (one face or all joined ones, closed or not,
// already measured), the totals the commands show, and the analysis marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/loops/Curs.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshMessages.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"
#include "tools/framework/RecordVpt.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/VectorTool.h"

namespace MeasureToolsTest {

using V = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

constexpr auto Global = fakemesh::MessagesGlobal;
constexpr auto EditBegin = fakemesh::CmdEditBegin;
// What was said, as "info a | b" or "error a | b".
std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const fakemesh::Said& m : fakemesh::SaidLog())
        out.push_back(std::string(m.error ? "error " : "info ") + m.text + " | " + m.text2);
    return out;
}

class Measure : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        globalm = Global;
        fakemesh::SaidLog().clear();
    }
    // The live "QDIM" polygons.
    std::vector<const FakeMeshEdit::Pol*> Dims() const {
        std::vector<const FakeMeshEdit::Pol*> out;
        for (st_GCorePolygon* h : mesh.Pols())
            if (mesh.PolOf(h)->type == HOST_ID_QDIM)
                out.push_back(mesh.PolOf(h));
        return out;
    }
    const std::string* Tag(const FakeMeshEdit::Pol* p, uint32_t id) const {
        const auto it = p->tags.find(id);
        return it == p->tags.end() ? nullptr : &it->second;
    }
    // The box [0, s]^3 as six outward faces, all selected; without the top
    // when open.
    void Box(double s, bool open = false) {
        VH p;
        for (int i = 0; i < 8; ++i)
            p.push_back(mesh.AddPnt(s * (i & 1), s * ((i >> 1) & 1), s * ((i >> 2) & 1)));
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (int f = open ? 1 : 0; f < 6; ++f)
            mesh.Select(
                mesh.AddPol(HOST_ID_FACE, {p[faces[f][0]], p[faces[f][1]], p[faces[f][2]], p[faces[f][3]]}),
                true);
    }
    // A click of the Area or Volume tool on the face under (x, y) seen from
    // above in a perspective view.
    const char* ClickAt(st_AreaVolumeData& t, double x, double y, double z) {
        m_vpt.SetView(6, 0.01, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(x, y, 0)));
        LwEvent& ev = *lw_scene.GetM()->EventM();
        ev.ChangeViewport(m_vpt);
        ev.axis = 6;
        ev.eventRay = BRay3<double>(V(x, y, z), V(0, 0, -1));
        ev.snapOutLeg = V(x, y, z);
        t.click = 1;
        return t.Build(mesh.Op());
    }
    RecordVpt m_vpt;
};

// Distance with the permanent dimension on writes two points and a
// dimension with the colour and the unit system; with the colour -1 no
// "COLR"; with no length or the dimension off, nothing.
TEST_F(Measure, DistanceDimensionFollowsItsSwitchAndColour) {
    auto& d = Activate<st_DistanceData>(Activate_q_DistanceTool);
    EXPECT_EQ(d.Vec().Mode(), VectorTool::kModeDist);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(Dims().empty()) << "nothing placed";
    Click(d.Vec(), {V(0, 0, 0), V(3, 0, 0)});
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    ASSERT_EQ(Dims().size(), 1u);
    const FakeMeshEdit::Pol* p = Dims()[0];
    ASSERT_EQ(p->pnts.size(), 2u);
    EXPECT_EQ(mesh.PntOf(p->pnts[1])->pos[0], 3);
    EXPECT_STREQ(p->surface, "Dimension");
    ASSERT_NE(Tag(p, HOST_ID_COLR), nullptr);
    EXPECT_EQ(*Tag(p, HOST_ID_COLR), "Brown");
    ASSERT_NE(Tag(p, HOST_ID_UNIT), nullptr);
    EXPECT_EQ(*Tag(p, HOST_ID_UNIT), "0");
    modsrv::SetLegInt(OptLeg::kMeasureSketchColor, -1);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    ASSERT_EQ(Dims().size(), 2u);
    EXPECT_EQ(Tag(Dims()[1], HOST_ID_COLR), nullptr);
    modsrv::SetLegInt(OptLeg::kDistPermanent, 0);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Dims().size(), 2u);
    modsrv::SetLegInt(OptLeg::kDistPermanent, 1);
    toolpanel::WriteDbl(d.Vec().GetTagM(VectorTool::kDist), 0);
    d.Vec().Refresh();
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Dims().size(), 2u) << "no length, no dimension";
    mesh.refusePolys = true;
    Click(d.Vec(), {V(0, 0, 0), V(1, 0, 0)});
    EXPECT_STREQ(d.Build(mesh.Op()), measure::kDimWriteError);
}

// Angle: three points (radius point, centre, angle point), no unit tag.
TEST_F(Measure, AngleDimensionHasThreePoints) {
    auto& a = Activate<st_AngleData>(Activate_q_AngleTool);
    Click(a.Ang(), {V(0, 0, 0), V(2, 0, 0), V(0, 0, 2)});
    EXPECT_NE(a.Ang().Angle(), 0);
    EXPECT_EQ(a.Build(mesh.Op()), nullptr);
    ASSERT_EQ(Dims().size(), 1u);
    ASSERT_EQ(Dims()[0]->pnts.size(), 3u);
    EXPECT_EQ(mesh.PntOf(Dims()[0]->pnts[1])->pos[0], 0);
    EXPECT_EQ(mesh.PntOf(Dims()[0]->pnts[0])->pos[0], 2);
    EXPECT_EQ(Tag(Dims()[0], HOST_ID_UNIT), nullptr);
}

// Area on a quad: one dimension of 6 points (two triangles) tagged "QARE",
// over the quad's own points. In "polygon" mode one face of a pair, in
// "object" mode both; a face already measured is not measured again.
TEST_F(Measure, AreaDimensionsOfOneFaceOrTheObject) {
    VH p = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(1, 0, 0), mesh.AddPnt(1, 1, 0),
            mesh.AddPnt(0, 1, 0), mesh.AddPnt(2, 0, 0), mesh.AddPnt(2, 1, 0)};
    mesh.Select(mesh.AddPol(HOST_ID_FACE, {p[0], p[1], p[2], p[3]}), true);
    mesh.Select(mesh.AddPol(HOST_ID_FACE, {p[1], p[4], p[5], p[2]}), true);
    modsrv::SetLegInt(OptLeg::kAreaMode, 0);
    auto& area = Activate<st_AreaData>(Activate_q_AreaTool);
    EXPECT_EQ(Funcs().count, nullptr);
    EXPECT_EQ(Funcs().adjust, nullptr);
    EXPECT_EQ(area.Build(mesh.Op()), nullptr);
    EXPECT_EQ(ClickAt(area, 0.5, 0.5, 5), nullptr);
    ASSERT_EQ(Dims().size(), 1u);
    const FakeMeshEdit::Pol* d = Dims()[0];
    EXPECT_EQ(d->pnts.size(), 6u);
    ASSERT_NE(Tag(d, HOST_ID_QARE), nullptr);
    EXPECT_EQ(*Tag(d, HOST_ID_QARE), "true");
    ASSERT_NE(Tag(d, HOST_ID_COLR), nullptr) << "a random colour";
    for (st_GCoreVertex* v : d->pnts)
        EXPECT_TRUE(v == p[0] || v == p[1] || v == p[2] || v == p[3]);
    EXPECT_EQ(ClickAt(area, 9, 9, 5), nullptr);
    EXPECT_EQ(Dims().size(), 1u) << "a click beside every face";

    modsrv::SetLegInt(OptLeg::kAreaMode, 1);
    EXPECT_EQ(ClickAt(area, 1.5, 0.5, 5), nullptr);
    ASSERT_EQ(Dims().size(), 2u);
    EXPECT_EQ(Dims()[1]->pnts.size(), 12u);

    // Read again with that dimension selected: it stands on the faces.
    mesh.Select(mesh.Pols().back(), true);
    auto& again = Activate<st_AreaData>(Activate_q_AreaTool);
    globalm = Global;  // the activation took the mesh's
    EXPECT_EQ(again.Build(mesh.Op()), nullptr);
    EXPECT_EQ(ClickAt(again, 0.5, 0.5, 5), nullptr);
    EXPECT_EQ(Dims().size(), 2u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], std::string("error ") + measure::kAreaAssigned + " | ");
}

// Volume: a closed box of six quads gives 36 points; an open one nothing
// and "NOT valid volume object!".
TEST_F(Measure, VolumeOfAClosedAndAnOpenBox) {
    Box(1);
    auto& vol = Activate<st_VolumeData>(Activate_q_VolumeTool);
    EXPECT_EQ(vol.Build(mesh.Op()), nullptr);
    EXPECT_EQ(ClickAt(vol, 0.5, 0.5, 5), nullptr);
    ASSERT_EQ(Dims().size(), 1u);
    EXPECT_EQ(Dims()[0]->pnts.size(), 36u);
    EXPECT_NE(Tag(Dims()[0], HOST_ID_QVOL), nullptr);
}

TEST_F(Measure, VolumeOfAnOpenBoxIsRefused) {
    Box(1, true);
    auto& vol = Activate<st_VolumeData>(Activate_q_VolumeTool);
    globalm = Global;  // the activation took the mesh's
    EXPECT_EQ(vol.Build(mesh.Op()), nullptr);
    EXPECT_EQ(ClickAt(vol, 0.5, 0.5, 0.2), nullptr);
    EXPECT_TRUE(Dims().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], std::string("error ") + measure::kNotVolume + " | ");
}

// AreaVolume on the unit cube shows area 6 and volume 1, the volume's sign
// following the faces' winding; open, "Volume Error!". Length sums the
// selected curves and leaves faces out. Neither changes the mesh.
TEST_F(Measure, CommandsShowTotals) {
    Box(1);
    fakemesh::CmdMesh() = &mesh;
    HostModCommand cmd{};
    cmd.editBegin = EditBegin;
    EXPECT_EQ(Activate_q_AreaVolume(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr), HOST_AFUNC_OK);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "info 6.00[m2] | 1.00[m3]");
    for (st_GCorePolygon* h : mesh.Pols()) {
        auto& c = mesh.PolOf(h)->pnts;
        std::reverse(c.begin(), c.end());
    }
    EXPECT_EQ(Activate_q_AreaVolume(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr), HOST_AFUNC_OK);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "info 6.00[m2] | -1.00[m3]");
    mesh.PolOf(mesh.Pols()[0])->removed = true;
    EXPECT_EQ(Activate_q_AreaVolume(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr), HOST_AFUNC_OK);
    EXPECT_EQ(Messages()[2], std::string("info 5.00[m2] | ") + measure::kVolumeError);
    EXPECT_EQ(Activate_q_Length(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr), HOST_AFUNC_OK);
    EXPECT_EQ(Messages()[3], "info 0.00[nm] | ");
    VH c = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(3, 4, 0)};
    mesh.Select(mesh.AddPol(HOST_ID_QCUR, c), true);
    EXPECT_EQ(Activate_q_Length(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr), HOST_AFUNC_OK);
    EXPECT_EQ(Messages()[4], "info 5.00[m] | ");
    EXPECT_TRUE(Dims().empty());
}

// Two open curves whose ends touch: "Open Curve Ends" marks all four ends,
// "Loop Disconnections" the two that meet nothing; a closed curve has no
// open end; any other mode draws nothing.
TEST_F(Measure, AnalyzeMarksOpenAndUnmetEnds) {
    VH a = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(1, 0, 0)};
    VH b = {mesh.AddPnt(1, 0, 0), mesh.AddPnt(2, 1, 0)};
    mesh.AddPol(HOST_ID_QCUR, a);
    mesh.AddPol(HOST_ID_QCUR, b);
    auto& an = Activate<st_AnalyzeData>(Activate_q_AnalyzeTool);
    EXPECT_EQ(Funcs().event, nullptr);
    EXPECT_EQ(Funcs().count, nullptr);
    EXPECT_EQ(an.Build(mesh.Op()), nullptr);
    struct Case {
        int mode;
        size_t marks;
    };
    for (const Case c : {Case{0, 4}, Case{1, 2}, Case{2, 0}}) {
        modsrv::SetLegInt(OptLeg::kAnalyzeShowProblem, c.mode);
        RecordVpt vpt;
        an.DrawMarks(vpt, 1e-6);
        EXPECT_EQ(vpt.Of(e_VptPrim::Pnt).size(), c.marks) << c.mode;
        EXPECT_EQ(vpt.Of(e_VptPrim::Line).size(), c.marks) << c.mode;
    }
}

}  // namespace MeasureToolsTest
