// The Freeze-NURBS tool: the panel's controls, hints and clamps, the quality
// buttons by mode, builds on a host mesh (two patches sharing a curved edge
// become faces sharing their points there; faces of the layer stay), and the
// vault button, which writes the case under the vault path.

#include "servers/connect/FreezeNurbsTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "host/nurbs/FreezeNurbs.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/StartedHost.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"
#include "options/drawing/NurbsOpt.h"
#include "options/Opt.h"
#include "options/drawing/VaultOpt.h"

namespace FreezeNurbsToolTest {

namespace {

// A fake panel service and a fake host mesh stand in for the host, so the tool runs through the
// same callbacks that a host would call. The fixture activates the static plugin on a fresh record
// before each test. The tests then drive the panel through SetFreezeNurbs, GetFreezeNurbs and the
// button functions, and the mesh through the record's build callback. What the tool asked of the
// panel service collects in s_panels, while stored values are read back from the options in g_opt.
// Both the plugin and s_panels are static, so SetUp and TearDown have to clear them between tests.
constexpr double kDeg = 0.017453292519943295;

// A panel service that records what the tool made.
struct FakePanels {
    int created = 0;
    int createType = 0;
    std::vector<HostXPanelControl> controls;
    std::vector<HostXPanelData> data;
    std::vector<HostXPanelHint> hints;
    HostXPanelGetFunc* get = nullptr;
    HostXPanelSetFunc* set = nullptr;
    void* inst = nullptr;
    bool refuse = false;
    // Counts the text dialogs opened. Its address also serves as the id of a form, which keeps
    // that id non-null and different from the id of the view panel.
    int forms = 0;
    const char* answer = nullptr;  // the text dialog's answer; null cancels
} s_panels;

// Control lists end at an entry whose cid is 0. A form request returns before the recording part,
// so opening the vault dialog does not wipe the controls recorded for the tool's panel.
HostXPanelID Create(int type, const HostXPanelControl* c) {
    if (s_panels.refuse)
        return nullptr;
    if (type == HOST_XPANEL_FORM) {
        ++s_panels.forms;
        return reinterpret_cast<HostXPanelID>(&s_panels.forms);
    }
    ++s_panels.created;
    s_panels.createType = type;
    s_panels.controls.clear();
    for (; c && c->cid; ++c)
        s_panels.controls.push_back(*c);
    return reinterpret_cast<HostXPanelID>(&s_panels);
}
void Destroy(HostXPanelID) {}
void FormSet(HostXPanelID, uint32_t, const void*) {}
// Gives the same answer for any control id, so a test needs only to set s_panels.answer before it
// presses the vault button.
const void* FormGet(HostXPanelID, uint32_t) {
    return s_panels.answer;
}
// A null answer acts as a cancelled dialog. Any other string counts as confirmed, which leaves it
// to the tool to refuse a bad name.
int Post(HostXPanelID) {
    return s_panels.answer ? 1 : 0;
}
void Describe(HostXPanelID, const HostXPanelData*) {}
// Hints end at HOST_XHINT_END and not at a zero id. The entries are copied, but the item lists and
// functions they point to are not.
void Hint(HostXPanelID, const HostXPanelHint* h) {
    s_panels.hints.clear();
    for (; h && h->kind != HOST_XHINT_END; ++h)
        s_panels.hints.push_back(*h);
}
// Keeps the two value callbacks so that a test can check the panel is bound to GetFreezeNurbs and
// SetFreezeNurbs.
void DescribeView(HostXPanelID, const HostXPanelData* d, HostXPanelGetFunc* g, HostXPanelSetFunc* s) {
    s_panels.data.clear();
    for (; d && d->vid; ++d)
        s_panels.data.push_back(*d);
    s_panels.get = g;
    s_panels.set = s;
}
void ViewInst(HostXPanelID, void* inst) {
    s_panels.inst = inst;
}

// The entries are matched by position, so their order has to follow the members of
// HostXPanelFuncs.
const HostXPanelFuncs kPanelFuncs = {
    HOST_XPANEL_VERSION, Create,   Destroy, FormSet, FormGet, Post, Describe, Hint,
    DescribeView,        ViewInst, nullptr};

// Answers only for the panel service and passes every other request on to the fake mesh host, so
// one function can serve as the global lookup at activation.
void* Global(const char* service, int mode) {
    if (service && std::strcmp(service, HOST_SVC_XPANEL) == 0)
        return const_cast<HostXPanelFuncs*>(&kPanelFuncs);
    return FakeMeshEdit::Global()(service, mode);
}

// The store takes an untyped pointer, so the caller must pick the type that fits the id: int for
// the mode, the divisions and the iso switch, double for the angle.
int SetInt(uint32_t vid, int v) {
    return SetFreezeNurbs(&FreezeNurbs_lw_plugin, vid, &v);
}
// For the angle control only. The value is in radians, as it is stored.
int SetDbl(uint32_t vid, double v) {
    return SetFreezeNurbs(&FreezeNurbs_lw_plugin, vid, &v);
}
// Reads through g_opt on each call, so the helpers below see what the tool really stored and not
// what the panel's get callback reports.
const FreezeOpt& Opts() {
    return *g_opt->At<FreezeOpt>(Opt::kFreeze);
}
int Div() {
    return Opts().At<IntCell>(FreezeOpt::kDiv)->m_val;
}
double Angle() {
    return Opts().At<DblCell>(FreezeOpt::kAngle)->m_val;
}
int Mode() {
    return Opts().At<EnumICell>(FreezeOpt::kMode)->m_val;
}

class FreezeNurbsToolTest : public StartedHostTest {
protected:
    // The host has to run first because activation and the options depend on it. m_rec.tool must
    // point at m_funcs before activation, since the tool callbacks are filled in through that
    // pointer.
    void SetUp() override {
        StartHost("freezetool");
        s_panels = FakePanels{};
        m_funcs = LWToolFuncs{};
        m_rec = LWMeshEditTool{};
        m_rec.tool = &m_funcs;
        ASSERT_EQ(FreezeNurbsActivate(4, Global, &m_rec, nullptr), HOST_AFUNC_OK);
    }
    // The plugin outlives the fixture, so its kept model and result are dropped here, while the
    // host is still up.
    void TearDown() override {
        FreezeNurbs_lw_plugin.Reset();
        StopHost();
    }
    const char* Build() { return m_rec.build(m_rec.instance, m_mesh.Op()); }
    // Counts the polygons of one type now in the fake mesh, whether a test or the tool made them.
    int CountType(uint32_t type) {
        int n = 0;
        for (st_GCorePolygon* p : m_mesh.Pols())
            n += m_mesh.PolOf(p)->type == type ? 1 : 0;
        return n;
    }

