#include "options/OptFile.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "foundation/tests/SystemTestTmp.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "options/tests/OptTestUtil.h"

namespace OptFileTest {

namespace fs = std::filesystem;

namespace {

std::string Bytes(const OptLeg& r) {
    return std::string(reinterpret_cast<const char*>(r.bytes), OptLeg::kSize);
}

int SketchColor(const Opt& t) {
    return static_cast<const IntCell*>(t.CellAt(Opt::kSketchColor))->m_val;
}

void SetSketchColor(Opt& t, int v) {
    static_cast<IntCell*>(t.CellAt(Opt::kSketchColor))->m_val = v;
}

// A cell whose export always fails.
class BrokenCell : public Cell {
public:
    bool Export(MemBlockW&) const override { return false; }
};

// The host's "Product Info" (build 2285) and "System ID".
uint32_t s_product = 0x8ED1;
uint32_t s_systemId = 7;

void* FakeGlobal(const char* service, int) {
    if (std::string(service) == HOST_SVC_PRODUCT)
        return reinterpret_cast<void*>(uintptr_t(s_product));
    if (std::string(service) == HOST_SVC_LOCALE)
        return reinterpret_cast<void*>(uintptr_t(1031));
    if (std::string(service) == HOST_SVC_SYSTEM_ID)
        return reinterpret_cast<void*>(uintptr_t(s_systemId));
    return nullptr;
}

class OptFileTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        ASSERT_TRUE(m_tmp.Ok());
        const char* old = getenv("STAVORA_SETTINGS_ROOT");
        m_oldRoot = old ? old : "";
        m_hadRoot = old != nullptr;
        setenv("STAVORA_SETTINGS_ROOT", m_tmp.dir.c_str(), 1);
        s_product = 0x8ED1;
        s_systemId = 7;
        g_sys.MoveObj(new LwSysIO);
        m_leg.MoveObj(new OptLeg);
        m_tree.MoveObj(new Opt);
        m_path = m_tmp / "options_hw3.cfg";
        m_treePath = m_path + "g";
    }
    void TearDown() override {
        globalm = nullptr;
        g_sys.ResetObj();
        if (m_hadRoot)
            setenv("STAVORA_SETTINGS_ROOT", m_oldRoot.c_str(), 1);
        else
            unsetenv("STAVORA_SETTINGS_ROOT");
        OptTest::TearDown();
    }
    std::string SettingsDir() const { return m_tmp / "Library/Preferences/Pelvane3D/LightWave/ver2025.2"; }
    // A record of this version with a pattern in its reserved bytes.
    std::string GoodRecord() const {
        OptLeg r;
        r.SetDouble(0, OptLeg::kVersion);
        for (int i = 8; i < 32; ++i)
            r.bytes[i] = uint8_t(i);
        r.SetInt(OptLeg::kNurbsDivisions, 77);
        r.SetInt(300, 0x01020304);
        std::memset(r.bytes + 2904, 0x5A, 68);
        r.SetDxfDir("/dxf/here");
        return Bytes(r);
    }
    std::string TreeBytes(const Opt& t) const {
        const std::vector<unsigned char> b = OptBytes(t);
        return std::string(b.begin(), b.end());
    }

    SystemTestTmp m_tmp;
    std::string m_oldRoot;
    bool m_hadRoot = false;
    SObject<OptLeg> m_leg;
    SObject<Opt> m_tree;
    std::string m_path;
    std::string m_treePath;
};

