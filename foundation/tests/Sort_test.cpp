/*
 * Sorts index ranges with both ends inclusive and checks the exact place of equal items, the
 * number of comparisons and the surroundings of the range. Tests mostly turn a list of keys into
 * items whose id is the starting index, sort them, and read the ids back, so two engines can be
 * compared even where keys tie. Comparator lists held as text give the reference for 2 to 15
 * items; longer ranges are held against fixed permutations, std::sort, another entry point or the
 * order of the keys. The comparison counter is shared, so a test that reads it sets it to zero
 * just before the call it measures.
 */
#include "foundation/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace SortTest {

namespace {

// An item whose key may repeat; id tells which item ended where.
// Every comparison is counted so that tests can see which engine ran.
long g_cmps = 0;

// Both operators add to the counter, whichever way round an engine asks. The helpers below read
// key directly instead, so building a reference or checking the order leaves the count as it was.
struct Item {
    int key = 0;
    int id = 0;
    bool operator<(const Item& o) const {
        ++g_cmps;
        return key < o.key;
    }
    bool operator>(const Item& o) const {
        ++g_cmps;
        return key > o.key;
    }
};

// The id is the starting index, so an array that was not touched reads back as 0, 1, 2 and so on.
std::vector<Item> MakeItems(const std::vector<int>& keys) {
    std::vector<Item> v(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        v[i] = {keys[i], static_cast<int>(i)};
    return v;
}

// Entry k of the result is the starting index of the item now at place k. Keys {1, 0, 0} sorted to
// ids {2, 1, 0} mean that the last item came first.
std::vector<int> Ids(const std::vector<Item>& v) {
    std::vector<int> r;
    for (const Item& x : v)
        r.push_back(x.id);
    return r;
}

std::vector<int> Ids(const std::vector<Item*>& v) {
    std::vector<int> r;
    for (const Item* x : v)
        r.push_back(x->id);
    return r;
}

// The pointers lead into v itself, so v must outlive them and must not grow or be reassigned while
// they are in use.
std::vector<Item*> Pointers(std::vector<Item>& v) {
    std::vector<Item*> p;
    for (Item& x : v)
        p.push_back(&x);
    return p;
}

// Equal neighbours pass. Lost or doubled items would pass too, which is why the tests also look at
// ids.
bool IsAscending(const std::vector<Item>& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1].key > v[i].key)
            return false;
    return true;
}

// Keys run from 0 to distinct - 1, so distinct must be at least 1; with 1, every key is 0. The
// standard fixes the generator's output but not that of the distribution, so the keys may differ
// between libraries and expected results must be computed from them, not written down.
std::vector<int> RandomKeys(std::mt19937& rng, int n, int distinct) {
    std::uniform_int_distribution<int> d(0, distinct - 1);
    std::vector<int> k(n);
    for (int& x : k)
        x = d(rng);
    return k;
}

