// The Instance Manager: the quarter turn and mirrors of an instance within
// its footprint, its exchange for another file by kind, the panel's buttons
// and rows, and builds over a small host mesh that replace the selected
// instance polygons only when the chosen file reads.

#include "servers/library/InstManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"

namespace InstManagerTest {

using V = Vec3<double>;

ShpInst Placed(const V& o, const V& i, const V& j, const V& size) {
    CSys<double> cs;
    cs.O = o;
    cs.I = i;
    cs.J = j;
    cs.K = i.Cross(j);
    ShpInst s(cs);
    s.size = size;
    return s;
}

void ExpectNear(const V& a, const V& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-12) << what;
    EXPECT_NEAR(a.y, b.y, 1e-12) << what;
    EXPECT_NEAR(a.z, b.z, 1e-12) << what;
}

// The footprint's four corners, as a set of rounded points.
std::set<std::vector<long long>> Footprint(const ShpInst& s) {
    std::set<std::vector<long long>> out;
    for (const V& p : {s.cs.O, s.cs.O + s.cs.I * s.size.x, s.cs.O + s.cs.J * s.size.y,
                       s.cs.O + s.cs.I * s.size.x + s.cs.J * s.size.y})
        out.insert({std::llround(p.x * 1e9), std::llround(p.y * 1e9), std::llround(p.z * 1e9)});
    return out;
}

TEST(InstTurn, QuarterTurnsAndMirrorsKeepTheFootprint) {
    struct Case {
        int rotations;
        bool flipH, flipV;
        V o, i, j, size;
    };
    const V h(0, 0, 3);
    const Case cases[] = {
        {1, false, false, V(2, 0, 0), V(0, 1, 0), V(-1, 0, 0), V(1, 2, 3)},
        {4, false, false, V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(2, 1, 3)},
        {0, true, false, V(2, 0, 0), V(-1, 0, 0), V(0, 1, 0), V(2, 1, 3)},
        {0, false, true, V(0, 1, 0), V(1, 0, 0), V(0, -1, 0), V(2, 1, 3)},
        {-3, false, false, V(2, 0, 0), V(0, 1, 0), V(-1, 0, 0), V(1, 2, 3)},
    };
    for (const Case& c : cases) {
        ShpInst s = Placed(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(2, 1, 3));
        TurnInstance(s, c.rotations, c.flipH, c.flipV);
        ExpectNear(s.cs.O, c.o, "O");
        ExpectNear(s.cs.I, c.i, "I");
        ExpectNear(s.cs.J, c.j, "J");
        ExpectNear(s.size, c.size, "size");
    }

    // Random frames: every combination covers the same footprint.
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> u(-5, 5), len(0.01, 4);
    for (int n = 0; n < 50; ++n) {
        const double a = u(rng), ox = u(rng), oy = u(rng), oz = u(rng), sx = len(rng), sy = len(rng);
        const V i(std::cos(a), std::sin(a), 0), j(-std::sin(a), std::cos(a), 0);
        const ShpInst base = Placed(V(ox, oy, oz), i, j, V(sx, sy, 1));
        const int rot = n % 4;
        const bool fh = (n / 4) % 2 != 0, fv = (n / 8) % 2 != 0;
        ShpInst s(base);
        TurnInstance(s, rot, fh, fv);
        EXPECT_EQ(Footprint(s), Footprint(base)) << n;
        ExpectNear(s.cs.K, base.cs.K, "K stays");
    }
}

class InstManager : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/instmanager/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_root);
        // Two columns (kind 6): a slim one and a wide one.
        libfix::PutLibFile(m_root, 6, "Round", "slim.s3d",
                           libfix::S3dText(libfix::UnitBox(V(0.2, 0.2, 2.5))));
        libfix::PutLibFile(m_root, 6, "Round", "wide.s3d",
                           libfix::S3dText(libfix::UnitBox(V(0.6, 0.4, 3.0))));
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(m_root.c_str());
        // The column library is the chosen one.
        g_opt_leg.GetM()->SetInt(kInstManagerSlotIndex, 3);
    }
    void Activate() { m_rec = &ToolRecordTest::Activate<st_InstManagerData>(Activate_InstManager); }
    st_InstManagerData& R() { return *m_rec; }
    const char* Build() { return LastRec().build(m_rec, mesh.Op()); }
    // A selected column instance at o: I along x, K up the host's y.
    st_GCorePolygon* Column(const V& o, const char* part, bool selected = true) {
        const V size(0.2, 0.2, 2.5);
        st_GCorePolygon* p = mesh.AddPol(
            HOST_ID_SHP3, {mesh.AddPnt(o.x, o.y, o.z), mesh.AddPnt(o.x + size.x, o.y, o.z),
                           mesh.AddPnt(o.x, o.y, o.z + size.y), mesh.AddPnt(o.x, o.y + size.z, o.z)});
        mesh.SetTag(p, HOST_ID_SLIB, "6");
        mesh.SetTag(p, HOST_ID_SDIR, "Round");
        mesh.SetTag(p, HOST_ID_PART, part);
        mesh.Select(p, selected);
        return p;
    }
    std::vector<st_GCorePolygon*> Live(const char* part) const {
        std::vector<st_GCorePolygon*> out;
        for (st_GCorePolygon* p : mesh.Pols()) {
            const std::string* t = mesh.Tag(p, HOST_ID_PART);
            if (mesh.PolOf(p)->type == HOST_ID_SHP3 && t && *t == part)
                out.push_back(p);
        }
        return out;
    }
    int FileIndex(const char* name) {
        for (int i = 0; i < R().lib->PresetCount(); ++i)
            if (std::string(R().lib->PresetName(i)) == name)
                return i;
        return -1;
    }
    V Corner(st_GCorePolygon* p, int k) const {
        const auto* q = mesh.PntOf(mesh.PolOf(p)->pnts[size_t(k)]);
        return V(q->pos[0], q->pos[1], q->pos[2]);
    }

    std::string m_root;
    st_InstManagerData* m_rec = nullptr;
};

