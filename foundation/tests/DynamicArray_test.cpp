/*
 * Exercises a growable array, its searches and its binary form, and then BKnot, which adds a
 * degree to an array of knots. Make and Items convert between lists, arrays and vectors so that
 * whole contents can be compared, while capacities are checked separately because exact growth is
 * part of the expected behaviour. Tables of cases pin down which index a search returns for
 * repeats, gaps and values outside the array. The borrowed-storage tests use slots with guard
 * values behind them, and one replays the same pseudo-random edits on a borrowed and an owned
 * array. Put builds raw forms, including broken ones, for the import tests.
 */
#include "foundation/DynamicArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/Vec.h"
#include "foundation/tests/BlockBytes.h"
#include "geometry/curve/BKnot.h"

namespace DynamicArrayTest {

namespace {

// Passing the list length as the step makes the first Add reserve room for everything, so the
// capacity equals the count: Make({1, 2, 3}) has 3. Tests that look at capacities rely on this.
template <class T>
DynamicArray<T> Make(std::initializer_list<T> items) {
    DynamicArray<T> a;
    for (const T& v : items)
        a.Add(v, int(items.size()));
    return a;
}

template <class T>
std::vector<T> Items(const DynamicArray<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

using foundtest::Bytes;

// Writes the bytes alone, with no count in front, so a test can build forms that Export would not
// produce.
void Put(MemBlock& m, const void* p, size_t n) {
    MemBlockW w(m);
    w.WriteNextRaw(p, n);
}

// Counts the calls of Reset that arrive through the virtual table.
class CountingArray : public DynamicArray<int> {
public:
    int resets = 0;
    // Has to forward to the base version, otherwise the array would keep its old items during
    // assignment and import.
    void Reset() override {
        ++resets;
        DynamicArray<int>::Reset();
    }
    using DynamicArray<int>::operator=;
};

// Edge ids of two sizes: the short one takes the first three integers.
struct SurfEdge {
    int32_t elem, loop, edge, side;
};
struct EdgeId {
    int32_t elem, loop, edge;
};
// side has no counterpart in EdgeId and is dropped.
void ArrayItemConvert(EdgeId& dst, const SurfEdge& src) {
    dst = {src.elem, src.loop, src.edge};
}

// A point-incidence record searched by its point index.
struct Incid {
    int32_t pnt, uses;
};

}  // namespace

}  // namespace DynamicArrayTest

// A specialisation must be declared in a namespace that encloses its template, so the test
// namespace is closed around it and reopened. It also has to come before the first search that
// uses it. All three comparisons look at pnt alone, so uses plays no part in a search.
template <>
struct ArrayKeyCmp<DynamicArrayTest::Incid, int> {
    static bool Below(const DynamicArrayTest::Incid& a, int k) { return a.pnt < k; }
    static bool Above(const DynamicArrayTest::Incid& a, int k) { return a.pnt > k; }
    static bool Match(const DynamicArrayTest::Incid& a, int k) { return a.pnt == k; }
};

namespace DynamicArrayTest {

// --- growth and sizing ------------------------------------------------------

TEST(DynamicArray, StepGrowthNeverDoubles) {
    DynamicArray<int> a;
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    std::vector<int> caps;
    for (int i = 0; i < 13; ++i) {
        a.Add(i, a.Count() > 0 ? 2 * a.Count() : 1);
        caps.push_back(a.Capacity());
    }
    // Twice the count (1 when empty) turns a full capacity c into 3c.
    EXPECT_EQ(caps, (std::vector<int>{1, 3, 3, 9, 9, 9, 9, 9, 9, 27, 27, 27, 27}));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(a[i], i);

    DynamicArray<int> b;
    // The first append reserves 16, the next fifteen fit, and the seventeenth makes it 32.
    for (int i = 0; i < 17; ++i)
        b.Add(i, 16);
    EXPECT_EQ(b.Capacity(), 32);
    // A step of 0 on a full array still makes room for the item.
    DynamicArray<int> c;
    c.Add(7, 0);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Capacity(), 1);
}

TEST(DynamicArray, ReAllocKeepsStorageAndGrowsExactly) {
    DynamicArray<int> a;
    a.ReAllocMem(8);
    for (int i = 0; i < 5; ++i)
        a.Add(i + 1, 1);
    ASSERT_EQ(a.Capacity(), 8);
    // Only the count changes. The values remain in the storage, which the growth below depends on.
    a.ReAlloc(0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 8);
    // The count was 0, yet the first five values must survive the move from 8 to 10 slots, so
    // growth has to carry over more than the counted items. Positions 5 to 9 were never set and
    // are left unchecked.
    a.ReAlloc(10);
    EXPECT_EQ(a.Count(), 10);
    EXPECT_EQ(a.Capacity(), 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], i + 1);

    a.ReAllocMem(3);  // already large enough
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a.Count(), 10);
    a.ReAllocMem(12);
    EXPECT_EQ(a.Capacity(), 12);
    EXPECT_EQ(a.Count(), 10);

    DynamicArray<int> none;
    // Asking for nothing must allocate nothing, so the data pointer stays null.
    none.ReAllocMem(0);
    none.ReAlloc(0);
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_EQ(none.Data(), nullptr);

    a.Reset();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 12);
}

