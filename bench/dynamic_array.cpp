// Value and object arrays against the standard containers: appends with a
// growth step, copies, and the binary searches over sorted values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

namespace {

void BM_DynamicArrayAdd(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        // The array is built and destroyed inside the timed loop, so every round pays for the
        // whole growth from empty, as in BM_StdVectorPushBack.
        DynamicArray<Vec3<double>> a;
        // The step handed to Add follows the current count: 1 for the empty array, then 2, 4, 6
        // for counts 1, 2, 3. It grows with the array, and the test for a count above 0 keeps the
        // first step from being 0.
        for (int i = 0; i < n; ++i)
            a.Add(Vec3<double>(i, i, i), a.Count() > 0 ? 2 * a.Count() : 1);
        benchmark::DoNotOptimize(a.Data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_StdVectorPushBack(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        std::vector<Vec3<double>> a;
        for (int i = 0; i < n; ++i)
            a.push_back(Vec3<double>(i, i, i));
        benchmark::DoNotOptimize(a.data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_DynamicArrayReuse(benchmark::State& st) {
    // Refilled in a loop: allocates only while it outgrows its largest size.
    const int n = int(st.range(0));
    // Declared outside the loop, unlike in BM_DynamicArrayAdd, so that storage can carry over from
    // one round to the next.
    DynamicArray<int> a;
    for (auto _ : st) {
        a.Reset();
        for (int i = 0; i < n; ++i)
            a.Add(i, n);
        benchmark::DoNotOptimize(a.Data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_DynamicArrayCopy(benchmark::State& st) {
    DynamicArray<double> src;
    // The fill below runs to src.Count(), so it relies on ReAlloc setting the count and not just
    // reserving room.
    src.ReAlloc(int(st.range(0)));
    for (int i = 0; i < src.Count(); ++i)
        src[i] = i;
    // Only the first assignment meets an empty destination; later rounds assign over an array that
    // already has the source's size.
    DynamicArray<double> dst;
    for (auto _ : st) {
        dst = src;
        benchmark::DoNotOptimize(dst.Data());
    }
    st.SetBytesProcessed(st.iterations() * st.range(0) * int64_t(sizeof(double)));
}

// The fixed seed gives the same keys for the same n, so the searches compared here run over equal
// data. The sort is a precondition of the binary searches.
std::vector<double> Keys(int n) {
    std::vector<double> v(n);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(0, 1000);
    for (double& x : v)
        x = d(rng);
    std::sort(v.begin(), v.end());
    return v;
}

// One search a round in the sorted keys of an array, the next key by a
// fixed stride.
template <class Find>
void FindLoop(benchmark::State& st, Find find) {
    const std::vector<double> keys = Keys(int(st.range(0)));
    DynamicArray<double> a;
    for (double k : keys)
        a.Add(k, int(keys.size()));
    // The positions do not depend on the search result. For 1024 keys they run 0, 13, 104, 741,
    // 80. There must be at least one key, since keys[q] is read and the remainder divides by the
    // size.
    size_t q = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(find(a, keys[q]));
        q = (q * 7 + 13) % keys.size();
    }
}

void BM_FindBinTree(benchmark::State& st) {
    FindLoop(st, [](const DynamicArray<double>& a, double k) { return a.FindBinTree(k); });
}

// Repeats the key set and the position sequence of FindLoop, so its times compare with
// BM_FindBinTree size by size.
void BM_StdLowerBound(benchmark::State& st) {
    const std::vector<double> keys = Keys(int(st.range(0)));
    size_t q = 0;
    for (auto _ : st) {
        auto it = std::lower_bound(keys.begin(), keys.end(), keys[q]);
        benchmark::DoNotOptimize(it);
        q = (q * 7 + 13) % keys.size();
    }
}

// The added 0.001 moves the query off the stored key. With 1024 keys over 0 to 1000 the mean gap
// is about 0.98, so it mostly lands just after k; with 1 << 20 keys the gap is about 0.00095, so
// it lands roughly one key further on.
void BM_FindBinTreeSpan(benchmark::State& st) {
    FindLoop(st, [](const DynamicArray<double>& a, double k) { return a.FindBinTreeSpan(k + 0.001); });
}

void BM_ObjectArrayAdd(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        ObjectArray<Interval> a;
        for (int i = 0; i < n; ++i)
            a += Interval(i, 1);
        benchmark::DoNotOptimize(a.data);
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_ObjectGridAssign(benchmark::State& st) {
    const int n = int(st.range(0));
    ObjectGrid<Vec4<double>> src;
    src.Alloc(n, n);
    ObjectGrid<Vec4<double>> dst;
    for (auto _ : st) {
        dst = src;
        benchmark::DoNotOptimize(dst.rows);
    }
    // One item is one grid cell: a side of 256 counts 65536 items a round.
    st.SetItemsProcessed(st.iterations() * n * n);
}

}  // namespace

BENCHMARK(BM_DynamicArrayAdd)->Arg(64)->Arg(4096)->Arg(1 << 18);
BENCHMARK(BM_StdVectorPushBack)->Arg(64)->Arg(4096)->Arg(1 << 18);
BENCHMARK(BM_DynamicArrayReuse)->Arg(4096);
BENCHMARK(BM_DynamicArrayCopy)->Arg(4096)->Arg(1 << 18);
BENCHMARK(BM_FindBinTree)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_StdLowerBound)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_FindBinTreeSpan)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_ObjectArrayAdd)->Arg(4096);
BENCHMARK(BM_ObjectGridAssign)->Arg(16)->Arg(256);
