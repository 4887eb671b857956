// Solid extrusion of faces and surfaces, curve walls and NURBS walls, and
// the extrusion through another object's volumes: closed solids checked
// by their edges, their volume against the hand sum and their faces' sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/OptLeg.h"

namespace GObjExtrudeTest {

using cvoltest::ExpectClosed;
using cvoltest::Face;
using cvoltest::Faces;
using cvoltest::Volume;
using gobjtest::CoreScene;
using V = Vec3<double>;

// A face over new points at the positions, in order.
int AddFace(Polys& m, const std::vector<V>& at) {
    DynamicArray<int> idx;
    for (const V& p : at)
        idx.Add(m.pnts.AddPoint(p, 16), 16);
    m.AddPol(idx, 16);
    return m.pols.Count() - 1;
}

V Centroid(const std::vector<Face>& faces) {
    V c;
    int n = 0;
    for (const Face& f : faces)
        for (const V& p : f)
            c += p, ++n;
    return n ? c / double(n) : c;
}

// Every face of a convex solid faces away from its centre.
void ExpectOutward(const std::vector<Face>& faces, const std::string& what) {
    const V c = Centroid(faces);
    for (size_t i = 0; i < faces.size(); ++i) {
        const V n = cvoltest::AreaVec(faces[i]);
        EXPECT_GT(n.Dot(Centroid({faces[i]}) - c), 0) << what << ": face " << i;
    }
}

// The faces a tessellation of every surface adds.
std::vector<Face> SurfFaces(Polys& m) {
    const int before = m.pols.Count();
    m.SurfToPolys(6);
    std::vector<Face> out;
    for (int i = before; i < m.pols.Count(); ++i)
        if (m.pols[i])
            out.push_back(cvoltest::FaceOf(*m.pols[i]));
    return out;
}

// The case: two squares sharing an edge give one closed block,
// with no wall on the shared edge.
TEST(GObjExtrude, TwoAdjacentSquaresMakeOneBlock) {
    CoreScene s;
    GObj o(s);
    Polys& m = o.GeomM()->polys;
    DynamicArray<int> a, b;
    const V at[6] = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0), V(0, 1, 0)};
    for (const V& p : at)
        m.pnts.AddPoint(p, 6);
    for (int i : {0, 1, 4, 5})
        a.Add(i, 4);
    for (int i : {1, 2, 3, 4})
        b.Add(i, 4);
    m.AddPol(a, 4);
    m.AddPol(b, 4);
    ASSERT_TRUE(o.ExtrudeUV(nullptr, V(0, 0, 3), 0, 1e-6, nullptr));
    const std::vector<Face> f = Faces(m);
    EXPECT_EQ(f.size(), 2u + 2u + 6u);
    EXPECT_EQ(m.pnts.Count(), 12);
    ExpectClosed(f, "block");
    EXPECT_NEAR(Volume(f), 2.0 * 3.0, 1e-12);
    ExpectOutward(f, "block");
}

