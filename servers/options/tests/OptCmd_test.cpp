// The options command in-process over a fake host: its form, the clamps of
// the change callback and of the accepted values, the buttons, the cancel
// and the saved files.

#include "servers/options/OptCmd.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "host/adapters/HostGlobals.h"
#include "servers/table/Startup.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace OptCmdTest {

namespace {

// --- the fake host ---

struct FakeForm {
    // The descriptors are copied by value, but their label and kind pointers are still the
    // command's. Tests read them after the run, so those texts must outlive the form.
    std::vector<HostXPanelControl> controls;
    // Filled by Describe, and decides whether a control's value is kept in ints or in texts.
    std::map<uint32_t, std::string> dataKinds;
    std::vector<HostXPanelHint> hints;
    std::map<uint32_t, int> ints;
    std::map<uint32_t, std::string> texts;
    HostXPanelChangeFunc* change = nullptr;
    std::map<uint32_t, HostXPanelButtonFunc*> buttons;
    // Only a flag: the recorded form stays readable after Destroy, until the next Create replaces
    // it.
    bool destroyed = false;
};

// What one test's host records and how it answers. The host callbacks are plain function pointers
// without a context argument, so they reach this record through s_fake.
struct FakeHost {
    std::vector<std::string> log;
    FakeForm form;
    int posts = 0;
    // Acts as the user while the form is posted; answers OK (1) or Cancel.
    std::function<int(HostXPanelID)> user = [](HostXPanelID) { return 0; };
    int okCancelAnswer = 1;
};
FakeHost* s_fake = nullptr;

// An arbitrary non-null handle; the fake never dereferences it, as there is just one form at a
// time.
HostXPanelID kForm = reinterpret_cast<HostXPanelID>(0x1234);

// A null and an empty second text both add nothing, so such a message is logged as its first text
// alone.
std::string Second(const char* t2) {
    return t2 && *t2 ? std::string(" | ") + t2 : "";
}
void Info(const char* t, const char* t2) {
    s_fake->log.push_back(std::string("info ") + t + Second(t2));
}
void Error(const char* t, const char* t2) {
    s_fake->log.push_back(std::string("error ") + t + Second(t2));
}
void Warning(const char* t, const char*) {
    s_fake->log.push_back(std::string("warning ") + t);
}
// Unlike Second, this writes the last separator even without a second text, so a logged line has
// the same shape in either case.
int OkCancel(const char* title, const char* t, const char* t2) {
    s_fake->log.push_back(std::string("okcancel ") + title + " | " + t + " | " + (t2 ? t2 : ""));
    return s_fake->okCancelAnswer;
}
const HostMessageFuncs kMessages = {Info, Error, Warning, OkCancel};

// Starts each form from an empty record, so nothing of an earlier run in the same test shows
// through. The control list ends at a zero cid.
HostXPanelID Create(int type, const HostXPanelControl* c) {
    if (type != HOST_XPANEL_FORM)
        return nullptr;
    s_fake->form = FakeForm{};
    for (; c->cid; ++c)
        s_fake->form.controls.push_back(*c);
    return kForm;
}
void Destroy(HostXPanelID) {
    s_fake->form.destroyed = true;
}
// The operator[] lookup gives an undescribed control an empty kind, which counts as an integer.
// Describe must therefore come before Set, or a text pointer would be read as an int.
bool IsText(uint32_t cid) {
    const std::string& k = s_fake->form.dataKinds[cid];
    return k == "string" || k == "sInfo";
}
// For a text control v is the text itself; for the others it points to an int.
void Set(HostXPanelID, uint32_t cid, const void* v) {
    if (IsText(cid))
        s_fake->form.texts[cid] = static_cast<const char*>(v);
    else
        s_fake->form.ints[cid] = *static_cast<const int*>(v);
}
// The pointer leads into the form's own maps. Map nodes do not move when other controls are added,
// so it holds until this control's text changes or the form is created anew.
const void* Get(HostXPanelID, uint32_t cid) {
    if (IsText(cid))
        return s_fake->form.texts[cid].c_str();
    return &s_fake->form.ints[cid];
}
// There is no event loop: the user function runs to its end here, and its result is what the
// command sees as OK or Cancel.
int Post(HostXPanelID p) {
    ++s_fake->posts;
    return s_fake->user(p);
}
// Must see the control's data row before any value is set, since IsText goes by the kinds stored
// here. The list ends at a zero vid.
void Describe(HostXPanelID, const HostXPanelData* d) {
    for (; d->vid; ++d)
        s_fake->form.dataKinds[d->vid] = d->kind;
}
// Keeps every hint in order for comparison, and also picks out the change and button callbacks so
// that Type and Press can call them.
void Hints(HostXPanelID, const HostXPanelHint* h) {
    for (; h->kind != HOST_XHINT_END; ++h) {
        s_fake->form.hints.push_back(*h);
        if (h->kind == HOST_XHINT_CHANGE)
            s_fake->form.change = h->change;
        if (h->kind == HOST_XHINT_BUTTON)
            s_fake->form.buttons[h->cid] = h->button;
    }
}
const HostXPanelFuncs kPanel = {
    HOST_XPANEL_VERSION, Create, Destroy, Set, Get, Post, Describe, Hints, nullptr, nullptr, nullptr};

// Answers by service name alone, ignoring the second argument. A name not listed gets null.
void* Global(const char* name, int) {
    const std::string s = name;
    if (s == HOST_SVC_MESSAGES)
        return const_cast<HostMessageFuncs*>(&kMessages);
    if (s == HOST_SVC_XPANEL)
        return const_cast<HostXPanelFuncs*>(&kPanel);
    // The same number goes into the settings file name that CfgPath builds, so the two must change
    // together.
    if (s == HOST_SVC_SYSTEM_ID)
        return reinterpret_cast<void*>(uintptr_t(0x1234567));
    // The three numbers sit at bits 20, 16 and 4. 2847 is below 4096, so it fits the twelve bits
    // under the 6 without running into it.
    if (s == HOST_SVC_PRODUCT)
        return reinterpret_cast<void*>(uintptr_t((11u << 20) | (6u << 16) | (2847u << 4)));
    return nullptr;
}

// The user types a value: the form stores it and tells the change callback.
void Type(HostXPanelID p, uint32_t cid, int v) {
    // Stored before the callback runs, because the callback works on the form's value; a clamp
    // then overwrites it through Set.
    s_fake->form.ints[cid] = v;
    if (s_fake->form.change)
        s_fake->form.change(p, cid, cid, HOST_XEVENT_VALUE);
}
// Raises no event, so a text's length is first judged when the form is accepted.
void TypeText(uint32_t cid, const std::string& t) {
    s_fake->form.texts[cid] = t;
}
// A control without a button hint makes at() throw, which fails the test instead of passing over
// the press.
void Press(HostXPanelID p, uint32_t cid) {
    s_fake->form.buttons.at(cid)(p, cid);
}

// --- the tree ---

UnitsData* Units() {
    GlobalOpt* g = GlobalOptOfTree();
    return g ? g->At<UnitsData>(GlobalOpt::kUnits) : nullptr;
}
// Some unit values are enum cells and some plain integer cells, so the cell's type is asked before
// the cast. The caller needs a loaded tree.
int UnitInt(int tag) {
    Cell* c = Units()->GetTagTM(tag)->GetM();
    return c->IsInherited(EnumICell::kCellKey) ? static_cast<EnumICell*>(c)->Int()
                                               : static_cast<IntCell*>(c)->m_val;
}
// Finds a value by set and name, so the tests also hold the names fixed. Null when the set is
// absent, is no HCell, or lacks the name.
Tag* TreeTag(int set, const char* name) {
    Cell* c = g_opt->CellAt(set);
    HCell* h = c && c->IsInherited(HCell::kCellKey) ? static_cast<HCell*>(c) : nullptr;
    const int i = h ? h->FindTag(name) : -1;
    return i >= 0 ? h->GetTagTM(i) : nullptr;
}
// Gives -100 for a missing value, which no expectation here uses, so an absent tag cannot pass as
// a stored index.
int SnapInt(const char* name) {
    Tag* t = TreeTag(Opt::kSnap, name);
    const Cell* c = t ? t->Get() : nullptr;
    if (!c)
        return -100;
    return c->IsInherited(EnumICell::kCellKey) ? static_cast<const EnumICell*>(c)->Int()
                                               : static_cast<const IntCell*>(c)->m_val;
}
// "(none)" means there is no cell at all, which keeps that apart from a stored but empty path.
std::string VaultPath() {
    Tag* t = TreeTag(Opt::kVault, "Path");
    const Cell* c = t ? t->Get() : nullptr;
    return c ? static_cast<const StringCell*>(c)->m_val.GetString() : "(none)";
}
std::string PresetPath() {
    return GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.GetString();
}
int PresetPathType() {
    return GlobalOptOfTree()->At<EnumICell>(GlobalOpt::kPresetPathType)->Int();
}

// Gives each test a started program, default options and a settings folder of its own, named after
// the test, so that no test finds another's files.
class OptCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/optcmd/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would break the tests that expect no settings file.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        // Set before the options are loaded, so the load looks in the test's folder and not in the
        // user's real settings.
        setenv("STAVORA_SETTINGS_ROOT", m_root.c_str(), 1);
        s_fake = &m_host;
        m_start = Startup();
        globalm = Global;
        // As the first activation does: no files yet, so the defaults.
        LoadOptions(g_opt_leg, g_opt);
    }
    void TearDown() override {
        // Shut down while globalm and s_fake are still set, so that a host call made on the way
        // out would still find the fake.
        Shutdown(m_start);
        globalm = nullptr;
        s_fake = nullptr;
        unsetenv("STAVORA_SETTINGS_ROOT");
    }
    // to_string writes the id in decimal, so the name ends in "options_hw19088743.cfg". The second
    // file has the same path with a "g" appended.
    std::string CfgPath() const {
        return m_root + "/Library/Preferences/Pelvane3D/LightWave/ver2025.2/options_hw" +
               std::to_string(0x1234567) + ".cfg";
    }
    int Run() { return Activate_q_KemdoOptions(3, Global, nullptr, nullptr); }
    // Keeps the info and error lines in the order they came. A find that may match only at
    // position 0 serves as a prefix test, and "okcancel" and "warning" lines drop out.
    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const std::string& l : m_host.log)
            if (l.rfind("info", 0) == 0 || l.rfind("error", 0) == 0)
                m.push_back(l);
        return m;
    }

    FakeHost m_host;
    std::string m_root;
    void* m_start = nullptr;
};

