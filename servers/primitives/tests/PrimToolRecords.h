#pragma once
// The tests' frame for the primitive tools' records: an option tree taken
// as loaded with its legacy record, the host scene, and every record the
// test's activations made, ended when the test ends.

#include <gtest/gtest.h>

#include <vector>

#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace primtest {

using Activation = int (*)(int, HostGlobalFunc*, void*, void*);

class ToolRecords : public ::testing::Test {
protected:
    void SetUp() override {
        g_opt->m_loaded = true;
        lw_scene.MoveObj(new LwScene);
    }
    void TearDown() override {
        for (LWMeshEditTool& r : m_recs)
            if (r.instance && r.tool && r.tool->done)
                r.tool->done(r.instance);
        lw_scene.ResetObj();
    }

    // The record of a version-4 activation; null when it refused.
    template <class R = PrimToolRecord>
    R* Activate(Activation a) {
        // The records hold the callback slots by address: room for all.
        if (m_recs.size() == kMaxRecords)
            return nullptr;
        m_funcs.push_back(LWToolFuncs{});
        m_recs.push_back(LWMeshEditTool{});
        LWMeshEditTool& r = m_recs.back();
        r.tool = &m_funcs.back();
        if (a(HOST_VERSION_MESH_EDIT_TOOL, nullptr, &r, nullptr) != HOST_AFUNC_OK)
            return nullptr;
        return static_cast<R*>(r.instance);
    }
    // The same, expected to activate.
    template <class R>
    R& Rec(Activation a) {
        R* r = Activate<R>(a);
        EXPECT_NE(r, nullptr);
        return *r;
    }

    static constexpr size_t kMaxRecords = 64;
    fwtest::ScopedOptTree m_tree;
    fwtest::ScopedOptLeg m_leg;
    std::vector<LWToolFuncs> m_funcs;
    std::vector<LWMeshEditTool> m_recs;

public:
    ToolRecords() {
        m_funcs.reserve(kMaxRecords);
        m_recs.reserve(kMaxRecords);
    }
};

}  // namespace primtest
