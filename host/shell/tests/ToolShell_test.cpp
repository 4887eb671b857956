// The classic tool shell: what each shape of record holds, which callback
// slots an activation fills or leaves, what a build reads and when, the
// codes of down, adjust and events, the end's variants (work UCS, option
// files, materials), and options kept in memory over a second activation.

#include "host/shell/LwToolRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/tests/StartedHost.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "tools/sketch/net/NetTool.h"

namespace ToolShellTest {

namespace {

// A chain that counts what the shell calls on it.
class CountNet : public NetTool {
public:
    int MouseDown(BEvent&, BScene&) override { return ++downs; }
    int MouseMove(BEvent&, BScene&) override { return ++moves; }
    void Refresh() override {
        ++refreshes;
        NetTool::Refresh();
    }
    void Reset() override {
        ++resets;
        NetTool::Reset();
    }
    int downs = 0, moves = 0, refreshes = 0, resets = 0;
};

LwViewport s_downVpt;
LwToolShape s_shape;
int s_builds = 0;
int s_moves = 0;
int s_ups = 0;

class ShellRec : public LwToolRecord {
public:
    ShellRec() : LwToolRecord(new CountNet, s_downVpt, s_shape) { FocusTool(); }
    const char* BuildTool(st_MeshEditOp*) override {
        ++s_builds;
        return nullptr;
    }
    void Move(const HostToolEvent*) { ++s_moves; }
    void Up(const HostToolEvent*) { ++s_ups; }
    CountNet& Net() { return *static_cast<CountNet*>(tool.GetM()); }
};
using Callbacks = LwToolRecordCallbacks<ShellRec>;

// Sentinels for slots the host hands over filled.
int CountSentinel(void*, HostToolEvent*) {
    return 0;
}
int HandleSentinel(void*, HostToolEvent*, int, double*) {
    return 0;
}
int StartSentinel(void*, HostToolEvent*) {
    return 0;
}
int AdjustSentinel(void*, HostToolEvent*, int) {
    return 0;
}
void MoveSentinel(void*, HostToolEvent*) {}
void UpSentinel(void*, HostToolEvent*) {}
void EventSentinel(void*, int) {}

class ToolShell : public StartedHostTest {
protected:
    void SetUp() override {
        StartHost("toolshell");
        auto* a = m_mesh.AddPnt(0, 0, 0);
        auto* b = m_mesh.AddPnt(1, 0, 0);
        auto* c = m_mesh.AddPnt(1, 1, 0);
        auto* d = m_mesh.AddPnt(0, 1, 0);
        // Layer 1: two faces (the second selected) and a curve; layer 2: one face.
        m_pol = m_mesh.AddPol(HOST_ID_FACE, {a, b, c});
        m_mesh.Select(m_mesh.AddPol(HOST_ID_FACE, {a, c, d}), true);
        m_mesh.AddPol(HOST_ID_CURV, {a, b, c, d});
        auto* e = m_mesh.AddPnt(0, 0, 1, 2);
        auto* f = m_mesh.AddPnt(1, 0, 1, 2);
        auto* g = m_mesh.AddPnt(1, 1, 1, 2);
        m_mesh.AddPol(HOST_ID_FACE, {e, f, g}, nullptr, 2);
        m_mesh.fgLayers = {1};
        m_mesh.bgLayers = {2};
        ResetFuncs();
        s_shape = LwToolShape{};
        s_builds = s_moves = s_ups = 0;
    }
    void TearDown() override {
        Done();
        StopHost();
    }
    void ResetFuncs() {
        m_funcs = LWToolFuncs{};
        m_funcs.count = CountSentinel;
        m_funcs.handle = HandleSentinel;
        m_funcs.start = StartSentinel;
        m_funcs.adjust = AdjustSentinel;
        m_funcs.move = MoveSentinel;
        m_funcs.up = UpSentinel;
        m_funcs.event = EventSentinel;
        m_rec = LWMeshEditTool{};
        m_rec.tool = &m_funcs;
    }
    void Activate(const LwToolSlots& slots = LwToolSlots{}) {
        ASSERT_EQ(Callbacks::Activate(4, FakeMeshEdit::Global(), &m_rec, slots), HOST_AFUNC_OK);
    }
    void Done() {
        if (m_rec.instance && m_funcs.done)
            m_funcs.done(m_rec.instance);
        m_rec.instance = nullptr;
    }
    ShellRec& R() { return *static_cast<ShellRec*>(m_rec.instance); }
    const char* Build() { return m_rec.build(m_rec.instance, m_mesh.Op()); }
    int Test() { return m_rec.test(m_rec.instance); }
    int OptFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_root))
            if (e.is_regular_file() && e.path().filename().string().rfind("options_hw", 0) == 0)
                ++n;
        return n;
    }

    st_GCorePolygon* m_pol = nullptr;
    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};

}  // namespace

