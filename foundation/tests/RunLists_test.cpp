// Lists as runs of one block: every operation against a vector of vectors
// on random sequences, reserved room filled without moving a list, and the
// block kept bounded by packing while lists keep growing out of their room.

#include "foundation/RunLists.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace RunListsTest {

namespace {

using Model = std::vector<std::vector<int>>;

std::vector<int> Vals(RunSpan<const int> s) {
    return std::vector<int>(s.begin(), s.end());
}

// The count check is fatal because the loop indexes the model by the lists' own count. A fatal
// failure leaves only this helper, so the calling test goes on. The step is printed to find the
// operation that broke the match.
void ExpectSame(const RunLists<int>& l, const Model& m, int step) {
    ASSERT_EQ(l.Count(), int(m.size())) << step;
    for (int i = 0; i < l.Count(); ++i) {
        EXPECT_EQ(l.Size(i), int(m[size_t(i)].size())) << step << " list " << i;
        EXPECT_EQ(Vals(l[i]), m[size_t(i)]) << step << " list " << i;
    }
}

}  // namespace

TEST(RunLists, RandomOperationsAgreeWithVectors) {
    // The fixed seed makes a failing round and step come back the same on the next run.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        RunLists<int> l;
        Model m;
        const int steps = 200 + int(rng() % 400);
        for (int step = 0; step < steps; ++step) {
            const int n = int(m.size());
            // With no lists yet the index is -1, and the cases that work on an existing list skip
            // themselves. The draw is still made afterwards for the operation, so lists can appear
            // later.
            const int i = n > 0 ? int(rng() % unsigned(n)) : -1;
            switch (rng() % 11) {
                case 0:
                case 1: {
                    std::vector<int> v(rng() % 6);
                    for (int& x : v)
                        x = int(rng() % 50);
                    // The index returned is the count before the call, so the first list added
                    // gets 0. An empty vector is passed too, with a length of 0.
                    EXPECT_EQ(l.AddList(v.data(), int(v.size())), n);
                    m.push_back(v);
                    break;
                }
                case 2:
                case 3:
                case 4:
                    if (i >= 0) {
                        const int v = int(rng() % 50);
                        l.Add(i, v);
                        m[size_t(i)].push_back(v);
                    }
                    break;
                case 5:
                    if (i >= 0) {
                        // Only 8 different values are drawn here, so a list of a few items often
                        // holds the value already and both results get exercised.
                        const int v = int(rng() % 8);
                        bool there = false;
                        for (int x : m[size_t(i)])
                            there = there || x == v;
                        EXPECT_EQ(l.AddUnique(i, v), !there);
                        if (!there)
                            m[size_t(i)].push_back(v);
                    }
                    break;
                case 6:
                    if (i >= 0) {
                        // The position runs from 0 to the size inclusive, so inserting at the very
                        // end and into an empty list are both covered.
                        const int at = int(rng() % (m[size_t(i)].size() + 1));
                        l.Insert(i, at, -at);
                        m[size_t(i)].insert(m[size_t(i)].begin() + at, -at);
                    }
                    break;
                case 7:
                    if (i >= 0) {
                        // Between 0 and 8 copies of the step number replace the old content, so a
                        // list may shrink, grow or become empty.
                        std::vector<int> v(rng() % 9, int(step));
                        l.Assign(i, v.data(), int(v.size()));
                        m[size_t(i)] = v;
                    }
                    break;
                case 8:
                    if (i >= 0) {
                        const int k = int(rng() % (m[size_t(i)].size() + 1));
                        l.Truncate(i, k);
                        m[size_t(i)].resize(size_t(k));
                    }
                    break;
                case 9: {
                    // The new count runs from 0 to n + 3. With 5 lists it is 0 to 8: fewer drops
                    // lists from the end, more appends empty ones, as resize does in the model.
                    const int k = int(rng() % unsigned(n + 4));
                    l.ReAlloc(k);
                    m.resize(size_t(k));
                    break;
                }
                default:
                    // One draw in eight removes the last list. The other draws, given a list to
                    // work on, write through a mutable view instead.
                    if (rng() % 8 == 0 && n > 0) {
                        l.DeleteLast();
                        m.pop_back();
                    } else if (i >= 0) {
                        // Values written through the view stay.
                        RunSpan<int> s = l.At(i);
                        for (int k = 0; k < s.Count(); ++k)
                            s[k] += 100;
                        for (int& x : m[size_t(i)])
                            x += 100;
                    }
            }
            ExpectSame(l, m, step);
        }
        // A copy is the same lists, apart from the original.
        RunLists<int> c(l);
        ExpectSame(c, m, -1);
        // Growing the copy must leave the original as it was. The steps -1 and -2 tell these two
        // comparisons apart from the numbered steps.
        if (c.Count() > 0) {
            c.Add(0, 999);
            ExpectSame(l, m, -2);
        }
        l.Reset();
        EXPECT_EQ(l.Count(), 0);
    }
}

