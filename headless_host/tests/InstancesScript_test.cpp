// Shape instances driven by scripts over the library of
// headless_host/scripts/instances_library/ (a chair holding a cushion
// instance, a table, a window frame): the session, checked against the
// shapes, then the commands' refusals, kept instances and failed writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace InstancesScriptTest {

using namespace headless_test;

std::string Library() {
    return (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / "instances_library").string();
}

// A run from the default options with the fixture library as preset folder.
std::string RunLib(const std::string& name, const std::string& lines, bool* ok = nullptr) {
    return RunFresh(KEMDO_MODULE, "instances", name,
                    "panel set \"preset path\" \"" + Library() +
                        "\"\npanel ok\nactivate KemdoOptions\nobject T\nlayer 1\n" + lines,
                    ok);
}

// The points and "SHP3" polygon of an upright chair at x with its tags, as
// polygon number n.
std::string Chair(int n, double x, const std::string& part = "chair.s3d", const std::string& dir = "Chairs") {
    std::string s;
    for (const char* p : {"0 0 0", "0.5 0 0", "0 0 0.5", "0 0.9 0"}) {
        double a = 0, b = 0, c = 0;
        std::sscanf(p, "%lf %lf %lf", &a, &b, &c);
        s += "point " + std::to_string(a + x) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
    }
    const std::string k = std::to_string(4 * n);
    s += "polygon SHP3 Default " + k + " " + std::to_string(4 * n + 1) + " " + std::to_string(4 * n + 2) +
         " " + std::to_string(4 * n + 3) + "\n";
    const std::string id = std::to_string(n);
    s += "tag " + id + " SDIR \"" + dir + "\"\ntag " + id + " PART \"" + part + "\"\ntag " + id + " SLIB 9\n";
    return s;
}

TEST(InstancesScript, SessionShowsFreezesAndExportsTheInstances) {
    const std::string dir = TmpDir() + "/instances_session";
    std::filesystem::remove_all(dir);
    std::string script = SessionScript("instances", dir);
    const std::string rel = "headless_host/scripts/instances_library";
    for (size_t at = script.find(rel); at != std::string::npos; at = script.find(rel, at + Library().size()))
        script.replace(at, rel.size(), Library());
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_FALSE(Has(out, "message error")) << out;
    // Six boxes of the chair drawn, 24 edges each; its cushion is not.
    EXPECT_TRUE(Has(OutputAfter(out, "draw 0", 0), "draw 0: 144 polylines")) << out;
    EXPECT_TRUE(Has(OutputAfter(out, "mesh 3", 0), "mesh 3: 24 faces of 3, 72 points"));
    EXPECT_TRUE(Has(OutputAfter(out, "draw 4", 0), "draw 4: 96 polylines"));
    // The data file: the chair three times, the upright ones unturned, the
    // turned one a quarter; the table and the window once.
    const std::string data = ReadTextFile(dir + "/instances_data.txt");
    const std::string up = "-0.000000, -0.000000, 0.000000; 1.000000, 1.000000, 1.000000 \n";
    EXPECT_EQ(data, "\"" + dir + "/chair.s3d.lwo\"\n3\n0.000000, 0.000000, 0.000000; " + up +
                        "1.000000, 0.000000, 0.000000; " + up +
                        "2.500000, 0.000000, 1.000000; -90.000000, -0.000000, 0.000000; 1.000000, 1.000000, "
                        "1.000000 \n\"" +
                        dir + "/table.s3d.lwo\"\n1\n0.000000, 0.000000, 2.000000; " + up + "\"" + dir +
                        "/frame.s3d.lwo\"\n1\n4.000000, 0.900000, 0.000000; -0.000000, -90.000000, 0.000000; "
                        "1.000000, 1.000000, 1.000000 \n");
    // Frozen: two chairs of six boxes as faces, the other three instances
    // and two new cushion instances on the seats.
    const std::string frozen = OutputAfter(out, "dump", 0);
    EXPECT_EQ(CountOf(frozen, ": FACE layer 1 surface \"Wood\""), 72) << frozen;
    EXPECT_EQ(CountOf(frozen, ": SHP3 layer 1"), 5);
    EXPECT_EQ(CountOf(frozen, "tag PART \"cushion.s3d\""), 2);
    const std::vector<std::vector<double>> pts = LayerPoints(frozen);
    ASSERT_GE(pts.size(), 8u);
    // The first cushion: its unit origin (0.1, 0.05, 0.5) on the first
    // chair, 0.4 wide, 0.4 deep, 0.045 high.
    const auto& o = pts[pts.size() - 8];
    const auto &i = pts[pts.size() - 7], &j = pts[pts.size() - 6], &k = pts[pts.size() - 5];
    EXPECT_NEAR(o[0], 0.05, 1e-6);
    EXPECT_NEAR(o[1], 0.45, 1e-6);
    EXPECT_NEAR(o[2], 0.025, 1e-6);
    EXPECT_NEAR(i[0] - o[0], 0.4, 1e-6);
    EXPECT_NEAR(j[2] - o[2], 0.4, 1e-6);
    EXPECT_NEAR(k[1] - o[1], 0.045, 1e-6);
    // Every shape saved in an object of its own, the chair with its cushion.
    for (const char* name : {"chair", "table", "frame", "cushion"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".s3d.lwo")) << name;
    EXPECT_TRUE(
        Has(out, "command evaluate \"SAVE\"" + dir + "/chair.s3d.lwo\"\"\nsaved: 56 vertices, 42 faces"));
    EXPECT_EQ(CountOf(out, "command evaluate \"NEW\""), 4);
}