    LWToolFuncs m_funcs{};
    LWMeshEditTool m_rec{};
};

}  // namespace

TEST_F(FreezeNurbsToolTest, ActivationFillsTheAdapterCallbacks) {
    LWMeshEditTool rec{};
    LWToolFuncs funcs{};
    rec.tool = &funcs;
    // A version other than the accepted 4 must be refused before anything is written, which the
    // still empty test callback shows.
    EXPECT_EQ(FreezeNurbsActivate(3, Global, &rec, nullptr), HOST_AFUNC_BADVERSION);
    EXPECT_EQ(rec.test, nullptr);
    EXPECT_EQ(m_rec.instance, static_cast<void*>(&FreezeNurbs_lw_plugin));
    EXPECT_TRUE(m_funcs.done && m_funcs.draw && m_funcs.help && m_funcs.dirty && m_funcs.count &&
                m_funcs.handle && m_funcs.adjust && m_funcs.down && m_funcs.up && m_funcs.event &&
                m_funcs.panel && m_rec.test && m_rec.build && m_rec.end);
    // Right after activation nothing needs a redraw, yet the test callback already asks for a
    // first build.
    EXPECT_EQ(FreezeNurbs_lw_plugin.Dirty(), 0);
    EXPECT_EQ(m_rec.test(m_rec.instance), HOST_TOOL_TEST_UPDATE);
}

TEST_F(FreezeNurbsToolTest, PanelControlsAndHints) {
    ASSERT_NE(m_funcs.panel(m_rec.instance), nullptr);
    EXPECT_EQ(s_panels.createType, HOST_XPANEL_VIEW);
    const std::vector<std::pair<uint32_t, std::string>> want{
        {0x8001, "Freeze Mode"},    {0x8002, "Divisions per Iso"}, {0x8003, "Max Angle"},
        {0x8011, "Set Low"},        {0x8012, "Set Medium"},        {0x8013, "Set High"},
        {0x8020, "Show Iso Points"}};
    ASSERT_EQ(s_panels.controls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(s_panels.controls[i].cid, want[i].first);
        EXPECT_EQ(s_panels.controls[i].label, want[i].second);
    }
    EXPECT_STREQ(s_panels.controls[2].kind, "angle");
    EXPECT_STREQ(s_panels.controls[6].kind, "iBoolean");
    EXPECT_EQ(s_panels.get, &GetFreezeNurbs);
    EXPECT_EQ(s_panels.set, &SetFreezeNurbs);
    // One choice list comes first, then the four buttons. The last two hints are counted here but
    // not looked at.
    ASSERT_EQ(s_panels.hints.size(), 7u);
    EXPECT_EQ(s_panels.hints[0].kind, HOST_XHINT_CHOICES);
    EXPECT_STREQ(s_panels.hints[0].items[0], "Fixed");
    EXPECT_STREQ(s_panels.hints[0].items[1], "Adaptive");
    EXPECT_EQ(s_panels.hints[0].items[2], nullptr);
    HostXPanelButtonFunc* const buttons[] = {Btn_FreezeSetLevelLow, Btn_FreezeSetLevelMedium,
                                             Btn_FreezeSetLevelHigh, FreezeNurbsSaveToValutFnc};
    const uint32_t ids[] = {0x8011, 0x8012, 0x8013, 0x840e};
    for (int k = 0; k < 4; ++k) {
        // Hint 0 is the choice list, so button k sits at k + 1. The last one, 0x840e, has a hint
        // although no control in the list above carries that id.
        EXPECT_EQ(s_panels.hints[size_t(k + 1)].kind, HOST_XHINT_BUTTON);
        EXPECT_EQ(s_panels.hints[size_t(k + 1)].cid, ids[k]);
        EXPECT_EQ(s_panels.hints[size_t(k + 1)].button, buttons[k]);
    }
    // A host that cannot make the panel gets none.
    s_panels.refuse = true;
    EXPECT_EQ(m_funcs.panel(m_rec.instance), nullptr);
}

TEST_F(FreezeNurbsToolTest, SetClampsAndGetFollowsTheMode) {
    struct Case {
        uint32_t vid;
        double in;
        double stored;
    };
    // Divisions are held to 1..512 and angles to 1..180 degrees. The mode is brought to 0 or 1 by
    // parity and not by clamping: 3 and -1 give 1, while 2 gives 0.
    const Case cases[] = {
        {0x8002, 0, 1},   {0x8002, -5, 1},    {0x8002, 1, 1},   {0x8002, 2, 2},   {0x8002, 1000, 512},
        {0x8002, 77, 77}, {0x8001, 3, 1},     {0x8001, -1, 1},  {0x8001, 2, 0},   {0x8001, 1, 1},
        {0x8003, 0.5, 1}, {0x8003, 200, 180}, {0x8003, 45, 45}, {0x8003, -10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vid) + " " + std::to_string(c.in));
        if (c.vid == 0x8003) {
            // The table lists degrees but the control works in radians. An input of 200 goes in as
            // about 3.49 and is stored as 180 degrees, about 3.14.
            EXPECT_EQ(SetDbl(c.vid, c.in * kDeg), 2);
            EXPECT_NEAR(Angle(), c.stored * kDeg, 1e-15);
        } else {
            EXPECT_EQ(SetInt(c.vid, int(c.in)), 2);
            EXPECT_EQ(c.vid == 0x8002 ? Div() : Mode(), int(c.stored));
        }
    }
    EXPECT_EQ(SetInt(0x8020, 1), 2);
    EXPECT_EQ(*static_cast<int*>(GetFreezeNurbs(nullptr, 0x8020)), 1);
    // Button ids and unknown ids carry no value, so the store reports them as not handled.
    EXPECT_EQ(SetInt(0x8011, 1), 0);
    EXPECT_EQ(SetInt(0x1234, 1), 0);
    EXPECT_EQ(GetFreezeNurbs(nullptr, 0x1234), nullptr);
    // The set marked the options: the next test asks for a build.
    EXPECT_TRUE(g_opt->IsDirty());