// The comparator lists of the networks, as data: the order of comparators
// decides where equal items end up, so the sort must follow them exactly.
const char* const kNetworks[16] = {
    "",
    "",
    "0-1",
    "1-2 0-2 0-1",
    "0-1 2-3 0-2 1-3 1-2",
    "0-1 3-4 2-4 2-3 0-3 0-2 1-4 1-3 1-2",
    "1-2 0-2 0-1 4-5 3-5 3-4 0-3 1-4 2-5 2-4 1-3 2-3",
    "1-2 0-2 0-1 3-4 5-6 3-5 4-6 4-5 0-4 0-3 1-5 2-6 2-5 1-3 2-4 2-3",
    "0-1 2-3 0-2 1-3 1-2 4-5 6-7 4-6 5-7 5-6 0-4 1-5 1-4 2-6 3-7 3-6 2-4 3-5 3-4",
    "0-1 3-4 6-7 1-2 4-5 7-8 0-1 3-4 6-7 0-3 3-6 0-3 1-4 4-7 1-4 2-5 5-8 2-5 1-3 5-7 2-6 4-6 2-4 "
    "2-3 5-6",
    "4-9 3-8 2-7 1-6 0-5 1-4 6-9 0-3 5-8 0-2 3-6 7-9 0-1 2-4 5-7 8-9 1-2 4-6 7-8 3-5 2-5 6-8 1-3 "
    "4-7 2-3 6-7 3-4 5-6 4-5",
    "0-1 2-3 4-5 6-7 8-9 1-3 5-7 0-2 4-6 8-10 1-2 5-6 9-10 1-5 6-10 5-9 2-6 1-5 6-10 0-4 3-7 4-8 "
    "0-4 1-4 7-10 3-8 2-3 8-9 2-4 7-9 3-5 6-8 3-4 5-6 7-8",
    "0-1 2-3 4-5 6-7 8-9 10-11 1-3 5-7 9-11 0-2 4-6 8-10 1-2 5-6 9-10 1-5 6-10 5-9 2-6 1-5 6-10 "
    "0-4 7-11 3-7 4-8 0-4 7-11 1-4 7-10 3-8 2-3 8-9 2-4 7-9 3-5 6-8 3-4 5-6 7-8",
    "1-7 9-11 3-4 5-8 0-12 2-6 0-1 2-3 4-6 8-11 7-12 5-9 0-2 3-7 10-11 1-4 6-12 7-8 11-12 4-9 6-10 "
    "3-4 5-6 8-9 10-11 1-7 2-6 9-11 1-3 4-7 8-10 0-5 2-5 6-8 9-10 1-2 3-5 7-8 4-6 2-3 4-5 6-7 8-9 "
    "3-4 5-6",
    "0-1 2-3 4-5 6-7 8-9 10-11 12-13 0-2 4-6 8-10 1-3 5-7 9-11 0-4 8-12 1-5 9-13 2-6 3-7 0-8 1-9 "
    "2-10 3-11 4-12 5-13 5-10 6-9 3-12 7-11 1-2 4-8 1-4 7-13 2-8 2-4 5-6 9-10 11-13 3-8 7-12 6-8 "
    "10-12 3-5 7-9 3-4 5-6 7-8 9-10 11-12 6-7 8-9",
    "0-1 2-3 4-5 6-7 8-9 10-11 12-13 0-2 4-6 8-10 12-14 1-3 5-7 9-11 0-4 8-12 1-5 9-13 2-6 10-14 "
    "3-7 0-8 1-9 2-10 3-11 4-12 5-13 6-14 5-10 6-9 3-12 13-14 7-11 1-2 4-8 1-4 7-13 2-8 11-14 2-4 "
    "5-6 9-10 11-13 3-8 7-12 6-8 10-12 3-5 7-9 3-4 5-6 7-8 9-10 11-12 6-7 8-9",
};

// Splits the text at white space, then each entry at its dash: "3-12" has the dash at 1 and gives
// 3 and 12. A list that spans several literals needs the blank at the end of a piece, or two
// entries would run together. n must lie in 0 to 15, the bounds of the table.
std::vector<std::pair<int, int>> Comparators(int n) {
    std::vector<std::pair<int, int>> r;
    std::istringstream in(kNetworks[n]);
    std::string c;
    while (in >> c) {
        const size_t d = c.find('-');
        r.emplace_back(std::stoi(c.substr(0, d)), std::stoi(c.substr(d + 1)));
    }
    return r;
}

// Applies a comparator list literally: exchange only when strictly greater.
void ApplyNetwork(std::vector<Item>& v, int n) {
    // Strictly greater is what fixes the ties: with an exchange on equal keys the array would
    // still come out sorted, but the ids would differ from the expected ones.
    for (auto [i, j] : Comparators(n))
        if (v[i].key > v[j].key)
            std::swap(v[i], v[j]);
}

// Indexed by the number of items. It guards the text table against a dropped or extra entry, and
// it is also the number of comparisons a network must spend, whatever the keys are.
const int kComparatorCounts[16] = {0, 0, 1, 3, 5, 9, 12, 16, 19, 25, 29, 35, 39, 45, 51, 56};

}  // namespace

