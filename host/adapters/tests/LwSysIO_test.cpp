// Host system services against a scripted fake host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"

namespace LwSysIOTest {

namespace {

// Runs LwSysIO's messages, file and name dialogs, folders, host numbers and modifier keys against
// a host made of plain functions. LwSysIO asks Global for a service by name and gets one of the
// callbacks below, which read their answers from the current FakeHost and record what they were
// asked. A test sets the answers first, calls sys, then checks both the result and the record.
// Since each request looks at the fake's present state, one test can withdraw a service or change
// an answer between two calls.
struct FakeHost {
    std::vector<std::string> log;
    uintptr_t product = (11u << 20) | (6u << 16) | (2847u << 4);
    uintptr_t systemId = 0;
    bool hasFileRequest = true;
    const char* plugins = nullptr;
    bool hasDirInfo = true;
    // File request: the answer written into the full name, or cancel.
    std::string fileAnswer;
    bool fileCancel = true;
    bool unterminated = false;
    HostFileRequest seen{};
    std::string seenBase;
    // Form: the text the user leaves in the control, or cancel.
    std::string entered;
    bool formCancel = false;
    std::string prefilled;
    int created = 0, destroyed = 0;
    int okAnswer = 1;
};
// The host's callbacks carry no context argument, so they reach the running test's fake through
// this pointer. It is null outside the fixture, so no callback may run there.
FakeHost* s_fake = nullptr;

// A null second text is logged as "-", which keeps it distinct from an empty one:
// MessageWarning("w", nullptr) gives "warning w|-".
void Info(const char* a, const char* b) {
    s_fake->log.push_back(std::string("info ") + a + "|" + (b ? b : "-"));
}
void Error(const char* a, const char* b) {
    s_fake->log.push_back(std::string("error ") + a + "|" + (b ? b : "-"));
}
void Warning(const char* a, const char* b) {
    s_fake->log.push_back(std::string("warning ") + a + "|" + (b ? b : "-"));
}
// The third text is not logged; the title is, because it comes from the adapter and not from the
// caller.
int OkCancel(const char* t, const char* a, const char*) {
    s_fake->log.push_back(std::string("okcancel ") + t + "|" + a);
    return s_fake->okAnswer;
}
const HostMessageFuncs kMessages = {Info, Error, Warning, OkCancel};

// The return value tells whether the service took the request, and r->result whether the user
// chose a file. The request is recorded before the version check, so even a refused one can be
// inspected.
int Request(int version, HostFileRequest* r) {
    s_fake->seen = *r;
    // Kept as text of its own, so that it can be compared after the dialog call has returned.
    s_fake->seenBase = r->baseName;
    if (version != 3)
        return 1;
    // A cancel is a successful call with result 0, and fullName stays as the caller prepared it.
    if (s_fake->fileCancel) {
        r->result = 0;
        return 0;
    }
    // Fills all bufLen bytes and writes no terminator, so ending the text is left to the caller.
    if (s_fake->unterminated)
        std::memset(r->fullName, 'x', static_cast<size_t>(r->bufLen));
    else
        std::strcpy(r->fullName, s_fake->fileAnswer.c_str());
    r->result = 1;
    return 0;
}

// Answers for the one folder type the adapter should ask for; another type gets null, as from a
// host that does not know it.
const char* Dir(const char* type) {
    return std::strcmp(type, "Plug-ins") == 0 ? s_fake->plugins : nullptr;
}

struct Form {
    std::string text;
    uint32_t cid;
};
// The one form there is: Create clears it and hands out its address as the panel id, so two forms
// cannot be open at once.
Form s_form;
HostXPanelID Create(int type, const HostXPanelControl* c) {
    ++s_fake->created;
    EXPECT_EQ(type, HOST_XPANEL_FORM);
    EXPECT_EQ(c[0].cid, 0x8000u);
    EXPECT_STREQ(c[0].label, "Enter Name");
    EXPECT_STREQ(c[0].kind, HOST_XCTL_STRING);
    // A control id of 0 ends the list, so the form holds exactly one control, the name field.
    EXPECT_EQ(c[1].cid, 0u);
    s_form = Form{"", c[0].cid};
    return reinterpret_cast<HostXPanelID>(&s_form);
}
// Only counts, so that a test can check that each form created was also destroyed, on the cancel
// path too.
void Destroy(HostXPanelID) {
    ++s_fake->destroyed;
}
void Set(HostXPanelID, uint32_t, const void* v) {
    s_form.text = static_cast<const char*>(v);
}
const void* Get(HostXPanelID, uint32_t) {
    return s_form.text.c_str();
}
// Stands for the user's turn: the text set beforehand is saved as prefilled before the entered
// text replaces it. The text is replaced even on a cancel, so the caller must go by the return
// value.
int Post(HostXPanelID) {
    s_fake->prefilled = s_form.text;
    s_form.text = s_fake->entered;
    return s_fake->formCancel ? 0 : 1;
}
const HostXPanelFuncs kPanel = {
    HOST_XPANEL_VERSION, Create, Destroy, Set, Get, Post, nullptr, nullptr, nullptr, nullptr, nullptr};

// Keys held, one bit per key; the service is there only when asked for.
unsigned s_keysDown = 0;
bool s_hasKeyState = false;
// The range check keeps the shift defined. With s_keysDown = 4, key 2 is held, since (4 >> 2) & 1
// is 1.
int KeyDown(int key) {
    return key >= 0 && key < 32 && ((s_keysDown >> key) & 1u) != 0;
}
const HostKeyState kKeys = {KeyDown};

// Most names yield a pointer to a table or function, but "Product Info" and "System ID" yield the
// number itself in the pointer's bits. A system id of 0 therefore looks the same as a missing
// service.
void* Global(const char* name, int) {
    const std::string s = name;
    if (s == "Info Messages 2")
        return const_cast<HostMessageFuncs*>(&kMessages);
    if (s == "File Request 2")
        return s_fake->hasFileRequest ? reinterpret_cast<void*>(&Request) : nullptr;
    if (s == "Directory Info")
        return s_fake->hasDirInfo ? reinterpret_cast<void*>(&Dir) : nullptr;
    if (s == "LWXPanel")
        return const_cast<HostXPanelFuncs*>(&kPanel);
    if (s == "Product Info")
        return reinterpret_cast<void*>(s_fake->product);
    if (s == "System ID")
        return reinterpret_cast<void*>(s_fake->systemId);
    if (s == "Key State" && s_hasKeyState)
        return const_cast<HostKeyState*>(&kKeys);
    return nullptr;
}

struct LwSysIOTest : ::testing::Test {
    FakeHost fake;
    LwSysIO sys;
    // sys, a member, is constructed before this runs, so the host becomes reachable only after its
    // constructor. It is also destroyed after TearDown, when globalm is null again.
    void SetUp() override {
        s_fake = &fake;
        globalm = Global;
    }
    void TearDown() override {
        globalm = nullptr;
        s_fake = nullptr;
    }
};

}  // namespace

// With no host function set, messages do nothing, questions answer 0 and dialogs fail with the
// caller's path untouched. The platform names need no host.
TEST(LwSysIONoHost, QuietBeforeTheFirstActivation) {
    globalm = nullptr;
    LwSysIO sys;
    sys.MessageInfo("a", "b");
    EXPECT_EQ(sys.MessageOkCancel("a", nullptr), 0);
    Path<char> p("keep");
    EXPECT_FALSE(sys.OpenFileDialog(p, "t", e_FileFilterTxt));
    EXPECT_FALSE(sys.SelectFolderDialog(p, "t"));
    EXPECT_STREQ(p.GetString(), "keep");
    EXPECT_EQ(sys.GetStringDialog("x"), nullptr);
    // Without the host there is no plug-in folder.
    Path<char> dir("keep");
    EXPECT_FALSE(sys.PathToCurrentDLLDir(dir));
    EXPECT_STREQ(dir.GetString(), "keep");
    EXPECT_STREQ(sys.PlatfFullName(), "LightWave");
    EXPECT_STREQ(sys.PlatfShortName(), "LW");
}

TEST(LwSysIOHostNumber, SystemIdAndBuild) {
    // The build number sits above the low four bits of the product word. These two builds lie on
    // either side of the change: 2284 takes 0x10000 off the id, 2285 does not.
    const uint32_t b2284 = 2284u << 4, b2285 = 2285u << 4;
    struct Case {
        uint32_t id, product;
        int32_t expect;
    };
    // For id 0x71234567 on build 2284, the top four bits are dropped to give 0x01234567, then
    // 0x10000 is subtracted. Id 0 gives -65536, so the result must stay signed.
    const Case cases[] = {
        {0x1234567, b2285, 0x1234567},
        {0x1234567, b2284, 0x1234567 - 0x10000},
        {0xF1234567, b2285, 0x1234567},  // top four bits never count
        {0x71234567, b2284, 0x1234567 - 0x10000},
        {0, b2284, -0x10000},                   // printed signed
        {0x0FFFFFFF, b2285 | 0xF, 0x0FFFFFFF},  // low product bits are not the build
    };
    for (const Case& c : cases)
        EXPECT_EQ(LwSysIO::HostNumberOf(c.id, c.product), c.expect) << std::hex << c.id << " " << c.product;
}

TEST_F(LwSysIOTest, MessagesGoToTheHost) {
    sys.MessageInfo("i", "j");
    sys.MessageWarning("w", nullptr);
    sys.MessageError("e", "f");
    fake.okAnswer = 1;
    EXPECT_EQ(sys.MessageOkCancel("q", nullptr), 1);
    const std::vector<std::string> want = {"info i|j", "warning w|-", "error e|f", "okcancel Stavora|q"};
    EXPECT_EQ(fake.log, want);
}

TEST_F(LwSysIOTest, Requesters) {
    Path<char> p("keep");
    // Cancelled: false, path unchanged; the filter's mask is the base name.
    EXPECT_FALSE(sys.OpenFileDialog(p, "Open", e_FileFilterNurbs));
    EXPECT_STREQ(p.GetString(), "keep");
    EXPECT_EQ(fake.seen.reqType, HOST_FREQ_LOAD);
    EXPECT_EQ(fake.seen.bufLen, 260);
    EXPECT_STREQ(fake.seen.title, "Open");
    EXPECT_EQ(fake.seenBase, "nurbs");

    // The fake cancels by default, so a test that expects a path has to turn that off first.
    fake.fileCancel = false;
    fake.fileAnswer = "/data/plan.s2d";
    EXPECT_TRUE(sys.SaveFileDialog(p, "Save", e_FileFilterS2D));
    EXPECT_EQ(fake.seen.reqType, HOST_FREQ_SAVE);
    EXPECT_EQ(fake.seenBase, "s2d");
    EXPECT_STREQ(p.GetString(), "/data/plan.s2d");

    fake.fileAnswer = "/data";
    EXPECT_TRUE(sys.SelectFolderDialog(p, "Folder"));
    EXPECT_EQ(fake.seen.reqType, HOST_FREQ_DIRECTORY);
    EXPECT_EQ(fake.seenBase, "");
    EXPECT_STREQ(p.GetString(), "/data");

    // A host that fills the whole buffer without an end still gives a text
    // that ends inside the buffer.
    fake.unterminated = true;
    EXPECT_TRUE(sys.OpenFileDialog(p, "Open", e_FileFilterTxt));
    EXPECT_EQ(std::strlen(p.GetString()), 260u);

    // A missing service looks like a cancel to the caller: false, and the path is kept.
    fake.hasFileRequest = false;
    Path<char> q("keep");
    EXPECT_FALSE(sys.OpenFileDialog(q, "Open", e_FileFilterTxt));
    EXPECT_STREQ(q.GetString(), "keep");
}

TEST_F(LwSysIOTest, NameForm) {
    fake.entered = "Ground floor";
    const char* r = sys.GetStringDialog("Layer 1");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r, "Ground floor");
    EXPECT_EQ(fake.prefilled, "Layer 1");
    EXPECT_EQ(fake.created, 1);
    EXPECT_EQ(fake.destroyed, 1);  // the text outlives the form

