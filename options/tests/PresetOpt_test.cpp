/*
 * Checks the preset popups of option sets: which folder a set's manager uses, what its list shows,
 * and what saving and loading a file does to the set. Most tests use a manager whose dialog and
 * messages are scripted, over a temporary root stored in the option tree's global set. Data goes
 * from a set through a one-chunk file back into another set of the class. The common rule is that
 * a load takes a preset whole or leaves the set as it was. Hand-written, cut and randomly damaged
 * files put that rule to the test.
 */
#include "options/PresetOpt.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <memory>
#include <filesystem>
#include <cmath>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/Gate.h"
#include "library/ParamPreset.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/building/RailingOpt.h"
#include "options/building/WindowOpt.h"
#include "options/tests/OptTestUtil.h"

namespace PresetOptTest {

namespace {

// mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable, zero-ended buffer and
// not the string's constant text. An empty result means failure, which SetUp turns into a failed
// test.
std::string MakeTempDir() {
    const char* base = std::getenv("STAVORA_TEST_TMP");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/presets_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    const char* made = mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

// Names without their folder. A folder that does not exist yet is expected to give an empty list,
// and several tests rely on this before the first save.
std::vector<std::string> ListFiles(const std::string& folder) {
    Container<WFILE> files;
    SysIO::ScanFiles(files, folder.c_str(), nullptr, false);
    std::vector<std::string> out;
    for (int i = 0; i < files.Count(); ++i)
        out.push_back(files[i]->name);
    return out;
}

// A manager whose dialog, folder browser and (optionally) root are scripted.
class ScriptedManager : public PresetPopupCellManager {
public:
    using PresetPopupCellManager::PresetPopupCellManager;

    bool cancel = false;
    std::string answer;
    // The name the dialog was opened with. While it is empty the dialog has not been asked, which
    // is how tests show that a choice did not lead to a save.
    std::string proposed;
    std::vector<std::string> shown;
    // When false, the root comes from the base class, and so from the global option that SetRoot
    // writes. When true, root is used even if it is empty.
    bool ownRoot = false;
    std::string root;

protected:
    void PresetRoot(DynamicString<char>& out) const override {
        if (ownRoot)
            out.SetString(root.c_str());
        else
            PresetPopupCellManager::PresetRoot(out);
    }
    bool AskName(const char* p, DynamicString<char>& out) override {
        // Recorded before the cancel check, so a cancelled dialog still shows that it was opened.
        proposed = p ? p : "";
        if (cancel)
            return false;
        out.SetString(answer.c_str());
        return true;
    }
    // Folders are noted and not opened. The list shows both how often and with which path the
    // manager asked.
    void ShowFolder(const Path<char>& folder) override { shown.push_back(folder.GetString()); }
    void TellRefused(const char* why) override { told.push_back(why ? why : ""); }

public:
    // Refusal messages in order. Public, unlike the override that fills it, so that tests can
    // count them.
    std::vector<std::string> told;
};

// Reads the stored number as it is, in host units. It does no null check, so the tag must hold a
// DblCell or a class derived from it.
double DistOf(const RectToolSize& s, int tag) {
    return s.At<DblCell>(tag)->m_val;
}

// Gives each test its own root folder and option tree. The managers find that root through the
// global tree, so the tree must be installed before a manager is used.
class PresetOptTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        m_root = MakeTempDir();
        ASSERT_FALSE(m_root.empty());
        // The tree's own global set.
        Opt* tree = new Opt;
        // g_opt takes over the tree. m_global points into it and is valid until TearDown resets
        // g_opt.
        g_opt.MoveObj(tree);
        m_global = tree->At<GlobalOpt>(Opt::kGlobal);
        ASSERT_NE(m_global, nullptr);
        SetRoot(m_root);
    }
    void TearDown() override {
        g_opt.ResetObj();
        OptTest::TearDown();
    }
    // Changes the root for managers that already exist too, as they ask for it when needed; the
    // refresh test switches it midway.
    void SetRoot(const std::string& root) {
        m_global->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(root.c_str());
    }
    std::string Folder(const char* sub) const { return m_root + "/" + sub; }
    // Writes the chunks as a file of the folder.
    void WriteChunks(const std::string& path, const std::vector<std::pair<uint64_t, const Cell*>>& cells) {
        // The key is given apart from the cell, which lets a test store one class under the key of
        // another. A null cell gives a chunk with no data. The target folder need not exist:
        // callers leave its making to SaveChunks. A failed ASSERT returns from this helper but not
        // from the test.
        Container<Chunk> list;
        for (const auto& [key, cell] : cells) {
            Chunk* c = new Chunk(key, kCellDataVersion, 0, 0);
            list.Add(c, 1);
            MemBlockW w(c->data);
            if (cell) {
                ASSERT_TRUE(cell->Export(w));
            }
        }
        HddGate g(DynamicString<char>(path.c_str()));
        ASSERT_TRUE(g.SaveChunks(list));
    }

