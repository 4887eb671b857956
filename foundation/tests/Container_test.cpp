/*
 * Exercises a container that owns its items through an array of pointers, together with the free
 * functions that work directly on its slots, count and capacity. Fill and Values translate between
 * integer lists and slots, with kNull marking a null slot, so one list describes both items and
 * gaps. The fixture compares the number of live items before and after a test, which exposes
 * ownership mistakes that the values alone would hide. The binary tests compare exact bytes, read
 * them back, and then feed in short or damaged forms. PointCell repeats the round trip with items
 * serialised through virtual functions.
 */
#include "foundation/Container.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicString.h"
#include "foundation/tests/BlockBytes.h"

namespace ContainerTest {

namespace {

// Counts live instances so that every test can show nothing leaked and
// nothing was deleted twice.
struct Item {
    // Includes derived items, because constructing or destroying a Derived also runs the Item
    // constructor or destructor.
    static inline int live = 0;
    SMaster<Item> self;
    int v = 0;

    Item() : self(kThisLink, this) { ++live; }
    explicit Item(int x) : self(kThisLink, this), v(x) { ++live; }
    // self is built anew for this object instead of being copied from o, so the copy has its own
    // identity for links. The copy is counted too, which balances the decrement in its destructor.
    Item(const Item& o) : self(kThisLink, this), v(o.v) { ++live; }
    virtual ~Item() { --live; }

    virtual const SMaster<Item>* ThisSLC() const { return &self; }
    virtual Item* Clone() const { return new Item(*this); }
    // Negating the value makes a reversed item visible, so a test can tell reversal of the items
    // from reversal of their order.
    virtual void Reverse() { v = -v; }
    // Compares values only. Two separate items with equal v match here, while FindSL tells them
    // apart by identity.
    bool operator==(const Item& o) const { return v == o.v; }
    bool operator<(const Item& o) const { return v < o.v; }

