// The Rect Stair tool driven by scripts: the stairs session builds a flight
// with preset rails (a closed body of faces, the rails' lines and the
// railing's surfaces); typed heights fix the total height, typed step
// heights release it; the panel stores its values as the tool reads them;
// past the builder's step limit nothing is written and the user is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/DumpFaces.h"
#include "headless_host/tests/HostScriptRun.h"

namespace StairsScriptTest {

using headless_test::CountOf;
using headless_test::DumpMesh;
using headless_test::Has;
using headless_test::IsClosed;
using headless_test::LastDump;
using headless_test::ReadFaces;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunStairs(const std::string& name, const std::string& lines) {
    bool ok = false;
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "stairs_" + name, lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

const char* const kRect = R"S(object Stairs
layer 1
surface Stair 0.7 0.7 0.7
activate RectangleStairTool
tool down 0 0 0 axis 1
)S";

TEST(StairsScript, SessionBuildsAClosedFlightWithPresetRails) {
    const std::string out = RunStairs("session", SessionScript("stairs", TmpDir() + "/stairs_session/b"));
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << "versions 3 and 5 are refused";
    EXPECT_TRUE(
        Has(out, "tool callbacks: done draw help dirty count handle adjust down event panel test build end"))
        << "no start, move or up";
    EXPECT_TRUE(Has(out, "  \"Step Height\" = 0.225\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Railing\" = 3 \"Preset\"\n"));
    const std::string dump = LastDump(out);
    const DumpMesh body = ReadFaces(dump, "Stair");
    // 12 box steps: a tread, a floor piece and a riser each, one wall a
    // step on both sides down to the floor, the back in one.
    EXPECT_EQ(body.faces.size(), size_t(12 * 3 + 2 * 12 + 1));
    EXPECT_TRUE(IsClosed(body));
    EXPECT_NEAR(headless_test::Extent(body, 1).second, 2.7, 1e-9);
    // The two rail lines as curves and the railing as surfaces.
    EXPECT_EQ(CountOf(dump, ": CUR2 layer 1"), 2) << dump;
    EXPECT_GT(CountOf(dump, ": QSUR layer 1 surface \"Rail\""), 0) << dump;
    EXPECT_TRUE(Has(out, "obj: ")) << out;
    EXPECT_TRUE(std::filesystem::exists(TmpDir() + "/stairs_session/b/stairs.obj"));
}

// A typed "Height" fixes the total height: 3 m over 20 steps gives 0.15 m;
// a typed "Step Height" releases it, and the next build makes the total
// follow the steps (20 times 0.2 m).
TEST(StairsScript, TypedHeightsFixAndReleaseTheTotal) {
    const std::string out = RunStairs("height", std::string(kRect) + R"S(tool down 6 0 1 axis 1
panel set Height 3
tool build
panel show
panel set "Step Height" 0.2
tool build
panel show
tool end keep
dump
)S");
    const size_t second = out.rfind("panel values:");
    EXPECT_TRUE(Has(out.substr(0, second), "  \"Step Height\" = 0.15\n")) << out;
    EXPECT_TRUE(Has(out.substr(second), "  \"Height\" = 4\n")) << out;
    EXPECT_NEAR(headless_test::Extent(ReadFaces(LastDump(out), "Stair"), 1).second, 4.0, 1e-9);
}

// What the panel stores: "Beams" "Preset" as 0 (three stringer kinds), a
// negative "Width" by its length, a negative "Step Depth (aprox)" as 0,
// which then builds nothing; "Count" below 1 as 1.
TEST(StairsScript, PanelStoresValuesAsTheToolReadsThem) {
    const std::string out = RunStairs("panel", std::string(kRect) + R"S(tool down 3 0 1 axis 1
panel set Type steps
panel set Beams Preset
panel set Width -1.2
panel set Beams Curve
panel set Count 0
panel set "Step Thickness" -1
panel set "Step Depth (aprox)" -0.1
tool build
panel show
tool end keep
dump
)S");
    EXPECT_TRUE(Has(out, "panel set \"Beams\" refresh 2")) << out;
    EXPECT_TRUE(Has(out, "  \"Width\" = 1.2\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Beams\" = 1 \"Curve\"\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Count\" = 1\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Step Thickness\" = 0\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Step Depth (aprox)\" = 0\n")) << out;
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << LastDump(out);

    const std::string preset = RunStairs("preset", std::string(kRect) + R"S(panel set Type steps
panel set Beams Preset
panel show
tool end keep
)S");
    EXPECT_TRUE(Has(preset, "  \"Beams\" = 0 \"None\"\n")) << preset;
    // Without a stringer its count and offset do not apply.
    EXPECT_TRUE(Has(preset, "  \"Count\" = (off)\n")) << preset;
}

// "2D": the stair is a flat drawing, its body controls disabled and its
// build curves only (the steps' edges joined).
TEST(StairsScript, FlatStairIsCurvesOnly) {
    const std::string out = RunStairs("flat", std::string(kRect) + R"S(tool down 3 0 1 axis 1
panel set 0x8b12 2D
tool build
panel show
tool end keep
dump
)S");
    for (const char* off : {"Type", "Reduce", "Step Height", "Railing", "Height"})
        EXPECT_TRUE(Has(out, std::string("  \"") + off + "\" = (off)\n")) << off << "\n" << out;
    EXPECT_TRUE(Has(out, "  \"Step Depth (aprox)\" = 0.3\n"));
    EXPECT_TRUE(Has(out, "  \"\" = 0 \"2D\"\n"));
    const std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, ": FACE layer"), 0) << dump;
    EXPECT_GT(CountOf(dump, ": CUR2 layer"), 0) << dump;
}

// A rectangle of no width builds nothing; "Size Preset" shows no entry
// chosen (and lists the presets: none in a fresh settings folder).
TEST(StairsScript, NoWidthBuildsNothing) {
    const std::string out = RunStairs("width", std::string(kRect) + R"S(tool down 3 0 1 axis 1
panel set Length 0
tool build
panel items "Size Preset"
panel show
tool end keep
dump
)S");
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << LastDump(out);
    EXPECT_TRUE(Has(out, "  \"Size Preset\" = -1 \"\"\n")) << out;
    EXPECT_TRUE(Has(out, "panel items \"Size Preset\" ")) << out;
}

// A tiny step depth on a long flight passes the step limit: nothing is
// written and the host shows why.
TEST(StairsScript, PastTheStepLimitNothingIsWritten) {
    const std::string out = RunStairs("limit", std::string(kRect) + R"S(tool down 100 0 1 axis 1
panel set "Step Depth (aprox)" 0.001
tool build
tool end keep
dump
)S");
    EXPECT_TRUE(Has(out, "message info: \"The stair would have more than 4096 steps: nothing is built\""))
        << out;
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << LastDump(out);
}

}  // namespace StairsScriptTest