TEST_F(OptFileTest, SavingMakesTheFoldersAndWritesBothFiles) {
    globalm = &FakeGlobal;
    ASSERT_FALSE(fs::exists(SettingsDir()));
    // Tools load before they save; the load gives the record its version.
    EXPECT_FALSE(LoadOptions(m_leg, m_tree));
    SetSketchColor(*m_tree.GetM(), 9);
    m_leg->SetInt(OptLeg::kSnapPixels, 21);
    ASSERT_TRUE(SaveOptions(m_leg, m_tree));

    const std::string legacy = SettingsDir() + "/options_hw7.cfg";
    ASSERT_TRUE(fs::is_regular_file(legacy));
    EXPECT_EQ(fs::file_size(legacy), 3000u);
    EXPECT_EQ(SystemTestTmp::Read(legacy), Bytes(*m_leg.Get()));
    EXPECT_EQ(SystemTestTmp::Read(legacy + "g"), TreeBytes(*m_tree.Get()));
    EXPECT_FALSE(fs::exists(legacy + ".~save"));
    EXPECT_FALSE(fs::exists(legacy + "g.~save"));
    EXPECT_FALSE(m_tree->IsDirty()) << "the tree is refreshed before it is stored";

    // Read back into new objects.
    SObject<OptLeg> leg(new OptLeg);
    SObject<Opt> tree(new Opt);
    EXPECT_TRUE(LoadOptions(leg, tree));
    EXPECT_EQ(Bytes(*leg.Get()), Bytes(*m_leg.Get()));
    EXPECT_EQ(leg->GetInt(OptLeg::kSnapPixels), 21);
    EXPECT_EQ(SketchColor(*tree.Get()), 9);
    EXPECT_TRUE(tree->IsLoaded());
    EXPECT_FALSE(tree->IsDirty());
}

