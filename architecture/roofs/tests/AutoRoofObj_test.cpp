// The automatic roof over the top outline of blocks and walls: with its
// underside it closes (every edge once each way), its faces rise at the
// slope from the outline's level and cover the footprint once; a hip roof
// over a box, a pyramid over a square, rings and nested outlines, separate
// buildings, random blocks and prisms, cycle limits, flat and vertical
// slopes, the material rule.

#include "architecture/roofs/AutoRoofObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "architecture/roofs/RoofSkeleton.h"
#include "architecture/roofs/tests/RoofFootprints.h"
#include "data_structures/cell/BMaterial.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "options/building/RoofOpt.h"

namespace AutoRoofObjTest {

namespace {

using V = Vec3<double>;
using namespace roof_test;
constexpr double kTol = 1e-7;

CSys<double> Top() {
    CSys<double> cs;
    cs.AllocRCSysInLeft(1);
    return cs;
}

struct Scene {
    bool registered = RegisterCellClasses();
    gobjtest::CoreScene es;
    GObj bg{es};
    AutoRoofObj roof{es};
    AutoRoofObj::Report rep;

    // A prism over a plan outline (plan x, y at world x, z) from y0 to y1.
    void Prism(const Outline& o, double y0, double y1) {
        const int n = int(o.size());
        std::vector<int> lo, hi;
        for (const P2& p : o) {
            lo.push_back(es.AddPnt(V(p.x, y0, p.y)));
            hi.push_back(es.AddPnt(V(p.x, y1, p.y)));
        }
        es.Elem(hi);
        es.Elem(std::vector<int>(lo.rbegin(), lo.rend()));
        for (int k = 0; k < n; ++k)
            es.Elem({lo[k], lo[(k + 1) % n], hi[(k + 1) % n], hi[k]});
    }
    bool Build(double slope, int limit = 10000) {
        es.Users();
        EXPECT_TRUE(bg.AllocObjectTopo(false));
        return roof.AllocAutoRoof(bg, 0, slope, limit, 0.01, kTol, Top(), &rep);
    }
    const Polys& P() const { return roof.Geom()->polys; }
};

// Unit normal of a face by its whole winding.
V Normal(const Pol& f) {
    V n = primtest::FaceNormal(f);
    n.Normalize();
    return n;
}

double PlanArea(const Pol& f) {
    return std::abs(primtest::FaceNormal(f).y) / 2;
}

// The roof over a footprint of the given area whose outline lies at height
// top: closed with its undersides, the undersides flat at top facing one
// way and the roof faces the other, each roof face planar and rising at the
// slope from top, their plan areas the footprint's.
void ExpectRoof(const Scene& s, double slope, double top, double area, int undersides, const char* what) {
    SCOPED_TRACE(what);
    const Polys& p = s.P();
    ASSERT_GT(p.pols.Count(), 0);
    EXPECT_EQ(p.surfs.Count(), 0);  // everything made faces
    EXPECT_EQ(primtest::OpenEdges(p), 0);
    int under = 0;
    double roofArea = 0, underArea = 0, lowest = 1e300;
    for (int i = 0; i < p.pols.Count(); ++i) {
        const Pol& f = *p.pols[i];
        const V n = Normal(f);
        bool flat = true;
        for (int k = 0; k < f.Count(); ++k) {
            lowest = std::min(lowest, f.CornerPos(k).y);
            flat = flat && std::abs(f.CornerPos(k).y - top) < 1e-9;
        }
        if (flat && n.y < 0) {
            ++under;
            underArea += PlanArea(f);
            continue;
        }
        // A roof face: facing up, tilted by the slope, planar. Faces joined as
        // coplanar (normals within kCoplanarAngle) may bend by that angle:
        // their eave corners are not on one line.
        std::vector<V> eave;
        double extent = 0;
        for (int k = 0; k < f.Count(); ++k) {
            extent = std::max(extent, f.CornerPos(k).Dist(f.CornerPos(0)));
            if (std::abs(f.CornerPos(k).y - top) < 1e-9)
                eave.push_back(f.CornerPos(k));
        }
        double bend = 0;
        for (size_t a = 0; a < eave.size(); ++a)
            for (size_t b = a + 1; b < eave.size(); ++b) {
                V d = eave[b] - eave[a];
                if (d.Length() < 1e-9)
                    continue;
                d.Normalize();
                for (const V& q : eave)
                    bend = std::max(bend, d.Cross(q - eave[a]).Length());
            }
        const double slack = bend > 1e-9 * (1 + extent) ? RoofSkeleton::kCoplanarAngle * 10 : 1e-9;
        EXPECT_NEAR(n.y, std::cos(slope), std::max(slack, 1e-9)) << "face " << i;
        const V a = f.CornerPos(0);
        for (int k = 1; k < f.Count(); ++k)
            EXPECT_NEAR((f.CornerPos(k) - a).Dot(n), 0, slack * (1 + extent))
                << "face " << i << " corner " << k;
        roofArea += PlanArea(f);
    }
    EXPECT_EQ(under, undersides);
    EXPECT_NEAR(lowest, top, 1e-9);
    EXPECT_NEAR(underArea, area, 1e-9 * area);
    EXPECT_NEAR(roofArea, area, 1e-6 * area);
}

TEST(AutoRoofObj, TagsAndDefaults) {
    ASSERT_TRUE(RegisterCellClasses());
    gobjtest::CoreScene es;
    AutoRoofObj r(es);
    ASSERT_EQ(r.TagCount(), 3);
    EXPECT_EQ(r.FindTag("UV"), 0);
    EXPECT_EQ(r.FindTag("Data"), 1);
    EXPECT_EQ(r.FindTag("Roof"), 2);
    EXPECT_STREQ(r.ChoiceName(), "Roof");
    ASSERT_NE(r.DataOptM(), nullptr);
    ASSERT_NE(r.RoofOptM(), nullptr);
    r.DataOptM()->At<IntCell>(AutoRoofObjOpt::kMaxIter)->m_val = 5;
    r.RoofOptM()->SetSlope(RoofOpt::kSideSlope, 0.1);
    r.DefaultTags();
    EXPECT_EQ(r.DataOptM()->At<IntCell>(AutoRoofObjOpt::kMaxIter)->m_val, 10000);
    EXPECT_NE(r.RoofOptM()->Slope(RoofOpt::kSideSlope), 0.1);
    r.AllocTags();
    EXPECT_EQ(r.TagCount(), 3);
}

TEST(AutoRoofObj, HipRoofOverABox) {
    Scene s;
    s.es.Box(V(0, 0, 0), V(4, 3, 2));
    ASSERT_TRUE(s.Build(std::numbers::pi / 4));
    ExpectRoof(s, std::numbers::pi / 4, 3, 8, 1, "box");
    // Four sloped faces (two trapezoids, two triangles) and the underside.
    int quads = 0, tris = 0;
    std::set<std::pair<double, double>> ridge;
    for (const Pol* f : s.P().pols) {
        quads += f->Count() == 4;
        tris += f->Count() == 3;
        for (int k = 0; k < f->Count(); ++k)
            if (f->CornerPos(k).y > 3.5) {
                EXPECT_NEAR(f->CornerPos(k).y, 4, 1e-12);  // rise 1
                ridge.insert(
                    {std::round(f->CornerPos(k).x * 1e9) / 1e9, std::round(f->CornerPos(k).z * 1e9) / 1e9});
            }
    }
    EXPECT_EQ(quads, 3);
    EXPECT_EQ(tris, 2);
    EXPECT_EQ(ridge, (std::set<std::pair<double, double>>{{1, 1}, {3, 1}}));
    EXPECT_EQ(s.rep.outlines, 1);
    EXPECT_EQ(s.rep.faces, 4);
    EXPECT_EQ(s.rep.written, 4);
    EXPECT_EQ(s.rep.unclosed, 0);
}

TEST(AutoRoofObj, PyramidOverASquareMeetsInOnePoint) {
    Scene s;
    s.es.Box(V(1, 0, 1), V(4, 2.5, 4));
    ASSERT_TRUE(s.Build(0.9));
    ExpectRoof(s, 0.9, 2.5, 9, 1, "square");
    std::set<int> apex;
    int tris = 0;
    for (const Pol* f : s.P().pols) {
        tris += f->Count() == 3;
        for (int k = 0; k < f->Count(); ++k)
            if (f->CornerPos(k).y > 2.6)
                apex.insert(f->At(k));
    }
    EXPECT_EQ(tris, 4);
    EXPECT_EQ(apex.size(), 1u);
}

TEST(AutoRoofObj, WallsRingsAndNestedOutlines) {
    // A room of four walls: roofed over its outer loop, the underside that
    // loop alone.
    Scene room;
    const double t = 0.3;
    room.es.Box(V(0, 0, 0), V(10, 3, t));
    room.es.Box(V(0, 0, 8 - t), V(10, 3, 8));
    room.es.Box(V(0, 0, t), V(t, 3, 8 - t));
    room.es.Box(V(10 - t, 0, t), V(10, 3, 8 - t));
    ASSERT_TRUE(room.Build(0.6));
    ExpectRoof(room, 0.6, 3, 80, 1, "room");
    // A block standing inside the room: its top is an outline of its own,
    // inside the room's, and left out (the room's roof covers it).
    Scene inner;
    inner.es.Box(V(0, 0, 0), V(10, 3, t));
    inner.es.Box(V(0, 0, 8 - t), V(10, 3, 8));
    inner.es.Box(V(0, 0, t), V(t, 3, 8 - t));
    inner.es.Box(V(10 - t, 0, t), V(10, 3, 8 - t));
    inner.es.Box(V(4, 0, 3), V(6, 3, 5));
    ASSERT_TRUE(inner.Build(0.6));
    EXPECT_EQ(inner.rep.outlines, 1);
    ExpectRoof(inner, 0.6, 3, 80, 1, "room with a block");
    // Two buildings apart: two roofs.
    Scene two;
    two.es.Box(V(0, 0, 0), V(3, 3, 2));
    two.es.Box(V(10, 0, 0), V(12, 3, 5));
    ASSERT_TRUE(two.Build(0.7));
    EXPECT_EQ(two.rep.outlines, 2);
    ExpectRoof(two, 0.7, 3, 16, 2, "two");
}

TEST(AutoRoofObj, RandomBlocksAndPrisms) {
    // Unit blocks side by side, L, U, T, H and random prisms up to 400
    // corners.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        std::mt19937_64 rng(seed);
        const Cells cells = GrowCells(rng, 4 + int(seed) * 5);
        Scene s;
        for (auto [x, z] : cells)
            s.es.Box(V(x, 0, z), V(x + 1, 2, z + 1));
        const double slope = 0.3 + 0.1 * double(seed);
        ASSERT_TRUE(s.Build(slope));
        ExpectRoof(s, slope, 2, double(cells.size()), 1, ("blocks " + std::to_string(seed)).c_str());
    }
    const std::pair<const char*, Outline> shapes[] = {
        {"L", LShape()},          {"U", UShape()},
        {"T", TShape()},          {"H", HShape()},
        {"star", Star(5, 400)},   {"rectilinear", Rectilinear(9, 300, true, 1, true)},
        {"star 60", Star(8, 60)}, {"rectilinear 60", Rectilinear(4, 60, false)},
    };
    for (const auto& [name, o] : shapes) {
        Scene s;
        s.Prism(o, -1, 2);
        ASSERT_TRUE(s.Build(0.5));
        ExpectRoof(s, 0.5, 2, Area(o), 1, name);
    }
}

TEST(AutoRoofObj, CycleLimits) {
    // 0: no face of the roof, only the underside; the outline is reported
    // open.
    Scene none;
    none.Prism(Star(3, 12), 0, 1);
    ASSERT_TRUE(none.Build(0.5, 0));
    EXPECT_EQ(none.P().pols.Count(), 1);
    EXPECT_EQ(none.rep.written, 0);
    EXPECT_EQ(none.rep.unclosed, 1);
    // 1: the faces that closed, with the underside, and the rest reported.
    // (A convex outline whose first event closes one face: its shortest
    // side's.)
    Scene one;
    one.Prism(Poly({{0, 0}, {6, 0}, {7, 2}, {4, 5}, {0, 3}}), 0, 1);
    ASSERT_TRUE(one.Build(0.5, 1));
    EXPECT_EQ(one.rep.written, 1);
    EXPECT_EQ(one.rep.faces, 5);
    EXPECT_EQ(one.P().pols.Count(), one.rep.written + 1);
    EXPECT_EQ(one.rep.unclosed, 1);
}

TEST(AutoRoofObj, FlatAndVerticalSlopes) {
    // Flat: the roof lies on its underside (zero thickness, closed).
    for (const double slope : {0.0, -1.0, std::nan("")}) {
        Scene s;
        s.Prism(UShape(), 0, 3);
        ASSERT_TRUE(s.Build(slope));
        EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
        for (const Pol* f : s.P().pols)
            for (int k = 0; k < f->Count(); ++k) {
                EXPECT_EQ(f->CornerPos(k).y, 3);
                EXPECT_TRUE(std::isfinite(f->CornerPos(k).x) && std::isfinite(f->CornerPos(k).z));
            }
    }
    // Vertical (or beyond): nothing, and the user is told.
    for (const double slope : {std::numbers::pi / 2, 3.0}) {
        Scene s;
        s.Prism(UShape(), 0, 3);
        EXPECT_FALSE(s.Build(slope));
        EXPECT_TRUE(!s.roof.Geom() || s.P().pols.Count() == 0);
        EXPECT_STREQ(s.rep.refusal, "A roof slope of 90 degrees makes no roof: nothing is built.");
    }
    // Nothing to roof: no refusal.
    Scene e;
    EXPECT_FALSE(e.Build(0.5));
    EXPECT_EQ(e.rep.refusal, nullptr);
}

// An outline of no area (a face whose corners lie on one line) has neither
// roof nor underside: refused aloud, not written as one degenerate face.
TEST(AutoRoofObj, AnOutlineOfNoAreaIsRefused) {
    Scene s;
    const int a = s.es.AddPnt(V(0, 3, 0)), b = s.es.AddPnt(V(2, 3, 0)), c = s.es.AddPnt(V(4, 3, 0));
    s.es.Elem({a, b, c});
    EXPECT_FALSE(s.Build(0.6));
    EXPECT_TRUE(!s.roof.Geom() || s.P().pols.Count() == 0);
    EXPECT_STREQ(s.rep.refusal, "The outline has no area: nothing is built.");
    // Beside a real outline the sliver is left out and the box is roofed.
    Scene t;
    t.es.Box(V(10, 0, 0), V(14, 3, 2));
    const int d = t.es.AddPnt(V(0, 3, 0)), e = t.es.AddPnt(V(2, 3, 0)), f = t.es.AddPnt(V(4, 3, 0));
    t.es.Elem({d, e, f});
    ASSERT_TRUE(t.Build(0.6));
    EXPECT_EQ(primtest::OpenEdges(t.P()), 0);
    EXPECT_EQ(t.P().pols.Count(), 5);
}

TEST(AutoRoofObj, MaterialFollowsTheCustomSwitch) {
    Scene plain;
    plain.es.Box(V(0, 0, 0), V(2, 1, 2));
    ASSERT_TRUE(plain.Build(0.5));
    EXPECT_EQ(plain.es.materials.Count(), 0);
    for (const Pol* f : plain.P().pols)
        EXPECT_EQ(f->mat, -1);
    Scene own;
    own.es.Box(V(0, 0, 0), V(2, 1, 2));
    own.roof.DataOptM()->At<IntCell>(AutoRoofObjOpt::kCustMat)->m_val = 1;
    ASSERT_TRUE(own.Build(0.5));
    ASSERT_EQ(own.es.materials.Count(), 1);
    EXPECT_STREQ(own.es.materials[0]->m_val.GetString(), "roof");
    for (const Pol* f : own.P().pols)
        EXPECT_EQ(f->mat, 0);
}

}  // namespace

}  // namespace AutoRoofObjTest

