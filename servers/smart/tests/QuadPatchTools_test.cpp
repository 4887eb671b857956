// "Quad To Patch" and "Patch To Quad" over a small host mesh: a 3 x 2 grid
// of selected quads becomes one 4 x 3 surface and only its quads go, the
// tool converts only between a press and its end, its one panel control,
// a refused write keeps every quad; the command turns a 4 x 3 surface into
// 6 quads and says how many surfaces it converted.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/FakeMeshMessages.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/OptLeg.h"
#include "servers/modify/meshedit/MeshEditShared.h"
#include "servers/smart/QuadPatchTools.h"

namespace QuadPatchToolsTest {

using VH = std::vector<st_GCoreVertex*>;

constexpr auto Global = fakemesh::MessagesGlobal;
constexpr auto EditBegin = fakemesh::CmdEditBegin;

class QuadPatch : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        globalm = Global;
        fakemesh::SaidLog().clear();
        fakemesh::CmdMesh() = &mesh;
        cmd.editBegin = EditBegin;
        nurbsmodeltest::RegisterKinds();
        SetMode(0);
    }
    static void SetMode(int m) {
        if (!g_opt_leg.IsNull())
            g_opt_leg->SetInt(OptLeg::kQuadToNurbsMode, m);
    }
    // A w x h lattice of selected quads in the XY plane, turned as the
    // host's faces; the handles of the quads.
    std::vector<st_GCorePolygon*> Grid(int w, int h) {
        VH p;
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                p.push_back(mesh.AddPnt(x, y, 0));
        auto at = [&](int x, int y) { return p[size_t(y * (w + 1) + x)]; };
        std::vector<st_GCorePolygon*> q;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                q.push_back(mesh.AddPol(HOST_ID_FACE,
                                        {at(x, y + 1), at(x + 1, y + 1), at(x + 1, y), at(x, y)}, "Deck"));
                mesh.Select(q.back(), true);
            }
        return q;
    }
    // The live polygons of a type.
    std::vector<st_GCorePolygon*> Live(uint32_t type) const {
        std::vector<st_GCorePolygon*> out;
        for (st_GCorePolygon* h : mesh.Pols())
            if (mesh.PolOf(h)->type == type)
                out.push_back(h);
        return out;
    }
    // The host keeps a point while a polygon stands on it: the fake drops
    // it at once, so points of live polygons come back before a read.
    void KeepUsedPoints() {
        for (st_GCorePolygon* h : mesh.Pols())
            for (st_GCoreVertex* v : mesh.PolOf(h)->pnts)
                mesh.PntOf(v)->removed = false;
    }
    // The layer read as a NURBS model.
    std::unique_ptr<LwNurbs> Model() {
        KeepUsedPoints();
        return std::make_unique<LwNurbs>(mesh.Op(), Global, HOST_LAYER_PRIMARY, false);
    }
    int RunCmd(int version = HOST_VERSION_COMMAND_SEQUENCE) {
        return PatchToQuadActivate(version, Global, &cmd, nullptr);
    }
    HostModCommand cmd{};
};

TEST_F(QuadPatch, AThreeByTwoGridGivesOneSurfaceOfFourByThreePoints) {
    for (const int mode : {0, 1}) {
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        SetMode(mode);
        Grid(3, 2);
        auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
        EXPECT_EQ(Funcs().count, nullptr);
        EXPECT_EQ(Funcs().adjust, nullptr);
        EXPECT_EQ(LastRec().test(&rec), HOST_TOOL_TEST_UPDATE) << "the first build converts";
        EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
        EXPECT_EQ(LastRec().test(&rec), HOST_TOOL_TEST_NOTHING);
        EXPECT_TRUE(Live(HOST_ID_FACE).empty());
        const std::vector<st_GCorePolygon*> surfs = Live(HOST_ID_QSUR);
        ASSERT_EQ(surfs.size(), 1u);
        EXPECT_STREQ(mesh.PolOf(surfs[0])->surface, "Deck") << "the first quad's surface";
        const auto model = Model();
        ASSERT_EQ(model->elems.Count(), 1);
        // A net of clamped knots reads back as a Bezier or a NURBS surface.
        const int type = model->elems[0]->Type();
        ASSERT_TRUE(type == e_ElemType_BezierSurface || type == e_ElemType_NurbsSurface) << type;
        const auto& s = static_cast<const GridSurface<double>&>(*model->elems[0]);
        EXPECT_EQ(s.CountU() * 10 + s.CountV(), 43) << mode;
    }
}