TEST(RunLists, OutsideIndicesAreEmpty) {
    RunLists<int> l;
    EXPECT_EQ(l[0].Count(), 0);
    const int v[] = {1, 2};
    l.AddList(v, 2);
    EXPECT_EQ(l[-1].Count(), 0);
    EXPECT_EQ(l[1].Count(), 0);
    EXPECT_EQ(l.At(5).Count(), 0);
    EXPECT_EQ(l.Size(-3), 0);
    EXPECT_EQ(l.Size(0), 2);
    // A negative count is taken as zero and drops the one list held.
    l.ReAlloc(-4);
    EXPECT_EQ(l.Count(), 0);
}

TEST(RunLists, ReservedRoomIsFilledInPlace) {
    struct Rec {
        int a;
        int b;
        bool operator==(const Rec&) const = default;
    };
    RunLists<Rec> l;
    l.ReAlloc(5);
    const Rec keep{7, 8};
    // List 2 holds a value before the reserve, so the room asked for has to come on top of what is
    // there: 1 value plus 3 + 0 + 2 + 1 + 4 gives the block of 11 expected below.
    l.Add(2, keep);
    const int extra[] = {3, 0, 2, 1, 4};
    l.Reserve(extra);
    const int block = l.BlockCount();
    EXPECT_EQ(block, 11);
    // The addresses are taken after the reserve, which may itself move lists; only the adds that
    // follow must leave them in place.
    const Rec* before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = l[i].Data();
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < extra[i]; ++k)
            l.Add(i, Rec{i, k});
    EXPECT_EQ(l.BlockCount(), block);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l[i].Data(), before[i]) << i;
        ASSERT_EQ(l.Size(i), extra[i] + (i == 2 ? 1 : 0));
    }
    EXPECT_EQ(l[2][0], keep);
    // Index 0 is the kept record, so the adds with k = 0 and k = 1 land at 1 and 2.
    EXPECT_EQ(l[2][2], (Rec{2, 1}));
    EXPECT_EQ(l[4].Last(), (Rec{4, 3}));
}

TEST(RunLists, GrowingListsKeepTheBlockBounded) {
    // Lists outgrowing their room in turn leave room behind; packing keeps
    // the block within a small multiple of the values held.
    RunLists<int> l;
    l.ReAlloc(100);
    std::vector<std::vector<int>> m(100);
    std::mt19937 rng(3);
    long long held = 0;
    for (int step = 0; step < 20000; ++step) {
        const int i = int(rng() % 100);
        // The step number is unique to this add, so a value lost, repeated or put in the wrong
        // list while packing shows up in the final comparison.
        l.Add(i, step);
        m[size_t(i)].push_back(step);
        ++held;
        // The constant lets the block start out larger than four times the few values held: after
        // the first add the limit is 4 + 64 = 68.
        ASSERT_LE(l.BlockCount(), 4 * held + 64) << step;
    }
    ExpectSame(l, m, 0);
}

}  // namespace RunListsTest
