/*
 * Tests the object arrays, the object and plain grids, and the small vector and static arrays by
 * driving them through sizing, growing, copying and shifting and then reading back counts,
 * capacities and items. Items that own heap memory count themselves in one shared static, which
 * the fixture sets to zero before a test and expects at zero after it, so tests of such items run
 * on that fixture. Hand-traced cases fix exact results, while the random ones apply the same edits
 * to two containers that differ only in how they store or move items and compare them step by
 * step. Random engines start from fixed seeds, so a failing run repeats with the same edits.
 */
#include "foundation/ObjectArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Vec.h"
#include "geometry/base/PRef.h"

namespace ObjectArrayTest {

namespace {

// An item that owns heap memory and counts the live objects, so that a
// bytewise copy (two owners of one buffer) or a missed destructor shows up
// under the address sanitizer and in the count.
struct Owner {
    // Constructors add one and the destructor takes one away, while assignment leaves it alone.
    // The value is thus the number of items in containers plus the locals and temporaries alive at
    // that moment.
    static int live;
    char* text;

    Owner() : text(Dup("new")) { ++live; }
    explicit Owner(const char* s) : text(Dup(s)) { ++live; }
    Owner(const Owner& o) : text(Dup(o.text)) { ++live; }
    Owner& operator=(const Owner& o) {
        // The old text is freed before the other's text is read, so without this test a
        // self-assignment would duplicate freed memory.
        if (this != &o) {
            std::free(text);
            text = Dup(o.text);
        }
        return *this;
    }
    virtual ~Owner() {
        std::free(text);
        --live;
    }
    std::string Str() const { return text; }

    static char* Dup(const char* s) {
        // The extra byte is the terminator, which memcpy carries along with the text. The buffer
        // comes from malloc, so it has to go back through free and not delete. The argument must
        // be a real string, since strlen reads it at once.
        const size_t n = std::strlen(s) + 1;
        char* p = static_cast<char*>(std::malloc(n));
        std::memcpy(p, s, n);
        return p;
    }
};
int Owner::live = 0;

// A cut ordered by its parameter.
struct CutT {
    double t = 0;
    int id = -1;
    // The comparisons look at t alone, so two cuts with equal t and different ids are neither less
    // nor greater than one another.
    bool operator<(const CutT& o) const { return t < o.t; }
    bool operator>(const CutT& o) const { return t > o.t; }
};

// A 3 x 4 grid of integers whose value names its place: 10 u + v.
template <class G>
void FillUV(G& g) {
    // The sizes are read from the grid, so it must be allocated first; an empty grid is left as it
    // is. The values stay distinct only while v is below 10: in a 3 x 4 grid the place (2, 3) gets
    // 23.
    for (int u = 0; u < g.CountU(); ++u)
        for (int v = 0; v < g.CountV(); ++v)
            g.ItemM(u, v) = 10 * u + v;
}

// Resetting in SetUp keeps a failed test from spoiling the count of the next one. TearDown runs
// after the test body has returned, when its local containers are gone, so any count other than
// zero is an imbalance of constructors and destructors.
class OwnerCount : public ::testing::Test {
protected:
    void SetUp() override { Owner::live = 0; }
    void TearDown() override { EXPECT_EQ(Owner::live, 0) << "objects leaked or destroyed twice"; }
};

}  // namespace

// --- ObjectArray ----------------------------------------------------------------------

using ObjectArrayTest = OwnerCount;

TEST_F(ObjectArrayTest, ReAllocMakesAndDestroysItemsInPlace) {
    ObjectArray<Owner> a;
    a.ReAlloc(3);
    EXPECT_EQ(Owner::live, 3);
    // The temporary dies at the end of the statement, so the live count returns to three; only the
    // text of item 0 changes.
    a[0] = Owner("zero");
    a.ReAlloc(5);
    EXPECT_EQ(Owner::live, 5);
    EXPECT_EQ(a.Capacity(), 5);
    EXPECT_EQ(a[0].Str(), "zero");
    EXPECT_EQ(a[4].Str(), "new");
    // Shrinking runs the destructors of items 2 to 4 at once but keeps the room for five, so the
    // live count falls while the capacity does not.
    a.ReAlloc(2);
    EXPECT_EQ(Owner::live, 2);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Capacity(), 5);
    // ReAllocMem changes the room only: the count stays at two and no new items are made in the
    // added places.
    a.ReAllocMem(9);
    EXPECT_EQ(a.Capacity(), 9);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0].Str(), "zero");
}

// Unlike ReAlloc, Alloc does not carry items over and sets the capacity to the exact size asked
// for, even when that is smaller: from 4 to 2 and then to 0.
TEST_F(ObjectArrayTest, AllocGivesExactlyNFreshItems) {
    ObjectArray<Owner> a;
    a.Alloc(4);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(a.Capacity(), 4);
    EXPECT_EQ(Owner::live, 4);
    a.Alloc(2);  // what it held is released, not leaked
    EXPECT_EQ(Owner::live, 2);
    EXPECT_EQ(a.Capacity(), 2);
    a.Alloc(0);
    EXPECT_EQ(a.Capacity(), 0);

    ObjectArray<Interval> iv;
    iv.Alloc(2);
    // Fresh items come from the default constructor, which for an Interval gives (-1, 0) and not
    // zeroed memory.
    EXPECT_EQ(iv[1], Interval(-1, 0));
}

TEST_F(ObjectArrayTest, AddGrowsByTheStepAndCopiesObjects) {
    ObjectArray<Owner> a;
    std::vector<int> caps;
    for (int i = 0; i < 5; ++i) {
        a += Owner(std::to_string(i).c_str());
        caps.push_back(a.Capacity());
    }
    // The += operator takes no step and picks its own growth. The array is full at 1 and at 3
    // items, so the second append raises the capacity to 3 and the fourth to 9.
    EXPECT_EQ(caps, (std::vector<int>{1, 3, 3, 9, 9}));
    // This is the sixth item and there is room for nine, so the step of 16 is not used. A step
    // counts only when the array is full.
    a.Add(Owner("x"), 16);
    EXPECT_EQ(a.Capacity(), 9);
    // Three of these appends fill places 6 to 8; the fourth finds the array full and grows it from
    // 9 to 10. The argument refers to an item in the old storage, so its value has to be taken
    // before that storage is given up.
    for (int i = 0; i < 4; ++i)
        a.Add(a[0], 1);  // an own item, appended while the storage moves
    EXPECT_EQ(a.Count(), 10);
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a[9].Str(), "0");
    // The array is full at 10, so the step of 5 gives room for 15. The returned reference names
    // the new eleventh item, which is default made; the live count of 11 also shows that spare
    // places hold no objects.
    Owner& e = a.AddEmptyM(5);
    EXPECT_EQ(e.Str(), "new");
    EXPECT_EQ(a.Capacity(), 15);
    EXPECT_EQ(Owner::live, 11);
}