// The old tool removed every selected face; only the quads that became
// surfaces go now.
TEST_F(QuadPatch, FacesOfNoGridStay) {
    Grid(2, 2);
    st_GCoreVertex* a = mesh.AddPnt(5, 0, 0);
    st_GCoreVertex* b = mesh.AddPnt(6, 0, 0);
    st_GCoreVertex* c = mesh.AddPnt(5, 1, 0);
    st_GCorePolygon* tri = mesh.AddPol(HOST_ID_FACE, {a, c, b});
    mesh.Select(tri, true);
    auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
    EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Live(HOST_ID_FACE), std::vector<st_GCorePolygon*>{tri});
    EXPECT_EQ(Live(HOST_ID_QSUR).size(), 1u);
}

TEST_F(QuadPatch, ConvertsFromAPressUntilTheEnd) {
    const std::vector<st_GCorePolygon*> quads = Grid(1, 1);
    auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
    LastRec().end(&rec, 0);
    EXPECT_EQ(rec.build, 0);
    EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Live(HOST_ID_FACE), quads) << "no build converts after the end";
    HostToolEvent e{};
    EXPECT_EQ(Funcs().down(&rec, &e), 1);
    EXPECT_EQ(LastRec().test(&rec), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(Live(HOST_ID_FACE).empty());
    EXPECT_EQ(Live(HOST_ID_QSUR).size(), 1u);
}

TEST_F(QuadPatch, ARefusedWriteKeepsEveryQuad) {
    const std::vector<st_GCorePolygon*> quads = Grid(3, 2);
    mesh.refusePolys = true;
    auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
    globalm = Global;  // the activation kept the fake's, which shows nothing
    EXPECT_STREQ(rec.Build(mesh.Op()), meshedit::kNotWritten);
    EXPECT_EQ(Live(HOST_ID_FACE), quads);
    EXPECT_EQ(fakemesh::Errors(), std::vector<std::string>{meshedit::kNotWritten});
}

TEST_F(QuadPatch, ConversionModeIsStoredModuloItsItems) {
    auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
    rec.testCode = HOST_TOOL_TEST_NOTHING;
    for (const auto& [typed, stored] :
         {std::pair{1, 1}, std::pair{0, 0}, std::pair{3, 1}, std::pair{-2, 0}}) {
        int v = typed;
        EXPECT_EQ(SetQuadNurbs(&rec, kQuadNurbsCtlMode, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kQuadToNurbsMode), stored) << typed;
        const void* shown = GetQuadNurbs(&rec, kQuadNurbsCtlMode);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*static_cast<const int*>(shown), stored);
        EXPECT_EQ(rec.testCode, HOST_TOOL_TEST_UPDATE);
    }
    // A stored value out of range reads as its item; other ids read nothing.
    g_opt_leg->SetInt(OptLeg::kQuadToNurbsMode, 5);
    EXPECT_EQ(*static_cast<const int*>(GetQuadNurbs(&rec, kQuadNurbsCtlMode)), 1);
    int v = 1;
    EXPECT_EQ(GetQuadNurbs(&rec, 0x8001), nullptr);
    EXPECT_EQ(SetQuadNurbs(&rec, 0x8001, &v), HOST_XSET_REFUSED);
}