    // 777 stands for an item whose data cannot be written.
    bool Export(MemBlockW& w) const { return v != 777 && w.WriteNextRaw(&v, sizeof(v)); }
    // The second argument is the version handed to ContImport. This item has a single format and
    // ignores it; PointCell records it instead.
    bool Import(MemBlockR& r, double) { return r.ReadNext(v); }
};

// A derived item: deletion through the base must run its destructor.
struct Derived : Item {
    // Hides Item::live inside Derived, so the two counts stay separate: one Derived raises both by
    // one.
    static inline int live = 0;
    Derived() { ++live; }
    explicit Derived(int x) : Item(x) { ++live; }
    Derived(const Derived& o) : Item(o) { ++live; }
    ~Derived() override { --live; }
    Item* Clone() const override { return new Derived(*this); }
};

// An item that really held INT_MIN would look like a null slot in Values, so no test may use it as
// a value.
constexpr int kNull = INT_MIN;

// Reads count slots, not capacity, so unused room behind the items never shows up in a comparison.
std::vector<int> Values(const Container<Item>& c) {
    std::vector<int> out;
    for (int i = 0; i < c.count; ++i)
        out.push_back(c.items[i] ? c.items[i]->v : kNull);
    return out;
}

// Appends to what is already there; call Reset first for a fresh list. The container takes over
// each new item, so callers delete nothing.
void Fill(Container<Item>& c, std::initializer_list<int> vals) {
    for (int v : vals)
        c += v == kNull ? nullptr : new Item(v);
}

DynamicArray<int> Ints(std::initializer_list<int> vals) {
    DynamicArray<int> a;
    for (int v : vals)
        a.Add(v, 4);
    return a;
}

// Measures live items relative to the start of the test. TearDown runs after the test body has
// ended, when its local containers are already destroyed, so a positive difference is a leak and a
// negative one a double deletion.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { base_ = Item::live; }
    void TearDown() override { EXPECT_EQ(Item::live, base_) << "items leaked or deleted twice"; }
    int base_ = 0;
};

TEST_F(ContainerTest, AppendGrowsByTheNamedStep) {
    Container<Item> c;
    EXPECT_EQ(c.capacity, 0);
    std::vector<int> caps;
    for (int i = 0; i < 10; ++i) {
        c += new Item(i);
        caps.push_back(c.capacity);
    }
    // The += operator grows a full container by twice its count, or by 1 when it is empty: 0+1=1,
    // 1+2=3, 3+6=9, 9+18=27.
    EXPECT_EQ(caps, (std::vector<int>{1, 3, 3, 9, 9, 9, 9, 9, 9, 27}));

    Item** items = nullptr;
    int count = 0, cap = 0;
    for (int i = 0; i < 17; ++i) {
        // Growth can move the block, so the returned pointer has to replace the old one. Sixteen
        // null items fill the first step, and the seventeenth raises the capacity to 32.
        items = MoveItemToCont<Item>(items, count, cap, nullptr, 16);
        EXPECT_EQ(cap, i < 16 ? 16 : 32);
    }
    EXPECT_EQ(count, 17);
    // The slots hold only null pointers, so releasing the block is enough. No container owns it
    // here.
    std::free(items);

    Container<Item> d;
    // AddEmpty returns the index of the new default item, while AddEmptyM returns the item itself.
    EXPECT_EQ(d.AddEmpty(4), 0);
    EXPECT_EQ(d.capacity, 4);
    Item* p = d.AddEmptyM(4);
    EXPECT_EQ(d[1], p);
    // Two slots are taken, so two clones fit and the third needs room: 4+3=7. The temporary
    // Item(5) dies with this statement; the container keeps its own copies.
    d.AddClones(Item(5), 3);  // full at 4: grows by 3
    EXPECT_EQ(Values(d), (std::vector<int>{0, 0, 5, 5, 5}));
    EXPECT_EQ(d.capacity, 7);
}

// Borrowed slots (a curve's own): filled in place, left for the heap only
// when full (appends and inserts alike, never written past), kept by
// ResetMem, never freed.
TEST_F(ContainerTest, BorrowedRoomFillsInPlaceThenMovesToTheHeap) {
    // Declared outside the block so that the slots outlive the container using them. Only the
    // slots are borrowed: the items in them still belong to the container, as the live count
    // confirms.
    Item* room[3] = {};
    {
        Container<Item> c(room, 3);
        EXPECT_TRUE(c.IsBorrowed());
        EXPECT_EQ(c.Capacity(), 3);
        c.Add(new Item(1), 8);
        c.Add(new Item(3), 8);
        // Two of three slots are in use, so 3 shifts up by one and 2 goes between, without leaving
        // the room.
        c.items = InsertItemToCont(c.items, c.count, c.capacity, new Item(2), 1, 8);
        c.ReAllocMem(3);
        EXPECT_EQ(c.items, room);
        EXPECT_EQ(Values(c), (std::vector<int>{1, 2, 3}));
        // The room is full at 3, so this append moves the pointers to a heap block of 3+2=5 slots.
        c.Add(new Item(4), 2);
        EXPECT_NE(c.items, room);
        EXPECT_FALSE(c.IsBorrowed());
        EXPECT_EQ(c.Capacity(), 5);
        EXPECT_EQ(Values(c), (std::vector<int>{1, 2, 3, 4}));
    }
    struct Case {
        const char* name;
        bool insert;
    };
    for (const Case& k : {Case{"append", false}, Case{"insert", true}}) {
        Item* two[2] = {};
        Container<Item> c(two, 2);
        Fill(c, {1, 2});
        if (k.insert)
            c.items = InsertItemToCont(c.items, c.count, c.capacity, new Item(0), 0, 4);
        else
            c.Add(new Item(3), 4);
        EXPECT_NE(c.items, two) << k.name;
        // Both paths start full at 2 and grow by the step of 4.
        EXPECT_EQ(c.Capacity(), 6) << k.name;
        EXPECT_EQ(Values(c), k.insert ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{1, 2, 3})) << k.name;
    }
    Item* kept[2] = {};
    Container<Item> r(kept, 2);
    Fill(r, {5, 6});
    // Deletes both items but keeps the borrowed slots, so the next append lands in the same room.
    r.ResetMem();
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.IsBorrowed());
    r.Add(new Item(7), 4);
    EXPECT_EQ(r.items, kept);
    // Asking for 4 slots when the room has 2 forces the move to the heap, and item 7 must come
    // along.
    r.ReAllocMem(4);
    EXPECT_FALSE(r.IsBorrowed());
    EXPECT_EQ(Values(r), (std::vector<int>{7}));
}

