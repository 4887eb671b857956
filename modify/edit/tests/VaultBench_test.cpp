// The vault's bench and the scene log: a Join case written, loaded back as a
// group and replayed identical; a changed stored result and a case whose
// folder went; the load of an empty path; group and case selection; the
// scene log of an empty model and of points with texture runs.

#include "modify/edit/VaultBench.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "foundation/tests/SystemTestTmp.h"
#include "geometry/mesh/nurbs/NurbsLog.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/edit/JoinNurbs.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"

namespace VaultBenchTest {

namespace {

namespace fs = std::filesystem;
using namespace edittest;

// The logs go to the current folder: a test runs in its temporary one.
struct InFolder {
    // Stays empty when the current folder cannot be read; the destructor then changes nothing.
    std::string old;
    explicit InFolder(const std::string& dir) {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            old = buf;
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    // The tests declare this object after their temporary folder. Destruction runs in reverse, so
    // the process has left that folder before the object that stands for it goes.
    ~InFolder() {
        if (!old.empty()) {
            EXPECT_EQ(chdir(old.c_str()), 0);
        }
    }
};

// The services are handed to g_sys, so nothing is deleted here and sys must not be used once
// ResetObj has run.
struct SysGuard {
    TestSysIO* sys = new TestSysIO;
    SysGuard() { g_sys.MoveObj(sys); }
    ~SysGuard() { g_sys.ResetObj(); }
};

// The lines after the time-stamped version line.
std::string Body(const std::string& text) {
    const size_t at = text.find('\n');
    // Without a line break the result is empty, and so it is for a log holding only the version
    // line: "v\nA\n" gives "A\n", "v\n" gives "".
    return at == std::string::npos ? "" : text.substr(at + 1);
}

// The bench is one object for the whole process. Clearing it on both sides of a test keeps groups
// and selections from reaching the next one.
class VaultBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
        VaultBench::Get().Clear();
    }
    void TearDown() override { VaultBench::Get().Clear(); }
};

// Two crossing lines joined: the case the Join writes.
std::unique_ptr<VaultObj> JoinCase() {
    Nurbs<double> m;
    AddCrossingLines(m);
    m.AllocPntTopo();
    JoinOpt opt;
    JoinNurbs<double> op(m, opt);
    // The result is null if Vault gives something other than a VaultObj, which the caller checks.
    // The record is used after m and op are gone, so it may not depend on either.
    return std::unique_ptr<VaultObj>(const_cast<VaultObj*>(dynamic_cast<const VaultObj*>(op.Vault())));
}

const char* const kBar = "=======================================================================";

}  // namespace