// Prisms by the table: the solid closes, its volume is the base area times
// the height along the base's normal, bottoms face against the vector and
// tops with it.
TEST(GObjExtrude, PrismsCloseWithTheHandVolume) {
    struct Case {
        const char* what;
        std::vector<std::vector<V>> loops;  // outline, then holes
        double area;                        // by hand
        V v;
        bool convex;
    };
    const double h = 1e6, t = 1e-4;
    const std::vector<Case> cases = {
        {"square up", {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}}, 1, V(0, 0, 2), true},
        {"square facing up, pushed down",
         {{V(0, 0, 0), V(0, 1, 0), V(1, 1, 0), V(1, 0, 0)}},
         1,
         V(0, 0, -2),
         true},
        {"oblique", {{V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(0, 1, 0)}}, 2, V(1, -2, 0.5), true},
        {"triangle in a slanted plane",
         {{V(0, 0, 0), V(1, 0, 1), V(0, 1, 1)}},
         0.5 * std::sqrt(3.0),
         V(3, 1, -2),
         true},
        // The first corner turns against the outline.
        {"L from its reflex corner",
         {{V(1, 1, 0), V(1, 2, 0), V(0, 2, 0), V(0, 0, 0), V(2, 0, 0), V(2, 1, 0)}},
         3,
         V(0, 0, 1),
         false},
        {"holed square",
         {{V(0, 0, 0), V(3, 0, 0), V(3, 3, 0), V(0, 3, 0)}, {V(1, 1, 0), V(2, 1, 0), V(2, 2, 0), V(1, 2, 0)}},
         8,
         V(0.5, 0.5, 2),
         false},
        {"tiny", {{V(0, 0, 0), V(t, 0, 0), V(t, t, 0), V(0, t, 0)}}, t * t, V(0, 0, t), true},
        {"huge", {{V(0, 0, 0), V(h, 0, 0), V(h, h, 0), V(0, h, 0)}}, h * h, V(0, h, h), true},
    };
    for (const Case& c : cases)
        for (bool flatSurface : {false, true}) {
            const std::string what = std::string(c.what) + (flatSurface ? " (flat surface)" : "");
            CoreScene s;
            GObj o(s);
            Polys& m = o.GeomM()->polys;
            Container<DynamicArray<int>> loops;
            for (const std::vector<V>& l : c.loops) {
                auto* idx = new DynamicArray<int>();
                for (const V& p : l)
                    idx->Add(m.pnts.AddPoint(p, 16), 16);
                loops.Add(idx, 4);
            }
            m.pols.Add(new Pol(m.pnts, loops, 1e-9), 1);
            ASSERT_GT(m.pols[0]->Count(), 2) << what;
            if (flatSurface) {
                m.PolysToFSurf(nullptr);
                m.SetPolNull(meshtest::Ints({0}));
                m.ShrinkNull();
                ASSERT_EQ(m.surfs.Count(), 1) << what;
            }
            ASSERT_TRUE(o.ExtrudeUV(nullptr, c.v, 0, 0, nullptr)) << what;
            if (flatSurface) {
                ASSERT_EQ(m.surfs.Count(), 2 + int(c.loops.size() * c.loops[0].size())) << what;
            }
            const std::vector<Face> f = flatSurface ? SurfFaces(m) : Faces(m);
            const V n = cvoltest::AreaVec(f[0]).Normalized();
            const double want = c.area * std::fabs(n.Dot(c.v));
            ExpectClosed(f, what);
            EXPECT_NEAR(Volume(f), want, want * 1e-9) << what;
            // Bottom against the vector, top with it.
            EXPECT_LT(cvoltest::AreaVec(f[0]).Dot(c.v), 0) << what;
            EXPECT_GT(cvoltest::AreaVec(f[1]).Dot(c.v), 0) << what;
            if (c.convex)
                ExpectOutward(f, what);
        }
}

// With the base flag the bottom goes: the top and four walls stay.
TEST(GObjExtrude, BaseFlagDropsTheBottom) {
    CoreScene s;
    GObj o(s);
    Polys& m = o.GeomM()->polys;
    AddFace(m, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    ASSERT_TRUE(o.ExtrudeUV(nullptr, V(0, 0, 1), 1, 0, nullptr));
    const std::vector<Face> f = Faces(m);
    ASSERT_EQ(f.size(), 5u);
    for (const Face& q : f)
        for (const V& p : q)
            EXPECT_TRUE(p.z == 1 || cvoltest::AreaVec(q).z == 0);
}

// A vector of no length, one that is not finite, or one shorter than the
// threshold extrudes nothing and leaves the model as it was.
TEST(GObjExtrude, RefusedVectorsChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        V v;
        double threshold;
    };
    for (const Case& c : {Case{V(0, 0, 0), 0}, Case{V(0, 0, 0), -1}, Case{V(nan, 0, 1), 0},
                          Case{V(0, inf, 0), 0}, Case{V(0, 0, 0.5), 1}}) {
        CoreScene s;
        GObj o(s);
        Polys& m = o.GeomM()->polys;
        AddFace(m, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
        EXPECT_FALSE(o.ExtrudeUV(nullptr, c.v, 0, c.threshold, nullptr));
        EXPECT_EQ(m.pols.Count(), 1);
        EXPECT_EQ(m.pnts.Count(), 3);
        Curs curs;
        Curs::V3Arr pts;
        for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)})
            pts.Add(p, 3);
        ASSERT_GE(curs.AddPolyLine(pts, false, -1, 4), 0);
        // The curve walls take no threshold.
        if (c.threshold > 0)
            continue;
        o.extrudeCurs_Polys(curs, 0.01, c.v);
        o.ExtrudeOpenCurs_Nurbs(curs, c.v);
        EXPECT_EQ(m.pols.Count(), 1);
        EXPECT_EQ(m.surfs.Count(), 0);
    }
    // An object without an element set has nowhere to extrude.
    GObj none;
    EXPECT_FALSE(none.ExtrudeUV(nullptr, V(0, 0, 1), 0, 0, nullptr));
}