TEST_F(OptCmdTest, WrongVersionDoesNothing) {
    // Versions on both sides of 3 are tried, so neither an "at least" nor an "at most" test would
    // pass.
    for (int v : {0, 2, 4, 5}) {
        EXPECT_EQ(Activate_q_KemdoOptions(v, Global, nullptr, nullptr), 1) << v;
    }
    EXPECT_EQ(m_host.posts, 0);
    EXPECT_FALSE(std::filesystem::exists(CfgPath()));
}

TEST_F(OptCmdTest, ActivationKeepsTheGlobalFunctionAndTheLocalRecord) {
    HostModCommand local{};
    // SetUp has already set globalm, so it is cleared first; otherwise the check below would hold
    // without the activation doing anything.
    globalm = nullptr;
    localm = nullptr;
    EXPECT_EQ(Activate_q_KemdoOptions(3, Global, &local, nullptr), 0);
    EXPECT_EQ(globalm, &Global);
    EXPECT_EQ(localm, &local);
    // A wrong version keeps nothing.
    HostModCommand other{};
    EXPECT_EQ(Activate_q_KemdoOptions(4, Global, &other, nullptr), 1);
    EXPECT_EQ(localm, &local);
    // local is on this function's stack, so the global pointer must not outlive it.
    localm = nullptr;
}