TEST_F(ObjectArrayTest, AssignmentCopiesItemsAsObjects) {
    ObjectArray<Owner> a;
    for (const char* s : {"a", "b", "c"})
        a.Add(Owner(s), 3);
    {
        ObjectArray<Owner> b;
        b.Add(Owner("old"), 1);
        // The target holds one item in room for one, so the assignment must both release that item
        // and grow. Three arrays of three items each then give the count of nine below.
        b = a;
        ASSERT_EQ(b.Count(), 3);
        EXPECT_EQ(b.Capacity(), 3);
        EXPECT_NE(b[0].text, a[0].text);  // its own buffers
        a[0] = Owner("changed");
        EXPECT_EQ(b[0].Str(), "a");
        ObjectArray<Owner> c(b);
        EXPECT_EQ(c[2].Str(), "c");
        EXPECT_EQ(Owner::live, 9);
    }
    EXPECT_EQ(Owner::live, 3);  // the copies went with their own buffers

    // Source and target are the same array here, so an assignment that released its items before
    // reading the source would lose them.
    ObjectArray<Owner>& self = a;
    a = self;
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a[1].Str(), "b");
}

TEST_F(ObjectArrayTest, ItemsWithInnerPointersSurviveGrowth) {
    // A short string points into itself; moving it by its bytes would not do.
    ObjectArray<std::string> a;
    // A step of 1 makes the array grow at each append, so the early strings are moved dozens of
    // times before they are read back.
    for (int i = 0; i < 40; ++i)
        a.Add(std::to_string(i), 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(a[i], std::to_string(i));
    ObjectArray<std::string> b;
    b = a;
    EXPECT_EQ(b[39], "39");
}

// Control points move by one resize; a derived kind without the trait moves
// item by item. Both arrays take the same random growth, appends of their own
// items and insertion shifts, and must hold the same working objects.
template <class CP>
struct ByConstruction : CP {};

template <class CP>
void CheckBytewiseMatchesConstruction(uint32_t seed) {
    // The wrapper adds no members, so both types behave alike and differ only in the traits. If
    // the traits held for the wrapper too, both arrays would take the same path and the comparison
    // would prove nothing.
    static_assert(MovesBytewise<CP>::value && !MovesBytewise<ByConstruction<CP>>::value);
    static_assert(CopiesBytewise<CP>::value && !CopiesBytewise<ByConstruction<CP>>::value);
    std::mt19937 rng(seed);
    // Negative zero and NaN are in the list because an ordinary comparison misjudges them: -0.0
    // equals 0.0, and NaN differs from itself. The results are therefore compared by their bytes
    // further down.
    const double kValues[] = {0.0, -0.0, 1e-300, -1e300, 3.5, std::nan(""), 1.0 / 3.0};
    auto pick = [&] { return kValues[rng() % 7] * double(1 + rng() % 5); };
    // Ids run from -1 to 48 and weights from 0.25 to 7.25, so no weight is zero. An item is made
    // once and then added to both arrays; the order in which the three pick calls are evaluated is
    // unspecified, but both arrays still get the same values.
    auto make = [&](auto& c) {
        c.AllocCpPnt(Vec3<double>(pick(), pick(), pick()), int(rng() % 50) - 1);
        c.ChangeWeight(0.25 + double(rng() % 8));
        c.state = int(rng() % 4);
        c.uv = Interval(int(rng() % 9), int(rng() % 3));
    };
    ObjectArray<CP> fast;
    ObjectArray<ByConstruction<CP>> plain;
    for (int op = 0; op < 200; ++op) {
        // Random numbers are drawn once for a step and used for both arrays. A draw made for one
        // array alone would let the two runs drift apart.
        const int kind = int(rng() % 5), step = 1 + int(rng() % 3);
        // An empty array takes this branch whatever the kind, which also keeps the later branches
        // from taking a remainder by a count of zero.
        if (kind == 0 || fast.Count() == 0) {
            ByConstruction<CP> c;
            make(c);
            fast.Add(c, step);
            plain.Add(c, step);
        } else if (kind == 1) {
            const int i = int(rng() % unsigned(fast.Count()));
            // The argument lies inside the array being grown, so this also covers an append whose
            // source moves with the storage.
            fast.Add(fast[i], step);
            plain.Add(plain[i], step);
        } else if (kind == 2) {
            // The insertion of a knot: one place more, the tail shifted.
            const int k = int(rng() % unsigned(fast.Count()));
            EnlargeArray(fast, fast.Count(), step);
            ArrayShiftRightToEnd(fast, k);
            EnlargeArray(plain, plain.Count(), step);
            ArrayShiftRightToEnd(plain, k);
        } else if (kind == 3) {
            // Copies in one block against copies item by item: a copy, then
            // an assignment over fewer items in room to spare.
            const ObjectArray<CP> fc(fast);
            const ObjectArray<ByConstruction<CP>> pc(plain);
            // The new size is below the current count, from 0 to count - 1. The second array reads
            // its size from the first, already shrunk one, so no further draw is needed; the
            // assignments then restore the full contents from the copies.
            fast.ReAlloc(int(rng() % unsigned(fast.Count())));
            plain.ReAlloc(fast.Count());
            fast = fc;
            plain = pc;
        } else {
            const int n = fast.Count() + int(rng() % 3);
            // Room for n + step is requested first, so that the ReAlloc after it makes its zero to
            // two new items without having to find more memory.
            fast.ReAllocMem(n + step);
            fast.ReAlloc(n);
            plain.ReAllocMem(n + step);
            plain.ReAlloc(n);
        }
        ASSERT_EQ(fast.Count(), plain.Count());
        ASSERT_EQ(fast.Capacity(), plain.Capacity());
    }
    // No kind of step lowers the count in the end, since the one that shrinks also restores. This
    // bound makes sure that the run has built an array long enough for the comparison to mean
    // something.
    ASSERT_GT(fast.Count(), 50);
    for (int i = 0; i < fast.Count(); ++i) {
        // Through the base: the moved objects' virtual calls still work.
        const PRef<double>& a = fast[i];
        const PRef<double>& b = plain[i];
        Vec4<double> pa, pb;
        a.CalcPw(pa);
        b.CalcPw(pb);
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof(pa)), 0) << "item " << i;
        EXPECT_TRUE(a.IsEqualId(b)) << "item " << i;
        // Clone hands back an owning pointer, so the unique_ptr releases the copy at the end of
        // the pass.
        const std::unique_ptr<PRef<double>> copy(a.Clone());
        EXPECT_TRUE(copy->IsEqualId(b));
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof(pa)), 0);
    }
}

