// The vault record: its 44-byte header byte for byte, every truncation and
// random damage refused with the record kept, the 36-byte header of older
// data, the case path and the names a case may take, a case folder written
// and read back, an existing folder kept when the user cancels, a failed
// write reported, and a replay that builds only edit operations.

#include "modify/edit/VaultObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/ValueCells.h"
#include "data_structures/cell/tests/StoredCellChecks.h"
#include "foundation/system/tests/SystemTestSysIO.h"
#include "foundation/tests/SystemTestTmp.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"

namespace VaultObjTest {

namespace {

namespace fs = std::filesystem;

void FillHeader(VaultObj& v) {
    v.reserved = 0;
    v.tol = double(float(1e-5));
    v.classKey = 0x1122334455667788ull;
    v.optKey = 0x0102030405060708ull;
    v.selKey = 0xA0B0C0D0E0F00010ull;
    v.outSelKey = 0x7766554433221100ull;
}

std::vector<uint8_t> HeaderBytes() {
    std::vector<uint8_t> b;
    auto put = [&](const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    };
    VaultObj v;
    FillHeader(v);
    const int32_t r = 0;
    put(&r, 4);
    put(&v.tol, 8);
    for (uint64_t k : {v.classKey, v.optKey, v.selKey, v.outSelKey})
        put(&k, 8);
    return b;
}

// Installs services that answer the overwrite question, for one test.
struct SysGuard {
    TestSysIO* sys = new TestSysIO;
    SysGuard() { g_sys.MoveObj(sys); }
    ~SysGuard() { g_sys.ResetObj(); }
};

class VaultObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

}  // namespace

TEST_F(VaultObjTest, HeaderIsFortyFourBytesAndReadsBack) {
    VaultObj v;
    FillHeader(v);
    EXPECT_EQ(storedcell::Write(v), HeaderBytes());
    EXPECT_EQ(v.DataVer(), 2020.0);
    EXPECT_STREQ(v.CellName(), "VaultObj");
    VaultObj back;
    ASSERT_TRUE(storedcell::Read(back, HeaderBytes(), 2020.0));
    EXPECT_TRUE(back.IsEqual(v));
    storedcell::ExpectTruncationsRefused<VaultObj>(FillHeader, 2020.0);
    storedcell::ExpectDamageHandled<VaultObj>(FillHeader, 2020.0, 44u, 500);
}

// Before version 2018.4 the header has no output selection key: 36 bytes
// are read and the key is 0; from 2018.4 on all 44.
TEST_F(VaultObjTest, A2018_3RecordReadsThirtySixBytes) {
    std::vector<uint8_t> b = HeaderBytes();
    b.resize(36);
    VaultObj v;
    ASSERT_TRUE(storedcell::Read(v, b, 2018.3));
    EXPECT_EQ(v.outSelKey, 0u);
    EXPECT_EQ(v.selKey, 0xA0B0C0D0E0F00010ull);
    VaultObj newer;
    EXPECT_FALSE(storedcell::Read(newer, b, 2018.4));
    ASSERT_TRUE(storedcell::Read(newer, HeaderBytes(), 2018.4));
    EXPECT_EQ(newer.outSelKey, 0x7766554433221100ull);
}

// Exactly one "/" between the root, the operation's cell name and the case.
TEST_F(VaultObjTest, CasePathJoinsWithOneSeparator) {
    const uint64_t key = EtpNurbs<double>::kCellKey;
    EXPECT_EQ(VaultCasePath("root", key, "Case"), "root/ETPNURBD/Case");
    EXPECT_EQ(VaultCasePath("root/", key, "Case"), "root/ETPNURBD/Case");
    EXPECT_EQ(VaultCasePath("", key, "x"), "ETPNURBD/x");
    EXPECT_EQ(VaultCasePath("root", 0x1234, "x"), "root/x");
}

TEST_F(VaultObjTest, CaseNamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"", "a/b", "a\\b", "..", "../up", "x..y", ".", "tab\there"})
        EXPECT_NE(VaultCaseNameError(bad), nullptr) << bad;
    EXPECT_NE(VaultCaseNameError(nullptr), nullptr);
    for (const char* good : {"Case", "case 1", "a.b", "\xc3\x84pfel"})
        EXPECT_EQ(VaultCaseNameError(good), nullptr) << good;
}

