// Surface topology of a polygon set beyond shared edges: neighbours across
// an edge (all, or those of agreeing orientation), surfaces connected through
// any shared control point, edges between two points, steps round a loop and
// round a group of surfaces, segment copies at a point, and the offset
// direction where several surfaces meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"
#include "geometry/surface/tests/SurfTopoSheets.h"

namespace SurfTopoWalkTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;

using surftopotest::Sheet;

// Sheets a and b side by side sharing a's edge 1 as b's edge 3; c apart;
// d touching b only at its far corner.
struct Fixture {
    Points<double> t;
    Container<Surf> surfs;
    DynamicGrid<int> a, b, c, d;
    std::unique_ptr<SurfTopo> topo;

    Fixture() {
        surftopotest::SideBySide(t, a, b, 64);
        c.Alloc(3, 3);
        d.Alloc(3, 3);
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                c.rows[u][v] = t.AddPoint(V3(u, v, 9), 64);
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                d.rows[u][v] = u == 0 && v == 0 ? b.rows[2][2] : t.AddPoint(V3(u + 4, v + 2, 1), 64);
        for (DynamicGrid<int>* g : {&a, &b, &c, &d})
            surfs.Add(Sheet(t, *g), 4);
        topo = std::make_unique<SurfTopo>(surfs, t);
        topo->AllocPntSurfI();
        topo->AllocEdges();
    }
    const Seg& E(int s, int e) const { return *(*surfs[s])[0][e]; }
    int First(int s, int e) const { return E(s, e).PC(0).PntI(); }
    int Last(int s, int e) const { return E(s, e).PC(E(s, e).Count() - 1).PntI(); }
};

std::vector<int> Sorted(const DynamicArray<int>& a) {
    std::vector<int> v(a.begin(), a.end());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(SurfTopoWalk, NeighboursAcrossEdgesAndPoints) {
    Fixture f;
    SurfTopo& t = *f.topo;
    for (bool consistent : {false, true}) {
        DynamicArray<SIEO> nb;
        t.SurfEdgIncidNurbs(nb, 0, 0, 1, consistent);
        ASSERT_EQ(nb.Count(), 1) << consistent;  // the two sheets agree
        EXPECT_EQ(nb[0], (SIEO{1, 0, 3, 1}));
    }
    DynamicArray<SIEO> none;
    t.SurfEdgIncidNurbs(none, 0, 0, 0, false);
    EXPECT_EQ(none.Count(), 0);
    t.SurfEdgIncidNurbs(none, 0, 5, 0, false);
    EXPECT_EQ(none.Count(), 0);

    DynamicArray<int> conn;
    t.SurfConnectNurbs(conn, DynamicArray<int>());
    EXPECT_EQ(conn.Count(), 0);
    DynamicArray<int> seed;
    seed.Add(0, 1);
    t.SurfConnectNurbs(conn, seed);
    EXPECT_EQ(Sorted(conn), (std::vector<int>{0, 1, 3}));  // d through one point
    EXPECT_EQ(conn[0], 0);

    EXPECT_TRUE(t.IsTopoSurf(0));
    EXPECT_TRUE(t.IsTopoSurf(1));
    EXPECT_FALSE(t.IsTopoSurf(2));
    EXPECT_FALSE(t.IsTopoSurf(9));

    // The shared edge between its two ends, from either side.
    const int h = f.First(0, 1), k = f.Last(0, 1);
    DynamicArray<SIEO> two;
    t.TwoPntIncidNurbs(h, k, two);
    ASSERT_EQ(two.Count(), 2);
    std::vector<std::vector<int>> got;
    for (const SIEO& r : two)
        got.push_back({r.elem, r.loop, r.edge, r.orient});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{0, 0, 1, 0}, {1, 0, 3, 1}}));

    DynamicArray<SIEP> uniq;
    t.PntIncidUniqueNurbs(h, uniq);
    ASSERT_EQ(uniq.Count(), 2);
    EXPECT_NE(uniq[0].elem, uniq[1].elem);

    // Edges at h: the shared one starts there.
    DynamicArray<IdxItem<e_FwdRev>> at;
    EXPECT_TRUE(t.PntIncidEdg(at, h, -1));
    const IdxItem<e_FwdRev> shared = t.FindEdg(f.E(0, 1));
    bool met = false;
    for (const auto& r : at) {
        const Seg& g = *t.edges[r.i];
        EXPECT_EQ(int(r.t) == 0 ? g.PC(0).PntI() : g.PC(g.Count() - 1).PntI(), h);
        met = met || (r.i == shared.i && int(r.t) == 0);
    }
    EXPECT_TRUE(met);
    const int before = at.Count();
    EXPECT_EQ(t.PntIncidEdg(at, h, shared.i), before > 1);
    EXPECT_EQ(at.Count(), before - 1);

    // Copies leaving h, each once.
    Container<Seg> segs;
    t.PntIncidEdgSeg(h, segs);
    ASSERT_GT(segs.Count(), 0);
    for (int i = 0; i < segs.Count(); ++i) {
        EXPECT_EQ(segs[i]->PC(0).PntI(), h);
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(IsEqualOpArraySeg(*segs[i], *segs[j], false));
    }

    // A copy of the shared edge starting where b's edge starts.
    const IdxItem<e_FwdRev> fb = t.FindEdg(f.E(1, 3));
    std::unique_ptr<Seg> copy(t.ExportEdgNSeg(fb));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->PC(0).PntI(), f.First(1, 3));
    EXPECT_EQ(t.ExportEdgNSeg(IdxItem<e_FwdRev>{-1, e_FwdRev(0)}), nullptr);
}

