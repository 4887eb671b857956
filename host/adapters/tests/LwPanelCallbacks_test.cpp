// Library panel callbacks over a shape-library browser on a scratch folder
// and a fake host: popups and their index bounds, the thumbnail canvas and
// clicks, preset, folder and tool-list buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "host/adapters/LwSysIO.h"
#include "library/ParamObj.h"
#include "library/ShapeLibrary.h"
#include "library/tests/LibFixtures.h"

namespace LwPanelCallbacksTest {

namespace {

// Stands in for the host and records what the panel callbacks do to it. The static functions below
// are put into host function tables, write into this object through s_host, and the tests then
// compare values and log with what a button, popup, draw or click should have caused. Log order
// matters, because some tests compare the whole vector.
struct FakeHost {
    std::map<uint32_t, std::string> values;
    std::vector<std::string> log;
    std::string entered;
};
// The host's function tables take plain functions with no user pointer, so the fakes reach the
// running fixture through this. It is set only between SetUp and TearDown; a fake called outside
// that span would dereference null.
FakeHost* s_host = nullptr;

// The void pointer carries no type, so the control id decides how it is read: 77, the id the
// canvas test passes to its click, is an int, everything else a C string. Passing 77 a string
// would misread memory. A null is stored as "(null)", which keeps a cleared control distinct from
// one never set.
void FormSet(HostXPanelID, uint32_t cid, const void* v) {
    if (cid == 0x8000) {
        s_host->log.push_back("name form");
        return;
    }
    s_host->values[cid] = v ? (cid == 77 ? std::to_string(*static_cast<const int*>(v))
                                         : std::string(static_cast<const char*>(v)))
                            : "(null)";
}
// Gives the same text for every control. The pointer is into host.entered, so it holds only until
// a test assigns that string again.
const void* FormGet(HostXPanelID, uint32_t) {
    return s_host->entered.c_str();
}
// The handle only has to be non-null; no fake ever looks behind it.
HostXPanelID Create(int, const HostXPanelControl*) {
    return reinterpret_cast<HostXPanelID>(s_host);
}
void Destroy(HostXPanelID) {}
int Post(HostXPanelID) {
    return 1;
}
// Filled by position, so the order must follow the struct's declaration. A null slot has no fake
// behind it, and calling one would crash the test.
const HostXPanelFuncs kForms = {HOST_XPANEL_VERSION,
                                Create,
                                Destroy,
                                FormSet,
                                FormGet,
                                Post,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr};

void Refresh(HostXPanelID) {
    s_host->log.push_back("refresh");
}
const HostXPanelViewFuncs kView = {Refresh};

// A null title is replaced before joining, since building a std::string from null is undefined.
HostPanelID PCreate(const char* title) {
    s_host->log.push_back(std::string("classic create ") + (title ? title : "(untitled)"));
    return reinterpret_cast<HostPanelID>(s_host);
}
void PDestroy(HostPanelID) {
    s_host->log.push_back("classic destroy");
}
int POpen(HostPanelID, int flags) {
    s_host->log.push_back("classic open " + std::to_string(flags));
    return 1;
}
void PClose(HostPanelID) {
    s_host->log.push_back("classic close");
}
const HostPanelFuncs kClassic = {PCreate, PDestroy, POpen,   PClose,  nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr,  nullptr, nullptr, nullptr, nullptr, nullptr};

// Keeps only the first string, under an "error " prefix that tests must include when they compare.
void MsgError(const char* a, const char*) {
    s_host->log.push_back(std::string("error ") + a);
}
void MsgNone(const char*, const char*) {}
// Answers 1 to every question without logging it, so code that asks is never held up waiting for a
// user.
int MsgOk(const char*, const char*, const char*) {
    return 1;
}
const HostMessageFuncs kMessages = {MsgNone, MsgError, MsgNone, MsgOk};

// Looks services up by name and ignores the version number. Any name not listed gives null, so
// code under test sees such a service as absent.
void* Global(const char* name, int) {
    const std::string s = name;
    if (s == HOST_SVC_XPANEL)
        return const_cast<HostXPanelFuncs*>(&kForms);
    if (s == HOST_SVC_XPANEL_VIEW)
        return const_cast<HostXPanelViewFuncs*>(&kView);
    if (s == HOST_SVC_PANEL)
        return const_cast<HostPanelFuncs*>(&kClassic);
    if (s == HOST_SVC_MESSAGES)
        return const_cast<HostMessageFuncs*>(&kMessages);
    return nullptr;
}

// Draw calls of the canvas.
struct Canvas {
    std::vector<std::string> calls;
    // Zeroed first, so every draw function except the two set in the constructor is null.
    HostXPanelDrawFuncs draw{};
    // The first argument is draw.data handed back, which is how a static function finds its
    // canvas. Colour, then x, y, width and height go into one string for exact comparison.
    static void Box(void* d, int r, int g, int b, int x, int y, int w, int h) {
        static_cast<Canvas*>(d)->calls.push_back(
            "box " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
            std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
    }
    static void Text(void* d, int, int, int, int, int, const char* t) {
        static_cast<Canvas*>(d)->calls.push_back(std::string("text ") + t);
    }
    // Stores its own address, so a copied Canvas would still record into the original one.
    Canvas() {
        draw.data = this;
        draw.drawRGBBox = Box;
        draw.drawText = Text;
    }
};

struct Panels : ::testing::Test {
    FakeHost host;
    std::string root;
    // Declared before lib and therefore destroyed after it, as lib is given a pointer to this
    // slot. Tests also write slot.file directly to choose a preset.
    LibSlot slot;
    CShapeLibrary lib;
    _ParamObj obj;