TEST_F(OptCmdTest, FormHasTheControlsDataAndHintsInOrder) {
    m_host.user = [](HostXPanelID) { return 0; };
    EXPECT_EQ(Run(), 0);
    const FakeForm& f = m_host.form;
    struct Row {
        uint32_t cid;
        const char* label;
        const char* kind;
        const char* data;
    };
    // The order counts here, not only the set: the vault path stands before the preset path
    // although its id is the higher one.
    const Row rows[] = {
        {0x8000, "about", "vButton", "integer"},
        {0x8001, "online help", "vButton", "integer"},
        {0x8002, "", "sInfo", "sInfo"},
        {0x8011, "Vault path", "sFileName", "string"},
        {0x8010, "preset path", "sFileName", "string"},
        {0x8012, "Dimension Unit", "iChoice", "integer"},
        {0x8013, "Distance Precision [digit]", "integer", "integer"},
        {0x8014, "Knot Precision [digit]", "integer", "integer"},
        {0x8015, "Mouse Weight Step", "iChoice", "integer"},
        {0x8016, "Mouse Angle Step", "iChoice", "integer"},
        {0x8020, "Snap Threshold [pix]", "integer", "integer"},
        {0x8021, "Nurbs Divisions", "integer", "integer"},
        {0x8022, "Default Settings", "vButton", "integer"},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the length of rows.
    ASSERT_EQ(f.controls.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(f.controls[i].cid, rows[i].cid);
        EXPECT_STREQ(f.controls[i].label, rows[i].label);
        EXPECT_STREQ(f.controls[i].kind, rows[i].kind);
        EXPECT_EQ(f.dataKinds.at(rows[i].cid), rows[i].data);
    }
    std::vector<std::string> hints;
    // Each hint becomes "kind:cid" with the id in decimal, followed by its text and items. 0x8011
    // thus reads 32785, and the vault hint starts "1:32785".
    for (const HostXPanelHint& h : f.hints) {
        std::string s = std::to_string(h.kind) + ":" + std::to_string(h.cid);
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on
        // " " + std::string(...) here.
        if (h.text)
            s.append(" ").append(h.text);
        // The item list ends at a null pointer, and a hint without items has a null list.
        for (int k = 0; h.items && h.items[k]; ++k)
            s.append(" ").append(h.items[k]);
        hints.push_back(s);
    }
    const std::vector<std::string> expected = {
        "1:32785 Choose vault directory.",
        "1:32784 Choose preset directory.",
        "2:32786 SI English",
        "2:32789 1 0.1 0.01 0.001",
        "2:32790 1[deg] 0.1[deg] 0.01[deg]",
        "3:32768",
        "3:32769",
        "3:32802",
        "4:0",
        "5:32770",
        "5:32784",
        "5:32801",
    };
    EXPECT_EQ(hints, expected);
    EXPECT_TRUE(f.destroyed);
    // While the form is up the controls hold the options.
    EXPECT_EQ(f.texts.at(0x8002), "2025.2031 lw BETA");
}

TEST_F(OptCmdTest, FormShowsTheOptionsOfTheFiles) {
    // Written by an earlier run: the command reads the files first.
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 17);
    g_opt_leg->SetInt(OptLeg::kNurbsDivisions, 40);
    Units()->At<IntCell>(UnitsData::kDigits)->m_val = 4;
    GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString("/presets");
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    // Memory now differs from the files (3 against 17, 7 against 4), so the form can show the
    // saved numbers only if the command reloads.
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 3);
    Units()->At<IntCell>(UnitsData::kDigits)->m_val = 7;

    std::map<uint32_t, int> ints;
    std::map<uint32_t, std::string> texts;
    m_host.user = [&](HostXPanelID) {
        // Copied while the form is up, so the values seen are those the user would see and not
        // what closing might leave.
        ints = m_host.form.ints;
        texts = m_host.form.texts;
        return 0;
    };
    Run();
    EXPECT_EQ(ints[0x8020], 17);
    EXPECT_EQ(ints[0x8021], 40);
    EXPECT_EQ(ints[0x8013], 4);
    // This and the unit index below were not changed before saving, so they show the defaults.
    EXPECT_EQ(ints[0x8014], 2);
    EXPECT_EQ(ints[0x8012], 0);
    EXPECT_EQ(texts[0x8010], "/presets");
    EXPECT_EQ(texts[0x8011], "");
    // The reload replaced the unsaved values in memory.
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 17);
}

