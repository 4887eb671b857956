// The pipe tool's build through its record over a small host mesh: a
// square pipe along two clicked points is a capped box of the width, a
// round one lies at the radius from its rail, and a refused write answers
// the error and removes nothing of the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace PrimSolidBuildPipeTest {

using V = Vec3<double>;

class PipeBuild : public ::testing::Test {
protected:
    void SetUp() override {
        view.View(1);
        g_opt->m_loaded = true;
        lw_scene.MoveObj(new LwScene);
        mesh.MakeCurrent();
        globalm = FakeMeshEdit::Global();
        *OptTreeTag(Opt::kPolygonsNurbs)->IntM() = 0;
        SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 0);
        SetSet(Opt::kPipe, PipeObjOpt::kMode, 0);
        SetSet(Opt::kPipe, PipeObjOpt::kOfsMode, 0);
    }
    void TearDown() override {
        if (m_rec.instance && m_rec.tool && m_rec.tool->done)
            m_rec.tool->done(m_rec.instance);
        lw_scene.ResetObj();
        globalm = nullptr;
        SetSet(Opt::kPipe, PipeObjOpt::kShapeType, 0);
        SetSet(Opt::kPipe, PipeObjOpt::kSides, 4);
        *DblMP(g_opt->At<PipeObjOpt>(Opt::kPipe), PipeObjOpt::kWidth) = 0.1;
    }
    static void SetSet(int opt, int tag, int v) { *OptSetTag(opt, tag)->IntM() = v; }

    st_PipeData& Pipe(int shape, double width, int sides, std::initializer_list<V> pts) {
        SetSet(Opt::kPipe, PipeObjOpt::kShapeType, shape);
        SetSet(Opt::kPipe, PipeObjOpt::kSides, sides);
        *DblMP(g_opt->At<PipeObjOpt>(Opt::kPipe), PipeObjOpt::kWidth) = width;
        // A record made before is ended first.
        if (m_rec.instance && m_rec.tool && m_rec.tool->done)
            m_rec.tool->done(m_rec.instance);
        m_rec = LWMeshEditTool{};
        m_rec.tool = &m_funcs;
        EXPECT_EQ(Activate_q_PipeTool(HOST_VERSION_MESH_EDIT_TOOL, FakeMeshEdit::Global(), &m_rec, nullptr),
                  HOST_AFUNC_OK);
        auto& rec = *static_cast<st_PipeData*>(m_rec.instance);
        for (const V& p : pts) {
            rec.Net().MouseDown(view.At(p), view.scene);
            rec.Net().Refresh();
        }
        return rec;
    }

    // The live faces' corner positions.
    std::vector<std::vector<V>> Faces() const { return mesh.FaceCorners(); }
    double Volume() {
        double v = 0;
        for (const auto& f : Faces())
            for (size_t k = 1; k + 1 < f.size(); ++k)
                v += f[0].Dot(f[k].Cross(f[k + 1]));
        return v / 6;
    }

    sketchtest::SketchView view;
    FakeMeshEdit mesh;
    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};

// Two clicks along X with a square section of side 1: eight corners, six
// faces, the box [0, 4] by the width about the rail, facing out.
TEST_F(PipeBuild, SquarePipeIsACappedBoxOfTheWidth) {
    auto& pipe = Pipe(0, 1.0, 4, {V(0, 0, 0), V(4, 0, 0)});
    EXPECT_EQ(pipe.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    EXPECT_EQ(faces.size(), 6u);
    std::set<std::tuple<double, double, double>> corners;
    for (const auto& f : faces)
        for (const V& p : f) {
            corners.insert({std::round(p.x * 1e6), std::round(p.y * 1e6), std::round(p.z * 1e6)});
            EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x - 4) < 1e-9) << p.x;
            EXPECT_NEAR(std::fabs(p.y), 0.5, 1e-9);
            EXPECT_NEAR(std::fabs(p.z), 0.5, 1e-9);
        }
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_NEAR(Volume(), 4.0, 1e-9);
}