    std::string m_root;
    GlobalOpt* m_global = nullptr;
};

// Expected identity of a popup set: its own key, the key of the plain set it extends, and the
// subfolder its presets live in.
struct PopupKind {
    uint64_t key;
    uint64_t baseKey;
    const char* folder;
};

// Sets are made by key, as stored data would make them, so this also covers their registration.
// Several classes share the base RectToolSize and differ in their folder, which keeps their
// presets apart.
TEST_F(PresetOptTest, EveryPopupSetEmbedsItsManagerOverItsFolder) {
    const PopupKind kinds[] = {
        {PopupDistSize1D::kCellKey, DistSize1D::kCellKey, "Size1D"},
        {PopupRectToolSize::kCellKey, RectToolSize::kCellKey, "RectSize"},
        {PopupUvSize::kCellKey, RectToolSize::kCellKey, "UvSize"},
        {PopupWindowSizeOpt::kCellKey, RectToolSize::kCellKey, "Window Size"},
        {PopupWindowOpt::kCellKey, WindowOpt::kCellKey, "Window"},
        {PopupRailingObjOpt::kCellKey, RailingOpt::kCellKey, "Railing"},
    };
    for (const PopupKind& k : kinds) {
        SCOPED_TRACE(k.folder);
        SObject<Cell> cell(Cell::CreateByKey(k.key));
        ASSERT_FALSE(cell.IsNull());
        EXPECT_EQ(cell.Get()->BaseCellSKey(), k.baseKey);
        EXPECT_TRUE(cell.Get()->IsPopupCell());
        const auto* m = dynamic_cast<const PresetPopupCellManager*>(cell.Get()->PopupManager());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m, cell.GetM()->PopupManagerM());
        EXPECT_EQ(m->Owner(), cell.Get());
        EXPECT_STREQ(m->SubFolder().GetString(), k.folder);
        // The list is empty until the first refresh, even though a refreshed one holds at least
        // the two fixed entries.
        EXPECT_EQ(m->PopupCount(), 0);
        EXPECT_EQ(m->PopupName(0), nullptr);
        // A clone gets a manager of its own, owned by the clone.
        SObject<Cell> copy(cell.Get()->Clone());
        ASSERT_FALSE(copy.IsNull());
        const auto* cm = dynamic_cast<const PresetPopupCellManager*>(copy.Get()->PopupManager());
        ASSERT_NE(cm, nullptr);
        // If the copy's manager still named the original as owner, a preset picked in the copy
        // would be loaded into the original.
        EXPECT_EQ(cm->Owner(), copy.Get());
    }
    // The plain base sets have no manager; the popup comes with the derived class.
    EXPECT_EQ(RectToolSize().PopupManager(), nullptr);
    EXPECT_FALSE(DistSize1D().IsPopupCell());
}