TEST(InstancesScript, FreezeNeedsOneLayerAndKeepsWhatItCannotRead) {
    // Several foreground layers: nothing changes.
    std::string out =
        RunLib("layers", Chair(0, 0) + "layers fg 1 2\nselect poly all\nactivate FreezeInst\ndump\n");
    EXPECT_TRUE(Has(out, "message error: \"Select only one foreground layer!\"")) << out;
    EXPECT_FALSE(Has(out, "edit begin"));
    // A chair whose file is missing is kept and named; the other freezes.
    out = RunLib("kept", Chair(0, 0) + Chair(1, 1, "gone.s3d", "Lost") +
                             "select poly all\nactivate FreezeInst\nselect poly none\ndump\n");
    EXPECT_TRUE(Has(out,
                    "message error: \"1 instance whose shape could not be read was kept:\" "
                    "\"Lost/gone.s3d\""))
        << out;
    const std::string d = LastDump(out);
    EXPECT_EQ(CountOf(d, ": FACE layer 1"), 36);
    EXPECT_EQ(CountOf(d, "tag PART \"gone.s3d\""), 1);
    EXPECT_EQ(CountOf(d, "tag PART \"chair.s3d\""), 0);
    // Unselected instances stay; no selected one: an edit that changes nothing.
    out = RunLib("none", Chair(0, 0) + "select poly none\nactivate FreezeInst\ndump\n");
    EXPECT_EQ(CountOf(LastDump(out), ": SHP3 layer 1"), 1);
    EXPECT_EQ(CountOf(LastDump(out), ": FACE"), 0);
    // Other interface versions are refused.
    out = RunLib("version",
                 "activate FreezeInst version 2\nactivate ExportInstData version 4\n"
                 "activate ExportInstLwo version 1\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 3);
}

TEST(InstancesScript, DataTellsAFailedWriteAndLeavesWhatWasThere) {
    const std::string dir = TmpDir() + "/instances_data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/taken");
    {
        std::ofstream keep(dir + "/taken/keep.txt");
        keep << "kept";
    }
    // A folder where the file should go: not replaced, told.
    std::string out =
        RunLib("data_fail", Chair(0, 0) + "answer file " + dir + "/taken\nactivate ExportInstData\n");
    EXPECT_TRUE(Has(out, "message error: \"The instance data could not be written:\"")) << out;
    EXPECT_EQ(ReadTextFile(dir + "/taken/keep.txt"), "kept");
    // Cancelled: nothing written, nothing told.
    out = RunLib("data_cancel", Chair(0, 0) + "answer file cancel\nactivate ExportInstData\n");
    EXPECT_FALSE(Has(out, "message error")) << out;
    // Without instances no dialog is shown.
    out = RunLib("data_none", "activate ExportInstData\n");
    EXPECT_FALSE(Has(out, "file request"));
}

TEST(InstancesScript, LwoSkipsNamesItCannotSaveAndCancelSavesNothing) {
    const std::string dir = TmpDir() + "/instances_lwo";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A part name with a quote would close the command's quotes early.
    std::string out = RunLib("lwo_quote", Chair(0, 0) + Chair(1, 1, "a\\x22b.s3d") + "answer file " + dir +
                                              "\nactivate ExportInstLwo\n");
    EXPECT_TRUE(
        Has(out, "message error: \"Shapes whose names cannot be saved were skipped:\" \"Chairs/a\"b.s3d\""))
        << out;
    EXPECT_EQ(CountOf(out, "command evaluate \"SAVE"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/chair.s3d.lwo"));
    // The folder as the dialog gives it, a "/" added after it.
    EXPECT_TRUE(Has(out, "\"SAVE\"" + dir + "/chair.s3d.lwo\"\""));
    // Cancelled: no new object, nothing saved.
    out = RunLib("lwo_cancel", Chair(0, 0) + "answer file cancel\nactivate ExportInstLwo\ndump\n");
    EXPECT_FALSE(Has(out, "command evaluate"));
    EXPECT_EQ(CountOf(LastDump(out), ": SHP3 layer 1"), 1);
    // Without instances the dialog is still shown, nothing saved.
    out = RunLib("lwo_none", "answer file " + dir + "\nactivate ExportInstLwo\n");
    EXPECT_TRUE(Has(out, "file request folder"));
    EXPECT_FALSE(Has(out, "command evaluate"));
}

}  // namespace InstancesScriptTest