    // 260 characters is the longest name accepted. One more is refused with an error message and a
    // null result, not cut short.
    fake.entered = std::string(260, 'n');
    r = sys.GetStringDialog("");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::strlen(r), 260u);

    fake.entered = std::string(261, 'n');
    EXPECT_EQ(sys.GetStringDialog(""), nullptr);
    ASSERT_FALSE(fake.log.empty());
    EXPECT_EQ(fake.log.back(), "error Too long name!|-");

    fake.formCancel = true;
    fake.entered = "x";
    EXPECT_EQ(sys.GetStringDialog(""), nullptr);
    // Covers all four forms of this test, including the refused name and the cancel.
    EXPECT_EQ(fake.created, fake.destroyed);
}

TEST_F(LwSysIOTest, PluginFolderOnlyFromTheHost) {
    // A host without "Directory Info", and one that does not know the
    // folder: false, the path as it was.
    Path<char> dir("keep");
    fake.hasDirInfo = false;
    fake.plugins = "/opt/host/plugins";
    EXPECT_FALSE(sys.PathToCurrentDLLDir(dir));
    EXPECT_STREQ(dir.GetString(), "keep");
    fake.hasDirInfo = true;
    // A null answer and an empty one both mean that the folder is unknown.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        fake.plugins = none;
        EXPECT_FALSE(sys.PathToCurrentDLLDir(dir));
        EXPECT_STREQ(dir.GetString(), "keep");
    }
    // The host's folder.
    fake.plugins = "/opt/host/plugins";
    EXPECT_TRUE(sys.PathToCurrentDLLDir(dir));
    EXPECT_STREQ(dir.GetString(), "/opt/host/plugins");
    // The parameter map lies in it, and nowhere without it.
    Path<char> map("keep");
    EXPECT_TRUE(sys.PathToParamMapFile(map));
    EXPECT_STREQ(map.GetString(), "/opt/host/plugins/param_map.kemdo");
    fake.hasDirInfo = false;
    EXPECT_FALSE(sys.PathToParamMapFile(map));
}