// --- copies -------------------------------------------------------------------

TEST(DynamicArray, CopiesOwnExactStorage) {
    DynamicArray<int> a;
    a.ReAllocMem(20);
    for (int i = 0; i < 4; ++i)
        a.Add(i * 10, 1);

    DynamicArray<int> b(a);
    EXPECT_EQ(Items(b), Items(a));
    // A copy reserves room for the 4 items, not for the 20 slots of its source.
    EXPECT_EQ(b.Capacity(), 4);
    EXPECT_NE(b.Data(), a.Data());

    // The clone is a separate heap object that the caller must delete.
    DynamicArray<int>* c = a.Clone();
    EXPECT_EQ(Items(*c), Items(a));
    EXPECT_EQ(c->Capacity(), 4);
    delete c;

    DynamicArray<int> empty;
    DynamicArray<int> e2(empty);
    EXPECT_EQ(e2.Capacity(), 0);

    // Assignment grows exactly when too small and keeps larger storage.
    DynamicArray<int> d;
    d.Add(99, 1);
    d = a;
    EXPECT_EQ(Items(d), Items(a));
    EXPECT_EQ(d.Capacity(), 4);
    DynamicArray<int> big;
    big.ReAllocMem(50);
    big = a;
    EXPECT_EQ(big.Capacity(), 50);

    // From an empty array: the target empties and keeps its storage.
    big = empty;
    EXPECT_EQ(big.Count(), 0);
    EXPECT_EQ(big.Capacity(), 50);

    // To itself: unchanged.
    DynamicArray<int>& self = a;
    a = self;
    EXPECT_EQ(Items(a), (std::vector<int>{0, 10, 20, 30}));
}

TEST(DynamicArray, AssignmentAndImportCallTheVirtualReset) {
    CountingArray t;
    DynamicArray<int> src = Make({1, 2, 3});
    // Assigning and importing through a base reference must still reach the derived Reset. A
    // derived class with state of its own, such as the degree in BKnot, would otherwise miss the
    // call.
    DynamicArray<int>& base = t;
    base = src;
    EXPECT_EQ(t.resets, 1);
    EXPECT_EQ(Items<int>(t), (std::vector<int>{1, 2, 3}));

    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(src.Export(w));
    MemBlockR r(m);
    ASSERT_TRUE(base.Import(r, 0));
    EXPECT_EQ(t.resets, 2);
}

// --- adding and removing --------------------------------------------------------

TEST(DynamicArray, AddOfAnOwnItemSurvivesGrowth) {
    DynamicArray<Vec3<double>> a;
    a.Add(Vec3<double>(1, 2, 3), 1);
    // The step of 1 keeps the array full after each append. The argument refers into the block
    // being replaced, so its value must be read before that block is given up.
    for (int i = 0; i < 6; ++i)
        a.Add(a[0], 1);  // each append reallocates under the reference
    ASSERT_EQ(a.Count(), 7);
    for (const auto& v : a)
        EXPECT_EQ(v, Vec3<double>(1, 2, 3));
}

TEST(DynamicArray, InsertAndDelete) {
    DynamicArray<int> a = Make({1, 2, 3});
    // Make left no spare room, so inserting with step 1 grows the array from 3 to 4 slots.
    a.Insert(0, 9, 1);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 1, 2, 3}));
    // Inserting at the count is allowed and works as an append.
    a.Insert(a.Count(), 8, 1);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 1, 2, 3, 8}));
    // The array is full at 5, so even a step of 0 has to make room, and the inserted value comes
    // from the storage being moved.
    a.Insert(2, a[0], 0);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 1, 9, 2, 3, 8}));

    const int cap = a.Capacity();
    // Removing the last item leaves nothing to shift; the two deletions below close a gap in the
    // middle and at the front.
    a.Delete(a.Count() - 1);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 1, 9, 2, 3}));
    a.Delete(1);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 9, 2, 3}));
    a.Delete(0);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 2, 3}));
    EXPECT_EQ(a.Capacity(), cap);
}

TEST(DynamicArray, AddUnique) {
    DynamicArray<int> a = Make({4, 5});
    // The return value says whether the item was added. A value already present changes nothing.
    EXPECT_FALSE(a.AddUnique(5, 1));
    EXPECT_EQ(a.Count(), 2);
    EXPECT_TRUE(a.AddUnique(6, 1));
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 6}));
}

TEST(DynamicArray, AddArrayByIndexListReservesForTheWholeList) {
    const DynamicArray<Vec2<double>> src = Make({Vec2<double>(0, 0), Vec2<double>(1, 1), Vec2<double>(2, 2)});
    // Positions may repeat and come in any order. The output follows the list, so source item 2
    // appears twice.
    const DynamicArray<int> idx = Make({2, 0, 2, 1});
    DynamicArray<Vec2<double>> out;
    out.AddArray(src, idx);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out.Capacity(), 4);  // the first append grew by the list's length
    EXPECT_EQ(out[0], Vec2<double>(2, 2));
    EXPECT_EQ(out[1], Vec2<double>(0, 0));
    EXPECT_EQ(out[2], Vec2<double>(2, 2));
    EXPECT_EQ(out[3], Vec2<double>(1, 1));
}

