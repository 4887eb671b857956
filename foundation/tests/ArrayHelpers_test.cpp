/*
 * Exercises the array helpers on bare arrays, passed as pointer, count and capacity, and on array
 * objects that offer a matching interface. Bare owns a malloc block for the first kind, and Arr
 * adds the methods the object helpers call, so the checks read the same three fields in both.
 * Growing can move the storage: some helpers update the pointer they are given, while others
 * return the new one, which the caller has to store. Two traits specialisations define how items
 * of the test's own types are merged or dropped.
 */
#include "foundation/ArrayHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ArrayHelpersTest {

namespace {

// A bare array owned by the test: items, count, capacity.
template <class T>
struct Bare {
    T* data = nullptr;
    int count = 0;
    int capacity = 0;

    Bare() = default;
    // A given cap must be at least the number of items, as the copy loop doesn't check it. Items
    // are assigned into raw malloc memory, so T has to be a plain type that needs no constructor.
    Bare(std::initializer_list<T> v, int cap = -1) {
        capacity = cap < 0 ? int(v.size()) : cap;
        if (capacity > 0)
            data = static_cast<T*>(std::malloc(sizeof(T) * capacity));
        for (const T& x : v)
            data[count++] = x;
    }
    // A copy would free the same block a second time.
    Bare(const Bare&) = delete;
    ~Bare() {
        // capacity and not data decides whether there is a block to free, so a test that sets data
        // by hand must set capacity as well.
        if (capacity > 0)
            std::free(data);
    }
    // Copies only the items in use, so spare capacity doesn't enter into a comparison.
    std::vector<T> Items() const { return std::vector<T>(data, data + count); }
};

// An array object with the interface the object helpers use.
template <class T>
struct Arr : Bare<T> {
    using Bare<T>::Bare;
    int Count() const { return this->count; }
    int Capacity() const { return this->capacity; }
    T& operator[](int i) { return this->data[i]; }
    const T& operator[](int i) const { return this->data[i]; }
    // Grows the storage and leaves count alone; a smaller n changes nothing. realloc is used only
    // when capacity says that there is a block.
    void ReAllocMem(int n) {
        if (n > this->capacity) {
            this->data = static_cast<T*>(this->capacity > 0 ? std::realloc(this->data, sizeof(T) * n)
                                                            : std::malloc(sizeof(T) * n));
            this->capacity = n;
        }
    }
    // Sets count to n even if that is lower than before. Items gained by growing are
    // uninitialised.
    void ReAlloc(int n) {
        ReAllocMem(n);
        this->count = n;
    }
    void Add(const T& v, int step) { AddItemToArray(this->data, this->count, this->capacity, v, step); }
};

using V = std::vector<int>;

struct Incid  // point index and number of uses
{
    int pnt;
    int uses;
    bool operator==(const Incid&) const = default;
};

struct Bub  // inactive when axis is -1
{
    int axis;
    int id;
};

}  // namespace

}  // namespace ArrayHelpersTest

// A specialisation has to stand in the namespace of its template, so the test namespace is closed
// for these two and reopened after them. They must also come before the first call that uses them.
template <>
struct ArrayUnifyTraits<ArrayHelpersTest::Incid> {
    // Only pnt decides, so {4, 1} and {4, 2} have the same key and fold into {4, 3}.
    static bool SameKey(const ArrayHelpersTest::Incid& a, const ArrayHelpersTest::Incid& b) {
        return a.pnt == b.pnt;
    }
    static void Fold(ArrayHelpersTest::Incid& kept, const ArrayHelpersTest::Incid& f) { kept.uses += f.uses; }
};

template <>
struct ArrayActiveTraits<ArrayHelpersTest::Bub> {
    static bool IsActive(const ArrayHelpersTest::Bub& b) { return b.axis != -1; }
};