TEST(ObjectArrayBytewise, ControlPointsMatchTheItemByItemMoveAndCopy) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        CheckBytewiseMatchesConstruction<PntPos<double>>(seed);
        CheckBytewiseMatchesConstruction<PntPw4<double>>(seed);
    }
    // Objects that own memory or point into themselves never move bytewise.
    static_assert(!MovesBytewise<Owner>::value && !MovesBytewise<std::string>::value);
}

TEST_F(ObjectArrayTest, IsSortedByCutParameter) {
    // An empty array counts as sorted, and so do equal neighbours such as 0.5 and 0.5. Only a real
    // step down, here 0.9 followed by 0.2, makes the answer false.
    ObjectArray<CutT> a;
    EXPECT_TRUE(a.IsSorted());
    for (double t : {0.1, 0.5, 0.5, 0.9})
        a.Add(CutT{t, 0}, 4);
    EXPECT_TRUE(a.IsSorted());
    a.Add(CutT{0.2, 0}, 4);
    EXPECT_FALSE(a.IsSorted());
}

// --- borrowed room ---------------------------------------------------------------

// Raw room for a few items with guard bytes behind it: the array must make
// its items there, never write past it and never free it.
template <class T, int N>
struct RawRoom {
    static constexpr int kRoom = N;
    static constexpr unsigned char kGuard = 0xa5;
    // There is one slot more than the array is told about. With N = 3 the items may use the first
    // 3 * sizeof(T) bytes, and the last sizeof(T) bytes are the guard. The alignment lets real
    // objects be built in the raw bytes.
    alignas(T) unsigned char bytes[(N + 1) * sizeof(T)];
    RawRoom() { std::memset(bytes, kGuard, sizeof(bytes)); }
    // No objects live here until an array builds them, and the room does not destroy any itself.
    // An array that borrows it must therefore end before the room does.
    T* Slots() { return reinterpret_cast<T*>(bytes); }
    bool GuardHolds() const {
        for (size_t i = N * sizeof(T); i < sizeof(bytes); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
};

TEST_F(ObjectArrayTest, BorrowedRoomMakesItemsInPlaceThenMovesThemToTheHeap) {
    RawRoom<Owner, 3> room;
    {
        ObjectArray<Owner> a(room.Slots(), 3);
        EXPECT_TRUE(a.IsBorrowed());
        EXPECT_EQ(a.Capacity(), 3);
        a.Add(Owner("a"), 1);
        a.Add(Owner("b"), 1);
        a.AddEmptyM(1);
        EXPECT_EQ(a.data, room.Slots());
        EXPECT_EQ(Owner::live, 3);
        // This leaves one item, and ReAlloc(3) makes two new ones behind it. Alloc(2) then starts
        // over with two fresh items, which is why item 1 reads "new" further down.
        a.ReAlloc(1);  // shrinking and regrowing within the room stays put
        EXPECT_EQ(Owner::live, 1);
        a.ReAlloc(3);
        a.ReAllocMem(3);
        a.Alloc(2);  // fits: kept
        EXPECT_TRUE(a.IsBorrowed());
        a[0] = Owner("x");
        a.Add(a[0], 1);
        // The append before this one filled the third slot, so this one has to leave the room. The
        // capacity becomes 3 + 2 = 5 and the items are "x", "new", "x", "x"; the live count of
        // four shows that none were left behind in the room.
        a.Add(a[0], 2);  // an own item, the storage moving under it
        EXPECT_FALSE(a.IsBorrowed());
        EXPECT_NE(a.data, room.Slots());
        EXPECT_EQ(a.Capacity(), 5);
        ASSERT_EQ(a.Count(), 4);
        EXPECT_EQ(a[0].Str(), "x");
        EXPECT_EQ(a[1].Str(), "new");
        EXPECT_EQ(a[2].Str(), "x");
        EXPECT_EQ(a[3].Str(), "x");
        EXPECT_EQ(Owner::live, 4);
        EXPECT_TRUE(room.GuardHolds());

        // Borrowing again destroys the items and frees the heap block.
        a.Borrow(room.Slots(), 3);
        EXPECT_TRUE(a.IsBorrowed());
        EXPECT_EQ(Owner::live, 0);
        a.Alloc(4);  // does not fit: straight to the heap, room untouched
        EXPECT_FALSE(a.IsBorrowed());
        EXPECT_EQ(a.Capacity(), 4);
        a.Borrow(nullptr, 2);  // no room: a plain empty array
        EXPECT_FALSE(a.IsBorrowed());
        EXPECT_EQ(a.Capacity(), 0);
        a.Borrow(room.Slots(), 3);
        a.Add(Owner("y"), 1);
        ObjectArray<Owner> copy(a);  // copies own their storage
        EXPECT_FALSE(copy.IsBorrowed());
        EXPECT_EQ(copy[0].Str(), "y");
        ObjectArray<Owner> b;
        b = a;
        EXPECT_FALSE(b.IsBorrowed());
        // The copy holds one item and the room has three places, so the assignment builds in the
        // room and does not turn to the heap.
        a = copy;  // fits the room
        EXPECT_TRUE(a.IsBorrowed());
    }
    // The destructor destroyed the items in the room and freed nothing there
    // (a free of it would fail under the sanitizers).
    EXPECT_TRUE(room.GuardHolds());
}

// Every sizing and growing call on a borrowed array against the same calls
// on an owned one, for items moved by construction and bytewise: the same
// items after each call and the room's guard intact.
template <class T, class Make, class Same>
void CheckBorrowedMatchesOwned(uint32_t seed, Make make, Same same) {
    std::mt19937 rng(seed);
    // Counts the rounds that end with the array on the heap, for the check at the end that the
    // random steps reach both outcomes.
    int movedOut = 0;
    for (int round = 0; round < 150; ++round) {
        RawRoom<T, 3> room;
        // Declared after the room, so it is destroyed first, while the slots under its items still
        // exist.
        ObjectArray<T> b(room.Slots(), 3);
        ObjectArray<T> o;
        for (int step = 0; step < 8; ++step) {
            // These values are drawn before either array is touched, so both calls of apply do
            // exactly the same work. The sizes run from 0 to 4, one more than the room holds.
            const int kind = int(rng() % 7), n = int(rng() % 5), v = int(rng() % 100);
            // Count and index come from the owned array and serve both, which holds because the
            // previous step ended with equal counts. An empty array gets index 0, and the append
            // of an own item is then skipped.
            const int c = o.Count(), i = c > 0 ? int(rng() % unsigned(c)) : 0;
            auto apply = [&](ObjectArray<T>& x) {
                switch (kind) {
                    case 0: {
                        T t;
                        make(v, t);
                        x.Add(t, 1 + n % 3);
                        break;
                    }
                    case 1:
                        if (c > 0)
                            x.Add(x[i], 1 + n % 3);
                        break;
                    case 2:
                        // The new item is filled through the returned reference, directly in its
                        // slot, with no further append between the two.
                        make(v, x.AddEmptyM(1 + n % 3));
                        break;
                    case 3:
                        x.ReAlloc(n);
                        break;
                    case 4:
                        x.ReAllocMem(n);
                        break;
                    case 5:
                        // The remainder keeps the size between 0 and 3, so Alloc itself never
                        // forces the array out of the room; the other sizing calls can ask for 4.
                        x.Alloc(n % 4);
                        break;
                    default:
                        // The insertion of a knot: one place more, the tail shifted.
                        EnlargeArray(x, x.Count(), 1 + n % 3);
                        ArrayShiftRightToEnd(x, i);
                        break;
                }
            };
            apply(b);
            apply(o);
            ASSERT_EQ(b.Count(), o.Count()) << "round " << round << " step " << step;
            for (int k = 0; k < o.Count(); ++k)
                ASSERT_TRUE(same(b[k], o[k])) << "round " << round << " step " << step << " item " << k;
            ASSERT_TRUE(room.GuardHolds()) << "round " << round << " step " << step;
            // The capacities are not compared with each other, because the borrowed array starts
            // with three places and the owned one with none. Each step only has to leave enough
            // room for the items.
            ASSERT_GE(b.Capacity(), b.Count());
            if (b.IsBorrowed()) {
                ASSERT_EQ(b.data, room.Slots());
            }
        }
        movedOut += b.IsBorrowed() ? 0 : 1;
    }
    // Both kinds of ending are met.
    EXPECT_GT(movedOut, 10);
    EXPECT_LT(movedOut, 140);
}

TEST_F(ObjectArrayTest, BorrowedAndOwnedArraysAgreeUnderRandomEdits) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        CheckBorrowedMatchesOwned<Owner>(
            seed, [](int v, Owner& to) { to = Owner(std::to_string(v).c_str()); },
            [](const Owner& a, const Owner& b) { return a.Str() == b.Str(); });
        // Control points move bytewise.
        CheckBorrowedMatchesOwned<PntPw4<double>>(
            seed,
            [](int v, PntPw4<double>& to) {
                to.AllocCpPnt(Vec3<double>(v, -v, 0.5 * v), v - 1);
                to.ChangeWeight(0.25 + v % 7);
            },
            [](const PntPw4<double>& a, const PntPw4<double>& b) {
                // The coordinates and weight are compared by their bytes and the id apart from
                // them, so a change in either one is seen.
                return std::memcmp(&a.pw, &b.pw, sizeof(a.pw)) == 0 && a.IsEqualId(b);
            });
    }
}

