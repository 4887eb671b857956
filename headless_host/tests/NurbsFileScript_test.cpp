// The NURBS file commands of the plug-in module driven by scripts: a layer
// of faces, a curve and surfaces saved and loaded into another layer, the
// version check, and the messages and unchanged layers of failed saves and
// loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace NurbsFileScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

// Faces over shared points, a grid surface resting on two of them, a cubic
// curve and a flat surface of four lines, all in layer 1.
const char kLayer[] =
    "object Pavilion\n"
    "layer 1\n"
    "surface Floor 0.6 0.6 0.6\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 3 0\npoint 0 3 0\n"
    "point 0 0 2.5\npoint 4 0 2.5\npoint 0 3 2.5\n"
    "polygon FACE Floor 0 1 2 3\n"
    "polygon FACE Floor 0 4 5 1\n"
    "polygon FACE Floor 0 3 6 4\n"
    "surface Roof\n"
    "point 0 1.5 3.5\npoint 2 0 3\npoint 2 1.5 4\npoint 2 3 3\npoint 4 1.5 3.5\npoint 4 3 2.5\n"
    "polygon QSUR Roof 4 7 6 8 9 10 5 11 12\n"
    "tag 3 NURB @CC\n"
    "tag 3 NKNT \"B   !!!B   !!!\"\n"
    "tag 3 NWGT !!!!!!!!!\n"
    "tag 3 CHCK I\n"
    "point 0 -1 0\npoint 1.5 -2 0\npoint 2.5 -2 0\npoint 4 -1 0\n"
    "polygon CUR2 \"Nurbs Curve\" 13 14 15 16\n"
    "tag 4 NURB AD\n"
    "tag 4 NKNT \"C    !!!!\"\n"
    "tag 4 NWGT !!!!\n"
    "surface Terrace\n"
    "point 5 0 0\npoint 8 0 0\npoint 8 3 0\npoint 5 3 0\n"
    "polygon QSUR Terrace 17 18 18 19 19 20 20 17\n"
    "tag 5 NURB AADBBBB\n"
    "tag 5 NKNT \"A  !!A  !!A  !!A  !!\"\n"
    "tag 5 NWGT !!!!!!!!\n"
    "tag 5 CHCK H\n"
    "select all\n";

// The text after the last "> dump" line up to the next command.
std::string LastDump(const std::string& out) {
    const size_t at = out.rfind("> dump\n");
    if (at == std::string::npos)
        return "";
    const size_t from = at + 7;
    size_t end = out.find("\n> ", from);
    if (end == std::string::npos)
        end = out.rfind("\nshutdown\n");
    return out.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

// One layer's polygons from a dump, each as its type, surface, point
// positions and tags; the number of distinct points they use.
struct Layer {
    std::vector<std::string> polys;
    size_t points = 0;
};

std::map<int, Layer> Layers(const std::string& dump) {
    std::map<std::string, std::string> pos;  // point index -> "(x y z)"
    std::map<int, Layer> layers;
    std::map<int, std::map<std::string, bool>> used;
    std::istringstream in(dump);
    std::string line;
    Layer* cur = nullptr;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string kind, index, word;
        w >> kind >> index;
        if (kind == "point" && index.back() == ':') {
            int layer = 0;
            w >> word >> layer;
            pos[index.substr(0, index.size() - 1)] = line.substr(line.find('('));
        } else if (kind == "polygon" && index.back() == ':') {
            // polygon <i>: <type> layer <n> surface "<name>" points <i...> [selected]
            std::string type;
            int layer = 0;
            w >> type >> word >> layer;
            const size_t at = line.find(" points ");
            const size_t name = line.find(" surface ");
            std::string rec = type + line.substr(name, at - name);
            std::istringstream pts(line.substr(at + 8));
            std::string p;
            while (pts >> p && p != "selected") {
                rec += " " + pos[p];
                used[layer][p] = true;
            }
            cur = &layers[layer];
            cur->polys.push_back(rec);
            cur->points = used[layer].size();
        } else if (kind == "tag" && cur) {
            cur->polys.back() += " |" + line;
        } else {
            cur = nullptr;
        }
    }
    return layers;
}

}  // namespace

TEST(NurbsFileScript, SavedLayerLoadsIntoAnotherLayer) {
    const std::string dir = TmpDir() + "/nurbs_file";
    std::filesystem::remove_all(dir);
    const std::string script = std::string(kLayer) + "answer file " + dir +
                               "/b.c/pavilion\n"
                               "activate \"Save Nurbs Sel\"\n"
                               "layer 2\n"
                               "answer file " +
                               dir +
                               "/b.c/pavilion.nurbs\n"
                               "activate \"Load Nurbs To Lyr\"\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/b.c/pavilion.nurbs"));
    EXPECT_NE(out.find("file request save \"Save\" base \"nurbs\" -> \"" + dir +
                       "/b.c/pavilion\"\n"
                       "edit begin 0\nedit done 0\nactivate result 0\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("edit begin 1\nedit done 0\nactivate result 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("message"), std::string::npos) << out;
    std::map<int, Layer> layers = Layers(LastDump(out));
    ASSERT_EQ(layers.size(), 2u) << out;
    ASSERT_EQ(layers[1].polys.size(), 6u);
    EXPECT_EQ(layers[2].polys, layers[1].polys);
    // Points shared by faces and the surface stay shared.
    EXPECT_EQ(layers[1].points, 21u);
    EXPECT_EQ(layers[2].points, 21u);
}

TEST(NurbsFileScript, OtherVersionsAndFailures) {
    const std::string dir = TmpDir() + "/nurbs_file_fail";
    std::filesystem::remove_all(dir);
    // A folder where the file should go: the save cannot put its file there.
    std::filesystem::create_directories(dir + "/taken.nurbs");
    const std::string script = std::string(kLayer) +
                               "activate \"Save Nurbs Sel\" version 4\n"
                               "activate \"Load Nurbs To Lyr\" version 4\n"
                               "answer file " +
                               dir +
                               "/taken\n"
                               "activate \"Save Nurbs Sel\"\n"
                               "dump\n"
                               "answer file " +
                               dir +
                               "/missing.nurbs\n"
                               "activate \"Load Nurbs To Lyr\"\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    // Version 4 is refused before any requester.
    EXPECT_NE(out.find("> activate \"Save Nurbs Sel\" version 4\n"
                       "activate MENU_Kemdo2025_Save Nurbs Sel version 4\nactivate result 1\n"
                       "> activate \"Load Nurbs To Lyr\" version 4\n"
                       "activate MENU_Kemdo2025_Load Nurbs To Lyr version 4\nactivate result 1\n"),
              std::string::npos)
        << out;
    // The failed save tells the user; the edit still ends without error.
    EXPECT_NE(
        out.find("edit begin 0\nedit done 0\nmessage error: \"The NURBS file could not be written:\" \"" +
                 dir + "/taken.nurbs\"\nactivate result 0\n"),
        std::string::npos)
        << out;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken.nurbs"));
    // A file that cannot be read leaves the layer as it was.
    const size_t first = out.find("> dump\n");
    ASSERT_NE(first, std::string::npos);
    const std::string before = LastDump(out.substr(0, out.find("\n> answer", first) + 1));
    EXPECT_EQ(LastDump(out), before);
    EXPECT_EQ(Layers(LastDump(out)).size(), 1u);
}

}  // namespace NurbsFileScriptTest