TEST(DynamicArray, AddArrayOfAnotherTypeConvertsEveryItem) {
    BKnot<double> k;
    for (double v : {0.0, 0.0, 0.5, 1.0, 1.0})
        k.Add(v, 5);
    // Set to show that only the knots are copied into the plain array, not the degree.
    k.p = 1;
    DynamicArray<double> d = Make({-1.0});
    d.AddArray(k);
    EXPECT_EQ(Items(d), (std::vector<double>{-1, 0, 0, 0.5, 1, 1}));
    // One item was there and five arrive, so the array is resized once to 1+5=6.
    EXPECT_EQ(d.Capacity(), 6);  // one exact resize

    DynamicArray<SurfEdge> se;
    se.Add({1, 2, 3, 4}, 2);
    se.Add({5, 6, 7, 8}, 2);
    DynamicArray<EdgeId> ids;
    ids.AddArray(se);
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids[0].elem, 1);
    EXPECT_EQ(ids[0].loop, 2);
    EXPECT_EQ(ids[0].edge, 3);
    EXPECT_EQ(ids[1].elem, 5);
    EXPECT_EQ(ids[1].edge, 7);

    DynamicArray<SurfEdge> none;
    DynamicArray<EdgeId> untouched;
    untouched.AddArray(none);
    EXPECT_EQ(untouched.Capacity(), 0);
}

// --- searches -------------------------------------------------------------------------

TEST(DynamicArray, FindAppendsWithoutClearing) {
    const DynamicArray<bool> flags = Make({true, false, true, true});
    DynamicArray<int> out;
    EXPECT_TRUE(flags.Find(out, true));
    EXPECT_EQ(Items(out), (std::vector<int>{0, 2, 3}));
    // Three positions match, but the first append reserves for all four flags.
    EXPECT_EQ(out.Capacity(), 4);  // grown by the searched array's count

    const DynamicArray<bool> allTrue = Make({true, true});
    DynamicArray<int> empty;
    EXPECT_FALSE(allTrue.Find(empty, false));
    // No match, but the output already held indices.
    EXPECT_TRUE(allTrue.Find(out, false));
    EXPECT_EQ(out.Count(), 3);
}

TEST(DynamicArray, FindBinTree) {
    const DynamicArray<int> a = Make({1, 3, 5});
    struct Case {
        int key, want;
    };
    // Present keys give their index. Keys below, between and above the items give -1, not a place
    // to insert.
    for (const Case& c :
         {Case{1, 0}, Case{3, 1}, Case{5, 2}, Case{0, -1}, Case{4, -1}, Case{6, -1}, Case{2, -1}})
        EXPECT_EQ(a.FindBinTree(c.key), c.want) << c.key;
    EXPECT_EQ(DynamicArray<int>().FindBinTree(1), -1);
    EXPECT_EQ(Make({7}).FindBinTree(7), 0);
    EXPECT_EQ(Make({7}).FindBinTree(8), -1);

    // Among equal items the bisection decides which one is returned.
    struct Dup {
        std::vector<int> items;
        int key, want;
    };
    // The expected indices follow from probing the lower middle of the remaining range. For {1, 1,
    // 1, 1, 1, 2, 2, 2} and key 2, the first probe at 3 reads 1, so the search moves right and
    // hits at 5. The result is therefore not always the first or the last of a run.
    for (const Dup& c : {Dup{{2, 2, 3, 3, 3, 3, 3, 3}, 2, 1}, Dup{{1, 1, 1, 1, 1, 2, 2, 2}, 2, 5},
                         Dup{{1, 2, 2, 2, 2, 2, 2, 3}, 2, 3}, Dup{{4, 4, 4}, 4, 1}}) {
        DynamicArray<int> d;
        for (int v : c.items)
            d.Add(v, 8);
        EXPECT_EQ(d.FindBinTree(c.key), c.want);
    }

    // Every present key is found, also among repeats and in long arrays.
    DynamicArray<double> d;
    // Integer division gives each value from 0 to 32 three times and 33 once, at i = 99, which
    // makes 34 distinct keys.
    for (int i = 0; i < 100; ++i)
        d.Add(double(i / 3), 100);
    for (int k = 0; k < 34; ++k) {
        const int i = d.FindBinTree(double(k));
        ASSERT_GE(i, 0) << k;
        EXPECT_EQ(d[i], double(k));
    }
    // NaN is neither below nor above an item, so a search that took this for equality would return
    // an index here.
    EXPECT_EQ(d.FindBinTree(std::nan("")), -1);
    EXPECT_EQ(d.FindBinTree(0.5), -1);

    // Pointers compare as addresses.
    int store[4];
    const DynamicArray<int*> p = Make({&store[0], &store[1], &store[3]});
    EXPECT_EQ(p.FindBinTree(&store[1]), 1);
    EXPECT_EQ(p.FindBinTree(&store[3]), 2);
    EXPECT_EQ(p.FindBinTree(&store[2]), -1);
}

