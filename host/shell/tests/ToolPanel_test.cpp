// The shell's panel pieces: choices stored modulo their count, the get and
// set frames (unknown and disabled controls, refused values, the common
// end), buttons finding their record through a control's data, the shared
// controls' popups, the freeze tolerance and the UV block.

#include "host/shell/ToolPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/tests/StartedHost.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace ToolPanelTest {

namespace {

// A panel service that keeps the data attached to controls.
struct FakePanels {
    std::map<uint32_t, void*> data;
    int created = 0;
    bool refuse = false;
};
FakePanels* s_panels = nullptr;

HostXPanelID Create(int, const HostXPanelControl*) {
    if (s_panels->refuse)
        return nullptr;
    ++s_panels->created;
    return reinterpret_cast<HostXPanelID>(s_panels);
}
void Hint(HostXPanelID, const HostXPanelHint* hints) {
    for (const HostXPanelHint* h = hints; h && h->kind != HOST_XHINT_END; ++h)
        if (h->kind == HOST_XHINT_CTLDATA)
            s_panels->data[h->cid] = h->data;
}
void DescribeView(HostXPanelID, const HostXPanelData*, HostXPanelGetFunc*, HostXPanelSetFunc*) {}
void ViewInst(HostXPanelID, void*) {}
void* ControlData(HostXPanelID, uint32_t cid) {
    auto it = s_panels->data.find(cid);
    return it == s_panels->data.end() ? nullptr : it->second;
}

void* Global(const char* service, int mode) {
    static HostXPanelFuncs funcs = [] {
        HostXPanelFuncs f{};
        f.version = HOST_XPANEL_VERSION;
        f.create = Create;
        f.hint = Hint;
        f.describeView = DescribeView;
        f.viewInst = ViewInst;
        f.controlData = ControlData;
        return f;
    }();
    if (service && std::strcmp(service, HOST_SVC_XPANEL) == 0)
        return &funcs;
    return FakeMeshEdit::Global()(service, mode);
}

LwViewport s_downVpt;

class Rec : public LwToolRecord {
public:
    Rec() : LwToolRecord(new NetTool, s_downVpt, LwToolShape{}) {}
    NetTool& Net() { return *static_cast<NetTool*>(tool.GetM()); }
    int clicks = 0;
};

constexpr uint32_t kCtlA = 0x8001, kCtlB = 0x8002;
constexpr toolpanel::PanelRow kRows[] = {
    toolpanel::kRowSketchColor,
    {kCtlA, "A", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlB, "B", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    toolpanel::kRowDelete,
};
constexpr toolpanel::PanelTables kTables(kRows);

// A get over kTables: A has a value, B is off.
int s_a = 4;
void* Get(void* inst, uint32_t vid) {
    return toolpanel::PanelGet<Rec>(inst, vid, kTables.controls, [&](Rec&) -> void* {
        return vid == kCtlA ? toolpanel::IntOut(s_a) : nullptr;
    });
}
// A set over kTables: A takes values above 0, B refuses all.
int Set(void* inst, uint32_t vid, void* value) {
    return toolpanel::PanelSet<Rec>(inst, vid, kTables.controls, [&](Rec&) {
        int v = 0;
        if (vid != kCtlA || !toolpanel::IntIn(value, v) || v <= 0)
            return false;
        s_a = v;
        return true;
    });
}

class ToolPanel : public StartedHostTest {
protected:
    void SetUp() override {
        StartHost("toolpanel");
        s_panels = &m_panels;
        globalm = Global;
        g_opt->m_loaded = true;
        m_rec.reset(new Rec);
    }
    void TearDown() override {
        m_rec.reset();
        StopHost();
        s_panels = nullptr;
    }
    bool Saved() const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_root))
            if (e.is_regular_file())
                return true;
        return false;
    }
    void Unsave() {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }

    FakePanels m_panels;
    std::unique_ptr<Rec> m_rec;
};

}  // namespace

// Choices go in as (v + count) modulo count, also far outside the range;
// a cell that holds no integer takes nothing.
TEST_F(ToolPanel, ChoicesStoredModuloTheirCount) {
    Tag sideTag(nullptr, "Side", new ec_LRC);
    Tag plainTag(nullptr, "Plain", new IntCell);
    auto& side = static_cast<ec_LRC&>(*sideTag.GetM());
    auto& plain = static_cast<IntCell&>(*plainTag.GetM());
    struct Case {
        int v, want;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {5, 2}, {-1, 2}, {-7, 2}, {std::numeric_limits<int>::min(), 1}};
    for (const Case& c : cases) {
        EXPECT_TRUE(toolpanel::WriteChoice(&sideTag, c.v)) << c.v;
        EXPECT_EQ(side.m_val, c.want) << c.v;
        EXPECT_TRUE(toolpanel::WriteChoiceOf(&plainTag, c.v, 3)) << c.v;
        EXPECT_EQ(plain.m_val, c.want) << c.v;
    }
    // A plain integer without a count takes the value as it comes.
    EXPECT_TRUE(toolpanel::WriteChoice(&plainTag, -7));
    EXPECT_EQ(plain.m_val, -7);
    Tag dblTag(nullptr, "Dbl", new DblCell);
    EXPECT_FALSE(toolpanel::WriteChoiceOf(&dblTag, 1, 3));
    EXPECT_FALSE(toolpanel::WriteChoiceOf(&plainTag, 1, 0));
}