namespace ArrayHelpersTest {

// --- growth -----------------------------------------------------------------

TEST(ArrayHelpers, StepGrowth) {
    // A full array grows by step: 3 of 3 with step 6 gives 9. One with room keeps its capacity, as
    // 3 of 16 does. A step of 0 on a full array must still make room, so 2 becomes 3.
    struct Case {
        int count, capacity;
        unsigned step;
        int wantCapacity;
    };
    for (const Case& c : {Case{0, 0, 16, 16}, Case{16, 16, 16, 32}, Case{3, 16, 16, 16}, Case{3, 3, 6, 9},
                          Case{2, 2, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.capacity << " step " << c.step);
        Bare<int> a;
        if (c.capacity) {
            a.data = static_cast<int*>(std::malloc(sizeof(int) * c.capacity));
            a.capacity = c.capacity;
        }
        for (int i = 0; i < c.count; ++i)
            a.data[i] = i;
        a.count = c.count;
        // The result is the index of the new slot, which equals the old count.
        EXPECT_EQ(AddEmptyItemToArray(a.data, a.count, a.capacity, c.step), unsigned(c.count));
        EXPECT_EQ(a.count, c.count + 1);
        EXPECT_EQ(a.capacity, c.wantCapacity);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(a.data[i], i);
    }
}

TEST(ArrayHelpers, DoublingStepTriples) {
    // Twice the count (1 when empty) turns a full capacity c into 3c.
    Bare<int> a;
    std::vector<int> caps;
    for (int i = 0; i < 27; ++i) {
        // The step matters only when the array is full: at 1 it is 2 and gives 3, at 3 it is 6 and
        // gives 9, at 9 it is 18 and gives 27.
        AddItemToArray(a.data, a.count, a.capacity, i, unsigned(a.count ? 2 * a.count : 1));
        if (caps.empty() || caps.back() != a.capacity)
            caps.push_back(a.capacity);
    }
    EXPECT_EQ(caps, (V{1, 3, 9, 27}));
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(a.data[i], i);
}

TEST(ArrayHelpers, AppendingAnItemOfTheSameArray) {
    Bare<int> a({4, 5, 6});  // full: the append moves the storage
    // The item lies in the block that is about to move, so its value must survive the move. Step 1
    // leaves the array full again, and the second append therefore moves the block as well.
    AddItemToArray(a.data, a.count, a.capacity, a.data[1], 1);
    a.data = addItemRefToArray(a.data, a.count, a.capacity, a.data[0], 1);
    EXPECT_EQ(a.Items(), (V{4, 5, 6, 5, 4}));
}

TEST(ArrayHelpers, ArrayAppendRules) {
    {
        Bare<int> a({1, 2, 3}, 4);
        const int src[] = {7, 8, 9, 10, 11};
        // 3 + 5 items don't fit in 4, and the capacity goes to exactly the 8 needed.
        AddArrayToArray(a.data, a.count, a.capacity, src, 5);
        EXPECT_EQ(a.capacity, 8);
        EXPECT_EQ(a.Items(), (V{1, 2, 3, 7, 8, 9, 10, 11}));
    }
    {
        Bare<int> a({1, 2, 3}, 4);
        // Here the number of new items is added to the capacity, 4 + 5 = 9, although 8 would hold
        // them all.
        a.data = AddArrayItemToArray(a.data, a.count, a.capacity, 0, 5);
        EXPECT_EQ(a.capacity, 9);
        EXPECT_EQ(a.Items(), (V{1, 2, 3, 0, 0, 0, 0, 0}));
    }
    {
        Bare<int> a({1, 2}, 2);
        const int src[] = {7, 8, 9};
        a.data = AddArrayToArrayRev(a.data, a.count, a.capacity, src, 3);
        EXPECT_EQ(a.capacity, 5);
        EXPECT_EQ(a.Items(), (V{1, 2, 9, 8, 7}));
    }
    {
        Bare<int> a;
        // Start 5, step -2 and four items give 5, 3, 1, -1.
        a.data = AddArrayStepToArray(a.data, a.count, a.capacity, 5, -2, 4);
        EXPECT_EQ(a.capacity, 4);
        EXPECT_EQ(a.Items(), (V{5, 3, 1, -1}));
    }
    {
        // A double array keeps a fractional start and step (scale and twist
        // runs between keys).
        Bare<double> a;
        a.data = AddArrayStepToArray(a.data, a.count, a.capacity, 1.0, 0.25, 3);
        EXPECT_EQ(a.Items(), (std::vector<double>{1.0, 1.25, 1.5}));
    }
    {
        Bare<int> a;  // nothing to add: nothing allocated
        // With a count of 0 or -1 the helpers must stop before they read the source, which is null
        // here.
        AddArrayToArray(a.data, a.count, a.capacity, static_cast<const int*>(nullptr), 0);
        a.data = AddArrayToArrayRev(a.data, a.count, a.capacity, static_cast<const int*>(nullptr), -1);
        a.data = AddArrayItemToArray(a.data, a.count, a.capacity, 1, 0);
        a.data = AddArrayStepToArray(a.data, a.count, a.capacity, 0, 1, 0);
        EXPECT_EQ(a.capacity, 0);
        EXPECT_EQ(a.count, 0);
    }
    {
        Bare<int> a({1, 2, 3});  // an array appended to itself
        // The source is the block that the growth moves, so it has to be read from where it ends
        // up.
        AddArrayToArray(a.data, a.count, a.capacity, a.data, 3);
        EXPECT_EQ(a.Items(), (V{1, 2, 3, 1, 2, 3}));
        // Takes the first two items, 1 and 2, and appends them in reverse.
        a.data = AddArrayToArrayRev(a.data, a.count, a.capacity, a.data, 2);
        EXPECT_EQ(a.Items(), (V{1, 2, 3, 1, 2, 3, 2, 1}));
    }
}

TEST(ArrayHelpers, Insert) {
    struct Case {
        int index;
        V want;
    };
    for (const Case& c : {Case{0, {9, 1, 2, 3}}, Case{1, {1, 9, 2, 3}}, Case{3, {1, 2, 3, 9}}}) {
        Bare<int> a({1, 2, 3});
        // The array is full, so step 4 takes the capacity from 3 to 7. Index 3 equals the count
        // and acts as an append.
        a.data = InsertItemToArray(a.data, a.count, a.capacity, c.index, 9, 4);
        EXPECT_EQ(a.Items(), c.want);
        EXPECT_EQ(a.capacity, 7);
    }
    {
        Bare<int> a({1, 2, 3});  // a step of 0 on a full array still makes room
        a.data = InsertItemToArray(a.data, a.count, a.capacity, 1, 9, 0);
        EXPECT_EQ(a.Items(), (V{1, 9, 2, 3}));
        EXPECT_EQ(a.capacity, 4);
    }
    const int src[] = {7, 8};
    for (const Case& c : {Case{0, {7, 8, 1, 2, 3}}, Case{3, {1, 2, 3, 7, 8}}, Case{1, {1, 7, 8, 2, 3}}}) {
        Bare<int> a({1, 2, 3});
        // Inserting an array grows to the exact need, 3 + 2 = 5, with no step involved.
        a.data = InsertArrayToArray(a.data, a.count, a.capacity, c.index, src, 2);
        EXPECT_EQ(a.Items(), c.want);
        EXPECT_EQ(a.capacity, 5);
    }
    {
        Bare<int> a({1, 2, 3});  // inserting part of the array into itself
        // The source overlaps the items that the insertion shifts. The result must start with the
        // old 2 and 3, not with what lies at their place after the shift.
        a.data = InsertArrayToArray(a.data, a.count, a.capacity, 0, a.data + 1, 2);
        EXPECT_EQ(a.Items(), (V{2, 3, 1, 2, 3}));
    }
}

TEST(ArrayHelpers, SetArray) {
    Bare<int> a({1, 2, 3, 4}, 8);
    int* before = a.data;
    // The value comes before the number of items: two 5s replace the four old items. They fit, so
    // the block stays where it is and keeps its capacity.
    a.data = setArray(a.data, a.count, a.capacity, 5, 2);
    EXPECT_EQ(a.data, before);
    EXPECT_EQ(a.capacity, 8);
    EXPECT_EQ(a.Items(), (V{5, 5}));
    a.data = setArray(a.data, a.count, a.capacity, 6, 0);
    EXPECT_EQ(a.count, 0);
    // Ten items don't fit in 8, so the storage grows to exactly 10.
    a.data = setArray(a.data, a.count, a.capacity, 7, 10);
    EXPECT_EQ(a.capacity, 10);
    EXPECT_EQ(a.Items(), V(10, 7));
}

// --- removing and compacting ---------------------------------------------

TEST(ArrayHelpers, DeleteInterval) {
    // Both ends are included, and first may lie after last, in which case the interval runs round
    // the end: 3..1 removes d, e, a and b and leaves c. 2..1 goes all the way round and leaves
    // nothing.
    struct Case {
        int first, last;
        std::string want;
    };
    for (const Case& c : {Case{1, 2, "ade"}, Case{3, 1, "c"}, Case{2, 1, ""}, Case{3, 4, "abc"},
                          Case{0, 0, "bcde"}, Case{4, 0, "bcd"}}) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        Bare<char> a({'a', 'b', 'c', 'd', 'e'});
        DeleteArrayInterval(a.data, a.count, c.first, c.last);
        EXPECT_EQ(std::string(a.data, a.count), c.want);
    }
}

TEST(ArrayHelpers, Shrink) {
    struct Case {
        // Equal neighbours collapse into one, and the last item counts as a neighbour of the
        // first: in {1, 1, 2, 3, 3, 1} the final 1 goes too. {1, 2, 1, 2} has no equal neighbours
        // and stays as it is.
        V in, want;
    };
    for (const Case& c : {Case{{1, 1, 2, 3, 3, 1}, {1, 2, 3}}, Case{{2, 2}, {2}}, Case{{5}, {5}},
                          Case{{}, {}}, Case{{1, 2, 1, 2}, {1, 2, 1, 2}}, Case{{4, 4, 4}, {4}}}) {
        Bare<int> a;
        for (int x : c.in)
            AddItemToArray(a.data, a.count, a.capacity, x, 4);
        ShrinkArray(a.data, a.count);
        EXPECT_EQ(a.Items(), c.want);
    }
}

TEST(ArrayHelpers, ShrinkUnify) {
    struct Case {
        // Folding also works round the end: in {4, 1}, {7, 1}, {4, 2} the last item is added to
        // the first, giving {4, 3}. When all items share a key, each must be added just once, so
        // two of {4, 1} give {4, 2}.
        std::vector<Incid> in, want;
    };
    for (const Case& c :
         {Case{{{4, 1}, {4, 2}, {7, 1}}, {{4, 3}, {7, 1}}}, Case{{{4, 1}, {7, 1}, {4, 2}}, {{4, 3}, {7, 1}}},
          Case{{{1, 1}, {2, 1}, {2, 5}, {3, 1}}, {{1, 1}, {2, 6}, {3, 1}}},
          Case{{{4, 1}, {4, 1}}, {{4, 2}}}}) {
        Bare<Incid> a;
        for (const Incid& x : c.in)
            AddItemToArray(a.data, a.count, a.capacity, x, 4);
        ShrinkArrayUnifyFnc(a.data, a.count);
        EXPECT_EQ(a.Items(), c.want);
    }
}

TEST(ArrayHelpers, ShrinkNotActive) {
    Arr<Bub> a({{0, 1}, {-1, 2}, {6, 3}, {-1, 4}, {3, 5}}, 8);
    // The result tells whether something was removed, so the second call returns false. The ids 1,
    // 3 and 5 show that the order is kept, and the capacity isn't given back.
    EXPECT_TRUE(ShrinkArrayNotActive(a));
    ASSERT_EQ(a.count, 3);
    EXPECT_EQ(a.capacity, 8);
    EXPECT_EQ(a[0].id, 1);
    EXPECT_EQ(a[1].id, 3);
    EXPECT_EQ(a[2].id, 5);
    EXPECT_FALSE(ShrinkArrayNotActive(a));
    EXPECT_EQ(a.count, 3);
}

// --- capacity planning -------------------------------------------------------

TEST(ArrayHelpers, EnlargeItemArrayMem) {
    {
        Arr<int> a;
        EXPECT_TRUE(EnlargeItemArrayMem(a, 0, 5, 2, 10));
        EXPECT_EQ(a.capacity, 38);  // 5 + ceil(32.85)
        // Only the storage is planned ahead; the items themselves are still to be added by the
        // caller.
        EXPECT_EQ(a.count, 0);
    }
    {
        Arr<int> a;
        a.ReAlloc(100);
        // Item 49 needs 100 + 4 = 104 places now, and the capacity goes beyond that to allow for
        // the 50 items still to come.
        EXPECT_TRUE(EnlargeItemArrayMem(a, 49, 4, 2, 100));
        EXPECT_EQ(a.capacity, 207);
        EXPECT_EQ(a.count, 100);
    }
    {
        Arr<int> a;  // last item: exactly what it needs
        a.ReAlloc(10);
        EXPECT_TRUE(EnlargeItemArrayMem(a, 9, 3, 2, 10));
        EXPECT_EQ(a.capacity, 13);
    }
    {
        Arr<int> a({1, 2}, 10);  // enough room: nothing
        // 2 + 8 fits the capacity of 10 exactly, so nothing grows and the result is false.
        EXPECT_FALSE(EnlargeItemArrayMem(a, 0, 8, 2, 10));
        EXPECT_EQ(a.capacity, 10);
    }
}

TEST(ArrayHelpers, EnlargeArray) {
    Arr<int> a({1, 2, 3}, 4);
    // The second argument is an index that has to become valid. 1 is valid already, 3 raises the
    // count to 4, and 6 raises it to 7 with a new capacity of 16.
    EnlargeArray(a, 1, 10);
    EXPECT_EQ(a.count, 3);
    EnlargeArray(a, 3, 10);  // fits the storage
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.capacity, 4);
    EnlargeArray(a, 6, 10);
    EXPECT_EQ(a.count, 7);
    EXPECT_EQ(a.capacity, 16);
    EXPECT_EQ(a[2], 3);
}