TEST_F(OptFileTest, TheFilesAreWhereTheSystemServicesNameThem) {
    globalm = &FakeGlobal;
    // Another host, and one of a build before 2285: other numbers, other
    // files, each exactly where the host's services put the name.
    const std::pair<uint32_t, uint32_t> hosts[] = {{0xA0000123, 0x8ED1}, {5, 2284u << 4}};
    const char* names[] = {"/options_hw291.cfg", "/options_hw-65531.cfg"};
    for (int i = 0; i < 2; ++i) {
        s_systemId = hosts[i].first;
        s_product = hosts[i].second;
        Path<char> named;
        ASSERT_TRUE(SysM()->PathToOptionsCfg(named, false));
        EXPECT_EQ(std::string(named.GetString()), SettingsDir() + names[i]);
        SetSketchColor(*m_tree.GetM(), 3 + i);
        ASSERT_TRUE(SaveOptions(m_leg, m_tree));
        EXPECT_TRUE(fs::is_regular_file(named.GetString()));
        EXPECT_TRUE(fs::is_regular_file(std::string(named.GetString()) + "g"));
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(SettingsDir()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4);
    // The first host's files are read back by the first host.
    s_systemId = hosts[0].first;
    s_product = hosts[0].second;
    EXPECT_TRUE(LoadOptions(m_leg, m_tree));
    EXPECT_EQ(SketchColor(*m_tree.Get()), 3);
}

TEST_F(OptFileTest, WithoutServicesThatNameTheFilesNothingIsReadOrWritten) {
    // Services that know no option file (not the host's).
    g_sys.MoveObj(new TestSysIO);
    SetSketchColor(*m_tree.GetM(), 9);
    EXPECT_FALSE(LoadOptions(m_leg, m_tree));
    EXPECT_EQ(m_leg->GetDouble(0), OptLeg::kVersion) << "the defaults, of this version";
    EXPECT_EQ(SketchColor(*m_tree.Get()), 9);
    EXPECT_FALSE(SaveOptions(m_leg, m_tree));
    EXPECT_FALSE(SaveGOpt(m_tree));
    EXPECT_FALSE(fs::exists(m_tmp / "Library"));
}

TEST_F(OptFileTest, LoadingNeverMakesFolders) {
    globalm = &FakeGlobal;
    SetSketchColor(*m_tree.GetM(), 9);
    Opt* before = m_tree.GetM();
    EXPECT_FALSE(LoadOptions(m_leg, m_tree));
    EXPECT_FALSE(fs::exists(m_tmp / "Library"));
    EXPECT_EQ(m_tree.GetM(), before);
    EXPECT_EQ(SketchColor(*m_tree.Get()), 9) << "no tree file: the tree stays";
    EXPECT_FALSE(m_tree->IsDirty());
    EXPECT_FALSE(m_tree->IsLoaded());
    EXPECT_EQ(m_leg->GetDouble(0), OptLeg::kVersion);
    // The tree-only save makes no folder either.
    EXPECT_FALSE(SaveGOpt(m_tree));
    EXPECT_FALSE(fs::exists(m_tmp / "Library"));
}

TEST_F(OptFileTest, LegacyFileCasesOfTheLoad) {
    const std::string good = GoodRecord();
    OptLeg defaults;
    defaults.SetDouble(0, OptLeg::kVersion);

    struct Case {
        const char* what;
        bool exists;
        std::string data;
        bool result;
        std::string header;  // expected bytes 0..31 (empty: not checked)
    };
    OptLeg old;
    old.SetDouble(0, 2024.0);
    old.SetInt(OptLeg::kNurbsDivisions, 77);
    OptLeg nanRec;
    nanRec.SetDouble(0, std::nan(""));
    nanRec.SetInt(OptLeg::kSnapPixels, 25);

    const Case cases[] = {
        {"no file", false, "", false, ""},
        {"whole record", true, good, true, good.substr(0, 32)},
        {"one byte short", true, good.substr(0, 2999), false, good.substr(0, 32)},
        {"header only", true, good.substr(0, 32), false, good.substr(0, 32)},
        {"shorter than the header", true, good.substr(0, 20), false, ""},
        {"older version", true, Bytes(old), true, ""},
        {"not a number", true, Bytes(nanRec), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_path);
        if (c.exists)
            SystemTestTmp::Write(m_path, c.data);
        SObject<OptLeg> leg(new OptLeg);
        leg->SetInt(OptLeg::kSnapPixels, 3);
        EXPECT_EQ(LoadOptionsFile(m_path.c_str(), leg, m_tree), c.result);
        const OptLeg& r = *leg.Get();
        EXPECT_EQ(r.GetDouble(0), OptLeg::kVersion);
        if (!c.header.empty()) {
            EXPECT_EQ(Bytes(r).substr(0, 32), c.header);
        }
        if (std::string(c.what) == "whole record") {
            EXPECT_EQ(Bytes(r), good) << "taken byte for byte";
            continue;
        }
        // Every setting at its default.
        EXPECT_EQ(Bytes(r).substr(40), Bytes(defaults).substr(40));
        EXPECT_EQ(r.GetInt(OptLeg::kNurbsDivisions), 16);
        EXPECT_EQ(r.GetInt(OptLeg::kSnapPixels), 10);
    }
    // A file shorter than the header clears the first 24 bytes.
    SystemTestTmp::Write(m_path, good.substr(0, 20));
    SObject<OptLeg> leg(new OptLeg);
    std::memset(leg->bytes, 0x77, 32);
    EXPECT_FALSE(LoadOptionsFile(m_path.c_str(), leg, m_tree));
    for (int i = 8; i < 24; ++i)
        EXPECT_EQ(leg->bytes[i], 0) << i;
    EXPECT_EQ(leg->bytes[24], 0x77);
}

TEST_F(OptFileTest, RecordFieldsReadFromDiskAreBroughtIntoRange) {
    OptLeg r;
    r.SetDouble(0, OptLeg::kVersion);
    r.SetInt(OptLeg::kArchLibType, 1000);
    r.SetInt(OptLeg::kWinLayer, -4);
    // Beyond the options form's ranges: the display would sample a million
    // steps per span, the snap engine a radius of no pixels.
    r.SetInt(OptLeg::kNurbsDivisions, 1000000);
    r.SetInt(OptLeg::kSnapPixels, 0);
    std::memset(r.bytes + OptLeg::kDxfDir, 'q', OptLeg::kDxfDirSize);
    SystemTestTmp::Write(m_path, Bytes(r));
    EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(m_leg->GetInt(OptLeg::kArchLibType), 6);
    EXPECT_EQ(m_leg->GetInt(OptLeg::kWinLayer), 0);
    EXPECT_EQ(m_leg->GetInt(OptLeg::kNurbsDivisions), 256);
    EXPECT_EQ(m_leg->GetInt(OptLeg::kSnapPixels), 1);
    EXPECT_EQ(std::string(m_leg->DxfDir()).size(), size_t(OptLeg::kDxfDirSize - 1));
}

// Every field of the snap block at an extreme, read from disk, comes back in
// the Snap Panel's ranges: switches on or off, choices their default when
// beyond their items, counts and the radius clamped, steps and the angle
// their default when not a number and held to their range otherwise.
TEST_F(OptFileTest, SnapFieldsReadFromDiskAreBroughtIntoThePanelsRanges) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double pi = std::numbers::pi;
    struct IntField {
        int32_t SNAP_OPTIONS::*field;
        int32_t atMax, atMinusOne;  // what INT_MAX and -1 become
    };
    const IntField ints[] = {
        {&SNAP_OPTIONS::SNAP, 1, 1},       {&SNAP_OPTIONS::BG, 1, 1},
        {&SNAP_OPTIONS::NEAR, 1, 1},       {&SNAP_OPTIONS::END, 1, 1},
        {&SNAP_OPTIONS::PNT, 1, 1},        {&SNAP_OPTIONS::PERP, 1, 1},
        {&SNAP_OPTIONS::TAN, 1, 1},        {&SNAP_OPTIONS::INT, 1, 1},
        {&SNAP_OPTIONS::CENT, 1, 1},       {&SNAP_OPTIONS::AXIS, 1, 1},
        {&SNAP_OPTIONS::INST, 1, 1},       {&SNAP_OPTIONS::RULER, 1, 1},
        {&SNAP_OPTIONS::RULER_MODE, 0, 0}, {&SNAP_OPTIONS::RULER_REL, 100, 1},
        {&SNAP_OPTIONS::PROJ, 1, 1},       {&SNAP_OPTIONS::PROJ_COUNT, 100, 0},
        {&SNAP_OPTIONS::PROJ_PERP, 1, 1},  {&SNAP_OPTIONS::PROJ_TAN, 1, 1},
        {&SNAP_OPTIONS::PROJ_ORTHO, 1, 1}, {&SNAP_OPTIONS::ANGLE_bool, 1, 1},
        {&SNAP_OPTIONS::GRID_MODE, 1, 1},  {&SNAP_OPTIONS::SNAP_PIXELS, 30, 1},
    };
    struct DblField {
        double SNAP_OPTIONS::*field;
        double atNan, atInf, atMinusInf, atMinusOne, atHuge;
    };
    const DblField dbls[] = {
        {&SNAP_OPTIONS::RULER_ABS, 0.1, kModelRange, -kModelRange, -1, kModelRange},
        {&SNAP_OPTIONS::GRID_VALUE, 0.05, kModelRange, -kModelRange, -1, kModelRange},
        {&SNAP_OPTIONS::ANGLE, pi / 4, 2 * pi, 0, 0, 2 * pi},
    };
    const double stored[] = {nan, inf, -inf, -1, 1e300};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        OptLeg r;
        r.SetDouble(0, OptLeg::kVersion);
        SNAP_OPTIONS& o = r.Snap();
        for (const IntField& f : ints)
            o.*f.field = round % 2 ? -1 : INT32_MAX;
        for (const DblField& f : dbls)
            o.*f.field = stored[round];
        SystemTestTmp::Write(m_path, Bytes(r));
        ASSERT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, m_tree));
        const SNAP_OPTIONS& got = m_leg->Snap();
        for (size_t k = 0; k < std::size(ints); ++k)
            EXPECT_EQ(got.*ints[k].field, round % 2 ? ints[k].atMinusOne : ints[k].atMax)
                << "int field " << k;
        for (size_t k = 0; k < std::size(dbls); ++k) {
            const DblField& f = dbls[k];
            const double want[] = {f.atNan, f.atInf, f.atMinusInf, f.atMinusOne, f.atHuge};
            EXPECT_EQ(got.*f.field, want[round]) << "double field " << k;
        }
    }
}