TEST(DynamicArray, FindBinTreeU) {
    DynamicArray<Incid> inc;
    for (int p : {2, 4, 4, 9})
        inc.Add({p, 1}, 4);
    EXPECT_EQ(inc.FindBinTreeU(2), 0);
    // Two records share the index 4 and either may be returned, so the check looks at the record
    // instead of its position.
    EXPECT_EQ(inc[inc.FindBinTreeU(4)].pnt, 4);
    EXPECT_EQ(inc.FindBinTreeU(9), 3);
    EXPECT_EQ(inc.FindBinTreeU(5), -1);
    EXPECT_EQ(inc.FindBinTreeU(1), -1);
    EXPECT_EQ(inc.FindBinTreeU(10), -1);

    // A key matches the range that contains it, both ends included: 1 belongs to the first range
    // and 2 to the second. 1.2 lies in a gap and finds nothing. The ranges must be sorted and must
    // not overlap.
    const DynamicArray<Range<double>> r =
        Make({Range<double>(0, 1), Range<double>(1.5, 2), Range<double>(3, 4)});
    struct Case {
        double key;
        int want;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{1.75, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2},
                          Case{1.2, -1}, Case{2.5, -1}, Case{-1, -1}, Case{5, -1}})
        EXPECT_EQ(r.FindBinTreeU(c.key), c.want) << c.key;
}

TEST(DynamicArray, FindBinTreeSpan) {
    struct Case {
        std::vector<double> items;
        double x;
        int want;
    };
    // Values below the first item give -1 and values above the last give the last index. In {1, 2,
    // 2, 2, 3}, 2 gives the first index of its run, 1, while 2.5 gives the last index below it, 3.
    // A value equal to a single last item belongs to the span before it, so 3 in {1, 2, 3} gives
    // 1, unless the array has just one item.
    const Case cases[] = {
        {{1, 2, 3}, 1, 0},
        {{1, 2, 3}, 1.5, 0},
        {{1, 2, 3}, 2, 1},
        {{1, 2, 3}, 3, 1},
        {{1, 2, 3}, 3.5, 2},
        {{1, 2, 3}, 0.5, -1},
        {{1, 2, 2, 2, 3}, 2, 1},
        {{1, 2, 2, 2, 3}, 2.5, 3},
        {{0, 1, 2, 3}, 3, 2},
        {{0, 1, 2, 3}, 3.5, 3},
        {{0, 1, 2, 3}, -1, -1},
        {{0, 1, 2, 3}, 1, 1},
        {{0, 1, 2, 3}, 1.5, 1},
        {{5}, 5, 0},
        {{5}, 6, 0},
        {{5}, 4, -1},
        {{0, 0, 0, 1, 1, 1}, 0, 0},
        {{0, 0, 0, 1, 1, 1}, 0.5, 2},
        {{0, 0, 0, 1, 1, 1}, 1, 3},
        {{}, 1, -1},
    };
    for (const Case& c : cases) {
        DynamicArray<double> a;
        for (double v : c.items)
            a.Add(v, 8);
        EXPECT_EQ(a.FindBinTreeSpan(c.x), c.want) << "x " << c.x << " n " << c.items.size();
    }
}

TEST(DynamicArray, FindBinTreeFloatHigh) {
    const DynamicArray<double> a = Make({1.0, 2.0, 3.0});
    struct Case {
        double x;
        int want;
    };
    // The result is the first item greater than x, held at the last index when there is none: 1
    // gives 1, 1.5 gives 1, 2.5 gives 2, and both 3 and 9 give 2.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2.5, 2}, Case{3, 2}, Case{9, 2}, Case{1.5, 1}})
        EXPECT_EQ(a.FindBinTreeFloatHigh_legacy(c.x), c.want) << c.x;
    EXPECT_EQ(Make({5.0}).FindBinTreeFloatHigh_legacy(1), 0);
    // An array of one item does not fall back to its last index: with no item above x the result
    // is -1.
    EXPECT_EQ(Make({5.0}).FindBinTreeFloatHigh_legacy(5), -1);
    EXPECT_EQ(DynamicArray<double>().FindBinTreeFloatHigh_legacy(5), -1);
}