// --- rotating and shifting ---------------------------------------------------

TEST(ArrayHelpers, Shift) {
    // A positive shift moves items to the right: for n = 5 and shift 2, item i goes to (i + 2) mod
    // 5, which brings 3 and 4 to the front. Larger shifts wrap, so 7 acts like 2, and for n = 6 a
    // shift of -7 acts like -1. Items past n stay put, as 4 and 5 do for n = 4.
    struct Case {
        int n, shift;
        V want;
    };
    for (const Case& c :
         {Case{5, 2, {3, 4, 0, 1, 2}}, Case{5, -1, {1, 2, 3, 4, 0}}, Case{5, 5, {0, 1, 2, 3, 4}},
          Case{5, 7, {3, 4, 0, 1, 2}}, Case{5, 0, {0, 1, 2, 3, 4}}, Case{6, 2, {4, 5, 0, 1, 2, 3}},
          Case{6, -3, {3, 4, 5, 0, 1, 2}}, Case{6, -7, {1, 2, 3, 4, 5, 0}}, Case{4, 1, {3, 0, 1, 2, 4, 5}},
          Case{1, 3, {0, 1}}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " shift " << c.shift);
        Arr<int> a;
        for (int i = 0; i < int(c.want.size()); ++i)
            a.Add(i, 8);
        ArrayShiftFnc(a, c.n, c.shift);
        EXPECT_EQ(a.Items(), c.want);
    }
    // A bare array of pointers rotates the same way.
    int x[3] = {10, 20, 30};
    int* p[3] = {&x[0], &x[1], &x[2]};
    ArrayShiftFnc(p, 3, 1);
    EXPECT_EQ(*p[0], 30);
    EXPECT_EQ(*p[1], 10);
}

