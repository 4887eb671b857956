#pragma once
// Checks of a stored record's reader against damaged data, for any class
// with Export and Import over memory blocks: every truncation is refused and
// leaves the target as it was; random byte damage never crashes, a refused
// read leaves the target unchanged, and an accepted one writes bytes that
// read back to the same bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/MemBlock.h"

namespace storedcell {

using Bytes = std::vector<uint8_t>;

template <class R>
Bytes Write(const R& r) {
    MemBlock blk;
    MemBlockW w(blk);
    EXPECT_TRUE(r.Export(w));
    Bytes v(size_t(blk.GetSize()));
    MemBlockR in(blk);
    if (!v.empty())
        in.ReadNextRaw(v.data(), v.size());
    return v;
}

template <class R>
bool Read(R& r, const Bytes& b, double version) {
    MemBlock blk(b.data(), b.size());
    MemBlockR in(blk);
    return r.Import(in, version);
}

// fill(r) gives r the content the damaged data is read over; it must also
// be what the intact bytes hold.
template <class R, class F>
void ExpectTruncationsRefused(F fill, double version) {
    R full;
    fill(full);
    const Bytes bytes = Write(full);
    for (size_t len = 0; len < bytes.size(); ++len) {
        R r;
        fill(r);
        EXPECT_FALSE(Read(r, Bytes(bytes.begin(), bytes.begin() + long(len)), version)) << "cut at " << len;
        EXPECT_EQ(Write(r), bytes) << "changed by a read cut at " << len;
    }
    R back;
    ASSERT_TRUE(Read(back, bytes, version));
    EXPECT_EQ(Write(back), bytes);
}

template <class R, class F>
void ExpectDamageHandled(F fill, double version, uint32_t seed, int rounds) {
    R full;
    fill(full);
    const Bytes bytes = Write(full);
    if (bytes.empty())
        return;
    std::mt19937 rng(seed);
    for (int k = 0; k < rounds; ++k) {
        Bytes b = bytes;
        const int hits = 1 + int(rng() % 4);
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng() % b.size();
            const uint8_t v = uint8_t(rng());
            b[at] = v;
        }
        R r;
        fill(r);
        if (!Read(r, b, version)) {
            EXPECT_EQ(Write(r), bytes) << "a refused read changed the target, round " << k;
            continue;
        }
        const Bytes again = Write(r);
        R twice;
        ASSERT_TRUE(Read(twice, again, version)) << "round " << k;
        EXPECT_EQ(Write(twice), again) << "round " << k;
    }
}

}  // namespace storedcell