TEST_F(ContainerTest, SizingSetsExactCapacityAndDeletesBeyondTheCount) {
    Container<Item> c;
    c.AllocNew(5);
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.capacity, 5);
    // Items 2 to 4 are deleted while the slots stay, so the count drops and the capacity does not.
    c.ReAlloc(2);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.capacity, 5);
    EXPECT_EQ(Item::live - base_, 2);
    // Growing by count fills the new places with default items: two survive and five are made,
    // giving 7 live.
    c.ReAlloc(7);
    EXPECT_EQ(c.capacity, 7);
    EXPECT_EQ(Item::live - base_, 7);

    // Unlike ReAlloc, this leaves the added slots null, so no item is created until one is asked
    // for.
    c.ReAllocNull(9);
    EXPECT_EQ(c.capacity, 9);
    EXPECT_EQ(c[7], nullptr);
    EXPECT_EQ(c[8], nullptr);
    // The first access to a null slot creates the item there, and later accesses return that same
    // one.
    Item* made = c.GetDeferM(8);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(c.GetDeferM(8), made);

    c.ReAllocMem(4);  // never shrinks
    EXPECT_EQ(c.capacity, 9);

    // A container that already holds items loses them, it does not leak them.
    c.AllocNew(3);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(Item::live - base_, 3);
    c.AllocNew(0);
    EXPECT_EQ(c.count, 0);

    // AllocNew(0) removed the items but says nothing about the slots; ResetMem is what brings the
    // capacity to 0.
    c.ResetMem();
    EXPECT_EQ(c.capacity, 0);
}

TEST_F(ContainerTest, RemovalDeletesAndKeepsCapacity) {
    Container<Item> c;
    Fill(c, {1, kNull, 2, 3});
    const int cap = c.capacity;
    // The list holds positions, not values. Position 3 happens to hold the item 3.
    c.Delete(Ints({3}));
    EXPECT_EQ(Values(c), (std::vector<int>{1, 2}));  // the old null slot goes too
    EXPECT_EQ(c.capacity, cap);

    Fill(c, {4, 5});
    // The slots now hold {1, 2, 4, 5}. Clearing positions 0 and 2 deletes 1 and 4 but closes no
    // gap, unlike Delete.
    c.SetNull(Ints({0, 2}));
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, 2, kNull, 5}));

    c.Replace(new Item(9), 1);
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, 9, kNull, 5}));
    // Replacing normally deletes the old item. Doing that here would leave the slot pointing at a
    // destroyed object.
    c.Replace(c[1], 1);  // the item already there survives
    EXPECT_EQ(c[1]->v, 9);

    c.DeleteLast();
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, 9, kNull}));

    // Deletes the items but keeps the count, so three null slots remain, whereas Reset below
    // brings the count to 0.
    c.ResetItemsNULL();
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, kNull, kNull}));

    Fill(c, {1});
    c.Reset();
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.capacity, cap);
    c.DeleteLast();  // nothing on an empty container
    EXPECT_EQ(c.count, 0);

    // Deletion runs the item's own destructor.
    const int d0 = Derived::live;
    c += new Derived(1);
    c.Reset();
    EXPECT_EQ(Derived::live, d0);
}