// Fault: a face of no area, or one moved along its own plane, made a solid
// of volume 0 whose walls ran each edge twice the same way. Refused, with
// the other faces, and nothing changed; a slanted move still extrudes.
TEST(GObjExtrude, FacesOfNoAreaOrMovedInTheirPlaneAreRefused) {
    struct Case {
        const char* name;
        std::vector<V> face;
        V v;
        double threshold;
        bool extrudes;
    };
    const Case cases[] = {
        {"corners on a line", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)}, V(0, 0, 1), 0, false},
        {"one place", {V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)}, V(0, 0, 1), 0, false},
        {"along its plane", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, V(3, -2, 0), 0, false},
        {"across it by less than the threshold",
         {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
         V(3, 0, 0.001),
         0.01,
         false},
        {"slanted", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, V(3, 0, 0.5), 0.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreScene s;
        GObj o(s);
        Polys& m = o.GeomM()->polys;
        AddFace(m, {V(5, 5, 0), V(6, 5, 0), V(6, 6, 0)});
        AddFace(m, c.face);
        const int points = m.pnts.Count();
        EXPECT_EQ(o.ExtrudeUV(nullptr, c.v, 0, c.threshold, nullptr), c.extrudes);
        if (!c.extrudes) {
            EXPECT_EQ(m.pols.Count(), 2);
            EXPECT_EQ(m.pnts.Count(), points);
            continue;
        }
        const std::vector<Face> faces = Faces(m);
        ExpectClosed(faces, c.name);
        EXPECT_NEAR(Volume(faces), (0.5 + 1) * 0.5, 1e-9);
    }
}

// A flat surface from a square face, and a domed rational patch (weights
// other than 1) over the square [0, 2]^2: bottom, top and a ruled wall per
// edge, whose tessellation closes with the base area times the height
// (the dome shifts with its top).
TEST(GObjExtrude, SurfacesCloseWithRuledWalls) {
    const V v(0.5, -0.25, 1.5);
    {
        CoreScene s;
        GObj o(s);
        Polys& m = o.GeomM()->polys;
        AddFace(m, {V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(0, 1, 0)});
        m.PolysToFSurf(nullptr);
        m.SetPolNull(meshtest::Ints({0}));
        m.ShrinkNull();
        ASSERT_EQ(m.surfs.Count(), 1);
        ASSERT_TRUE(o.ExtrudeUV(nullptr, v, 0, 0, nullptr));
        EXPECT_EQ(m.pols.Count(), 0);
        ASSERT_EQ(m.surfs.Count(), 2 + 4);
        for (int j = 2; j < 6; ++j)
            EXPECT_TRUE(m.surfs[j]->IsNSurf());
        const std::vector<Face> f = SurfFaces(m);
        ExpectClosed(f, "flat surface");
        EXPECT_NEAR(Volume(f), 2 * v.z, 1e-9);
    }
    {
        CoreScene s;
        GObj o(s);
        Polys& m = o.GeomM()->polys;
        DynamicGrid<int> idx;
        DynamicGrid<double> w;
        idx.Alloc(3, 3);
        w.Alloc(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                idx[i][j] = m.pnts.AddPoint(V(i, j, i == 1 && j == 1 ? -1.0 : 0.0), 9);
                w[i][j] = i == 1 && j == 1 ? 3.0 : (i == 1 || j == 1 ? 0.6 : 1.0);
            }
        auto* e = new NSurf(m.pnts);
        ASSERT_TRUE(e->surf->AllocGrid(idx, &w));
        m.surfs.Add(e, 1);
        ASSERT_TRUE(o.ExtrudeUV(nullptr, v, 0, 0, nullptr));
        ASSERT_EQ(m.surfs.Count(), 2 + 4);
        const std::vector<Face> f = SurfFaces(m);
        ExpectClosed(f, "rational patch");
        EXPECT_NEAR(Volume(f), 4 * v.z, 1e-9);
        // The dome's top is the bottom moved along v, weights and all.
        const auto* b = static_cast<const NSurf*>(m.surfs[0]);
        const auto* t = static_cast<const NSurf*>(m.surfs[1]);
        V pb, pt;
        ASSERT_TRUE(b->surf->CalcPnt(pb, 0.5, 0.5));
        ASSERT_TRUE(t->surf->CalcPnt(pt, 0.5, 0.5));
        EXPECT_LT((pt - pb - v).Length(), 1e-12);
    }
}