// Slashes at the joint are brought down to one, whether the root ends in one, the subfolder begins
// with one, or both. If either part is empty there is no folder, so a save cannot land in the root
// itself.
TEST_F(PresetOptTest, FolderIsRootAndSubFolderWithOneSeparator) {
    struct Case {
        const char* root;
        const char* sub;
        const char* folder;  // null: no folder
    } cases[] = {
        {"/p/presets", "RectSize", "/p/presets/RectSize"},
        {"/p/presets/", "RectSize", "/p/presets/RectSize"},
        {"/p/presets/", "/RectSize", "/p/presets/RectSize"},
        {"/p/presets", "/Window Size", "/p/presets/Window Size"},
        {"", "RectSize", nullptr},
        {"/p/presets", "", nullptr},
    };
    PopupRectToolSize owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " | " + c.sub);
        ScriptedManager m(&owner, c.sub);
        m.ownRoot = true;
        m.root = c.root;
        Path<char> f;
        EXPECT_EQ(m.PopupFolder(f), c.folder != nullptr);
        if (c.folder) {
            EXPECT_STREQ(f.GetString(), c.folder);
        }
    }
}

TEST_F(PresetOptTest, RefreshListsPresetFilesThenTheTwoFixedEntries) {
    PopupRectToolSize s;
    // The set's embedded manager is used here, so the root comes from the global option and not
    // from a script.
    PresetPopupCellManager& m = *static_cast<PresetPopupCellManager*>(s.PopupManagerM());
    const std::string dir = Folder("RectSize");
    // Makes the preset folder and a nested one in a single call; the streams below cannot create
    // folders.
    ASSERT_TRUE(OsSys::MakeDirRecur((dir + "/nested").c_str()));
    for (const char* n : {"a.kemdo", "b b.kemdo", "c.kemdo", "note.txt", "nested/deep.kemdo"})
        std::ofstream(dir + "/" + n) << "x";

    m.PopupRefreshName();
    // Three preset files and the two fixed entries. note.txt has the wrong extension, and
    // deep.kemdo lies a level too low to be listed.
    ASSERT_EQ(m.PopupCount(), 5);
    // Collected in a set, so this test does not depend on the order of the files.
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.insert(m.PopupName(i));
    EXPECT_EQ(names, (std::set<std::string>{"a.kemdo", "b b.kemdo", "c.kemdo"}));
    EXPECT_STREQ(m.PopupName(3), "<Save Preset>");
    EXPECT_STREQ(m.PopupName(4), "<Open Folder>");
    EXPECT_EQ(m.PopupName(5), nullptr);
    EXPECT_EQ(m.PopupName(-1), nullptr);

    // A refresh starts over rather than appending.
    m.PopupRefreshName();
    EXPECT_EQ(m.PopupCount(), 5);

    // Without a folder the last list stands.
    SetRoot("");
    m.PopupRefreshName();
    // The five entries are still there because the refresh gives up before clearing when no folder
    // can be formed.
    EXPECT_EQ(m.PopupCount(), 5);

    // A folder that does not exist gives just the fixed entries.
    SetRoot(m_root + "/missing");
    m.PopupRefreshName();
    // Unlike an empty root, a missing folder does form a path; the old list is dropped and the
    // scan finds nothing.
    ASSERT_EQ(m.PopupCount(), 2);
    EXPECT_STREQ(m.PopupName(0), "<Save Preset>");
}

