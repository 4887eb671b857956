#pragma once
// A fixture for the builds of older-style tool records over a small host
// mesh: the option tree and legacy record of a sketch view in the top view,
// a scene, the fake mesh as the host's, records activated as the host
// activates them (and done at the end), sketch clicks, and the live faces
// with their signed volume.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "options/Opt.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

class ToolRecordTest : public ::testing::Test {
protected:
    ToolRecordTest() {
        // Records keep their tool tables by address.
        m_funcs.reserve(64);
        m_recs.reserve(64);
    }
    void SetUp() override {
        view.View(1);
        g_opt->m_loaded = true;
        lw_scene.MoveObj(new LwScene);
        mesh.MakeCurrent();
        globalm = FakeMeshEdit::Global();
    }
    void TearDown() override {
        for (LWMeshEditTool& r : m_recs)
            if (r.instance && r.tool && r.tool->done)
                r.tool->done(r.instance);
        lw_scene.ResetObj();
        globalm = nullptr;
    }

    // The record of the activation (its tool table the last of Funcs()).
    template <class R>
    R& Activate(int (*activate)(int, HostGlobalFunc*, void*, void*)) {
        m_funcs.push_back(LWToolFuncs{});
        m_recs.push_back(LWMeshEditTool{});
        LWMeshEditTool& r = m_recs.back();
        r.tool = &m_funcs.back();
        EXPECT_EQ(activate(HOST_VERSION_MESH_EDIT_TOOL, FakeMeshEdit::Global(), &r, nullptr), HOST_AFUNC_OK);
        return *static_cast<R*>(r.instance);
    }
    const LWToolFuncs& Funcs() const { return m_funcs.back(); }
    const LWMeshEditTool& LastRec() const { return m_recs.back(); }
    // Presses at the points, the sketch refreshed after each.
    void Click(CsTool& t, std::initializer_list<Vec3<double>> pts) {
        for (const Vec3<double>& p : pts) {
            t.MouseDown(view.At(p), view.scene);
            t.Refresh();
        }
    }

    // The cube [x0, x0 + s] x [y0, y0 + s] x [x0, x0 + s] (y0 = x0 unless
    // given) as six outward faces, all selected.
    void SelectedCube(double x0, double s) { SelectedCube(x0, s, x0); }
    void SelectedCube(double x0, double s, double y0) {
        std::vector<st_GCoreVertex*> p;
        for (int i = 0; i < 8; ++i)
            p.push_back(mesh.AddPnt(x0 + s * (i & 1), y0 + s * ((i >> 1) & 1), x0 + s * ((i >> 2) & 1)));
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces)
            mesh.Select(mesh.AddPol(HOST_ID_FACE, {p[f[0]], p[f[1]], p[f[2]], p[f[3]]}), true);
    }

    // The live faces' corner positions.
    std::vector<std::vector<Vec3<double>>> Faces() const { return mesh.FaceCorners(); }
    // Signed volume of the live faces, positive when they face outwards.
    double Volume() const {
        double v = 0;
        for (const auto& f : Faces())
            for (size_t k = 1; k + 1 < f.size(); ++k)
                v += f[0].Dot(f[k].Cross(f[k + 1]));
        return v / 6;
    }

    sketchtest::SketchView view;
    FakeMeshEdit mesh;

private:
    std::vector<LWToolFuncs> m_funcs;
    std::vector<LWMeshEditTool> m_recs;
};