TEST_F(OptFileTest, TreeFileCasesOfTheLoad) {
    SystemTestTmp::Write(m_path, GoodRecord());
    Opt src;
    SetSketchColor(src, 4);
    const std::string good = TreeBytes(src);
    std::string badCount = good;
    badCount[0] = 0x7F;
    std::string garbage(4096, '\xFF');

    struct Case {
        const char* what;
        std::string data;
        bool fresh;  // the tree is replaced by a new one
        int color;   // SketchColor afterwards
        bool loaded;
    };
    const Case cases[] = {
        {"whole file", good, false, 4, true},
        {"empty file from a failed export", "", true, 12, false},
        {"cut in half", good.substr(0, good.size() / 2), true, 12, false},
        {"cut by one byte", good.substr(0, good.size() - 1), true, 12, false},
        {"tag count damaged", badCount, true, 12, false},
        {"garbage", garbage, true, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemTestTmp::Write(m_treePath, c.data);
        SObject<Opt> tree(new Opt);
        SetSketchColor(*tree.GetM(), 8);
        const Opt* before = tree.Get();
        EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, tree));
        ASSERT_FALSE(tree.IsNull());
        EXPECT_EQ(tree.Get() != before, c.fresh);
        EXPECT_EQ(SketchColor(*tree.Get()), c.color);
        EXPECT_EQ(tree->IsLoaded(), c.loaded);
        EXPECT_EQ(tree->TagCount(), 104);
        EXPECT_FALSE(tree->IsDirty());
    }
}