TEST_F(OptCmdTest, ChangeCallbackClampsTheNumbersAtOnce) {
    struct Case {
        uint32_t cid;
        int typed;
        int shown;
    };
    // The ranges are 1 to 30 for the snap threshold, 1 to 256 for the divisions, 2 to 9 for the
    // knot digits and 0 to 9 for the distance digits. Values just outside each bound must move to
    // it, and a bound typed itself, such as 30 or 256, must stay.
    const Case cases[] = {
        {0x8020, 0, 1},     {0x8020, 40, 30},   {0x8020, 31, 30}, {0x8020, 30, 30},   {0x8020, -5, 1},
        {0x8021, 300, 256}, {0x8021, 257, 256}, {0x8021, 0, 1},   {0x8021, 256, 256}, {0x8014, 1, 2},
        {0x8014, 10, 9},    {0x8014, 2, 2},     {0x8013, 10, 9},  {0x8013, -1, 0},    {0x8013, 0, 0},
    };
    m_host.user = [&](HostXPanelID p) {
        for (const Case& c : cases) {
            Type(p, c.cid, c.typed);
            EXPECT_EQ(m_host.form.ints[c.cid], c.shown) << std::hex << c.cid << std::dec << " " << c.typed;
        }
        // Other events and other controls are left alone.
        m_host.form.ints[0x8020] = 99;
        m_host.form.change(p, 0x8020, 0x8020, 0);
        m_host.form.change(p, 0x8020, 0x8020, 3);
        EXPECT_EQ(m_host.form.ints[0x8020], 99);
        // The unit choice has no clamp while edited, even for an event that clamps others; its
        // index is wrapped on acceptance.
        m_host.form.ints[0x8012] = 99;
        m_host.form.change(p, 0x8012, 0x8012, HOST_XEVENT_TRACK);
        EXPECT_EQ(m_host.form.ints[0x8012], 99);
        return 0;
    };
    Run();
}