TEST(SortNetwork, FollowsTheComparatorListsExactly) {
    std::mt19937 rng(7);
    for (int n = 2; n <= 15; ++n) {
        // Checked first, because a damaged reference list would make the comparisons below
        // meaningless.
        ASSERT_EQ(static_cast<int>(Comparators(n).size()), kComparatorCounts[n]) << n;
        // The rounds cycle through 1 to 4 possible keys. With a single key no comparator may
        // exchange, so the ids must stay 0 to n - 1.
        for (int round = 0; round < 300; ++round) {
            // Few distinct keys: many ties, so the placement of equal items shows.
            const auto keys = RandomKeys(rng, n, 1 + round % 4);
            auto expect = MakeItems(keys);
            ApplyNetwork(expect, n);
            auto got = MakeItems(keys);
            g_cmps = 0;
            SortNetwork(got.data(), 0, n - 1);
            // A network has no early exit: even sorted or all-equal input costs the full count. A
            // different number means a comparator was skipped, repeated or tested twice.
            EXPECT_EQ(g_cmps, kComparatorCounts[n]) << "one test per comparator, n = " << n;
            ASSERT_EQ(Ids(got), Ids(expect)) << "n = " << n;
            ASSERT_TRUE(IsAscending(got)) << "n = " << n;
        }
    }
}

// Three entry points must give one and the same permutation: the two value forms and the pointer
// form. Each gets its own fresh items, since the one before has already reordered its array.
TEST(SortArray, WorkedExamplesPlaceEqualItems) {
    struct Case {
        std::vector<int> keys;
        std::vector<int> order;
    };
    // The first case by hand: with keys 1 0 0 the comparators run 1-2, 0-2, 0-1. Places 1 and 2
    // tie and stay, 0 and 2 exchange, then 0 and 1 tie, which leaves ids 2 1 0. A stable sort
    // would give 1 2 0, so these orders pin down the algorithm and not just sortedness.
    const Case cases[] = {
        {{1, 0, 0}, {2, 1, 0}},
        {{0, 1, 0, 0}, {0, 3, 2, 1}},
        {{2, 2, 0, 3, 1, 0, 1, 0, 2, 3, 1, 3, 0, 1, 0, 1},
         {14, 2, 5, 12, 7, 15, 10, 4, 6, 13, 0, 1, 8, 3, 9, 11}},
        // Forty items, four keys: ties met by splits of larger heaps.
        {{1, 0, 2, 0, 0, 0, 0, 3, 1, 3, 0, 1, 3, 3, 1, 2, 1, 1, 3, 2,
          0, 3, 0, 1, 2, 0, 2, 3, 1, 2, 2, 3, 3, 0, 3, 1, 3, 3, 1, 2},
         {4, 1,  22, 3,  20, 5,  6,  25, 33, 10, 0,  38, 8,  23, 11, 14, 28, 17, 16, 35,
          2, 39, 30, 15, 19, 24, 29, 26, 7,  9,  12, 13, 18, 21, 27, 31, 32, 34, 36, 37}},
    };
    for (const Case& c : cases) {
        const int last = static_cast<int>(c.keys.size()) - 1;
        auto v = MakeItems(c.keys);
        SortArray(v.data(), 0, last);
        EXPECT_EQ(Ids(v), c.order);

        auto s = MakeItems(c.keys);
        sort(s.data(), 0, last);
        EXPECT_EQ(Ids(s), c.order);

        auto items = MakeItems(c.keys);
        auto p = Pointers(items);
        SortCont(p.data(), 0, last);
        EXPECT_EQ(Ids(p), c.order);
    }
}