    // Each mode shows one of the two values. In mode 0 the angle has no pointer and the divisions
    // do; mode 1 is the reverse.
    SetInt(0x8001, 0);
    EXPECT_EQ(GetFreezeNurbs(nullptr, 0x8003), nullptr);
    EXPECT_EQ(*static_cast<int*>(GetFreezeNurbs(nullptr, 0x8002)), Div());
    EXPECT_EQ(*static_cast<int*>(GetFreezeNurbs(nullptr, 0x8001)), 0);
    SetInt(0x8001, 1);
    EXPECT_EQ(GetFreezeNurbs(nullptr, 0x8002), nullptr);
    EXPECT_EQ(*static_cast<double*>(GetFreezeNurbs(nullptr, 0x8003)), Angle());
}

TEST_F(FreezeNurbsToolTest, QualityButtonsChangeOnlyTheValueOfTheMode) {
    struct Case {
        int mode;
        HostXPanelButtonFunc* button;
        int div;
        double angle;
    };
    // No button sets 33 degrees or 99 divisions, so either value found after a press proves that
    // the button left it alone.
    const double a0 = 33 * kDeg;
    // Low, medium and high give 4, 8 and 16 divisions in mode 0, and 20, 10 and 5 degrees in mode
    // 1.
    const Case cases[] = {
        {0, Btn_FreezeSetLevelLow, 4, a0},
        {0, Btn_FreezeSetLevelMedium, 8, a0},
        {0, Btn_FreezeSetLevelHigh, 16, a0},
        {1, Btn_FreezeSetLevelLow, 99, 0.3490658503988659},
        {1, Btn_FreezeSetLevelMedium, 99, 10 * kDeg},
        {1, Btn_FreezeSetLevelHigh, 99, 0.08726646259971647},
    };
    for (const Case& c : cases) {
        // Both values are stored anew for every case, including the one the mode hides. In mode 1
        // the 99 must therefore be accepted although the panel would not show it.
        SetInt(0x8001, c.mode);
        SetInt(0x8002, 99);
        SetDbl(0x8003, a0);
        c.button(nullptr, 0);
        EXPECT_EQ(Div(), c.div) << c.mode;
        EXPECT_DOUBLE_EQ(Angle(), c.angle) << c.mode;
    }
}

