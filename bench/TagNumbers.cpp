// Tag number texts: writing and reading the 6-bit text of polygon tags
// against the standard library's shortest decimal texts (std::to_chars,
// std::from_chars, one blank between values) on the same values. Two sets:
// a NURBS layer's typical values (counts, degrees, clamped knots, weights of
// 1, a few fractions) and arbitrary finite doubles.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "host/adapters/LwChunkString.h"

namespace {

// Times four pairs of writers and readers on two value sets that are built once and then only
// read. Each write benchmark refills one text per iteration. Each read benchmark writes its text
// before the timed loop, then parses it from the start in every iteration, taking ints before
// doubles because that is the order both writers use. The macro near the end turns the shared
// functions into separately named benchmarks, and main pairs those names for the ratios.
struct Values {
    std::vector<uint32_t> ints;
    std::vector<double> doubles;
};

// Per segment: a point count and a degree, then 8 knots and 4 weights.
Values Typical(int segments) {
    // The fixed seed gives the same engine sequence in every run, so timings of separate runs
    // cover the same work.
    std::mt19937_64 rng(120);
    Values v;
    for (int s = 0; s < segments; ++s) {
        // Counts run from 4 to 103 and degrees from 1 to 3, so these ints have at most three
        // decimal digits.
        v.ints.push_back(4 + uint32_t(rng() % 100));
        v.ints.push_back(1 + uint32_t(rng() % 3));
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
            v.doubles.push_back(k);
        // About one weight in four is a fraction from 0.2 up to 2, the others are exactly 1. With
        // 2000 segments the set holds 4000 ints and 24000 doubles.
        for (int i = 0; i < 4; ++i)
            v.doubles.push_back(rng() % 4 == 0 ? std::uniform_real_distribution<double>(0.2, 2)(rng) : 1.0);
    }
    return v;
}

Values Arbitrary(int n) {
    std::mt19937_64 rng(121);
    Values v;
    for (int i = 0; i < n; ++i) {
        v.ints.push_back(uint32_t(rng()));
        // Any 64-bit pattern may come up, so signs and exponents spread over the whole double
        // range and most values need many digits. Infinities and NaNs are drawn again, which
        // happens about once in 2048 draws.
        double x;
        do
            x = std::bit_cast<double>(uint64_t(rng()));
        while (!std::isfinite(x));
        v.doubles.push_back(x);
    }
    return v;
}

const Values& Set(int which) {
    // The first call builds both sets, whichever is asked for. The benchmarks therefore call Set
    // before their timed loops, and the references they hold stay valid.
    static const Values s_typical = Typical(2000);
    static const Values s_arbitrary = Arbitrary(10000);
    return which == 0 ? s_typical : s_arbitrary;
}

int64_t ValueCount(const Values& v) {
    return int64_t(v.ints.size() + v.doubles.size());
}

// Ints first, then doubles, in both forms: the same order of work.
void WriteOurs(LWChunkString& s, const Values& v) {
    s.Reset();
    for (uint32_t i : v.ints)
        s.ChunkWriteInt(i);
    for (double d : v.doubles)
        s.ChunkWriteDouble(d);
}

// Returns the characters used, counting the blank after the last value. The caller must size buf
// for the worst case, as the conversions' error codes are not looked at: a uint32_t takes up to 10
// characters and a shortest double up to 24, such as -2.2250738585072014e-308, plus one blank
// each.
size_t WriteStd(std::vector<char>& buf, const Values& v) {
    char* p = buf.data();
    char* end = buf.data() + buf.size();
    for (uint32_t i : v.ints) {
        p = std::to_chars(p, end, i).ptr;
        *p++ = ' ';
    }
    for (double d : v.doubles) {
        p = std::to_chars(p, end, d).ptr;
        *p++ = ' ';
    }
    return size_t(p - buf.data());
}

void TagNumbersWrite_Ours(benchmark::State& st, int which) {
    const Values& v = Set(which);
    LWChunkString s;
    for (auto _ : st) {
        WriteOurs(s, v);
        benchmark::DoNotOptimize(s.Data());
    }
    // Counting values rather than passes makes the reported rate values per second, comparable
    // between the two forms.
    st.SetItemsProcessed(st.iterations() * ValueCount(v));
    st.counters["chars"] = double(s.Length());
}

void TagNumbersWrite_ToChars(benchmark::State& st, int which) {
    const Values& v = Set(which);
    // 32 characters a value cover the longest text of 24 and its blank.
    std::vector<char> buf(size_t(ValueCount(v)) * 32);
    size_t n = 0;
    for (auto _ : st) {
        n = WriteStd(buf, v);
        benchmark::DoNotOptimize(buf.data());
    }
    st.SetItemsProcessed(st.iterations() * ValueCount(v));
    st.counters["chars"] = double(n);
}

void TagNumbersRead_Ours(benchmark::State& st, int which) {
    const Values& v = Set(which);
    LWChunkString s;
    WriteOurs(s, v);
    for (auto _ : st) {
        // Every iteration reads the same text, so the read position has to go back to the start.
        s.pos = 0;
        uint64_t sum = 0;
        double dsum = 0;
        for (size_t k = 0; k < v.ints.size(); ++k) {
            int i = 0;
            if (!s.ChunkReadInt(i))
                st.SkipWithError("int read failed");
            // The int comes back signed while the set uses all 32 bits: a value read as -1 counts
            // as 4294967295, as it does in the from_chars sum.
            sum += uint32_t(i);
        }
        for (size_t k = 0; k < v.doubles.size(); ++k) {
            double d = 0;
            if (!s.ChunkReadDouble(d))
                st.SkipWithError("double read failed");
            dsum += d;
        }
        // The sums are there only to keep the parsed values in use. With arbitrary doubles dsum
        // may overflow to infinity, which does not matter here.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(dsum);
    }
    st.SetItemsProcessed(st.iterations() * ValueCount(v));
}

void TagNumbersRead_FromChars(benchmark::State& st, int which) {
    const Values& v = Set(which);
    std::vector<char> buf(size_t(ValueCount(v)) * 32);
    const size_t n = WriteStd(buf, v);
    for (auto _ : st) {
        const char* p = buf.data();
        // The end is that of the written text, not of the larger buffer.
        const char* end = buf.data() + n;
        uint64_t sum = 0;
        double dsum = 0;
        for (size_t k = 0; k < v.ints.size(); ++k) {
            uint32_t i = 0;
            const auto r = std::from_chars(p, end, i);
            if (r.ec != std::errc())
                st.SkipWithError("int read failed");
            // std::from_chars does not skip leading blanks, so the step past the separator is
            // needed before the next value. After the last value p equals end.
            p = r.ptr + 1;
            sum += i;
        }
        for (size_t k = 0; k < v.doubles.size(); ++k) {
            double d = 0;
            const auto r = std::from_chars(p, end, d);
            if (r.ec != std::errc())
                st.SkipWithError("double read failed");
            p = r.ptr + 1;
            dsum += d;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(dsum);
    }
    st.SetItemsProcessed(st.iterations() * ValueCount(v));
}

// Ratio rows pair names exactly, so each set has its own names.
#define STAVORA_TAG_BENCH(Name, which)                               \
    void BM_TagNumbersWrite##Name##_Ours(benchmark::State& st) {     \
        TagNumbersWrite_Ours(st, which);                             \
    }                                                                \
    void BM_TagNumbersWrite##Name##_ToChars(benchmark::State& st) {  \
        TagNumbersWrite_ToChars(st, which);                          \
    }                                                                \
    void BM_TagNumbersRead##Name##_Ours(benchmark::State& st) {      \
        TagNumbersRead_Ours(st, which);                              \
    }                                                                \
    void BM_TagNumbersRead##Name##_FromChars(benchmark::State& st) { \
        TagNumbersRead_FromChars(st, which);                         \
    }                                                                \
    BENCHMARK(BM_TagNumbersWrite##Name##_Ours);                      \
    BENCHMARK(BM_TagNumbersWrite##Name##_ToChars);                   \
    BENCHMARK(BM_TagNumbersRead##Name##_Ours);                       \
    BENCHMARK(BM_TagNumbersRead##Name##_FromChars);

// The second argument is the one Set takes: 0 for the typical values, anything else for the
// arbitrary ones. Each use defines and registers four benchmarks, for example
// BM_TagNumbersWriteTypical_Ours.
STAVORA_TAG_BENCH(Typical, 0)
STAVORA_TAG_BENCH(Arbitrary, 1)
#undef STAVORA_TAG_BENCH

}  // namespace

int main(int argc, char** argv) {
    // Each row gives the name before the underscore, then the suffix of the counterpart to _Ours,
    // so a renamed benchmark must be renamed here too.
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_TagNumbersWriteTypical", "ToChars", "to_chars", true},
                                           {"BM_TagNumbersReadTypical", "FromChars", "from_chars", true},
                                           {"BM_TagNumbersWriteArbitrary", "ToChars", "to_chars", true},
                                           {"BM_TagNumbersReadArbitrary", "FromChars", "from_chars", true}});
}