// The engine is recognised by its trace. Fifteen items must cost the fixed count of the network;
// sixteen must match a direct smoothsort call in both comparisons and placement of ties.
TEST(SortArray, DispatchesFifteenToTheNetworkAndSixteenToSmoothsort) {
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        auto v15 = MakeItems(RandomKeys(rng, 15, 5));
        g_cmps = 0;
        SortArray(v15.data(), 0, 14);
        // The entry for 15 items in kComparatorCounts; it holds for any keys.
        EXPECT_EQ(g_cmps, 56);

        const auto keys = RandomKeys(rng, 16, 5);
        auto a = MakeItems(keys);
        auto b = MakeItems(keys);
        g_cmps = 0;
        SortArray(a.data(), 0, 15);
        const long viaDispatch = g_cmps;
        g_cmps = 0;
        SortSmooth(b.data(), 0, 15);
        EXPECT_EQ(viaDispatch, g_cmps);
        EXPECT_EQ(Ids(a), Ids(b));
        EXPECT_TRUE(IsAscending(a));
    }
}

TEST(SortArray, ShortAndInvertedRangesAreLeftAlone) {
    struct Range {
        int first, last;
    };
    // The last three are inverted ranges whose 32-bit difference would wrap
    // round to a short forward range (2, 14 and 32 items).
    const Range ranges[] = {{0, -1},
                            {3, 3},
                            {5, 2},
                            {0, 0},
                            {7, 0},
                            {INT_MAX, INT_MIN},
                            {INT_MAX - 2, INT_MIN + 10},
                            {INT_MAX - 20, INT_MIN + 10}};
    // Descending keys, so a sort that ran over two or more of these items would have to move
    // something.
    const std::vector<int> keys = {9, 8, 7, 6, 5, 4, 3, 2};
    for (Range r : ranges) {
        auto a = MakeItems(keys), b = a, c = a, d = a;
        auto items = MakeItems(keys);
        auto p = Pointers(items);
        const auto before = Ids(a);
        // One count covers all six calls: none may compare even once, the single-item ranges
        // included.
        g_cmps = 0;
        SortArray(a.data(), r.first, r.last);
        SortSmooth(b.data(), r.first, r.last);
        SortNetwork(c.data(), r.first, r.last);
        sort(d.data(), r.first, r.last);
        SortCont(p.data(), r.first, r.last);
        sortSmoothP(p.data(), r.first, r.last);
        EXPECT_EQ(g_cmps, 0) << r.first << ".." << r.last;
        EXPECT_EQ(Ids(a), before);
        EXPECT_EQ(Ids(b), before);
        EXPECT_EQ(Ids(c), before);
        EXPECT_EQ(Ids(d), before);
        EXPECT_EQ(Ids(p), before);
    }
    // A network asked for more than 15 items does nothing.
    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i)
        many[i] = 20 - i;
    auto v = MakeItems(many);
    SortNetwork(v.data(), 0, 19);
    // Places 2 to 17 are 16 items, one more than the largest network takes.
    SortNetwork(v.data(), 2, 17);
    // Sorting the whole descending array would bring 1 to the front and 20 to the back.
    EXPECT_EQ(v[0].key, 20);
    EXPECT_EQ(v[19].key, 1);
}