TEST_F(OptCmdTest, AcceptedValuesAreClampedStoredAndSaved) {
    m_host.user = [&](HostXPanelID) {
        // Past the change callback, as a host that does not report edits.
        m_host.form.ints[0x8012] = 1;
        // Each number lies outside its range and must be stored at the nearest bound: 12 becomes
        // 9, 1 becomes 2, 0 becomes 1 and 5000 becomes 256.
        m_host.form.ints[0x8013] = 12;
        m_host.form.ints[0x8014] = 1;
        // The two step choices are stored as indexes into their item lists, not as steps: 3 is the
        // item "0.001" and 2 is "0.01[deg]".
        m_host.form.ints[0x8015] = 3;
        m_host.form.ints[0x8016] = 2;
        m_host.form.ints[0x8020] = 0;
        m_host.form.ints[0x8021] = 5000;
        TypeText(0x8010, "");
        TypeText(0x8011, "/vault");
        return 1;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(UnitInt(UnitsData::kSystem), 1);
    EXPECT_EQ(UnitInt(UnitsData::kDigits), 9);
    EXPECT_EQ(UnitInt(UnitsData::kKnotDigits), 2);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 1);
    // The display range holds for values that never passed the callback.
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kNurbsDivisions), 256);
    // An empty preset path is the user's path.
    EXPECT_EQ(PresetPath(), "");
    EXPECT_EQ(PresetPathType(), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"info Kemdo options saved."}));
    EXPECT_EQ(SnapInt("DeltaWeightPrec"), 3);
    EXPECT_EQ(SnapInt("DeltaAnglePrec"), 2);
    EXPECT_EQ(VaultPath(), "/vault");

    // The files hold what was accepted.
    std::ifstream in(CfgPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is settled first, because the copy below reads bytes 448 to 451 without a check of
    // its own.
    ASSERT_EQ(bytes.size(), size_t(OptLeg::kSize));
    int32_t snap = 0;
    // Copied out instead of cast, as a char buffer need not be aligned for an int32_t. The
    // accepted threshold is expected at this offset, so a moved field in the record fails here.
    std::memcpy(&snap, bytes.data() + 448, 4);
    EXPECT_EQ(snap, 1);
    EXPECT_TRUE(std::filesystem::exists(CfgPath() + "g"));
}

TEST_F(OptCmdTest, UnitIndexWrapsByTheUnitCount) {
    // The index wraps over 13 units: 13 gives 0 and 27 gives 27 - 26 = 1. For -1 the C++ remainder
    // is still -1, so 13 has to be added to reach 12.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {12, 12}, {13, 0}, {-1, 12}, {27, 1}};
    for (const auto& c : cases) {
        // Every case sets the index anew, so the value saved by the case before, which this run
        // reloads, does not matter.
        m_host.user = [&](HostXPanelID) {
            m_host.form.ints[0x8012] = c.first;
            return 1;
        };
        Run();
        EXPECT_EQ(UnitInt(UnitsData::kSystem), c.second) << c.first;
    }
}

TEST_F(OptCmdTest, PresetPathLimit) {
    // One slash and 258 letters make 259 characters, exactly kOptCmdMaxPath; the "x" added later
    // makes 260, the first length refused.
    const std::string ok = "/" + std::string(258, 'p');
    m_host.user = [&](HostXPanelID) {
        TypeText(0x8010, ok);
        return 1;
    };
    Run();
    EXPECT_EQ(PresetPath(), ok);
    EXPECT_EQ(PresetPathType(), 1);
    // Emptied so that the messages checked at the end come from the second run alone.
    m_host.log.clear();

    m_host.user = [&](HostXPanelID) {
        TypeText(0x8010, ok + "x");
        TypeText(0x8011, ok + "x");
        return 1;
    };
    Run();
    // The refused path leaves the earlier one in place and only the path type drops to 0. The rest
    // is still accepted, hence the "saved" message after the error.
    EXPECT_EQ(PresetPath(), ok);
    EXPECT_EQ(PresetPathType(), 0);
    // A vault folder too long is dropped without a word.
    EXPECT_EQ(VaultPath(), "");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"error Preset path too long!", "info Kemdo options saved."}));
}