// The legacy record cut short falls back to the defaults (a header of 32
// bytes or more is kept): every length round the header and the end, and a
// spread between; any 3000 bytes load, brought into range, and what loaded
// is saved and loads again to the same bytes.
TEST_F(OptFileTest, LegacyRecordsCutShortOrRandom) {
    const std::string good = GoodRecord();
    OptLeg defaults;
    defaults.SetDouble(0, OptLeg::kVersion);
    // The record alone: without a tree the load reads no tree file.
    SObject<Opt> noTree;
    for (size_t n = 0; n < good.size(); ++n) {
        if (n >= 64 && n + 64 < good.size() && n % 11 != 0)
            continue;
        SCOPED_TRACE(n);
        SystemTestTmp::Write(m_path, good.substr(0, n));
        SObject<OptLeg> leg(new OptLeg);
        ASSERT_FALSE(LoadOptionsFile(m_path.c_str(), leg, noTree));
        ASSERT_EQ(Bytes(*leg.Get()).substr(40), Bytes(defaults).substr(40));
        if (n >= 32) {
            ASSERT_EQ(Bytes(*leg.Get()).substr(8, 24), good.substr(8, 24));
        }
    }
    std::mt19937 rng(3000);
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        std::string bytes = good;
        const int edits = trial % 2 ? 3000 : 1 + int(rng() % 8);
        for (int k = 0; k < edits; ++k) {
            const size_t at = rng() % bytes.size();
            const char c = char(rng());
            bytes[at] = c;
        }
        SystemTestTmp::Write(m_path, bytes);
        SObject<OptLeg> leg(new OptLeg);
        ASSERT_TRUE(LoadOptionsFile(m_path.c_str(), leg, noTree));
        ASSERT_EQ(leg->GetDouble(0), OptLeg::kVersion);
        ASSERT_TRUE(SaveOptionsFile(m_path.c_str(), leg, m_tree));
        const std::string saved = SystemTestTmp::Read(m_path);
        SObject<OptLeg> again(new OptLeg);
        ASSERT_TRUE(LoadOptionsFile(m_path.c_str(), again, noTree));
        // The host's words are stored before each save; the rest loads back.
        ASSERT_EQ(Bytes(*again.Get()).substr(40), saved.substr(40));
    }
}

// A tree file cut anywhere is refused and the load gives a new tree (the
// cut one may be read in part); random damage either does the same or gives
// a tree whose file loads back to the same bytes. Cuts are taken at every
// byte of both ends and at a spread between them: the whole file at every
// byte would be some sixty thousand loads of a tree.
TEST_F(OptFileTest, TreeFilesCutOrDamagedAnywhere) {
    SystemTestTmp::Write(m_path, GoodRecord());
    Opt src;
    SetSketchColor(src, 4);
    src.At<SnapOpt>(Opt::kSnap)->At<IntCell>(SnapOpt::kAngleIntVal)->m_val = 30;
    const std::string good = TreeBytes(src);
    const std::string fresh = TreeBytes(Opt());
    std::vector<size_t> cuts;
    for (size_t n = 0; n < good.size(); ++n)
        if (n < 100 || n + 100 > good.size() || n % 997 == 0)
            cuts.push_back(n);
    for (size_t n : cuts) {
        SCOPED_TRACE(n);
        SystemTestTmp::Write(m_treePath, good.substr(0, n));
        SObject<Opt> tree(new Opt);
        SetSketchColor(*tree.GetM(), 8);
        EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, tree));
        ASSERT_FALSE(tree->IsLoaded());
        ASSERT_EQ(TreeBytes(*tree.Get()), fresh);
    }
    std::mt19937 rng(57788);
    int refused = 0, loaded = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        std::string bytes = good;
        const int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            const size_t at = rng() % bytes.size();
            const char c = char(rng());
            bytes[at] = c;
        }
        SystemTestTmp::Write(m_treePath, bytes);
        SObject<Opt> tree(new Opt);
        EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, tree));
        if (!tree->IsLoaded()) {
            ++refused;
            ASSERT_EQ(TreeBytes(*tree.Get()), fresh);
            continue;
        }
        ++loaded;
        const std::string once = TreeBytes(*tree.Get());
        SystemTestTmp::Write(m_treePath, once);
        SObject<Opt> again(new Opt);
        EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, again));
        ASSERT_TRUE(again->IsLoaded());
        ASSERT_EQ(TreeBytes(*again.Get()), once);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

