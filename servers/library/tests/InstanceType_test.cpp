// The "SHP3" polygon type over a stand-in access: a polygon shows its
// shape placed as its vertices and tags say, its nested instances left
// out; the mesh is kept until the placement or "PART" changes; what cannot
// be shown shows nothing; an update drops what was not asked for.

#include "servers/library/InstanceType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/mesh/tests/FakeTypeAccess.h"
#include "library/tests/LibFixtures.h"
#include "options/GlobalOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace InstanceTypeTest {

using namespace fake_type_access;
using V = Vec3<double>;

// Each test places polygons in a fake mesh access and asks the cache for their meshes, with the
// shapes read from a small library written to disk in SetUp. The option scopes are declared before
// the cache, so they are there when SetUp stores the library path and are destroyed after the
// cache.
class InstanceTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable and an empty one both fall back to /tmp. The test's name ends the
        // path, so tests do not share files, and what an earlier run left there is removed before
        // anything is written.
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/instancetype/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_root);
        // A chair of one box holding a cushion instance, and a window.
        libfix::S3dDesc chair = libfix::UnitBox(V(0.5, 0.5, 0.9));
        // The chair refers to the cushion by kind, folder and part. The cushion's file is written
        // too, so its absence from the mesh cannot come from a file that failed to read.
        libfix::S3dInst cushion;
        cushion.kind = 9;
        cushion.folder = "Chairs";
        cushion.part = "cushion.s3d";
        cushion.scale = V(0.5, 0.5, 0.5);
        chair.instances = {cushion};
        ASSERT_FALSE(libfix::PutLibFile(m_root, 9, "Chairs", "chair.s3d", libfix::S3dText(chair)).empty());
        ASSERT_FALSE(libfix::PutLibFile(m_root, 9, "Chairs", "cushion.s3d",
                                        libfix::S3dText(libfix::UnitBox(V(1, 1, 1))))
                         .empty());
        // The window has the chair's folder and part name but kind 3, so only the SLIB tag tells
        // the two files apart.
        libfix::S3dDesc window = libfix::UnitBox(V(1, 1, 0.2));
        window.boxes[0].lo.z = -1;
        window.boxes[0].hi.z = 0;
        ASSERT_FALSE(libfix::PutLibFile(m_root, 3, "Chairs", "chair.s3d", libfix::S3dText(window)).empty());
        SetRoot(m_root.c_str());
    }
    static void SetRoot(const char* root) {
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(root);
    }
    // An instance polygon: origin, size along upright axes (K up the host's
    // Y), and its tags.
    st_GCorePolygon* Inst(const V& o, const V& size, const char* slib = "9", const char* dir = "Chairs",
                          const char* part = "chair.s3d") {
        // The vertex order carries the placement: origin, then the ends of I, J and K. With o =
        // (1, 0, 2) and size (0.5, 0.5, 0.9) they are (1, 0, 2), (1.5, 0, 2), (1, 0, 2.5) and (1,
        // 0.9, 2). A null tag argument leaves that tag off the polygon.
        st_GCorePolygon* p =
            m_access.AddPolygon({o, o + V(size.x, 0, 0), o + V(0, 0, size.y), o + V(0, size.z, 0)});
        if (dir)
            m_access.SetPolTag(p, HOST_ID_SDIR, dir);
        if (part)
            m_access.SetPolTag(p, HOST_ID_PART, part);
        if (slib)
            m_access.SetPolTag(p, HOST_ID_SLIB, slib);
        return p;
    }
    const LWMesh* Mesh(st_GCorePolygon* p) { return m_cache.GetBufferedInstMesh(m_access.Access(), p); }

    fwtest::ScopedOptTree m_tree;
    fwtest::ScopedOptLeg m_leg;
    std::string m_root;
    FakeTypeAccess m_access;
    InstancesContainer m_cache;
};