TEST_F(ContainerTest, DeleteContIntervalClosesUpAndWraps) {
    struct Case {
        int n, first, last;
        std::vector<int> left;
    };
    // Both ends are included, and first greater than last wraps past the end. With 10 items, 8..1
    // removes 8, 9, 0 and 1. With 5 items, 2..1 goes all the way round and removes everything,
    // while 4..-1 removes only item 4.
    const Case cases[] = {
        {10, 8, 1, {2, 3, 4, 5, 6, 7}}, {5, 1, 2, {0, 3, 4}}, {5, 3, 1, {2}},           {5, 2, 1, {}},
        {5, 3, 4, {0, 1, 2}},           {5, 0, 4, {}},        {5, 4, -1, {0, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        Container<Item> c;
        for (int i = 0; i < k.n; ++i)
            c += new Item(i);
        DeleteContInterval(c.items, c.count, k.first, k.last);
        EXPECT_EQ(Values(c), k.left) << k.first << ".." << k.last;
    }
}

TEST_F(ContainerTest, CropKeepsTheIntervalInSlotOrder) {
    struct Case {
        Interval iv;
        std::vector<int> left;
    };
    // An interval is a start and a count on a ring. Start 8 with count 4 covers 8, 9, 0, 1, yet
    // the survivors stay in slot order {0, 1, 8, 9} instead of starting at 8. A count of 0 leaves
    // nothing, and a count of 10 keeps everything from any start.
    const Case cases[] = {
        {Interval(8, 4), {0, 1, 8, 9}}, {Interval(2, 3), {2, 3, 4}},
        {Interval(0, 0), {}},           {Interval(5, 0), {}},
        {Interval(-1, 0), {}},          {Interval(3, 10), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& k : cases) {
        Container<Item> c;
        for (int i = 0; i < 10; ++i)
            c += new Item(i);
        c.Crop(k.iv);
        EXPECT_EQ(Values(c), k.left) << k.iv.start << "(" << k.iv.count << ")";
    }
}

TEST_F(ContainerTest, FreeFunctionsOnRawSlots) {
    Container<Item> c;
    Fill(c, {0, 1, 2, 3});
    DeleteItemInCont(c.items, c.count, 1);
    EXPECT_EQ(Values(c), (std::vector<int>{0, 2, 3}));
    // Moves the last item into the gap instead of shifting, so the order changes: {0, 2, 3}
    // becomes {3, 2}.
    DeleteItemInContFast(c.items, c.count, 0);
    EXPECT_EQ(Values(c), (std::vector<int>{3, 2}));

    // Room left: in place. Full: a fresh block grown by the step.
    c.Reset();
    // ReAllocMem does not shrink, so the old slots have to go first for the next call to give a
    // capacity of exactly 3.
    c.ResetMem();
    c.ReAllocMem(3);
    Fill(c, {3, 2});
    c.items = InsertItemToCont(c.items, c.count, c.capacity, new Item(7), 1, 5u);
    EXPECT_EQ(Values(c), (std::vector<int>{3, 7, 2}));
    EXPECT_EQ(c.capacity, 3);
    // All three slots are taken, so the capacity becomes 3+5=8.
    c.items = InsertItemToCont(c.items, c.count, c.capacity, new Item(8), 0, 5u);
    EXPECT_EQ(Values(c), (std::vector<int>{8, 3, 7, 2}));
    EXPECT_EQ(c.capacity, 8);
    // Position 4 equals the count, which makes the insertion an append.
    c.items = InsertItemToCont(c.items, c.count, c.capacity, new Item(9), 4, 5u);
    EXPECT_EQ(Values(c), (std::vector<int>{8, 3, 7, 2, 9}));

    ReplaceInCont(c.items, c.count, new Item(1), 0);
    SetNullInCont(c.items, c.count, 4);
    EXPECT_EQ(Values(c), (std::vector<int>{1, 3, 7, 2, kNull}));

    // Inserting into a container without slots.
    Item** raw = nullptr;
    int n = 0, cap = 0;
    raw = InsertItemToCont<Item>(raw, n, cap, nullptr, 0, 2u);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(cap, 2);
    std::free(raw);
}

TEST_F(ContainerTest, HandingItemsOut) {
    Container<Item> c;
    Fill(c, {0, 1, 2, 3, 4});
    // The caller takes over the item and must delete it. The last item fills the gap, so {0, 1, 2,
    // 3, 4} becomes {0, 4, 2, 3}.
    Item* p = c.ExcludeItemSwapLast(1);
    EXPECT_EQ(p->v, 1);
    delete p;
    EXPECT_EQ(Values(c), (std::vector<int>{0, 4, 2, 3}));
    p = c.ExcludeItemSwapLast(3);
    EXPECT_EQ(p->v, 3);
    delete p;
    EXPECT_EQ(Values(c), (std::vector<int>{0, 4, 2}));

    Container<Item> t;
    // The items move to t and leave null slots behind, so the count of c stays 3 and its other
    // position does not shift.
    c.ExcludeIntr(t, Interval(2, 2));  // wraps: positions 2, 0
    EXPECT_EQ(Values(t), (std::vector<int>{2, 0}));
    EXPECT_EQ(t.capacity, 2);
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, 4, kNull}));

    Container<Item>::OwnList l;
    l.push_back(std::make_unique<Item>(100));
    l.push_back(std::make_unique<Item>(200));
    // Everything goes in after the first element, null slots included as empty pointers, and c
    // gives up its items.
    c.ExportToListAfter(l, l.begin());
    EXPECT_EQ(c.count, 0);
    std::vector<int> got;
    for (const auto& q : l)
        got.push_back(q ? q->v : kNull);
    EXPECT_EQ(got, (std::vector<int>{100, kNull, 4, kNull, 200}));

    // Appends at the back: five entries plus the two from t make seven, ending with item 0.
    t.ExportToList(l);
    EXPECT_EQ(l.back()->v, 0);
    EXPECT_EQ(l.size(), 7u);

    Container<Item> a, b;
    Fill(a, {0, 1, 2});
    Fill(b, {7, 8});
    // Moves the items in front of position 1 and empties b, so each item still has one owner.
    InsertCont(a, b, 1);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 7, 8, 1, 2}));
    EXPECT_EQ(b.count, 0);
    InsertCont(a, b, 5);  // empty source: nothing
    Fill(b, {9});
    InsertCont(a, b, 5);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 7, 8, 1, 2, 9}));
}