// A global set's switch reads as the integer it holds, as choices and
// integers do.
TEST_F(ToolPanel, OptIntReadsSwitchesChoicesAndIntegers) {
    struct Case {
        int opt, tag, value;
    } cases[] = {{Opt::kStairs, StairsOpt::kAutoHeight, 1},
                 {Opt::kStairs, StairsOpt::kAutoHeight, 0},
                 {Opt::kSteps, StepsOpt::kPlatf, 3},
                 {Opt::kSteps, StepsOpt::kBeamCount, 7}};
    for (const Case& c : cases) {
        ASSERT_TRUE(toolpanel::WriteInt(toolpanel::SetTag(c.opt, c.tag), c.value)) << c.tag;
        EXPECT_EQ(toolpanel::OptInt(c.opt, c.tag), c.value) << c.tag;
    }
    EXPECT_EQ(toolpanel::OptInt(Opt::kSteps, StepsOpt::kStepDepth), 0) << "a distance has no integer";
}

// Unknown ids and a missing record answer null and 0; a control off now
// answers null; a refused value changes nothing and saves nothing; an
// accepted one saves, refreshes and raises both codes, answering 2.
TEST_F(ToolPanel, GetAndSetFrames) {
    Rec& r = *m_rec;
    int v = 7;
    EXPECT_EQ(Get(&r, 0x8999), nullptr);
    EXPECT_EQ(Get(nullptr, kCtlA), nullptr);
    EXPECT_EQ(Set(&r, 0x8999, &v), HOST_XSET_REFUSED);
    EXPECT_EQ(Set(nullptr, kCtlA, &v), HOST_XSET_REFUSED);
    ASSERT_NE(Get(&r, kCtlA), nullptr);
    EXPECT_EQ(*static_cast<int*>(Get(&r, kCtlA)), 4);
    EXPECT_EQ(Get(&r, kCtlB), nullptr);

    Unsave();
    r.testCode = HOST_TOOL_TEST_NOTHING;
    r.dirtyCode = 0;
    const int refreshes = r.Net().RefreshCount();
    r.Net().Dirty();
    int bad = -1;
    EXPECT_EQ(Set(&r, kCtlA, &bad), HOST_XSET_REFUSED);
    EXPECT_EQ(Set(&r, kCtlB, &v), HOST_XSET_REFUSED);
    EXPECT_EQ(Set(&r, kCtlA, nullptr), HOST_XSET_REFUSED);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_NOTHING);
    EXPECT_EQ(r.Dirty(), 0);

    EXPECT_EQ(Set(&r, kCtlA, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(s_a, 7);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(r.Dirty(), LwToolRecord::kDirtyRedraw);
    EXPECT_GT(r.Net().RefreshCount(), refreshes);
}

// The record rides on a control's data: buttons find it there, a panel
// without it does nothing; a host that makes no panel gets null.
TEST_F(ToolPanel, ButtonsFindTheRecordThroughControlData) {
    Rec& r = *m_rec;
    HostXPanelID panel =
        toolpanel::OpenPanel(r, kTables.controls, kTables.data, Get, Set, nullptr, toolpanel::kCtlDelete);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(toolpanel::AttachedRecord(panel, toolpanel::kCtlDelete), &r);
    EXPECT_EQ(toolpanel::AttachedRecord(panel, kCtlA), nullptr);

    r.testCode = HOST_TOOL_TEST_NOTHING;
    toolpanel::PanelButton<Rec>(panel, toolpanel::kCtlDelete, [](Rec& rec) { ++rec.clicks; });
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_UPDATE);
    r.testCode = HOST_TOOL_TEST_NOTHING;
    toolpanel::PanelButton<Rec>(panel, kCtlA, [](Rec& rec) { ++rec.clicks; });
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_NOTHING);

    // The chain's buttons on an empty chain change nothing but the test code.
    toolpanel::ChainButton(panel, toolpanel::kCtlDelete, false);
    toolpanel::ChainButton(panel, toolpanel::kCtlDelete, true);
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_UPDATE);
    r.testCode = HOST_TOOL_TEST_NOTHING;
    toolpanel::ChainButton(panel, kCtlA, true);
    EXPECT_EQ(r.testCode, HOST_TOOL_TEST_NOTHING);

    m_panels.refuse = true;
    EXPECT_EQ(toolpanel::OpenPanel(r, kTables.controls, kTables.data, Get, Set, nullptr), nullptr);
    globalm = FakeMeshEdit::Global();
    EXPECT_EQ(toolpanel::OpenPanel(r, kTables.controls, kTables.data, Get, Set, nullptr), nullptr);
}

