// A preset popup in a form: items asked of the manager, picks passed to it,
// and typed names that cannot be plain file names refused with a message.

#include "options/PopupPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "options/PresetOpt.h"
#include "options/PresetPopup.h"
#include "options/tests/OptTestUtil.h"

namespace PopupPanelTest {

namespace {

// Titles of the error messages, in the order given. SetUp clears the list, since it outlives a
// single test.
std::vector<std::string> s_errors;
void Info(const char*, const char*) {}
void Error(const char* t, const char*) {
    s_errors.push_back(t);
}
int OkCancel(const char*, const char*, const char*) {
    return 0;
}
const HostMessageFuncs kMessages = {Info, Error, Info, OkCancel};

// The form hands out the address of this number, so a test picks an entry by setting it. With
// s_hasValue false the form has no value and returns null.
int s_picked = 0;
bool s_hasValue = true;
const void* Get(HostXPanelID, uint32_t) {
    return s_hasValue ? &s_picked : nullptr;
}
// Just the getter is filled in. The panel code has to manage with reading the value, as a call
// through another slot would go through a null pointer.
const HostXPanelFuncs kForm = {HOST_XPANEL_VERSION,
                               nullptr,
                               nullptr,
                               nullptr,
                               Get,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};
// An opaque handle that is passed along; Get ignores it, so its value has no effect.
HostXPanelID kPanel = reinterpret_cast<HostXPanelID>(0x10);

// Offers the message service alone and answers null for other names. Errors raised by the manager
// therefore end up in s_errors.
void* Global(const char* name, int) {
    return std::string(name) == HOST_SVC_MESSAGES ? const_cast<HostMessageFuncs*>(&kMessages) : nullptr;
}

// The popup of a rectangle size over a folder of the test, with the typed
// name scripted.
class TestManager : public PresetPopupCellManager {
public:
    TestManager(Cell* owner, std::string root)
        : PresetPopupCellManager(owner, "RectSize"), m_root(std::move(root)) {}
    std::string typed;

protected:
    void PresetRoot(DynamicString<char>& out) const override { out.SetString(m_root.c_str()); }
    // Returns true even when typed is empty. An empty name thus reaches the name check as input,
    // not as a cancelled dialog.
    bool AskName(const char*, DynamicString<char>& out) override {
        out.SetString(typed.c_str());
        return true;
    }
    void ShowFolder(const Path<char>&) override {}

private:
    std::string m_root;
};

class PopupPanelTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/popup_panel/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder is named after the running test, so tests do not share files. Removing it
        // first clears what an earlier run left, which would upset the entry counts.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root + "/presets");
        globalm = Global;
        s_errors.clear();
        s_hasValue = true;
    }
    void TearDown() override {
        // Later tests must not reach the functions of this file through the global pointer.
        globalm = nullptr;
        OptTest::TearDown();
    }
    // Every file below the test's folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        // Paths are cut to the part after m_root and keep their leading slash, as in
        // /presets/RectSize/Door.kemdo. The order of the walk is unspecified, so the lists
        // compared hold one file at most.
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_root))
            if (e.is_regular_file())
                out.push_back(e.path().string().substr(m_root.size()));
        return out;
    }
    std::string m_root;
};