// A polyline of three points gives two walls and no cap; a closed one of
// four gives four walls and two caps, a closed solid either way round; a
// frozen circle gives caps whose corners lie on the circle.
TEST(GObjExtrude, CurveWalls) {
    const V v(0.25, 0, 2);
    struct Case {
        const char* what;
        std::vector<V> pts;
        bool closed;
        int faces;
    };
    const std::vector<Case> cases = {
        {"open", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}, false, 2},
        {"closed anticlockwise", {V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(0, 1, 0)}, true, 6},
        {"closed clockwise", {V(0, 0, 0), V(0, 1, 0), V(2, 1, 0), V(2, 0, 0)}, true, 6},
    };
    for (const Case& c : cases) {
        CoreScene s;
        GObj o(s);
        Curs curs;
        Curs::V3Arr pts;
        for (const V& p : c.pts)
            pts.Add(p, 4);
        ASSERT_GE(curs.AddPolyLine(pts, c.closed, 5, 4), 0);
        o.extrudeCurs_Polys(curs, 0.01, v);
        const Polys& m = o.Geom()->polys;
        const std::vector<Face> f = Faces(m);
        ASSERT_EQ(int(f.size()), c.faces) << c.what;
        for (int i = 0; i < m.pols.Count(); ++i)
            EXPECT_EQ(m.pols[i]->sketch, 5) << c.what;
        if (!c.closed)
            continue;
        ExpectClosed(f, c.what);
        EXPECT_NEAR(Volume(f), 2 * v.z, 1e-12) << c.what;
        ExpectOutward(f, c.what);
    }
    // The caller's curves stay; the caps of a frozen circle lie on it.
    CoreScene s;
    GObj o(s);
    Curs curs;
    ASSERT_GE(curs.AddCircle(2, -1, 4), 0);
    const int segs = curs.CurAt(0)->SegCount();
    o.extrudeCurs_Polys(curs, 0.001, V(0, 0, 1));
    EXPECT_EQ(curs.CurAt(0)->SegCount(), segs);
    const Polys& m = o.Geom()->polys;
    const std::vector<Face> f = Faces(m);
    ExpectClosed(f, "circle");
    ASSERT_GT(f.size(), 10u);
    for (const V& p : f[0])
        EXPECT_NEAR(V(p.x, p.y, 0).Length(), 2, 1e-9);
    // The cap's hand area: the chords' polygon, a little under the disc.
    const double area = 0.5 * cvoltest::AreaVec(f[0]).Length();
    EXPECT_NEAR(Volume(f), area, 1e-9);
    EXPECT_NEAR(area, 4 * M_PI, 0.01);
}