    void SetUp() override {
        s_host = &host;
        globalm = Global;
        glv = &kForms;
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/LwPanelCallbacks";
        // Leftovers of an earlier run would upset the expected counts of two folders and three
        // files.
        std::filesystem::remove_all(root);
        const std::string kind = root + "/ShapeLib3D";
        std::filesystem::create_directories(kind + "/chairs");
        std::filesystem::create_directories(kind + "/tables");
        for (const char* f : {"/chairs/a.s3d", "/chairs/b.s3d", "/chairs/c.s3d"})
            std::ofstream(kind + f) << libfix::S3dText(libfix::UnitBox(Vec3<double>(1, 1, 1)));
        slot.kind = 2;
        slot.rows = 1;
        LibSlot* slots[] = {&slot};
        SysM();
        lib.IniElemRootPathNotify(nullptr, root.c_str());
        lib.SetSlots(slots, 1);
        // The library has to be chosen before its folders can be counted and searched below.
        lib.ChangeLibIndex_LOCK(0, true);
        // The chairs folder, whatever order the disk lists them in.
        for (int i = 0; i < lib.DirCount(); ++i)
            if (std::string(lib.DirName(i)) == "chairs")
                lib.ChangeDirIndex_LOCK(i);
    }
    // The globals point at members of this fixture, which are destroyed once this returns, so each
    // must be cleared here. s_host goes last, so a fake reached during the earlier steps still
    // finds its host.
    void TearDown() override {
        g_shape_lib_F = g_shape_lib_F2 = nullptr;
        g_preset_lib_P = nullptr;
        g_param_obj_P = nullptr;
        glv = nullptr;
        globalm = nullptr;
        g_sys.ResetObj();
        s_host = nullptr;
    }
};

}  // namespace

TEST_F(Panels, PopupsKeepToTheirLists) {
    // Without a library every list is empty.
    EXPECT_EQ(PopCnt_dir_F(nullptr), 0);
    EXPECT_EQ(PopFnc_dir_F(nullptr, 0), nullptr);
    EXPECT_EQ(PopCnt_preset_P(nullptr), 0);
    EXPECT_EQ(PopCnt_ToolList(nullptr), 0);
    EXPECT_EQ(PopFnc_ToolList(nullptr, 0), nullptr);
    g_shape_lib_F = &lib;
    // Both pointers name one library, so the _F and _P popups list the same three files.
    g_preset_lib_P = &lib;
    // An assertion that stops the test, because the next line builds strings from both entries and
    // a null there would be undefined.
    ASSERT_EQ(PopCnt_dir_F(nullptr), 2);
    std::set<std::string> dirs = {PopFnc_dir_F(nullptr, 0), PopFnc_dir_F(nullptr, 1)};
    EXPECT_EQ(dirs, (std::set<std::string>{"chairs", "tables"}));
    EXPECT_EQ(PopFnc_dir_F(nullptr, -1), nullptr);
    EXPECT_EQ(PopFnc_dir_F(nullptr, 2), nullptr);
    ASSERT_EQ(PopCnt_preset_F(nullptr), 3);
    EXPECT_EQ(PopFnc_preset_F(nullptr, 3), nullptr);
    EXPECT_EQ(PopFnc_preset_F(nullptr, -1), nullptr);
    EXPECT_NE(PopFnc_preset_P(nullptr, 2), nullptr);
    // The second library of a panel is its own.
    EXPECT_EQ(PopCnt_dir_F2(nullptr), 0);
    EXPECT_EQ(PopFnc_preset_F2(nullptr, 0), nullptr);
}

TEST_F(Panels, ThumbnailCanvas) {
    Canvas c;
    DrawFunc_libthumb_F(nullptr, 5, &c.draw, 300, 100);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"box 130 130 130 0 0 300 100"}));
    // Drawing itself logs a refresh, hence the log is cleared before the click is tested.
    EXPECT_EQ(host.log, (std::vector<std::string>{"refresh"}));
    // A click without a library only refreshes.
    host.log.clear();
    ZoomFunc_libthumb_F(nullptr, 77, 10, 10, nullptr, 1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"refresh"}));
    // With one: three 100-pixel cells, the first framed (its thumbnail's
    // lines go to the line function, which this canvas lacks).
    g_shape_lib_F = &lib;
    c.calls.clear();
    DrawFunc_libthumb_F(nullptr, 5, &c.draw, 300, 100);
    // One background box and four further calls; stopping here on a mismatch keeps the indexing
    // below in range.
    ASSERT_EQ(c.calls.size(), 1u + 4);
    EXPECT_EQ(c.calls[1], "box 255 255 255 0 0 100 1");
    EXPECT_EQ(c.calls[2], "box 255 255 255 0 100 100 1");
    // A click on the third cell chooses it and makes the host redraw.
    host.log.clear();
    // With cells 100 pixels wide, x = 250 falls in cell 250 / 100 = 2, counting from 0.
    ZoomFunc_libthumb_F(nullptr, 77, 250, 50, nullptr, 1);
    EXPECT_EQ(lib.PresetIndex(), 2);
    EXPECT_EQ(host.values[77], "2");
    // The redraw is forced by briefly opening and closing a classic panel, and the refresh follows
    // it.
    EXPECT_EQ(host.log, (std::vector<std::string>{"classic create (untitled)", "classic open 0",
                                                  "classic close", "classic destroy", "refresh"}));
    // Outside the cells nothing changes.
    host.log.clear();
    // x = 350 would be cell 3, but the three files fill only cells 0 to 2, so no classic panel is
    // opened either.
    ZoomFunc_libthumb_F(nullptr, 77, 350, 50, nullptr, 1);
    EXPECT_EQ(lib.PresetIndex(), 2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"refresh"}));
}