TEST_F(InstManager, ActivationOffersTheSevenLibrariesAndTheButtonsCount) {
    Activate();
    ASSERT_NE(R().lib.Get(), nullptr);
    EXPECT_EQ(R().SlotIndex(), 3);
    EXPECT_EQ(R().lib->Kind(), 6);
    EXPECT_EQ(R().lib->PresetCount(), 2);
    // The panel: "Lib Type" is the slot, "preview rows" 0 and 1 store 1.
    ASSERT_NE(Funcs().panel, nullptr);
    Funcs().panel(m_rec);
    const int* type = static_cast<const int*>(GetInstManager(m_rec, 0x8010));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(*type, 3);
    for (const auto& [in, stored] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}}) {
        int v = in;
        EXPECT_EQ(SetInstManager(m_rec, 0x8530, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(R().lib->Current()->rows, stored) << in;
    }
    int window = 7;
    EXPECT_EQ(SetInstManager(m_rec, 0x8010, &window), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(R().SlotIndex(), 0) << "seven libraries, modulo";
    EXPECT_EQ(R().lib->Kind(), 3);
    EXPECT_EQ(g_opt_leg.Get()->GetInt(kInstManagerSlotIndex), 0) << "stored in the record";
}

TEST_F(InstManager, ABuildTurnsAndRetargetsTheSelectedInstancesOnly) {
    Column(V(1, 0, 0), "slim.s3d");
    Column(V(5, 0, 0), "slim.s3d", false);
    Activate();
    // The first build re-targets the browser to the instance's file and
    // rewrites it unchanged.
    ASSERT_EQ(Build(), nullptr);
    EXPECT_EQ(R().lib->PresetIndex(), FileIndex("slim.s3d"));
    ASSERT_EQ(Live("slim.s3d").size(), 2u);
    // The host redoes a tool's builds from the mesh it started with: here
    // the rewritten instance is selected again.
    for (st_GCorePolygon* p : Live("slim.s3d"))
        if (Corner(p, 0).x < 2)
            mesh.Select(p, true);

    // "Rotate 90" four times comes back to 0, each press asking a build.
    for (int k = 1; k <= 5; ++k) {
        R().testCode = HOST_TOOL_TEST_NOTHING;
        R().Rotate90();
        EXPECT_EQ(R().rotations, k % 4);
        EXPECT_EQ(R().testCode, HOST_TOOL_TEST_UPDATE);
    }
    int wideFile = FileIndex("wide.s3d");
    EXPECT_EQ(SetInstManager(m_rec, 0x8512, &wideFile), HOST_XSET_REFRESH_ALL);
    ASSERT_EQ(Build(), nullptr);
    const std::vector<st_GCorePolygon*> wide = Live("wide.s3d");
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(Live("slim.s3d").size(), 1u) << "the unselected one stays";
    // Turned a quarter within its footprint (O moved by 0.2 along x, I
    // along the host's z), the column file's width and height taken.
    ExpectNear(Corner(wide[0], 0), V(1.2, 0, 0), "O");
    ExpectNear(Corner(wide[0], 1), V(1.2, 0, 0.6), "O + I width");
    ExpectNear(Corner(wide[0], 3), V(1.2, 3.0, 0), "O + K height");
}

TEST_F(InstManager, NothingGoesWhenTheChosenFileDoesNotRead) {
    libfix::PutLibFile(m_root, 6, "Round", "broken.s3d", "not a shape");
    Column(V(0, 0, 0), "slim.s3d");
    Activate();
    ASSERT_EQ(Build(), nullptr);
    R().lib->SetPresetIndex(FileIndex("broken.s3d"));
    R().rotations = 2;
    R().testCode = HOST_TOOL_TEST_UPDATE;
    ASSERT_EQ(Build(), nullptr);
    const std::vector<st_GCorePolygon*> left = Live("slim.s3d");
    ASSERT_EQ(left.size(), 1u);
    ExpectNear(Corner(left[0], 0), V(0, 0, 0), "unchanged");
    EXPECT_TRUE(Live("broken.s3d").empty());
}

}  // namespace InstManagerTest
