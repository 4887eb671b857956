// Descriptor layout, server-table checks and the command activation path.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "servers/table/ServerTable.h"
#include "servers/table/ModuleTable.h"
#include "sdk/HostSdk.h"

namespace ServerTableTest {

// The descriptor is read as raw memory, so a moved or resized field breaks the layout without a
// compile error. With 8-byte pointers the machine word ends at 12, startup is aligned up to 16,
// and the next two pointers follow at 24 and 32.
TEST(ModuleDescriptor, LayoutTheHostReads) {
    // sync, version, machine word and 4 bytes of alignment, then pointers.
    EXPECT_EQ(offsetof(HostModuleDescriptor, sync), 0u);
    EXPECT_EQ(offsetof(HostModuleDescriptor, version), 4u);
    EXPECT_EQ(offsetof(HostModuleDescriptor, machine), 8u);
    EXPECT_EQ(offsetof(HostModuleDescriptor, startup), 16u);
    EXPECT_EQ(offsetof(HostModuleDescriptor, shutdown), 24u);
    EXPECT_EQ(offsetof(HostModuleDescriptor, servers), 32u);
    // Rows and tags lie in arrays, so these sizes are the strides: 32 and 16 bytes with 8-byte
    // pointers. A member added to either would shift each entry after the first.
    EXPECT_EQ(sizeof(HostServerRecord), 4 * sizeof(void*));
    EXPECT_EQ(sizeof(HostTagInfo), 2 * sizeof(void*));
}

// The row of a server name, -1 when the table lacks it.
int RowOf(const char* name) {
    // The walk ends at the row whose name is null, so the table needs that closing row. Names are
    // compared as strings, since equal literals may have different addresses.
    for (int i = 0; g_server_table[i].name; ++i)
        if (std::string(g_server_table[i].name) == name)
            return i;
    return -1;
}

TEST(ServerTable, TheVRCommandsStandBeforeThePolygonTypes) {
    const int restart = RowOf("MENU_Kemdo2025_VR ReStart");
    const int send = RowOf("MENU_Kemdo2025_VR Send");
    // A fatal check, because restart is used as an index further down and -1 would read before the
    // table.
    ASSERT_GE(restart, 0);
    EXPECT_EQ(send, restart + 1);
    EXPECT_GT(RowOf("MENU_Kemdo2025_NurbCurveType2"), send);
    const HostTagInfo* r = g_server_table[restart].tags;
    EXPECT_STREQ(r[1].text, "Kemdo2025_VR");
    // The enable entry is present though its text is empty. The entry that closes a tag list has
    // empty text too, but with code 0, so the code tells them apart.
    EXPECT_EQ(r[3].code, HOST_TAG_ENABLE);
    EXPECT_STREQ(r[3].text, "");
    const HostTagInfo* s = g_server_table[send].tags;
    EXPECT_STREQ(s[0].text, "VR Send");
    EXPECT_STREQ(s[3].text, "pol");
    EXPECT_STREQ(g_server_table[send].className, HOST_CLASS_COMMAND_SEQUENCE);
}

// The host lists the servers in this order (the Windows table, which Linux
// registers too); rows come as their servers are built, so the table is an
// ordered part of it.
TEST(ServerTable, RowsStandInTheHostsTableOrder) {
    // clang-format off
    static const char* const kOrder[] = {
        "PointTool", "LineTool", "RectangleTool", "ArcTool", "CircleTool", "PolygonTool", "BoxTool",
        "ArcSectionTool", "CylinderTool", "SphereTool", "PipeTool", "RectangleUVTool", "WallTool",
        "WallsTool", "FloorTool", "WindowTool", "WinDoorTool", "ElementTool", "AutoRoof", "RoofLineTool",
        "RoofRectangleTool", "RoofCircleTool", "ExtendRoof", "ShinglesTool", "FenceTool", "Railing",
        "EdgToRailing", "LineStairTool", "RectangleStairTool", "SpiralStairTool", "ArcStairTool",
        "EdgToStair", "lib1d", "lib2d", "lib3d", "ArchLib", "InstManager", "FreezeInst", "ExportInstData",
        "ExportInstLwo", "Flip", "Join", "EdgeJoin", "Explode", "EdgeExplode", "Refine", "Refine Edge",
        "Minimize", "Minimize Edge", "Divide", "DivideEdge", "FreezeNurbs", "Patch", "Flat Patch",
        "Patch To Quad", "Quad To Patch", "Offset TR", "Offset Edge TR", "Round Corner TR", "Round Edge TR",
        "Extrude", "ProfileTool", "EngraverTool", "ExtendTool", "ExtrudeTool", "KnifeTool", "TrimTool",
        "JitterTool", "UvRandom", "SelectRandom", "SurfaceRandom", "Road TR", "CrossWalk", "RoadLines",
        "UCSface", "LineMagnetTool", "UCSMagnetTool", "UCS3pnt", "UCSoff", "UCSauto", "MoveTool", "Drag",
        "RotTool", "ScaleTool", "MirrorTool", "VectorClone", "RadialClone", "ArrayClone", "CloneToPoint",
        "CloneToLine", "CloneToArray", "CloneToRadial", "CloneToSurface", "SurfaceToEdges", "CurveConvert",
        "MakeTriple", "MakeQuad", "MakeConvex", "AnalyzeTool", "KemdoOptions", "SNAP", "DXFexport",
        "DXFimport", "DistanceTool", "AngleTool", "AreaTool", "VolumeTool", "AreaVolume", "Length", "Vault",
        "Topology TR", "Log Scene", "Test", "VR ReStart", "VR Send", "InstanceType", "NurbCurveType2",
        "NurbSurfaceType", "Load Nurbs To Lyr", "Save Nurbs Sel",
    };
    // clang-format on
    static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == 120);
    // Each search starts just after the previous match, so gaps are allowed but steps back and
    // repeats are not. With rows PointTool, ArcTool, LineTool, the first matches 0, the second 3,
    // and the third searches from 4, reaches 120 and fails.
    size_t next = 0;
    for (int i = 0; g_server_table[i].name; ++i) {
        // Cuts by length alone, without comparing the prefix; a name shorter than the prefix makes
        // substr throw.
        const std::string name =
            std::string(g_server_table[i].name).substr(std::string(KEMDO_SERVER_PREFIX).size());
        size_t at = next;
        while (at < 120 && name != kOrder[at])
            ++at;
        ASSERT_LT(at, 120u) << "row " << i << " \"" << name << "\" is out of order or unknown";
        next = at + 1;
    }
}