// Two Bezier patches on a shared curved row of host points: a build turns
// them into faces that share every sample along the row; the face of the
// layer stays; a second build after an option change refreezes the model
// read at the first.
TEST_F(FreezeNurbsToolTest, BuildFreezesTheLayer) {
    using namespace lwwritetest;
    // Patch a stores its points as 3 * u + v, so a[6] to a[8] are its last row, u = 2. Patch b
    // takes these same points as its first row. The middle one is raised to z = 1, which makes the
    // shared edge a curve.
    Model m;
    std::vector<int> a, b;
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            a.push_back(NewPnt(m, V3(u, v, u == 2 && v == 1 ? 1.0 : 0.0)));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            b.push_back(u == 0 ? a[size_t(6 + v)] : NewPnt(m, V3(2 + u, v, 0)));
    // Degree 2 with three control points and end knots repeated three times gives a single Bezier
    // span.
    const BKnot<double> k = segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1});
    Grid(m, 3, 3, a, k, k);
    Grid(m, 3, 3, b, k, k);
    // The triangle lies away from the patches and is the one face in the layer before the build.
    Tri(m, NewPnt(m, V3(9, 9, 0)), NewPnt(m, V3(10, 9, 0)), NewPnt(m, V3(9, 10, 0)));
    ASSERT_EQ(LwNurbs::Write(m_mesh.Op(), m), 0);
    ASSERT_EQ(CountType(HOST_ID_FACE), 1);

    SetInt(0x8001, 0);
    SetInt(0x8002, 2);
    ASSERT_EQ(Build(), nullptr);
    const auto* kept = dynamic_cast<const FreezeNurbs<double>*>(FreezeNurbs_lw_plugin.result.Get());
    ASSERT_NE(kept, nullptr);
    const auto* rec = dynamic_cast<const FrezeGridESur<double>*>(kept->surfs[0]);
    ASSERT_NE(rec, nullptr);
    // s is the number of samples along one side of a patch and c the number of cells between them.
    const int s = rec->grid.nu, c = s - 1;
    // Every NURBS polygon was replaced by faces; the triangle stays.
    int faces = 0;
    std::set<st_GCoreVertex*> used;
    for (st_GCorePolygon* p : m_mesh.Pols()) {
        const FakeMeshEdit::Pol* r = m_mesh.PolOf(p);
        EXPECT_EQ(r->type, HOST_ID_FACE);
        ++faces;
        // Only the four-sided faces come from the patches, so the triangle's own points stay out
        // of the count.
        if (r->pnts.size() == 4)
            used.insert(r->pnts.begin(), r->pnts.end());
    }
    // With s = 3, for example, c is 2: two patches of 4 faces plus the triangle make 9. The points
    // are 9 + 9 less the 3 shared along the edge, so 15. Unshared samples would give 18.
    EXPECT_EQ(faces, 2 * c * c + 1);
    EXPECT_EQ(int(used.size()), 2 * s * s - s);

    // A second build after an option change: the same model, more faces;
    // the first build's faces are the layer's now and stay.
    SetInt(0x8002, 4);
    EXPECT_EQ(m_rec.test(m_rec.instance), HOST_TOOL_TEST_UPDATE);
    ASSERT_EQ(Build(), nullptr);
    const auto* again = dynamic_cast<const FreezeNurbs<double>*>(FreezeNurbs_lw_plugin.result.Get());
    ASSERT_NE(again, nullptr);
    // The NURBS polygons are gone from the layer by now, so the new result has to come from the
    // model the plugin kept. The finer grid checked below shows that the new option was used.
    EXPECT_EQ(again->SrcNurbs(), FreezeNurbs_lw_plugin.model.Get());
    const auto* rec2 = dynamic_cast<const FrezeGridESur<double>*>(again->surfs[0]);
    ASSERT_NE(rec2, nullptr);
    EXPECT_GT(rec2->grid.nu, s);
}

