// Writing and reading values through the block streams, against plain memcpy
// of the same bytes into and out of one contiguous buffer.

#include "foundation/MemBlock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Rec24  // a 24-byte record such as a 3D point
{
    double x, y, z;
};

template <class T>
std::vector<T> Values(size_t n) {
    std::vector<T> v(n);
    unsigned char* p = reinterpret_cast<unsigned char*>(v.data());
    for (size_t i = 0; i < n * sizeof(T); ++i)
        p[i] = static_cast<unsigned char>(i * 31 + 7);
    return v;
}

// One write per value into a fresh stream, then one read per value.
template <class T>
void BM_StreamValues(benchmark::State& state) {
    const size_t n = size_t(state.range(0)) / sizeof(T);
    const std::vector<T> in = Values<T>(n);
    std::vector<T> out(n);
    for (auto _ : state) {
        MemBlock s;
        MemBlockW w(s);
        for (size_t i = 0; i < n; ++i)
            w.WriteNextRaw(&in[i], sizeof(T));
        MemBlockR r(s);
        for (size_t i = 0; i < n; ++i)
            r.ReadNext(out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * n * sizeof(T)));
}

// The same value by value with memcpy into a buffer of the final size.
template <class T>
void BM_MemcpyValues(benchmark::State& state) {
    const size_t n = size_t(state.range(0)) / sizeof(T);
    const std::vector<T> in = Values<T>(n);
    std::vector<T> out(n);
    for (auto _ : state) {
        std::vector<unsigned char> buf(n * sizeof(T));
        unsigned char* p = buf.data();
        for (size_t i = 0; i < n; ++i, p += sizeof(T))
            std::memcpy(p, &in[i], sizeof(T));
        benchmark::ClobberMemory();
        p = buf.data();
        for (size_t i = 0; i < n; ++i, p += sizeof(T))
            std::memcpy(&out[i], p, sizeof(T));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * n * sizeof(T)));
}

// Whole arrays: one raw write and one raw read through the stream.
void BM_StreamBulk(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    const std::vector<unsigned char> in = Values<unsigned char>(bytes);
    std::vector<unsigned char> out(bytes);
    for (auto _ : state) {
        MemBlock s;
        MemBlockW w(s);
        w.WriteNextRaw(in.data(), bytes);
        MemBlockR r(s);
        r.ReadNextRaw(out.data(), bytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * bytes));
}

void BM_MemcpyBulk(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    const std::vector<unsigned char> in = Values<unsigned char>(bytes);
    std::vector<unsigned char> out(bytes);
    for (auto _ : state) {
        std::vector<unsigned char> buf(bytes);
        std::memcpy(buf.data(), in.data(), bytes);
        benchmark::ClobberMemory();
        std::memcpy(out.data(), buf.data(), bytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * bytes));
}

// Reading with the bytes left asked before every value, as the string and
// array readers do: must stay linear in the stream length.
void BM_StreamReadWithRestSize(benchmark::State& state) {
    const size_t n = size_t(state.range(0)) / sizeof(int32_t);
    MemBlock s;
    MemBlockW w(s);
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = int32_t(i);
        w.WriteNextRaw(&v, sizeof v);
    }
    for (auto _ : state) {
        MemBlockR r(s);
        int64_t sum = 0;
        int32_t v = 0;
        while (r.GetRestSize() >= sizeof v && r.ReadNext(v))
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n * sizeof(int32_t)));
}

#define STREAM_SIZES RangeMultiplier(16)->Range(1 << 10, 1 << 22)

BENCHMARK_TEMPLATE(BM_StreamValues, uint8_t)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_MemcpyValues, uint8_t)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_StreamValues, int32_t)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_MemcpyValues, int32_t)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_StreamValues, double)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_MemcpyValues, double)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_StreamValues, Rec24)->STREAM_SIZES;
BENCHMARK_TEMPLATE(BM_MemcpyValues, Rec24)->STREAM_SIZES;
BENCHMARK(BM_StreamBulk)->STREAM_SIZES;
BENCHMARK(BM_MemcpyBulk)->STREAM_SIZES;
BENCHMARK(BM_StreamReadWithRestSize)->STREAM_SIZES;

}  // namespace
