// The DXF session over the module: a plan imported into named layers, a quad
// and the plan exported and read back by ezdxf, the export imported again;
// then the commands' failures and an empty export.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace DxfScriptTest {

using namespace headless_test;

// What the independent reader says of a DXF file (its one line), empty when
// it refuses it.
std::string Ezdxf(const std::string& path, const std::string& options = "") {
    const std::string checker =
        (std::filesystem::path(HEADLESS_SAMPLE).parent_path().parent_path().parent_path() / "scripts" /
         "dxf-check.py")
            .string();
    const std::string out = path + ".check";
    const std::string command =
        "/usr/bin/python3 \"" + checker + "\" " + options + " \"" + path + "\" > \"" + out + "\" 2>&1";
    const int rc = std::system(command.c_str());
    const std::string text = ReadTextFile(out);
    return rc == 0 ? text : "";
}

TEST(DxfScript, ImportExportAndBack) {
    const std::string dir = TmpDir() + "/dxf_session";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string script = SessionScript("dxf", dir);
    // The fixture stays where it is.
    const std::string fixture =
        (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / "dxf" / "plan.dxf").string();
    const std::string from = "headless_host/scripts/dxf/plan.dxf";
    script.replace(script.find(from), from.size(), fixture);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    // Layers 0, Walls and Doors, named, then all three active.
    EXPECT_TRUE(
        Has(out, "command evaluate \"SETALAYER \"2\"\"\ncommand evaluate \"SETLAYERNAME \"Walls\"\""));
    EXPECT_TRUE(Has(out, "command evaluate \"SETALAYER \"1 2 3 \"\""));
    const std::string dump = OutputAfter(out, "dump", 0);
    EXPECT_TRUE(Has(dump, "layer 3: name \"Doors\"")) << dump;
    EXPECT_TRUE(Has(dump, "dump: layer 1 fg 1 2 3 bg none"));
    // The circle of the block inserted at (10, 0, 0), scale 2, turned 90
    // degrees: radius 2 about (10, 4, 0).
    EXPECT_TRUE(Has(dump, "layer 2 (12 4 0)\n") && Has(dump, "layer 2 (10 6 0)\n") &&
                Has(dump, "layer 2 (8 4 0)\n"));
    EXPECT_TRUE(Has(out, "message error: \"Blocks that insert themselves were cut where they repeat.\""));
    // The export as ezdxf reads it: the red quad as two faces of colour 23,
    // the circle's four pieces as degree-2 splines, 25 line types.
    const std::string check = Ezdxf(dir + "/export.dxf", "--circle 10 4 0 2");
    EXPECT_TRUE(Has(check, "3DFACE/23:2")) << check;
    EXPECT_TRUE(Has(check, "SPLINE/1:4"));
    EXPECT_TRUE(Has(check, "25 line types; blocks 5"));
    // Their knots and weights as written put them on the circle.
    EXPECT_TRUE(Has(check, "4 splines on the circle"));
    // Imported again: one layer "0" (the export's entities are on a layer
    // the table lacks), every face and curve back.
    const std::string again = OutputAfter(out, "dump", 1);
    EXPECT_TRUE(Has(again, "layer 1: name \"0\"")) << again;
    EXPECT_EQ(CountOf(again, ": FACE layer 1"), 3);
    EXPECT_EQ(CountOf(again, ": CUR2 layer 1"), 12);
}

TEST(DxfScript, FailuresAndAnEmptyExport) {
    const std::string dir = TmpDir() + "/dxf_fail";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE,
                                      "settings " + dir +
                                          "/s\n"
                                          "answer file cancel\nactivate DXFimport\n"
                                          "answer file " +
                                          dir +
                                          "/missing.dxf\nactivate DXFimport\n"
                                          "answer file " +
                                          dir +
                                          "/no/such/folder/x.dxf\nactivate DXFexport\n"
                                          "answer file " +
                                          dir +
                                          "/empty.dxf\nactivate DXFexport\n"
                                          "activate DXFimport version 2\n",
                                      &ok);
    EXPECT_TRUE(ok) << out;
    // Cancelled: no new object; a file that does not read: the new object
    // stays and the user is told.
    const std::string cancelled = OutputAfter(out, "activate DXFimport", 0);
    EXPECT_FALSE(Has(cancelled, "\"NEW\"")) << cancelled;
    const std::string missing = OutputAfter(out, "activate DXFimport", 1);
    EXPECT_TRUE(Has(missing, "command evaluate \"NEW\"")) << missing;
    EXPECT_TRUE(Has(missing, "message error: \"DXF import failed!\""));
    EXPECT_TRUE(Has(OutputAfter(out, "activate DXFexport", 0), "message error: \"DXF export failed!\""));
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
    const std::string empty = Ezdxf(dir + "/empty.dxf");
    EXPECT_TRUE(Has(empty, "0 entities ; 25 line types")) << empty;
    EXPECT_TRUE(Has(OutputAfter(out, "activate DXFimport version 2", 0), "activate result 1"));
}

// A failed export leaves the file it would have replaced as it was.
TEST(DxfScript, AFailedExportKeepsTheOldFile) {
    const std::string dir = TmpDir() + "/dxf_keep";
    std::filesystem::remove_all(dir);
    // A folder where the file would go: the write beside it succeeds, the
    // replacement cannot.
    std::filesystem::create_directories(dir + "/taken.dxf/inside");
    bool ok = false;
    const std::string out = RunScript(
        KEMDO_MODULE, "settings " + dir + "/s\nanswer file " + dir + "/taken.dxf\nactivate DXFexport\n", &ok);
    EXPECT_TRUE(Has(out, "message error: \"DXF export failed!\"")) << out;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken.dxf/inside"));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

}  // namespace DxfScriptTest