// --- ObjectGrid ----------------------------------------------------------------------

using ObjectGridTest = OwnerCount;

TEST_F(ObjectGridTest, CornersEdgesAndViews) {
    ObjectGrid<int> g;
    g.Alloc(3, 4);
    FillUV(g);
    // The corners run (0,0), (2,0), (2,3), (0,3) in the 3 x 4 grid, so the values are 0, 20, 23
    // and 3. A number outside 0 to 3 falls back to the first corner.
    EXPECT_EQ(g.CornM(e_AcwCorn4(0)), 0);
    EXPECT_EQ(g.CornM(e_AcwCorn4(1)), 20);
    EXPECT_EQ(g.CornM(e_AcwCorn4(2)), 23);
    EXPECT_EQ(g.CornM(e_AcwCorn4(3)), 3);
    EXPECT_EQ(g.CornM(e_AcwCorn4(7)), 0);

    // Each anticlockwise edge starts at the corner of its own number: edge 2 leaves (2,3) towards
    // u = 0 and edge 3 leaves (0,3) towards v = 0. The clockwise edges below start with the line u
    // = 0, so the same number names another side there.
    EXPECT_EQ(GridAcwEdgPntI(g, e_AcwEdg4(2), 0), Vec2<int>(2, 3));
    EXPECT_EQ(GridAcwEdgPntI(g, e_AcwEdg4(0), 2), Vec2<int>(2, 0));
    EXPECT_EQ(GridAcwEdgPntI(g, e_AcwEdg4(1), 1), Vec2<int>(2, 1));
    EXPECT_EQ(GridAcwEdgPntI(g, e_AcwEdg4(3), 1), Vec2<int>(0, 2));
    EXPECT_EQ(GridEdgCwPntI(g, e_CwEdg4(3), 0), Vec2<int>(2, 0));
    EXPECT_EQ(GridEdgCwPntI(g, e_CwEdg4(0), 2), Vec2<int>(0, 2));
    EXPECT_EQ(GridEdgCwPntI(g, e_CwEdg4(1), 1), Vec2<int>(1, 3));
    EXPECT_EQ(GridEdgCwPntI(g, e_CwEdg4(2), 1), Vec2<int>(2, 2));

    const e_FwdRev fwd{0}, rev{1};
    EXPECT_EQ(g.CwEdgPntM(e_CwEdg4(0), rev, 0), 3);  // rows[0][V count - 1]
    EXPECT_EQ(g.CwEdgPntM(e_CwEdg4(0), fwd, 0), 0);
    EXPECT_EQ(g.CwEdgPntM(e_CwEdg4(1), rev, 0), 23);  // counts along U: 3 - 1 - 0
    EXPECT_EQ(g.CwEdgPntM(e_CwEdg4(3), rev, 0), 0);

    struct Case {
        int which, a, b, edge, corner;
    };
    // EdgUVPnt (along a, inwards b) and ExGridIndexed (a, b from a corner).
    const Case cases[] = {
        {0, 1, 2, 12, 12}, {1, 1, 2, 1, 22}, {2, 1, 2, 11, 11}, {3, 1, 2, 22, 1}, {9, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.EdgUVPnt(e_AcwEdg4(c.which), c.a, c.b), c.edge) << c.which;
        EXPECT_EQ(g.ExGridIndexed(e_AcwCorn4(c.which), c.a, c.b), c.corner) << c.which;
    }
    // The M form returns a reference, and edge 2 begins at (2,3), so the write must show up there.
    g.EdgUVPntM(e_AcwEdg4(2), 0, 0) = -1;
    EXPECT_EQ(g.Item(2, 3), -1);

    DynamicArray<int> col, row;
    // The major array holds v fixed and runs along u, with one value per row; the minor array
    // holds u fixed and copies one row.
    g.CalcMajorArr(col, 2);
    EXPECT_EQ(std::vector<int>(col.begin(), col.end()), (std::vector<int>{2, 12, 22}));
    g.CalcMinorArr(row, 1);
    EXPECT_EQ(std::vector<int>(row.begin(), row.end()), (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(ObjectGridTest, ShrinkingRowsKeepsTheirMemoryAndRemakesItems) {
    ObjectGrid<Owner> g;
    g.Alloc(3, 4);
    EXPECT_EQ(Owner::live, 12);
    g.ItemM(2, 1) = Owner("kept?");
    // The row addresses are kept so that the regrown grid can be shown to use the same memory
    // again, although the items in it were destroyed and made anew.
    Owner* row1 = g[1];
    Owner* row2 = g[2];
    g.ReAllocU(1);
    EXPECT_EQ(Owner::live, 4);
    EXPECT_EQ(g.ucap, 3);
    g.ReAllocU(3);
    EXPECT_EQ(Owner::live, 12);
    EXPECT_EQ(g[1], row1);
    EXPECT_EQ(g[2], row2);
    EXPECT_EQ(g.Item(2, 1).Str(), "new");  // made again, not the old object

    // Three rows of six make 18. Going down to two columns leaves six objects but keeps the room
    // for six in a row, and five rows of two then make ten.
    g.ReAllocV(6);
    EXPECT_EQ(Owner::live, 18);
    g.ItemM(0, 5) = Owner("far");
    g.ReAllocV(2);
    EXPECT_EQ(Owner::live, 6);
    EXPECT_EQ(g.vcap, 6);
    g.ReAllocU(5);
    EXPECT_EQ(Owner::live, 10);
    EXPECT_EQ(g.CountV(), 2);
}

TEST_F(ObjectGridTest, AssignmentCopiesAndFreeingDestroysOwningItems) {
    {
        ObjectGrid<Owner> a;
        a.Alloc(2, 3);
        a.ItemM(1, 2) = Owner("corner");
        ObjectGrid<Owner> b;
        // The target has more rows and fewer columns than the source, so the assignment must drop
        // rows and widen the ones it keeps.
        b.Alloc(4, 1);
        b = a;
        EXPECT_EQ(b.CountU(), 2);
        EXPECT_EQ(b.CountV(), 3);
        EXPECT_EQ(b.Item(1, 2).Str(), "corner");
        EXPECT_NE(b.Item(1, 2).text, a.Item(1, 2).text);
        ObjectGrid<Owner> c(b);
        EXPECT_EQ(c.Item(1, 2).Str(), "corner");
        ObjectGrid<Owner>& self = c;
        c = self;
        EXPECT_EQ(c.Item(1, 2).Str(), "corner");
        EXPECT_EQ(Owner::live, 18);
    }
    // All three grids destroyed their items: the fixture checks the count, the
    // sanitizer the buffers.
    ObjectGrid<Owner> d;
    d.Alloc(2, 2);
    d.Free();
    EXPECT_EQ(Owner::live, 0);
    EXPECT_EQ(d.CountU(), 0);
    EXPECT_EQ(d.ucap, 0);
}

// A grid made in one piece (one heap block for table and rows) behaves as a
// grid made row by row under random growth, shrinking, row permutation (as
// knot insertion rotates rows), swaps and copies: the same items, every
// object destroyed once, every block freed once (the sanitizer's part).
TEST_F(ObjectGridTest, OnePieceGridsFollowPlainGridsThroughRandomEdits) {
    std::mt19937 rnd(23);
    for (int round = 0; round < 60; ++round) {
        const int nu = 1 + int(rnd() % 4), nv = 1 + int(rnd() % 4);
        {
            ObjectGrid<Owner> one, plain;
            one.AllocOnePiece(nu, nv);
            plain.Alloc(nu, nv);
            // A negative column capacity marks a grid held in one block. The sizing and freeing
            // code depends on that sign to know that its rows are not blocks of their own.
            ASSERT_LT(one.vcap, 0);
            int tag = 0;
            for (int step = 0; step < 12; ++step) {
                const int op = int(rnd() % 6);
                const int n = int(rnd() % 6);
                if (op == 0) {
                    one.ReAllocU(n);
                    plain.ReAllocU(n);
                } else if (op == 1) {
                    one.ReAllocV(n);
                    plain.ReAllocV(n);
                } else if (op == 2 && one.nu > 1) {
                    // Only the row pointers change places. Afterwards the first entry of the table
                    // need not point to the first row in the block, so growing and freeing must
                    // not rely on that order.
                    std::rotate(one.rows, one.rows + 1, one.rows + one.nu);
                    std::rotate(plain.rows, plain.rows + 1, plain.rows + plain.nu);
                } else if (op == 3) {
                    // This changes the memory of the one grid alone. The sizes and items have to
                    // stay as they were, and the comparison with the untouched plain grid checks
                    // that.
                    ReAllocGridMemU(one.rows, one.nu, one.nv, one.ucap, one.vcap, one.nu + n);
                    ReAllocGridMemV(one.rows, one.nu, one.nv, one.ucap, one.vcap, one.nv + n);
                } else if (op == 4) {
                    ObjectGrid<Owner> copy(one);
                    // After the swap the old storage belongs to the local copy and is released at
                    // the end of this branch, while the grid goes on with the copied storage.
                    one.Swap(copy);
                } else if (one.nu > 0 && one.nv > 0) {
                    const int u = int(rnd() % unsigned(one.nu)), v = int(rnd() % unsigned(one.nv));
                    const std::string text = "t" + std::to_string(++tag);
                    one.ItemM(u, v) = Owner(text.c_str());
                    plain.ItemM(u, v) = Owner(text.c_str());
                }
                ASSERT_EQ(one.CountU(), plain.CountU()) << round << " " << step;
                ASSERT_EQ(one.CountV(), plain.CountV()) << round << " " << step;
                for (int u = 0; u < one.nu; ++u)
                    for (int v = 0; v < one.nv; ++v)
                        ASSERT_EQ(one.Item(u, v).Str(), plain.Item(u, v).Str()) << round << " " << step;
            }
        }
        // Both grids of the round are gone here. Checking in each round stops the test at the
        // first one that lost or doubled an object.
        ASSERT_EQ(Owner::live, 0) << round;
    }
    // Empty sizes fall back to the plain form.
    ObjectGrid<Owner> e;
    e.AllocOnePiece(0, 3);
    EXPECT_EQ(e.CountU(), 0);
    e.AllocOnePiece(2, 0);
    EXPECT_EQ(e.CountV(), 0);
    EXPECT_GE(e.vcap, 0);
}

// A one-piece grid whose items its maker builds in their slots: made in
// order, each once, the grid then a one-piece grid like any (it grows);
// a refusal at any item destroys the ones made and leaves the grid empty.
TEST_F(ObjectGridTest, MadeOnePieceGridsHoldTheMadeItemsAndARefusalLeavesNothing) {
    constexpr int kU = 3, kV = 4;
    // The item numbers run from 0 to 11, so a refusal at 12 never happens and the last pass is the
    // one that succeeds. In the pass with refuseAt = 5, items 0 to 4 have been built and must be
    // destroyed again.
    for (int refuseAt = 0; refuseAt <= kU * kV; ++refuseAt) {
        ObjectGrid<Owner> g;
        long long next = 0;
        const bool made = AllocObjGridOnePieceMade(g.rows, g.nu, g.nv, g.ucap, g.vcap, kU, kV,
                                                   [&](void* slot, long long i) {
                                                       // The running number must match the index passed in,
                                                       // which catches a slot that is skipped, repeated or
                                                       // taken out of order.
                                                       EXPECT_EQ(i, next++);
                                                       // Returning before the placement new leaves this
                                                       // slot without an object, so the clean-up must
                                                       // destroy only the slots before it.
                                                       if (i == refuseAt)
                                                           return false;
                                                       const std::string text = "m" + std::to_string(i);
                                                       ::new (slot) Owner(text.c_str());
                                                       return true;
                                                   });
        ASSERT_EQ(made, refuseAt == kU * kV) << refuseAt;
        if (!made) {
            EXPECT_EQ(Owner::live, 0) << refuseAt;
            EXPECT_TRUE(g.rows == nullptr && g.nu == 0 && g.nv == 0 && g.ucap == 0 && g.vcap == 0)
                << refuseAt;
            continue;
        }
        EXPECT_EQ(Owner::live, kU * kV);
        EXPECT_LT(g.vcap, 0);
        // Growing both ways has to keep each item at its own (u, v). With four columns at first,
        // item (2,1) was made as number 2 * 4 + 1 = 9 and must still read "m9" in rows of six; the
        // added place (3,5) holds a default item.
        g.ReAllocV(kV + 2);
        g.ReAllocU(kU + 1);
        for (int u = 0; u < kU; ++u)
            for (int v = 0; v < kV; ++v)
                EXPECT_EQ(g.Item(u, v).Str(), "m" + std::to_string(u * kV + v));
        EXPECT_EQ(g.Item(kU, kV + 1).Str(), "new");
    }
}

// Items whose copy cannot throw: counts of how they were made.
struct Tally {
    static int made, copied, live;
    int value = -1;
    Tally() noexcept {
        ++made;
        ++live;
    }
    Tally(const Tally& o) noexcept : value(o.value) {
        ++copied;
        ++live;
    }
    // Assignment counts nothing, so a grid that first made its items and then assigned over them
    // would show up as a nonzero made and a copied of zero.
    Tally& operator=(const Tally&) noexcept = default;
    ~Tally() { --live; }
};
int Tally::made = 0, Tally::copied = 0, Tally::live = 0;

// A copied grid builds each item once from its source (nothing made first
// and assigned over), sized exactly; empty and column-less grids copy too.
TEST_F(ObjectGridTest, CopyBuildsEachItemOnceFromItsSource) {
    struct Case {
        int nu, nv;
    };
    for (const Case c : {Case{3, 4}, Case{1, 1}, Case{0, 0}, Case{2, 0}}) {
        {
            ObjectGrid<Tally> a;
            a.Alloc(c.nu, c.nv);
            for (int u = 0; u < c.nu; ++u)
                for (int v = 0; v < c.nv; ++v)
                    a.ItemM(u, v).value = 10 * u + v;
            // Reset once the source is filled, so that only the work of the copy is counted. The
            // live count is left alone because the source still holds its items.
            Tally::made = Tally::copied = 0;
            const ObjectGrid<Tally> b(a);
            EXPECT_EQ(Tally::made, 0) << c.nu << "x" << c.nv;
            EXPECT_EQ(Tally::copied, c.nu * c.nv);
            ASSERT_EQ(b.CountU(), c.nu);
            ASSERT_EQ(b.CountV(), c.nv);
            EXPECT_EQ(b.ucap, c.nu);
            EXPECT_EQ(b.vcap, c.nu > 0 ? c.nv : 0);
            for (int u = 0; u < c.nu; ++u)
                for (int v = 0; v < c.nv; ++v)
                    EXPECT_EQ(b.Item(u, v).value, 10 * u + v);
        }
        // The fixture watches only the other item type, so the balance for this one is checked
        // here, after both grids have ended.
        EXPECT_EQ(Tally::live, 0);
    }
}

TEST_F(ObjectGridTest, MasterAndSlaveLinesAndShifts) {
    ObjectGrid<int> g;
    g.Alloc(3, 3);
    FillUV(g);
    ObjectArray<int> line;
    for (int k : {-1, -2, -3})
        line.Add(k, 3);
    // The line is written down column 1, one value per row. SetSlave then writes the same line
    // along row 2, so item (2,1), which held -3, is overwritten with -2.
    g.SetMaster(line, 1);
    EXPECT_EQ(g.Item(0, 1), -1);
    EXPECT_EQ(g.Item(2, 1), -3);
    g.SetSlave(line, 2);
    EXPECT_EQ(g.Item(2, 0), -1);
    EXPECT_EQ(g.Item(2, 2), -3);

    ObjectGrid<int> s;
    s.Alloc(4, 2);
    FillUV(s);  // rows 0, 10, 20, 30
    // The extra row has to exist before the shift, which moves rows and adds none. Rows 1 to 3 go
    // to 2 to 4 while row 0 stays, so the old value 31 ends at (4,1).
    s.ReAllocU(5);
    ShiftGridRightEndU(s, 1, 1);
    EXPECT_EQ(s.Item(0, 1), 1);
    EXPECT_EQ(s.Item(2, 1), 11);
    EXPECT_EQ(s.Item(3, 1), 21);
    EXPECT_EQ(s.Item(4, 1), 31);

    ObjectGrid<int> t;
    t.Alloc(2, 3);
    FillUV(t);
    t.ReAllocV(5);
    // Each row moves two places from column 0 on, so 10, 11 and 12 land in columns 2 to 4, the
    // last two of which were added just before.
    ShiftGridUpEndV(t, 0, 2);
    EXPECT_EQ(t.Item(1, 2), 10);
    EXPECT_EQ(t.Item(1, 3), 11);
    EXPECT_EQ(t.Item(1, 4), 12);
}

TEST_F(ObjectGridTest, LineViewsReadAndShiftOneLine) {
    ObjectGrid<int> g;
    g.Alloc(3, 4);
    FillUV(g);
    // The views refer to the grid itself, so a change through one is seen by the other. This one
    // reads column 2, which is 2, 12, 22, and the next one reads row 1, which is 10 to 13.
    GridMArrayU<int, ObjectGrid<int>> alongU(g, 2);
    GridMArrayV<int, ObjectGrid<int>> alongV(g, 1);
    ASSERT_EQ(alongU.Count(), 3);
    ASSERT_EQ(alongV.Count(), 4);
    EXPECT_EQ(alongU[1], 12);
    EXPECT_EQ(alongV[3], 13);

    // The shift wraps round: row 1 becomes 13, 10, 11, 12. That puts 11 at (1,2), which also lies
    // on the other view, so the shift back by one below turns 2, 11, 22 into 11, 22, 2.
    ArrayShiftFnc(alongV, 4, 1);
    EXPECT_EQ(g.Item(1, 0), 13);
    EXPECT_EQ(g.Item(1, 1), 10);
    EXPECT_EQ(g.Item(0, 0), 0);  // other lines untouched
    ArrayShiftFnc(alongU, 3, -1);
    EXPECT_EQ(g.Item(0, 2), 11);
    EXPECT_EQ(g.Item(2, 2), 2);
}

TEST_F(ObjectGridTest, IsSingularComparesPointIndices) {
    ObjectGrid<PntPw4<double>> g;
    EXPECT_TRUE(g.IsSingular());
    g.Alloc(2, 3);
    EXPECT_EQ(g.Item(1, 1).PntI(), -1);
    EXPECT_EQ(g.Item(1, 1).State(), -1);
    EXPECT_EQ(g.Item(1, 1).UvI(), Interval(-1, 0));
    EXPECT_TRUE(g.IsSingular());  // all -1
    // The six points lie in different places but share the index 7, and the grid still counts as
    // singular: only the index decides. A single item with index 8 is enough to change the answer.
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v)
            g.ItemM(u, v).ChangeCpPnt(Vec3<double>(u, v, 0), 7);
    EXPECT_TRUE(g.IsSingular());
    g.ItemM(1, 2).ChangeCpPnt(Vec3<double>(0, 0, 0), 8);
    EXPECT_FALSE(g.IsSingular());
}

// --- DynamicGrid -----------------------------------------------------------------------

TEST(DynamicGrid, AssignmentResizeAndEdges) {
    DynamicGrid<int> g;
    g.Alloc(3, 4);
    FillUV(g);
    DynamicGrid<int> h;
    h = g;
    EXPECT_EQ(h.CountU(), 3);
    EXPECT_EQ(h.Item(2, 3), 23);

    DynamicGrid<int> noCols;
    noCols.Alloc(2, 0);
    int** rows = h.rows;
    // The source has two rows and no columns, and the target comes out with zero for both sizes,
    // not 2 x 0. Its table and room stay for later use.
    h = noCols;
    EXPECT_EQ(h.CountU(), 0);
    EXPECT_EQ(h.CountV(), 0);
    EXPECT_EQ(h.rows, rows);  // memory kept
    EXPECT_EQ(h.ucap, 3);

    // Both sizes grow at once, and the old items must keep their (u, v) places in the wider rows.
    // The new places are not read until Set has filled the whole grid.
    g.ReAlloc(4, 6);
    EXPECT_EQ(g.Item(2, 3), 23);
    EXPECT_EQ(g.Item(0, 0), 0);
    g.Set(5);
    EXPECT_EQ(g.Item(3, 5), 5);

    DynamicGrid<int> e;
    e.Alloc(3, 4);
    FillUV(e);
    struct Case {
        int edge;
        std::vector<int> want;
    };
    for (const Case& c :
         {Case{0, {0, 10, 20}}, Case{1, {20, 21, 22, 23}}, Case{2, {23, 13, 3}}, Case{3, {3, 2, 1, 0}}}) {
        DynamicArray<int> out;
        e.CalculateEdgPnt(out, e_AcwEdg4(c.edge));
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.want) << c.edge;
    }
    DynamicArray<int> out;
    out.Add(99, 1);
    // There is no edge 4, so the call leaves the output as it was, with the one value that was put
    // there.
    e.CalculateEdgPnt(out, e_AcwEdg4(4));
    EXPECT_EQ(out.Count(), 1);
}

TEST(DynamicGrid, DotABIsTheMatrixProduct) {
    DynamicGrid<double> a, b, c;
    a.Alloc(2, 3);
    b.Alloc(3, 2);
    const double av[2][3] = {{1, 2, 3}, {4, 5, 6}};
    const double bv[3][2] = {{7, 8}, {9, 10}, {11, 12}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            a.ItemM(i, j) = av[i][j];
            b.ItemM(j, i) = bv[j][i];
        }
    c.DotAB(a, b);
    ASSERT_EQ(c.CountU(), 2);
    ASSERT_EQ(c.CountV(), 2);
    // Row 0 of the first factor and column 0 of the second give 1*7 + 2*9 + 3*11 = 58; row 1 gives
    // 4*7 + 5*9 + 6*11 = 139.
    EXPECT_EQ(c.Item(0, 0), 58);
    EXPECT_EQ(c.Item(0, 1), 64);
    EXPECT_EQ(c.Item(1, 0), 139);
    EXPECT_EQ(c.Item(1, 1), 154);

    // Into a grid that holds memory and is itself a factor.
    DynamicGrid<double> id;
    id.Alloc(2, 2);
    id.Set(0);
    id.ItemM(0, 0) = id.ItemM(1, 1) = 1;
    // The target is also the left factor, so its old values must be read before they are written
    // over. Multiplying by the identity has to return the same numbers.
    c.DotAB(c, id);
    EXPECT_EQ(c.Item(1, 0), 139);
}

// --- DynamicArray2D --------------------------------------------------------------------

TEST(DynamicArray2D, RowsGrowOnTheirOwn) {
    DynamicArray2D<int, 1, 16> a;
    // Adding to row 5 of an empty array brings rows 0 to 5 into being, with the first five empty.
    // The last argument is the spare for the row table, 6 + 1 = 7, and the 16 is the growth step
    // of the row itself.
    a.Add(5, 42, 16, 1);
    EXPECT_EQ(a.rowCap, 7);
    EXPECT_EQ(a.RowCount(), 6);
    EXPECT_EQ(a.Count(5), 1);
    EXPECT_EQ(a.caps[5], 16);
    EXPECT_EQ(a.Count(2), 0);
    EXPECT_EQ(a.Item(5, 0), 42);
    a.Add(1, 3, 2, 1);
    a.Add(1, 4, 2, 1);
    // Two appends with step 2 have filled the row, so this one raises its capacity from 2 to 4.
    // The argument lies in the old row memory and must be read before that memory goes.
    a.Add(1, a.Item(1, 0), 2, 1);  // an own item while the row grows
    EXPECT_EQ(a.Count(1), 3);
    EXPECT_EQ(a.caps[1], 4);
    EXPECT_EQ(a.Item(1, 2), 3);

    const int src[3] = {7, 8, 9};
    // Row 8 lies past the table, which grows to 9 rows and 2 spare, 11 in all.
    a.AddArray(8, src, 3, 0, 2);
    EXPECT_EQ(a.rowCap, 11);
    EXPECT_EQ(a.RowCount(), 9);
    EXPECT_EQ(a.Item(8, 2), 9);

    // Without a row number the new row goes at the end, as row 9, and holds the value 6 four
    // times.
    a.SetArray(6, 4, 0, 1);
    EXPECT_EQ(a.RowCount(), 10);
    EXPECT_EQ(a.Count(9), 4);
    EXPECT_EQ(a.Item(9, 3), 6);

    a.AllocSlave(2, 5);
    EXPECT_EQ(a.Count(2), 5);
    EXPECT_EQ(a.caps[2], 5);

    DynamicArray2D<int, 1, 16> b(a);
    EXPECT_EQ(b.RowCount(), 10);
    EXPECT_EQ(b.Item(8, 1), 8);
    EXPECT_NE(b.Row(8), a.Row(8));
    b.Free();
    EXPECT_EQ(b.rowCap, 0);
    EXPECT_EQ(b.RowCount(), 0);
    // Assigning from an array that has been freed must empty the target and not leave its old rows
    // standing.
    a = b;
    EXPECT_EQ(a.RowCount(), 0);
}

// --- VectorArray and StaticArray ------------------------------------------------------------

TEST(VectorArray, IsFlatness) {
    const double tol = 1e-6;
    struct Case {
        const char* what;
        std::vector<Vec3<double>> pts;
        int want;
    };
    // The answer is -1 when the points fix no plane, 0 when they lie in one within the tolerance
    // and 1 when they do not. Offsets of 1e-7 are below the tolerance of 1e-6 and count as
    // nothing, while 1e-5 to either side counts as a lift. The points of the tilted case satisfy z
    // = x.
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, -1},
        {"on a line", {{0, 0, 0}, {1, 0, 0}, {2, 1e-7, 0}}, -1},
        {"one spot", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1 + 1e-7}}, -1},
        {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0},
        {"lifted corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 10 * tol}, {0, 1, 0}}, 1},
        {"lowered corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, -10 * tol}, {0, 1, 0}}, 1},
        {"tilted plane", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}, {0.5, 0.5, 0.5}}, 0},
    };
    for (const Case& c : cases) {
        VectorArray<Vec3<double>, double> a;
        for (const auto& p : c.pts)
            a.Add(p, 8);
        EXPECT_EQ(a.IsFlatness(tol), c.want) << c.what;
    }
}