TEST_F(PresetOptTest, SaveProposesTheOwnersNameAndLoadRestoresTheSet) {
    PopupRectToolSize saved;
    // The two sides differ, so a load that swapped or repeated them would be noticed.
    saved.At<DistCell>(RectToolSize::kX)->Ini(2.0);
    saved.At<DistCell>(RectToolSize::kY)->Ini(3.5);
    ScriptedManager m(&saved, "RectSize");
    m.PopupRefreshName();  // the folder is not there yet
    ASSERT_EQ(m.PopupCount(), 2);

    m.answer = "Door";
    m.ChangePopupI(0);  // "<Save Preset>"
    DynamicString<char> expected;
    saved.PopupIniName(expected);
    EXPECT_EQ(m.proposed, expected.GetString());
    // The proposed name is made from the sizes, with " x " between them, and not from a fixed
    // text.
    EXPECT_NE(m.proposed.find(" x "), std::string::npos);
    // The save has created the folder, which was not there before.
    EXPECT_EQ(ListFiles(Folder("RectSize")), std::vector<std::string>{"Door.kemdo"});
    ASSERT_EQ(m.PopupCount(), 3);
    EXPECT_STREQ(m.PopupName(0), "Door.kemdo");

    // The file is one chunk keyed by the set's class at the current version.
    Container<Chunk> chunks;
    HddGate g(DynamicString<char>((Folder("RectSize") + "/Door.kemdo").c_str()));
    ASSERT_TRUE(g.LoadChunks(chunks));
    ASSERT_EQ(chunks.Count(), 1);
    // The key is that of the popup class, not of its base RectToolSize. A load compares this key,
    // so sets of the same shape do not take each other's files.
    EXPECT_EQ(chunks[0]->key, PopupRectToolSize::kCellKey);
    EXPECT_DOUBLE_EQ(chunks[0]->Version(), kCellDataVersion);

    // Another set of the class loads it through its own list.
    PopupRectToolSize loaded;
    // Clears the marks of a new set, so that the dirty checks below speak for the load.
    loaded.Refresh();
    ScriptedManager lm(&loaded, "RectSize");
    lm.PopupRefreshName();
    ASSERT_EQ(lm.PopupCount(), 3);
    lm.ChangePopupI(0);
    EXPECT_DOUBLE_EQ(DistOf(loaded, RectToolSize::kX), 2.0);
    EXPECT_DOUBLE_EQ(DistOf(loaded, RectToolSize::kY), 3.5);
    EXPECT_TRUE(loaded.IsEqual(saved));
    // The set and its tags must be marked, or users of the set would not notice that the values
    // changed.
    EXPECT_TRUE(loaded.IsDirty());
    for (int i = 0; i < loaded.TagCount(); ++i)
        EXPECT_TRUE(loaded.GetTagT(i)->IsDirty()) << i;
    EXPECT_TRUE(lm.shown.empty());
}

// The fixed entries are found by their distance from the end of the list. With no files, 0 saves
// and 1 opens the folder; a negative index does nothing.
TEST_F(PresetOptTest, ChoicesOfTheFixedEntriesAndOutOfRange) {
    PopupDistSize1D s;
    ScriptedManager m(&s, "Size1D");
    m.ChangePopupI(0);  // empty list: nothing
    m.ChangePopupI(1);
    EXPECT_TRUE(m.shown.empty());
    EXPECT_TRUE(m.proposed.empty());

    m.PopupRefreshName();
    m.ChangePopupI(-1);
    EXPECT_TRUE(m.shown.empty());
    m.ChangePopupI(1);  // "<Open Folder>"
    // Anything past the save entry is taken as the folder entry, so 7 in a list of two opens the
    // folder a second time.
    m.ChangePopupI(7);  // beyond: the folder too
    EXPECT_EQ(m.shown, (std::vector<std::string>{Folder("Size1D"), Folder("Size1D")}));
    EXPECT_TRUE(m.proposed.empty());

    // A cancelled dialog writes nothing.
    m.cancel = true;
    m.ChangePopupI(0);
    // Proves that the dialog was really reached and then cancelled, since otherwise the empty
    // folder below would prove little.
    EXPECT_FALSE(m.proposed.empty());
    EXPECT_TRUE(ListFiles(Folder("Size1D")).empty());
    EXPECT_FALSE(m.SavePreset());
    // Loading a fixed entry is refused.
    EXPECT_FALSE(m.LoadPreset(0));
    EXPECT_FALSE(m.LoadPreset(1));
}

// Each name is tried twice: by the static check alone and through a whole save. Refused names
// include separators, a double dot, control characters and a name too long once .kemdo is added.
TEST_F(PresetOptTest, NamesThatAreNotPlainFileNamesAreRefused) {
    const std::string longName(250, 'n');
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"Door", true},
        {"2 m x 3.5 m", true},
        {"a.b", true},
        {"", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"..", false},
        {"a..b", false},
        {"../up", false},
        {"tab\there", false},
        {"line\n", false},
        {"del\x7f", false},
        {std::string(249, 'n'), true},
        {std::string(250, 'n'), false},  // 256 with the extension
    };
    PopupRectToolSize s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresetPopupCellManager::IsPresetName(c.name.c_str()), c.ok);
        ScriptedManager m(&s, "RectSize");
        m.answer = c.name;
        const size_t before = ListFiles(Folder("RectSize")).size();
        // The name of 249 characters is valid by itself, 249 + 6 = 255, but with this folder in
        // front the path passes the path limit. The check of the name accepts it and the save
        // still fails, hence the extra condition on the size.
        EXPECT_EQ(m.SavePreset(), c.ok && c.name.size() < 200);
        if (!c.ok) {
            EXPECT_EQ(ListFiles(Folder("RectSize")).size(), before);
        }
    }
    EXPECT_FALSE(PresetPopupCellManager::IsPresetName(nullptr));
    // Nothing escaped the folder ("../up" would have landed in the root).
    EXPECT_TRUE(ListFiles(m_root).empty());
    // Door, the name with spaces and a.b are the three rows that both pass the check and fit the
    // path.
    EXPECT_EQ(ListFiles(Folder("RectSize")).size(), 3u);
}