TEST_F(QuadPatch, OnlyTheirInterfaceVersions) {
    LWToolFuncs f{};
    LWMeshEditTool r{};
    r.tool = &f;
    EXPECT_EQ(QuadToPatchActivate(3, Global, &r, nullptr), HOST_AFUNC_BADVERSION);
    EXPECT_EQ(r.instance, nullptr);
    EXPECT_EQ(RunCmd(4), HOST_AFUNC_BADVERSION);
    EXPECT_EQ(mesh.doneError, -1) << "no edit";
}

// A 4 x 3 surface written into the layer, with its points.
void WriteSurface(FakeMeshEdit& mesh) {
    Nurbs<double> m;
    DynamicGrid<int> g;
    g.Alloc(4, 3);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 3; ++v)
            g[u][v] = m.pnts.AddPoint(Vec3<double>(u, v, 0.25 * u * v), 16);
    auto* s = new NurbsSurface<double>(&m.pnts);
    ASSERT_TRUE(s->AllocGrid(g, nullptr));
    nurbsmodeltest::AddElem(m, s, -1);
    ASSERT_EQ(LwNurbs::Write(mesh.Op(), m), 0);
}

TEST_F(QuadPatch, AFourByThreeSurfaceGivesSixQuadsAndSaysSo) {
    WriteSurface(mesh);
    ASSERT_EQ(Live(HOST_ID_QSUR).size(), 1u);
    EXPECT_EQ(RunCmd(), HOST_AFUNC_OK);
    EXPECT_EQ(mesh.doneError, 0);
    EXPECT_TRUE(Live(HOST_ID_QSUR).empty());
    const std::vector<std::vector<Vec3<double>>> faces = Faces();
    ASSERT_EQ(faces.size(), 6u);
    for (const auto& f : faces)
        EXPECT_EQ(f.size(), 4u);
    EXPECT_EQ(fakemesh::Infos(), std::vector<std::string>{"1 nurbs patches has been converted to quads!"});
    // An empty layer says 0.
    fakemesh::SaidLog().clear();
    for (st_GCorePolygon* h : mesh.Pols())
        mesh.PolOf(h)->removed = true;
    EXPECT_EQ(RunCmd(), HOST_AFUNC_OK);
    EXPECT_EQ(fakemesh::Infos(), std::vector<std::string>{"0 nurbs patches has been converted to quads!"});
}

TEST_F(QuadPatch, QuadsToASurfaceAndBackGiveTheQuads) {
    Grid(3, 2);
    const auto before = Faces();
    auto& rec = Activate<st_QuadNurbsData>(QuadToPatchActivate);
    EXPECT_EQ(rec.Build(mesh.Op()), nullptr);
    LastRec().end(&rec, 0);
    KeepUsedPoints();
    EXPECT_EQ(RunCmd(), HOST_AFUNC_OK);
    const auto after = Faces();
    ASSERT_EQ(after.size(), before.size());
    // Each face comes back with its corners in turn, from some corner.
    for (const auto& f : before) {
        bool found = false;
        for (const auto& g : after)
            for (size_t r = 0; r < 4 && !found; ++r) {
                bool same = true;
                for (size_t k = 0; k < 4; ++k)
                    same = same && g[(k + r) % 4].x == f[k].x && g[(k + r) % 4].y == f[k].y;
                found = same;
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(QuadPatch, TwoForegroundLayersOnlySaySo) {
    WriteSurface(mesh);
    mesh.fgLayers = {1, 2};
    EXPECT_EQ(RunCmd(), HOST_AFUNC_OK);
    EXPECT_EQ(mesh.doneError, -1) << "no edit";
    EXPECT_EQ(fakemesh::Errors(), std::vector<std::string>{meshedit::kOneLayer});
    EXPECT_TRUE(fakemesh::Infos().empty());
    EXPECT_EQ(Live(HOST_ID_QSUR).size(), 1u);
}

}  // namespace QuadPatchToolsTest
