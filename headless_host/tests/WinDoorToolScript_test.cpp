// The WinDoor tool driven by scripts: the session places the library door
// into a wall that stays closed and loses the door's volume; the placements
// (layers, library types, offsets, turns, instances), the drill modes, no
// shape at all, and the panel's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/DumpFaces.h"
#include "headless_host/tests/HostScriptRun.h"

namespace WinDoorToolScriptTest {

using namespace headless_test;

// The folder the sessions' library lies in.
std::string ScriptsDir() {
    return std::filesystem::path(HEADLESS_SAMPLE).parent_path().string();
}

TEST(WinDoorToolScript, SessionPlacesTheLibraryDoorIntoTheWall) {
    std::string script = SessionScript("windoor", TmpDir() + "/windoor_session");
    ASSERT_FALSE(script.empty());
    // The session names its library from the checkout.
    const std::string lib = "headless_host/scripts/windoor_library", abs = ScriptsDir() + "/windoor_library";
    for (size_t at = script.find(lib); at != std::string::npos; at = script.find(lib, at + abs.size()))
        script.replace(at, lib.size(), abs);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 48 points, 34 polygons, 4 surfaces")) << dump;
    // The wall closes round the opening, its reveal in the wall's surface,
    // and lost the door's 0.9 by 2.1 through its 0.3.
    const auto wall = Faces(dump, "Wall");
    EXPECT_EQ(OpenEdges(wall), 0) << dump;
    EXPECT_NEAR(Volume(wall), 4 * 2.6 * 0.3 - 0.9 * 2.1 * 0.3, 1e-6);
    // The door fills the opening from face to face: jambs and head keep
    // their 8 cm, the leaf its 4 cm in the middle of the wall; every part
    // closed and facing out.
    const auto frame = Faces(dump, "DoorFrame"), leaf = Faces(dump, "DoorLeaf");
    EXPECT_EQ(OpenEdges(frame), 0);
    EXPECT_EQ(OpenEdges(leaf), 0);
    EXPECT_NEAR(Volume(frame), (2 * 0.08 * 2.1 + 0.74 * 0.08) * 0.3, 1e-5);
    EXPECT_NEAR(Volume(leaf), 0.74 * 2.02 * 0.04, 1e-5);
    const Box f = BoxOf(frame), l = BoxOf(leaf);
    EXPECT_NEAR(f.lo.x, 1.5, 1e-6);
    EXPECT_NEAR(f.hi.x, 2.4, 1e-6);
    EXPECT_NEAR(f.lo.z, -0.3, 1e-6);
    EXPECT_NEAR(f.hi.z, 0, 1e-6);
    EXPECT_NEAR(l.lo.y, 0, 1e-6) << "the leaf stands on the floor";
    EXPECT_NEAR(l.hi.y, 2.02, 1e-6) << "under the head";
    EXPECT_NEAR(l.lo.z, -0.17, 1e-6);
    EXPECT_TRUE(Has(dump, "surface \"DoorFrame\" (0.55 0.35 0.2)")) << dump;
    EXPECT_TRUE(Has(out, "obj: 48 vertices, 34 faces, 0 lines, 144 corners\n")) << out;
}

// The test library (headless_host/tests/windoor_library): a door
// ("Doors"/"door.s3d", a box 0.9 by 2.1 filling the wall from face to face)
// and a window ("Windows"/"pane.s3d", a pane 2 cm thick that keeps its own
// depth), each of one surface named as it.
class WinDoorScript : public ::testing::Test {
protected:
    void SetUp() override {
        m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root =
            (std::filesystem::path(HEADLESS_SAMPLE).parent_path().parent_path() / "tests/windoor_library")
                .string();
    }