TEST(DynamicArray, FindChunkEqualItem) {
    const DynamicArray<double> a = Make({1.0, 1.0, 2.0, 2.0, 2.0, 3.0});
    struct Case {
        double value;
        int m, s;
        Interval want;
    };
    // The second number is the shortest run accepted, and the third is the index to start from.
    // The whole run is reported even when fewer items would do: value 2 with a minimum of 2 gives
    // start 2 and count 3. Starting at 3, inside that run, gives only the rest, {3, 2}. Nothing
    // found is {-1, 0}, also for a start at the array's end.
    const Case cases[] = {
        {2, 3, 0, {2, 3}},
        {2, 2, 0, {2, 2 + 1}},
        {1, 2, 0, {0, 2}},
        {2, 4, 0, {-1, 0}},
        {2, 2, 3, {3, 2}},
        {3, 1, 0, {5, 1}},
        {7, 1, 0, {-1, 0}},
        {1, 1, 6, {-1, 0}},
        // A short run of the value is passed over for a later run of another.
        {1, 3, 0, {2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.FindChunkEqualItem(c.value, c.m, c.s), c.want) << c.value << " " << c.m << " " << c.s;

    // NaN does not equal itself, so it forms no run even when asked for a length of 1, and it must
    // not hide the 4.0 behind it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DynamicArray<double> n = Make({nan, nan, 4.0});
    EXPECT_EQ(n.FindChunkEqualItem(nan, 1, 0), Interval(-1, 0));
    EXPECT_EQ(n.FindChunkEqualItem(4.0, 1, 0), Interval(2, 1));
}

TEST(DynamicArray, FindConditionIntervalsOnARing) {
    const CondEqual<bool> isTrue(true);
    const CondEqual<bool> isFalse(false);
    struct Case {
        std::vector<bool> ring;
        std::vector<Interval> want;
    };
    // The last item is followed by the first, so in {true, true, false, false, true} the run
    // starts at 4 and continues through 0 and 1, giving {4, 3}. A ring that is true throughout has
    // no natural start and is reported once, from 0. No match adds no interval.
    const Case cases[] = {
        {{true, true, false, false, true}, {{4, 3}}},
        {{true, true, true}, {{0, 3}}},
        {{false, false}, {}},
        {{}, {}},
        {{false, true, true, false, true}, {{1, 2}, {4, 1}}},
        {{true, false, true, false}, {{0, 1}, {2, 1}}},
        {{false, true}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        DynamicArray<bool> a;
        for (bool b : c.ring)
            a.Add(b, 8);
        DynamicArray<Interval> out;
        out.Add(Interval(7, 7), 1);  // appended to, not cleared
        a.FindConditionIntervals(out, isTrue, isFalse);
        // Skips the interval placed in the output beforehand, which is checked separately below.
        std::vector<Interval> got(out.begin() + 1, out.end());
        EXPECT_EQ(got, c.want) << "ring of " << c.ring.size();
        EXPECT_EQ(out[0], Interval(7, 7));
    }
}

// --- ordering -------------------------------------------------------------------------

TEST(DynamicArray, ReverseFlipNormIsSorted) {
    DynamicArray<int> a = Make({1, 2, 3});
    a.Reverse();
    EXPECT_EQ(Items(a), (std::vector<int>{3, 2, 1}));
    DynamicArray<int> b = Make({0, 1, 2, 3, 4});
    // Item 0 keeps its place and the others are reversed. With two items there is only one behind
    // the first, so nothing changes.
    b.FlipNorm();
    EXPECT_EQ(Items(b), (std::vector<int>{0, 4, 3, 2, 1}));
    DynamicArray<int> c = Make({0, 1});
    c.FlipNorm();
    EXPECT_EQ(Items(c), (std::vector<int>{0, 1}));
    DynamicArray<int> e;
    // An empty array has no first item to keep; both calls simply have to return.
    e.Reverse();
    e.FlipNorm();

    // Equal neighbours count as sorted, and so do arrays with one item or none.
    EXPECT_TRUE(Make({1, 1, 2, 5}).IsSorted());
    EXPECT_FALSE(Make({1, 3, 2}).IsSorted());
    EXPECT_TRUE(Make({9}).IsSorted());
    EXPECT_TRUE(DynamicArray<int>().IsSorted());
}

TEST(DynamicArray, SortAtListedPositions) {
    using P = Pair<double, int>;
    DynamicArray<P> a;
    // The second member is ten times the key, so a pair torn apart by the sort would show.
    for (double k : {5.0, 9.0, 1.0, 7.0, 3.0})
        a.Add(P(k, int(k) * 10), 5);
    // Positions 0, 2 and 4, listed out of order: sorted items go back in list order.
    a.Sort(Make({4, 0, 2}));
    // Positions 4, 0 and 2 hold 3, 5 and 1. Sorted, they are 1, 3 and 5 and go back to 4, 0 and 2
    // in that order, while 9 and 7 stay where they were.
    std::vector<double> keys;
    for (const P& p : a)
        keys.push_back(p.first);
    EXPECT_EQ(keys, (std::vector<double>{3, 9, 5, 7, 1}));
    EXPECT_EQ(a[0].second, 30);  // the second member travels with its key
    EXPECT_EQ(a[4].second, 10);

    a.Sort(Make({1}));  // one position: nothing moves
    EXPECT_EQ(a[1].first, 9);
}

// --- binary form ------------------------------------------------------------------------

TEST(DynamicArray, BinaryFormIsCountThenRawItems) {
    const DynamicArray<double> a = Make({1.5, -2.0, 8.25});
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(a.Export(w));
    // Four bytes of count plus three doubles of 8 bytes. The expected bytes are copied from
    // memory, so they follow the machine's own byte order.
    std::vector<unsigned char> want(28);
    const int32_t n = 3;
    std::memcpy(want.data(), &n, 4);
    std::memcpy(want.data() + 4, a.Data(), 24);
    EXPECT_EQ(Bytes(m), want);

    // Holds more items than the stored form, so leftovers from before the import would show.
    DynamicArray<double> b = Make({7.0, 7.0, 7.0, 7.0});
    MemBlockR r(m);
    ASSERT_TRUE(b.Import(r, 2025.2031));
    EXPECT_EQ(Items(b), Items(a));
    EXPECT_EQ(r.GetRestSize(), 0u);

    // Empty: the count 0 alone.
    MemBlock e;
    MemBlockW we(e);
    ASSERT_TRUE(DynamicArray<int>().Export(we));
    EXPECT_EQ(Bytes(e), (std::vector<unsigned char>{0, 0, 0, 0}));
    DynamicArray<int> c = Make({1});
    MemBlockR re(e);
    EXPECT_TRUE(c.Import(re, 0));
    EXPECT_EQ(c.Count(), 0);
}

TEST(DynamicArray, RecordsRoundTripWithTheirPadding) {
    struct Rec {
        int32_t i;
        double d;  // 4 bytes of padding before it
    };
    DynamicArray<Rec> a;
    a.ReAlloc(3);
    // Gives the padding bytes a known value before the members are set one by one. Otherwise they
    // would be indeterminate and the comparison below would mean nothing.
    std::memset(static_cast<void*>(a.Data()), 0xA5, 3 * sizeof(Rec));
    for (int k = 0; k < 3; ++k) {
        a[k].i = k;
        a[k].d = k * 0.5;
    }
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(a.Export(w));
    EXPECT_EQ(m.GetSize(), 4 + 3 * sizeof(Rec));
    DynamicArray<Rec> b;
    MemBlockR r(m);
    ASSERT_TRUE(b.Import(r, 0));
    ASSERT_EQ(b.Count(), 3);
    // Compares whole records, so the padding has to survive the trip as well as the members.
    EXPECT_EQ(
        std::memcmp(static_cast<const void*>(a.Data()), static_cast<const void*>(b.Data()), 3 * sizeof(Rec)),
        0);
}

TEST(DynamicArray, ImportRefusesBadCountsBeforeAllocating) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Builds a form whose stored count need not fit its payload: four bytes of count, then the
    // given number of filler bytes.
    auto withCount = [](int32_t n, size_t payload) {
        std::vector<unsigned char> v(4 + payload, 0x11);
        std::memcpy(v.data(), &n, 4);
        return v;
    };
    const Case cases[] = {
        {"no count", {}},
        {"short count", {1, 0}},
        {"negative count", withCount(-1, 64)},
        {"huge count", withCount(0x7fffffff, 64)},
        // 2 doubles need 16 bytes; 15 are left. A count of items alone would
        // pass, the bytes they need do not.
        {"items past the end", withCount(2, 15)},
    };
    for (const Case& c : cases) {
        MemBlock m;
        if (!c.bytes.empty())
            Put(m, c.bytes.data(), c.bytes.size());
        DynamicArray<double> a = Make({1.0, 2.0});
        MemBlockR r(m);
        EXPECT_FALSE(a.Import(r, 0)) << c.what;
        // A refused import still leaves the array empty; the two old items do not come back.
        EXPECT_EQ(a.Count(), 0) << c.what;
        // The array already had 2 slots from Make, so anything above that would have been reserved
        // for the stored count.
        EXPECT_LE(a.Capacity(), 2) << c.what;  // nothing allocated for the count
    }
}

// --- knot vector -----------------------------------------------------------------------

// --- borrowed storage ---------------------------------------------------------

// Room of a few slots owned by the test, with guards behind it: the array
// must fill the room and never write past it.
struct Slots {
    static constexpr int kRoom = 4;
    static constexpr int kGuard = 0x5a5a5a5a;
    // The two cells behind the room start out as guards. The array is told only about the first
    // four, so a write past its capacity changes one of them.
    int cells[kRoom + 2] = {0, 0, 0, 0, kGuard, kGuard};
    bool GuardsHold() const { return cells[kRoom] == kGuard && cells[kRoom + 1] == kGuard; }
};

TEST(DynamicArray, BorrowedRoomFillsInPlaceThenMovesToTheHeap) {
    Slots s;
    DynamicArray<int> a(s.cells, Slots::kRoom);
    EXPECT_TRUE(a.IsBorrowed());
    EXPECT_EQ(a.Capacity(), Slots::kRoom);
    for (int v = 1; v <= Slots::kRoom; ++v)
        a.Add(v, 1);
    EXPECT_EQ(a.Data(), s.cells);
    a.ReAlloc(2);  // shrinking and regrowing within the room stays put
    a.ReAllocMem(Slots::kRoom);
    EXPECT_EQ(a.Data(), s.cells);
    // Nothing has overwritten the third and fourth slot since the count dropped to 2, so raising
    // it again brings 3 and 4 back.
    a.ReAlloc(Slots::kRoom);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4}));
    // The room is full at 4, so the array moves to a heap block of 4+3=7 slots, and the value 1
    // must be read correctly across the move.
    a.Add(a[0], 3);  // an own item, the storage moving under it
    EXPECT_FALSE(a.IsBorrowed());
    EXPECT_NE(a.Data(), s.cells);
    EXPECT_EQ(a.Capacity(), Slots::kRoom + 3);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(s.GuardsHold());
    // The room is left as it was; the heap copy is freed by the destructor.
    EXPECT_EQ(std::vector<int>(s.cells, s.cells + Slots::kRoom), (std::vector<int>{1, 2, 3, 4}));

    // Borrowing again gives the heap block back; an empty or null room
    // leaves a plain empty array.
    a.Borrow(s.cells, Slots::kRoom);
    EXPECT_TRUE(a.IsBorrowed());
    EXPECT_EQ(a.Count(), 0);
    // The size of 3 is ignored without a room, so the capacity is 0 and the next Add allocates on
    // the heap.
    a.Borrow(nullptr, 3);
    EXPECT_FALSE(a.IsBorrowed());
    EXPECT_EQ(a.Capacity(), 0);
    a.Add(7, 1);
    EXPECT_EQ(Items(a), (std::vector<int>{7}));
}