// Versions 3 and 5 answer 1 and touch neither the local record nor the
// callback table.
TEST_F(ToolShell, WrongVersionsTouchNothing) {
    for (int version : {3, 5, 0, -4}) {
        const LWMeshEditTool before = m_rec;
        const LWToolFuncs funcs = m_funcs;
        EXPECT_EQ(Callbacks::Activate(version, FakeMeshEdit::Global(), &m_rec, LwToolSlots{}),
                  HOST_AFUNC_BADVERSION);
        EXPECT_EQ(std::memcmp(&before, &m_rec, sizeof m_rec), 0) << version;
        EXPECT_EQ(std::memcmp(&funcs, &m_funcs, sizeof m_funcs), 0) << version;
        EXPECT_EQ(globalm, nullptr) << version;
    }
}

// Each slot gets the record's function, null, or stays as the host gave it.
TEST_F(ToolShell, SlotsFilledNulledOrKept) {
    using U = LwToolSlots;
    struct Case {
        const char* name;
        LwToolSlots slots;
    } cases[] = {
        {"wall", LwToolSlots{}},
        {"walls", LwToolSlots{U::kNull, U::kNull, U::kNull, U::kNull, U::kOwn, U::kNull, U::kOwn}},
        {"shingles", LwToolSlots{U::kNull, U::kNull, U::kNull, U::kNull, U::kKeep, U::kKeep, U::kNull}},
        {"own up", LwToolSlots{U::kOwn, U::kOwn, U::kNull, U::kOwn, U::kKeep, U::kOwn, U::kOwn}},
    };
    for (const Case& c : cases) {
        ResetFuncs();
        Activate(c.slots);
        auto check = [&](const void* slot, const void* own, const void* sentinel, U::Use use,
                         const char* what) {
            const void* want = use == U::kOwn ? own : use == U::kNull ? nullptr : sentinel;
            EXPECT_EQ(slot, want) << c.name << " " << what;
        };
        check(reinterpret_cast<const void*>(m_funcs.count), reinterpret_cast<const void*>(&Callbacks::Count),
              reinterpret_cast<const void*>(&CountSentinel), c.slots.count, "count");
        check(reinterpret_cast<const void*>(m_funcs.handle),
              reinterpret_cast<const void*>(&Callbacks::Handle),
              reinterpret_cast<const void*>(&HandleSentinel), c.slots.handle, "handle");
        check(reinterpret_cast<const void*>(m_funcs.start), nullptr,
              reinterpret_cast<const void*>(&StartSentinel), c.slots.start, "start");
        check(reinterpret_cast<const void*>(m_funcs.adjust),
              reinterpret_cast<const void*>(&Callbacks::Adjust),
              reinterpret_cast<const void*>(&AdjustSentinel), c.slots.adjust, "adjust");
        check(reinterpret_cast<const void*>(m_funcs.move), reinterpret_cast<const void*>(&Callbacks::Move),
              reinterpret_cast<const void*>(&MoveSentinel), c.slots.move, "move");
        check(reinterpret_cast<const void*>(m_funcs.up), reinterpret_cast<const void*>(&Callbacks::Up),
              reinterpret_cast<const void*>(&UpSentinel), c.slots.up, "up");
        check(reinterpret_cast<const void*>(m_funcs.event), reinterpret_cast<const void*>(&Callbacks::Event),
              reinterpret_cast<const void*>(&EventSentinel), c.slots.event, "event");
        // Always filled: the rest of the table and the edit slots.
        EXPECT_TRUE(m_funcs.done && m_funcs.draw && m_funcs.help && m_funcs.dirty && m_funcs.down &&
                    m_funcs.panel && m_rec.test && m_rec.build && m_rec.end)
            << c.name;
        EXPECT_EQ(m_funcs.help(m_rec.instance, nullptr), nullptr);
        EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE) << c.name;
        // A tool's own move and up reach its record.
        if (c.slots.move == U::kOwn) {
            m_funcs.move(m_rec.instance, nullptr);
            EXPECT_EQ(s_moves, 1) << c.name;
        }
        if (c.slots.up == U::kOwn) {
            m_funcs.up(m_rec.instance, nullptr);
            EXPECT_EQ(s_ups, 1) << c.name;
        }
        s_moves = s_ups = 0;
        Done();
    }
}

