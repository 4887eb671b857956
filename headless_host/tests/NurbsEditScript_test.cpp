// The NURBS edit session (headless_host/scripts/nurbsedit.txt) over the
// plug-in module: what each of the ten tools leaves in its layer, the logs of
// the Vault tool, "Log Scene" and "Test" in the session's folder, and the
// OBJ file; the vault session (nurbsvault.txt) over the test module: two
// cases written, loaded and replayed identical, and the replayed Join
// written into the layer by the Vault tool.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace NurbsEditScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::ReadTextFile;
using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

// The dump's polygons of one layer.
int PolysOn(const std::string& dump, int layer, const std::string& type) {
    return CountOf(dump, ": " + type + " layer " + std::to_string(layer) + " ");
}

}  // namespace

TEST(NurbsEditScript, TenToolsLogsAndObj) {
    const std::string dir = TmpDir() + "/nurbsedit_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("nurbsedit", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(CountOf(out, "tool build ok"), 15) << out;
    const std::string dump = LastDump(out);
    struct Layer {
        int layer;
        const char* type;
        int count;
    };
    // Join: four lines; Join Edge: one chain; Explode: four segments;
    // Explode Edge: the two quads; Minimize: one flat piece; Divide: the
    // line of 3.4 in pieces of about 1.0; Divide Edge: two halves.
    for (const Layer& l : {Layer{1, "CUR2", 4}, Layer{2, "CUR2", 1}, Layer{3, "CUR2", 4}, Layer{4, "FACE", 2},
                           Layer{7, "FACE", 1}, Layer{9, "CUR2", 1}, Layer{10, "CUR2", 1}})
        EXPECT_EQ(PolysOn(dump, l.layer, l.type), l.count) << "layer " << l.layer << "\n" << dump;
    // The scene log of layer 1 after the join: five points, four curves.
    const std::string scene = ReadTextFile(dir + "/scene.log");
    EXPECT_EQ(CountOf(scene, " pos["), 5) << scene;
    EXPECT_EQ(CountOf(scene, "\nCur "), 4) << scene;
    const std::string test = ReadTextFile(dir + "/test.log");
    for (const char* name : {"\t\tnew_delete\n", "\t\tmalloc_free\n", "\t\tmi_malloc_fee\n", "\t\tTotal\n"})
        EXPECT_TRUE(Has(test, name)) << name << "\n" << test;
    EXPECT_TRUE(Has(ReadTextFile(dir + "/ValutLoad.log"), "LOAD vault groups:\n"));
    EXPECT_TRUE(Has(ReadTextFile(dir + "/ValutTest.log"), "Identical\t\t: 0\nNot-Identical  : 0\n"));
    EXPECT_EQ(CountOf(out, "message error: \"Select only one foreground layer!\""), 1) << out;
    for (const char* log : {"ValutLoad.log", "ValutTest.log", "scene.log", "test.log"})
        EXPECT_TRUE(Has(out, std::string("system open \"") + log + "\"\n")) << log;
    EXPECT_TRUE(std::filesystem::exists(dir + "/nurbsedit.obj"));
    EXPECT_FALSE(std::filesystem::exists("scene.log")) << "the logs stay in the session's folder";
}

TEST(NurbsEditScript, VaultCasesReplayIdenticalAndTheResultIsWritten) {
    const std::string dir = TmpDir() + "/nurbsvault_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_TEST_MODULE, headless_test::SessionScript("nurbsvault", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "message info: \"vault: 2 groups, 2 cases, 2 identical\"")) << out;
    EXPECT_TRUE(Has(out, "\"Group\" = 1 \"JOINNURBD\"")) << out;
    const std::string log = ReadTextFile(dir + "/ValutTest.log");
    EXPECT_EQ(CountOf(log, "Identical ALL  obj_OK\tOBJ : layer\n"), 2) << log;
    EXPECT_TRUE(Has(log, "Identical\t\t: 2\nNot-Identical  : 0\n")) << log;
    for (const char* c : {"/vault/JOINNURBD/layer/scene_out.nurbs", "/vault/EXPLNURBD/layer/vault_obj.cell"})
        EXPECT_TRUE(std::filesystem::exists(dir + c)) << c;
    EXPECT_EQ(PolysOn(LastDump(out), 1, "CUR2"), 4) << out;
    EXPECT_TRUE(Has(out, "obj: 8 vertices, 0 faces, 4 lines, 8 corners")) << out;
}

}  // namespace NurbsEditScriptTest
