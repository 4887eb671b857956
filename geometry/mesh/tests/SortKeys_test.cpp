// The sort keys of the topology records.
#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/Sort.h"
#include "foundation/Topo.h"
#include "geometry/mesh/faces/BranchP.h"
#include "geometry/mesh/ItemObj.h"
#include "geometry/mesh/PntIncid.h"
#include "geometry/mesh/PntT.h"

#include <gtest/gtest.h>

#include <vector>

namespace SortKeysTest {

// An unset point position carries -1 in its first and last fields and 0 in between. The unequal
// EdgTopo and SurfEtp pairs differ in their final field alone, so equality has to look at that one
// too.
TEST(TopoRecords, FreshPointPositionAndEquality) {
    const PntTopo p;
    EXPECT_EQ(p, (PntTopo{-1, 0, 0, 0, 0, 0, -1}));
    EXPECT_EQ((EdgTopo{1, 2, 3}), (EdgTopo{1, 2, 3}));
    EXPECT_NE((EdgTopo{1, 2, 3}), (EdgTopo{1, 2, 4}));
    EXPECT_NE((SurfEtp{1, 2, 3, 0}), (SurfEtp{1, 2, 3, 1}));
}

TEST(TopoRecords, EdgeIdsFromDirectedEdgeIds) {
    DynamicArray<SurfEtp> dir;
    dir.Add(SurfEtp{1, 0, 2, -1}, 2);
    dir.Add(SurfEtp{3, 1, 0, 1}, 2);
    DynamicArray<EdgTopo> ids;
    ids.Add(EdgTopo{9, 9, 9}, 1);
    // AddArray appends after what is already there and keeps the first three fields of each
    // SurfEtp: {1, 0, 2, -1} arrives as {1, 0, 2}.
    ids.AddArray(dir);
    ASSERT_EQ(ids.count, 3);
    EXPECT_EQ(ids[0], (EdgTopo{9, 9, 9}));
    EXPECT_EQ(ids[1], (EdgTopo{1, 0, 2}));
    EXPECT_EQ(ids[2], (EdgTopo{3, 1, 0}));
}

TEST(TopoRecords, PointIncidenceOrderedByPointAlone) {
    PntIncid a{3, 10}, b{5, 1}, c{3, 1};
    EXPECT_TRUE(a < b && b > a);
    EXPECT_FALSE(a < c || a > c);
    std::vector<PntIncid> v = {{9, 1}, {2, 2}, {7, 3}, {2, 4}};
    // Both bounds are inclusive, so 0 and 3 cover four records. The two records for point 2 tie,
    // so their relative order is not checked; cnt 1 beside point 9 shows that the count moves with
    // its key.
    SortArray(v.data(), 0, 3);
    EXPECT_EQ(v[0].pnt, 2);
    EXPECT_EQ(v[2].pnt, 7);
    EXPECT_EQ(v[3].pnt, 9);
    EXPECT_EQ(v[3].cnt, 1);

    PntT<double> s{4, 0.5}, t{1, 0.75};
    // The second field decides, not the id: id 4 with 0.5 comes before id 1 with 0.75.
    EXPECT_TRUE(s < t && t > s);
    PntT<double> arr[3] = {{0, 0.9}, {1, 0.1}, {2, 0.5}};
    sort(arr, 0, 2);
    EXPECT_EQ(arr[0].id, 1);
    EXPECT_EQ(arr[1].id, 2);
    EXPECT_EQ(arr[2].id, 0);
}

TEST(TopoRecords, BranchEndsByAngleThenSecondAngleWithinTolerance) {
    auto B = [](double a, double b) { return BranchP<double>{0, 0, 0, a, b}; };
    struct Case {
        double xa, xb, ya, yb;
        bool less, greater;
    };
    const Case cases[] = {
        {1.0, 5.0, 2.0, 0.0, true, false},  // angles differ: angle decides
        {2.0, 0.0, 1.0, 5.0, false, true},
        {1.0, 0.0, 1.0 + 5e-11, 1.0, true, false},  // within 1e-10: second angle decides
        {1.0 + 5e-11, 1.0, 1.0, 0.0, false, true},
        {1.0, 2.0, 1.0 + 5e-11, 2.0, false, false},  // both within: a tie
        {1.0, 9.0, 1.0 + 2e-10, 0.0, true, false},   // beyond 1e-10: angle decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(B(c.xa, c.xb) < B(c.ya, c.yb), c.less) << c.xa << " " << c.ya;
        EXPECT_EQ(B(c.xa, c.xb) > B(c.ya, c.yb), c.greater) << c.xa << " " << c.ya;
        EXPECT_EQ(B(c.ya, c.yb) < B(c.xa, c.xb), c.greater) << "operators agree";
    }

    // Near-equal angles sort by the second angle.
    std::vector<BranchP<double>> v = {B(3.0, 0.0), B(1.0, 0.3), B(1.0 + 1e-12, 0.1), B(0.5, 7.0)};
    // branch holds the starting index so the sorted order can be read back: 0.5 first, then 1.0 +
    // 1e-12 with 0.1, then 1.0 with 0.3, then 3.0.
    for (int i = 0; i < 4; ++i)
        v[i].branch = i;
    SortArray(v.data(), 0, 3);
    EXPECT_EQ(v[0].branch, 3);
    EXPECT_EQ(v[1].branch, 2);
    EXPECT_EQ(v[2].branch, 1);
    EXPECT_EQ(v[3].branch, 0);
}

TEST(TopoRecords, ItemObjectsByTheirInteger) {
    struct Pick {
        int pnt;
    };
    ItemObj<int, Pick> a{2, {10}}, b{0, {11}}, c{1, {12}};
    EXPECT_TRUE(b < a && a > b);
    ItemObj<int, Pick>* p[3] = {&a, &b, &c};
    // The array holds pointers, but the order comes from the integers in the objects they point
    // to: keys 0, 1, 2 bring up 11, 12, 10.
    SortCont(p, 0, 2);
    EXPECT_EQ(p[0]->obj.pnt, 11);
    EXPECT_EQ(p[1]->obj.pnt, 12);
    EXPECT_EQ(p[2]->obj.pnt, 10);
}

TEST(TopoRecords, PointIncidenceListBuiltSortedCompactedAndSearched) {
    // Every use of a point once, in model order.
    std::vector<PntIncid> v = {{7, 1}, {2, 1}, {7, 1}, {4, 1}, {2, 1}, {7, 1}};
    SortArray(v.data(), 0, static_cast<int>(v.size()) - 1);
    int n = static_cast<int>(v.size());
    // Sorting first puts equal points side by side: 2 2 4 7 7 7. Each run becomes one record with
    // its counts summed (2, 1 and 3, together the 6 uses) and n drops to 3. The vector itself
    // still has six entries, so the code below has to stop at n, not at v.size().
    ShrinkArrayUnifyFnc(v.data(), n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[0].pnt, 2);
    EXPECT_EQ(v[0].cnt, 2);
    EXPECT_EQ(v[1].pnt, 4);
    EXPECT_EQ(v[1].cnt, 1);
    EXPECT_EQ(v[2].pnt, 7);
    EXPECT_EQ(v[2].cnt, 3);

    DynamicArray<PntIncid> a;
    for (int i = 0; i < n; ++i)
        a.Add(v[i], 4);
    EXPECT_EQ(a.FindBinTreeU(2), 0);
    EXPECT_EQ(a.FindBinTreeU(4), 1);
    EXPECT_EQ(a.FindBinTreeU(7), 2);
    // Absent keys give -1, whether they fall between entries (5) or below them all (-1). The
    // binary search relies on the sorted order kept by the copy loop.
    EXPECT_EQ(a.FindBinTreeU(5), -1);
    EXPECT_EQ(a.FindBinTreeU(-1), -1);
}

}  // namespace SortKeysTest
