// CRC-64/WE throughput, and loading a chunked cell file against a plain read
// of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "data_structures/cell/ChunkFile.h"
#include "servers/table/CellClasses.h"
#include "data_structures/cell/Crc64.h"
#include "data_structures/cell/ValueCells.h"

namespace {

// A xorshift generator with a fixed start, so each run gets the same bytes. The start must not be
// zero, because shifts and xors would then yield zeros for ever. The low byte of each state is
// kept.
std::vector<unsigned char> Noise(size_t n) {
    std::vector<unsigned char> v(n);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        v[i] = static_cast<unsigned char>(x);
    }
    return v;
}

void BM_Crc64(benchmark::State& state) {
    const auto data = Noise(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc64We(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc64)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

// One file of one chunk with n data bytes, removed when the benchmark ends.
class ChunkFileFixture {
public:
    // The chunk's data is filled through the writer before the save. ok takes the result of
    // SaveChunks, and both file benchmarks test it before their loop.
    explicit ChunkFileFixture(int64_t n) {
        RegisterCellClasses();
        char tmpl[] = "/tmp/chunkbenchXXXXXX";
        // mkstemp writes the chosen name into tmpl, which is why that is a writable array. Just
        // the name is needed, so the descriptor is closed at once.
        const int fd = mkstemp(tmpl);
        if (fd >= 0)
            close(fd);
        path = tmpl;
        Container<Chunk> list;
        auto* c = new Chunk(IntCell::kCellKey, DynamicString<char>("2025.2031"), 0, 0);
        const auto data = Noise(size_t(n));
        MemBlockW w(c->data);
        w.WriteNextRaw(data.data(), data.size());
        list.Add(c, 1);
        HddGate g(DynamicString<char>(path.c_str()));
        ok = g.SaveChunks(list);
    }
    // Also runs when a benchmark leaves early. Don't copy a fixture: the first copy to go would
    // remove the file under the other.
    ~ChunkFileFixture() { std::remove(path.c_str()); }

    std::string path;
    bool ok = false;
};

void BM_LoadChunks(benchmark::State& state) {
    ChunkFileFixture f(state.range(0));
    if (!f.ok) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        // The list and the gate are new each round, so a load starts empty, and freeing the chunk
        // is timed with it.
        Container<Chunk> list;
        HddGate g(DynamicString<char>(f.path.c_str()));
        if (!g.LoadChunks(list)) {
            state.SkipWithError("load failed");
            // After SkipWithError the loop has to be left by hand, as the library does not end it.
            break;
        }
        benchmark::DoNotOptimize(list.count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadChunks)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

// The same file read whole with the C library into one buffer.
void BM_PlainRead(benchmark::State& state) {
    ChunkFileFixture f(state.range(0));
    if (!f.ok) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // Kept across rounds, so that after the first round resize allocates nothing.
    std::vector<unsigned char> buf;
    for (auto _ : state) {
        FILE* file = std::fopen(f.path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("open failed");
            break;
        }
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        // Without this seek back, fread would start at the end and read nothing.
        std::fseek(file, 0, SEEK_SET);
        buf.resize(size_t(size));
        const size_t got = std::fread(buf.data(), 1, buf.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buf.data());
    }
    // Counts the chunk's data bytes, as BM_LoadChunks does, and not the slightly different file
    // size, so the two rates share one base.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainRead)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

}  // namespace