TEST(SurfTopoWalk, StepsRoundALoopAndRoundAGroup) {
    Fixture f;
    SurfTopo& t = *f.topo;
    // Forwards along a's loop from edge 1 reaches edge 2, backwards edge 0.
    for (int dir : {0, 1}) {
        SIEO rec{0, 0, 1, 0};
        IdxItem<e_FwdRev> io{-1, e_FwdRev(0)};
        ASSERT_TRUE(t.CalcNextSurfEdgI(io, dir, rec));
        EXPECT_EQ(rec.edge, dir == 0 ? 2 : 0);
        EXPECT_EQ(io.i, t.FindEdg(f.E(0, rec.edge)).i);
    }
    SIEO bad{7, 0, 0, 0};
    IdxItem<e_FwdRev> io{3, e_FwdRev(0)};
    EXPECT_FALSE(t.CalcNextSurfEdgI(io, 0, bad));
    EXPECT_EQ(io.i, 3);

    // a and b one group: from a's edge 0 the walk crosses the shared edge
    // onto b and stops at b's edge 0, the next boundary edge.
    DynamicArray<SIEO> table;
    table.ReAlloc(t.EdgCount());
    for (int i = 0; i < table.Count(); ++i)
        table[i] = SIEO{-1, -1, -1, -1};
    for (int s = 0; s < 2; ++s)
        for (int e = 0; e < 4; ++e) {
            const IdxItem<e_FwdRev> fe = t.FindEdg(f.E(s, e));
            ASSERT_GE(fe.i, 0);
            if (!(s == 0 && e == 1) && !(s == 1 && e == 3))
                table[fe.i] = SIEO{s, 0, e, int(fe.t)};
        }
    DynamicArray<int> groupOf;
    for (int g : {0, 0, 1, 2})
        groupOf.Add(g, 4);
    const IdxItem<e_FwdRev> a0 = t.FindEdg(f.E(0, 0));
    IdxItem<e_FwdRev> walk = a0;
    ASSERT_TRUE(t.CalcNextGrEdg(walk, table, groupOf));
    EXPECT_EQ(walk.i, t.FindEdg(f.E(1, 0)).i);
    // Round the whole group: back to the start after six boundary edges.
    int steps = 1;
    while (walk.i != a0.i && steps < 20) {
        ASSERT_TRUE(t.CalcNextGrEdg(walk, table, groupOf));
        ++steps;
    }
    EXPECT_EQ(steps, 6);
    // Without a way on (the shared edge's other side in another group).
    groupOf[1] = 5;
    walk = a0;
    EXPECT_FALSE(t.CalcNextGrEdg(walk, table, groupOf));
}

TEST(SurfTopoWalk, OffsetDirectionWhereSurfacesMeet) {
    using Normals = Container<PairObj<SIEP, BRay3<double>>>;
    auto make = [](std::vector<V3> dirs) {
        auto* n = new Normals();
        for (const V3& d : dirs)
            n->Add(new PairObj<SIEP, BRay3<double>>(SIEP{0, 0, 0, 0}, BRay3<double>(V3(1, 2, 3), d)), 4);
        return std::unique_ptr<Normals>(n);
    };
    struct Case {
        const char* what;
        std::vector<V3> dirs;
        V3 want;
    };
    const double c45 = std::sqrt(0.5);
    const Case cases[] = {
        {"one face", {V3(0, 0, 1)}, V3(0, 0, 1)},
        {"the same face twice", {V3(0, 0, 1), V3(0, 0, 1)}, V3(0, 0, 1)},
        {"an edge at a right angle", {V3(1, 0, 0), V3(0, 1, 0)}, V3(1, 1, 0)},
        {"a box corner", {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)}, V3(1, 1, 1)},
        {"flat fold", {V3(1, 0, 0), V3(-1, 0, 0)}, V3(0, 0, 0)},
        {"three in one plane", {V3(1, 0, 0), V3(0, 1, 0), V3(c45, c45, 0)}, V3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        BRay3<double> out(V3(7, 7, 7), V3(7, 7, 7));
        SurfTopo::CalcPntObjNorm(out, *make(c.dirs));
        EXPECT_EQ(out.o, V3(1, 2, 3)) << c.what;
        if (std::string(c.what) == "three in one plane") {
            // No common point: the mean, lengthened by the mean angle.
            const V3 m = (V3(1, 0, 0) + V3(0, 1, 0) + V3(c45, c45, 0)) / 3.0;
            const double ang = (m.Angle(V3(1, 0, 0)) + m.Angle(V3(0, 1, 0)) + m.Angle(V3(c45, c45, 0))) / 3;
            EXPECT_NEAR(out.d.Dist(m / std::cos(ang)), 0, 1e-12) << c.what;
        } else {
            EXPECT_NEAR(out.d.Dist(c.want), 0, 1e-12) << c.what;
        }
    }
    BRay3<double> untouched(V3(7, 7, 7), V3(7, 7, 7));
    SurfTopo::CalcPntObjNorm(untouched, *make({}));
    EXPECT_EQ(untouched.o, V3(7, 7, 7));
}

}  // namespace SurfTopoWalkTest
