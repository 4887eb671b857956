// The floor object: the outline of the walls' lowest or highest faces, the
// slab under or over it (closed, of the footprint's area, the thickness
// growing down for a floor and up for a ceiling), storeys, offsets, flat
// and NURBS slabs, the material rule, refused frames and counts.

#include "architecture/walls/FloorObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "architecture/roofs/tests/RoofFootprints.h"
#include "data_structures/cell/BMaterial.h"
#include "geometry/loops/Curs.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/OptLeg.h"
#include "options/building/WallOpt.h"

namespace FloorObjTest {

namespace {

using V = Vec3<double>;
constexpr double kTol = 1e-6;

CSys<double> Top() {
    CSys<double> cs;
    cs.AllocRCSysInLeft(1);
    return cs;
}

// Walls of a rectangular room, 0.3 thick and h high, as four boxes meeting
// at the corners (the long walls run through, the short ones fit between).
void Room(gobjtest::CoreScene& s, double w, double d, double h, double y0 = 0) {
    const double t = 0.3;
    s.Box(V(0, y0, 0), V(w, y0 + h, t));
    s.Box(V(0, y0, d - t), V(w, y0 + h, d));
    s.Box(V(0, y0, t), V(t, y0 + h, d - t));
    s.Box(V(w - t, y0, t), V(w, y0 + h, d - t));
}

// The scene read into a background object (the cell classes registered:
// the option tags are found by class).
struct Scene {
    bool registered = RegisterCellClasses();
    gobjtest::CoreScene es;
    GObj bg{es};
    FloorObj floor{es};
    void Read() {
        es.Users();
        ASSERT_TRUE(bg.AllocObjectTopo(false));
    }
    bool Build(int mode, int count = 1, double offset = 0, int type = 0, int solid = 1,
               double thickness = 0.2, const CSys<double>& cs = Top(), st_UV_OPTIONS* uv = nullptr) {
        return floor.AllocFloor(bg, type, mode, true, count, offset, solid, thickness, 0.01, 0.05, kTol, cs,
                                "1", uv);
    }
    const Polys& Slab() const { return floor.Geom()->polys; }
};

// Total length of the outline curves and the heights (world y) they lie at.
double OutlineLength(const GObj& o, std::set<double>* levels = nullptr) {
    double len = 0;
    const Curs& c = o.Geom()->curs;
    for (int i = 0; i < c.CurCount(); ++i)
        for (int k = 0; c.CurAt(i) && k < c.CurAt(i)->SegCount(); ++k) {
            const BaseSeg<double>& s = *c.CurAt(i)->SegAt(k);
            V a, b;
            s.CalcCp(a, 0);
            s.CalcCp(b, s.Count() - 1);
            len += a.Dist(b);
            if (levels) {
                levels->insert(std::round(a.y * 1e6) / 1e6);
                levels->insert(std::round(b.y * 1e6) / 1e6);
            }
        }
    return len;
}

// Volume of closed faces (outward in the host's left-handed view of the
// top frame is what primtest's volume measures).
double Volume(const Polys& p) {
    return std::abs(primtest::SignedVolume(p));
}

std::pair<double, double> YRange(const Polys& p) {
    double lo = 1e300, hi = -1e300;
    for (const Pol* f : p.pols)
        for (int k = 0; f && k < f->Count(); ++k) {
            lo = std::min(lo, f->CornerPos(k).y);
            hi = std::max(hi, f->CornerPos(k).y);
        }
    return {lo, hi};
}

TEST(FloorObj, TagsAndDefaults) {
    ASSERT_TRUE(RegisterCellClasses());
    gobjtest::CoreScene es;
    FloorObj f(es);
    ASSERT_EQ(f.TagCount(), 5);
    const char* names[] = {"UV", "ObjPortAxis", "Floor", "ParentGeom", "FreezeErr"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.FindTag(names[i]), i);
    EXPECT_STREQ(f.ChoiceName(), "Floor");
    EXPECT_EQ(f.CSysOwner(), 1);
    FloorObjOpt* o = f.FloorOptM();
    ASSERT_NE(o, nullptr);
    o->SetStoreyCount(7);
    f.DefaultTags();
    EXPECT_EQ(o->StoreyCount(), 1);
    // Made again, nothing is added.
    f.AllocTags();
    EXPECT_EQ(f.TagCount(), 5);
}

TEST(FloorObj, OutlineOfTheLowestAndHighestFaces) {
    Scene s;
    Room(s.es, 10, 8, 3);
    s.Read();
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        FloorObj o(s.es);
        const Box3<double> box = FloorObj::CalcFloorCurs(o, s.bg, mode, Top(), kTol);
        ASSERT_FALSE(FloorObj::IsBoxEmpty(box));
        EXPECT_EQ(box.min.y, 0);
        EXPECT_EQ(box.max.y, 3);
        // The room's outer boundary (the room inside is a region the walls
        // bound, not outline), at the bottom or the top.
        std::set<double> levels;
        EXPECT_NEAR(OutlineLength(o, &levels), 2 * (10 + 8), 1e-9);
        EXPECT_EQ(levels, std::set<double>{mode == 1 ? 3.0 : 0.0});
    }
}

TEST(FloorObj, FloorSlabUnderTheWallsAndCeilingSlabOver) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Scene s;
        Room(s.es, 10, 8, 3);
        s.Read();
        ASSERT_TRUE(s.Build(mode));
        const Polys& p = s.Slab();
        ASSERT_GT(p.pols.Count(), 0);
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        // The whole footprint, 0.2 thick, below the bottom or above the top.
        EXPECT_NEAR(Volume(p), 10 * 8 * 0.2, 1e-9);
        const auto [lo, hi] = YRange(p);
        EXPECT_NEAR(lo, mode == 1 ? 3 : -0.2, 1e-12);
        EXPECT_NEAR(hi, mode == 1 ? 3.2 : 0, 1e-12);
        // No material of its own without "CustMat".
        EXPECT_EQ(s.es.materials.Count(), 0);
        for (const Pol* f : p.pols)
            EXPECT_EQ(f->mat, -1);
    }
}

