/*
 * Exercises an open-addressing hash table that owns heap-allocated pairs, and a circular doubly
 * linked list whose first node belongs to the caller. The table tests insert through Move, then
 * look up by bucket number or by pair, and check when the bucket array grows, how collisions probe
 * onward and what is freed. The list tests walk, unlink and delete nodes. Key, value and node
 * types that count their live instances make leaks and double frees visible as a wrong count.
 */
#include "foundation/HashContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HashContainerTest {

namespace {

using U64Key = HashKeySimple<unsigned long long, unsigned long long>;
using U64Table = HashContainer<U64Key, int, 75>;

// The pair passes to the table when Move returns true and is then freed by it. After a false
// result the caller still owns it and has to delete it.
Pair<U64Key, int>* NewPair(unsigned long long key, int value) {
    return new Pair<U64Key, int>(U64Key(key), value);
}

// Fills keys 0..n-1 with extra 1.
void Fill(U64Table& t, int n) {
    // A failed ASSERT_TRUE returns from this helper only, which must therefore be void; the
    // calling test carries on with a partly filled table.
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(t.Move(NewPair(i, i * 10), 1));
}

TEST(HashContainer, SizedConstructorRoundsUpToPowerOfTwo) {
    const struct {
        int n, buckets;
    } rows[] = {{0, 0}, {-3, 0}, {1, 1}, {5, 8}, {8, 8}, {9, 16}, {2048, 2048}};
    for (const auto& r : rows) {
        U64Table t(r.n);
        EXPECT_EQ(t.BucketCount(), r.buckets) << r.n;
        EXPECT_EQ(t.buckets.capacity, r.buckets) << r.n;
        EXPECT_EQ(t.Count(), 0);
    }
}

TEST(HashContainer, GrowsAtTheFillLimit) {
    U64Table t(64);
    // 75 % of 64 buckets is 48, so the 48th pair still fits and the 49th doubles the table. The
    // lookups afterwards show that pairs are found under the new bucket count.
    Fill(t, 48);
    EXPECT_EQ(t.BucketCount(), 64);
    ASSERT_TRUE(t.Move(NewPair(48, 480), 1));
    EXPECT_EQ(t.BucketCount(), 128);
    EXPECT_EQ(t.buckets.capacity, 128);
    EXPECT_EQ(t.Count(), 49);
    for (int i = 0; i < 49; ++i) {
        const int b = t.FindInternal(U64Key(i));
        ASSERT_GE(b, 0);
        EXPECT_EQ(t.GetPair(b)->second, i * 10);
    }
}

TEST(HashContainer, GrowthMakesRoomForExtra) {
    // (buckets, pairs already stored, extra) -> buckets after the insertion
    const struct {
        int buckets, stored, extra, after;
    } rows[] = {
        {4, 0, 7, 16},  // 7 > 3; 4 -> 8 (limit 6) -> 16 (limit 12)
        {4, 0, 3, 4},   // exactly the limit
        {2048, 512, 1024, 2048},
        {2048, 513, 1024, 4096},
        {1, 0, 1, 2},  // 1 bucket holds nothing at 75 %
    };
    // The table doubles until stored + extra fits in 75 % of the buckets. For 2048 the limit is
    // 1536: 512 + 1024 just fits, 513 + 1024 does not and gives 4096.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.buckets << " " << r.stored << " " << r.extra);
        U64Table t(r.buckets);
        for (int i = 0; i < r.stored; ++i)
            ASSERT_TRUE(t.Move(NewPair(i, 0), 1));
        ASSERT_EQ(t.BucketCount(), r.buckets);
        ASSERT_TRUE(t.Move(NewPair(100000, 1), r.extra));
        EXPECT_EQ(t.BucketCount(), r.after);
        EXPECT_GE(t.FindInternal(U64Key(100000)), 0);
    }
}

TEST(HashContainer, CollisionsProbeOnwardAndWrap) {
    U64Table t(8);
    // 3 and 11 share bucket 3; 7 and 15 share the last bucket, 15 wraps to 0.
    for (unsigned long long k : {3ull, 11ull, 7ull, 15ull})
        ASSERT_TRUE(t.Move(NewPair(k, int(k)), 1));
    EXPECT_EQ(t.FindInternal(U64Key(3)), 3);
    EXPECT_EQ(t.FindInternal(U64Key(11)), 4);
    EXPECT_EQ(t.FindInternal(U64Key(7)), 7);
    EXPECT_EQ(t.FindInternal(U64Key(15)), 0);
    EXPECT_EQ(t.FindPair(U64Key(15))->second, 15);
    EXPECT_EQ(t.FindInternal(U64Key(19)), -1);  // probes 3, 4, stops at empty 5
    // Key 23 starts at bucket 7, wraps to 0 and stops at the empty bucket 1. An absent key gives a
    // null pair here, where FindInternal gives -1.
    EXPECT_EQ(t.FindPair(U64Key(23)), nullptr);
}

