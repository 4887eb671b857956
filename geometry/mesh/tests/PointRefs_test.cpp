// The point table with the curve kernel's point references: references of
// every kind get points, move between tables and weld through the table.
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"

#include <gtest/gtest.h>

#include "foundation/ObjectArray.h"

namespace PointRefsTest {

namespace {
using V3 = Vec3<double>;
}

TEST(PointRefs, WeightedClosedSegmentGetsSharedPoints) {
    Points<double> t;
    ObjectArray<PntPw4<double>> cps;
    for (int i = 0; i < 7; ++i) {
        PntPw4<double> r;
        r.AllocCp(V3(i, 2 * i, 0));
        r.ChangeWeight(2);
        cps.Add(r, 7);
    }
    // The 3 says that the last three references repeat the first three, so 7 - 3 = 4 points are
    // made and references 4, 5 and 6 take points 0, 1 and 2.
    t.RefreshNoPnt(cps, 3);
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Pos(3), V3(3, 6, 0));  // the position, not the weighted point
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(cps[i].PntI(), i - 4);

    // Legacy copy into another table through a remap.
    Points<double> dst;
    Remap<double> rm(dst, t, e_RemapMode_Leg);
    // The references are rewritten in place. References 2 and 6 shared a source point, so they
    // must share one in dst too, which keeps the count at 4.
    EXPECT_TRUE(rm.RemapP_Leg(cps));
    EXPECT_EQ(dst.Count(), 4);
    EXPECT_EQ(cps[6].PntI(), cps[2].PntI());
    EXPECT_EQ(cps[6].State(), -1);
}

TEST(PointRefs, GridOfPositionsAndWelding) {
    Points<double> t;
    ObjectGrid<PntPos<double>> g;
    g.Alloc(2, 3);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v)
            g[u][v].AllocCp(V3(u, v, 0));
    // No repeat in u and one in v: column 2 takes over the point and position of column 0, leaving
    // 2 * (3 - 1) = 4 points.
    t.RefreshNoPnt(g, 0, 1);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(g[1][2].PntI(), g[1][0].PntI());
    EXPECT_EQ(g[1][2].pos, g[1][0].pos);

    // Counting starts behind the table's 4 points, so the first weld gets number 4 and the second
    // gets 5.
    NewPntCnt cnt(t.Count());
    PntPos<double> a, b;
    a.AllocCp(V3(0, 0, 0));
    b.AllocCp(V3(0, 0, 2));
    EXPECT_TRUE(PRef<double>::WeldNew(cnt, a, b));
    EXPECT_EQ(a.PntI(), 4);
    EXPECT_EQ(b.State(), 3);
    EXPECT_EQ(b.CalcCp(), V3(0, 0, 1));

    // Twins through the base class.
    PntPos<double> c, ct, d;
    c.AllocCp(V3(1, 1, 1));
    d.AllocCp(V3(3, 3, 3));
    ShaPRef<double> sc{&c, &ct}, sd{&d, nullptr};
    EXPECT_TRUE(ShaPRef<double>::WeldNew(cnt, sc, sd));
    EXPECT_EQ(ct.PntI(), 5);
    EXPECT_EQ(ct.CalcCp(), V3(2, 2, 2));
}

TEST(PointRefs, UvLookupThroughAReference) {
    Points<double> t;
    t.AddPoint(V3(), 1);
    t.uvs.Add(PntUv<double>{4, 0.5, 0.5}, 1);
    t[0].uv = Interval(0, 1);
    PntPos<double> r;
    // The reference names point 0 and is given no UV run of its own, so the lookup has to go
    // through the point's run.
    r.AllocCpPnt(V3(), 0);
    PntUv<double> out;
    EXPECT_TRUE(out.Alloc(t, r, 4));
    EXPECT_EQ(out.u, 0.5);
    DynamicArray<int> maps;
    t.CalcUniqueUvMapI(maps, r);
    ASSERT_EQ(maps.Count(), 1);
    // The result is the map number 4, not the entry's position 0 in uvs.
    EXPECT_EQ(maps[0], 4);
}

}  // namespace PointRefsTest