TEST_F(LwSysIOTest, FoldersAndNumbers) {
    Path<char> dir;
    fake.plugins = "/opt/host/plugins";
    EXPECT_TRUE(sys.PathToCurrentDLLDir(dir));
    EXPECT_STREQ(dir.GetString(), "/opt/host/plugins");

    fake.product = (11u << 20) | (6u << 16) | (2284u << 4);
    // The top four bits (0xA) are dropped, leaving 0x123 = 291; build 2284 takes off 65536, which
    // gives the -65245 in the options file's name below.
    fake.systemId = 0xA0000123;
    EXPECT_EQ(LwSysIO::LwBuildVersion(), 2284);
    EXPECT_EQ(sys.HostNumber(), 0x123 - 0x10000);
    EXPECT_DOUBLE_EQ(sys.PlatfVersion(), 11.6);

    const char* tmp = std::getenv("STAVORA_TEST_TMP");
    const std::string root = std::string(tmp ? tmp : "/tmp") + "/lwsysio_settings";
    const char* old = std::getenv("STAVORA_SETTINGS_ROOT");
    // Copied, because the setenv below may invalidate the pointer getenv returned. The variable is
    // put back at the end, or unset if it was not there, so that later tests see the environment
    // as it was.
    const std::string saved = old ? old : "";
    setenv("STAVORA_SETTINGS_ROOT", root.c_str(), 1);
    Path<char> opt, lang;
    EXPECT_TRUE(sys.PathToOptionsCfg(opt, true));
    EXPECT_TRUE(sys.PathToLangCfg(lang, false));
    const std::string folder = root + "/Library/Preferences/Pelvane3D/LightWave/ver2025.2";
    EXPECT_EQ(std::string(opt.GetString()), folder + "/options_hw-65245.cfg");
    EXPECT_EQ(std::string(lang.GetString()), folder + "/lang.cfg");
    EXPECT_TRUE(SysIO::IsDir(folder.c_str()));
    if (old)
        setenv("STAVORA_SETTINGS_ROOT", saved.c_str(), 1);
    else
        unsetenv("STAVORA_SETTINGS_ROOT");
}

