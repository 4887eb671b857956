#pragma once
// The library tools' fixture: the fake host's dialogs and messages over the
// small host mesh, and a fresh preset folder per test holding the given
// library kinds' folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "library/tests/LibHostFake.h"
#include "options/GlobalOpt.h"
#include "servers/library/tests/LibSurfaceFake.h"

class LibToolTest : public ToolRecordTest {
protected:
    // The preset path set to <tmp>/<suite>/<test name>, emptied, with kinds'
    // folders made under it.
    void SetUpLibrary(const char* suite, std::initializer_list<const char*> kinds) {
        ToolRecordTest::SetUp();
        libfix::FakeHost::Current() = &host;
        globalm = Global;
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/" + suite + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_root);
        for (const char* kind : kinds)
            std::filesystem::create_directories(m_root + kind);
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(m_root.c_str());
    }
    void TearDown() override {
        ToolRecordTest::TearDown();
        g_sys.ResetObj();
        libfix::FakeHost::Current() = nullptr;
    }
    // The fake host's dialogs and messages, the mesh's services otherwise.
    static void* Global(const char* name, int use) {
        if (void* s = libfix::FakeHost::Global(name, use))
            return s;
        if (void* s = libsurf::Global(name, use))
            return s;
        return FakeMeshEdit::Global()(name, use);
    }
    // The activation keeps the mesh's services: the fixture's go back in.
    template <class R>
    R& Activate(int (*activate)(int, HostGlobalFunc*, void*, void*)) {
        R& r = ToolRecordTest::Activate<R>(activate);
        globalm = Global;
        return r;
    }
    const char* Build(void* rec) { return LastRec().build(rec, mesh.Op()); }

    libfix::FakeHost host;
    std::string m_root;
};