TEST(FloorObj, StoreysOfABox) {
    // "Count" 3 over a box 9 high: slabs at 0, 3 and 6 (floor, each 0.2
    // below its level) and at 9, 6 and 3 (ceiling, above it).
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Scene s;
        s.es.Box(V(0, 0, 0), V(4, 9, 5));
        s.Read();
        ASSERT_TRUE(s.Build(mode, 3));
        const Polys& p = s.Slab();
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        EXPECT_NEAR(Volume(p), 3 * 4 * 5 * 0.2, 1e-9);
        std::set<double> tops;
        for (const Pol* f : p.pols) {
            double y = -1e300;
            for (int k = 0; k < f->Count(); ++k)
                y = std::max(y, f->CornerPos(k).y);
            tops.insert(std::round(y * 1e9) / 1e9);
        }
        if (mode == 0)
            EXPECT_EQ(tops, (std::set<double>{-0.2, 0, 2.8, 3, 5.8, 6}));
        else
            EXPECT_EQ(tops, (std::set<double>{3.2, 6.2, 9.2, 3, 6, 9}));
    }
}

// Storeys thinner than the slab would overlap: "Count" 1000 over a box 9
// high (9 mm apart) under a 0.2 slab is refused, as is an outline of no
// area; a slab as thick as its storey still builds.
TEST(FloorObj, OverlappingStoreysAndNoAreaAreRefused) {
    {
        Scene s;
        s.es.Box(V(0, 0, 0), V(4, 9, 5));
        s.Read();
        EXPECT_FALSE(s.Build(0, FloorObjOpt::kMaxCount));
        EXPECT_STREQ(s.floor.Refusal(),
                     "1000 storeys of 0.009 are thinner than the slab of 0.2: nothing is built.");
        EXPECT_TRUE(!s.floor.Geom() || s.Slab().pols.Count() == 0);
    }
    {
        Scene s;
        s.es.Box(V(0, 0, 0), V(4, 9, 5));
        s.Read();
        EXPECT_TRUE(s.Build(0, 45));
        EXPECT_STREQ(s.floor.Refusal(), "");
        // Flat slabs have no thickness to overlap.
        Scene f;
        f.es.Box(V(0, 0, 0), V(4, 9, 5));
        f.Read();
        EXPECT_TRUE(f.Build(0, FloorObjOpt::kMaxCount, 0, 0, 0));
    }
    Scene line;
    const int a = line.es.AddPnt(V(0, 3, 0)), b = line.es.AddPnt(V(2, 3, 0)), c = line.es.AddPnt(V(4, 3, 0));
    line.es.Elem({a, b, c});
    line.Read();
    EXPECT_FALSE(line.Build(0));
    EXPECT_STREQ(line.floor.Refusal(), "The outline has no area: nothing is built.");
}