TEST_F(VaultBenchTest, AJoinCaseWrittenAndLoadedBackReplaysIdentical) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    SysGuard sys;
    // The bench names its logs without a folder, so this has to come before the first Load;
    // otherwise the reads below would look in the wrong place.
    InFolder here(tmp / "");
    std::unique_ptr<VaultObj> rec = JoinCase();
    ASSERT_NE(rec, nullptr);
    const std::string root = tmp / "vault";
    ASSERT_EQ(rec->SaveCase(VaultCasePath(root.c_str(), rec->classKey, "cross").c_str()),
              VaultObj::SaveResult::kSaved);
    // The operation's cell name becomes the group folder and the case name the folder under it.
    // Load turns these two levels into a group and its case.
    ASSERT_TRUE(fs::is_directory(root + "/JOINNURBD/cross"));

    VaultBench& b = VaultBench::Get();
    std::string why;
    ASSERT_TRUE(b.Load(root.c_str(), why)) << why;
    ASSERT_EQ(b.groups.Count(), 1);
    EXPECT_EQ(b.groups[0]->Name(), "JOINNURBD");
    // Load leaves the first case selected, so TestObject further down needs no selection call.
    ASSERT_NE(b.Case(), nullptr);
    EXPECT_EQ(Body(SystemTestTmp::Read(tmp / "ValutLoad.log")),
              "LOAD vault groups:\nGroup: JOINNURBD\nLoaded: Opt Sel SceneIn SceneOut \tVault Name: cross\n");

    b.TestObject();
    const std::string sep(67, '-');
    EXPECT_EQ(Body(SystemTestTmp::Read(tmp / "ValutTest.log")),
              sep + "\nTEST object:\n" + sep + "\nIdentical ALL  obj_OK\tOBJ : cross\n");

    // A stored result of other structure: not identical, with its detail.
    VaultObj* c = b.Case();
    // Changes the stored result in memory only; the files on disk keep the old one. One curve more
    // than the replay makes is reported as elem_cnt_diff.
    AddCur(*c->sceneOut.GetM(), {0, 1});
    b.TestAll();
    const std::string all = Body(SystemTestTmp::Read(tmp / "ValutTest.log"));
    EXPECT_NE(all.find("TEST GROUP : JOINNURBD\nNot-Identical:  elem_cnt_diff obj_OK\tOBJ : cross\n"),
              std::string::npos)
        << all;
    // TestAll closes with totals over its cases, which TestObject does not write.
    EXPECT_NE(all.find("Identical\t\t: 0\nNot-Identical  : 1\n"), std::string::npos) << all;

    // Rewriting the stored result with the replayed one makes it pass
    // after the next load.
    ASSERT_TRUE(c->WriteSceneOut(c->casePath.c_str()));
    // c points into the groups of the earlier load and must not be used from here on. Reading back
    // from disk also drops the curve added above.
    ASSERT_TRUE(b.Load(root.c_str(), why));
    b.TestAll();
    EXPECT_NE(Body(SystemTestTmp::Read(tmp / "ValutTest.log")).find("Identical\t\t: 1\nNot-Identical  : 0\n"),
              std::string::npos);

    // A case folder removed since the load is left out.
    fs::remove_all(root + "/JOINNURBD/cross");
    // There is no new Load here: the bench still lists the case, finds its folder gone and counts
    // it on neither side.
    b.TestAll();
    EXPECT_NE(Body(SystemTestTmp::Read(tmp / "ValutTest.log")).find("Identical\t\t: 0\nNot-Identical  : 0\n"),
              std::string::npos);
}

TEST_F(VaultBenchTest, LoadOfAnEmptyOrMissingPathListsNothing) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    InFolder here(tmp / "");
    VaultBench& b = VaultBench::Get();
    std::string why;
    // Both paths count as success with no groups. The second pass also shows that each Load starts
    // its log anew, since the header stands there only once.
    for (const std::string& root : {std::string(), tmp / "missing"}) {
        EXPECT_TRUE(b.Load(root.c_str(), why));
        EXPECT_EQ(b.groups.Count(), 0);
        EXPECT_EQ(Body(SystemTestTmp::Read(tmp / "ValutLoad.log")), "LOAD vault groups:\n");
    }
    // Nothing selected: the test log is started all the same.
    b.TestObject();
    // Body gives an empty text here because no case line follows the version line.
    EXPECT_EQ(Body(SystemTestTmp::Read(tmp / "ValutTest.log")), "");
}

// The groups are built in memory, so only the selection is at work. Valid indices are 0 and 1 for
// groups, 0 to 2 for cases.
TEST_F(VaultBenchTest, SelectionsOutOfRangeFallBackToTheFirst) {
    VaultBench& b = VaultBench::Get();
    for (int g = 0; g < 2; ++g) {
        auto* grp = new VaultGroup;
        grp->path = "/v/G" + std::to_string(g);
        for (int k = 0; k < 3; ++k)
            grp->cases.Add(new VaultObj, 3);
        b.groups.Add(grp, 2);
    }
    b.SelectGroup(1);
    b.SelectCase(2);
    EXPECT_EQ(b.Case(), b.groups[1]->cases[2]);
    // One past the last case falls back to case 0; it does not stay on case 2.
    b.SelectCase(3);
    EXPECT_EQ(b.obj, 0);
    b.SelectCase(2);
    // Case 2 was chosen again just before, so the check on obj shows that changing the group also
    // resets the case.
    b.SelectGroup(5);
    EXPECT_EQ(b.group, 0);
    EXPECT_EQ(b.obj, 0);
    b.SelectGroup(-1);
    EXPECT_EQ(b.group, 0);
}