TEST(SortSmooth, SortsEveryShapeOfInput) {
    std::mt19937 rng(11);
    // SortSmooth is called directly, so sizes below 16 reach smoothsort as well. 3, 5, 41 and 67
    // are Leonardo numbers, the sizes of smoothsort's heaps, so one heap can hold the whole array;
    // the other sizes need several heaps side by side.
    const int sizes[] = {2, 3, 5, 16, 17, 24, 41, 67, 100, 1000, 4097};
    for (int n : sizes) {
        std::vector<std::vector<int>> inputs;
        inputs.push_back(RandomKeys(rng, n, n));  // nearly distinct
        inputs.push_back(RandomKeys(rng, n, 3));  // heavy ties
        std::vector<int> rev(n), saw(n), organ(n);
        // For n = 5 these are 5 4 3 2 1, then 0 1 2 3 4, then 0 1 3 2 1: falling, a sawtooth that
        // restarts after seven, and rising to the middle before falling.
        for (int i = 0; i < n; ++i) {
            rev[i] = n - i;
            saw[i] = i % 7;
            organ[i] = i < n / 2 ? i : n - i;
        }
        inputs.push_back(rev);
        inputs.push_back(saw);
        inputs.push_back(organ);
        for (const auto& keys : inputs) {
            auto v = MakeItems(keys);
            SortSmooth(v.data(), 0, n - 1);
            ASSERT_TRUE(IsAscending(v)) << "n = " << n;
            auto ids = Ids(v);
            // Once sorted, the ids must be 0 to n - 1 again. This catches an item overwritten or
            // copied twice, which the order of the keys alone would not show.
            std::sort(ids.begin(), ids.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(ids[i], i) << "not a permutation, n = " << n;
        }
    }
}

TEST(SortSmooth, OrderedInputIsNotTouched) {
    // Non-decreasing keys with runs of equal items: no item may move, in
    // either engine, and smoothsort needs only linear work for it.
    for (int n : {2, 7, 15, 16, 33, 500, 20000}) {
        std::vector<int> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = i / 3;
        auto v = MakeItems(keys);
        const auto before = Ids(v);
        g_cmps = 0;
        SortArray(v.data(), 0, n - 1);
        EXPECT_EQ(Ids(v), before) << n;
        // Shorter arrays go to a network, whose count is fixed, so the bound is asked of
        // smoothsort alone. For n = 20000 it allows 100000 comparisons, while n log2 n would be
        // about 286000.
        if (n >= 16) {
            EXPECT_LE(g_cmps, 5L * n) << "linear work on ordered input, n = " << n;
        }

        // The ids start as 0 to n - 1 here too, so the earlier list serves as the expected one
        // again.
        auto same = MakeItems(std::vector<int>(n, 4));
        SortArray(same.data(), 0, n - 1);
        EXPECT_EQ(Ids(same), before) << "all keys equal, n = " << n;
    }
}

// The factor 3 leaves room above n log2 n but still rules out quadratic work: for 65536 items the
// limit is 3 * 65536 * 16 = 3145728, against more than 4 billion for n squared. Random and falling
// keys are both measured, as ordered input is the cheap case.
TEST(SortSmooth, ComparisonsStayWithinNLogN) {
    std::mt19937 rng(5);
    for (int n : {1000, 65536}) {
        auto v = MakeItems(RandomKeys(rng, n, 1 << 30));
        g_cmps = 0;
        SortSmooth(v.data(), 0, n - 1);
        EXPECT_TRUE(IsAscending(v));
        EXPECT_LE(static_cast<double>(g_cmps), 3.0 * n * std::log2(n)) << n;

        std::vector<int> rev(n);
        for (int i = 0; i < n; ++i)
            rev[i] = n - i;
        auto r = MakeItems(rev);
        g_cmps = 0;
        SortSmooth(r.data(), 0, n - 1);
        EXPECT_TRUE(IsAscending(r));
        EXPECT_LE(static_cast<double>(g_cmps), 3.0 * n * std::log2(n)) << n;
    }
}

TEST(SortCont, PointerFormGivesTheValuePermutationAndKeepsItems) {
    std::mt19937 rng(23);
    // Steps through every size up to 20, across the change of engine at 16, then by 13 up to 137.
    for (int n = 2; n <= 140; n += (n < 20 ? 1 : 13)) {
        for (int distinct : {2, 5, 1000}) {
            const auto keys = RandomKeys(rng, n, distinct);
            auto byValue = MakeItems(keys);
            SortArray(byValue.data(), 0, n - 1);

            auto items = MakeItems(keys);
            auto p = Pointers(items);
            SortCont(p.data(), 0, n - 1);
            ASSERT_EQ(Ids(p), Ids(byValue)) << "n = " << n;
            // Sorting pointers must rearrange the pointer array and leave the items where they
            // are. The second pointer list below relies on this, as it is built from the same
            // items and must start from the same order.
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(items[i].id, i) << "pointed-to items must stay in place";
                ASSERT_EQ(items[i].key, keys[i]);
            }

            // The engine entries agree with the dispatch.
            auto p2 = Pointers(items);
            if (n > 15)
                sortSmoothP(p2.data(), 0, n - 1);
            else
                SortNetworkP(p2.data(), 0, n - 1);
            ASSERT_EQ(Ids(p2), Ids(byValue));
        }
    }
}