TEST(FloorObj, SlabsOfRandomBlocksAndNestedRooms) {
    // Unit blocks side by side (faces shared, edges meeting in T's): the
    // slab takes the union's outline, closed, of the blocks' area.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937_64 rng(seed);
        const roof_test::Cells cells = roof_test::GrowCells(rng, 3 + int(seed) * 4);
        Scene s;
        for (auto [x, z] : cells)
            s.es.Box(V(x, 0, z), V(x + 1, 2.5, z + 1));
        s.Read();
        ASSERT_TRUE(s.Build(seed % 2, 1 + int(seed % 3)));
        EXPECT_EQ(primtest::OpenEdges(s.Slab()), 0);
        EXPECT_NEAR(Volume(s.Slab()), double(cells.size()) * 0.2 * (1 + int(seed % 3)), 1e-9);
    }
    // Prisms of star-shaped and rectilinear outlines of up to 400 corners.
    const std::pair<const char*, roof_test::Outline> shapes[] = {
        {"star", roof_test::Star(5, 400)},
        {"rectilinear", roof_test::Rectilinear(3, 370, true, 1, true)},
        {"rectilinear 60", roof_test::Rectilinear(4, 60, false)},
    };
    for (const auto& [name, o] : shapes) {
        SCOPED_TRACE(name);
        Scene s;
        const int n = int(o.size());
        std::vector<int> lo, hi;
        for (const roof_test::P2& q : o) {
            lo.push_back(s.es.AddPnt(V(q.x, -1, q.y)));
            hi.push_back(s.es.AddPnt(V(q.x, 2, q.y)));
        }
        s.es.Elem(hi);
        s.es.Elem(std::vector<int>(lo.rbegin(), lo.rend()));
        for (int k = 0; k < n; ++k)
            s.es.Elem({lo[k], lo[(k + 1) % n], hi[(k + 1) % n], hi[k]});
        s.Read();
        ASSERT_TRUE(s.Build(1));
        EXPECT_EQ(primtest::OpenEdges(s.Slab()), 0);
        EXPECT_NEAR(Volume(s.Slab()), roof_test::Area(o) * 0.2, 1e-9 * roof_test::Area(o));
    }
    // A room with a block standing inside it: one slab under both.
    Scene s;
    Room(s.es, 10, 8, 3);
    s.es.Box(V(4, 0, 3), V(6, 3, 5));
    s.Read();
    ASSERT_TRUE(s.Build(0));
    EXPECT_EQ(primtest::OpenEdges(s.Slab()), 0);
    EXPECT_NEAR(Volume(s.Slab()), 10 * 8 * 0.2, 1e-9);
}