TEST_F(ContainerTest, DeepCopies) {
    Container<Item> src;
    src += new Derived(1);
    src += new Item(2);
    src += nullptr;
    const int d0 = Derived::live;
    // Returns a container on the heap that the caller must delete.
    Container<Item>* c = src.Clone();
    EXPECT_EQ(Values(*c), (std::vector<int>{1, 2, kNull}));
    EXPECT_NE(c->items[0], src.items[0]);
    EXPECT_EQ(Derived::live, d0 + 1);  // the item's own virtual Clone
    EXPECT_EQ(c->capacity, 3);
    delete c;

    Container<Item> dst;
    Fill(dst, {2, 5});
    DynamicArray<int> map;
    // The map tells where each source item ended up in dst. Value 1 is new and lands at 2, value 2
    // already sits at 0, and the null slot maps to -1 and is not added.
    CloneContToContUnique(dst, map, src);
    EXPECT_EQ(Values(dst), (std::vector<int>{2, 5, 1}));
    ASSERT_EQ(map.count, 3);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 0);
    EXPECT_EQ(map[2], -1);

    Container<Item> rev;
    Fill(rev, {9});
    // The old 9 is deleted. The order turns round and each item is reversed too, so {2, 5, 1}
    // gives {-1, -5, -2}.
    rev._CopyRevRecur(dst);
    EXPECT_EQ(Values(rev), (std::vector<int>{-1, -5, -2}));
    // Source and target are the same container, so the items must be read before they are cleared.
    // A second reversal restores the values.
    rev._CopyRevRecur(rev);
    EXPECT_EQ(Values(rev), (std::vector<int>{2, 5, 1}));
    Container<Item> empty;
    rev._CopyRevRecur(empty);
    EXPECT_EQ(rev.count, 0);

    CloneContToCont(dst, dst);  // doubles itself
    EXPECT_EQ(Values(dst), (std::vector<int>{2, 5, 1, 2, 5, 1}));
}

TEST_F(ContainerTest, QueriesAndOrder) {
    Container<Item> c;
    Fill(c, {4, kNull, 6, 4});
    EXPECT_EQ(c.Find(Item(4)), 0);
    EXPECT_EQ(c.Find(Item(4), 1), 3);
    EXPECT_EQ(c.Find(Item(4), unsigned(-5)), 0);  // negative as int32 starts at 0
    EXPECT_EQ(c.Find(Item(5)), -1);

    // The link identifies one particular item. The separate item below also holds 6, and a link to
    // it finds nothing.
    SSlave<Item> link(*c[2]);
    EXPECT_EQ(c.FindSL(link), 2);
    EXPECT_EQ(c.FindSL(SSlave<Item>()), -1);
    Item other(6);
    EXPECT_EQ(c.FindSL(SSlave<Item>(other)), -1);

    EXPECT_FALSE(c.IsSorted());
    c.Delete(Ints({0}));
    EXPECT_FALSE(c.IsSorted());  // {6, 4}
    // Only the order changes. The items' own Reverse is not called, otherwise the values would be
    // negative.
    c.Reverse();
    EXPECT_EQ(Values(c), (std::vector<int>{4, 6}));
    EXPECT_TRUE(c.IsSorted());
    Fill(c, {6, kNull, 7});
    EXPECT_TRUE(c.IsSorted());  // equal neighbours and null slots allowed
}