    // The wall of the session, the library named, the tool activated.
    std::string Start() const {
        return "panel set \"preset path\" " + m_root +
               "\npanel ok\nactivate KemdoOptions\n"
               "layer 1\nsurface Wall 0.8 0.8 0.8\n"
               "point 0 0 -0.3\npoint 4 0 -0.3\npoint 0 2.6 -0.3\npoint 4 2.6 -0.3\n"
               "point 0 0 0\npoint 4 0 0\npoint 0 2.6 0\npoint 4 2.6 0\n"
               "polygon FACE Wall 0 2 3 1\npolygon FACE Wall 4 5 7 6\npolygon FACE Wall 0 1 5 4\n"
               "polygon FACE Wall 2 6 7 3\npolygon FACE Wall 0 4 6 2\npolygon FACE Wall 1 3 7 5\n"
               "select poly all\nactivate WinDoorTool\n";
    }
    // A rectangle 1 by 2 from (1, 0) and a build.
    static std::string Build() {
        return "tool down 1 0 0 axis 2\ntool down 2 2 0 axis 2\ntool build\ntool end keep\ndump\n";
    }
    std::string Run(const std::string& lines) const {
        return RunFresh(KEMDO_MODULE, "windoor", m_name, Start() + lines);
    }

    std::string m_name, m_root;
};

TEST_F(WinDoorScript, TheDoorAloneAndItsDrillModes) {
    struct Case {
        const char* what;
        const char* lines;
        double wallLoss;   // volume the wall loses
        double doorDepth;  // the depth a face-to-face door fills
    };
    const Case cases[] = {
        {"auto", "panel set \"Drill Mode\" auto\n", 1 * 2 * 0.3, 0.3},
        {"user 0.25", "panel set \"Drill Mode\" user\npanel set Depth 0.25\n", 1 * 2 * 0.25, 0.25},
        {"off", "panel set \"Drill Mode\" off\n", 0, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Run(std::string("panel set \"Library Type\" door\n") + c.lines + Build());
        const std::string dump = LastDump(out);
        const auto wall = Faces(dump, "Wall");
        EXPECT_EQ(OpenEdges(wall), 0) << dump;
        EXPECT_NEAR(Volume(wall), 4 * 2.6 * 0.3 - c.wallLoss, 1e-6) << dump;
        if (c.wallLoss == 0) {
            EXPECT_EQ(wall.size(), 6u);
        }
        // The door is placed in every mode, from the wall's face in.
        const auto door = Faces(dump, "Door");
        ASSERT_EQ(door.size(), 6u) << dump;
        EXPECT_NEAR(Volume(door), 1 * 2 * c.doorDepth, 1e-6);
        EXPECT_NEAR(BoxOf(door).hi.z, 0, 1e-6);
    }
}

TEST_F(WinDoorScript, NoShapeInAnyEnabledPlacementBuildsNothing) {
    // The session's library has no window library: placement 0, a window,
    // finds no shape.
    m_root = ScriptsDir() + "/windoor_library";
    const std::string out = Run("panel set \"Library Type\" window\npanel items Shape\n" + Build());
    EXPECT_TRUE(Has(out, "panel items \"Shape\" 0")) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 8 points, 6 polygons")) << dump;
}

TEST_F(WinDoorScript, PlacementsShareTheRectangle) {
    // Placement 0 the door (no offset: it fills the wall), placement 1 the
    // pane 0.1 into the wall, placement 2 enabled and then switched off
    // again with the layers.
    const std::string placements =
        "panel set \"Library Type\" door\n"
        "panel set \"Enable Layers\" 1\n"
        "panel set Layers 2\n"
        "panel set \"Active Layer\" 1\n"
        "panel set \"Library Type\" window\n"
        "panel set Offset 0.1\n"
        "panel show\n";
    const std::string out = Run(placements + Build());
    const std::string dump = LastDump(out);
    const auto pane = Faces(dump, "Pane");
    ASSERT_EQ(pane.size(), 6u) << dump;
    const Box b = BoxOf(pane);
    EXPECT_NEAR(b.hi.z, -0.1, 1e-6);
    EXPECT_NEAR(b.lo.z, -0.12, 1e-6);
    EXPECT_NEAR(Volume(pane), 1 * 2 * 0.02, 1e-6);
    EXPECT_EQ(Faces(dump, "Door").size(), 6u);
    // The wall is cut by the first placement's outline, once.
    EXPECT_NEAR(Volume(Faces(dump, "Wall")), 4 * 2.6 * 0.3 - 1 * 2 * 0.3, 1e-6);

    // Switching the layers off leaves placement 0 alone.
    const std::string off = Run(placements + "panel set \"Enable Layers\" 0\npanel show\n" + Build());
    EXPECT_TRUE(Faces(LastDump(off), "Pane").empty()) << LastDump(off);
    EXPECT_EQ(Faces(LastDump(off), "Door").size(), 6u);
    const std::string last = off.substr(off.rfind("panel values:"));
    EXPECT_TRUE(Has(last, "\"Layers\" = (off)")) << last;
    EXPECT_TRUE(Has(last, "\"Library Type\" = 1 \"door\"")) << last;
}

TEST_F(WinDoorScript, FourQuarterTurnsComeBackAndOneLaysTheDoorDown) {
    const std::string door = "panel set \"Library Type\" door\n";
    const std::string once = LastDump(Run(door + "panel press \"Rotate Shape 90\"\n" + Build()));
    std::string presses;
    for (int i = 0; i < 4; ++i)
        presses += "panel press \"Rotate Shape 90\"\n";
    const std::string four = LastDump(Run(door + presses + Build()));
    const std::string none = LastDump(Run(door + Build()));
    EXPECT_EQ(four, none);
    EXPECT_NE(once, none);
    // Turned, the door's box still fills the 1 by 2 rectangle.
    const Box b = BoxOf(Faces(once, "Door"));
    EXPECT_NEAR(b.lo.x, 1, 1e-6);
    EXPECT_NEAR(b.hi.x, 2, 1e-6);
    EXPECT_NEAR(b.hi.y, 2, 1e-6);
}

TEST_F(WinDoorScript, InstancesAreWrittenAsShapeInstancePolygons) {
    const std::string out =
        Run("panel set \"Library Type\" door\npanel set \"Shape Instances\" instances\n" + Build());
    const std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, "SHP3 layer 1"), 1) << dump;
    EXPECT_TRUE(Faces(dump, "Door").empty());
    EXPECT_TRUE(Has(dump, "tag SDIR \"Doors\"")) << dump;
    EXPECT_TRUE(Has(dump, "tag PART \"door.s3d\"")) << dump;
    EXPECT_TRUE(Has(dump, "tag SLIB \"4\"")) << dump;
    // The opening is cut all the same.
    EXPECT_NEAR(Volume(Faces(dump, "Wall")), 4 * 2.6 * 0.3 - 1 * 2 * 0.3, 1e-6);
}

TEST_F(WinDoorScript, PanelRules) {
    const std::string out =
        Run("panel set \"Enable Layers\" 1\n"
            "panel set \"Active Layer\" 0\n"  // placement 0 is forced on again
            "panel set \"Drill Mode\" 8\n"    // modulo 3: user
            "panel set Depth -0.5\n"          // no depth below 0
            "panel set Grid UCS\npanel set Value 0.25\n"
            "panel set \"Make UV Map\" 1\npanel set \"Real-World Size\" 1\npanel set \"U Size\" -2\n"
            "panel set \"Library Type\" door\n"
            "panel set \"preview rows\" -3\n"
            "panel show\ntool end\n");
    const std::string last = out.substr(out.rfind("panel values:"));
    for (const char* want : {"\"Active Layer\" = 1", "\"Drill Mode\" = 2 \"user\"", "\"Depth\" = 0\n",
                             "\"Value\" = 0.25", "\"U Size\" = 0", "\"preview rows\" = 1",
                             "\"Offset\" = (off)", "\"Shape\" = 0 \"door.s3d\"", "\"Center\" = (off)"})
        EXPECT_TRUE(Has(last, want)) << want << "\n" << last;
}

}  // namespace WinDoorToolScriptTest
