// Links, scratch buffers and the hash table against their standard
// counterparts: weak link copies, per-thread buffer access, inserts and
// lookups keyed by addresses.

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/HashContainer.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"

namespace {

// Times three pairs of loops, each doing one job with an in-house class and then with its standard
// counterpart. Both halves of a pair are registered at the end with the same sizes, so their rows
// can be read side by side. Whatever a loop body declares is built and destroyed inside the timed
// region, so the cost of setup and release counts on both sides.
struct Target {
    Target() = default;
    // Starts a master link of its own for the new object instead of copying the source's; value is
    // not listed, so a copy gets 1 whatever the source held.
    Target(const Target&) : m_this(kThisLink, this) {}
    const SMaster<Target>* ThisSLC() const { return &m_this; }
    SMaster<Target> m_this{kThisLink, this};
    int value = 1;
};

void BM_WeakLinkCopyRead(benchmark::State& st) {
    Target t;
    for (auto _ : st) {
        SSlave<Target> l(t);
        // Read through a local: handed the member itself, g++ 12 at -O3
        // takes the asm barrier for an access outside an empty array.
        int v = l.Get()->value;
        benchmark::DoNotOptimize(v);
    }
}

void BM_StdWeakPtrLockRead(benchmark::State& st) {
    auto sp = std::make_shared<Target>();
    for (auto _ : st) {
        std::weak_ptr<Target> w(sp);
        // The lock cannot come back empty, as sp owns the target for the whole run.
        auto locked = w.lock();
        benchmark::DoNotOptimize(locked->value);
    }
}

struct Kernel {
    SMBUFF_SCOPE_SL(TBuff_GetScopeSL, DynamicArray<double>)
};

void BM_ScratchBufferFill(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        // sl has to outlive b, which is only a reference into it.
        auto sl = Kernel::TBuff_GetScopeSL();
        DynamicArray<double>& b = sl->buff;
        b.Reset();
        for (int i = 0; i < n; ++i)
            b.Add(i, n);
        benchmark::DoNotOptimize(b.data);
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_LocalVectorFill(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        std::vector<double> b;
        b.reserve(n);
        for (int i = 0; i < n; ++i)
            b.push_back(i);
        benchmark::DoNotOptimize(b.data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

using Key = HashKeySimple<const void*, unsigned long long>;

void BM_HashContainerInsertFind(benchmark::State& st) {
    const int n = int(st.range(0));
    // Never resized after this, so the element addresses used as keys stay distinct and valid.
    std::vector<int> cells(n);
    for (auto _ : st) {
        HashContainer<Key, int, 75> t(64);
        for (int i = 0; i < n; ++i)
            t.Move(new Pair<Key, int>(Key(&cells[i]), i), 1);
        long sum = 0;
        // The lookup result is used unchecked because the loop above inserted every key; for n =
        // 1000 the sum is 499500.
        for (int i = 0; i < n; ++i)
            sum += t.GetPair(t.FindInternal(Key(&cells[i])))->second;
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_UnorderedMapInsertFind(benchmark::State& st) {
    const int n = int(st.range(0));
    std::vector<int> cells(n);
    for (auto _ : st) {
        // 64 buckets are far fewer than n, so rehashing during the inserts is part of the measured
        // time.
        std::unordered_map<const void*, int> t(64);
        for (int i = 0; i < n; ++i)
            t.emplace(&cells[i], i);
        long sum = 0;
        for (int i = 0; i < n; ++i)
            sum += t.find(&cells[i])->second;
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * n);
}

}  // namespace

BENCHMARK(BM_WeakLinkCopyRead);
BENCHMARK(BM_StdWeakPtrLockRead);
BENCHMARK(BM_ScratchBufferFill)->Arg(64)->Arg(4096);
BENCHMARK(BM_LocalVectorFill)->Arg(64)->Arg(4096);
BENCHMARK(BM_HashContainerInsertFind)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UnorderedMapInsertFind)->Arg(1000)->Arg(100000);
