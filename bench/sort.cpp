// Our sorts against std::sort on the same data. Each iteration copies the
// unsorted input into a work buffer and sorts it; the copy is the same for
// both sides.
//
//   Small: many arrays of 2 to 15 items (the networks).
//   Large: random, sorted and reversed arrays (smoothsort).
//   Pointers: arrays of pointers to records, compared through the pointer.
#include "foundation/Sort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

enum Shape { kRandom = 0, kSorted = 1, kReversed = 2, kFewKeys = 3 };

std::vector<double> MakeData(int64_t n, int shape) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    std::vector<double> v(static_cast<size_t>(n));
    for (auto& x : v)
        x = shape == kFewKeys ? static_cast<double>(rng() % 8) : d(rng);
    if (shape == kSorted)
        std::sort(v.begin(), v.end());
    if (shape == kReversed)
        std::sort(v.begin(), v.end(), [](double a, double b) { return a > b; });
    return v;
}

// A record the size of a planar cut, ordered by its first member.
struct Rec {
    double t;
    double payload[6];
    bool operator<(const Rec& o) const { return t < o.t; }
    bool operator>(const Rec& o) const { return t > o.t; }
};

// Each iteration copies the input into the work buffer and sorts it there.
template <class T, class SortFn>
void SortLoop(benchmark::State& st, const std::vector<T>& src, int64_t items, SortFn sort) {
    std::vector<T> w(src.size());
    for (auto _ : st) {
        std::copy(src.begin(), src.end(), w.begin());
        sort(w);
        benchmark::DoNotOptimize(w.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * items);
}

// ---- small arrays: kBatch arrays of n items each, sorted one by one ----

constexpr int kBatch = 1024;

void BM_SmallOurs(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    SortLoop(st, MakeData(int64_t(n) * kBatch, kRandom), kBatch, [n](std::vector<double>& w) {
        for (int b = 0; b < kBatch; ++b)
            SortArray(w.data() + b * n, 0, n - 1);
    });
}

void BM_SmallStd(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    SortLoop(st, MakeData(int64_t(n) * kBatch, kRandom), kBatch, [n](std::vector<double>& w) {
        for (int b = 0; b < kBatch; ++b)
            std::sort(w.data() + b * n, w.data() + (b + 1) * n);
    });
}

// ---- large value arrays ----

void BM_LargeOurs(benchmark::State& st) {
    const auto n = st.range(0);
    SortLoop(st, MakeData(n, static_cast<int>(st.range(1))), n,
             [n](std::vector<double>& w) { SortArray(w.data(), 0, static_cast<int>(n - 1)); });
}

void BM_LargeStd(benchmark::State& st) {
    SortLoop(st, MakeData(st.range(0), static_cast<int>(st.range(1))), st.range(0),
             [](std::vector<double>& w) { std::sort(w.begin(), w.end()); });
}

// ---- large record arrays (56-byte items moved by value) ----

std::vector<Rec> MakeRecs(int64_t n, int shape) {
    const auto keys = MakeData(n, shape);
    std::vector<Rec> r(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        r[i] = Rec{keys[i], {double(i), 0, 0, 0, 0, 0}};
    return r;
}

void BM_RecordsOurs(benchmark::State& st) {
    const auto n = st.range(0);
    SortLoop(st, MakeRecs(n, static_cast<int>(st.range(1))), n,
             [n](std::vector<Rec>& w) { SortArray(w.data(), 0, static_cast<int>(n - 1)); });
}

void BM_RecordsStd(benchmark::State& st) {
    SortLoop(st, MakeRecs(st.range(0), static_cast<int>(st.range(1))), st.range(0),
             [](std::vector<Rec>& w) { std::sort(w.begin(), w.end()); });
}

// ---- pointer arrays: only the pointers move ----

// Pointers to the records, in their order.
std::vector<Rec*> PointersTo(std::vector<Rec>& recs) {
    std::vector<Rec*> src(recs.size());
    for (size_t i = 0; i < recs.size(); ++i)
        src[i] = &recs[i];
    return src;
}

void BM_PointersOurs(benchmark::State& st) {
    const auto n = st.range(0);
    auto recs = MakeRecs(n, static_cast<int>(st.range(1)));
    SortLoop(st, PointersTo(recs), n,
             [n](std::vector<Rec*>& w) { SortCont(w.data(), 0, static_cast<int>(n - 1)); });
}

void BM_PointersStd(benchmark::State& st) {
    auto recs = MakeRecs(st.range(0), static_cast<int>(st.range(1)));
    SortLoop(st, PointersTo(recs), st.range(0), [](std::vector<Rec*>& w) {
        std::sort(w.begin(), w.end(), [](const Rec* a, const Rec* b) { return *a < *b; });
    });
}

void SmallArgs(benchmark::internal::Benchmark* b) {
    for (int n : {2, 3, 4, 6, 8, 12, 15})
        b->Arg(n);
}

void LargeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "shape"});
    for (int64_t n : {1 << 10, 1 << 16, 1 << 20})
        for (int shape : {kRandom, kSorted, kReversed, kFewKeys})
            b->Args({n, shape});
}

void RecordArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "shape"});
    for (int64_t n : {1 << 10, 1 << 16})
        for (int shape : {kRandom, kSorted, kReversed})
            b->Args({n, shape});
}

}  // namespace

BENCHMARK(BM_SmallOurs)->Apply(SmallArgs);
BENCHMARK(BM_SmallStd)->Apply(SmallArgs);
BENCHMARK(BM_LargeOurs)->Apply(LargeArgs);
BENCHMARK(BM_LargeStd)->Apply(LargeArgs);
BENCHMARK(BM_RecordsOurs)->Apply(RecordArgs);
BENCHMARK(BM_RecordsStd)->Apply(RecordArgs);
BENCHMARK(BM_PointersOurs)->Apply(RecordArgs);
BENCHMARK(BM_PointersStd)->Apply(RecordArgs);