TEST(FloorObj, CountsAreCutBack) {
    EXPECT_EQ(FloorObjOpt::ClampCount(0), 1);
    EXPECT_EQ(FloorObjOpt::ClampCount(-3), 1);
    EXPECT_EQ(FloorObjOpt::ClampCount(FloorObjOpt::kMaxCount + 1), FloorObjOpt::kMaxCount);
    FloorObjOpt o;
    EXPECT_TRUE(o.SetStoreyCount(0));
    EXPECT_EQ(o.StoreyCount(), 1);
    EXPECT_TRUE(o.SetStoreyCount(1 << 30));
    EXPECT_EQ(o.StoreyCount(), FloorObjOpt::kMaxCount);
    // The build cuts a count past the range back too (as read from a file).
    Scene s;
    s.es.Box(V(0, 0, 0), V(1, 1, 1));
    s.Read();
    ASSERT_TRUE(s.Build(0, -4));
    EXPECT_NEAR(Volume(s.Slab()), 0.2, 1e-12);
}

TEST(FloorObj, OffsetFlatNurbsAndMaterial) {
    Scene s;
    Room(s.es, 10, 8, 3);
    s.Read();
    // Offset outwards by 0.5: the slab grows to 11 x 9.
    ASSERT_TRUE(s.Build(0, 1, 0.5));
    EXPECT_NEAR(Volume(s.Slab()), 11 * 9 * 0.2, 1e-6);
    EXPECT_EQ(primtest::OpenEdges(s.Slab()), 0);
    // Flat: faces at the bottom only, of the footprint's area.
    s.floor.ResetGeom();
    ASSERT_TRUE(s.Build(0, 1, 0, 0, 0));
    double area = 0;
    for (const Pol* f : s.Slab().pols) {
        area += std::abs(primtest::FaceNormal(*f).y) / 2;
        for (int k = 0; k < f->Count(); ++k)
            EXPECT_EQ(f->CornerPos(k).y, 0);
    }
    EXPECT_NEAR(area, 80, 1e-9);
    // NURBS: flat surfaces in place of faces.
    s.floor.ResetGeom();
    ASSERT_TRUE(s.Build(0, 1, 0, 1));
    EXPECT_GT(s.Slab().surfs.Count(), 0);
    // "CustMat" with no name: the material "floor" for every face.
    s.floor.ResetGeom();
    FloorObjOpt& o = *s.floor.FloorOptM();
    o.At<IntCell>(FloorObjOpt::kCustMat)->m_val = 1;
    ASSERT_TRUE(s.Build(0));
    ASSERT_EQ(s.es.materials.Count(), 1);
    EXPECT_STREQ(s.es.materials[0]->m_val.GetString(), "floor");
    EXPECT_EQ(s.es.materials[0]->m_color, V(0.61328125, 0.6171875, 0.55859375));
    for (const Pol* f : s.Slab().pols)
        EXPECT_EQ(f->mat, 0);
}

TEST(FloorObj, UVsMapTheGroundPlane) {
    Scene s;
    s.es.Box(V(0, 0, 0), V(4, 2, 2));
    s.Read();
    st_UV_OPTIONS uv;
    uv.Active = 1;
    ASSERT_TRUE(s.Build(0, 1, 0, 0, 0, 0.2, Top(), &uv));
    const Polys& p = s.Slab();
    ASSERT_EQ(p.uvMaps.Count(), 1);
    EXPECT_GT(p.pols.Count(), 0);
}

TEST(FloorObj, NothingWithoutAPrincipalAxisOrGeometry) {
    Scene s;
    s.es.Box(V(0, 0, 0), V(1, 1, 1));
    s.Read();
    CSys<double> persp = Top();
    persp.K = V(0, 1, 1) / std::sqrt(2.0);
    EXPECT_FALSE(s.Build(0, 1, 0, 0, 1, 0.2, persp));
    FloorObj o(s.es);
    EXPECT_TRUE(FloorObj::IsBoxEmpty(FloorObj::CalcFloorCurs(o, s.bg, 0, persp, kTol)));
    // An empty background.
    Scene e;
    e.Read();
    EXPECT_FALSE(e.Build(0));
    // An offset that makes the outline vanish.
    Scene v;
    v.es.Box(V(0, 0, 0), V(1, 1, 1));
    v.Read();
    EXPECT_FALSE(v.Build(0, 1, -0.6));
}

}  // namespace

}  // namespace FloorObjTest
