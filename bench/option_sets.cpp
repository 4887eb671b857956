// Option sets: building a set from its table, a reset to defaults, and the
// staged import of a stored set (read into a scratch set, then taken over).

#include <benchmark/benchmark.h>

#include "data_structures/cell/cell.h"
#include "servers/table/CellClasses.h"
#include "options/building/RailingOpt.h"
#include "options/building/WindowOpt.h"

namespace {

void BM_CreateRailing(benchmark::State& state) {
    RegisterCellClasses();
    for (auto _ : state) {
        RailingOpt r;
        benchmark::DoNotOptimize(r.TagCount());
    }
}
BENCHMARK(BM_CreateRailing);

void BM_ResetWinDoor(benchmark::State& state) {
    RegisterCellClasses();
    WinDoorObjOpt w;
    for (auto _ : state) {
        w.DefaultTags();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResetWinDoor);

void BM_ImportWindowObj(benchmark::State& state) {
    RegisterCellClasses();
    WindowObjOpt src;
    MemBlock block;
    {
        MemBlockW w(block);
        src.Export(w);
    }
    WindowObjOpt dst;
    for (auto _ : state) {
        MemBlockR r(block);
        benchmark::DoNotOptimize(dst.Import(r, kCellDataVersion));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.GetSize()));
}
BENCHMARK(BM_ImportWindowObj);

}  // namespace
