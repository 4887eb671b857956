// The tool adapter's callback cycle over a fake edit tool and the fake mesh
// edit: activation versions, test codes around builds, the alternate mouse
// button, event codes, handles, drawing and end.

#include "host/shell/LwPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/tests/StartedHost.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "tools/framework/EditTool.h"

namespace LwPluginTest {

namespace {

// Counts the mouse calls that reach it.
class FakeTool : public EditTool {
public:
    explicit FakeTool(Nurbs<double>& model) : EditTool(model) {}
    int MouseDown(BEvent& e, BScene& s) override {
        ++downs;
        if (downThrow)
            std::rethrow_exception(downThrow);
        return EditTool::MouseDown(e, s);
    }
    int MouseMove(BEvent& e, BScene& s) override {
        ++moves;
        return EditTool::MouseMove(e, s);
    }
    int MouseUp(BEvent& e, BScene& s) override {
        ++ups;
        return EditTool::MouseUp(e, s);
    }
    int downs = 0, moves = 0, ups = 0;
    static std::exception_ptr downThrow;
};
std::exception_ptr FakeTool::downThrow;

// Reads the primary layer once, makes the tool once and keeps a fresh
// result at every update.
class FakePlugin : public LwPlugin<EditTool> {
public:
    const char* UpdateMesh(st_MeshEditOp* op) override {
        ++updates;
        if (model.IsNull()) {
            model.MoveObj(new LwNurbs(op, global, HOST_LAYER_PRIMARY, true));
            ++reads;
        }
        if (tool.IsNull()) {
            tool.MoveObj(new FakeTool(*model.GetM()));
            tool.GetM()->FocusOptTags();
        }
        if (buildThrow)
            std::rethrow_exception(buildThrow);
        result.MoveObj(new Nurbs<double>);
        return error;
    }
    FakeTool* Tool() { return static_cast<FakeTool*>(tool.GetM()); }
    int updates = 0, reads = 0;
    const char* error = nullptr;  // what the next updates report
    std::exception_ptr buildThrow;
};

FakePlugin s_plugin;
using Callbacks = LwPluginCallbacks<FakePlugin, &s_plugin>;

int StartSentinel(void*, HostToolEvent*) {
    return 77;
}
void MoveSentinel(void*, HostToolEvent*) {}

// The messages the entry guard shows while a test runs.
std::vector<std::string> s_said;
void Say(const char* text, const char* text2) {
    s_said.push_back(std::string(text) + "|" + (text2 ? text2 : ""));
}

struct Drawn {
    int calls = 0;
};
void DMove(void* d, const double*, int) {
    ++static_cast<Drawn*>(d)->calls;
}
void DLine(void* d, const double*, int) {
    ++static_cast<Drawn*>(d)->calls;
}
void DCircle(void* d, const double*, double, int) {
    ++static_cast<Drawn*>(d)->calls;
}
void DText(void* d, const double*, const char*, int) {
    ++static_cast<Drawn*>(d)->calls;
}

class LwPluginTest : public StartedHostTest {
protected:
    void SetUp() override {
        StartHost("lwplugin");
        AddTriangle();
        m_funcs = LWToolFuncs{};
        m_funcs.start = StartSentinel;
        m_funcs.move = MoveSentinel;
        m_rec = LWMeshEditTool{};
        m_rec.tool = &m_funcs;
        s_plugin.updates = 0;
        s_plugin.reads = 0;
        s_plugin.error = nullptr;
    }
    void TearDown() override {
        s_plugin.Reset();
        StopHost();
    }
    int Activate(int version) {
        return Callbacks::Activate(version, FakeMeshEdit::Global(), &m_rec, nullptr);
    }
    const char* Build() { return m_rec.build(m_rec.instance, m_mesh.Op()); }
    int Test() { return m_rec.test(m_rec.instance); }
    HostToolEvent Event(int flags = 0) {
        HostToolEvent e{};
        e.posRaw[0] = 1;
        e.posSnap[0] = 1;
        e.axis[1] = 1;
        e.view[1] = 1;
        e.pixelH[2] = 0.01;
        e.pixelV[0] = -0.01;
        e.portAxis = 1;
        e.flags = flags;
        return e;
    }

    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};

}  // namespace

// Version 3 (a command's) and 5 return 1 and leave the record as it was;
// version 4 fills every callback but start and move, points the instance at
// the static adapter and keeps the global function.
TEST_F(LwPluginTest, ActivationVersions) {
    // Files holding a snap threshold of 23, and 5 in memory.
    LoadOptions(g_opt_leg, g_opt);
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 23);
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 5);
    g_opt.MoveObj(new Opt);
    for (int version : {3, 5, 0}) {
        LWMeshEditTool before = m_rec;
        LWToolFuncs funcsBefore = m_funcs;
        EXPECT_EQ(Activate(version), HOST_AFUNC_BADVERSION) << version;
        EXPECT_EQ(std::memcmp(&before, &m_rec, sizeof m_rec), 0) << version;
        EXPECT_EQ(std::memcmp(&funcsBefore, &m_funcs, sizeof m_funcs), 0) << version;
        EXPECT_EQ(globalm, nullptr);
        EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 5);
    }
    EXPECT_EQ(Callbacks::Activate(4, FakeMeshEdit::Global(), nullptr, nullptr), HOST_AFUNC_BADVERSION);

    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    EXPECT_EQ(globalm, FakeMeshEdit::Global());
    EXPECT_EQ(s_plugin.global, FakeMeshEdit::Global());
    EXPECT_EQ(m_rec.instance, static_cast<LwPlugin<EditTool>*>(&s_plugin));
    EXPECT_EQ(m_funcs.start, &StartSentinel);
    EXPECT_EQ(m_funcs.move, &MoveSentinel);
    EXPECT_TRUE(m_funcs.done && m_funcs.draw && m_funcs.help && m_funcs.dirty && m_funcs.count &&
                m_funcs.handle && m_funcs.adjust && m_funcs.down && m_funcs.up && m_funcs.event &&
                m_funcs.panel);
    EXPECT_TRUE(m_rec.test && m_rec.build && m_rec.end);
    EXPECT_EQ(s_plugin.Dirty(), 0);
    EXPECT_EQ(m_funcs.dirty(m_rec.instance), 0);
    EXPECT_EQ(m_funcs.help(m_rec.instance, nullptr), nullptr);
    EXPECT_EQ(m_funcs.panel(m_rec.instance), nullptr);
    // The options are loaded once: what changed in memory since stays.
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 23);
    EXPECT_TRUE(g_opt->IsLoaded());
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 6);
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 6);
}

