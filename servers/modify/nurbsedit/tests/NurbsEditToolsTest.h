#pragma once
// A fixture for the NURBS edit tools over the started module and a fake
// host mesh: a tool activated as the host activates it, its builds into the
// mesh, models written into the mesh first, and what the mesh then holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"
#include "host/shell/tests/StartedHost.h"
#include "options/Opt.h"

class NurbsEditToolsTest : public StartedHostTest {
protected:
    using Activation = int (*)(int, HostGlobalFunc*, void*, void*);

    void SetUp() override { StartHost("nurbsedit"); }
    void TearDown() override { StopHost(); }

    // The tool's record after its activation; the adapter is reset at the
    // start, so every test starts from a fresh model and tool.
    void Activate(Activation a) {
        m_funcs = LWToolFuncs{};
        m_rec = LWMeshEditTool{};
        m_rec.tool = &m_funcs;
        ASSERT_EQ(a(HOST_VERSION_MESH_EDIT_TOOL, FakeMeshEdit::Global(), &m_rec, nullptr), HOST_AFUNC_OK);
        m_funcs.event(m_rec.instance, HOST_TOOL_EVENT_RESET);
    }
    const char* Build() { return m_rec.build(m_rec.instance, m_mesh.Op()); }
    void End() { m_rec.end(m_rec.instance, 0); }
    // The model written into the mesh as read geometry.
    void Write(const Nurbs<double>& m) { ASSERT_EQ(LwNurbs::Write(m_mesh.Op(), m), 0); }
    int Count(uint32_t type) const {
        int n = 0;
        for (st_GCorePolygon* p : m_mesh.Pols())
            n += m_mesh.PolOf(p)->type == type ? 1 : 0;
        return n;
    }
    // The layer read back as a model.
    std::unique_ptr<LwNurbs> Read() {
        return std::make_unique<LwNurbs>(m_mesh.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
    }

    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};
