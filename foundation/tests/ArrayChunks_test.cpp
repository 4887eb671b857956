/*
 * Tests the search for runs of matching items in an array treated as a ring, where the last item
 * is next to the first. A table checks the first run and the full list of runs for each array, and
 * the other tests cover appending to the output and stepping from one run to the next. A run is an
 * Interval of start and count that may wrap past the end, and (-1, 0) stands for no run.
 */
#include "foundation/ArrayChunks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ArrayChunksTest {

namespace {

DynamicArray<int> Ring(std::initializer_list<int> v) {
    DynamicArray<int> a;
    for (int x : v)
        a.Add(x, int(v.size()));
    return a;
}

std::vector<std::pair<int, int>> Runs(const DynamicArray<Interval>& out) {
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < out.Count(); ++i)
        r.emplace_back(out[i].start, out[i].count);
    return r;
}

using RunList = std::vector<std::pair<int, int>>;

struct ChunkCase {
    std::vector<int> values;
    int match;
    std::pair<int, int> first;
    RunList all;
};

}  // namespace

// A wrapping run is listed by where it begins: in {1, 1, 0, 0, 1} it starts at 4 and has 3 items,
// at 4, 0 and 1. In the third row index 0 doesn't match, so the run at 7 ends there.
TEST(ArrayChunks, RunsOfRingsTable) {
    const std::vector<ChunkCase> cases = {
        // a run wrapping from the end to the start is one run
        {{1, 1, 0, 0, 1}, 1, {4, 3}, {{4, 3}}},
        {{1, 0, 1, 0}, 1, {0, 1}, {{0, 1}, {2, 1}}},
        {{0, 2, 2, 0, 2, 0, 0, 2}, 2, {1, 2}, {{1, 2}, {4, 1}, {7, 1}}},
        {{3, 3, 3}, 3, {0, 3}, {{0, 3}}},  // everything qualifies: one whole run
        {{5}, 5, {0, 1}, {{0, 1}}},
        {{0, 0, 0}, 1, {-1, 0}, {}},  // nothing qualifies: no run at all
        {{}, 1, {-1, 0}, {}},
        {{1, 0}, 1, {0, 1}, {{0, 1}}},
        {{0, 1, 1, 1, 0, 1}, 1, {1, 3}, {{1, 3}, {5, 1}}},
    };
    for (const ChunkCase& k : cases) {
        DynamicArray<int> a;
        for (int x : k.values)
            a.Add(x, 8);
        const CondEqual<int> c(k.match);
        const Interval f = ArrayFindFirstChunkLoop(a, c);
        EXPECT_EQ(std::make_pair(int(f.start), int(f.count)), k.first) << "case of " << k.values.size();
        DynamicArray<Interval> out;
        // The return value is the first run, so it has to agree with the separate search above.
        const Interval g = ArrayCalcChunks(out, a, c);
        EXPECT_EQ(g, f);
        EXPECT_EQ(Runs(out), k.all) << "case of " << k.values.size();
    }
}

TEST(ArrayChunks, CalcChunksAppendsAndLeavesOutAloneWithoutRuns) {
    DynamicArray<Interval> out;
    out.Add(Interval(9, 9), 4);
    const DynamicArray<int> none = Ring({0, 0});
    EXPECT_EQ(ArrayCalcChunks(out, none, CondEqual<int>(1)), Interval(-1, 0));
    EXPECT_EQ(Runs(out), (RunList{{9, 9}}));
    const DynamicArray<int> two = Ring({1, 0, 1, 0});
    ArrayCalcChunks(out, two, CondEqual<int>(1));
    EXPECT_EQ(Runs(out), (RunList{{9, 9}, {0, 1}, {2, 1}}));
}

TEST(ArrayChunks, NextRunSkipsTheNeighboursOfTheLastRun) {
    const DynamicArray<int> a = Ring({1, 0, 0, 1, 1, 0, 1});
    const CondEqual<int> c(1);
    // Index 0 continues the run at 6, so the first run starts at 3.
    const Interval f = ArrayFindFirstChunkLoop(a, c);
    EXPECT_EQ(f, Interval(3, 2));
    // After the run at 3 and 4, index 5 doesn't match and 6 does; that run goes on to index 0,
    // hence the count of 2.
    const Interval g = ArrayFindNextChunkLoop(a, f, c);
    EXPECT_EQ(g, Interval(6, 2));
    // From the wrapping run the search comes round to the first run again.
    EXPECT_EQ(ArrayFindNextChunkLoop(a, g, c), f);
}

TEST(ArrayChunks, NextRunFailsCleanlyOnBadOrFullRuns) {
    const DynamicArray<int> a = Ring({1, 0, 1, 0, 0});
    const CondEqual<int> c(1);
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(0, 5), c), Interval(-1, 0));   // whole ring
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(0, 4), c), Interval(-1, 0));   // one value left
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(0, 3), c), Interval(-1, 0));   // two left, both neighbours
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(-1, 0), c), Interval(-1, 0));  // no run
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(7, 1), c), Interval(-1, 0));   // outside the array
    // Items 3, 4, 0 and 1 are left. 3 and 1 are neighbours of the run and 4 doesn't match, so the
    // search wraps round and finds 0.
    EXPECT_EQ(ArrayFindNextChunkLoop(a, Interval(2, 1), c), Interval(0, 1));
    const DynamicArray<int> empty;
    EXPECT_EQ(ArrayFindNextChunkLoop(empty, Interval(0, 1), c), Interval(-1, 0));
}

}  // namespace ArrayChunksTest
