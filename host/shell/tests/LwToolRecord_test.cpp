// The older tool style over a record per activation: versions, the element
// sets read at builds and again only when the host no longer knows what was
// read, the scene's snap link, test and dirty codes, events and end.

#include "host/shell/LwToolRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/tests/StartedHost.h"

namespace LwToolRecordTest {

namespace {

class CountTool : public BTool {
public:
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>&, int) const override {
        link.ReleaseFromRef();
        return false;
    }
    int MouseDown(BEvent&, BScene&) override { return ++downs; }
    int MouseMove(BEvent&, BScene&) override { return ++moves; }
    void Reset() override {
        ++resets;
        BTool::Reset();
    }
    int downs = 0, moves = 0, resets = 0;
};

LwViewport s_downVpt;
int s_builds = 0;
int s_read = -1;
const char* s_error = nullptr;

class Rec : public LwToolRecord {
public:
    Rec() : LwToolRecord(new CountTool, s_downVpt) {}
    const char* BuildTool(st_MeshEditOp*) override {
        ++s_builds;
        s_read = elems.ElemCount();
        return s_error;
    }
    CountTool* Tool() { return static_cast<CountTool*>(tool.GetM()); }
};
using Callbacks = LwToolRecordCallbacks<Rec>;

void MoveSentinel(void*, HostToolEvent*) {}
int StartSentinel(void*, HostToolEvent*) {
    return 0;
}

class LwToolRecordTest : public StartedHostTest {
protected:
    void SetUp() override {
        StartHost("lwtoolrecord");
        m_pol = AddTriangle();
        const std::vector<st_GCoreVertex*> p = m_mesh.PolOf(m_pol)->pnts;
        m_mesh.AddPol(HOST_ID_FACE, {p[2], p[1], p[0]});
        m_funcs.move = MoveSentinel;
        m_rec.tool = &m_funcs;
        s_builds = 0;
        s_read = -1;
        s_error = nullptr;
    }
    void TearDown() override {
        if (m_rec.instance && m_funcs.done)
            m_funcs.done(m_rec.instance);
        StopHost();
    }
    Rec& R() { return *static_cast<Rec*>(m_rec.instance); }
    const char* Build() { return m_rec.build(m_rec.instance, m_mesh.Op()); }
    int Test() { return m_rec.test(m_rec.instance); }

    st_GCorePolygon* m_pol = nullptr;
    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};

}  // namespace

TEST_F(LwToolRecordTest, Activation) {
    for (int version : {3, 5}) {
        const LWMeshEditTool before = m_rec;
        EXPECT_EQ(Callbacks::Activate(version, FakeMeshEdit::Global(), &m_rec, true), HOST_AFUNC_BADVERSION);
        EXPECT_EQ(std::memcmp(&before, &m_rec, sizeof m_rec), 0);
    }
    m_funcs.start = StartSentinel;
    ASSERT_EQ(Callbacks::Activate(4, FakeMeshEdit::Global(), &m_rec, false), HOST_AFUNC_OK);
    EXPECT_EQ(globalm, FakeMeshEdit::Global());
    ASSERT_NE(m_rec.instance, nullptr);
    EXPECT_EQ(m_funcs.start, nullptr);
    EXPECT_EQ(m_funcs.move, &MoveSentinel);
    EXPECT_EQ(m_funcs.up, nullptr);
    EXPECT_TRUE(m_funcs.down && m_funcs.adjust && m_funcs.draw && m_funcs.event && m_rec.build);
    // The scene snaps with the engine over the second set.
    EXPECT_EQ(lw_scene->Snap(), R().snapSnap.Get());
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
}

// The first build reads both sets; later builds read again only when the
// host lost something read. Downs reach the tool (with the alternate button
// too, asking for a clone); adjusts mark the wireframe dirty.
TEST_F(LwToolRecordTest, Cycle) {
    ASSERT_EQ(Callbacks::Activate(4, FakeMeshEdit::Global(), &m_rec, true), HOST_AFUNC_OK);
    ASSERT_NE(m_funcs.up, nullptr);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(s_read, 2);
    EXPECT_EQ(R().snapElems.ElemCount(), 2);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_NOTHING);
    const int scans = m_mesh.polyScans;
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(m_mesh.polyScans, scans);
    EXPECT_EQ(s_builds, 2);

    HostToolEvent e{};
    e.portAxis = 1;
    e.view[1] = 1;
    EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
    EXPECT_EQ(R().Tool()->downs, 1);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    e.flags = HOST_TOOLF_ALTBUTTON;
    EXPECT_EQ(m_funcs.down(m_rec.instance, &e), 1);
    EXPECT_EQ(R().Tool()->downs, 2);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(m_funcs.adjust(m_rec.instance, &e, 3), 3);
    EXPECT_EQ(R().Tool()->moves, 1);
    EXPECT_EQ(m_funcs.dirty(m_rec.instance), LwToolRecord::kDirtyRedraw);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    HostWireDraw draw{};
    m_funcs.draw(m_rec.instance, &draw);
    EXPECT_EQ(m_funcs.dirty(m_rec.instance), LwToolRecord::kDirtyNothing);

    // Codes past 2 do nothing; 0 to 2 reset the tool.
    m_funcs.event(m_rec.instance, 3);
    EXPECT_EQ(R().Tool()->resets, 0);
    EXPECT_EQ(m_funcs.dirty(m_rec.instance), LwToolRecord::kDirtyNothing);
    m_funcs.event(m_rec.instance, HOST_TOOL_EVENT_RESET);
    EXPECT_EQ(R().Tool()->resets, 1);
    EXPECT_EQ(m_funcs.dirty(m_rec.instance), LwToolRecord::kDirtyRedraw);

    // The host lost a polygon read: the next build reads again.
    ASSERT_EQ(m_mesh.Op()->remPoly(m_mesh.Op()->state, m_pol), 0);
    s_error = "refused";
    EXPECT_STREQ(Build(), "refused");
    EXPECT_EQ(s_read, 1);
    EXPECT_GT(m_mesh.polyScans, scans);

    // A later build writes through its own edit, which here shows another
    // mesh: the sets are read from it, not checked through the ended edit.
    FakeMeshEdit other;
    auto* p = other.AddPnt(0, 0, 0);
    other.AddPol(HOST_ID_FACE, {p, other.AddPnt(0, 1, 0), other.AddPnt(1, 1, 0)});
    other.AddPol(HOST_ID_FACE, {p, other.AddPnt(0, 2, 0), other.AddPnt(2, 1, 0)});
    other.AddPol(HOST_ID_FACE, {p, other.AddPnt(0, 3, 0), other.AddPnt(3, 1, 0)});
    s_error = nullptr;
    EXPECT_EQ(m_rec.build(m_rec.instance, other.Op()), nullptr);
    EXPECT_EQ(s_read, 3);
    EXPECT_EQ(R().elems.edit, other.Op());
    m_mesh.MakeCurrent();

    m_rec.end(m_rec.instance, 1);
    EXPECT_EQ(R().elems.ElemCount(), 0);
    EXPECT_EQ(R().snapElems.ElemCount(), 0);
    EXPECT_EQ(Test(), HOST_TOOL_TEST_UPDATE);
    m_funcs.done(m_rec.instance);
    m_rec.instance = nullptr;
    EXPECT_EQ(lw_scene->Snap(), nullptr);
}

}  // namespace LwToolRecordTest
