// The scene bridge's object record at 10^6 triangles: published through a
// bridge (the record written into the mapped slot, the header updated, the
// event signalled) and parsed with the viewer's block copy, each beside a
// plain memory copy of the record's bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchRatio.h"
#include "bridge/AddObjLowSC.h"
#include "bridge/SceneBridge.h"
#include "bridge/ScenePayload.h"

namespace {

// Builds one large record and times two things with it: writing it through a process bridge, and
// parsing it back from the reader's view. Record() and Bridge() make their objects on first call,
// so the benchmarks share one record and one writer and reader pair. Each Ours benchmark has a
// Memcpy partner that reports its throughput over the same record size, and main pairs them by
// name.
constexpr int kTriangles = 1000000;

// A record of kTriangles triangles with their edges as line pairs, made once.
const AddObjLowSC& Record() {
    // The static holds a pointer that is not deleted, so the record stays valid for references
    // taken at any time, exit included.
    static AddObjLowSC* s_rec = [] {
        auto* r = new AddObjLowSC;
        r->tris.ReAllocMem(3 * kTriangles);
        r->colors.ReAllocMem(kTriangles);
        for (int t = 0; t < kTriangles; ++t) {
            // Integer remainder and quotient lay the triangles out one to a unit cell, 1000 to a
            // row: t = 2345 gives x = 345, y = 2.
            const float x = float(t % 1000), y = float(t / 1000);
            r->tris.Add(SceneTriVtx{x, y, 0, 0, 0, 1, {0, 0}}, 1);
            r->tris.Add(SceneTriVtx{x + 1, y, 0, 0, 0, 1, {0, 0}}, 1);
            r->tris.Add(SceneTriVtx{x, y + 1, 0, 0, 0, 1, {0, 0}}, 1);
            r->colors.Add(0xF0F0F0FFu, 1);
        }
        return r;
    }();
    return *s_rec;
}

// A bridge of the benchmark's own, removed at exit.
struct BenchBridge {
    BridgeNames names;
    ProcessBridge* writer;
    ProcessBridge* reader;
    BenchBridge() {
        // The process id keeps two runs at the same time from sharing names.
        const std::string stem = "/StavoraBench" + std::to_string(getpid());
        names = BridgeNames{stem + "_Header", stem + "_Buffer", stem + "_Mutex", stem + "_Event"};
        // Clears names left behind by an earlier process with the same id that ended without its
        // destructor.
        ProcessBridge::Unlink(names);
        writer = new ProcessBridge(names);
        reader = new ProcessBridge(names);
    }
    ~BenchBridge() {
        // Both ends go before the names are unlinked.
        delete reader;
        delete writer;
        ProcessBridge::Unlink(names);
    }
};

BenchBridge& Bridge() {
    static BenchBridge s_bridge;
    return s_bridge;
}

void Publish() {
    const AddObjLowSC& rec = Record();
    // The scope ends with this function, so whatever its destructor does counts in the publish
    // time.
    BridgeWriteScope scope(*Bridge().writer, rec.ByteSize());
    scope.Write(rec);
}

struct BlockSink : SceneObjectSink {
    SceneBlock block;
    std::ostringstream err;
    void AddObject(const SceneObjectView& obj) override { CopySceneBlock(block, obj, err); }
};

void BM_SceneRecordPublish_Ours(benchmark::State& state) {
    Publish();  // the slot's pages are mapped once
    for (auto _ : state) {
        Publish();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Record().ByteSize()));
}

void BM_SceneRecordPublish_Memcpy(benchmark::State& state) {
    const AddObjLowSC& rec = Record();
    std::vector<uint8_t> to(size_t(rec.ByteSize()));
    for (auto _ : state) {
        // With 3,000,000 vertices of 32 bytes, the colours start at 96 + 96,000,000 = 96,000,096
        // and end at 100,000,096, which must fit in ByteSize().
        std::memcpy(to.data() + 88, rec.tris.Data(), size_t(32) * uint64_t(rec.tris.Count()));
        std::memcpy(to.data() + 96 + 32 * uint64_t(rec.tris.Count()), rec.colors.Data(),
                    size_t(4) * uint64_t(rec.colors.Count()));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rec.ByteSize()));
}

void BM_SceneRecordParse_Ours(benchmark::State& state) {
    Publish();
    // The read is opened once and held until EndRead, so the loop parses the same view each time
    // and no waiting is timed.
    const BridgeRead got = Bridge().reader->BeginRead(1000);
    BlockSink sink;
    for (auto _ : state) {
        ParseScenePayload(got.view, got.length, sink, sink.err);
        benchmark::DoNotOptimize(sink.block.units.Data());
        benchmark::ClobberMemory();
    }
    Bridge().reader->EndRead();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(got.length));
}

void BM_SceneRecordParse_Memcpy(benchmark::State& state) {
    const AddObjLowSC& rec = Record();
    // Both buffers are filled here, so their pages are already touched when timing starts.
    std::vector<uint8_t> from(size_t(rec.ByteSize()), 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

BENCHMARK(BM_SceneRecordPublish_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRecordPublish_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRecordParse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRecordParse_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_SceneRecordPublish", "Memcpy", "memcpy", true},
                                           {"BM_SceneRecordParse", "Memcpy", "memcpy", true}});
}