TEST_F(PresetOptTest, APathBeyondTheScanLimitIsRefused) {
    PopupRectToolSize s;
    ScriptedManager m(&s, "RectSize");
    // A name that fits alone but not in the folder: the file could never be
    // listed again.
    const size_t room = PresetPopupCellManager::kMaxFilePath - (Folder("RectSize").size() + 1) - 6;
    EXPECT_FALSE(m.SavePresetAs(std::string(room + 1, 'n').c_str()));
    EXPECT_TRUE(ListFiles(m_root).empty());
    EXPECT_TRUE(m.SavePresetAs(std::string(room, 'n').c_str()));
    m.PopupRefreshName();
    // One file and two fixed entries. The longest path that can be saved is thus also one that the
    // scan can list.
    EXPECT_EQ(m.PopupCount(), 3);
}

// Writes eight files that each break one condition: the number of chunks, the key, the tags
// inside, or the bytes themselves. Loading them one after another into the same set must leave it
// unchanged.
TEST_F(PresetOptTest, FilesThatAreNotOnePresetOfTheClassLoadNothing) {
    const std::string dir = Folder("RectSize");
    PopupRectToolSize good;
    good.At<DistCell>(RectToolSize::kX)->Ini(9.0);
    RailingOpt other;
    DistSize1D wrongShape;  // keyed as the size set but holding other tags
    WriteChunks(dir + "/two.kemdo",
                {{PopupRectToolSize::kCellKey, &good}, {PopupRectToolSize::kCellKey, &good}});
    WriteChunks(dir + "/none.kemdo", {});
    // Sound in itself, but it holds a railing set, so the key does not match.
    WriteChunks(dir + "/otherclass.kemdo", {{RailingOpt::kCellKey, &other}});
    WriteChunks(dir + "/shape.kemdo", {{PopupRectToolSize::kCellKey, &wrongShape}});
    // The right tags under the key of another class of the same shape.
    WriteChunks(dir + "/uvkey.kemdo", {{PopupUvSize::kCellKey, &good}});
    WriteChunks(dir + "/damaged.kemdo", {{PopupRectToolSize::kCellKey, &good}});
    WriteChunks(dir + "/cut.kemdo", {{PopupRectToolSize::kCellKey, &good}});
    {
        std::fstream f(dir + "/damaged.kemdo", std::ios::in | std::ios::out | std::ios::binary);
        // Alters a byte close to the end, so the file keeps its length and its beginning; the
        // damage has to be found in the contents.
        f.seekp(-3, std::ios::end);
        f.put('\x5a');
    }
    {
        std::ifstream in(dir + "/cut.kemdo", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The stream reading this file was closed first, because the same path is now rewritten
        // without its last 10 bytes.
        std::ofstream(dir + "/cut.kemdo", std::ios::binary | std::ios::trunc)
            << bytes.substr(0, bytes.size() - 10);
    }
    std::ofstream(dir + "/junk.kemdo") << "not a preset";

    PopupRectToolSize target;
    // Gives the target a value of its own. Falling back to the defaults would then count as a
    // change as well.
    target.At<DistCell>(RectToolSize::kY)->Ini(4.0);
    PopupRectToolSize before;
    before.Copy(target);
    ScriptedManager m(&target, "RectSize");
    m.PopupRefreshName();
    // The eight files and the two fixed entries; the loops below stop before the fixed ones.
    ASSERT_EQ(m.PopupCount(), 10);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(m.PopupName(i));
        EXPECT_FALSE(m.LoadPreset(i));
        EXPECT_TRUE(target.IsEqual(before));
    }

    // A file removed since the refresh is a failure too.
    std::remove((dir + "/two.kemdo").c_str());
    // The list was not refreshed and still names the removed file. Going over all eight entries
    // covers it wherever it stands.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(m.LoadPreset(i));
}