TEST(ArrayHelpers, ShiftBareAndRightToEnd) {
    char s[] = "abc";
    // Without a shift the array turns right by one, so c comes to the front. The count of 3 leaves
    // out the terminator, which has to stay last.
    ArrayShiftFnc(s, 3);
    EXPECT_EQ(std::string(s), "cab");
    ArrayShiftFnc(s, 1);
    EXPECT_EQ(std::string(s), "cab");

    Arr<int> a({1, 2, 3, 4});
    // Items from index 1 on move one place right and the count stays, so the last item, 4, is
    // lost. Slot 1 keeps its old value until the caller overwrites it.
    ArrayShiftRightToEnd(a, 1);
    EXPECT_EQ(a.Items(), (V{1, 2, 2, 3}));
    ArrayShiftRightToEnd(a, 3);  // nothing past count - 2
    EXPECT_EQ(a.Items(), (V{1, 2, 2, 3}));
}

TEST(ArrayHelpers, AddFromLoop) {
    Arr<int> src({0, 1, 2, 3, 4});
    Arr<int> t({9}, 1);
    // Copies from index 3 round the end to index 1, both included: 3, 4, 0, 1.
    AddArrayFromLoop(t, src, 3, 1);
    EXPECT_EQ(t.Items(), (V{9, 3, 4, 0, 1}));
    EXPECT_EQ(t.capacity, 5);  // exact growth
    AddArrayFromLoop(t, src, 2, 2);
    EXPECT_EQ(t.Items(), (V{9, 3, 4, 0, 1, 2}));
    AddArrayFromLoop(t, t, 0, 1);  // from itself
    EXPECT_EQ(t.Items(), (V{9, 3, 4, 0, 1, 2, 9, 3}));
}

