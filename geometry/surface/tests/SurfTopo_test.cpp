// The surface topology of a polygon set: shared edges listed once, found
// from either direction, the surfaces on an edge and open edges; collapsed
// edges and seams take no part.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"
#include "geometry/surface/tests/SurfTopoSheets.h"

namespace SurfTopoTest {

namespace {

using V3 = Vec3<double>;

using surftopotest::Sheet;

// Two 3 x 3 sheets sharing a's edge 1 (u = last) as b's edge 3 (u = 0), and
// a third sheet whose edge 3 collapses to one point.
struct Fixture {
    Points<double> t;
    Container<Surf> surfs;
    DynamicGrid<int> a, b, c;

    Fixture() {
        surftopotest::SideBySide(t, a, b, 32);
        c.Alloc(3, 3);
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                c.rows[u][v] = t.AddPoint(V3(u, v, 5 + u), 32);
        for (int v = 1; v < 3; ++v)
            c.rows[0][v] = c.rows[0][0];
        surfs.Add(Sheet(t, a), 3);
        surfs.Add(Sheet(t, b), 3);
        surfs.Add(Sheet(t, c), 3);
    }
};

TEST(SurfTopo, SharedEdgesOnceFoundBothWays) {
    Fixture f;
    SurfTopo topo(f.surfs, f.t);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    // 4 + 4 - 1 shared, and 3 of the third sheet (its collapsed edge left out).
    EXPECT_EQ(topo.EdgCount(), 10);
    const BaseSeg<double>& a1 = *(*f.surfs[0])[0][1];
    const BaseSeg<double>& b3 = *(*f.surfs[1])[0][3];
    const IdxItem<e_FwdRev> fa = topo.FindEdg(a1), fb = topo.FindEdg(b3);
    ASSERT_GE(fa.i, 0);
    EXPECT_EQ(fa.i, fb.i);
    EXPECT_EQ(int(fa.t), 0);
    EXPECT_EQ(int(fb.t), 1);
    EXPECT_FALSE(topo.IsOpenEdg(a1));
    EXPECT_TRUE(topo.IsOpenEdg(*(*f.surfs[0])[0][0]));
    DynamicArray<SIEO> on;
    topo.EdgPntIncidNurbs(on, a1);
    ASSERT_EQ(on.Count(), 2);
    EXPECT_EQ(on[0], (SIEO{0, 0, 1, 0}));
    EXPECT_EQ(on[1], (SIEO{1, 0, 3, 1}));
    // A list that is not empty is left alone.
    topo.EdgPntIncidNurbs(on, b3);
    EXPECT_EQ(on.Count(), 2);
    // The collapsed edge is no edge of the topology.
    EXPECT_EQ(topo.FindEdg(*(*f.surfs[2])[0][3]).i, -1);
}

TEST(SurfTopo, UnbuiltOrStaleTablesAnswerNothing) {
    Fixture f;
    SurfTopo topo(f.surfs, f.t);
    const BaseSeg<double>& a1 = *(*f.surfs[0])[0][1];
    EXPECT_EQ(topo.FindEdg(a1).i, -1);
    EXPECT_TRUE(topo.IsOpenEdg(a1));
    topo.AllocPntSurfI();
    topo.AllocEdges();
    // Points added after the build: the per-point lists no longer match.
    f.t.AddPoint(V3(9, 9, 9), 1);
    DynamicArray<SIEO> on;
    topo.EdgPntIncidNurbs(on, a1);
    EXPECT_EQ(on.Count(), 0);
    // An edge over a point past the lists is not found.
    std::unique_ptr<BaseSeg<double>> far(a1.Clone());
    far->PM(0).pnt = f.t.Count() - 1;
    EXPECT_EQ(topo.FindEdg(*far).i, -1);
    topo.Reset();
    EXPECT_EQ(topo.EdgCount(), 0);
    EXPECT_EQ(topo.FindEdg(a1).i, -1);
}

}  // namespace

}  // namespace SurfTopoTest
