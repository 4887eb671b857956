#pragma once
// A fixture for tests over the started module and a fake host mesh: a
// settings folder of its own, the module's start-up with the mesh made
// current, and at the end its shutdown with no global function or settings
// folder left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/tests/SettingsRoot.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "servers/table/Startup.h"

class StartedHostTest : public ::testing::Test {
protected:
    // folder: the settings folder under the test root (one per test below it).
    void StartHost(const std::string& folder) {
        m_root = hosttest::UseFreshSettingsRoot(folder);
        m_start = Startup();
        m_mesh.MakeCurrent();
    }
    void StopHost() {
        Shutdown(m_start);
        globalm = nullptr;
        unsetenv("STAVORA_SETTINGS_ROOT");
    }
    // The face (0, 0, 0), (1, 0, 0), (1, 1, 0), anticlockwise from above.
    st_GCorePolygon* AddTriangle() {
        auto* a = m_mesh.AddPnt(0, 0, 0);
        auto* b = m_mesh.AddPnt(1, 0, 0);
        auto* c = m_mesh.AddPnt(1, 1, 0);
        return m_mesh.AddPol(HOST_ID_FACE, {a, b, c});
    }

    std::string m_root;
    void* m_start = nullptr;
    FakeMeshEdit m_mesh;
};