TEST_F(OptCmdTest, CancelWritesNothing) {
    m_host.user = [&](HostXPanelID p) {
        // 25 is inside the range, so the callback leaves it alone and only the cancel can keep it
        // out of the options.
        Type(p, 0x8020, 25);
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(CfgPath()));
    EXPECT_NE(g_opt_leg->GetInt(OptLeg::kSnapPixels), 25);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OptCmdTest, DefaultSettingsThenCancelPutsTheOptionsBack) {
    // 21 and 6 differ from the defaults 10 and 2, so the form and the restored options cannot be
    // mistaken for each other.
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 21);
    Units()->At<IntCell>(UnitsData::kDigits)->m_val = 6;
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    // Comparing write times also catches a file rewritten with the same content, which comparing
    // bytes would miss.
    const auto before = std::filesystem::last_write_time(CfgPath());

    int shownSnap = 0, shownDigits = 0;
    m_host.user = [&](HostXPanelID p) {
        Press(p, 0x8022);
        // Read after the press, so this shows that the button refreshes the controls while the
        // form is still open.
        shownSnap = m_host.form.ints[0x8020];
        shownDigits = m_host.form.ints[0x8013];
        return 0;
    };
    Run();
    // The form showed the defaults ...
    EXPECT_EQ(shownSnap, 10);
    EXPECT_EQ(shownDigits, 2);
    // The option tree and the legacy record each report their own reset, and no "saved" message
    // follows.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"info Default options loaded!",
                                                    "info Default (legacy) options loaded!"}));
    // ... but the user's cancel keeps what was there, in memory and on disk.
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 21);
    EXPECT_EQ(UnitInt(UnitsData::kDigits), 6);
    EXPECT_EQ(std::filesystem::last_write_time(CfgPath()), before);
}

TEST_F(OptCmdTest, DefaultSettingsThenOkSavesTheDefaults) {
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 21);
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    m_host.user = [&](HostXPanelID p) {
        Press(p, 0x8022);
        return 1;
    };
    Run();
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 10);
    // A third value is put in memory, so the 10 read back can have come only from the file.
    g_opt_leg->SetInt(OptLeg::kSnapPixels, 3);
    ASSERT_TRUE(LoadOptions(g_opt_leg, g_opt));
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kSnapPixels), 10);
}

TEST_F(OptCmdTest, AboutAndHelpButtons) {
    const std::string opened = m_root + "/opened.txt";
    const std::string opener = m_root + "/opener.sh";
    {
        std::ofstream o(opener);
        // The script writes to a ".part" file and then renames it. The wait below looks only for
        // the final name, so it cannot find the file half written.
        o << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << opened << ".part\" && mv \"" << opened << ".part\" \""
          << opened << "\"\n";
    }
    // The opener is run as a program, so the script needs its execute permission.
    chmod(opener.c_str(), 0755);
    setenv("STAVORA_OPENER", opener.c_str(), 1);
    m_host.user = [&](HostXPanelID p) {
        Press(p, 0x8000);
        Press(p, 0x8001);
        return 0;
    };
    Run();
    unsetenv("STAVORA_OPENER");
    ASSERT_EQ(m_host.log.size(), 1u);
    // Only the start is compared; the text after the last separator is left open.
    EXPECT_EQ(m_host.log[0].rfind("okcancel About Stavora-Kemdo. | 2025.2031 lw BETA | ", 0), 0u);
    // The opener runs on its own; wait for its file.
    for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i)
        usleep(10000);
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, kOptCmdHelpPage);
}

TEST_F(OptCmdTest, UnwritableSettingsFolderIsReported) {
    // A file where the settings folders would go.
    const std::string blocked = m_root + "/blocked";
    // A regular file cannot have folders below it, so creating the settings path fails whatever
    // rights the user running the test has.
    std::ofstream(blocked) << "x";
    setenv("STAVORA_SETTINGS_ROOT", blocked.c_str(), 1);
    m_host.user = [](HostXPanelID) { return 1; };
    // A failed save is told only by the message: the activation still returns 0, and no "saved"
    // line may appear.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"error Cannot write to cfg file!"}));
}

}  // namespace

}  // namespace OptCmdTest
