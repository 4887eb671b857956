// The headless host on scripts: its own parsing, the recorded output of
// scripted runs over the test module and the plug-in module, and the built
// program on the sample script.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_host/HeadlessHost.h"
#include "headless_host/tests/HostScriptRun.h"

namespace HeadlessHostTest {

namespace {

using headless_test::RunScript;
using headless_test::TmpDir;

// A plain substring search: what may match in the middle of a longer line, so callers put the line
// ends into it where they need whole lines. An empty what is found in every string.
bool Has(const std::string& s, const std::string& what) {
    return s.find(what) != std::string::npos;
}

// Counts matches that do not overlap: "aa" in "aaaa" gives 2, not 3. The search goes on from the
// end of the last match, so what must not be empty; with length 0 the position would stand still
// and the loop would not end.
int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size()))
        ++n;
    return n;
}

// Runs the built program; its exit code, the standard output in out.
int Spawn(const std::vector<std::string>& args, std::string& out) {
    // The child's open can create the file but not its folder, so the folder has to exist before
    // the fork.
    std::filesystem::create_directories(TmpDir());
    // Every call uses this one file. That works because a call waits for its child and reads the
    // file before it returns, so two runs do not write to it at once.
    const std::string file = TmpDir() + "/program.out";
    const pid_t pid = fork();
    if (pid == 0) {
        // O_TRUNC drops what an earlier run left; without it a shorter output would be followed by
        // the tail of the longer one before it.
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 is the code shells give for a command that could not be run, and it differs from the
        // 0, 1 and 2 the tests expect. _exit is used instead of exit so that the child, still a
        // copy of the test program, runs none of its exit handlers and does not write out its
        // buffered output a second time.
        if (fd < 0)
            _exit(127);
        // Descriptor 1 now leads to the file and stays so across execv. Standard error is left
        // alone, so what the program writes there shows up in the test's own log and not in out.
        dup2(fd, 1);
        // The pointers lead into the strings of args, which stay alive until execv replaces the
        // process. The cast is there because execv takes char* for historical reasons; it does not
        // change the strings.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // args[0] is both the path run and the program's own argv[0], so args must not be empty.
        // There is no search along PATH. On success execv does not return; reaching the next line
        // means the program could not be started.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Waiting comes before reading: only after the child has ended is its output complete in the
    // file.
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    // out is replaced, not added to, so one string can serve several calls. If the file could not
    // be opened it becomes empty.
    out = ss.str();
    // A program killed by a signal has no exit code and gives -1, which matches none of the
    // expected codes, so a crash cannot pass for an ordinary failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Blanks and tabs part the words and runs of them count as one, while inside quotes they are kept:
// "a  b" stays one word with both its blanks. The quotes themselves are dropped.
TEST(HeadlessScript, Words) {
    std::vector<std::string> w;
    ASSERT_TRUE(HeadlessHost::SplitWords("  panel set \"Enter Name\" \"a  b\"\t x", w));
    EXPECT_EQ(w, (std::vector<std::string>{"panel", "set", "Enter Name", "a  b", "x"}));
    // w still holds the five words of the first call, so this comparison also requires SplitWords
    // to clear the vector first. The empty quotes count as a word, which lets a script pass an
    // empty value.
    ASSERT_TRUE(HeadlessHost::SplitWords("echo \"\"", w));
    EXPECT_EQ(w, (std::vector<std::string>{"echo", ""}));
    EXPECT_FALSE(HeadlessHost::SplitWords("echo \"open", w));
}

// Only the text of the path is judged here; the outcome does not rest on whether such files exist.
TEST(HeadlessScript, SafePaths) {
    struct Case {
        std::string path;
        bool safe;
    };
    // Two dots are refused only as a whole part of the path: "a/.." fails, while "..x" is an
    // ordinary name. Control bytes fail, 0x7F among them, and so does the empty path. The last two
    // rows mark the length limit: the slash and 258 letters make 259 characters and pass, one more
    // makes 260 and fails.
    const Case cases[] = {
        {"/tmp/a.txt", true},
        {"rel/dir", true},
        {"/tmp/..x/y", true},
        {"", false},
        {"/tmp/../etc/passwd", false},
        {"..", false},
        {"a/..", false},
        {"/tmp/a\nb", false},
        {std::string("/tmp/a\x7f", 7), false},
        {"/" + std::string(258, 'a'), true},
        {"/" + std::string(259, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadlessHost::IsSafePath(c.path), c.safe) << c.path;
}

// The module's rows as the host lists them: the primitives first, in their
// table order; the other tools and commands each once, whatever rows come
// between; the count the host prints is the rows it listed.
TEST(HeadlessRun, PluginModuleStartsListsAndShutsDown) {
    // Starts false, so a run that does not set it fails the test.
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, "list\n", &ok);
    EXPECT_TRUE(ok);
    // Rows 0 to 12 are compared with their numbers, as one block from the first byte of the
    // output. A tool registered among them shifts the numbers and fails the test; the later rows
    // are looked up without numbers and may move. The list command leaves no echo: its first row
    // follows the start-up line directly.
    const std::string head =
        "load: ok\nstartup: 4\n"
        "server 0: \"MeshEditTool\" \"MENU_Kemdo2025_PointTool\" user \"Point\" group "
        "\"Kemdo2025_Primitives\" button \"Point\"\n"
        "server 1: \"MeshEditTool\" \"MENU_Kemdo2025_LineTool\" user \"Line\" group \"Kemdo2025_Primitives\" "
        "button \"Line\"\n"
        "server 2: \"MeshEditTool\" \"MENU_Kemdo2025_RectangleTool\" user \"Rectangle\" group "
        "\"Kemdo2025_Primitives\" button \"Rectangle\"\n"
        "server 3: \"MeshEditTool\" \"MENU_Kemdo2025_ArcTool\" user \"Arc\" group \"Kemdo2025_Primitives\" "
        "button \"Arc\"\n"
        "server 4: \"MeshEditTool\" \"MENU_Kemdo2025_CircleTool\" user \"Circle\" group "
        "\"Kemdo2025_Primitives\" button \"Circle\"\n"
        "server 5: \"MeshEditTool\" \"MENU_Kemdo2025_PolygonTool\" user \"Polygon\" group "
        "\"Kemdo2025_Primitives\" button \"Polygon\"\n"
        "server 6: \"MeshEditTool\" \"MENU_Kemdo2025_BoxTool\" user \"Box\" group \"Kemdo2025_Primitives\" "
        "button \"Box\"\n"
        "server 7: \"MeshEditTool\" \"MENU_Kemdo2025_ArcSectionTool\" user \"Arc Section\" group "
        "\"Kemdo2025_Primitives\" button \"Arc Section\"\n"
        "server 8: \"MeshEditTool\" \"MENU_Kemdo2025_CylinderTool\" user \"Cylinder\" group "
        "\"Kemdo2025_Primitives\" button \"Cylinder\"\n"
        "server 9: \"MeshEditTool\" \"MENU_Kemdo2025_SphereTool\" user \"Sphere\" group "
        "\"Kemdo2025_Primitives\" button \"Sphere\"\n"
        "server 10: \"MeshEditTool\" \"MENU_Kemdo2025_PipeTool\" user \"Pipe\" group "
        "\"Kemdo2025_Primitives\" button \"Pipe\"\n"
        "server 11: \"MeshEditTool\" \"MENU_Kemdo2025_RectangleUVTool\" user \"Rectangle UV\" group "
        "\"Kemdo2025_UVMap\" button \"Rectangle UV\" enable \"pol\"\n"
        "server 12: \"MeshEditTool\" \"MENU_Kemdo2025_WallTool\" user \"Wall\" group \"Kemdo2025_Walls\" "
        "button \"Wall\"\n";
    EXPECT_EQ(out.substr(0, head.size()), head) << out;
    // The NURBS edit tools, then Freeze Nurbs, in their table's order.
    const struct {
        // The parts of a row that differ; the loop below adds the prefixes, so name "Join" and
        // group "Connect" become "MENU_Kemdo2025_Join" and "Kemdo2025_Connect". The texts must
        // match the module's to the letter, such as the blank at the end of the button "Minimize
        // Edge " or the blank that "Refine Edge" has in its name and "DivideEdge" has not.
        const char* name;
        const char* user;
        const char* group;
        const char* button;
    } editRows[] = {
        {"Join", "Join", "Connect", "Join"},
        {"EdgeJoin", "Join Edge", "Connect", "Join Edge"},
        {"Explode", "Explode", "Connect", "Explode"},
        {"EdgeExplode", "Explode Edge", "Connect", "Explode Edge"},
        {"Refine", "Refine", "Detail", "Refine"},
        {"Refine Edge", "Refine Edge", "Detail", "Refine Edge"},
        {"Minimize", "Minimize", "Detail", "Minimize"},
        {"Minimize Edge", "Minimize Edge", "Detail", "Minimize Edge "},
        {"Divide", "Divide", "Detail", "Divide"},
        {"DivideEdge", "Divide Edge", "Detail", "Divide Edge"},
        {"FreezeNurbs", "Freeze Nurbs", "Connect", "Freeze Nurbs"},
    };
    // Position of the row found last. Each next row must lie further on, which checks the order
    // and still lets other rows come between. The first row passes against 0 because the output
    // starts with the load line.
    size_t at = 0;
    for (const auto& r : editRows) {
        std::string row = std::string("\"MeshEditTool\" \"MENU_Kemdo2025_") + r.name + "\" user \"" + r.user +
                          "\" group \"Kemdo2025_" + r.group + "\" button \"" + r.button +
                          "\" enable \"pol\"\n";
        const size_t next = out.find(row);
        // This has to stop the test: npos is the largest size_t, so a row that is missing would
        // pass the order check below.
        ASSERT_NE(next, std::string::npos) << row;
        EXPECT_GT(next, at) << row;
        at = next;
    }
    const char* const others[] = {
        "\"MeshEditTool\" \"MENU_Kemdo2025_FreezeNurbs\" user \"Freeze Nurbs\" group "
        "\"Kemdo2025_Connect\" button \"Freeze Nurbs\" enable \"pol\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_WindowTool\" user \"Window\" group \"Kemdo2025_Windows\" button "
        "\"Window\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_WinDoorTool\" user \"WinDoor\" group \"Kemdo2025_Windows\" button "
        "\"WinDoor\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_RectangleStairTool\" user \"Rect Stair\" group "
        "\"Kemdo2025_Stair\" "
        "button \"Rect Stair\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_Railing\" user \"Railing\" group \"Kemdo2025_Railing\" button "
        "\"Railing\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_EdgToRailing\" user \"Edge To Railing\" group "
        "\"Kemdo2025_Railing\" button \"Edge To Railing\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_FloorTool\" user \"Floor\" group \"Kemdo2025_Walls\" button "
        "\"Floor\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_AutoRoof\" user \"Auto Roof\" group \"Kemdo2025_Roofing\" "
        "button \"Auto Roof\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_ElementTool\" user \"Element\" group \"Kemdo2025_Windows\" button "
        "\"Element\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_ShinglesTool\" user \"Shingles\" group \"Kemdo2025_Roofing\" "
        "button \"Shingles\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_FenceTool\" user \"Fence\" group \"Kemdo2025_Railing\" button "
        "\"Fence\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_KemdoOptions\" user \"Kemdo Options\" group "
        "\"Kemdo2025_Options\" button \"Kemdo Options\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_SNAP\" user \"Snap Panel\" group \"Kemdo2025_Options\" button "
        "\"Snap Panel\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_UCSauto\" user \"UCS auto\" group \"Kemdo2025_UCS\" button "
        "\"UCS auto\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_UCSoff\" user \"UCS off\" group \"Kemdo2025_UCS\" button \"UCS "
        "off\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_UCS3pnt\" user \"UCS 3pnt\" group \"Kemdo2025_UCS\" button "
        "\"UCS 3pnt\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_UCSface\" user \"UCS face\" group \"Kemdo2025_UCS\" button \"UCS "
        "face\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_UCSMagnetTool\" user \"UCS Magnet\" group "
        "\"Kemdo2025_FixAnalyze\" button \"UCS Magnet\" enable \"pol\"\n",
        "\"PolygonHandler\" \"MENU_Kemdo2025_NurbCurveType2\" user \"NurbCurveType2\"\n",
        "\"PolygonHandler\" \"MENU_Kemdo2025_NurbSurfaceType\" user \"NurbSurfaceType\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_Load Nurbs To Lyr\" user \"Load Nurbs To Layer\" group "
        "\"Kemdo2025_IO\" button \"Load Nurbs To Layer\"\n",
        "\"CommandSequence\" \"MENU_Kemdo2025_Save Nurbs Sel\" user \"Save Nurbs Sel\" group "
        "\"Kemdo2025_IO\" button \"Save Nurbs Sel\" enable \"pol\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_RoofLineTool\" user \"Line Roof\" group \"Kemdo2025_Roofing\" "
        "button \"Line Roof\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_RoofRectangleTool\" user \"Rect Roof\" group "
        "\"Kemdo2025_Roofing\" button \"Rect Roof\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_RoofCircleTool\" user \"NGon Roof\" group \"Kemdo2025_Roofing\" "
        "button \"NGon Roof\"\n",
        "\"MeshEditTool\" \"MENU_Kemdo2025_ExtendRoof\" user \"Extend Roof\" group \"Kemdo2025_Roofing\" "
        "button \"Extend Roof\"\n",
    };
    // The ": " in front ties the match to the place right after the row's number. A count of
    // exactly 1 fails both for a row that is missing and for one registered twice. The order of
    // this table is not checked.
    for (const char* o : others)
        EXPECT_EQ(Count(out, std::string(": ") + o), 1) << o << "\n" << out;
    // The stair tools, in their table's order.
    size_t last = 0;
    // Each piece spans the gap between server name and user name, so the two are checked as a
    // pair. With the prefix and the closing quote added, the first one searched for is
    // "MENU_Kemdo2025_LineStairTool" user "Line Stair", quotes included.
    for (const char* name : {"LineStairTool\" user \"Line Stair", "RectangleStairTool\" user \"Rect Stair",
                             "SpiralStairTool\" user \"Spiral Stair", "ArcStairTool\" user \"Arc Stair",
                             "EdgToStair\" user \"Edge To Stair"}) {
        const size_t at = out.find(std::string("\"MENU_Kemdo2025_") + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
        EXPECT_NE(out.find("group \"Kemdo2025_Stair\"", at), std::string::npos);
    }
    // The blank after "server" keeps the closing "servers:" line out of the count, and row 0
    // counts because the start-up line before it ends in a line end. The check below also requires
    // shutdown to follow the total at once.
    const int listed = Count(out, "\nserver ");
    EXPECT_TRUE(Has(out, "\nservers: " + std::to_string(listed) + "\nshutdown\n")) << out;
}

// Opens the module directly, without the host class, and reads its descriptor as plain data; the
// test does not call the start-up function it points to.
TEST(HeadlessRun, PluginDescriptorFields) {
    // RTLD_NOW resolves every function the module needs at this point, so a missing one fails here
    // with the text from dlerror and not later at its first call. RTLD_LOCAL keeps the module's
    // names from serving libraries loaded afterwards.
    void* m = dlopen(KEMDO_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m, nullptr) << dlerror();
    const auto* d = static_cast<const HostModuleDescriptor*>(dlsym(m, "_mod_descrip"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sync, 0x04121994u);
    // The host insists on this number as well: the refused-modules test has a descriptor of
    // version 4 turned away.
    EXPECT_EQ(d->version, 3u);
    EXPECT_EQ(d->machine, 0x400u);
    EXPECT_NE(d->startup, nullptr);
    EXPECT_NE(d->shutdown, nullptr);
    ASSERT_NE(d->servers, nullptr);
    // Comes last because d points into the module's own memory, which may be gone after this call.
    dlclose(m);
}

TEST(HeadlessRun, RefusedModules) {
    // Refused before start-up runs.
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/module.so", "error: load: "},
        {KEMDO_BAD_SYNC, "error: load: bad sync word\n"},
        {KEMDO_BAD_VERSION, "error: load: descriptor version 4\n"},
    };
    // Each module gets a host and an output of its own, so one refusal cannot colour the next. The
    // error must stand at the very start of the output, which is what rfind with position 0 tests.
    // For the file that does not exist only the fixed beginning is compared, not the reason after
    // it.
    for (const auto& c : cases) {
        std::ostringstream out;
        HeadlessHost host(out);
        EXPECT_FALSE(host.Load(c.first));
        EXPECT_EQ(out.str().rfind(c.second, 0), 0u) << out.str();
        EXPECT_EQ(out.str().find("startup"), std::string::npos);
    }
}

// One long session compared byte for byte. Answers and panel actions are queued by the lines
// before an activation and taken in order by the requests it makes: the three file answers serve
// the load, save and folder requests of TestRequesters in turn. Servers can be named in full or
// without their "MENU_Kemdo2025_" prefix.
TEST(HeadlessRun, CommandsAndTheirHostServices) {
    const std::string settings = TmpDir() + "/settings";
    // TestName runs three times: with a name that is accepted, with one of 261 letters that is
    // refused as too long, and with no panel action queued, where the form is cancelled. Without a
    // version the host passes 3 to a command and 4 to a tool; the lines that give the other number
    // expect result 1, with nothing done in between.
    const std::string script = "settings " + settings +
                               "\n"
                               "systemid 0x71234567\n"
                               "product 2284\n"
                               "plugins /opt/host/plugins\n"
                               "list\n"
                               "answer okcancel ok\n"
                               "activate TestMessages\n"
                               "answer file /tmp/a.txt\n"
                               "answer file cancel\n"
                               "answer file cancel\n"
                               "activate MENU_Kemdo2025_TestRequesters\n"
                               "panel set \"Enter Name\" \"My layer\"\n"
                               "panel ok\n"
                               "activate TestName\n"
                               "panel set 0x8000 " +
                               std::string(261, 'n') +
                               "\n"
                               "panel ok\n"
                               "activate TestName\n"
                               "activate TestName\n"
                               "activate TestPaths\n"
                               "activate TestEdit\n"
                               "activate TestEdit version 4\n"
                               "activate TestTool version 3\n"
                               "activate TestTool\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    EXPECT_TRUE(ok);
    // The folders the module is expected to add below the settings folder. The path check later in
    // the text uses it, so the script's settings line and the expected path start from the same
    // root.
    const std::string folder = settings + "/Library/Preferences/Pelvane3D/LightWave/ver2025.2";
    // The settings, systemid, product and plugins lines are only echoed when they run; their
    // effect shows further down, in the messages of TestPaths. A server added to the test module
    // changes the total and the numbers of the rows after it. The last tool is still active when
    // the script ends, so it is ended with keep before the shutdown.
    const std::string want =
        "load: ok\n"
        "startup: 4\n"
        "> settings " +
        settings +
        "\n"
        "> systemid 0x71234567\n"
        "> product 2284\n"
        "> plugins /opt/host/plugins\n"
        "server 0: \"CommandSequence\" \"MENU_Kemdo2025_TestMessages\" user \"Messages\" group "
        "\"Kemdo2025_Test\" button \"Messages\"\n"
        "server 1: \"CommandSequence\" \"MENU_Kemdo2025_TestRequesters\" user \"Requesters\" group "
        "\"Kemdo2025_Test\" button \"Requesters\"\n"
        "server 2: \"CommandSequence\" \"MENU_Kemdo2025_TestName\" user \"Name\" group \"Kemdo2025_Test\" "
        "button \"Name \"\n"
        "server 3: \"CommandSequence\" \"MENU_Kemdo2025_TestPaths\" user \"Paths\" group \"Kemdo2025_Test\" "
        "button \"Paths\"\n"
        "server 4: \"CommandSequence\" \"MENU_Kemdo2025_TestEdit\" user \"Edit\" group \"Kemdo2025_Test\" "
        "button \"Edit\" enable \"pol\"\n"
        "server 5: \"MeshEditTool\" \"MENU_Kemdo2025_TestTool\" user \"Tool\" group \"Kemdo2025_Test\" "
        "button \"Tool\"\n"
        "server 6: \"CommandSequence\" \"MENU_Kemdo2025_TestMesh\" user \"Mesh\" group \"Kemdo2025_Test\" "
        "button \"Mesh\" enable \"pol\"\n"
        "server 7: \"PolygonHandler\" \"MENU_Kemdo2025_TestType\" user \"TestType\"\n"
        "server 8: \"CommandSequence\" \"MENU_Kemdo2025_TestElemSet\" user \"ElemSet\" group "
        "\"Kemdo2025_Test\" "
        "button \"ElemSet\"\n"
        "server 9: \"CommandSequence\" \"MENU_Kemdo2025_TestQueries\" user \"Queries\" group "
        "\"Kemdo2025_Test\" "
        "button \"Queries\"\n"
        "server 10: \"MeshEditTool\" \"MENU_Kemdo2025_TestAdapter\" user \"Adapter\" group "
        "\"Kemdo2025_Test\" button \"Adapter\"\n"
        "server 11: \"MeshEditTool\" \"MENU_Kemdo2025_TestRecordTool\" user \"RecordTool\" group "
        "\"Kemdo2025_Test\" button \"RecordTool\"\n"
        "server 12: \"MeshEditTool\" \"MENU_Kemdo2025_TestViewTool\" user \"ViewTool\" group "
        "\"Kemdo2025_Test\" button \"ViewTool\"\n"
        "server 13: \"MeshEditTool\" \"MENU_Kemdo2025_TestSnapTool\" user \"SnapTool\" group "
        "\"Kemdo2025_Test\" "
        "button \"SnapTool\"\n"
        "server 14: \"CommandSequence\" \"MENU_Kemdo2025_SNAP\" user \"Snap Panel\" group "
        "\"Kemdo2025_Options\" "
        "button \"Snap Panel\"\n"
        "server 15: \"CommandSequence\" \"MENU_Kemdo2025_UCS3pnt\" user \"UCS 3pnt\" group \"Kemdo2025_UCS\" "
        "button \"UCS 3pnt\"\n"
        "server 16: \"CommandSequence\" \"MENU_Kemdo2025_UCSoff\" user \"UCS off\" group \"Kemdo2025_UCS\" "
        "button \"UCS off\"\n"
        "server 17: \"MeshEditTool\" \"MENU_Kemdo2025_TestHndTool\" user \"HndTool\" group "
        "\"Kemdo2025_Test\" button \"HndTool\"\n"
        "server 18: \"CommandSequence\" \"MENU_Kemdo2025_TestGrid01\" user \"Grid01\" group "
        "\"Kemdo2025_Test\" button \"Grid01\"\n"
        "server 19: \"CommandSequence\" \"MENU_Kemdo2025_TestGrid05\" user \"Grid05\" group "
        "\"Kemdo2025_Test\" button \"Grid05\"\n"
        "server 20: \"CommandSequence\" \"MENU_Kemdo2025_UCSauto\" user \"UCS auto\" group "
        "\"Kemdo2025_UCS\" button \"UCS auto\"\n"
        "server 21: \"MeshEditTool\" \"MENU_Kemdo2025_TestPointTool\" user \"PointTool\" group "
        "\"Kemdo2025_Test\" button \"PointTool\"\n"
        "server 22: \"MeshEditTool\" \"MENU_Kemdo2025_TestPointCsTool\" user \"PointCsTool\" group "
        "\"Kemdo2025_Test\" button \"PointCsTool\"\n"
        "server 23: \"MeshEditTool\" \"MENU_Kemdo2025_TestPickObjTool\" user \"PickObjTool\" group "
        "\"Kemdo2025_Test\" button \"PickObjTool\"\n"
        "server 24: \"CommandSequence\" \"MENU_Kemdo2025_TestSnapNurbs\" user \"SnapNurbs\" group "
        "\"Kemdo2025_Test\" button \"SnapNurbs\"\n"
        "server 25: \"MeshEditTool\" \"MENU_Kemdo2025_TestEdgTool\" user \"EdgTool\" group "
        "\"Kemdo2025_Test\" button \"EdgTool\"\n"
        "server 26: \"MeshEditTool\" \"MENU_Kemdo2025_TestDragTool\" user \"DragTool\" group "
        "\"Kemdo2025_Test\" button \"DragTool\"\n"
        "server 27: \"MeshEditTool\" \"MENU_Kemdo2025_TestNetTool\" user \"NetTool\" group "
        "\"Kemdo2025_Test\" button \"NetTool\"\n"
        "server 28: \"PolygonHandler\" \"MENU_Kemdo2025_NurbCurveType2\" user \"NurbCurveType2\"\n"
        "server 29: \"MeshEditTool\" \"MENU_Kemdo2025_TestVectorTool\" user \"VectorTool\" group "
        "\"Kemdo2025_Test\" button \"VectorTool\"\n"
        "server 30: \"MeshEditTool\" \"MENU_Kemdo2025_TestAngleTool\" user \"AngleTool\" group "
        "\"Kemdo2025_Test\" button \"AngleTool\"\n"
        "server 31: \"MeshEditTool\" \"MENU_Kemdo2025_TestSegTool\" user \"SegTool\" group "
        "\"Kemdo2025_Test\" button \"SegTool\"\n"
        "server 32: \"MeshEditTool\" \"MENU_Kemdo2025_TestProfileTool\" user \"ProfileTool\" group "
        "\"Kemdo2025_Test\" button \"ProfileTool\"\n"
        "server 33: \"MeshEditTool\" \"MENU_Kemdo2025_TestPanelKinds\" user \"PanelKinds\" group "
        "\"Kemdo2025_Test\" button \"PanelKinds\"\n"
        "servers: 34\n"
        "> answer okcancel ok\n"
        "> activate TestMessages\n"
        "activate MENU_Kemdo2025_TestMessages version 3\n"
        "message info: \"info\" \"second\"\n"
        "message warning: \"warning\" (null)\n"
        "message error: \"error\" \"\"\n"
        "message okcancel: \"Stavora\" \"Go on?\" (null) -> ok\n"
        "message info: \"okcancel\" \"1\"\n"
        "activate result 0\n"
        "> answer file /tmp/a.txt\n"
        "> answer file cancel\n"
        "> answer file cancel\n"
        "> activate MENU_Kemdo2025_TestRequesters\n"
        "activate MENU_Kemdo2025_TestRequesters version 3\n"
        "file request load \"Open text\" base \"txt\" -> \"/tmp/a.txt\"\n"
        "message info: \"open\" \"/tmp/a.txt\"\n"
        "file request save \"Save nurbs\" base \"nurbs\" -> cancel\n"
        "message info: \"save cancelled\" \"/tmp/a.txt\"\n"
        "file request folder \"Folder\" base \"\" -> cancel\n"
        "message info: \"folder cancelled\" \"/tmp/a.txt\"\n"
        "activate result 0\n"
        "> panel set \"Enter Name\" \"My layer\"\n"
        "> panel ok\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel set \"Enter Name\"\n"
        "panel ok\n"
        "message info: \"name\" \"My layer\"\n"
        "activate result 0\n"
        "> panel set 0x8000 " +
        std::string(261, 'n') +
        "\n"
        "> panel ok\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel set \"Enter Name\"\n"
        "panel ok\n"
        "message error: \"Too long name!\" (null)\n"
        "message info: \"name\" \"(none)\"\n"
        "activate result 0\n"
        "> activate TestName\n"
        "activate MENU_Kemdo2025_TestName version 3\n"
        "panel post: \"Enter Name\"\n"
        "panel cancel (no answer)\n"
        "message info: \"name\" \"(none)\"\n"
        "activate result 0\n"
        "> activate TestPaths\n"
        "activate MENU_Kemdo2025_TestPaths version 3\n"
        "message info: \"options\" \"" +
        folder +
        "/options_hw19023207.cfg\"\n"
        "message info: \"host\" \"19023207 build 2284\"\n"
        "message info: \"plugins\" \"/opt/host/plugins\"\n"
        "activate result 0\n"
        "> activate TestEdit\n"
        "activate MENU_Kemdo2025_TestEdit version 3\n"
        "edit begin 0\n"
        "message info: \"edit\" \"open\"\n"
        "edit done 0\n"
        "activate result 0\n"
        "> activate TestEdit version 4\n"
        "activate MENU_Kemdo2025_TestEdit version 4\n"
        "activate result 1\n"
        "> activate TestTool version 3\n"
        "activate MENU_Kemdo2025_TestTool version 3\n"
        "activate result 1\n"
        "> activate TestTool\n"
        "activate MENU_Kemdo2025_TestTool version 4\n"
        "activate result 0\n"
        "tool callbacks: draw down move test build end\n"
        "tool end keep\n"
        "shutdown\n";
    EXPECT_EQ(out, want);
}

// Errors come at two stages. The whole script is checked first for unknown commands, open quotes
// and bytes that are not text, and only then run line by line, where wrong arguments and unused
// answers come to light.
TEST(HeadlessRun, ScriptErrorsNameTheirLineAndStopTheRun) {
    struct Case {
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        // Found before anything runs.
        {"frobnicate\nlist\n", "script:1: error: unknown command frobnicate\n"},
        {"list\n# note\n  frob x\n", "script:3: error: unknown command frob\n"},
        {"list\necho \"open\n", "script:2: error: unclosed quote\n"},
        {"list\n\x01\x02\n", "script:2: error: not text (byte 0x01 at column 1)\n"},
        {std::string("list\necho a\0b\n", 14), "script:2: error: not text (byte 0x00 at column 7)\n"},
        {"list\necho \x1b[2J\n", "script:2: error: not text (byte 0x1B at column 6)\n"},
        {"list\necho \xff\xfe\n", "script:2: error: not text (byte 0xFF at column 6)\n"},
        {"list\necho \xc0\xaf\n", "script:2: error: not text (byte 0xC0 at column 6)\n"},
        {"list\necho a\rb\n", "script:2: error: not text (byte 0x0D at column 7)\n"},
        // Found when the line runs.
        {"settings /tmp/../x\nlist\n", "script:1: error: settings: one safe folder expected\n"},
        {"echo a\nactivate Nothing\nlist\n", "script:2: error: activate: no server Nothing\n"},
        {"activate TestMessages version x\nlist\n", "script:1: error: activate: bad version\n"},
        {"systemid -1\nlist\n", "script:1: error: systemid: one number expected\n"},
        {"product 5000\nlist\n",
         "script:1: error: product: build (0 to 4095) [major minor (0 to 15)] expected\n"},
        {"panel push x\nlist\n",
         "script:1: error: panel: set <control> <value>, press <control>, items <control>, click <control> "
         "<x> <y>, draw <control> [<w> <h>], show, close, ok or cancel expected\n"},
        {"answer file /tmp/../etc\nlist\n", "script:1: error: answer: unsafe path /tmp/../etc\n"},
        // Answers nothing took: after the activation, and at the end.
        {"answer okcancel ok\nanswer file /tmp/a\nactivate TestName\nlist\n",
         "script:1: error: answer not used by activate TestName\n"},
        {"echo a\npanel ok\npanel ok\nactivate TestName\nlist\n",
         "script:3: error: answer not used by activate TestName\n"},
        {"answer okcancel ok\nactivate TestMessages\npanel ok\n",
         "script:3: error: answer not used: no activation follows\n"},
        // Panel actions refused on the posted form cancel it.
        {"panel set \"No Name\" x\npanel ok\nactivate TestName\nlist\n",
         "panel post: \"Enter Name\"\nscript:1: error: panel: no control \"No Name\"\n"
         "message info: \"name\" \"(none)\"\nactivate result 0\n"},
        {"echo a\npanel press \"Enter Name\"\npanel ok\nactivate TestName\nlist\n",
         "script:2: error: panel: \"Enter Name\" is not a button\n"},
    };
    for (const Case& c : cases) {
        // Starts true, the opposite of the expected result, so the check also fails if the run
        // leaves it untouched.
        bool ok = true;
        const std::string out = RunScript(KEMDO_TEST_MODULE, c.script, &ok);
        EXPECT_FALSE(ok) << c.script;
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
        // A list that ran would have printed its total. Where list stands before the fault, this
        // shows that the check came ahead of the run; where it stands after, that the run stopped.
        EXPECT_EQ(out.find("servers:"), std::string::npos) << "ran past the fault: " << out;
        // One error only, and no raw control byte reaches the output.
        EXPECT_EQ(out.find("script:"), out.rfind("script:")) << out;
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative there and fail the comparison.
        for (char ch : out)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << out;
        // Shutdown still runs.
        EXPECT_NE(out.find("shutdown\n"), std::string::npos) << out;
    }
    // A script checked before it runs does nothing at all.
    const std::string out = RunScript(KEMDO_TEST_MODULE, "echo first\nactivate TestMessages\nfrob\n");
    EXPECT_EQ(out, "load: ok\nstartup: 4\nscript:3: error: unknown command frob\nshutdown\n");
}

// The byte order mark stands in a literal of its own because a hex escape takes in all hex digits
// that follow, and the "e" of echo is one.
TEST(HeadlessRun, TextAndNamedScripts) {
    std::ostringstream out;
    {
        // The inner block ends the host before the text is read, as the expected output includes
        // the shutdown line. The stream is declared outside it and so outlives the host that
        // writes to it.
        HeadlessHost host(out);
        ASSERT_TRUE(host.Load(KEMDO_TEST_MODULE));
        // A byte order mark, CRLF line ends, tabs and UTF-8 text are text.
        EXPECT_TRUE(
            host.RunScript("\xEF\xBB\xBF"
                           "echo \"Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\"\r\n\tsystemid\t7\r\n",
                           "a/b.txt"));
    }
    // The mark and the carriage returns are gone and the UTF-8 letters unchanged. Tabs are echoed
    // as blanks: the one leading the line gives the second blank after ">". An echo prints only
    // its words, without the command or the quotes.
    EXPECT_EQ(out.str(), "load: ok\nstartup: 4\nGr\xC3\xBC\xC3\x9F\xE2\x82\xAC\n>  systemid 7\nshutdown\n");
    std::ostringstream bad;
    {
        HeadlessHost host(bad);
        ASSERT_TRUE(host.Load(KEMDO_TEST_MODULE));
        // The script's name goes into the error messages, so it is cleaned too: the 0x01 byte
        // comes out as "?" while the slash stays.
        EXPECT_FALSE(host.RunScript("echo ok\nlocale x\n", "dir/my\x01script.txt"));
    }
    EXPECT_NE(bad.str().find("ok\n> locale x\ndir/my?script.txt:2: error: locale: one number expected\n"),
              std::string::npos)
        << bad.str();
}

// The program's exit codes: 0 when the script ran through, 2 when the module cannot be loaded or
// the script argument is missing. Code 1, for a script that fails, is covered by the next test.
TEST(HeadlessProgram, SampleScriptAndExitCodes) {
    std::string out;
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, KEMDO_MODULE, HEADLESS_SAMPLE}, out), 0) << out;
    EXPECT_EQ(out.rfind("load: ok\nstartup: 4\n", 0), 0u) << out;
    EXPECT_NE(out.find("servers: "), std::string::npos) << out;
    EXPECT_NE(out.find("shutdown\n"), std::string::npos) << out;
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, "/nonexistent.so", HEADLESS_SAMPLE}, out), 2);
    EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, KEMDO_MODULE}, out), 2);
}

