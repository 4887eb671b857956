#pragma once
// The bytes a memory block holds, for byte-exact checks of stored forms.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "foundation/MemBlock.h"

namespace foundtest {

// Read back from the block's start; a read that fails fails the test.
inline std::vector<unsigned char> Bytes(const MemBlock& m) {
    std::vector<unsigned char> out(static_cast<size_t>(m.GetSize()));
    MemBlockR r(m);
    if (!out.empty()) {
        EXPECT_TRUE(r.ReadNextRaw(out.data(), out.size()));
    }
    return out;
}

}  // namespace foundtest
