#include "foundation/HeapGrow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/ObjectArray.h"

namespace HeapGrowTest {

namespace {

// The arrays, containers and grids once grew each by their own copy of
// these rules; the cases are the ones where the copies disagreed.

TEST(HeapGrow, StepCapacity) {
    struct Case {
        int capacity;
        long long step;
        long long want;  // -1: refused with bad_alloc
    } cases[] = {
        {0, 16, 16},
        {16, 16, 32},
        {3, 6, 9},
        {2, 0, 3},                       // a step below 1 counts as 1 ...
        {2, -5, 3},                      // ... also a negative int step
        {0, UINT_MAX, INT_MAX},          // an unsigned -1 stops at the 32-bit end
        {INT_MAX - 1, 1, INT_MAX},       // the last count there is
        {INT_MAX - 1, 2, -1},            // past it: refused, not wrapped negative
        {INT_MAX, 1, -1},                //
        {5, UINT_MAX, -1},               // a huge unsigned step on a used array
        {1000, (long long)INT_MAX, -1},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " + " << c.step);
        if (c.want < 0)
            EXPECT_THROW(HeapStepCapacity(c.capacity, c.step), std::bad_alloc);
        else
            EXPECT_EQ(HeapStepCapacity(c.capacity, c.step), c.want);
    }
}

TEST(HeapGrow, ResizeKeepsBytesAndRefusesPastTheCountRange) {
    int* data = nullptr;
    int cap = 0;
    HeapSetCapacity(data, cap, 3);
    ASSERT_EQ(cap, 3);
    for (int i = 0; i < 3; ++i)
        data[i] = 10 + i;
    HeapSetCapacity(data, cap, 1000);
    EXPECT_EQ(cap, 1000);
    EXPECT_EQ(std::vector<int>(data, data + 3), (std::vector<int>{10, 11, 12}));

    // Refused before the heap is asked: the block and its capacity stay.
    int* const before = data;
    EXPECT_THROW(HeapSetCapacity(data, cap, (long long)INT_MAX + 1), std::bad_alloc);
    EXPECT_THROW(HeapSetCapacity(data, cap, -1), std::bad_alloc);
    EXPECT_THROW(HeapResize(data, cap, INT_MAX, SIZE_MAX / 2), std::bad_alloc);  // bytes overflow
    EXPECT_EQ(data, before);
    EXPECT_EQ(cap, 1000);
    EXPECT_EQ(data[2], 12);

    // Zero items give the block back (the sanitizer sees any leak).
    HeapSetCapacity(data, cap, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(cap, 0);
    HeapFree(data, cap);  // nothing owned: nothing freed
}

TEST(HeapGrow, ZeroedGrowthClearsOnlyTheNewSlots) {
    int* t = nullptr;
    int cap = 0;
    HeapSetCapacityZeroed(t, cap, 2);
    EXPECT_EQ(std::vector<int>(t, t + 2), (std::vector<int>{0, 0}));
    t[0] = 7;
    t[1] = 8;
    HeapSetCapacityZeroed(t, cap, 5);
    EXPECT_EQ(std::vector<int>(t, t + 5), (std::vector<int>{7, 8, 0, 0, 0}));
    HeapFree(t, cap);
}

TEST(HeapGrow, BorrowedRoomIsCopiedOutAndNeverFreed) {
    int room[3] = {4, 5, 6};
    EXPECT_EQ(HeapRoom(-3), 3);
    EXPECT_EQ(HeapRoom(3), 3);
    EXPECT_FALSE(HeapFull(2, -3));
    EXPECT_TRUE(HeapFull(3, -3));
    EXPECT_TRUE(HeapFull(0, 0));
    EXPECT_EQ(HeapStepCapacity(-3, 2), 5);

    // Growing copies the room to a fresh block; shrinking copies what fits.
    int* data = room;
    int cap = -3;
    HeapSetCapacity(data, cap, 5);
    ASSERT_NE(data, room);
    EXPECT_EQ(cap, 5);
    EXPECT_EQ(std::vector<int>(data, data + 3), (std::vector<int>{4, 5, 6}));
    HeapFree(data, cap);
    data = room;
    cap = -3;
    HeapSetCapacity(data, cap, 2);
    EXPECT_EQ(std::vector<int>(data, data + 2), (std::vector<int>{4, 5}));
    HeapFree(data, cap);
    // Zeroed growth clears from the end of the room on.
    data = room;
    cap = -3;
    HeapSetCapacityZeroed(data, cap, 4);
    EXPECT_EQ(std::vector<int>(data, data + 4), (std::vector<int>{4, 5, 6, 0}));
    HeapFree(data, cap);
    // Zero items and a free of borrowed room leave the room alone.
    data = room;
    cap = -3;
    HeapFree(data, cap);
    HeapSetCapacity(data, cap, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(cap, 0);
    EXPECT_EQ(room[2], 6);
}

TEST(HeapGrow, MoveItemsOverlapping) {
    int a[] = {1, 2, 3, 4, 5};
    HeapMoveItems(a + 1, a, 4);
    EXPECT_EQ(std::vector<int>(a, a + 5), (std::vector<int>{1, 1, 2, 3, 4}));
    HeapMoveItems(a, a + 2, 3);
    EXPECT_EQ(std::vector<int>(a, a + 5), (std::vector<int>{2, 3, 4, 3, 4}));
    HeapMoveItems(a, a + 1, 0);
    HeapMoveItems(a, a + 1, -3);
    EXPECT_EQ(a[0], 2);
}

TEST(WrapIndex, NegativeAndWideIndices) {
    // Always in 0 .. n - 1. Sums are taken in 64 bits: the ring walks once
    // added two 32-bit indices before wrapping, which overflowed near the end
    // of the range.
    struct Case {
        long long i;
        int n;
        int want;
    } cases[] = {
        {0, 1, 0},
        {5, 3, 2},
        {3, 3, 0},
        {-1, 3, 2},
        {-3, 3, 0},
        {-4, 3, 2},
        {-7, 5, 3},
        {(long long)INT_MAX + INT_MAX, INT_MAX, 0},
        {(long long)INT_MAX + 5, INT_MAX, 5},
        {(long long)INT_MIN - 1, INT_MAX, INT_MAX - 2},
        {-1, INT_MAX, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapIndex(c.i, c.n), c.want) << c.i << " mod " << c.n;
    // Within one turn either side the remainder is found without a division:
    // the same as the remainder at every edge of those turns.
    for (const int n : {1, 2, 7, INT_MAX})
        for (const long long i :
             {-2LL * n - 1, -2LL * n, -2LL * n + 1, -1LL * n - 1, -1LL * n, -1LL * n + 1, -1LL, 0LL, 1LL,
              n - 1LL, 1LL * n, n + 1LL, 2LL * n - 1, 2LL * n, 2LL * n + 1}) {
            const long long r = ((i % n) + n) % n;
            EXPECT_EQ(WrapIndex(i, n), int(r)) << i << " mod " << n;
        }
}

// --- the arrays at the limits, through the one growth rule -------------------

struct Counted {
    static inline int live = 0;
    int v;
    explicit Counted(int x = 0) : v(x) { ++live; }
    Counted(const Counted& o) : v(o.v) { ++live; }
    ~Counted() { --live; }
};

TEST(HeapGrow, FullArraysAtTheCountLimitRefuseToGrowAndStayIntact) {
    // Counts and capacities only: the refusal comes before the slots are
    // touched, so the (fake) storage is never read or written.
    int dummy = 0;
    Counted* dummySlot = nullptr;
    Counted** slots = &dummySlot;
    const int full = INT_MAX - 1;

    {  // bare array, step rule
        int* data = &dummy;
        int count = full, cap = full;
        EXPECT_THROW(AddEmptyItemToArray(data, count, cap, 16), std::bad_alloc);
        EXPECT_EQ(count, full);
        EXPECT_EQ(cap, full);
    }
    {  // bare array, capacity plus n: the sum once overflowed int and the
       // append wrote past the block
        int* data = &dummy;
        int count = full, cap = full;
        EXPECT_THROW(AddArrayItemToArray(data, count, cap, 5, 3), std::bad_alloc);
        EXPECT_THROW(AddArrayStepToArray(data, count, cap, 0, 1, 3), std::bad_alloc);
        EXPECT_EQ(count, full);
        EXPECT_EQ(cap, full);
    }
    {  // slot arrays of containers: the capacity once overflowed int
        int count = full, cap = full;
        EXPECT_THROW(MoveItemToCont(slots, count, cap, static_cast<Counted*>(nullptr), 16), std::bad_alloc);
        EXPECT_THROW(InsertItemToCont(slots, count, cap, static_cast<Counted*>(nullptr), 0, 16u),
                     std::bad_alloc);
        EXPECT_EQ(count, full);
        EXPECT_EQ(cap, full);
    }
    {  // object array
        ObjectArray<int> a;
        a.data = &dummy;
        a.count = a.capacity = full;
        EXPECT_THROW(a.Add(5, 16), std::bad_alloc);
        EXPECT_THROW(a.AddEmptyM(1 << 20), std::bad_alloc);
        EXPECT_EQ(a.count, full);
        EXPECT_EQ(a.capacity, full);
        a.data = nullptr;  // nothing of this was allocated
        a.count = a.capacity = 0;
    }
}

TEST(HeapGrow, InsertingIntoAFullContainerWithAHugeStepFailsCleanly) {
    // The unsigned step was once cast to a negative int: the fresh block came
    // out smaller than the old one and the insertion wrote past it.
    const int base = Counted::live;
    {
        Container<Counted> c;
        c.Add(new Counted(1), 2);
        c.Add(new Counted(2), 2);
        ASSERT_EQ(c.capacity, 2);
        Counted* extra = new Counted(3);
        EXPECT_THROW(c.items = InsertItemToCont(c.items, c.count, c.capacity, extra, 1, UINT_MAX),
                     std::bad_alloc);
        delete extra;  // not taken
        ASSERT_EQ(c.count, 2);
        EXPECT_EQ(c.capacity, 2);
        EXPECT_EQ(c[0]->v, 1);
        EXPECT_EQ(c[1]->v, 2);
        // A step of 0 still grows by one.
        c.items = InsertItemToCont(c.items, c.count, c.capacity, new Counted(4), 0, 0u);
        EXPECT_EQ(c.capacity, 3);
        EXPECT_EQ(c[0]->v, 4);
    }
    EXPECT_EQ(Counted::live, base);
}

TEST(HeapGrow, RowsOfAJaggedArrayFitWhateverTheRowStep) {
    // A negative row step once left the table shorter than the row written.
    DynamicArray2D<int, 1, 1> d;
    d.Add(5, 7, 1, -3);
    EXPECT_EQ(d.rowCap, 6);
    EXPECT_EQ(d.RowCount(), 6);
    EXPECT_EQ(d.Item(5, 0), 7);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(d.Count(r), 0);
    const int one = 9;
    d.AddArray(8, &one, 1, 0, -1);
    EXPECT_EQ(d.rowCap, 9);
    d.SetArray(4, 2, 0, -2);  // the table is full: one more slot at least
    EXPECT_EQ(d.RowCount(), 10);
    EXPECT_EQ(d.rowCap, 10);
    EXPECT_EQ(d.Item(9, 1), 4);
    d.Add(2, 3, 0, 0);  // item step 0 grows the row by one
    EXPECT_EQ(d.caps[2], 1);
}

}  // namespace

}  // namespace HeapGrowTest