namespace AutoRoofObjTest {
// A rectangle whose sides are 30 pieces each, their corners moved by up to
// 1e-7 (an outline drawn in pieces, or rounded): within the build tolerance
// the pieces are one eave each, so the roof is the hip roof of the
// rectangle, not faces folded back over the ridge.
TEST(AutoRoofObj, EavesStraightWithinTheToleranceMerge) {
    const double W = 10, H = 4, slope = std::numbers::pi / 4;
    for (uint64_t seed : {1, 2, 6, 15}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> moved(-1e-7, 1e-7);
        Outline o;
        const int n = 30;
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < n; ++k) {
                const double t = double(k) / n;
                const double dx = moved(rng), dy = moved(rng);
                const P2 p = side == 0   ? P2{W * t, 0}
                             : side == 1 ? P2{W, H * t}
                             : side == 2 ? P2{W - W * t, H}
                                         : P2{0, H - H * t};
                o.push_back({p.x + dx, p.y + dy});
            }
        Scene s;
        s.Prism(o, 0, 3);
        s.es.Users();
        ASSERT_TRUE(s.bg.AllocObjectTopo(false));
        ASSERT_TRUE(s.roof.AllocAutoRoof(s.bg, 0, slope, 10000, 0.01, 1e-6, Top(), &s.rep));
        EXPECT_EQ(s.rep.unclosed, 0);
        EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
        ASSERT_EQ(s.P().pols.Count(), 5);
        // Four faces at the slope and the underside, each tiling the plan
        // once (to the size of the corners' moves).
        double up = 0, down = 0;
        for (const Pol* f : s.P().pols) {
            const V n = Normal(*f);
            if (n.y < 0) {
                down += PlanArea(*f);
                continue;
            }
            EXPECT_NEAR(n.y, std::cos(slope), 1e-6);
            up += PlanArea(*f);
        }
        EXPECT_NEAR(up, W * H, 1e-5);
        EXPECT_NEAR(down, W * H, 1e-5);
    }
}
}  // namespace AutoRoofObjTest