TEST_F(ContainerTest, FindTextKeysInStringContainers) {
    Container<DynamicString<char>> c;
    c += new DynamicString<char>();    // no characters at all
    c += new DynamicString<char>("");  // the empty text
    c += new DynamicString<char>("ab");
    // The cast selects the text overload. A null key matches the string without characters, not
    // the empty text in slot 1.
    EXPECT_EQ(c.Find(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(c.Find(""), 1);
    EXPECT_EQ(c.Find("ab"), 2);
    EXPECT_EQ(c.Find("a"), -1);
    EXPECT_EQ(c.Find(DynamicString<char>("ab")), 2);
    EXPECT_EQ(c.Find(DynamicString<char>()), 0);

    // String lists compare item by item with the string's IsEqual.
    Container<DynamicString<char>>* d = c.Clone();
    EXPECT_TRUE(IsEqualArray(c, *d));
    EXPECT_TRUE(IsEqualOpArray(c, *d));
    d->Replace(new DynamicString<char>(), 1);  // count 0 is not ""
    EXPECT_FALSE(IsEqualArray(c, *d));
    EXPECT_FALSE(IsEqualOpArray(c, *d));
    delete d;
}

// --- binary form --------------------------------------------------------------

using foundtest::Bytes;

TEST_F(ContainerTest, ExportLayoutIsByteExact) {
    Container<Item> c;
    // Four different bytes in the first value expose the byte order, and -2 checks the negative
    // form, 0xFFFFFFFE.
    Fill(c, {0x01020304, kNull, -2});
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ContExport(c, w));
    const std::vector<unsigned char> want = {
        3, 0,    0,    0,        // count
        1, 4,    3,    2,    1,  // present, item
        0,                       // null slot
        1, 0xFE, 0xFF, 0xFF, 0xFF,
    };
    EXPECT_EQ(Bytes(m), want);

    MemBlockR r(m);
    Container<Item> back;
    Fill(back, {55, 66});  // replaced
    ASSERT_TRUE(ContImport(back, r, 2025.0));
    EXPECT_EQ(Values(back), Values(c));
    EXPECT_EQ(back.capacity, 3);  // the stored count is the growth step
    EXPECT_EQ(r.GetRestSize(), 0u);

    Container<Item> empty;
    MemBlock m0;
    MemBlockW w0(m0);
    ASSERT_TRUE(ContExport(empty, w0));
    EXPECT_EQ(Bytes(m0), (std::vector<unsigned char>{0, 0, 0, 0}));
    MemBlockR r0(m0);
    EXPECT_TRUE(ContImport(back, r0, 0));
    EXPECT_EQ(back.count, 0);
}

TEST_F(ContainerTest, ImportTreatsOtherPresentBytesAsNull) {
    // The present byte 2 makes a null slot and takes no item data. The following 1 therefore
    // belongs to the second slot, whose value is 9.
    const unsigned char bytes[] = {2, 0, 0, 0, 2, 1, 9, 0, 0, 0};
    MemBlock m(bytes, sizeof(bytes));
    MemBlockR r(m);
    Container<Item> c;
    ASSERT_TRUE(ContImport(c, r, 0));
    EXPECT_EQ(Values(c), (std::vector<int>{kNull, 9}));
}

TEST_F(ContainerTest, ImportRefusesBadCountsBeforeAllocating) {
    struct Case {
        std::vector<unsigned char> bytes;
    };
    // Each slot takes at least one present byte, so a count above the number of remaining bytes
    // can be refused before any room is reserved.
    const Case cases[] = {
        {{}},                                    // no count
        {{1, 0, 0}},                             // short count
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1, 1}},  // negative
        {{5, 0, 0, 0, 1, 1, 1}},                 // 5 slots, 3 bytes
        {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},        // huge
    };
    for (const Case& k : cases) {
        MemBlock m(k.bytes.data(), k.bytes.size());
        MemBlockR r(m);
        Container<Item> c;
        Fill(c, {1});
        EXPECT_FALSE(ContImport(c, r, 0));
        EXPECT_EQ(c.count, 0);
        EXPECT_EQ(c.capacity, 1);  // nothing allocated for the stored count
    }
}