TEST(SortArray, TouchesNothingOutsideTheRange) {
    std::mt19937 rng(31);
    for (int len : {5, 15, 16, 60}) {
        // For len = 5 the range is 3 to 7 of 11 items, with three sentinels on either side.
        const int first = 3, last = first + len - 1, total = len + 6;
        auto keys = RandomKeys(rng, total, 4);
        // Sentinels below every key on the right, above every key on the left.
        for (int i = 0; i < first; ++i)
            keys[i] = 100;
        for (int i = last + 1; i < total; ++i)
            keys[i] = -100;

        auto v = MakeItems(keys);
        SortArray(v.data(), first, last);
        auto items = MakeItems(keys);
        auto p = Pointers(items);
        SortCont(p.data(), first, last);

        auto whole = MakeItems(keys);
        // The slice is cut from the full array, so its ids are positions in the whole and can be
        // compared directly with v and p. The iterator range excludes its end, hence the + 1 on
        // the inclusive last.
        auto expect = std::vector<Item>(whole.begin() + first, whole.begin() + last + 1);
        SortArray(expect.data(), 0, len - 1);
        for (int i = 0; i < total; ++i) {
            const int want = (i < first || i > last) ? i : expect[i - first].id;
            ASSERT_EQ(v[i].id, want) << "len " << len << " at " << i;
            ASSERT_EQ(p[i]->id, want) << "len " << len << " at " << i;
        }
    }
}

// Values that compare equal cannot be told apart by the vector comparison, so std::sort can serve
// as reference here although it places ties differently. Exact equality suits the floating types
// because sorting moves values without computing new ones.
TEST(SortArray, PlainValuesAndPointersAsValues) {
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    for (int n : {2, 9, 15, 16, 1000}) {
        std::vector<double> a(n);
        for (double& x : a)
            x = d(rng);
        auto want = a;
        std::sort(want.begin(), want.end());
        SortArray(a.data(), 0, n - 1);
        EXPECT_EQ(a, want);

        std::vector<int> ints(n);
        // The cast comes before the subtraction because the generator yields unsigned numbers: a
        // remainder of 3 must become -22, not wrap to a huge value.
        for (int& x : ints)
            x = static_cast<int>(rng() % 50) - 25;
        auto wantI = ints;
        std::sort(wantI.begin(), wantI.end());
        SortArray(ints.data(), 0, n - 1);
        EXPECT_EQ(ints, wantI);

        std::vector<float> f(n);
        for (float& x : f)
            x = static_cast<float>(d(rng));
        auto wantF = f;
        std::sort(wantF.begin(), wantF.end());
        SortArray(f.data(), 0, n - 1);
        EXPECT_EQ(f, wantF);
    }

    // An array of item pointers sorted as values is ordered by address.
    std::vector<int> store(40);
    // All pointers lead into one vector, so address order is index order. SortArray compares the
    // pointers themselves, unlike SortCont, which compares what they point to.
    std::vector<int*> ptrs;
    for (int& x : store)
        ptrs.push_back(&x);
    std::shuffle(ptrs.begin(), ptrs.end(), rng);
    SortArray(ptrs.data(), 0, 39);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ptrs[i], &store[i]);
}

TEST(SortSmooth, LargeArrayInASubrange) {
    const int n = 200000;
    std::vector<std::uint32_t> v(n + 2);
    std::mt19937 rng(9);
    for (auto& x : v)
        x = static_cast<std::uint32_t>(rng());
    // The largest value in front and the smallest behind are the worst neighbours for an ascending
    // sort: both would move if the range 1 to n were taken one too wide.
    v.front() = 0xFFFFFFFFu;
    v.back() = 0;
    SortArray(v.data(), 1, n);
    EXPECT_TRUE(std::is_sorted(v.begin() + 1, v.end() - 1));
    EXPECT_EQ(v.front(), 0xFFFFFFFFu);
    EXPECT_EQ(v.back(), 0u);
}