// One ruled surface per segment: its first row lies on the segment (a
// rational arc, a line, a quadratic spline of more than one span), its
// second on the segment moved by v, and neighbours share their joint.
TEST(GObjExtrude, OpenCurveNurbsWallsFollowTheCurve) {
    CoreScene s;
    GObj o(s);
    Curs curs;
    const int c = curs.AddEmptyCur(3, -1, 4);
    ASSERT_GE(curs.AddLineSeg(c, V(0, 0, 0), V(1, 0, 0), 4), 0);
    ASSERT_TRUE(curs.AddArcSeg(c, V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), 4));
    Curs::V3Arr sp;
    for (const V& p : {V(2, 1, 0), V(2.5, 2, 0), V(1.5, 3, 0), V(1, 2.5, 0), V(0, 3, 0)})
        sp.Add(p, 5);
    const int g = curs.AddGICur2(sp, 2, false, -1, 4);
    ASSERT_GE(g, 0);
    ASSERT_GE(curs.AddCurSeg(c, g, 0, 4), 0);
    const Cur& cur = *curs.CurAt(c);
    ASSERT_EQ(cur.SegCount(), 3);
    ASSERT_GT(cur.Seg()[2]->Count(), 3);
    ASSERT_NE(cur.Seg()[1]->Weight(1), 1.0);
    Curs only;
    only.AddCurs(only.OwnPnts, curs);
    while (only.CurCount() > 1)
        only.CurList.DeleteLast();
    only.CurAt(0)->sketchCol = 3;
    const V v(0, 0.5, 2);
    o.ExtrudeOpenCurs_Nurbs(only, v);
    const Polys& m = o.Geom()->polys;
    ASSERT_EQ(m.surfs.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        const BaseSeg<double>& seg = *cur.Seg()[k];
        const auto& sur = *static_cast<const NSurf*>(m.surfs[k])->surf;
        EXPECT_EQ(m.surfs[k]->sketch, 3);
        for (int i = 0; i <= 8; ++i) {
            const double t = seg.StartT() + (seg.EndT() - seg.StartT()) * i / 8;
            V on, a, b;
            seg.CalcPnt(on, t);
            ASSERT_TRUE(sur.CalcPnt(a, t, 0)) << k;
            ASSERT_TRUE(sur.CalcPnt(b, t, 1)) << k;
            EXPECT_LT((a - on).Length(), 1e-12) << k << " at " << t;
            EXPECT_LT((b - on - v).Length(), 1e-12) << k << " at " << t;
        }
        if (k > 0) {
            const auto& prev = *static_cast<const NSurf*>(m.surfs[k - 1])->surf;
            EXPECT_EQ(prev.net[prev.CountU() - 1][0].pnt, sur.net[0][0].pnt);
            EXPECT_EQ(prev.net[prev.CountU() - 1][1].pnt, sur.net[0][1].pnt);
        }
    }
}

// A closed circle of four rational quarters: four walls on the circle, the
// last closing onto the first one's points.
TEST(GObjExtrude, ClosedCurveNurbsWallsCloseTheRing) {
    CoreScene s;
    GObj o(s);
    Curs curs;
    ASSERT_GE(curs.AddCircle(1.5, -1, 4), 0);
    const Cur& cur = *curs.CurAt(0);
    ASSERT_TRUE(cur.closed);
    o.ExtrudeOpenCurs_Nurbs(curs, V(0, 0, 1));
    const Polys& m = o.Geom()->polys;
    ASSERT_EQ(m.surfs.Count(), cur.SegCount());
    for (int k = 0; k < cur.SegCount(); ++k) {
        const BaseSeg<double>& seg = *cur.Seg()[k];
        const auto& sur = *static_cast<const NSurf*>(m.surfs[k])->surf;
        for (int i = 0; i <= 4; ++i) {
            const double t = seg.StartT() + (seg.EndT() - seg.StartT()) * i / 4;
            V a;
            ASSERT_TRUE(sur.CalcPnt(a, t, 0.5));
            EXPECT_NEAR(V(a.x, a.y, 0).Length(), 1.5, 1e-12);
            EXPECT_NEAR(a.z, 0.5, 1e-12);
        }
    }
    const auto& last = *static_cast<const NSurf*>(m.surfs[m.surfs.Count() - 1])->surf;
    const auto& first = *static_cast<const NSurf*>(m.surfs[0])->surf;
    EXPECT_EQ(last.net[last.CountU() - 1][0].pnt, first.net[0][0].pnt);
}