TEST(LwSysIOHolder, MadeOnFirstUse) {
    // Empties the holder first, so that SysM has to make the object here whatever ran before; the
    // second call must return the same one.
    g_sys.ResetObj();
    SysIO* s = SysM();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(dynamic_cast<LwSysIO*>(s), nullptr);
    EXPECT_EQ(SysM(), s);
}

// The modifier keys come from the host's key-state service while the host
// services live: only keys 0 to 2 are asked, and nothing is held without the
// service.
TEST_F(LwSysIOTest, KeysFromTheHost) {
    s_hasKeyState = true;
    struct Case {
        unsigned down;
        int key;
        bool held;
    };
    // For key 3 the fake would answer held, as bit 3 of 8 is set, so the false must come from the
    // limit to keys 0 to 2.
    const Case cases[] = {
        {1u, 0, true}, {1u, 1, false}, {2u, 1, true}, {4u, 2, true}, {8u, 3, false}, {0xFFu, -1, false},
    };
    for (const Case& c : cases) {
        s_keysDown = c.down;
        EXPECT_EQ(SysIO::IsKeyPressed(c.key), c.held) << c.down << " " << c.key;
    }
    // Key 0 stays down while the service disappears, so the answer must turn false without a new
    // LwSysIO. Both statics lie outside FakeHost and are not reset by the fixture, so the test
    // leaves them cleared.
    s_keysDown = 1u;
    s_hasKeyState = false;
    EXPECT_FALSE(SysIO::IsKeyPressed(0));
    s_keysDown = 0;
}

// The braces end the object's life before the checks: its destructor must leave no key-state
// function behind, and a query without one answers false.
TEST(LwSysIOKeys, NoSourceOnceTheServicesAreGone) {
    { LwSysIO sys; }
    EXPECT_EQ(SysIO::GetKeyStateFunc(), nullptr);
    EXPECT_FALSE(SysIO::IsKeyPressed(0));
}

}  // namespace LwSysIOTest