// The first test asks for an update until a build ran; count and handle are
// 0 before the build made the tool; a clean tool and option root then give
// 0, and either one dirty gives 1 again.
// An update that could not write tells the host: the build returns its text
// (the host then drops the edit), and the next build that writes returns null.
TEST_F(LwPluginTest, BuildReturnsTheUpdateError) {
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    static const char kText[] = "nothing written";
    s_plugin.error = kText;
    EXPECT_EQ(Build(), kText);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    s_plugin.error = nullptr;
    s_plugin.Tool()->Dirty();
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(s_plugin.updates, 2);
}

TEST_F(LwPluginTest, TestCodesAroundBuilds) {
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    HostToolEvent e = Event();
    double pos[3] = {9, 9, 9};
    EXPECT_EQ(m_funcs.count(m_rec.instance, &e), 0);
    EXPECT_EQ(m_funcs.handle(m_rec.instance, &e, 0, pos), 0);
    EXPECT_EQ(pos[0], 9);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(s_plugin.updates, 1);
    ASSERT_NE(s_plugin.Tool(), nullptr);
    EXPECT_EQ(s_plugin.model.Get()->elems.Count(), 1);
    // The tool the build made (dirty when new) was refreshed by that build:
    // the test does not ask for the same build again.
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    // A tool without a current handle answers 1 and no position.
    EXPECT_EQ(m_funcs.count(m_rec.instance, &e), 1);
    EXPECT_EQ(m_funcs.handle(m_rec.instance, &e, 0, pos), 0);

    s_plugin.Tool()->Dirty();
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(s_plugin.Dirty(), 1);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_FALSE(s_plugin.Tool()->IsDirty());
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    g_opt.GetM()->Dirty();
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_FALSE(g_opt->IsDirty());
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    EXPECT_EQ(s_plugin.reads, 1);

    // An edit without state: nothing runs and the pending code stays.
    s_plugin.Tool()->Dirty();
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    st_MeshEditOp noState{};
    EXPECT_EQ(m_rec.build(m_rec.instance, &noState), nullptr);
    EXPECT_EQ(m_rec.build(m_rec.instance, nullptr), nullptr);
    EXPECT_EQ(s_plugin.updates, 3);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
}

// A down reaches the tool unless the alternate button is pressed: then the
// next test asks for a clone. An alternate-button adjust changes nothing
// and returns the handle index.
TEST_F(LwPluginTest, AlternateButton) {
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    ASSERT_EQ(Build(), nullptr);
    FakeTool* tool = s_plugin.Tool();
    HostToolEvent e = Event();
    EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
    EXPECT_EQ(tool->downs, 1);
    EXPECT_EQ(tool->PickMarker(), EditTool::kPickUndecided);
    EXPECT_EQ(s_plugin.active, 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);

    HostToolEvent alt = Event(HOST_TOOLF_ALTBUTTON);
    EXPECT_EQ(m_funcs.down(m_rec.instance, &alt), 1);
    EXPECT_EQ(tool->downs, 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_CLONE);

    HostWireDraw draw{};
    m_funcs.draw(m_rec.instance, &draw);
    EXPECT_EQ(s_plugin.Dirty(), 0);
    EXPECT_EQ(m_funcs.adjust(m_rec.instance, &alt, 5), 5);
    EXPECT_EQ(tool->moves, 0);
    EXPECT_EQ(s_plugin.Dirty(), 0);
    EXPECT_EQ(m_funcs.adjust(m_rec.instance, &e, 2), 2);
    EXPECT_EQ(tool->moves, 1);
    EXPECT_EQ(s_plugin.Dirty(), 1);
    m_funcs.up(m_rec.instance, &e);
    EXPECT_EQ(tool->ups, 1);
    EXPECT_EQ(tool->PickMarker(), EditTool::kPickNone);

    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
}