TEST(HashContainer, NoBucketsMeansNotFoundAndNoInsertion) {
    // A default-constructed table has no buckets, and Move does not create the first ones: it
    // refuses instead of growing.
    U64Table t;
    EXPECT_EQ(t.FindInternal(U64Key(1)), -1);
    auto* p = NewPair(1, 1);
    EXPECT_FALSE(t.Move(p, 1));  // the pair stays with the caller
    EXPECT_EQ(t.Count(), 0);
    delete p;
    EXPECT_FALSE(t.Move(nullptr, 1));
}

TEST(HashContainer, ResetFreesEverything) {
    U64Table t(16);
    Fill(t, 10);
    t.Reset();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.BucketCount(), 0);
    EXPECT_EQ(t.buckets.capacity, 0);
    EXPECT_EQ(t.FindInternal(U64Key(3)), -1);
}

TEST(HashContainer, RehashKeepsEveryPair) {
    U64Table t(8);
    Fill(t, 6);
    t.ResizeAndRehash(32);
    EXPECT_EQ(t.BucketCount(), 32);
    EXPECT_EQ(t.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.FindPair(U64Key(i))->second, i * 10);
    t.ResizeAndRehash(0);  // a table with pairs keeps buckets enough for them
    EXPECT_EQ(t.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.FindPair(U64Key(i))->second, i * 10);
    U64Table empty(4);
    empty.ResizeAndRehash(0);
    EXPECT_EQ(empty.BucketCount(), 0);
}

TEST(HashContainer, PointerKeysHashByAddress) {
    // Left uninitialised because only the addresses serve as keys and values; the ints are never
    // read.
    int cells[3];
    HashContainer<HashKeySimple<int*, unsigned long long>, int*, 75> t(4);
    for (int& c : cells)
        t.Move(new Pair<HashKeySimple<int*, unsigned long long>, int*>(&c, &c), 1);
    for (int& c : cells) {
        auto* p = t.FindPair(&c);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->second, &c);
    }
    EXPECT_EQ(t.FindInternal(nullptr), -1);
}

// A small key class standing in for the gate keys: virtual hash and equality.
struct TestKey {
    // In the body, alive is the parameter, so this raises the caller's counter; the copy
    // constructor and destructor reach the same counter through the member pointer. The counter
    // must outlive every key.
    TestKey(std::string p, int& alive) : path(std::move(p)), alive(&alive) { ++alive; }
    TestKey(const TestKey& o) : path(o.path), alive(o.alive) { ++*alive; }
    virtual ~TestKey() { --*alive; }
    virtual unsigned long long ShortHashKey() const { return path.size(); }  // collides a lot
    virtual bool IsEqual(const TestKey& o) const { return path == o.path; }
    std::string path;
    int* alive;
};

struct TestValue {
    explicit TestValue(int v, int& alive) : v(v), alive(&alive) { ++alive; }
    TestValue(const TestValue& o) : v(o.v), alive(o.alive) { ++*alive; }
    ~TestValue() { --*alive; }
    int v;
    int* alive;
};

using OwnedTable = HashContainer<SObject<const TestKey>, SObject<TestValue>, 75>;
using OwnedPair = Pair<SObject<const TestKey>, SObject<TestValue>>;

OwnedPair* NewOwned(const char* path, int v, int& keys, int& values) {
    auto* p = new OwnedPair;
    p->first.MoveObj(new TestKey(path, keys));
    p->second.MoveObj(new TestValue(v, values));
    return p;
}