// The members each shape makes, and the engine the scene snaps through.
TEST_F(ToolShell, MembersByShape) {
    struct Case {
        const char* name;
        LwToolShape shape;
        bool obj, snap, edit, oneSet;
    } cases[] = {
        {"two sets", LwToolShape{}, true, true, false, false},
        {"one set", LwToolShape{.snapSet = false, .obj = false}, false, true, false, true},
        {"no engine", LwToolShape{.snap = false}, true, false, false, false},
        {"object model", LwToolShape::ObjectModel(), false, true, true, false},
    };
    for (const Case& c : cases) {
        ResetFuncs();
        s_shape = c.shape;
        Activate();
        ShellRec& r = R();
        EXPECT_EQ(!r.obj.IsNull(), c.obj) << c.name;
        EXPECT_EQ(!r.snapSnap.IsNull(), c.snap) << c.name;
        EXPECT_EQ(!r.snap.IsNull(), c.edit) << c.name;
        if (c.snap) {
            EXPECT_EQ(lw_scene->Snap(), r.snapSnap.Get()) << c.name;
            EXPECT_EQ(r.snapSnap.Get()->GeomSet(), c.oneSet ? static_cast<Elements*>(&r.elems) : &r.snapElems)
                << c.name;
        } else {
            // The last tool's engine went with its record.
            EXPECT_EQ(lw_scene->Snap(), nullptr) << c.name;
        }
        EXPECT_EQ(r.ObjM(), c.obj    ? r.obj.Get()
                            : c.edit ? static_cast<GObj*>(r.snap.GetM())
                                     : nullptr)
            << c.name;
        Done();
        EXPECT_EQ(lw_scene->Snap(), nullptr) << c.name;
    }
}

// What the first build reads into each set.
TEST_F(ToolShell, BuildReadsBySnapOptionsAndShape) {
    struct Case {
        const char* name;
        LwToolShape shape;
        bool snapBg;
        int snapRead, objRead;
    } cases[] = {
        // The snap set takes the primary layer, the object set its selection.
        {"primary", LwToolShape{}, false, 3, 1},
        // Snapping on background layers too: every layer.
        {"all layers", LwToolShape{}, true, 4, 1},
        {"every polygon", LwToolShape{.objSelected = false}, false, 3, 3},
        // The window tool reads faces only.
        {"faces", LwToolShape{.objSelected = false, .objType = HOST_ID_FACE}, false, 3, 2},
        // One set is read as the snap set is.
        {"one set", LwToolShape{.snapSet = false}, true, 4, 4},
        // The transform tools: the object's topology in place of volumes.
        {"topology", LwToolShape{.volumes = false, .objTopo = true}, false, 3, 1},
    };
    for (const Case& c : cases) {
        ResetFuncs();
        s_shape = c.shape;
        Activate();
        // After the activation, which loads the options.
        SNAP_OPTIONS& o = g_opt_leg->Snap();
        o.SNAP = c.snapBg ? 1 : 0;
        o.BG = c.snapBg ? 1 : 0;
        EXPECT_EQ(Build(), nullptr) << c.name;
        EXPECT_EQ(R().SnapSet().ElemCount(), c.snapRead) << c.name;
        EXPECT_EQ(R().elems.ElemCount(), c.objRead) << c.name;
        // The background volumes come with the read.
        if (!R().obj.IsNull()) {
            EXPECT_NE(R().obj->Geom(), nullptr) << c.name;
        }
        EXPECT_EQ(s_builds, 1) << c.name;
        s_builds = 0;
        Done();
    }
}