TEST(HeadlessProgram, ScriptFilesThatAreNotScripts) {
    const std::string dir = TmpDir() + "/scripts";
    // Clears what an earlier run left, so that the folder holds only what this test writes and
    // "missing.txt" really is missing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder");
    // Returns the path, so a row of the table can write its file and name it in one expression.
    // The stream is a temporary, closed at the end of its statement, so the bytes are on file
    // before the path is handed back.
    auto write = [&dir](const char* name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    // Doubles a harmless line until it passes the limit, so that size is the only thing wrong with
    // the script. With the 4 MiB the message names, 7 bytes grow to 3670016, still below, and then
    // to 7340032.
    std::string big = "echo a\n";
    while (big.size() <= HeadlessHost::kMaxScriptBytes)
        big += big;
    // The output is the program's whole standard output, except for the big file, where it is only
    // the part after the line number.
    struct Case {
        std::string path;
        int exit;
        std::string output;
    };
    const Case cases[] = {
        {dir + "/folder", 1, dir + "/folder:1: error: a folder, not a script file\n"},
        {dir + "/missing.txt", 1, dir + "/missing.txt:1: error: cannot open: No such file or directory\n"},
        // Named at the line where reading stopped.
        {write("big.txt", big), 1, ": error: script larger than 4 MiB\n"},
        {write("elf.bin", std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0\0",
                                      11) +
                              "\x1b]0;title\x07\n"),
         1,
         "load: ok\nstartup: 4\n" + dir + "/elf.bin:1: error: not text (byte 0x7F at column 1)\nshutdown\n"},
        {write("late.txt", "echo one\nlist\n\n  \x1b[31mred\n"), 1,
         "load: ok\nstartup: 4\n" + dir + "/late.txt:4: error: not text (byte 0x1B at column 3)\nshutdown\n"},
        {write("unused.txt", "systemid 3\npanel ok\n"), 1,
         "load: ok\nstartup: 4\n> systemid 3\n> panel ok\n" + dir +
             "/unused.txt:2: error: answer not used: no activation follows\nshutdown\n"},
        {write("good.txt", "echo one\n"), 0, "load: ok\nstartup: 4\none\nshutdown\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Spawn({HEADLESS_HOST_EXE, KEMDO_MODULE, c.path}, out), c.exit) << c.path;
        // The line at which reading the big file stops depends on how it is read, so only the name
        // before it and the message after it are compared.
        if (c.path.find("big") == std::string::npos) {
            EXPECT_EQ(out, c.output);
        } else {
            EXPECT_EQ(out.rfind(dir + "/big.txt:", 0), 0u) << out;
            EXPECT_NE(out.find(c.output), std::string::npos) << out;
        }
        // The scripts with escape sequences must not get them through to the terminal: the errors
        // name such a byte by its number instead of printing it.
        for (char ch : out)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << out;
    }
}

}  // namespace HeadlessHostTest