// Event 2 activates and asks for an update; 0 and 1 drop the model, the
// tool and the result, so the next build reads the mesh again; every code
// marks the adapter dirty.
TEST_F(LwPluginTest, EventCodes) {
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    ASSERT_EQ(Build(), nullptr);
    ASSERT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    for (int code : {HOST_TOOL_EVENT_ACTIVATE, 7}) {
        HostWireDraw draw{};
        m_funcs.draw(m_rec.instance, &draw);
        s_plugin.active = 0;
        m_funcs.event(m_rec.instance, code);
        EXPECT_EQ(s_plugin.Dirty(), 1) << code;
        EXPECT_FALSE(s_plugin.model.IsNull()) << code;
    }
    EXPECT_EQ(s_plugin.active, 0);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    m_funcs.event(m_rec.instance, HOST_TOOL_EVENT_ACTIVATE);
    EXPECT_EQ(s_plugin.active, 1);
    EXPECT_EQ(Build(), nullptr);
    for (int code : {HOST_TOOL_EVENT_DROP, HOST_TOOL_EVENT_RESET}) {
        const int reads = s_plugin.reads;
        m_funcs.event(m_rec.instance, code);
        EXPECT_TRUE(s_plugin.model.IsNull() && s_plugin.tool.IsNull() && s_plugin.result.IsNull()) << code;
        EXPECT_EQ(s_plugin.active, 0);
        HostToolEvent e{};
        EXPECT_EQ(m_funcs.count(m_rec.instance, &e), 0);
        EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE) << code;
        EXPECT_EQ(Build(), nullptr);
        EXPECT_EQ(s_plugin.reads, reads + 1) << code;
    }
}

// Drawing goes through the host's wire access: the tool's marker at the
// event and the result; the dirty code becomes 0. End resets the adapter and
// stores the options.
TEST_F(LwPluginTest, DrawAndEnd) {
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    ASSERT_EQ(Build(), nullptr);
    HostToolEvent e = Event();
    m_funcs.down(m_rec.instance, &e);
    Drawn d;
    HostWireDraw draw{&d, DMove, DLine, DCircle, DText, 0.01, 1, nullptr, nullptr, nullptr, nullptr};
    m_funcs.draw(m_rec.instance, &draw);
    EXPECT_GT(d.calls, 0);
    EXPECT_EQ(s_plugin.Dirty(), 0);

    m_rec.end(m_rec.instance, 1);
    EXPECT_TRUE(s_plugin.model.IsNull() && s_plugin.tool.IsNull() && s_plugin.result.IsNull());
    EXPECT_EQ(s_plugin.active, 0);
    bool stored = false;
    for (const auto& f : std::filesystem::recursive_directory_iterator(m_root))
        stored = stored || f.is_regular_file();
    EXPECT_TRUE(stored);
    m_funcs.done(m_rec.instance);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
}

// A callback stopped by an exception answers as a refusal (a build with a
// text, so that the host drops its edit), tells the user and drops the
// model, the tool and the result it may have left half made; the next build
// starts afresh.
TEST_F(LwPluginTest, CallbacksStoppedByAnExceptionDropWhatTheyHeld) {
    SetEntryReport(Say);
    s_said.clear();
    ASSERT_EQ(Activate(4), HOST_AFUNC_OK);
    ASSERT_EQ(Build(), nullptr);
    s_plugin.buildThrow = std::make_exception_ptr(std::bad_alloc());
    const char* built = nullptr;
    EXPECT_NO_THROW(built = Build());
    EXPECT_STREQ(built, kEntryStopped);
    EXPECT_TRUE(s_plugin.model.IsNull() && s_plugin.tool.IsNull() && s_plugin.result.IsNull());
    ASSERT_EQ(s_said.size(), 1u);
    EXPECT_EQ(s_said[0], "Out of memory: the operation was stopped and nothing was changed.|");
    s_plugin.buildThrow = nullptr;
    const int reads = s_plugin.reads;
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(s_plugin.reads, reads + 1);
    ASSERT_NE(s_plugin.Tool(), nullptr);

    FakeTool::downThrow = std::make_exception_ptr(std::runtime_error("bad pick"));
    HostToolEvent e = Event();
    int down = -1;
    EXPECT_NO_THROW(down = m_funcs.down(m_rec.instance, &e));
    FakeTool::downThrow = nullptr;
    EXPECT_EQ(down, 0);
    EXPECT_TRUE(s_plugin.model.IsNull() && s_plugin.tool.IsNull() && s_plugin.result.IsNull());
    ASSERT_EQ(s_said.size(), 2u);
    EXPECT_EQ(s_said[1], "The operation was stopped and nothing was changed:|bad pick");
    EXPECT_EQ(Build(), nullptr);
    SetEntryReport(HostEntryReport);
}

}  // namespace LwPluginTest