// With a UV map and the make-map switch the walls get UVs along the
// outline, and the caller's record says stretch mode 1; without the
// switch they stay unmapped.
TEST(GObjExtrude, WallUVsAlongTheOutline) {
    for (int active : {1, 0}) {
        CoreScene s;
        GObj o(s);
        Polys& m = o.GeomM()->polys;
        AddFace(m, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
        m.uvMaps.AddEmptyMap("1", 1);
        m.uvMaps[0]->pols[0]->ReAlloc(4);
        for (int k = 0; k < 4; ++k)
            (*m.uvMaps[0]->pols[0])[k] = -1;
        st_UV_OPTIONS uv;
        uv.Active = active;
        uv.StretchMode = 3;
        ASSERT_TRUE(o.ExtrudeUV(nullptr, V(0, 0, 1), 1, 0, &uv));
        EXPECT_EQ(uv.StretchMode, active ? 1 : 3);
        const Polys::Map& map = *m.uvMaps[0];
        int walls = 0;
        for (int i = 0; i < m.pols.Count(); ++i) {
            if (!m.pols[i] || m.pols[i]->Count() != 4 ||
                cvoltest::AreaVec(cvoltest::FaceOf(*m.pols[i])).z != 0)
                continue;
            ++walls;
            const DynamicArray<int>& l = *map.pols[i];
            ASSERT_EQ(l.Count(), 4);
            double uMin = 1e9, uMax = -1e9;
            for (int k = 0; k < 4; ++k) {
                if (!active) {
                    EXPECT_EQ(l[k], -1);
                    continue;
                }
                ASSERT_GE(l[k], 0);
                uMin = std::fmin(uMin, map.uvs[l[k]].x);
                uMax = std::fmax(uMax, map.uvs[l[k]].x);
            }
            // One step of the outline per wall.
            if (active) {
                EXPECT_EQ(uMax - uMin, 1);
            }
        }
        EXPECT_EQ(walls, 4);
    }
}

// The profile is stretched along K from below to above the target's box,
// whatever K's length; a target without volumes gets nothing.
TEST(GObjExtrude, FitsThroughTheTargetsVolumes) {
    CoreScene ts;
    ts.Box(V(0, 0, 0), V(2, 2, 2));
    ts.Users();
    GObj target(ts);
    ASSERT_TRUE(target.Alloc(f_ObjAlloc_Vols));
    ASSERT_EQ(target.Geom()->vols.Count(), 1);
    const double reach = std::sqrt(3.0);
    for (double kLen : {1.0, 2.5}) {
        CSys<double> cs;
        cs.O = V(0, 0, 5);
        cs.I = V(1, 0, 0);
        cs.J = V(0, 1, 0);
        cs.K = V(0, 0, kLen);
        CoreScene s;
        GObj o(s);
        meshtest::NoElems pe;
        Polys profile(pe);
        AddFace(profile, {V(0.5, 0.5, 5), V(1.5, 0.5, 5), V(1.5, 1.5, 5), V(0.5, 1.5, 5)});
        Curs curs;
        Curs::V3Arr pts;
        for (const V& p : {V(3, 0, 5), V(4, 0, 5), V(4, 1, 5)})
            pts.Add(p, 3);
        ASSERT_GE(curs.AddPolyLine(pts, true, -1, 4), 0);
        o.extrudeCursPolysOnUCStoFitVolumes(&profile, &curs, 0.01, cs, target, 1e-6, nullptr);
        const std::vector<Face> f = Faces(o.Geom()->polys);
        ASSERT_EQ(f.size(), 6u + 5u);
        double lo = 1e9, hi = -1e9;
        for (const Face& q : f)
            for (const V& p : q)
                lo = std::fmin(lo, p.z), hi = std::fmax(hi, p.z);
        EXPECT_NEAR(lo, 1 - reach, 1e-12) << kLen;
        EXPECT_NEAR(hi, 1 + reach, 1e-12) << kLen;
        ExpectClosed(f, "fitted");
        EXPECT_NEAR(Volume(f), (1 + 0.5) * 2 * reach, 1e-9);
    }
    CoreScene es;
    GObj empty(es);
    CoreScene s;
    GObj o(s);
    meshtest::NoElems pe;
    Polys profile(pe);
    AddFace(profile, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
    o.extrudeCursPolysOnUCStoFitVolumes(&profile, nullptr, 0.01, CSys<double>(), empty, 0, nullptr);
    EXPECT_TRUE(o.Geom() == nullptr || o.Geom()->polys.pols.Count() == 0);
}

// A layer of two adjacent square faces, a closed square curve and an open
// two-segment curve.
struct CmdScene {
    CoreScene s;
    CmdScene() {
        const V at[6] = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0), V(0, 1, 0)};
        for (const V& p : at)
            s.AddPnt(p);
        s.Elem({0, 1, 4, 5});
        s.Elem({1, 2, 3, 4});
        const int c = s.AddPnt(V(5, 0, 0));
        s.AddPnt(V(7, 0, 0));
        s.AddPnt(V(7, 2, 0));
        s.AddPnt(V(5, 2, 0));
        s.Elem({c, c + 1, c + 2, c + 3, c}, true);
        const int o = s.AddPnt(V(10, 0, 0));
        s.AddPnt(V(11, 0, 0));
        s.AddPnt(V(11, 1, 0));
        s.Elem({o, o + 1, o + 2}, true);
        s.Users();
    }
};