TEST(VectorArray, RotatesListedVectorsOnly) {
    VectorArray<Vec2<double>, double> a;
    a.Add(Vec2<double>(1, 0), 3);
    a.Add(Vec2<double>(0, 2), 3);
    a.Add(Vec2<double>(3, 3), 3);
    DynamicArray<int> idx;
    idx.Add(0, 2);
    idx.Add(1, 2);
    // A quarter turn anticlockwise takes (1,0) to (0,1) and (0,2) to (-2,0). Sine and cosine are
    // rounded, so these are compared with a tolerance; the third vector is not listed and must
    // match exactly.
    a.AritmeticRotAcw(std::acos(-1.0) / 2, idx);
    EXPECT_NEAR(a[0].x, 0, 1e-12);
    EXPECT_NEAR(a[0].y, 1, 1e-12);
    EXPECT_NEAR(a[1].x, -2, 1e-12);
    EXPECT_NEAR(a[1].y, 0, 1e-12);
    EXPECT_EQ(a[2], Vec2<double>(3, 3));

    VectorArray<Vec2<double>, double> b;
    b = a;
    EXPECT_EQ(b.Count(), 3);
    DynamicArray<Vec2<double>> plain;
    plain.AddArray(a);
    EXPECT_EQ(plain.Count(), 3);
}

TEST(StaticArray, CountAndAssignment) {
    StaticArray<Vec3<double>, 3, 3> a;
    // The count starts at the full three with default items, without any call to size the array.
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a[2], Vec3<double>());
    a[0] = Vec3<double>(1, 2, 3);
    // Lowering the count by hand limits what the assignment copies to one item, so item 1 of the
    // target keeps its nines although the count drops to 1.
    a.count = 1;
    StaticArray<Vec3<double>, 3, 3> b;
    b[1] = Vec3<double>(9, 9, 9);
    b = a;
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b[0], Vec3<double>(1, 2, 3));
    EXPECT_EQ(b[1], Vec3<double>(9, 9, 9));  // past the count: untouched
}

}  // namespace ObjectArrayTest