// The stored text of a tag name: its count, then one 16-bit unit a letter.
std::string StoredName(const char* name) {
    std::string out(4, '\0');
    const int32_t n = int32_t(std::strlen(name));
    std::memcpy(out.data(), &n, 4);
    for (int i = 0; i < n; ++i)
        out += std::string{name[i], '\0'};
    return out;
}

// A tree file whose record of one tag carries another name: the load passes
// it by, as it does a record it cannot read.
std::string WithoutRecord(std::string file, const char* name) {
    const std::string stored = StoredName(name);
    const size_t at = file.find(stored);
    EXPECT_NE(at, std::string::npos) << name;
    if (at != std::string::npos)
        file[at + stored.size() - 2] = 'x';
    return file;
}

// Loading one tree file gives the same tree every time: twice in a row,
// and, for a file holding every record, after any other file. Before, a
// file without its snap "AngleMode" record turned the mode to 2 on the
// second load (the step alone was marked), and one without "AngleIntVal"
// turned the step to 90 (the staged read applied the mode's rule).
TEST_F(OptFileTest, ATreeFileLoadsTheSameWhateverWasLoadedBefore) {
    SystemTestTmp::Write(m_path, GoodRecord());
    auto file = [](int mode, int step) {
        Opt src;
        SnapOpt* snap = src.At<SnapOpt>(Opt::kSnap);
        snap->At<EnumICell>(SnapOpt::kAngleMode)->m_val = mode;
        snap->At<IntCell>(SnapOpt::kAngleIntVal)->m_val = step;
        SetSketchColor(src, 3);
        const std::vector<unsigned char> b = OptBytes(src);
        return std::string(b.begin(), b.end());
    };
    const struct {
        const char* what;
        std::string data;
        bool whole;
    } files[] = {
        {"as made", TreeBytes(Opt()), true},
        {"a user step", file(2, 30), true},
        {"a step the mode does not give", file(1, 30), true},
        {"no angle mode record", WithoutRecord(file(1, 30), "AngleMode"), false},
        {"no angle step record", WithoutRecord(file(0, 45), "AngleIntVal"), false},
    };
    auto load = [&](SObject<Opt>& tree, const std::string& data) {
        SystemTestTmp::Write(m_treePath, data);
        EXPECT_TRUE(LoadOptionsFile(m_path.c_str(), m_leg, tree));
        EXPECT_TRUE(tree->IsLoaded());
        return TreeBytes(*tree.Get());
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        SObject<Opt> tree(new Opt);
        const std::string first = load(tree, f.data);
        EXPECT_EQ(load(tree, f.data), first) << "loaded again";
        EXPECT_EQ(load(tree, f.data), first) << "and again";
        if (f.whole) {
            EXPECT_EQ(first, f.data) << "a whole file is the tree it describes";
        }
        for (const auto& before : files) {
            if (!f.whole)
                break;
            SCOPED_TRACE(before.what);
            SObject<Opt> other(new Opt);
            load(other, before.data);
            EXPECT_EQ(load(other, f.data), first) << "loaded after another file";
        }
    }
}