// --- comparing -----------------------------------------------------------------

TEST(ArrayHelpers, Compare) {
    Arr<int> a({1, 2, 3}), b({2, 3, 1}), r({3, 2, 1}), e1, e2, shorter({1, 2});
    // The last two arguments are the start positions. From index 2, b reads 1, 2, 3 round the ring
    // and matches a from 0. The Rev form walks the second array backwards, so r from 2 reads 1, 2,
    // 3 as well.
    EXPECT_TRUE(IsEqualOpArrayFwdLoop(a, b, 0, 2));
    EXPECT_FALSE(IsEqualOpArrayFwdLoop(a, b, 0, 0));
    EXPECT_TRUE(IsEqualOpArrayRevLoop(a, r, 0, 2));
    EXPECT_FALSE(IsEqualOpArrayRevLoop(a, r, 0, 0));
    EXPECT_FALSE(IsEqualOpArrayFwdLoop(a, shorter, 0, 0));
    // Two empty arrays are equal although the start position 0 doesn't exist in them, so no item
    // may be read.
    EXPECT_TRUE(IsEqualOpArrayFwdLoop(e1, e2, 0, 0));
    EXPECT_TRUE(IsEqualOpArrayRevLoop(e1, e2, 0, 0));
    EXPECT_TRUE(IsEqualOpArray(e1, e2));
    EXPECT_FALSE(IsEqualOpArray(a, shorter));
    EXPECT_FALSE(IsEqualOpArray(a, b));

    Arr<Interval> i1({{1, 2}, {3, 4}}), i2({{1, 2}, {3, 4}}), i3({{1, 2}, {3, 5}});
    EXPECT_TRUE(IsEqualArray(i1, i2));
    EXPECT_FALSE(IsEqualArray(i1, i3));

    // Pointer items compare the pointed-to items.
    int x = 5, y = 5, z = 6;
    // x and y are separate objects that both hold 5, so p and q differ as addresses and match only
    // by value.
    Arr<int*> p({&x, &z}), q({&y, &z}), w({&y, &y});
    EXPECT_TRUE(IsEqualOpArray(p, q));
    EXPECT_TRUE(IsEqualArray(p, q));
    EXPECT_FALSE(IsEqualOpArray(p, w));
}