TEST_F(Panels, ToolListButtons) {
    g_shape_lib_F = &lib;
    g_param_obj_P = &obj;
    lib.ChangeDirIndex_LOCK(lib.DirIndex());
    // Copied into strings, so the later comparisons do not depend on the library's own storage.
    const std::string first = lib.PresetName(0), second = lib.PresetName(1);
    Btn_ToolList_Add(nullptr, 0);
    EXPECT_EQ(PopCnt_ToolList(nullptr), 1);
    EXPECT_EQ(host.values[kCtlToolListPopup], first);
    // A duplicate is refused; another file is added and selected.
    Btn_ToolList_Add(nullptr, 0);
    EXPECT_EQ(PopCnt_ToolList(nullptr), 1);
    // Moves the choice to the second file without a click; the add button takes whichever file the
    // slot names.
    slot.file = 1;
    Btn_ToolList_Add(nullptr, 0);
    EXPECT_EQ(PopCnt_ToolList(nullptr), 2);
    EXPECT_EQ(host.values[kCtlToolListPopup], second);
    EXPECT_EQ(PopFnc_ToolList(nullptr, 2), nullptr);
    // Removing the first entry leaves entry 0 selected; removing the last
    // leaves none.
    obj.Preset().SetSelection(0);
    // The second entry moves down to index 0, so the selection number stays the same while the
    // popup text changes.
    Btn_ToolList_Remove(nullptr, 0);
    EXPECT_EQ(obj.Preset().Selection(), 0);
    EXPECT_EQ(host.values[kCtlToolListPopup], second);
    Btn_ToolList_Remove(nullptr, 0);
    EXPECT_EQ(obj.Preset().Selection(), -1);
    EXPECT_EQ(host.values[kCtlToolListPopup], "(null)");
    EXPECT_EQ(PopCnt_ToolList(nullptr), 0);
}

TEST_F(Panels, PresetAndFolderButtons) {
    g_preset_lib_P = &lib;
    g_param_obj_P = &obj;
    // No file object can be made yet for any kind: saving changes nothing.
    Btn_savePreset_P(nullptr, 0);
    EXPECT_EQ(lib.PresetCount(), 3);
    // Deleting the chosen file removes it from disk and the lists.
    slot.file = 2;
    // Copied before the delete, after which index 2 no longer exists.
    const std::string path = lib.PresetFile(2)->path;
    Btn_delPreset_P(nullptr, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(lib.PresetCount(), 2);
    // The deleted index 2 is past the end of the two files left, so the choice falls back to 1,
    // the new last one.
    EXPECT_EQ(lib.PresetIndex(), 1);
    EXPECT_EQ(host.values[kCtlPresetPopup], lib.PresetName(1));
    // A folder that is not empty stays.
    host.log.clear();
    // Two files are still in the folder, so the delete is refused with an error message and both
    // folders remain.
    Btn_dellib_P(nullptr, 0);
    EXPECT_EQ(lib.DirCount(), 2);
    EXPECT_EQ(host.log.front(), "error Current library in not empty!");
    // A new folder named through the text dialog becomes the chosen one.
    host.entered = "lamps";
    Btn_newlib_P(nullptr, 0);
    ASSERT_EQ(lib.DirCount(), 3);
    EXPECT_STREQ(lib.DirName(lib.DirIndex()), "lamps");
    EXPECT_EQ(host.values[kCtlLibDirPopup], "lamps");
    // The new folder holds no files, so the preset popup is cleared with a null.
    EXPECT_EQ(host.values[kCtlPresetPopup], "(null)");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/ShapeLib3D/lamps"));
    // The empty folder can go.
    Btn_dellib_P(nullptr, 0);
    EXPECT_EQ(lib.DirCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(root + "/ShapeLib3D/lamps"));
}

}  // namespace LwPanelCallbacksTest
