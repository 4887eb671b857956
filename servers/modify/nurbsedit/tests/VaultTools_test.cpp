// The Vault tool over a host mesh: the switches (the write switches exclude
// each other, "Draw Test Obj" stands alone, each shown only with its model),
// group and case selection, a build that writes the chosen model in place
// of the layer and one that changes nothing without a switch, the answers of
// "ReWrite Scene Out" before a test; and the Test command's log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "foundation/tests/SystemTestTmp.h"
#include "host/shell/ToolPanel.h"
#include "modify/edit/VaultBench.h"
#include "options/drawing/VaultOpt.h"
#include "servers/modify/nurbsedit/VaultTools.h"
#include "servers/modify/nurbsedit/tests/NurbsEditToolsTest.h"

namespace VaultToolsTest {

namespace {

using namespace lwwritetest;

class VaultToolsTest : public NurbsEditToolsTest {
protected:
    void SetUp() override {
        NurbsEditToolsTest::SetUp();
        VaultBench::Get().Clear();
    }
    void TearDown() override {
        VaultBench::Get().Clear();
        NurbsEditToolsTest::TearDown();
    }
    // One group of one case holding an input model of one line and an
    // empty output model.
    VaultObj& OneCase() {
        auto* in = new Model;
        const int a = NewPnt(*in, V3(0, 0, 0)), b = NewPnt(*in, V3(2, 0, 0));
        Curve(*in, {Line(*in, a, b)});
        auto* g = new VaultGroup;
        g->path = "/vault/JOINNURBD";
        auto* rec = new VaultObj(1e-5, 0, nullptr, nullptr, nullptr, in, new Model);
        rec->casePath = g->path + "/one";
        g->cases.Add(rec, 1);
        VaultBench::Get().groups.Add(g, 1);
        return *rec;
    }
};

int SetI(uint32_t vid, int v) {
    return SetVault(&Valut_lw_plugin, vid, &v);
}
const int* GetI(uint32_t vid) {
    return static_cast<const int*>(GetVault(&Valut_lw_plugin, vid));
}

}  // namespace

TEST_F(VaultToolsTest, WriteSwitchesExcludeEachOtherAndShowOnlyWithTheirModel) {
    Activate(VaultActivate);
    EXPECT_EQ(GetI(kVaultCtlWriteSceneIn), nullptr) << "no case";
    EXPECT_EQ(GetI(kVaultCtlObject), nullptr) << "no group";
    OneCase();
    ASSERT_NE(GetI(kVaultCtlWriteSceneIn), nullptr);
    ASSERT_NE(GetI(kVaultCtlWriteSceneOut), nullptr);
    EXPECT_EQ(GetI(kVaultCtlWriteTestObj), nullptr) << "not replayed";
    EXPECT_EQ(GetI(kVaultCtlDrawTestObj), nullptr);

    EXPECT_EQ(SetI(kVaultCtlWriteSceneIn, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SetI(kVaultCtlDrawTestObj, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SetI(kVaultCtlWriteSceneOut, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*GetI(kVaultCtlWriteSceneIn), 0);
    EXPECT_EQ(*GetI(kVaultCtlWriteSceneOut), 1);
    EXPECT_EQ(toolpanel::OptInt(Opt::kVault, VaultOpt::kWriteTestObj), 0);
    EXPECT_EQ(toolpanel::OptInt(Opt::kVault, VaultOpt::kDrawTestObj), 1) << "drawing stands alone";

    EXPECT_EQ(SetI(kVaultCtlGroup, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*GetI(kVaultCtlGroup), 0);
    EXPECT_EQ(SetI(kVaultCtlObject, -2), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*GetI(kVaultCtlObject), 0);
    EXPECT_EQ(SetI(0x8099, 1), HOST_XSET_REFUSED);
    SetI(kVaultCtlWriteSceneOut, 0);
    SetI(kVaultCtlDrawTestObj, 0);
    End();
}

TEST_F(VaultToolsTest, BuildWritesTheChosenModelInPlaceOfTheLayer) {
    Activate(VaultActivate);
    AddTriangle();
    OneCase();
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_FACE), 1) << "no switch: the layer stays";
    EXPECT_EQ(Count(HOST_ID_CUR2), 0);
    SetI(kVaultCtlWriteSceneIn, 1);
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(Count(HOST_ID_FACE), 0);
    EXPECT_EQ(Count(HOST_ID_CUR2), 1);
    SetI(kVaultCtlWriteSceneIn, 0);
    End();
}

TEST_F(VaultToolsTest, ReWriteNeedsACaseAndATest) {
    Activate(VaultActivate);
    // Messages into a list for this test; the host's services come back
    // with the next use after it.
    struct Restore {
        ~Restore() { g_sys.ResetObj(); }
    } restore;
    auto* sys = new TestSysIO;
    g_sys.MoveObj(sys);
    VaultButtonFnc(nullptr, kVaultCtlReWrite);
    OneCase();
    VaultButtonFnc(nullptr, kVaultCtlReWrite);
    ASSERT_EQ(sys->log.size(), 2u);
    EXPECT_EQ(sys->log[0], "info:No active vault object selected!|");
    EXPECT_EQ(sys->log[1], "error:Selected vault object not tested yet!|");
    End();
}

// Twice: one version line and one report of the three phases, whose shares
// sum to 100.
TEST_F(VaultToolsTest, TestCommandWritesOneReportOfThreePhases) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tmp.dir.c_str()), 0);
    RunAllocatorTest();
    EXPECT_EQ(Activate_q_Test(7, FakeMeshEdit::Global(), nullptr, nullptr), 0) << "no version check";
    const std::string text = SystemTestTmp::Read(tmp / "test.log");
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(text.find("Stavora version: 2025.2031"), text.rfind("Stavora version: 2025.2031"));
    EXPECT_NE(text.find("Stavora version: 2025.2031"), std::string::npos);
    double sum = 0;
    int phases = 0;
    for (const char* name : {"new_delete", "malloc_free", "mi_malloc_fee"}) {
        const size_t at = text.find(std::string("\t\t") + name + "\n");
        ASSERT_NE(at, std::string::npos) << name << "\n" << text;
        const size_t line = text.rfind('\n', at) + 1;
        sum += std::stod(text.substr(line));
        ++phases;
    }
    EXPECT_EQ(phases, 3);
    EXPECT_NEAR(sum, 100.0, 0.05);
    EXPECT_NE(text.find("\t\tTotal\n"), std::string::npos);
}

}  // namespace VaultToolsTest