TEST(DynamicArray, BorrowedRoomIsNeverFreedAndCopiesOwnTheirStorage) {
    // A heap room of its own: a free of it by the array would show as a
    // double free under the sanitizers.
    std::vector<int> room(3, 0);
    {
        DynamicArray<int> a(room.data(), 3);
        a.Add(5, 1);
        a.Add(6, 1);
        DynamicArray<int> copy(a);
        EXPECT_FALSE(copy.IsBorrowed());
        EXPECT_EQ(Items(copy), (std::vector<int>{5, 6}));
        // Borrows the third slot of the same room, right behind the two items of a.
        DynamicArray<int> b(room.data() + 2, 1);
        b = a;  // two items into one slot: to the heap
        EXPECT_FALSE(b.IsBorrowed());
        EXPECT_EQ(Items(b), (std::vector<int>{5, 6}));
        a.ReAlloc(0);  // an empty array keeps its room
        EXPECT_TRUE(a.IsBorrowed());
        // Two items fit into the three borrowed slots, so the assignment writes into the room
        // instead of allocating.
        a = copy;
        EXPECT_TRUE(a.IsBorrowed());
        EXPECT_EQ(room[0], 5);
        EXPECT_EQ(room[1], 6);
    }
    EXPECT_EQ(room[2], 0);  // two items never fitted b's slot: straight to the heap
}

