#pragma once
// Stored bodies and records as byte lists: a memory block's bytes, a
// little-endian builder of expected records, and a copy with bytes replaced
// at an offset for the malformed-body tables.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/MemBlock.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Patched(const Bytes& body, size_t at, const Bytes& with) {
    Bytes b = body;
    for (size_t i = 0; i < with.size(); ++i)
        b[at + i] = with[i];
    return b;
}

inline Bytes ToBytes(const MemBlock& m) {
    Bytes v(size_t(m.GetSize()));
    MemBlockR r(m);
    if (!v.empty())
        r.ReadNextRaw(v.data(), v.size());
    return v;
}

// The stored bytes of a record (anything with Export/Import over memory
// blocks), and reading such bytes back into one.
template <class E>
Bytes RecordBytes(const E& e) {
    MemBlock blk;
    MemBlockW w(blk);
    EXPECT_TRUE(e.Export(w));
    return ToBytes(blk);
}
template <class E>
bool ReadRecordBytes(E& e, const Bytes& b, double version) {
    MemBlock blk(b.data(), b.size());
    MemBlockR r(blk);
    return e.Import(r, version);
}

// Little-endian builder of expected bytes.
struct Put {
    Bytes b;
    template <class V>
    Put& v(V x) {
        uint8_t c[sizeof(V)];
        std::memcpy(c, &x, sizeof(V));
        b.insert(b.end(), c, c + sizeof(V));
        return *this;
    }
    Put& i32(int32_t x) { return v(x); }
    Put& f64(double x) { return v(x); }
};