TEST_F(ContainerTest, TruncatedFormFailsAtEveryCut) {
    Container<Item> c;
    Fill(c, {10, kNull, 20, 30});
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ContExport(c, w));
    const std::vector<unsigned char> all = Bytes(m);
    for (size_t cut = 0; cut < all.size(); ++cut) {
        MemBlock part(all.data(), cut);
        MemBlockR r(part);
        Container<Item> back;
        EXPECT_FALSE(ContImport(back, r, 0)) << "cut " << cut;
        EXPECT_LE(back.count, c.count);
    }

    // Cut inside the first item's data: that item stays, partly read, for
    // the caller to judge.
    MemBlock part(all.data(), 8);
    MemBlockR r(part);
    Container<Item> back;
    EXPECT_FALSE(ContImport(back, r, 0));
    ASSERT_EQ(back.count, 1);
    EXPECT_NE(back[0], nullptr);
}

TEST_F(ContainerTest, FailingItemExportEndsTheExport) {
    Container<Item> c;
    Fill(c, {1, 777, 2});
    MemBlock m;
    MemBlockW w(m);
    EXPECT_FALSE(ContExport(c, w));
}

TEST_F(ContainerTest, StringContainersRoundTrip) {
    Container<DynamicString<char>> c;
    c += new DynamicString<char>("ab");
    c += nullptr;
    c += new DynamicString<char>();
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ContExport(c, w));
    // After the count, a present string is its length followed by two bytes per character here.
    // The lone 0 is the null slot, and the last five bytes are a present string of length 0, so
    // the two stay distinct.
    const std::vector<unsigned char> want = {
        3, 0, 0, 0, 1, 2, 0, 0, 0, 'a', 0, 'b', 0, 0, 1, 0, 0, 0, 0,
    };
    EXPECT_EQ(Bytes(m), want);

    for (size_t cut = 0; cut < want.size(); ++cut) {
        MemBlock part(want.data(), cut);
        MemBlockR r(part);
        Container<DynamicString<char>> back;
        EXPECT_FALSE(ContImport(back, r, 0)) << "cut " << cut;
    }

    MemBlockR r(m);
    Container<DynamicString<char>> back;
    ASSERT_TRUE(ContImport(back, r, 0));
    ASSERT_EQ(back.count, 3);
    EXPECT_STREQ(back[0]->GetString(), "ab");
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[2]->Count(), 0);
}

// Containers of cells write and read every item through the cell's own
// virtual pair; the container's item type makes the new items.
struct PointCell : Cell {
    double x = 0, y = 0;
    // Stays -1 until Import runs, which shows whether the version reached the item.
    double seenVersion = -1;
    PointCell() = default;
    PointCell(double a, double b) : x(a), y(b) {}
    bool Export(MemBlockW& out) const override {
        return out.WriteNextRaw(&x, sizeof(x)) && out.WriteNextRaw(&y, sizeof(y));
    }
    bool Import(MemBlockR& in, double version) override {
        seenVersion = version;
        return in.ReadNext(x) && in.ReadNext(y);
    }
};

// Uses no fixture, since PointCell objects are not counted by Item::live.
TEST(ContainerOfCells, RoundTripThroughTheCellInterface) {
    Container<PointCell> c;
    c += new PointCell(1.5, -2);
    c += nullptr;
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ContExport(c, w));
    // Count, present byte, two doubles of 8 bytes each, and the present byte of the null slot: 22
    // bytes.
    EXPECT_EQ(m.GetSize(), 4u + 1u + 16u + 1u);

    // Written through the base: the same bytes.
    Container<Cell> base;
    base += new PointCell(1.5, -2);
    base += nullptr;
    MemBlock mb;
    MemBlockW wb(mb);
    ASSERT_TRUE(ContExport(base, wb));
    EXPECT_EQ(Bytes(mb), Bytes(m));

    MemBlockR r(m);
    Container<PointCell> back;
    ASSERT_TRUE(ContImport(back, r, 2025.2031));
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back[0]->x, 1.5);
    EXPECT_EQ(back[0]->y, -2);
    EXPECT_EQ(back[0]->seenVersion, 2025.2031);
    EXPECT_EQ(back[1], nullptr);
}

}  // namespace

}  // namespace ContainerTest