TEST_F(VaultBenchTest, SceneLogOfAnEmptyModelHoldsTheVersionLineAndFourHeaders) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    InFolder here(tmp / "");
    Nurbs<double> m;
    ASSERT_TRUE(VaultSceneLog(&m, "scene"));
    // A null model is refused before a file is made, as the next check shows.
    EXPECT_FALSE(VaultSceneLog(nullptr, "none"));
    EXPECT_FALSE(fs::exists(tmp / "none.log"));
    const std::string text = SystemTestTmp::Read(tmp / "scene.log");
    const std::string bar = std::string(kBar) + "\n";
    auto banner = [&](const char* t) { return "\n" + bar + t + "\n" + bar + "\n"; };
    // An empty model still gets its four headers; only the points header is followed by a rule of
    // dashes.
    EXPECT_EQ(Body(text),
              banner("    Points Points Points Points Points Points Points Points Points     ") +
                  std::string(54, '-') + "\n" +
                  banner("    Elements Elements Elements Elements Elements Elements Elements     ") +
                  banner("    UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps    ") +
                  banner("      Materials Materials Materials Materials Materials Materials      "));
    EXPECT_NE(text.find("Stavora version: 2025.2031\n"), std::string::npos);
    // Started anew each time.
    ASSERT_TRUE(VaultSceneLog(&m, "scene"));
    const std::string again = SystemTestTmp::Read(tmp / "scene.log");
    // The version line carries a time stamp that may differ between two runs, so only the text
    // after it is compared.
    EXPECT_EQ(Body(again), Body(text));
    // The first and the last match are the same place, so the line stands once; appending to the
    // old log would give two.
    EXPECT_EQ(again.find("Stavora version"), again.rfind("Stavora version"));
}

TEST_F(VaultBenchTest, SceneLogListsPointsTextureRunsAndElements) {
    SystemTestTmp tmp;
    ASSERT_TRUE(tmp.Ok());
    InFolder here(tmp / "");
    Nurbs<double> m;
    const int a = AddPnt(m, V(1, 2, 3)), b = AddPnt(m, V(4, 5, 6)), c = AddPnt(m, V(4, 6, 6)),
              d = AddPnt(m, V(1, 6, 3));
    // Start 0 and count 2: the point owns entries 0 and 1 of uvs, which the next two lines add in
    // that order. The log shows this as "cuv 0(2)".
    m.pnts.pnts[b].uv = Interval(0, 2);
    m.pnts.uvs.Add(PntUv<double>{0, 0.25, 0.5}, 2);
    m.pnts.uvs.Add(PntUv<double>{1, 1, 0}, 2);
    // The curve becomes element 0 and the quad element 1, the numbers the expected lines carry.
    AddCur(m, {a, b});
    AddQuad(m, a, b, c, d);
    // The name is listed in the materials section although no element uses it; the quad still
    // shows Mat:-1.
    m.matNames.Add(new DynamicString<char>("Wood"), 1);
    NurbsLog(m, "scene");
    const std::string text = SystemTestTmp::Read(tmp / "scene.log");
    // Each text is searched for on its own, so the order of the sections is not tested. Within a
    // text the order counts: the texture run of point 1 has to stand between points 1 and 2.
    for (const char* line :
         {"Pnt 0 pos[1.00, 2.00, 3.00]\nPnt 1 pos[4.00, 5.00, 6.00]\nPnt 1\tcuv 0(2)\nPnt 2 pos",
          "Uv 0\t- MapI 0 [0.25, 0.50]\nUv 1\t- MapI 1 [1.00, 0.00]\n", "Cur 0,\nLSEG Id ",
          "Pnt [0 1]\nP    <1.00,2.00,3.00> <4.00,5.00,6.00>\n", "Quad 1 pnt[0, 1, 2, 3]\tMat:-1\n",
          "Quad 1 duv[", "\n0 Wood\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("Pnt 0\tcuv"), std::string::npos) << "a point without texture runs has one line";
    EXPECT_NE(text.find(std::string(70, '-') + "\nCur 0,"), std::string::npos);
}

}  // namespace VaultBenchTest