// Every growing helper on a borrowed array against the same calls on an
// owned one, from own items too: same items after each call, and the room's
// guards intact.
TEST(DynamicArray, BorrowedAndOwnedArraysAgreeUnderRandomEdits) {
    // A fixed seed gives the same edits on each run, so a reported round and step can be
    // reproduced.
    uint32_t seed = 12345;
    auto next = [&](int n) {
        // Unsigned arithmetic wraps at 32 bits, which the generator needs. The low bits of such a
        // sequence repeat after short cycles, so the result is taken from bit 8 upwards.
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    int movedOut = 0;
    for (int round = 0; round < 400; ++round) {
        Slots s;
        DynamicArray<int> b(s.cells, Slots::kRoom);
        DynamicArray<int> o;
        for (int step = 0; step < 10; ++step) {
            // The arguments are drawn once per step, outside apply, so both arrays get the same
            // ones. They are based on the count of o, which equals that of b after the previous
            // step's comparison.
            const int v = next(100);
            const int n = 1 + next(3);
            const int c = o.Count();
            // Ranges from 0 to c inclusive, so insertion at the end is covered as well.
            const int at = next(c + 1);
            const int from = c > 0 ? next(c) : 0;
            // Keeps from + len within the count, so the copied range always consists of the
            // array's own items.
            const int len = c > 0 ? 1 + next(c - from) : 0;
            auto apply = [&](DynamicArray<int>& x) {
                // The first step is always an append, so the later ones usually have items to work
                // on.
                switch (step == 0 ? 0 : next(10)) {
                    case 0:
                        x.Add(v, n);
                        break;
                    case 1:
                        x.Insert(at, v, n);
                        break;
                    case 2:
                        // This helper updates x.data through its argument, whereas the ones below
                        // return the block, which must be stored back. The source lies inside the
                        // array, so it has to stay readable while the storage grows.
                        AddArrayToArray(x.data, x.count, x.capacity, x.data + from, len);
                        break;
                    case 3:
                        x.data = InsertArrayToArray(x.data, x.count, x.capacity, at, x.data + from, len);
                        break;
                    case 4:
                        x.data = AddArrayToArrayRev(x.data, x.count, x.capacity, x.data + from, len);
                        break;
                    case 5:
                        x.data = AddArrayItemToArray(x.data, x.count, x.capacity, v, n);
                        break;
                    case 6:
                        x.data = AddArrayStepToArray(x.data, x.count, x.capacity, v, 2, n);
                        break;
                    case 7:
                        x.data = setArray(x.data, x.count, x.capacity, v, c + n - 2);
                        break;
                    case 8:
                        x.ReAlloc(c + n - 2);
                        // ReAlloc does not set the added items, and the two arrays could hold
                        // different leftovers there. Writing them keeps the comparison meaningful.
                        for (int k = c; k < x.Count(); ++k)
                            x[k] = v + k;
                        break;
                    default:
                        if (c > 0)
                            x.Delete(from);
                        break;
                }
            };
            // apply draws the operation itself, so the seed is put back before the second call.
            // Without that, b and o would carry out different edits.
            const uint32_t keep = seed;
            apply(b);
            seed = keep;
            apply(o);
            ASSERT_EQ(Items(b), Items(o)) << "round " << round << " step " << step;
            ASSERT_TRUE(s.GuardsHold()) << "round " << round << " step " << step;
            ASSERT_GE(b.Capacity(), b.Count());
            // An array that still counts as borrowed must point at the room itself, not at a copy
            // of it.
            if (b.IsBorrowed()) {
                ASSERT_EQ(b.Data(), s.cells);
            }
        }
        movedOut += b.IsBorrowed() ? 0 : 1;
    }
    // Both kinds of ending are met.
    EXPECT_GT(movedOut, 20);
    EXPECT_LT(movedOut, 380);
}

TEST(BKnot, BinaryFormIsDegreeThenRawArray) {
    BKnot<double> k;
    EXPECT_EQ(k.p, -1);
    for (double v : {0.0, 0.0, 1.0, 1.0})
        k.Add(v, 4);
    k.p = 1;
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(k.Export(w));
    // Degree and count take 4 bytes each, followed by four knots of 8 bytes.
    std::vector<unsigned char> want(4 + 4 + 32);
    const int32_t p = 1, n = 4;
    std::memcpy(want.data(), &p, 4);
    std::memcpy(want.data() + 4, &n, 4);
    std::memcpy(want.data() + 8, k.Data(), 32);
    EXPECT_EQ(Bytes(m), want);

    BKnot<double> back;
    MemBlockR r(m);
    ASSERT_TRUE(back.Import(r, 0));
    EXPECT_EQ(back.p, 1);
    EXPECT_EQ(Items<double>(back), Items<double>(k));
}

TEST(BKnot, ImportWrapsTheDegreeAndKeepsItOnFailure) {
    struct Case {
        int32_t stored, want;
    };
    // The imported degree is the stored one modulo 4, brought into 0 to 3: 7 gives 3, 4 gives 0
    // and -1 gives 3.
    for (const Case& c : {Case{-1, 3}, Case{4, 0}, Case{2, 2}, Case{7, 3}}) {
        MemBlock m;
        // A degree followed by a count of 0 is a complete form, so the import succeeds without any
        // knots.
        const int32_t form[2] = {c.stored, 0};
        Put(m, form, sizeof(form));
        BKnot<double> k;
        MemBlockR r(m);
        ASSERT_TRUE(k.Import(r, 0));
        EXPECT_EQ(k.p, c.want) << c.stored;
    }

    BKnot<double> k;
    k.p = 2;
    k.Add(0.5, 1);
    MemBlock m;
    const int32_t form[2] = {1, 5};  // five knots announced, none stored
    Put(m, form, sizeof(form));
    MemBlockR r(m);
    // The degree 1 can be read before the knots turn out to be absent, but it must not replace the
    // old 2.
    EXPECT_FALSE(k.Import(r, 0));
    EXPECT_EQ(k.p, 2);

    MemBlock nothing;
    MemBlockR r2(nothing);
    EXPECT_FALSE(k.Import(r2, 0));
    EXPECT_EQ(k.p, 2);
}

TEST(BKnot, AssignmentThroughTheArraySlotTakesValuesAndDegree) {
    BKnot<double> a;
    for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        a.Add(v, 6);
    a.p = 2;
    BKnot<double> b;
    b.Add(4.0, 1);
    // The static type is a plain array without a degree. Only run-time dispatch of the assignment
    // can carry p across, which a copy of the items alone would leave at its old value.
    DynamicArray<double>& slot = b;
    slot = a;
    EXPECT_EQ(b.p, 2);
    EXPECT_EQ(Items<double>(b), Items<double>(a));

    BKnot<double> c(a);
    EXPECT_EQ(c.p, 2);
    EXPECT_EQ(c.Count(), 6);

    c.Reset();
    // Reset sets the degree to 0, which differs from the -1 of a newly constructed BKnot.
    EXPECT_EQ(c.p, 0);
    EXPECT_EQ(c.Count(), 0);
}

}  // namespace DynamicArrayTest
