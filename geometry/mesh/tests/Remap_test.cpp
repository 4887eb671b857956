// Translating point indices between tables, and groups of coincident points.
#include "geometry/base/Remap.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/ObjectArray.h"
#include "geometry/base/tests/PlainRef.h"

namespace RemapTest {

namespace {

using V3 = Vec3<double>;
using Tab = Points<double>;

using basetest::Ref;

Tab Table(std::initializer_list<V3> ps) {
    Tab t;
    for (const V3& p : ps)
        t.AddPoint(p, 4);
    return t;
}

// Copying into a std::vector lets one EXPECT_EQ compare both the length and the entries.
std::vector<int> Vals(const DynamicArray<int>& a) {
    return std::vector<int>(a.begin(), a.end());
}

}  // namespace

TEST(Remap, LegacyCopiesEveryPointOnceAndKeepsSharing) {
    const Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    // The target already holds a point, so copies start at index 1 and no copied point keeps its
    // source index unnoticed.
    Tab dst = Table({V3(9, 9, 9)});
    Remap<double> r(dst, src, e_RemapMode_Leg);
    EXPECT_EQ(Vals(r.table), (std::vector<int>{-1, -1, -1}));
    // One existing point plus three source points: room for all four is expected before anything
    // is copied.
    EXPECT_GE(dst.pnts.Capacity(), 4);

    DynamicArray<int> a, b;
    for (int i : {2, -1, 0})
        a.Add(i, 3);
    for (int i : {0, 2})
        b.Add(i, 2);
    EXPECT_TRUE(r.RemapPntLegacy(a));
    EXPECT_TRUE(r.RemapPntLegacy(b));
    // Targets are handed out in order of first use: 2 gets 1, -1 passes through, 0 gets 2. The
    // second list only looks these up, so {0, 2} becomes {2, 1} and the count stays 3.
    EXPECT_EQ(Vals(a), (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(Vals(b), (std::vector<int>{2, 1}));
    EXPECT_EQ(dst.Count(), 3);
    EXPECT_EQ(dst.Pos(1), V3(2, 0, 0));

    // References, one and an array; their state becomes -1.
    Ref one;
    one.pnt = 1;
    one.state = 0;
    EXPECT_TRUE(r.RemapP_Leg(one));
    // Source point 1 is met here for the first time and takes the next index, 3; the array below
    // must reuse it.
    EXPECT_EQ(one.pnt, 3);
    EXPECT_EQ(one.state, -1);
    ObjectArray<Ref> arr;
    Ref x;
    x.pnt = 1;
    arr.Add(x, 2);
    x.pnt = 2;
    arr.Add(x, 2);
    EXPECT_TRUE(r.RemapP_Leg(arr));
    EXPECT_EQ(arr[0].pnt, 3);
    EXPECT_EQ(arr[1].pnt, 1);
    EXPECT_EQ(dst.Count(), 4);

    // An index beyond the source is refused and left alone.
    DynamicArray<int> bad;
    bad.Add(7, 1);
    bad.Add(0, 1);
    // A false result does not mean the list is untouched: 7 stays, but the valid 0 after it is
    // still translated to 2.
    EXPECT_FALSE(r.RemapPntLegacy(bad));
    EXPECT_EQ(Vals(bad), (std::vector<int>{7, 2}));
}

TEST(Remap, MarkedLegacyCopiesOnlyMarkedPoints) {
    const Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    Tab dst;
    Remap<double> r(dst, src, e_RemapMode_LegMarked);
    EXPECT_TRUE(r.MarkLeg(1));
    // Valid indices are 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(r.MarkLeg(3));
    DynamicArray<int> l;
    l.Add(1, 2);
    l.Add(0, 2);  // never marked: refused, not read as an index
    EXPECT_FALSE(r.RemapPntLegacy(l));
    // The first 0 is the target of source point 1, the second is the refused source index left as
    // it was. The list alone cannot tell them apart; the false result does.
    EXPECT_EQ(Vals(l), (std::vector<int>{0, 0}));
    EXPECT_EQ(dst.Count(), 1);
    EXPECT_EQ(dst.Pos(0), V3(1, 0, 0));
}

TEST(Remap, FastTableCreatesTargetPointsOnFirstUse) {
    static int hostA;
    // The test only compares this pointer and never reads through it, so the address of any static
    // will do.
    auto* host = reinterpret_cast<st_GCoreVertex*>(&hostA);
    Tab src = Table({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    src[0].hostPnt = host;
    src[0].state = -1;
    src.uvs.Add(PntUv<double>{0, 0.5, 0.5}, 2);
    src.uvs.Add(PntUv<double>{1, 0.1, 0.2}, 2);
    // An Interval is a start and a count: point 1 owns entries 0 and 1, while point 2 shares entry
    // 1.
    src[1].uv = Interval(0, 2);
    src[2].uv = Interval(1, 1);

    MergePnts<double> mp;
    mp.ResetPnts(3);
    // The points lie 1 apart, well within 5. The grouped case below depends on this merge, so a
    // failure ends the test.
    ASSERT_TRUE(mp.Merge2Pnt(src, 1, 2, 5.0));

    Tab dst;
    Remap<double> none(dst, nullptr, e_RemapMode_FastNoTable, nullptr);
    EXPECT_EQ(none.table.Count(), 0);
    EXPECT_EQ(none.RemapOldPntFast(0), -1);

    Remap<double> r(dst, &src, e_RemapMode_Fast, &mp);
    EXPECT_EQ(Vals(r.table), (std::vector<int>{kRemapUnmet, kRemapUnmet, kRemapUnmet}));
    // A host point keeps its link and state -1.
    EXPECT_EQ(r.RemapOldPntFast(0), 0);
    EXPECT_EQ(dst[0].hostPnt, host);
    EXPECT_EQ(dst[0].state, -1);
    // Asking again must not copy again: a second copy would take index 1, which the next point is
    // expected to get.
    EXPECT_EQ(r.RemapOldPntFast(0), 0);
    // A moved point takes the position and state 1; grouped: no UVs.
    const V3 moved(5, 5, 5);
    EXPECT_EQ(r.RemapOldPntFast(1, &moved), 1);
    EXPECT_EQ(dst[1].pos, moved);
    EXPECT_EQ(dst[1].state, 1);
    EXPECT_EQ(dst[1].uv, Interval(-1, 0));
    EXPECT_EQ(dst.uvs.Count(), 0);
    // A plain point is new and brings its UVs.
    Remap<double> plain(dst, &src, e_RemapMode_Fast, nullptr);
    EXPECT_EQ(plain.RemapOldPntFast(2), 2);
    EXPECT_EQ(dst[2].state, 2);
    // The source run (1, 1) lands at 0 because the grouped point before it added no entries.
    EXPECT_EQ(dst[2].uv, Interval(0, 1));
    EXPECT_EQ(dst.uvs[0].map, 1);
    EXPECT_EQ(r.RemapOldPntFast(-1), -1);
    EXPECT_EQ(r.RemapOldPntFast(3), -1);
}

TEST(Remap, UvRunsCopyOwnEntriesThenMissingMapsOfThePoint) {
    Tab src;
    // The two entries of map 1 differ in u, which later shows which of them was copied.
    const PntUv<double> e[] = {{0, 1, 1}, {1, 2, 2}, {1, 3, 3}, {2, 4, 4}};
    for (const auto& x : e)
        src.uvs.Add(x, 4);
    Tab dst;
    dst.uvs.Add(PntUv<double>{7, 0, 0}, 1);
    Remap<double> r(dst, &src, e_RemapMode_FastNoTable, nullptr);
    EXPECT_EQ(r.RemapUvFast(Interval()), Interval(-1, 0));
    EXPECT_EQ(r.RemapUvFast(Interval(3, 5)), Interval(-1, 0));  // past the entries
    // The refused runs added nothing, so this copy starts at 1, right behind the entry already
    // there.
    EXPECT_EQ(r.RemapUvFast(Interval(0, 2)), Interval(1, 2));
    // Own run map 1; the point's run adds maps 2 and 0, not its map 1.
    const Interval out = r.RemapUvFast(Interval(1, 1), Interval(0, 4));
    // The start is 3, after one existing and two copied entries; the count is one own entry plus
    // two missing maps.
    EXPECT_EQ(out, Interval(3, 3));
    std::vector<int> maps;
    for (int k = out.start; k < out.start + out.count; ++k)
        maps.push_back(dst.uvs[k].map);
    EXPECT_EQ(maps, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(dst.uvs[3].u, 2);
    // Only the point's entries.
    EXPECT_EQ(r.RemapUvFast(Interval(), Interval(3, 1)), Interval(6, 1));
    EXPECT_EQ(r.RemapUvFast(Interval(), Interval()), Interval(-1, 0));
}

TEST(MergePnts, GroupsGrowOnlyAtTheNewestGroup) {
    const double tol = 0.1;
    const Tab t = Table(
        {V3(0, 0, 0), V3(0.05, 0.05, 0.05), V3(0.08, 0, 0), V3(0.1, 0, 0), V3(5, 5, 5), V3(5, 5, 5.01)});
    MergePnts<double> m;
    m.ResetPnts(t.Count());
    EXPECT_FALSE(m.Merge2Pnt(t, 0, 0, tol));
    EXPECT_FALSE(m.Merge2Pnt(t, 0, 3, tol));  // exactly tol apart on x
    // The offsets add up to 0.15, more than tol, but the straight distance is about 0.087, so the
    // pair must merge.
    EXPECT_TRUE(m.Merge2Pnt(t, 0, 1, tol));   // half tol on every axis
    EXPECT_TRUE(m.Merge2Pnt(t, 0, 2, tol));
    EXPECT_FALSE(m.Merge2Pnt(t, 2, 1, tol));  // already grouped
    EXPECT_EQ(m.IntrCount(), 1);
    EXPECT_EQ(m.Intr(0), Interval(0, 3));
    for (int p : {0, 1, 2})
        EXPECT_EQ(m.Representative(p), 0);
    EXPECT_EQ(m.Representative(3), 3);

    EXPECT_TRUE(m.Merge2Pnt(t, 4, 5, tol));
    // The older group cannot grow any more: it would split the newer one.
    EXPECT_FALSE(m.Merge2Pnt(t, 1, 3, tol));
    EXPECT_EQ(m.GroupOf(5), 1);
    EXPECT_EQ(m.Representative(5), 4);
    EXPECT_FALSE(m.Merge2Pnt(t, 4, 9, tol));
    EXPECT_FALSE(m.Merge2Pnt(t, -1, 4, tol));
}

TEST(Remap, ScratchArraysArePerThread) {
    // Earlier tests on this thread may have left points in the scratch array.
    Remap<double>::PtBuff_GetScopeSL()->buff.Reset();
    auto mine = Remap<double>::IntBuff_GetScopeSL();
    mine->buff.Add(7, 1);
    const DynamicArray<int>* here = &mine->buff;
    const DynamicArray<int>* other = nullptr;
    // Starting at -1 makes the check for 0 fail unless the thread really stored a count.
    int otherCount = -1;
    std::thread th([&] {
        auto sl = Remap<double>::IntBuff_GetScopeSL();
        other = &sl->buff;
        otherCount = sl->buff.Count();
    });
    // The thread writes both locals without a lock, so they may be read only after the join. Its
    // array may be gone by then, hence only the address is compared.
    th.join();
    EXPECT_NE(here, other);
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(&Remap<double>::IntBuff_GetScopeSL()->buff, here);
    EXPECT_EQ(Remap<double>::PtBuff_GetScopeSL()->buff.Count(), 0);
}

}  // namespace RemapTest