// A preset file cut anywhere is refused and the set keeps what it held;
// damaged at random, in its bytes or in the set inside a sound chunk, it is
// refused the same way or the set takes it whole, and a set that took one
// saves a preset that loads to the same set, byte for byte.
TEST_F(PresetOptTest, PresetFilesCutOrDamagedAnywhereLoadWholeOrNothing) {
    // Values of its own, each within the range a build takes, so the whole
    // file loads.
    PopupWindowOpt saved;
    saved.At<DblCell>(WindowOpt::kGlassThick)->m_val = 0.01;
    saved.At<DblCell>(WindowOpt::kInFrameSize)->m_val = 0.05;
    ScriptedManager m(&saved, "Window");
    ASSERT_TRUE(m.SavePresetAs("Frame"));
    const std::string path = Folder("Window") + "/Frame.kemdo";
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto write = [](const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::string good = read(path);

    PopupWindowOpt target;
    ScriptedManager tm(&target, "Window");
    tm.PopupRefreshName();
    ASSERT_EQ(tm.PopupCount(), 3);
    // The target's bytes before the first load; they differ from the saved preset in the two
    // values set above.
    const std::vector<unsigned char> held = OptBytes(target);
    ASSERT_TRUE(tm.LoadPreset(0));
    EXPECT_TRUE(target.IsEqual(saved));
    // Each load starts from a set that holds something else.
    auto load = [&](const std::string& bytes) {
        write(path, bytes);
        // Puts the old contents back, because an earlier load may have succeeded. Without this, a
        // refused load could not be told from one that rewrote the same values.
        EXPECT_TRUE(ImportBytes(target, held));
        return tm.LoadPreset(0);
    };
    // Tries each shorter length from 0 up to one byte less than the whole file. Comparing bytes
    // after each also catches a load that took some tags and then failed.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(load(good.substr(0, n)));
        ASSERT_EQ(OptBytes(target), held);
    }

    Container<Chunk> chunks;
    {
        HddGate in(DynamicString<char>(path.c_str()));
        // The last round of the loop left a cut file at this path, so the whole one must be
        // written back before its chunk is read.
        write(path, good);
        ASSERT_TRUE(in.LoadChunks(chunks));
    }
    ASSERT_EQ(chunks.Count(), 1);
    // A copy of the set's stored bytes without the file around them, used as the starting point
    // for damage inside the chunk.
    std::string data0(size_t(chunks[0]->data.GetSize()), '\0');
    {
        MemBlockR r(chunks[0]->data);
        r.ReadNextRaw(data0.data(), data0.size());
    }
    // The fixed seed gives the same damage in each run, so a trial number from a failure can be
    // repeated.
    std::mt19937 rng(2031);
    int refused = 0, taken = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        std::string bytes = good;
        // One trial in four damages a byte of the file as it lies on disk. The other three change
        // the set's bytes and write the chunk anew, so the file around them is sound and the
        // damage reaches the reading of the set.
        if (trial % 4 == 0) {
            const size_t at = rng() % bytes.size();
            const char c = char(rng());
            bytes[at] = c;
        } else {
            std::string data = data0;
            // One to three edits. They may hit the same place or write the byte already there, so
            // a load that succeeds is a valid outcome.
            const int edits = 1 + int(rng() % 3);
            for (int k = 0; k < edits; ++k) {
                const size_t at = rng() % data.size();
                const char c = char(rng());
                data[at] = c;
            }
            Container<Chunk> one;
            auto* c = new Chunk(chunks[0]->key, chunks[0]->ver, 0, 0);
            MemBlockW w(c->data);
            w.WriteNextRaw(data.data(), data.size());
            one.Add(c, 1);
            HddGate out(DynamicString<char>(path.c_str()));
            // Saving through the gate rebuilds the file around the altered data, which writing the
            // bytes by hand would not do.
            ASSERT_TRUE(out.SaveChunks(one));
            bytes = read(path);
        }
        if (!load(bytes)) {
            ++refused;
            // A refusal is acceptable on one condition: the set still holds exactly the bytes it
            // was given before the load.
            ASSERT_EQ(OptBytes(target), held);
            continue;
        }
        ++taken;
        const std::vector<unsigned char> once = OptBytes(target);
        // What was accepted must be a complete set: saving it and loading it into a new one has to
        // give the same bytes.
        ASSERT_TRUE(tm.SavePresetAs("Again"));
        PopupWindowOpt back;
        ScriptedManager bm(&back, "Window");
        bm.PopupRefreshName();
        ASSERT_STREQ(bm.PopupName(0), "Again.kemdo");
        ASSERT_TRUE(bm.LoadPreset(0));
        EXPECT_EQ(OptBytes(back), once);
        // Again.kemdo sorts ahead of Frame.kemdo and would take index 0, which load() picks.
        // Removing it and refreshing puts Frame back there for the next trial.
        std::remove((Folder("Window") + "/Again.kemdo").c_str());
        tm.PopupRefreshName();
    }
    // Both outcomes must have occurred, or one of the two branches above was not tested at all.
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken, 0);
}