// A round section of diameter 2, two sides a quarter: every corner at
// radius 1 from the rail, the caps at the rail's ends, the volume that of
// the inscribed octagon's prism, facing out whichever way the rail runs.
TEST_F(PipeBuild, RoundPipeLiesAtTheRadiusFromTheRail) {
    auto& pipe = Pipe(1, 2.0, 2, {V(1, 0, 8), V(1, 0, 3)});
    EXPECT_EQ(pipe.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.size(), 8u + 2u);
    for (const auto& f : faces)
        for (const V& p : f) {
            EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1.0, 1e-9);
            EXPECT_TRUE(std::fabs(p.z - 3) < 1e-9 || std::fabs(p.z - 8) < 1e-9) << p.z;
        }
    EXPECT_NEAR(Volume(), 0.5 * 8 * std::sin(2 * M_PI / 8) * 5, 1e-9);
}

// Fault: with "Rail Mode" "Round" the tool wrote the mitred pipe (its
// points carried no radius). A right angle drawn with "PipeRadius" 1 is
// rounded: the section stands off the sharp corner along the fillet.
TEST_F(PipeBuild, RoundRailWritesTheRoundedPipe) {
    SetSet(Opt::kPipe, PipeObjOpt::kMode, 2);
    *DblMP(g_opt->At<PipeObjOpt>(Opt::kPipe), PipeObjOpt::kPipeRadius) = 1.0;
    auto& pipe = Pipe(0, 0.2, 4, {V(0, 0, 0), V(4, 0, 0), V(4, 0, 4)});
    EXPECT_EQ(pipe.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_GT(faces.size(), 10u);
    double nearest = HUGE_VAL;
    for (const auto& f : faces)
        for (const V& p : f)
            nearest = std::min(nearest, (p - V(4, 0, 0)).Length());
    // The arc's middle lies sqrt(2) - 1 from the corner, the section's half
    // width about it; a mitred corner comes within 0.15.
    EXPECT_GT(nearest, 0.25);
    EXPECT_GT(Volume(), 0);
    *DblMP(g_opt->At<PipeObjOpt>(Opt::kPipe), PipeObjOpt::kPipeRadius) = 0.2;
    SetSet(Opt::kPipe, PipeObjOpt::kMode, 0);
}

// Fault: a rail folding back wrote bowtie quads. Refused and told, in
// "Line" and "Round" modes; a "Curve" rail through the same points is
// built.
TEST_F(PipeBuild, RailFoldingBackIsRefusedAndTold) {
    for (int mode : {0, 2, 1}) {
        SCOPED_TRACE(mode);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        SetSet(Opt::kPipe, PipeObjOpt::kMode, mode);
        auto& pipe = Pipe(0, 0.2, 4, {V(0, 0, 0), V(2, 0, 0), V(1, 0, 0)});
        if (mode == 1) {
            EXPECT_EQ(pipe.Build(mesh.Op()), nullptr);
            EXPECT_FALSE(Faces().empty());
        } else {
            EXPECT_STREQ(pipe.Build(mesh.Op()), kSolidFoldsBack);
            EXPECT_TRUE(Faces().empty());
        }
    }
    SetSet(Opt::kPipe, PipeObjOpt::kMode, 0);
}

// A mesh that refuses polygons: the build answers the error and "SUB"
// removes nothing of the selected face.
TEST_F(PipeBuild, RefusedWriteAnswersTheErrorAndRemovesNothing) {
    st_GCoreVertex* a = mesh.AddPnt(0, 0, -1);
    st_GCoreVertex* b = mesh.AddPnt(4, 0, -1);
    st_GCoreVertex* c = mesh.AddPnt(4, 0, 1);
    st_GCorePolygon* f = mesh.AddPol(HOST_ID_FACE, {a, b, c});
    mesh.Select(f, true);
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 2);
    mesh.refusePolys = true;
    auto& pipe = Pipe(0, 1.0, 4, {V(0, 0, 0), V(4, 0, 0)});
    EXPECT_STREQ(pipe.Build(mesh.Op()), kDrawnWriteError);
    EXPECT_FALSE(mesh.PolOf(f)->removed);
    EXPECT_EQ(mesh.Pols().size(), 1u);
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 0);
}

}  // namespace PrimSolidBuildPipeTest