namespace {
struct Seg  // counted and indexed like a curve segment
{
    std::vector<int> pts;
    int Count() const { return int(pts.size()); }
    // Seg has no operator[], so the helpers have to reach its items through this method.
    int PC(int i) const { return pts[i]; }
};
}  // namespace

TEST(ArrayHelpers, CompareThroughCountAndPC) {
    EXPECT_TRUE(IsEqualArray(Seg{{1, 2}}, Seg{{1, 2}}));
    EXPECT_FALSE(IsEqualArray(Seg{{1, 2}}, Seg{{2, 1}}));
    // From index 1 forwards the first reads 2, 3, 1, and from index 1 backwards the second reads
    // 2, 3, 1 too.
    EXPECT_TRUE(IsEqualOpArrayRevLoop(Seg{{1, 2, 3}}, Seg{{3, 2, 1}}, 1, 1));
}

// --- searching -------------------------------------------------------------------

TEST(ArrayHelpers, FindChunkEqualItem) {
    Arr<int> a({1, 1, 2, 2, 2, 3});
    struct Case {
        // The search doesn't look back before from: starting at 3, inside the run of 2s, it finds
        // {3, 2}. A start of -1 or 6 lies outside the array and gives no run.
        int n, from;
        Interval want;
    };
    for (const Case& c : {Case{3, 0, {2, 3}}, Case{2, 0, {0, 2}}, Case{4, 0, {-1, 0}}, Case{2, 3, {3, 2}},
                          Case{1, 5, {5, 1}}, Case{1, 6, {-1, 0}}, Case{1, -1, {-1, 0}}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " from " << c.from);
        EXPECT_EQ(ArrayFindChunkEqualItem(a, c.n, c.from), c.want);
    }
    Arr<int> b({1, 2, 2});
    EXPECT_EQ(ArrayFindChunkEqualItem(b, 2, 0), Interval(1, 2));
    // NaN isn't equal to itself, so two of them side by side are no run.
    Arr<double> nan({std::nan(""), std::nan(""), 1.0});
    EXPECT_EQ(ArrayFindChunkEqualItem(nan, 2, 0), Interval(-1, 0));
}