// A picked preset that does not load is refused aloud and the set keeps
// its values: a damaged file, and one whose values are out of range (a
// window's glass -5 m thick).
TEST_F(PresetOptTest, RefusedPresetsAreToldAndChangeNothing) {
    const std::string dir = Folder("Window");
    PopupWindowOpt hostile;
    hostile.At<DblCell>(WindowOpt::kGlassThick)->m_val = -5;
    PopupWindowOpt good;
    good.At<DblCell>(WindowOpt::kGlassThick)->m_val = 0.01;
    // The leading letters fix the order of the list, and with it which index gives which message.
    WriteChunks(dir + "/a_glass.kemdo", {{PopupWindowOpt::kCellKey, &hostile}});
    WriteChunks(dir + "/b_damaged.kemdo", {{PopupWindowOpt::kCellKey, &good}});
    WriteChunks(dir + "/c_good.kemdo", {{PopupWindowOpt::kCellKey, &good}});
    {
        std::ifstream in(dir + "/b_damaged.kemdo", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Half of the file remains, so the chunk cannot be read whole and the message speaks of
        // the file and not of a value.
        std::ofstream(dir + "/b_damaged.kemdo", std::ios::binary | std::ios::trunc)
            << bytes.substr(0, bytes.size() / 2);
    }
    PopupWindowOpt target;
    // A value of its own, so that a reset to the defaults would not pass for an unchanged set.
    target.At<DblCell>(WindowOpt::kInFrameSize)->m_val = 0.05;
    PopupWindowOpt before;
    before.Copy(target);
    ScriptedManager m(&target, "Window");
    m.PopupRefreshName();
    ASSERT_EQ(m.PopupCount(), 5);
    // A range refusal names the file, the tag, the value and the allowed range. A file that cannot
    // be read has no tag to name, so its message is general.
    const char* const expect[] = {"a_glass.kemdo: \"GlassThick\" -5 is out of range (0 to 100000).",
                                  "b_damaged.kemdo: the file is damaged or not one preset."};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(m.PopupName(i));
        m.ChangePopupI(i);
        // One message per pick: after index 0 there must be one, after index 1 two.
        ASSERT_EQ(m.told.size(), size_t(i + 1));
        EXPECT_EQ(m.told.back(), expect[i]);
        EXPECT_TRUE(target.IsEqual(before));
    }
    m.ChangePopupI(2);
    // The good preset adds no message; the count stays at the two refusals before it.
    EXPECT_EQ(m.told.size(), 2u);
    EXPECT_DOUBLE_EQ(target.At<DblCell>(WindowOpt::kGlassThick)->m_val, 0.01);
}