TEST(SortSmooth, InterheapSiftMovesARootAcrossTheHeapsBefore) {
    // Heaps: [5 1 7] of order 2 (root 7), then a single item 3 of order 1.
    // Heap set: orders 1 and 2 -> bits 0 and 1. The 3 trades places with the
    // root 7, then sinks below the larger child 5.
    std::vector<int> v = {5, 1, 7, 3};
    // The pointer is the root of the rightmost heap, and bit 0 of the set stands for the order
    // given last. Step by step: 3 against 7 gives 5 1 3 7, then 3 against its larger child 5 gives
    // 3 1 5 7.
    sortSmoothInterheapSift(&v[3], 0b11u, 1);
    EXPECT_EQ(v, (std::vector<int>{3, 1, 5, 7}));

    // Same through the pointer form: only the pointers move.
    std::vector<Item> items = MakeItems({5, 1, 7, 3});
    auto p = Pointers(items);
    sortSmoothInterheapSiftP(&p[3], 0b11u, 1);
    // The same two exchanges on ids: 0 1 2 3 becomes 0 1 3 2, then 3 1 0 2.
    EXPECT_EQ(Ids(p), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(items[2].key, 7);

    // The rightmost heap alone (set 1): the root only sifts within its heap.
    std::vector<int> w = {4, 9, 2};
    // Bit 0 now stands for order 2, a heap of three with its root last. No heap lies before it, so
    // 2 just trades places with its larger child 9.
    sortSmoothInterheapSift(&w[2], 1u, 2);
    EXPECT_EQ(w, (std::vector<int>{4, 2, 9}));
}

TEST(ReverseArray, ReversesInPlace) {
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{}, {}}, {{1}, {1}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        auto v = c.in;
        // The appended value also keeps the vector non-empty in the first case. The count passed
        // below comes from c.in, so it leaves this value out.
        v.push_back(99);  // beyond the count: must stay
        ReverseArray(v.data(), static_cast<int>(c.in.size()));
        auto want = c.out;
        want.push_back(99);
        EXPECT_EQ(v, want);
    }
    int neg[2] = {1, 2};
    // A negative count must act as an empty array.
    ReverseArray(neg, -3);
    EXPECT_EQ(neg[0], 1);
}

// The list order and the items are turned together. With five entries the middle one keeps its
// place, yet it must still have Reverse called once, and a loop that only handles exchanged pairs
// would miss it.
TEST(ReverseArray, RecurReversesTheListAndEveryItem) {
    struct Seg {
        int id;
        int reversed = 0;
        void Reverse() { ++reversed; }
    };
    Seg s[5] = {{0}, {1}, {2}, {3}, {4}};
    Seg* p[5] = {&s[0], &s[1], &s[2], &s[3], &s[4]};
    ReverseArrayRecur(p, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i]->id, 4 - i);
        EXPECT_EQ(s[i].reversed, 1) << "each item reversed exactly once";
    }
    ReverseArrayRecur(p, 0);
    EXPECT_EQ(p[0]->id, 4);

    // An empty slot moves with the others and is skipped.
    Seg* q[3] = {&s[0], nullptr, &s[1]};
    ReverseArrayRecur(q, 3);
    EXPECT_EQ(q[0], &s[1]);
    EXPECT_EQ(q[1], nullptr);
    EXPECT_EQ(q[2], &s[0]);
    // The counters carry on from the first call, so one more reversal makes 2.
    EXPECT_EQ(s[0].reversed, 2);
    EXPECT_EQ(s[1].reversed, 2);
}

// Tried on a type that owns memory and on a plain aggregate.
TEST(SwapVal, ExchangesThroughCopies) {
    std::string a = "left", b = "right";
    SwapVal(a, b);
    EXPECT_EQ(a, "right");
    EXPECT_EQ(b, "left");
    Item x{1, 10}, y{2, 20};
    SwapVal(x, y);
    EXPECT_EQ(x.id, 20);
    EXPECT_EQ(y.id, 10);
}

}  // namespace SortTest
