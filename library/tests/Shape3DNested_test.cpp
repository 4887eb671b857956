// Nested instances of 3-D shapes: placed by the mode (geometry, records or
// both), moved through the parent's stretch, their files read once per top
// shape, their surfaces taken over, repeated along fences, and bounded: a
// shape reaching itself, nesting too deep or too many placements place no
// further and are told once; names that are not plain read nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"

namespace Shape3DNestedTest {

namespace {

using V = Vec3<double>;

const CSys<double> kWorld(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());

class NestedTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_root = std::string(t && *t ? t : "/tmp") + "/shape3dnested/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_root);
        m_host.Install();
    }
    void TearDown() override { m_host.Remove(); }
    void Put(const std::string& name, const libfix::S3dDesc& desc, int kind = 2) {
        ASSERT_FALSE(libfix::PutLibFile(m_root, kind, "set", name, libfix::S3dText(desc)).empty());
    }
    bool Read(Shape3D& s, const std::string& name) { return s.LoadFile(m_root.c_str(), "set", name.c_str()); }
    // An instance of set/part in the unit box, at o, with the lengths scale.
    static libfix::S3dInst Inst(const std::string& part, const V& o, const V& scale, int kind = 2) {
        libfix::S3dInst in;
        in.kind = kind;
        in.folder = "set";
        in.part = part;
        in.o = o;
        in.scale = scale;
        return in;
    }
    // A unit box whose faces use one surface of that name.
    static libfix::S3dDesc Box(const std::string& surface) {
        libfix::S3dDesc d = libfix::UnitBox(V(1, 1, 1));
        d.surfaces = {surface};
        d.boxes[0].surface = 0;
        return d;
    }
    std::string m_root;
    libfix::FakeHost m_host;
};

// Box of the points the faces of out from index first use.
Box3<double> FacesBox(const Polys& out, int first) {
    Box3<double> b;
    for (int f = first; f < out.pols.Count(); ++f)
        for (int c = 0; c < out.pols[f]->Count(); ++c)
            b += out.pnts.Pos(out.pols[f]->corners[c]);
    return b;
}

}  // namespace

TEST_F(NestedTest, TheModeSaysWhetherNestedShapesAreGeometryOrRecords) {
    Put("inner.s3d", Box("Inner"));
    libfix::S3dDesc outer = Box("Outer");
    outer.instances = {Inst("inner.s3d", V(0.5, 0, 0), V(0.5, 0.5, 0.5))};
    Put("outer.s3d", outer);
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Read(s, "outer.s3d"));
    const struct {
        int mode, pols, insts;
    } cases[] = {{0, 12, 0}, {1, 0, 1}, {2, 6, 1}, {3, 12, 2}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Polys out(*s.polys.elements);
        s._TransfShape(out, kWorld, V(2, 2, 2), c.mode);
        EXPECT_EQ(out.pols.Count(), c.pols);
        EXPECT_EQ(out.shpInsts.Count(), c.insts);
    }
    // Mode 2: the nested instance moved with the placement, a record of the
    // inner shape in world terms.
    Polys rec(*s.polys.elements);
    s._TransfShape(rec, kWorld, V(2, 2, 2), 2);
    ASSERT_EQ(rec.shpInsts.Count(), 1);
    const ShpInst& r = *rec.shpInsts[0];
    EXPECT_STREQ(r.part.GetString(), "inner.s3d");
    EXPECT_STREQ(r.folder.GetString(), "set");
    EXPECT_EQ(r.cs.O, V(1, 0, 0));
    EXPECT_EQ(r.size, V(1, 1, 1));
    EXPECT_EQ(r.cs.I, V(1, 0, 0));
    // Mode 0: the inner box's faces, at the same place, with its surface
    // taken into the outer shape's.
    Polys geo(*s.polys.elements);
    s._TransfShape(geo, kWorld, V(2, 2, 2), 0);
    const Box3<double> inner = FacesBox(geo, 6);
    EXPECT_EQ(inner.min, V(1, 0, 0));
    EXPECT_EQ(inner.max, V(2, 1, 1));
    ASSERT_EQ(s.materials.Count(), 2);
    EXPECT_STREQ(s.materials[1]->m_val.GetString(), "Inner");
    EXPECT_EQ(geo.pols[0]->mat, 0);
    EXPECT_EQ(geo.pols[6]->mat, 1);
    // A record placed as the instance says gives the same faces.
    Shape3D in(nullptr, 2);
    ASSERT_TRUE(in.LoadInstanceFile(m_root.c_str(), r));
    Polys again(*in.polys.elements);
    in._TransfShpInstPolysOut(again, r, 0);
    EXPECT_EQ(FacesBox(again, 0).min, inner.min);
    EXPECT_EQ(FacesBox(again, 0).max, inner.max);
    EXPECT_TRUE(m_host.errors.empty());
    EXPECT_TRUE(m_host.warnings.empty());
}