TEST(HashContainer, OwnedKeysReplaceAndDelete) {
    int keys = 0, values = 0;
    {
        // The inner scope destroys the table and the probe before the counters are read, so a
        // final zero means that each key and value was freed, including the replaced pair.
        OwnedTable t(64);
        ASSERT_TRUE(t.Move(NewOwned("a/b", 1, keys, values), 1));
        ASSERT_TRUE(t.Move(NewOwned("c/d", 2, keys, values), 1));  // same hash, next bucket
        ASSERT_TRUE(t.Move(NewOwned("a/b", 3, keys, values), 1));  // replaces the first
        EXPECT_EQ(t.Count(), 2);
        EXPECT_EQ(keys, 2);
        EXPECT_EQ(values, 2);

        SObject<const TestKey> probe;
        probe.MoveObj(new TestKey("a/b", keys));
        OwnedPair* found = t.FindPair(probe);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->second->v, 3);
        // MoveObj drops the probe's earlier key. The new path also has length 3 and thus the same
        // hash, so only IsEqual can tell it from the stored keys.
        probe.MoveObj(new TestKey("x/y", keys));
        EXPECT_EQ(t.FindInternal(probe), -1);
    }
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(values, 0);
}

// ------------------------------------------------------------------ ring

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    // Not explicit, so that an array of Counted can be initialised from plain ints.
    Counted(int v) : v(v) { ++alive; }
    Counted(const Counted& o) : v(o.v) { ++alive; }
    Counted& operator=(const Counted& o) = default;
    ~Counted() { --alive; }
    int v = 0;
};

TEST(BStack, RingOverValuesWalksBothWays) {
    const int values[] = {7, 8, 9};
    BStack<int> first(values, 3);
    std::vector<std::pair<int, int>> fwd, back;
    BStack<int>* n = &first;
    for (int i = 0; i < 4; ++i, n = n->next)
        fwd.push_back({n->index, n->value});
    n = &first;
    for (int i = 0; i < 4; ++i, n = n->prev)
        back.push_back({n->index, n->value});
    EXPECT_EQ(fwd, (std::vector<std::pair<int, int>>{{0, 7}, {1, 8}, {2, 9}, {0, 7}}));
    EXPECT_EQ(back, (std::vector<std::pair<int, int>>{{0, 7}, {2, 9}, {1, 8}, {0, 7}}));
}

TEST(BStack, UnlinkingAndDestruction) {
    const Counted values[] = {7, 8, 9};
    // Includes the three array elements; the ring holds copies of its own, which add three more.
    const int before = Counted::alive;
    {
        BStack<Counted> first(values, 3);
        EXPECT_EQ(Counted::alive, before + 3);
        BStack<Counted>* eight = first.next;
        // Unlink returns the following node and clears the links of the removed one. Destroying a
        // node that is still linked takes the rest of its ring along, so the unlinking has to come
        // before the delete.
        BStack<Counted>* cur = eight->Unlink();
        EXPECT_EQ(cur->value.v, 9);
        EXPECT_EQ(eight->prev, nullptr);
        EXPECT_EQ(eight->next, nullptr);
        delete eight;  // unlinked: frees nothing else
        EXPECT_EQ(Counted::alive, before + 2);
        EXPECT_EQ(first.next, cur);
        EXPECT_EQ(cur->next, &first);
        EXPECT_EQ(first.prev, cur);
    }
    EXPECT_EQ(Counted::alive, before);  // the first node freed the other
}

TEST(BStack, AloneAndEmptyRings) {
    BStack<int> none(nullptr, 0);
    EXPECT_TRUE(none.IsAlone());
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.Unlink(), nullptr);  // the ring ends
    BStack<int> unlinked;
    EXPECT_EQ(unlinked.next, nullptr);

    const int one[] = {5};
    BStack<int> single(one, 1);
    EXPECT_TRUE(single.IsAlone());
    EXPECT_EQ(single.value, 5);
}

// Ear-cutting style use: unlink and delete nodes until the handle is alone.
TEST(BStack, ShrinksToTheHandle) {
    std::vector<int> values(50);
    for (int i = 0; i < 50; ++i)
        values[i] = i * 2;
    BStack<int> handle(values.data(), 50);
    BStack<int>* cur = handle.next;
    int removed = 0;
    while (cur != &handle) {
        BStack<int>* gone = cur;
        // Advance before deleting, since the next node is reached through the current one. The
        // loop ends at the handle, which lives on the stack and must not be deleted; hence 49
        // removals for 50 values.
        cur = cur->Unlink();
        delete gone;
        ++removed;
    }
    EXPECT_EQ(removed, 49);
    EXPECT_TRUE(handle.IsAlone());
}

}  // namespace

}  // namespace HashContainerTest