TEST(ArrayHelpers, FindChunksSorted) {
    Arr<int> a({1, 1, 1, 1, 2});
    struct Case {
        // The output holds the starts of separate blocks of n equal items: the four 1s hold two
        // blocks of 2, at 0 and 2, but only one block of 3, at 0. For n = 1 nothing is reported.
        int n;
        V want;
    };
    for (const Case& c : {Case{2, {0, 2}}, Case{3, {0}}, Case{1, {}}, Case{4, {0}}, Case{5, {}}}) {
        Arr<int> out({7});  // appended to, not cleared
        ArrayFindChunksSorted(a, out, c.n);
        V want{7};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(out.Items(), want) << "n " << c.n;
    }
}

TEST(ArrayHelpers, Occurrences) {
    Arr<int> a({1, 1, 2, 5, 5, 5}), values, counts;
    // The outputs run in parallel: entry i of counts tells how often entry i of values occurs.
    ArrayFindOccurenceSorted(a, values, counts);
    EXPECT_EQ(values.Items(), (V{1, 2, 5}));
    EXPECT_EQ(counts.Items(), (V{2, 1, 3}));

    // A tie goes to the value that comes first: in {1, 1, 2, 2} both occur twice and 1 is
    // returned. An empty array gives false and leaves v at -7.
    struct Case {
        V in;
        bool ok;
        int want;
    };
    for (const Case& c : {Case{{1, 1, 2, 2}, true, 1}, Case{{}, false, -7}, Case{{4}, true, 4},
                          Case{{1, 2, 2, 3, 3, 3}, true, 3}, Case{{1, 2, 2, 3, 3}, true, 2}}) {
        Arr<int> in;
        for (int x : c.in)
            in.Add(x, 8);
        int v = -7;
        EXPECT_EQ(ArrayFindCommonItemSorted(in, v), c.ok);
        EXPECT_EQ(v, c.want);
    }
}