// A build over an unchanged mesh reads nothing again; the sub-tool is
// refreshed before every build unless the shape says not.
TEST_F(ToolShell, UnchangedMeshNotReadAgain) {
    for (bool refresh : {true, false}) {
        ResetFuncs();
        s_shape = LwToolShape{.refreshAtBuild = refresh};
        Activate();
        const int before = R().Net().refreshes;
        EXPECT_EQ(Build(), nullptr);
        const int scans = m_mesh.polyScans;
        EXPECT_EQ(Build(), nullptr);
        EXPECT_EQ(m_mesh.polyScans, scans);
        EXPECT_EQ(R().Net().refreshes - before, refresh ? 2 : 0);
        // A polygon the host lost: read again.
        ASSERT_EQ(m_mesh.Op()->remPoly(m_mesh.Op()->state, m_pol), 0);
        EXPECT_EQ(Build(), nullptr);
        EXPECT_GT(m_mesh.polyScans, scans);
        Done();
        m_pol = m_mesh.AddPol(HOST_ID_FACE, m_mesh.Pnts());
    }
}

// The alternate button asks for a clone at the next test; the following
// build runs as usual and asks for nothing.
TEST_F(ToolShell, AlternateButtonClonesThenBuilds) {
    Activate();
    HostToolEvent e{};
    e.portAxis = 1;
    e.view[1] = 1;
    e.flags = HOST_TOOLF_ALTBUTTON;
    EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
    EXPECT_EQ(R().Net().downs, 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(s_builds, 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    e.flags = 0;
    EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
}

// Adjust: a move, then a refresh unless the shape says not; a tool that
// ignores alternate-button drags changes nothing for them.
TEST_F(ToolShell, AdjustByShape) {
    struct Case {
        const char* name;
        LwToolShape shape;
        int flags;
        int moves, refreshes;
    } cases[] = {
        {"refreshing", LwToolShape{}, 0, 1, 1},
        {"wall", LwToolShape{.adjustRefresh = false}, 0, 1, 0},
        {"skipping", LwToolShape{.adjustSkipAlt = true}, HOST_TOOLF_ALTBUTTON, 0, 0},
        {"skipping, plain drag", LwToolShape{.adjustSkipAlt = true}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ResetFuncs();
        s_shape = c.shape;
        Activate();
        HostToolEvent e{};
        e.portAxis = 1;
        e.view[1] = 1;
        e.flags = c.flags;
        EXPECT_EQ(Build(), nullptr);
        ASSERT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
        const int refreshes = R().Net().refreshes;
        EXPECT_EQ(m_funcs.adjust(m_rec.instance, &e, 7), 7) << c.name;
        EXPECT_EQ(R().Net().moves, c.moves) << c.name;
        EXPECT_EQ(R().Net().refreshes - refreshes, c.refreshes) << c.name;
        const bool changed = c.moves != 0;
        EXPECT_EQ(Test(), changed ? HOST_TOOL_TEST_UPDATE : HOST_TOOL_TEST_NOTHING) << c.name;
        EXPECT_EQ(m_funcs.dirty(m_rec.instance), changed ? 3 : 0) << c.name;
        Done();
    }
}

// Down refreshes the sub-tool after its press only where the shape asks.
TEST_F(ToolShell, DownRefreshByShape) {
    for (const bool refresh : {false, true}) {
        ResetFuncs();
        s_shape = LwToolShape{.downRefresh = refresh};
        Activate();
        HostToolEvent e{};
        e.portAxis = 1;
        e.view[1] = 1;
        const int before = R().Net().refreshes;
        EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
        EXPECT_EQ(R().Net().downs, 1);
        EXPECT_EQ(R().Net().refreshes - before, refresh ? 1 : 0) << refresh;
        Done();
    }
}

// Codes 0 to 2 reset the sub-tool; every other code changes nothing.
TEST_F(ToolShell, EventCodes) {
    Activate();
    EXPECT_EQ(Build(), nullptr);
    for (int code : {3, 4, 99, -1}) {
        m_funcs.event(m_rec.instance, code);
        EXPECT_EQ(R().Net().resets, 0) << code;
        EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING) << code;
        EXPECT_EQ(m_funcs.dirty(m_rec.instance), 0) << code;
    }
    for (int code : {HOST_TOOL_EVENT_DROP, HOST_TOOL_EVENT_RESET, HOST_TOOL_EVENT_ACTIVATE}) {
        EXPECT_EQ(Build(), nullptr);
        m_funcs.event(m_rec.instance, code);
        EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE) << code;
        EXPECT_EQ(m_funcs.dirty(m_rec.instance), 3) << code;
    }
    EXPECT_EQ(R().Net().resets, 3);
}

// The end: the work UCS copied into the scene (or not), the option files
// written, the sets emptied with or without their materials.
TEST_F(ToolShell, EndVariants) {
    struct Case {
        const char* name;
        LwToolShape shape;
        bool ucsCopied, objMats, snapMats;
    } cases[] = {
        {"wall", LwToolShape{}, true, false, false},
        {"window", LwToolShape{.endObjMat = false, .endCopyUcs = false}, false, true, false},
        {"fence", LwToolShape{.obj = false, .endSnapMat = false, .endObjMat = false}, true, true, true},
        {"edge to stair", LwToolShape{.endFreeSnap = false, .endSnapSet = false, .endCopyUcs = false}, false,
         false, true},
    };
    for (const Case& c : cases) {
        ResetFuncs();
        s_shape = c.shape;
        Activate();
        EXPECT_EQ(Build(), nullptr);
        R().elems.AddMatNameUniq("frame", Vec3<double>(1, 0, 0), 4);
        R().snapElems.AddMatNameUniq("glass", Vec3<double>(0, 1, 0), 4);
        // The tool's work UCS moved away from the scene's.
        BUcs* work = R().Net().WorkUcsM();
        ASSERT_NE(work, nullptr);
        work->RCSysM().O = Vec3<double>(4, 5, 6);
        BUcs* scene = lw_scene->SceneUcsM();
        scene->RCSysM().O = Vec3<double>(-1, -1, -1);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);

        m_rec.end(m_rec.instance, 1);
        EXPECT_EQ(scene->RCSysC().O, c.ucsCopied ? Vec3<double>(4, 5, 6) : Vec3<double>(-1, -1, -1))
            << c.name;
        EXPECT_EQ(OptFiles(), 2) << c.name;
        EXPECT_EQ(R().elems.ElemCount(), 0) << c.name;
        EXPECT_EQ(R().elems.materials.Count(), c.objMats ? 1 : 0) << c.name;
        EXPECT_EQ(R().snapElems.materials.Count(), c.snapMats ? 1 : 0) << c.name;
        if (c.shape.endSnapSet) {
            EXPECT_EQ(R().snapElems.ElemCount(), 0) << c.name;
        } else {
            EXPECT_GT(R().snapElems.ElemCount(), 0) << c.name;
        }
        EXPECT_GT(R().Net().resets, 0) << c.name;
        if (!R().obj.IsNull()) {
            EXPECT_EQ(R().obj->Geom(), nullptr) << c.name;
        }
        EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE) << c.name;
        Done();
    }
}

// The first activation reads the option files; a second keeps what is in
// memory.
TEST_F(ToolShell, SecondActivationKeepsOptionsInMemory) {
    // Files holding colour 5, then a fresh tree that has not read them.
    ASSERT_TRUE(g_opt->At<IntCell>(Opt::kSketchColor));
    g_opt->At<IntCell>(Opt::kSketchColor)->m_val = 5;
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    g_opt.MoveObj(new Opt);
    ASSERT_FALSE(g_opt->IsLoaded());
    Activate();
    EXPECT_TRUE(g_opt->IsLoaded());
    EXPECT_EQ(g_opt->At<IntCell>(Opt::kSketchColor)->m_val, 5);
    Done();

    g_opt->At<IntCell>(Opt::kSketchColor)->m_val = 9;
    ResetFuncs();
    Activate();
    EXPECT_EQ(g_opt->At<IntCell>(Opt::kSketchColor)->m_val, 9);
}

}  // namespace ToolShellTest