TEST_F(OptFileTest, TreeFilesThatCannotBeReadLeaveTheTree) {
    // A short legacy file: the result comes from the tree file alone.
    SystemTestTmp::Write(m_path, "short");
    SetSketchColor(*m_tree.GetM(), 8);
    m_tree->Dirty();

    // The tree path is a folder: the tree is not even refreshed.
    fs::create_directory(m_treePath);
    EXPECT_FALSE(LoadOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(SketchColor(*m_tree.Get()), 8);
    EXPECT_TRUE(m_tree->IsDirty());
    fs::remove(m_treePath);

    // Larger than any tree file: left unread (the file is sparse).
    SystemTestTmp::Write(m_treePath, "x");
    fs::resize_file(m_treePath, kOptTreeFileMax + 1);
    EXPECT_FALSE(LoadOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(SketchColor(*m_tree.Get()), 8);
    EXPECT_FALSE(m_tree->IsLoaded());
    EXPECT_FALSE(m_tree->IsDirty());
    fs::remove(m_treePath);
}

TEST_F(OptFileTest, SaveFailuresAreReportedAndKeepTheOldFiles) {
    ASSERT_TRUE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    const std::string oldLeg = SystemTestTmp::Read(m_path);
    const std::string oldTree = SystemTestTmp::Read(m_treePath);

    // The legacy file cannot be created: the tree file is still written.
    fs::create_directory(m_path + ".~save");
    SetSketchColor(*m_tree.GetM(), 6);
    EXPECT_FALSE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(SystemTestTmp::Read(m_path), oldLeg);
    EXPECT_EQ(SystemTestTmp::Read(m_treePath), TreeBytes(*m_tree.Get()));
    fs::remove(m_path + ".~save");

    // The legacy file cannot be put in place: the tree file is not written.
    SetSketchColor(*m_tree.GetM(), 5);
    const std::string treeBefore = SystemTestTmp::Read(m_treePath);
    fs::remove(m_path);
    fs::create_directories(m_path + "/inside");
    EXPECT_FALSE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(SystemTestTmp::Read(m_treePath), treeBefore);
    EXPECT_FALSE(fs::exists(m_path + ".~save"));
    fs::remove_all(m_path);

    // The tree file cannot be opened.
    fs::create_directory(m_treePath + ".~save");
    EXPECT_FALSE(SaveGOptFile(m_path.c_str(), m_tree));
    EXPECT_EQ(SystemTestTmp::Read(m_treePath), treeBefore);
    fs::remove(m_treePath + ".~save");

    // A failed export leaves the file that was there and says so.
    m_tree->AddTag("Broken", new BrokenCell);
    EXPECT_FALSE(SaveGOptFile(m_path.c_str(), m_tree));
    EXPECT_EQ(SystemTestTmp::Read(m_treePath), treeBefore);
    EXPECT_FALSE(fs::exists(m_treePath + ".~save"));

    // No record, no tree.
    SObject<OptLeg> noLeg;
    SObject<Opt> noTree;
    EXPECT_FALSE(SaveOptionsFile(m_path.c_str(), noLeg, m_tree));
    EXPECT_FALSE(SaveGOptFile(m_path.c_str(), noTree));
    EXPECT_FALSE(SaveGOptFile(nullptr, m_tree));
    (void)oldTree;
}

TEST_F(OptFileTest, SavesRepeatAndCarryTheHostWords) {
    ASSERT_TRUE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    const std::string first = SystemTestTmp::Read(m_path);
    ASSERT_TRUE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    EXPECT_EQ(SystemTestTmp::Read(m_path), first);
    EXPECT_EQ(m_leg->GetInt(OptLeg::kLocale), 1033) << "no host: the words stay";

    globalm = &FakeGlobal;
    ASSERT_TRUE(SaveOptionsFile(m_path.c_str(), m_leg, m_tree));
    OptLeg r;
    const std::string saved = SystemTestTmp::Read(m_path);
    ASSERT_EQ(saved.size(), 3000u);
    std::memcpy(r.bytes, saved.data(), 3000);
    EXPECT_EQ(r.GetInt(OptLeg::kProductInfo), 0x8ED1);
    EXPECT_EQ(r.GetInt(OptLeg::kLocale), 1031);
}

}  // namespace

}  // namespace OptFileTest