TEST(ArrayHelpers, FindItemsSequenceLoop) {
    struct Case {
        // A sequence may run past the end: {true, false, true, true} has three in a row at 2, 3
        // and 0, so the answer for 3 is 2 and for 4 it is -1. A ring in which every item matches
        // gives -1, although it holds enough of them.
        std::vector<bool> flags;
        int n, want;
    };
    for (const Case& c :
         {Case{{true, false, true, true}, 3, 2}, Case{{true, false, true, true}, 4, -1},
          Case{{true, true, true}, 2, -1}, Case{{true, false, true, true}, 2, 2},
          Case{{false, true, false, true, true}, 2, 3}, Case{{}, 1, -1}, Case{{false, true}, 3, -1}}) {
        Arr<bool> a;
        for (bool f : c.flags)
            a.Add(f, 8);
        EXPECT_EQ(ArrayFindItemsSequenceLoop(a, true, c.n), c.want);
    }
}

namespace {
struct Linked {
    SMaster<Linked> own{kThisLink, this};
    const SMaster<Linked>* ThisSLC() const { return &own; }
};
}  // namespace

TEST(ArrayHelpers, FindSL) {
    Linked a, b, c;
    // The null entry has to be stepped over, but it still takes up a position, which is why c is
    // found at 3.
    Arr<Linked*> cont({&a, nullptr, &b, &c});
    SSlave<Linked> link;
    // An unset link matches nothing, not even the null entry.
    EXPECT_EQ(ArrayFindSL(cont, link), -1);
    link = *a.ThisSLC();
    EXPECT_EQ(ArrayFindSL(cont, link), 0);
    link = *c.ThisSLC();
    EXPECT_EQ(ArrayFindSL(cont, link), 3);
    Linked d;
    link = *d.ThisSLC();
    EXPECT_EQ(ArrayFindSL(cont, link), -1);
}

// --- shared types ------------------------------------------------------------

TEST(ArrayHelpers, IntervalAndPair) {
    EXPECT_EQ(Interval(), Interval(-1, 0));
    EXPECT_NE(Interval(1, 2), Interval(1, 3));

    MemBlock s;
    MemBlockW w(s);
    EXPECT_TRUE(Interval(3, -2).Export(w));
    EXPECT_EQ(s.GetSize(), 8u);
    unsigned char bytes[8];
    MemBlockR r(s);
    ASSERT_TRUE(r.ReadNextRaw(bytes, 8));
    // Start and count are stored as 32-bit values with the low byte first; -2 is 0xFFFFFFFE and so
    // begins with 0xFE.
    const unsigned char want[8] = {3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, want, 8), 0);
    MemBlockR r2(s);
    Interval back;
    EXPECT_TRUE(back.Import(r2, 0));
    EXPECT_EQ(back, Interval(3, -2));
    // The first import used up all 8 bytes, so there is nothing left to read.
    EXPECT_FALSE(back.Import(r2, 0));

    Pair<double, int> p(1.0, 9), q(1.0, 2), z(2.0, 0);
    // The order depends on the first value alone: with 1.0 on both sides neither pair is less,
    // whatever 9 and 2 say. z is greater although its second value is the smallest.
    EXPECT_FALSE(p < q);
    EXPECT_FALSE(q < p);
    EXPECT_TRUE(p < z);
    EXPECT_TRUE(z > q);
}

}  // namespace ArrayHelpersTest
