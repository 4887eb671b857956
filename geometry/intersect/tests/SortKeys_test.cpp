// The sort keys of the cut records: which member orders them, and that the
// other members ride along untouched.
#include "foundation/Sort.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IdT.h"
#include "geometry/base/PNTEDGPARAMPARAM.h"
#include "geometry/base/UniCut.h"
#include "geometry/intersect/PntPosT.h"
#include "geometry/intersect/RayObjCut.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace SortKeysTest {

TEST(CutRecord, EmptyCutAndLayout) {
    const Cut<double, Vec3<double>> c;
    EXPECT_EQ(c.t, std::numeric_limits<double>::max());
    EXPECT_EQ(c.dist, std::numeric_limits<double>::max());
    EXPECT_EQ(c.orient, -1);
    EXPECT_EQ(c.shaPnt.kind, -1);
    EXPECT_EQ(c.shaPnt.index, -1);
    EXPECT_EQ(c.hits, 1);
    EXPECT_EQ(c.pnt.x, 0.0);
    // The planar double form is stored raw by its users: 56 bytes.
    EXPECT_EQ(sizeof(Cut<double, Vec2<double>>), 56u);
}

TEST(CutRecord, OrderedByParameterAlone) {
    Cut<double, Vec2<double>> a, b;
    a.t = 0.25;
    b.t = 0.5;
    a.dist = 9;  // other fields take no part
    b.dist = 1;
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(b < a);
    b.t = 0.25;
    b.hits = 7;
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);

    // A cut list sorts ascending by t, carrying each cut's payload along.
    std::vector<Cut<float, Vec3<double>>> cuts(20);
    for (int i = 0; i < 20; ++i) {
        cuts[i].t = static_cast<float>((i * 7) % 20);
        cuts[i].hits = i;
    }
    SortArray(cuts.data(), 0, 19);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cuts[i].t, static_cast<float>(i));
        EXPECT_EQ(static_cast<int>(cuts[i].t), (cuts[i].hits * 7) % 20);
    }
}

TEST(CutRecord, ScalarRecordsOrderedByTheirScalar) {
    // IdT: the identifier takes no part; equal scalars are ties.
    IdT<double> a{5, 1.0}, b{1, 2.0}, c{9, 1.0};
    EXPECT_TRUE(a < b && b > a);
    EXPECT_FALSE(a < c || a > c);
    IdT<float> f[3] = {{0, 3.f}, {1, 1.f}, {2, 2.f}};
    SortArray(f, 0, 2);
    EXPECT_EQ(f[0].id, 1);
    EXPECT_EQ(f[1].id, 2);
    EXPECT_EQ(f[2].id, 0);

    // PntPosT: the distance, not the id or the direction.
    PntPosT<double> p{1, {9, 9, 9}, 0.5}, q{0, {0, 0, 0}, 0.7};
    EXPECT_TRUE(p < q && q > p);
    q.dist = 0.5;
    EXPECT_FALSE(p < q || p > q);

    // UniCut: the parameter; sorted through pointers.
    UniCut<double> u0(0.75), u1(0.25), u2(0.5);
    UniCut<double>* ptr[3] = {&u0, &u1, &u2};
    SortCont(ptr, 0, 2);
    EXPECT_EQ(ptr[0], &u1);
    EXPECT_EQ(ptr[1], &u2);
    EXPECT_EQ(ptr[2], &u0);
}

TEST(CutRecord, CrossingsAndRayHitsOrderedByTheirLastDouble) {
    // Every other member would order these records differently.
    PNTEDGPARAMPARAM c[3] = {
        {0, 2, {3, 3, 3}, 0, 0.9, 0.5}, {2, 1, {2, 2, 2}, 1, 0.1, 0.25}, {1, 0, {1, 1, 1}, 2, 0.5, 1.0}};
    SortArray(c, 0, 2);
    EXPECT_EQ(c[0].pntId, 2);
    EXPECT_EQ(c[1].pntId, 0);
    EXPECT_EQ(c[2].pntId, 1);
    EXPECT_FALSE(c[0] > c[1]);

    RayObjCut r[3] = {{0, 0, -1, -1, 3, {0, 0, 1}, 2.0},
                      {1, 1, -1, -1, 2, {0, 1, 0}, -1.0},
                      {2, 2, -1, -1, 1, {1, 0, 0}, 0.5}};
    SortArray(r, 0, 2);
    EXPECT_EQ(r[0].obj, 1);
    EXPECT_EQ(r[1].obj, 2);
    EXPECT_EQ(r[2].obj, 0);
    EXPECT_TRUE(r[2] > r[1]);
}

}  // namespace SortKeysTest