TEST(ServerTable, ModuleTableIsWellFormed) {
    EXPECT_EQ(CheckServerTable(g_server_table), "");
    // The count leaves out the closing row, so it doubles as that row's index.
    const int n = ServerTableCount(g_server_table);
    const HostServerRecord& end = g_server_table[n];
    EXPECT_TRUE(!end.className && !end.name && !end.activate && !end.tags);
}

namespace {
int Accept(int, HostGlobalFunc*, void*, void*) {
    return 0;
}

const HostTagInfo kTool[] = KEMDO_TAGS("Point", "Primitives", "Point");
const HostTagInfo kPol[] = KEMDO_TAGS_POL("Minimize Edge", "Detail", "Minimize Edge ");
const HostTagInfo kType[] = KEMDO_TAGS_TYPE("NurbCurveType2");
// Ends with a null text, where the accepted kEmptyEnable ends with an empty one and code 0.
const HostTagInfo kNoEnd[] = {
    {"A", HOST_TAG_USERNAME}, {"Kemdo2025_X", HOST_TAG_CMDGROUP}, {"A", HOST_TAG_BUTTONNAME}, {nullptr, 0}};
const HostTagInfo kSwapped[] = {
    {"A", HOST_TAG_USERNAME}, {"A", HOST_TAG_BUTTONNAME}, {"Kemdo2025_X", HOST_TAG_CMDGROUP}, {"", 0}};
const HostTagInfo kNoPrefix[] = {
    {"A", HOST_TAG_USERNAME}, {"X", HOST_TAG_CMDGROUP}, {"A", HOST_TAG_BUTTONNAME}, {"", 0}};
// The one row with an empty enable condition.
const HostTagInfo kEmptyEnable[] = {{"VR ReStart", HOST_TAG_USERNAME},
                                    {"Kemdo2025_VR", HOST_TAG_CMDGROUP},
                                    {"VR ReStart", HOST_TAG_BUTTONNAME},
                                    {"", HOST_TAG_ENABLE},
                                    {"", 0}};
}  // namespace