TEST_F(PopupPanelTest, ItemsComeFromTheManagerAndPicksGoToIt) {
    PopupRectToolSize owner;
    TestManager m(&owner, m_root + "/presets");
    // The hint is made once and then follows the manager through h.data: its count goes from 0 to
    // 2 after the refresh and to 3 after the save.
    const HostXPanelHint h = PopupPanelHint(&m, 0x8100);
    EXPECT_EQ(h.kind, HOST_XHINT_POPFUNCS);
    EXPECT_EQ(h.cid, 0x8100u);
    // Nothing until the panel refreshes the list.
    EXPECT_EQ(h.popCount(h.data), 0);
    m.PopupRefreshName();
    ASSERT_EQ(h.popCount(h.data), 2);
    EXPECT_STREQ(h.popName(h.data, 0), "<Save Preset>");
    EXPECT_STREQ(h.popName(h.data, 1), "<Open Folder>");
    // Past the end the panel gets an empty text, whereas the manager's own PopupName gives null
    // there.
    EXPECT_STREQ(h.popName(h.data, 2), "");

    // "<Save Preset>" with a typed name.
    owner.At<DblCell>(0)->m_val = 2.5;
    m.typed = "Door";
    s_picked = 0;
    // With no files listed, entry 0 is the save entry. Saving also refreshes the list, so the new
    // file takes over index 0 and the same s_picked loads it further down.
    ASSERT_TRUE(PopupPanelPick(&m, &kForm, kPanel, 0x8100));
    ASSERT_EQ(h.popCount(h.data), 3);
    EXPECT_STREQ(h.popName(h.data, 0), "Door.kemdo");
    EXPECT_EQ(Files(), std::vector<std::string>{"/presets/RectSize/Door.kemdo"});

    // The preset loads back.
    owner.At<DblCell>(0)->m_val = 9.0;
    ASSERT_TRUE(PopupPanelPick(&m, &kForm, kPanel, 0x8100));
    EXPECT_EQ(owner.At<DblCell>(0)->m_val, 2.5);
    EXPECT_TRUE(s_errors.empty());

    s_hasValue = false;
    EXPECT_FALSE(PopupPanelPick(&m, &kForm, kPanel, 0x8100));
    EXPECT_FALSE(PopupPanelPick(nullptr, &kForm, kPanel, 0x8100));
}

TEST_F(PopupPanelTest, UnsafeTypedNamesAreRefusedWithAMessage) {
    PopupRectToolSize owner;
    TestManager m(&owner, m_root + "/presets");
    m.PopupRefreshName();
    // The extension .kemdo takes 6 characters, so this is the longest name that fits kMaxFileName.
    // The list below adds one more character to it.
    const std::string longest(PresetPopupCellManager::kMaxFileName - 6, 'n');
    const std::string bad[] = {"../escape", "a/b", "..", "a\\b", "tab\there", "new\nline", "", longest + "n"};
    for (const std::string& name : bad) {
        s_errors.clear();
        m.typed = name;
        EXPECT_FALSE(m.SavePreset()) << name;
        // The list is cleared before each name, so this asks for exactly one message per refusal.
        EXPECT_EQ(s_errors, std::vector<std::string>{"Invalid preset name!"}) << name;
    }
    EXPECT_TRUE(Files().empty());
    // Still the two fixed entries: refused saves leave no trace in the list.
    EXPECT_EQ(m.PopupCount(), 2);

    s_errors.clear();
    // Long, but the whole path stays within what a folder scan lists.
    m.typed = std::string(100, 'n');
    EXPECT_TRUE(m.SavePreset());
    m.typed = "1.5 m";
    // A single dot and a space are fine in a name; it is the double dot that the list above
    // refuses.
    EXPECT_TRUE(m.SavePreset());
    EXPECT_TRUE(s_errors.empty());
    EXPECT_EQ(m.PopupCount(), 4);
}

TEST_F(PopupPanelTest, RootFolderAndFilePaths) {
    PopupRectToolSize owner;
    // The root ends in a slash. The root path keeps it as given, while joining the subfolder must
    // not double it.
    TestManager m(&owner, m_root + "/presets/");
    Path<char> p;
    ASSERT_TRUE(m.CalcLibRootPath(p));
    EXPECT_STREQ(p.GetString(), (m_root + "/presets/").c_str());
    ASSERT_TRUE(m.CalcLibDirPath(p));
    EXPECT_STREQ(p.GetString(), (m_root + "/presets/RectSize").c_str());
    // Only listed preset files have a path.
    EXPECT_FALSE(m.CalcLibFilePath(p, 0));
    m.typed = "A";
    ASSERT_TRUE(m.SavePreset());
    // Index 0 was the save entry a moment ago and had no path. After the save it is A.kemdo, and
    // index 1 is now the save entry.
    ASSERT_TRUE(m.CalcLibFilePath(p, 0));
    EXPECT_STREQ(p.GetString(), (m_root + "/presets/RectSize/A.kemdo").c_str());
    EXPECT_FALSE(m.CalcLibFilePath(p, 1));
    EXPECT_FALSE(m.CalcLibFilePath(p, -1));

    // An empty root means no presets at all: both path calls fail instead of giving a path
    // relative to nowhere.
    TestManager none(&owner, "");
    EXPECT_FALSE(none.CalcLibRootPath(p));
    EXPECT_FALSE(none.CalcLibDirPath(p));
}

}  // namespace

}  // namespace PopupPanelTest