std::vector<Face> Written(const CoreScene& s) {
    std::vector<Face> out;
    for (const auto& f : s.written)
        out.push_back(f);
    return out;
}

// Faces: the two squares as one block, the closed curve's square as a
// block, the open curve's two walls; then the four sources go. In NURBS
// mode the curves give surfaces instead.
TEST(GObjExtrude, CommandReplacesTheLayer) {
    for (int type : {0, 1}) {
        CmdScene c;
        GObj o(c.s);
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Groups | f_ObjAlloc_Polys));
        ASSERT_TRUE(o.Extrude(type, V(0, 0, 2), 0.01, 0, 1e-6, 0, nullptr, nullptr)) << type;
        std::vector<int> removed = c.s.removed;
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, (std::vector<int>{0, 1, 2, 3})) << type;
        const std::vector<Face> f = Written(c.s);
        if (type == 0) {
            // 10 for the block, 6 for the curve's box, 2 walls (right of
            // x = 10).
            ASSERT_EQ(f.size(), 18u);
            std::vector<Face> solids;
            for (const Face& q : f)
                if (q[0].x < 10)
                    solids.push_back(q);
            ASSERT_EQ(solids.size(), 16u);
            ExpectClosed(solids, "blocks");
            EXPECT_NEAR(Volume(solids), (2 + 4) * 2.0, 1e-12);
            EXPECT_EQ(c.s.surfsWritten, 0);
        } else {
            ASSERT_EQ(f.size(), 10u);
            ExpectClosed(f, "block");
            EXPECT_NEAR(Volume(f), 2 * 2.0, 1e-12);
            // Two open walls, the region's bottom, top and four walls.
            EXPECT_EQ(c.s.surfsWritten, 2 + 6);
        }
    }
}

// A vector shorter than the threshold, or a set that refuses the writes,
// removes nothing; the refused build answers false.
TEST(GObjExtrude, CommandRemovesNothingUnlessAllIsWritten) {
    {
        CmdScene c;
        GObj o(c.s);
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Groups | f_ObjAlloc_Polys));
        EXPECT_FALSE(o.Extrude(0, V(0, 0, 0.5), 0.01, 0, 1, 0, nullptr, nullptr));
        EXPECT_TRUE(c.s.written.empty());
        EXPECT_TRUE(c.s.removed.empty());
    }
    {
        CmdScene c;
        c.s.refuse = true;
        GObj o(c.s);
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Groups | f_ObjAlloc_Polys));
        EXPECT_FALSE(o.Extrude(0, V(0, 0, 1), 0.01, 0, 1e-6, 0, nullptr, nullptr));
        EXPECT_TRUE(c.s.removed.empty());
    }
    // An object that read nothing has nothing to replace.
    CoreScene e;
    GObj o(e);
    EXPECT_FALSE(o.Extrude(0, V(0, 0, 1), 0.01, 0, 0, 0, nullptr, nullptr));
}

}  // namespace GObjExtrudeTest