// A record with options, a selection and both models written and read back;
// the files of the parts it does not hold are not written.
TEST_F(VaultObjTest, CaseFolderWrittenAndReadBack) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    SysGuard sys;
    auto* in = new Nurbs<double>;
    nurbsmodeltest::FillFourKinds(*in);
    auto* out = new Nurbs<double>;
    nurbsmodeltest::FillFourKinds(*out);
    auto* o = new IntCell;
    o->m_val = 7;
    auto* s = new DArEtpCell;
    s->m_arr.Add(EdgTopo{1, 0, 2}, 1);
    const VaultObj rec(0.5, EtpNurbs<double>::kCellKey, o, s, nullptr, in, out);
    const std::string folder = tmp / "vault/ETPNURBD/one";
    ASSERT_EQ(rec.SaveCase(folder.c_str()), VaultObj::SaveResult::kSaved);
    EXPECT_TRUE(sys.sys->log.empty()) << "a new folder is not asked about";
    for (const char* f : {kVaultObjFile, kVaultOptFile, kVaultSelFile, kVaultSceneInFile, kVaultSceneOutFile})
        EXPECT_TRUE(fs::exists(folder + "/" + f)) << f;
    EXPECT_FALSE(fs::exists(folder + "/" + kVaultSelOutFile));

    const std::string log = tmp / "ValutLoad.log";
    VaultObj back;
    back.LoadCase(folder.c_str(), log.c_str());
    EXPECT_TRUE(back.IsEqual(rec));
    EXPECT_EQ(back.casePath, folder);
    ASSERT_FALSE(back.opt.IsNull());
    EXPECT_TRUE(back.opt->IsEqual(*rec.opt));
    ASSERT_FALSE(back.sel.IsNull());
    EXPECT_TRUE(back.sel->IsEqual(*rec.sel));
    EXPECT_TRUE(back.outSel.IsNull());
    ASSERT_FALSE(back.sceneIn.IsNull());
    ASSERT_FALSE(back.sceneOut.IsNull());
    EXPECT_EQ(storedcell::Write(*back.sceneOut), storedcell::Write(*rec.sceneOut));
    EXPECT_EQ(SystemTestTmp::Read(log), "Loaded: Opt Sel SceneIn SceneOut \tVault Name: one\n");

    // Saving again asks; Cancel keeps the folder as it is, OK rewrites.
    sys.sys->ok_cancel = 0;
    EXPECT_EQ(rec.SaveCase(folder.c_str()), VaultObj::SaveResult::kDeclined);
    ASSERT_EQ(sys.sys->log.size(), 1u);
    EXPECT_EQ(sys.sys->log[0], "okcancel:Vault path already exit. Override?|" + folder);
    sys.sys->ok_cancel = 1;
    EXPECT_EQ(rec.SaveCase(folder.c_str()), VaultObj::SaveResult::kSaved);
}

// A file standing where the folder goes, or on its way, is a failed save,
// not a success.
TEST_F(VaultObjTest, FailedWritesAreReported) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    SysGuard sys;
    const VaultObj rec(0.5, EtpNurbs<double>::kCellKey, nullptr, nullptr, nullptr, nullptr,
                       new Nurbs<double>);
    SystemTestTmp::Write(tmp / "file", "x");
    EXPECT_EQ(rec.SaveCase((tmp / "file").c_str()), VaultObj::SaveResult::kFailed);
    EXPECT_EQ(rec.SaveCase((tmp / "file/below").c_str()), VaultObj::SaveResult::kFailed);
    EXPECT_EQ(rec.SaveCase(""), VaultObj::SaveResult::kFailed);
}

// A case folder whose files are missing or damaged loads what it can; the
// "Loaded:" line names only what was kept.
TEST_F(VaultObjTest, DamagedFilesLeaveTheirPartsEmpty) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    SysGuard sys;
    auto* in = new Nurbs<double>;
    nurbsmodeltest::FillFourKinds(*in);
    const VaultObj rec(0.5, EtpNurbs<double>::kCellKey, new IntCell, nullptr, nullptr, in, nullptr);
    const std::string folder = tmp / "case";
    ASSERT_EQ(rec.SaveCase(folder.c_str()), VaultObj::SaveResult::kSaved);
    SystemTestTmp::Write(folder + "/" + kVaultSceneInFile, "garbage");
    fs::remove(folder + "/" + kVaultObjFile);
    const std::string log = tmp / "load.log";
    VaultObj back;
    back.LoadCase(folder.c_str(), log.c_str());
    EXPECT_EQ(back.classKey, 0u);
    EXPECT_TRUE(back.opt.IsNull()) << "no header, no option key";
    EXPECT_TRUE(back.sceneIn.IsNull());
    EXPECT_EQ(SystemTestTmp::Read(log), "Loaded: \tVault Name: case\n");
}

// Only classes deriving from the edit operations' base are built from a
// stored key; any other key, known or not, compares nothing.
TEST_F(VaultObjTest, ReplayBuildsOnlyEditOperations) {
    for (uint64_t key : {IntCell::kCellKey, VaultObj::kCellKey, uint64_t(0x1234), uint64_t(0)}) {
        VaultObj v;
        v.classKey = key;
        v.sceneIn.MoveObj(new Nurbs<double>);
        v.sceneOut.MoveObj(new Nurbs<double>);
        const VaultTestResult r = v.Test();
        EXPECT_EQ(r.code, -1) << key;
        EXPECT_TRUE(v.replayed.IsNull()) << key;
    }
    // The plain edge operation makes an empty result, which equals an empty
    // stored model.
    VaultObj v;
    v.classKey = EtpNurbs<double>::kCellKey;
    v.sceneIn.MoveObj(new Nurbs<double>);
    v.sceneOut.MoveObj(new Nurbs<double>);
    const VaultTestResult r = v.Test();
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.IsDifferent());
    ASSERT_NE(v.Replayed(), nullptr);
}

}  // namespace VaultObjTest