// "Sketch Color": 13 names from its popup functions (null outside), a set
// stored modulo 13 and saved at once.
TEST_F(ToolPanel, SketchColorPopupAndSet) {
    const HostXPanelHint h = toolpanel::SketchColorHint();
    ASSERT_EQ(h.kind, HOST_XHINT_POPFUNCS);
    EXPECT_EQ(h.cid, toolpanel::kCtlSketchColor);
    EXPECT_EQ(h.popCount(h.data), 13);
    EXPECT_STREQ(h.popName(h.data, 0), "Black");
    EXPECT_STREQ(h.popName(h.data, 12), "White");
    EXPECT_EQ(h.popName(h.data, 13), nullptr);
    EXPECT_EQ(h.popName(h.data, -1), nullptr);
    for (int v : {3, 16, -1}) {
        Unsave();
        EXPECT_TRUE(toolpanel::SetSketchColor(v));
        EXPECT_EQ(*static_cast<int*>(toolpanel::GetSketchColor()), ((v % 13) + 13) % 13) << v;
        EXPECT_TRUE(Saved()) << v;
    }
}

// "Surface": the host's list (at least one entry, "Default" without
// surfaces); a pick outside it changes nothing.
TEST_F(ToolPanel, SurfacePopup) {
    const HostXPanelHint h = toolpanel::SurfaceHint();
    ASSERT_EQ(h.kind, HOST_XHINT_POPFUNCS);
    EXPECT_EQ(h.popCount(h.data), 1);
    EXPECT_STREQ(h.popName(h.data, 0), "Default");
    EXPECT_EQ(*static_cast<int*>(toolpanel::GetSurface()), 0);
    EXPECT_FALSE(toolpanel::SetSurface(1));
    EXPECT_FALSE(toolpanel::SetSurface(-1));
    EXPECT_TRUE(toolpanel::SetSurface(0));
    EXPECT_STREQ(toolpanel::CurrentSurface(), "Default");
}

// "Freeze Tolerance": raised to a tenth of the reference size when smaller,
// on a get and after a set; negative and non-finite values change nothing.
TEST_F(ToolPanel, FreezeToleranceRaisedToATenth) {
    struct Case {
        double v, ref, want;
        bool taken;
    } cases[] = {
        {0.5, 1.0, 0.5, true},
        {0.001, 1.0, 0.1, true},
        {0.0, 0.02, 0.002, true},
        {-1.0, 1.0, 0.5, false},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 0.5, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(toolpanel::WriteDbl(toolpanel::TreeTag(Opt::kFreezeErr), 0.5));
        EXPECT_EQ(toolpanel::SetFreezeErr(&c.v, c.ref), c.taken) << c.v;
        EXPECT_DOUBLE_EQ(*static_cast<double*>(toolpanel::GetFreezeErr(c.ref)), c.want) << c.v;
    }
}

// The UV block: the real-world switch shows while the map is on, the sizes
// while both are; sizes below 0 are stored (and shown) as 0.
TEST_F(ToolPanel, UvBlockShowsAndClamps) {
    const int block = OptLeg::kWallUV;
    OptLeg& leg = *g_opt_leg;
    leg.SetInt(block + st_UV_OPTIONS::kMakeUV, 0);
    leg.SetInt(block + st_UV_OPTIONS::kRealWorld, 0);
    void* out = nullptr;
    bool ok = true;
    auto shows = [&](uint32_t vid) {
        EXPECT_TRUE(toolpanel::UvBlockGet(block, vid, out));
        return out != nullptr;
    };
    EXPECT_FALSE(toolpanel::UvBlockGet(block, 0x8414, out));
    EXPECT_TRUE(shows(toolpanel::kCtlMakeUV));
    EXPECT_FALSE(shows(toolpanel::kCtlRealWorld));
    EXPECT_FALSE(shows(toolpanel::kCtlUSize));
    // The switch is not taken while it does not show.
    int on = 1;
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlRealWorld, &on, ok));
    EXPECT_EQ(leg.GetInt(block + st_UV_OPTIONS::kRealWorld), 0);
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlMakeUV, &on, ok));
    EXPECT_TRUE(shows(toolpanel::kCtlRealWorld));
    EXPECT_FALSE(shows(toolpanel::kCtlVSize));
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlRealWorld, &on, ok));
    ASSERT_TRUE(shows(toolpanel::kCtlUSize));
    double u = -1;
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlUSize, &u, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(leg.GetDouble(block + st_UV_OPTIONS::kSizeU), 0.0);
    double vsize = 2.5;
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlVSize, &vsize, ok));
    EXPECT_TRUE(shows(toolpanel::kCtlVSize));
    EXPECT_EQ(*static_cast<double*>(out), 2.5);
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(toolpanel::UvBlockSet(block, toolpanel::kCtlVSize, &nan, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(leg.GetDouble(block + st_UV_OPTIONS::kSizeV), 2.5);
}

}  // namespace ToolPanelTest