TEST_F(FreezeNurbsToolTest, EmptyLayerWritesNothing) {
    // An empty layer is no error: the build returns no text, keeps no result and adds nothing to
    // the mesh.
    ASSERT_EQ(Build(), nullptr);
    EXPECT_TRUE(FreezeNurbs_lw_plugin.result.IsNull());
    EXPECT_TRUE(m_mesh.Pols().empty());
    EXPECT_TRUE(m_mesh.Pnts().empty());
    // The vault button without a kept result does nothing.
    FreezeNurbsSaveToValutFnc(nullptr, 0x840e);
    EXPECT_EQ(s_panels.forms, 0);
}

// The vault button writes the kept result's case under the vault path;
// a cancelled dialog and a name that would leave the vault store nothing.
TEST_F(FreezeNurbsToolTest, VaultButtonWritesTheCaseUnderTheVaultPath) {
    using namespace lwwritetest;
    Model m;
    std::vector<int> a;
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            a.push_back(NewPnt(m, V3(u, v, u * v * 0.1)));
    const BKnot<double> k = segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1});
    Grid(m, 3, 3, a, k, k);
    ASSERT_EQ(LwNurbs::Write(m_mesh.Op(), m), 0);
    // The button stores the result of the last build, so a build has to come before it.
    ASSERT_EQ(Build(), nullptr);
    ASSERT_FALSE(FreezeNurbs_lw_plugin.result.IsNull());
    const std::string vault = m_root + "/vault";
    auto* v = static_cast<VaultOpt*>(g_opt.GetM()->GetTagTM(Opt::kVault)->GetM());
    // Points the vault option into the test's own folder, so the files land there.
    static_cast<StringCell*>(v->GetTagTM(VaultOpt::kPath)->GetM())->m_val.SetString(vault.c_str());
    // The valid name comes last, so the refused and cancelled ones run while no case has been
    // written. The dialog must open once for each of them.
    for (const char* name : {"../outside", "", static_cast<const char*>(nullptr), "Case"}) {
        s_panels.answer = name;
        const int forms = s_panels.forms;
        FreezeNurbsSaveToValutFnc(nullptr, 0x840e);
        EXPECT_EQ(s_panels.forms, forms + 1);
    }
    // The three checks cover the places where the refused name could end up. Joined to the FREEZED
    // folder, "../outside" would lead to the vault folder, and joined to the vault folder, to its
    // parent.
    EXPECT_FALSE(std::filesystem::exists(m_root + "/outside"));
    EXPECT_FALSE(std::filesystem::exists(vault + "/outside"));
    EXPECT_FALSE(std::filesystem::exists(vault + "/FREEZED/outside"));
    for (const char* file : {"vault_obj.cell", "opt.hcell", "scene_in.nurbs", "scene_out.nurbs"})
        EXPECT_TRUE(std::filesystem::exists(vault + "/FREEZED/Case/" + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(vault + "/FREEZED/Case/sel.cell"));
}

}  // namespace FreezeNurbsToolTest