TEST_F(InstanceTypeTest, APolygonShowsItsShapePlacedWithoutItsNestedInstances) {
    st_GCorePolygon* p = Inst(V(1, 0, 2), V(0.5, 0.5, 0.9));
    const LWMesh* m = Mesh(p);
    ASSERT_NE(m, nullptr);
    // One box of six quads: twelve triangles of their own points, 24 edges;
    // the cushion is not drawn.
    EXPECT_EQ(m->triCount, 12);
    // Points are not shared: 6 quads x 2 triangles x 3 corners = 36, and 3 coordinates each make
    // 108. Edges are counted per quad, 6 x 4 = 24, so neighbouring quads each bring their own.
    EXPECT_EQ(m->pntCount, 36);
    ASSERT_EQ(m->indices.Count(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(m->indices[i], i);
    EXPECT_EQ(m->positions.Count(), 108);
    EXPECT_EQ(m->normals.Count(), 108);
    EXPECT_EQ(m->edgeStarts.Count(), 24);
    EXPECT_EQ(m->edgeEnds.Count(), 24);
    Box3<double> box;
    for (int i = 0; i < 36; ++i)
        box += V(m->positions[3 * i], m->positions[3 * i + 1], m->positions[3 * i + 2]);
    EXPECT_NEAR(box.min.x, 1, 1e-6);
    EXPECT_NEAR(box.max.x, 1.5, 1e-6);
    EXPECT_NEAR(box.max.y, 0.9, 1e-6);
    EXPECT_NEAR(box.max.z, 2.5, 1e-6);
    // The normals are unit, three alike per triangle.
    for (int t = 0; t < 12; ++t) {
        // A triangle takes nine floats, three per corner, so 9 * t starts its first normal and 9 *
        // t + 3 its second.
        const V n(m->normals[9 * t], m->normals[9 * t + 1], m->normals[9 * t + 2]);
        EXPECT_NEAR(n.Length(), 1, 1e-6);
        EXPECT_EQ(m->normals[9 * t + 3], m->normals[9 * t]);
    }
    EXPECT_STREQ(m->partName.GetString(), "chair.s3d");
    // The reference holds the placement's vertices one after another: index 3 is the x of the
    // second, 1 + 0.5, and index 11 the z of the fourth, 2. Both are exact as floats, so equality
    // is fair.
    EXPECT_EQ(m->reference[3], 1.5f);
    EXPECT_EQ(m->reference[11], 2.f);
}

TEST_F(InstanceTypeTest, TheMeshIsKeptUntilThePlacementOrThePartChanges) {
    st_GCorePolygon* p = Inst(V(0, 0, 0), V(1, 1, 1));
    const LWMesh* a = Mesh(p);
    ASSERT_NE(a, nullptr);
    // Comparing pointers shows that the second request was answered from the cache and not by an
    // equal mesh built anew.
    EXPECT_EQ(Mesh(p), a) << "two displays, one mesh";
    // Another folder alone does not rebuild it.
    m_access.SetPolTag(p, HOST_ID_SDIR, "Elsewhere");
    EXPECT_EQ(Mesh(p), a);
    EXPECT_TRUE(InstancesContainer::CheckMeshValidity(m_access.Access(), p, a));
    // Moving a placement vertex does.
    m_access.SetPolTag(p, HOST_ID_SDIR, "Chairs");
    // Point 1 is the end of I, so the shape becomes two units wide while its origin stays.
    m_access.MovePoint(p, 1, V(2, 0, 0));
    // This is the last use of a: the next request may replace the mesh it points to.
    EXPECT_FALSE(InstancesContainer::CheckMeshValidity(m_access.Access(), p, a));
    const LWMesh* b = Mesh(p);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->reference[3], 2.f);
    // So does another part: one that does not read shows nothing, and is
    // not read again until it changes.
    m_access.SetPolTag(p, HOST_ID_PART, "gone.s3d");
    EXPECT_EQ(Mesh(p), nullptr);
    EXPECT_EQ(Mesh(p), nullptr);
    // Still one entry after three states of the polygon. A rebuild replaces the polygon's entry,
    // and a part that fails to read keeps one as well, which is what spares the second read.
    EXPECT_EQ(m_cache.Count(), 1);
}

TEST_F(InstanceTypeTest, WhatCannotBeShownShowsNothing) {
    // Each case spoils one tag and leaves the others good, so a null mesh can only come from that
    // tag.
    const struct {
        const char* what;
        const char* slib;
        const char* dir;
        const char* part;
    } cases[] = {
        {"no SDIR", "9", nullptr, "chair.s3d"},
        {"no PART", "9", "Chairs", nullptr},
        {"no SLIB", nullptr, "Chairs", "chair.s3d"},
        {"an SLIB that is no number", "x", "Chairs", "chair.s3d"},
        {"a kind of no 3-D files (-1 is 10)", "-1", "Chairs", "chair.s3d"},
        {"a folder that climbs out", "9", "..", "chair.s3d"},
        {"a part with a separator", "9", "Chairs", "../Chairs/chair.s3d"},
    };
    for (const auto& c : cases) {
        st_GCorePolygon* p = Inst(V(0, 0, 0), V(1, 1, 1), c.slib, c.dir, c.part);
        EXPECT_EQ(Mesh(p), nullptr) << c.what;
    }
    // SLIB 14 is kind 3: the window of that name.
    st_GCorePolygon* w = Inst(V(0, 0, 0), V(1, 1, 1), "14");
    const LWMesh* m = Mesh(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->triCount, 12);
    // Three vertices are no placement.
    st_GCorePolygon* few = m_access.AddPolygon({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
    m_access.SetPolTag(few, HOST_ID_SDIR, "Chairs");
    m_access.SetPolTag(few, HOST_ID_PART, "chair.s3d");
    m_access.SetPolTag(few, HOST_ID_SLIB, "9");
    EXPECT_EQ(Mesh(few), nullptr);
    // Before the options give a library nothing is read, nor kept.
    const int kept = m_cache.Count();
    SetRoot("");
    // A new polygon is needed, since one shown earlier could be answered from the cache without
    // looking at the library path.
    EXPECT_EQ(Mesh(Inst(V(0, 0, 0), V(1, 1, 1))), nullptr);
    EXPECT_EQ(m_cache.Count(), kept);
}

TEST_F(InstanceTypeTest, AnUpdateDropsWhatWasNotAskedFor) {
    st_GCorePolygon* a = Inst(V(0, 0, 0), V(1, 1, 1));
    st_GCorePolygon* b = Inst(V(3, 0, 0), V(1, 1, 1));
    // The part has no file, yet its entry counts and ages like the others.
    st_GCorePolygon* c = Inst(V(6, 0, 0), V(1, 1, 1), "9", "Chairs", "none.s3d");
    Mesh(a);
    Mesh(b);
    Mesh(c);
    EXPECT_EQ(m_cache.Count(), 3);
    // A refresh drops the entries not asked for since the refresh before, then starts a new round
    // for the rest.
    m_cache.RefreshBuffer();
    EXPECT_EQ(m_cache.Count(), 3) << "all were asked for";
    // The mesh of c is null, so the later comparison with keep checks that it still shows nothing.
    // Asking for c and b but not a leaves two entries after the next refresh.
    const LWMesh* keep = Mesh(c);
    const LWMesh* keepB = Mesh(b);
    m_cache.RefreshBuffer();
    EXPECT_EQ(m_cache.Count(), 2);
    EXPECT_EQ(Mesh(b), keepB);
    EXPECT_EQ(Mesh(c), keep);
    // The two requests just above protect b and c from the first refresh; with none in between,
    // the second empties the cache.
    m_cache.RefreshBuffer();
    m_cache.RefreshBuffer();
    EXPECT_EQ(m_cache.Count(), 0);
}

TEST_F(InstanceTypeTest, TheCallbacksDrawAndMeshFromTheCache) {
    // The version is refused before the null arguments matter.
    EXPECT_EQ(Activate_q_InstanceType(4, nullptr, nullptr, nullptr), HOST_AFUNC_BADVERSION);
    EXPECT_STREQ(InstanceTypeDescribe(nullptr), "Instance entity definition Plugin");
    auto* h = static_cast<HostPolyTypeHandler*>(InstanceTypeCreate(nullptr, nullptr, nullptr));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->type, HOST_ID_SHP3);
    EXPECT_EQ(h->version, 1u);
    // The instance is a cache of its own, apart from m_cache, as the cast near the end shows.
    HostPolyTypeInstance inst = h->alloc(m_access.Access());
    st_GCorePolygon* p = Inst(V(0, 0, 0), V(1, 1, 1));
    WireRecorder wire;
    h->display(inst, p, wire.Draw(), m_access.Access());
    // One line for each of the 24 edges.
    EXPECT_EQ(wire.lines.size(), 24u);
    HostPolyMeshInfo info;
    h->genMesh(inst, p, &info, m_access.Access());
    EXPECT_EQ(info.pntsPerPoly, 3);
    EXPECT_EQ(info.polyCount, 12);
    EXPECT_EQ(info.pntCount, 36);
    EXPECT_NE(info.positions, nullptr);
    EXPECT_NE(info.normals, nullptr);
    // The same info is passed again on purpose: it still holds the last polygon's pointers, and a
    // polygon that shows nothing must clear them.
    st_GCorePolygon* none = Inst(V(0, 0, 0), V(1, 1, 1), nullptr);
    h->genMesh(inst, none, &info, m_access.Access());
    EXPECT_EQ(info.pntsPerPoly, 0);
    EXPECT_EQ(info.positions, nullptr);
    EXPECT_EQ(h->testMesh(inst, p, m_access.Access()), 1);
    // The first update keeps p, which was drawn and meshed since the start; the second finds no
    // new request and drops it, hence the count of 0.
    EXPECT_EQ(h->update(inst, 0, 1, m_access.Access()), 0);
    EXPECT_EQ(h->update(inst, 0, 1, m_access.Access()), 0);
    EXPECT_EQ(static_cast<InstancesContainer*>(inst)->Count(), 0);
    // The instance goes first, because its free callback is reached through the handler.
    h->free(inst);
    InstanceTypeDestroy(h);
}

}  // namespace InstanceTypeTest