TEST(ServerTable, TagListsInTheHostsOrder) {
    EXPECT_STREQ(kTool[1].text, "Kemdo2025_Primitives");
    EXPECT_EQ(kPol[3].code, HOST_TAG_ENABLE);
    EXPECT_STREQ(kPol[3].text, "pol");
    EXPECT_STREQ(kPol[2].text, "Minimize Edge ");

    struct Case {
        const char* cls;
        const char* name;
        const HostTagInfo* tags;
        bool good;
    };
    // Tag lists are judged together with the class: kTool passes for a mesh edit tool and fails
    // for a polygon handler, while kType does the reverse. The last three rows vary the name's
    // prefix, the class and a null tag list.
    const Case cases[] = {
        {HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_PointTool", kTool, true},
        {HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_Minimize Edge", kPol, true},
        {HOST_CLASS_POLYGON_HANDLER, "MENU_Kemdo2025_NurbCurveType2", kType, true},
        {HOST_CLASS_COMMAND_SEQUENCE, "MENU_Kemdo2025_VR ReStart", kEmptyEnable, true},
        {HOST_CLASS_POLYGON_HANDLER, "MENU_Kemdo2025_T", kTool, false},  // type with a group
        {HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_T", kType, false},   // tool without one
        {HOST_CLASS_COMMAND_SEQUENCE, "MENU_Kemdo2025_A", kNoEnd, false},
        {HOST_CLASS_COMMAND_SEQUENCE, "MENU_Kemdo2025_A", kSwapped, false},
        {HOST_CLASS_COMMAND_SEQUENCE, "MENU_Kemdo2025_A", kNoPrefix, false},
        {HOST_CLASS_COMMAND_SEQUENCE, "Kemdo2025_A", kTool, false},
        {"Other", "MENU_Kemdo2025_A", kTool, false},
        {HOST_CLASS_COMMAND_SEQUENCE, "MENU_Kemdo2025_A", nullptr, false},
    };
    for (const Case& c : cases) {
        // One row and the null row that ends the table, so the verdict concerns this case alone.
        const HostServerRecord table[] = {{c.cls, c.name, Accept, c.tags},
                                          {nullptr, nullptr, nullptr, nullptr}};
        EXPECT_EQ(CheckServerTable(table).empty(), c.good) << c.name << " " << CheckServerTable(table);
    }
    // This row passes alone as the first case above, so the rejection comes from the repetition.
    // The count still takes both rows.
    const HostServerRecord twice[] = {{HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_PointTool", Accept, kTool},
                                      {HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_PointTool", Accept, kTool},
                                      {nullptr, nullptr, nullptr, nullptr}};
    EXPECT_EQ(ServerTableCount(twice), 2);
    EXPECT_NE(CheckServerTable(twice), "");
    const HostServerRecord noActivation[] = {
        {HOST_CLASS_MESH_EDIT_TOOL, "MENU_Kemdo2025_PointTool", nullptr, kTool},
        {nullptr, nullptr, nullptr, nullptr}};
    EXPECT_NE(CheckServerTable(noActivation), "");
}

namespace {
int s_work = 0;
HostModCommand* s_seen = nullptr;
void Work(HostModCommand* local) {
    ++s_work;
    s_seen = local;
}
// Two functions with the same behaviour: the tests compare their addresses to see which one was
// kept.
void* FakeGlobal(const char*, int) {
    return nullptr;
}
void* OtherGlobal(const char*, int) {
    return nullptr;
}

// The kept pointers are globals that outlive a test, while the local record lives on the test's
// stack. Clearing them before and after keeps a stale pointer from reaching another test.
struct ActivationTest : ::testing::Test {
    void SetUp() override {
        globalm = nullptr;
        localm = nullptr;
        s_work = 0;
        s_seen = nullptr;
    }
    void TearDown() override {
        globalm = nullptr;
        localm = nullptr;
    }
};
}  // namespace

TEST_F(ActivationTest, WrongVersionChangesNothing) {
    HostModCommand local{};
    // Values on both sides of 3, the version that the next test activates with. Keeping the local
    // record is requested here, so a null localm shows that the refusal comes before anything is
    // stored.
    for (int v : {0, 2, 4, 5, -3}) {
        EXPECT_EQ(ActivateCommand(v, FakeGlobal, &local, e_CommandKeepLocal, Work), 1) << v;
        EXPECT_EQ(globalm, nullptr);
        EXPECT_EQ(localm, nullptr);
        EXPECT_EQ(s_work, 0);
    }
}

TEST_F(ActivationTest, CommandKeepsGlobalThenWorks) {
    HostModCommand local{};
    // Work receives the local record even when the flags keep nothing, so s_seen is set while
    // localm stays null.
    EXPECT_EQ(ActivateCommand(3, FakeGlobal, &local, e_CommandKeepNothing, Work), 0);
    EXPECT_EQ(globalm, &FakeGlobal);
    EXPECT_EQ(localm, nullptr);
    EXPECT_EQ(s_work, 1);
    EXPECT_EQ(s_seen, &local);
    // A later activation replaces the global function; the local record is
    // kept only when asked for.
    EXPECT_EQ(ActivateCommand(3, OtherGlobal, &local, e_CommandKeepLocal, Work), 0);
    EXPECT_EQ(globalm, &OtherGlobal);
    EXPECT_EQ(localm, &local);
    // A command that did nothing still reports success.
    EXPECT_EQ(ActivateCommand(3, FakeGlobal, &local, 0, nullptr), 0);
}

namespace {
// A log of begin and done calls in order, so one string comparison covers their count, sequence
// and arguments.
std::string s_edit;
int s_state = 0;
void Done(void*, int error, int) {
    s_edit += "done" + std::to_string(error) + ";";
}
st_MeshEditOp StateEditOp(void* state) {
    st_MeshEditOp op{};
    op.state = state;
    op.layerNum = 1;
    op.done = Done;
    return op;
}
// Both operations are static because Begin returns their addresses. The second has no state but
// still carries the done callback.
st_MeshEditOp s_op = StateEditOp(&s_state);
st_MeshEditOp s_noState = StateEditOp(nullptr);
st_MeshEditOp* Begin(void* data, int, int, int mode) {
    s_edit += "begin" + std::to_string(mode) + ";";
    return data ? &s_op : &s_noState;
}
}  // namespace

TEST(CommandMeshEdit, OpensAndEndsOnce) {
    s_edit.clear();
    int any = 0;
    HostModCommand local{};
    local.data = &any;
    local.editBegin = Begin;
    {
        CommandMeshEdit edit(&local, 2);
        EXPECT_EQ(edit.Op(), &s_op);
        // End hands its argument to the done callback and drops the operation, so leaving the
        // scope adds no second "done" to the log.
        edit.End(1);
        EXPECT_EQ(edit.Op(), nullptr);
    }
    EXPECT_EQ(s_edit, "begin2;done1;");
    s_edit.clear();
    local.data = nullptr;  // the host gives an edit without state
    {
        CommandMeshEdit edit(&local, 0);
        // An edit without state is hidden from the caller yet still closed: the log holds done0
        // after the scope, though End is not called here.
        EXPECT_EQ(edit.Op(), nullptr);
    }
    EXPECT_EQ(s_edit, "begin0;done0;");
    HostModCommand none{};
    CommandMeshEdit edit(&none, 0);
    // The zeroed record has no editBegin, and the wrapper still has to yield a null operation.
    EXPECT_EQ(edit.Op(), nullptr);
}

}  // namespace ServerTableTest