// Presets written from window and railing sets whose values are drawn from
// the hard values: a pick loads only what lies in every range, and anything
// else is refused aloud with the set as it was.
TEST_F(PresetOptTest, RandomHardPresetsLoadOnlyInRange) {
    std::mt19937 rng(20250611);
    // Zero, a negative number, values that are not finite, two very large ones and a small
    // ordinary one. Which of them pass depends on the range of the tag they are put in.
    const double hard[] = {0.0, -1.0, std::nan(""), HUGE_VAL, 1e300, double(INT_MAX), 0.02};
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const bool window = trial % 2 == 0;
        const std::string sub = window ? "Window" : "Railing";
        // Removes the last trial's file, so the list has p.kemdo and the two fixed entries and
        // index 0 is the file just written.
        std::filesystem::remove_all(Folder(sub.c_str()));
        std::unique_ptr<OptSet> written(window ? static_cast<OptSet*>(new PopupWindowOpt)
                                               : static_cast<OptSet*>(new PopupRailingObjOpt));
        for (int k = 0; k < 2; ++k) {
            // Two draws may pick the same tag, in which case the second value stands.
            const int tag = int(rng() % uint32_t(written->TagCount()));
            const double v = hard[rng() % (sizeof hard / sizeof hard[0])];
            // At gives null when the tag holds another kind of cell, so a number with decimals is
            // tried first, then an integer; other tags are left alone.
            if (DblCell* d = written->At<DblCell>(tag))
                d->m_val = v;
            else if (IntCell* n = written->At<IntCell>(tag))
                n->m_val = std::isfinite(v) && std::abs(v) < 3e9 ? int(v) : -7;
        }
        WriteChunks(Folder(sub.c_str()) + "/p.kemdo", {{written->CellSKey(), written.get()}});
        std::unique_ptr<OptSet> target(written->NewBlank());
        std::unique_ptr<OptSet> before(written->NewBlank());
        ScriptedManager m(target.get(), sub.c_str());
        m.PopupRefreshName();
        ASSERT_EQ(m.PopupCount(), 3);
        m.ChangePopupI(0);
        // The written set's own range check decides what to expect, so this test holds no copy of
        // the ranges.
        if (written->CheckRanges()) {
            EXPECT_TRUE(m.told.empty());
            EXPECT_TRUE(target->IsEqual(*written));
        } else {
            ASSERT_EQ(m.told.size(), 1u);
            // Looks for the file name followed by an opening quote, where the tag's name begins.
            // The message for a damaged file has no such quote and would fail here.
            EXPECT_NE(m.told[0].find("p.kemdo: \""), std::string::npos) << m.told[0];
            EXPECT_TRUE(target->IsEqual(*before));
        }
    }
}

// A log shared by the two probe classes below, which write to it as they are destroyed. The order
// of the entries is the order of destruction.
struct Probe {
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
};

class ProbeFile : public PFile {
public:
    ~ProbeFile() override { Probe::Log().push_back("tool"); }
};

class ProbeCell : public Cell {
public:
    ~ProbeCell() override { Probe::Log().push_back("child"); }
};

// The inner block ends the preset's life before the log is read. Two tools and then the child
// means that the list goes first and the tag after it.
TEST_F(PresetOptTest, ParamPresetDestroysItsToolListBeforeItsTag) {
    Probe::Log().clear();
    {
        ParamPreset p("Param", new ProbeCell);
        p.Tools().Add(new ProbeFile, 1);
        // A null entry is allowed: it counts toward the three in the list but leaves nothing in
        // the log, so two tool entries are expected.
        p.Tools().Add(nullptr, 1);
        p.Tools().Add(new ProbeFile, 1);
        EXPECT_EQ(p.HeldTag().Owner(), &p);
        EXPECT_TRUE(p.HeldTag().IsName("Param"));
        ASSERT_NE(p.HeldTag().Get(), nullptr);
        EXPECT_EQ(p.Tools().Count(), 3);
    }
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"tool", "tool", "child"}));

    PFile f("Dir", "File.s3d", 3);
    EXPECT_STREQ(f.m_dir.GetString(), "Dir");
    EXPECT_STREQ(f.m_file.GetString(), "File.s3d");
    EXPECT_EQ(f.m_type, 3);
}

}  // namespace

}  // namespace PresetOptTest