TEST_F(NestedTest, AFileIsReadOncePerTopShape) {
    Put("inner.s3d", Box("Inner"));
    libfix::S3dDesc outer = Box("Outer");
    outer.instances = {Inst("inner.s3d", V(0, 0, 0), V(0.5, 0.5, 0.5)),
                       Inst("inner.s3d", V(0.5, 0.5, 0.5), V(0.5, 0.5, 0.5))};
    Put("outer.s3d", outer);
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Read(s, "outer.s3d"));
    Polys out(*s.polys.elements);
    s._TransfShape(out, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(out.pols.Count(), 18);
    ASSERT_EQ(s.instanceCache.Count(), 1);
    EXPECT_EQ(s.instanceCache[0]->cacheOwner, &s.instanceCache);
    // Gone from disk, it still places from the cache.
    std::filesystem::remove_all(m_root);
    Polys out2(*s.polys.elements);
    s._TransfShape(out2, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(out2.pols.Count(), 18);
    // A nested file that cannot be read is kept invalid and skipped.
    libfix::S3dDesc lost = Box("Outer");
    lost.instances = {Inst("missing.s3d", V(0, 0, 0), V(1, 1, 1))};
    Put("lost.s3d", lost);
    Shape3D l(nullptr, 2);
    ASSERT_TRUE(Read(l, "lost.s3d"));
    Polys out3(*l.polys.elements);
    l._TransfShape(out3, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(out3.pols.Count(), 6);
    ASSERT_EQ(l.instanceCache.Count(), 1);
    EXPECT_FALSE(l.instanceCache[0]->valid);
    l._TransfShape(out3, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(l.instanceCache.Count(), 1);
}

// Instances stretch with the parent's intervals: one on a rigid end keeps
// its real length, one across the width takes the whole; an element keeps
// its size and only moves.
TEST_F(NestedTest, InstancesFollowTheParentsStretch) {
    Shape3D s(nullptr, 2);
    s.dim = V(1, 1, 1);
    s.polys.pnts.AddPoint(V(0, 0, 0), 2);
    s.polys.pnts.AddPoint(V(1, 1, 1), 2);
    s.srcPivots[0].Add(Range<double>(0, 0.1), 2);
    s.srcPivots[0].Add(Range<double>(0.9, 1), 2);
    s.RefreshGeometry();
    s.CalculateSrcIntervals();
    ShapeDestIntervals dst;
    const V size(3, 1, 1);
    s.CalculateDestIntervals(dst, size, nullptr);
    CSys<double> cs = kWorld;
    cs.ScaleLeg(size);
    const auto moved = [&](int kind, const V& o, const V& scale) {
        ShpInst in(CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), o), scale, nullptr, nullptr, kind, "a",
                   "b");
        s.TransfShpInstPivotsCSys(dst, in, cs);
        return in;
    };
    const ShpInst whole = moved(2, V(0, 0, 0), V(1, 1, 1));
    EXPECT_NEAR(whole.size.x, 3, 1e-12);
    EXPECT_NEAR(whole.cs.I.x, 1, 1e-12);
    const ShpInst end = moved(2, V(0.9, 0, 0), V(0.1, 1, 1));
    EXPECT_NEAR(end.size.x, 0.1, 1e-12);
    EXPECT_NEAR(end.cs.O.x, 2.9, 1e-12);
    const ShpInst elem = moved(8, V(0.5, 0, 0), V(0.25, 0.5, 2));
    EXPECT_EQ(elem.size, V(0.25, 0.5, 2));
    EXPECT_NEAR(elem.cs.O.x, 1.5, 1e-12);
    EXPECT_EQ(elem.cs.I, V(1, 0, 0));
}

TEST_F(NestedTest, FencePatternsRepeatTheirInstances) {
    Put("post.s3d", Box("Post"));
    libfix::S3dDesc fence = libfix::UnitBox(V(1, 1, 1));
    fence.boxes = {libfix::S3dBox{V(0, 0, 0), V(0.1, 1, 1), -1},
                   libfix::S3dBox{V(0.9, 0, 0), V(1, 1, 1), -1}};
    fence.pattern[0] = 0.2;
    fence.pattern[1] = 0.8;
    fence.instances = {Inst("post.s3d", V(0.4, 0, 0), V(0.2, 1, 1))};
    Put("fence.s3d", fence, 5);
    Shape3D s(nullptr, 5);
    ASSERT_TRUE(s.LoadFile(m_root.c_str(), "set", "fence.s3d"));
    s.SortPatternGroups(1e-5);
    EXPECT_EQ(s.patternInsts.Count(), 1);
    EXPECT_EQ(s.startInsts.Count() + s.endInsts.Count() + s.wholeInsts.Count(), 0);
    // 3.1 m: the pattern five times, and the post with it.
    Polys rec(*s.polys.elements);
    s._TransfFence(rec, kWorld, V(3.1, 1, 1), 2);
    EXPECT_EQ(rec.shpInsts.Count(), 5);
    EXPECT_EQ(rec.pols.Count(), 12);
    Polys geo(*s.polys.elements);
    s._TransfFence(geo, kWorld, V(3.1, 1, 1), 0);
    EXPECT_EQ(geo.pols.Count(), 12 + 5 * 6);
    EXPECT_EQ(geo.shpInsts.Count(), 0);
}

// A shape reaching itself places its own faces once; a chain deeper than
// the bound stops at it; either is told once, not at every placement.
TEST_F(NestedTest, NestingIsBoundedAndToldOnce) {
    libfix::S3dDesc self = Box("Self");
    self.instances = {Inst("self.s3d", V(0, 0, 0), V(0.5, 0.5, 0.5))};
    Put("self.s3d", self);
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Read(s, "self.s3d"));
    Polys out(*s.polys.elements);
    s._TransfShape(out, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(out.pols.Count(), 6);
    EXPECT_EQ(m_host.errors.size(), 0u);
    EXPECT_EQ(m_host.warnings.size(), 1u);
    s._TransfShape(out, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(m_host.warnings.size(), 1u) << "once a shape";
    // Through another shape: A holds B, B holds A.
    libfix::S3dDesc a = Box("A"), b = Box("B");
    a.instances = {Inst("b.s3d", V(0, 0, 0), V(0.5, 0.5, 0.5))};
    b.instances = {Inst("a.s3d", V(0, 0, 0), V(0.5, 0.5, 0.5))};
    Put("a.s3d", a);
    Put("b.s3d", b);
    Shape3D sa(nullptr, 2);
    ASSERT_TRUE(Read(sa, "a.s3d"));
    Polys ab(*sa.polys.elements);
    sa._TransfShape(ab, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(ab.pols.Count(), 12);
    EXPECT_EQ(m_host.warnings.size(), 2u);
    // A chain n0 -> n1 -> ... -> n11: the top and kMaxNestDepth levels.
    for (int k = 0; k < 12; ++k) {
        libfix::S3dDesc d = Box("N");
        if (k < 11)
            d.instances = {Inst("n" + std::to_string(k + 1) + ".s3d", V(0, 0, 0), V(1, 1, 1))};
        Put("n" + std::to_string(k) + ".s3d", d);
    }
    Shape3D n(nullptr, 2);
    ASSERT_TRUE(Read(n, "n0.s3d"));
    for (int round = 0; round < 2; ++round) {
        Polys chain(*n.polys.elements);
        n._TransfShape(chain, kWorld, V(1, 1, 1), 0);
        EXPECT_EQ(chain.pols.Count(), 6 * (Shape3D::kMaxNestDepth + 1));
    }
    EXPECT_EQ(m_host.warnings.size(), 3u);
    // A chain within the bound places whole and tells nothing.
    Shape3D w(nullptr, 2);
    ASSERT_TRUE(Read(w, "n4.s3d"));
    Polys within(*w.polys.elements);
    w._TransfShape(within, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(within.pols.Count(), 6 * 8);
    EXPECT_EQ(m_host.warnings.size(), 3u);
}

// Sixteen instances a level, four levels: more placements than the bound,
// which stops them there.
TEST_F(NestedTest, PlacementsAreBoundedInNumber) {
    libfix::S3dDesc leaf = libfix::UnitBox(V(1, 1, 1));
    leaf.boxes = {libfix::S3dBox{V(0, 0, 0), V(1, 1, 1), -1}};
    Put("l4.s3d", leaf);
    for (int level = 3; level >= 0; --level) {
        libfix::S3dDesc d = libfix::UnitBox(V(1, 1, 1));
        d.boxes.clear();
        for (int k = 0; k < 16; ++k)
            d.instances.push_back(
                Inst("l" + std::to_string(level + 1) + ".s3d", V(k / 16.0, 0, 0), V(1 / 16.0, 1, 1)));
        Put("l" + std::to_string(level) + ".s3d", d);
    }
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Read(s, "l0.s3d"));
    Polys out(*s.polys.elements);
    s._TransfShape(out, kWorld, V(1, 1, 1), 0);
    // Depth first: a first-level subtree takes 1 + 16 (1 + 16 (1 + 16))
    // placements; 15 of them fit, the 16th is placed without its own.
    static_assert(Shape3D::kMaxNestedPlacements == 15 * 4369 + 1);
    EXPECT_EQ(out.pols.Count(), 6 * 15 * 4096);
    EXPECT_EQ(s.instanceCache.Count(), 4);
    EXPECT_EQ(m_host.warnings.size(), 1u);
}

TEST_F(NestedTest, NamesThatAreNotPlainReadNothing) {
    Put("inner.s3d", Box("Inner"));
    // A file outside the kind folder that a path could reach.
    ASSERT_TRUE(libfix::WriteText(m_root + "/ShapeLib3D/stray.s3d", libfix::S3dText(Box("Stray"))));
    const struct {
        const char* folder;
        const char* part;
        int kind;
        bool read;
    } cases[] = {
        {"set", "inner.s3d", 2, true},     {"set", "../stray.s3d", 2, false}, {"..", "stray.s3d", 2, false},
        {"set/..", "stray.s3d", 2, false}, {"", "stray.s3d", 2, true},        {"set", "", 2, false},
        {"set", "inner.s3d", 0, false},    {"set", "inner.s3d", 10, false},   {"set", "inner.s3d", -1, false},
    };
    for (const auto& c : cases) {
        ShpInst in(kWorld, V(1, 1, 1), nullptr, nullptr, c.kind, c.folder, c.part);
        Shape3D s(nullptr, c.kind);
        EXPECT_EQ(s.LoadInstanceFile(m_root.c_str(), in), c.read) << c.folder << " " << c.part;
    }
    libfix::S3dDesc outer = Box("Outer");
    outer.instances = {Inst("../../ShapeLib3D/stray.s3d", V(0, 0, 0), V(1, 1, 1))};
    Put("outer.s3d", outer);
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Read(s, "outer.s3d"));
    Polys out(*s.polys.elements);
    s._TransfShape(out, kWorld, V(1, 1, 1), 0);
    EXPECT_EQ(out.pols.Count(), 6);
}

}  // namespace Shape3DNestedTest
