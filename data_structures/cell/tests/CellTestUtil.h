/*
 * Turns cells into flat byte vectors and back, so that tests can compare stored forms byte by
 * byte. ExportBytes writes a cell into a memory block and StreamBytes flattens it; ImportBytes
 * feeds bytes, often ones made with ByteBuilder, to a cell's Import. The fixture registers the
 * cell classes before each test, which creating and cloning by key rely on.
 */
#pragma once
// Shared helpers of the cell tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data_structures/cell/cell.h"
#include "foundation/MemBlock.h"
#include "servers/table/CellClasses.h"

// Every test registers the classes first, as start-up does; repeating it
// changes nothing.
class CellTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCellClasses(); }
};

inline std::vector<unsigned char> StreamBytes(const MemBlock& m) {
    std::vector<unsigned char> out(static_cast<size_t>(m.GetSize()));
    MemBlockR r(m);
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

inline std::vector<unsigned char> ExportBytes(const Cell& c) {
    MemBlock m;
    MemBlockW w(m);
    // The check is not fatal: after a failed export the bytes written up to then are still
    // returned.
    EXPECT_TRUE(c.Export(w));
    return StreamBytes(m);
}

// Little byte builder for hand-made fixtures.
struct ByteBuilder {
    std::vector<unsigned char> b;
    template <class T>
    ByteBuilder& Raw(T v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        b.insert(b.end(), p, p + sizeof(T));
        return *this;
    }
    ByteBuilder& I32(int32_t v) { return Raw(v); }
    ByteBuilder& U64(uint64_t v) { return Raw(v); }
    ByteBuilder& U8(uint8_t v) { return Raw(v); }
    ByteBuilder& Text(const char* s) {
        const int32_t n = int32_t(std::strlen(s));
        // The length counts characters, not bytes: "1.0" takes 4 + 3 * 2 = 10 bytes.
        I32(n);
        for (int i = 0; i < n; ++i)
            Raw(int16_t(static_cast<signed char>(s[i])));
        return *this;
    }
    ByteBuilder& Append(const std::vector<unsigned char>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // A whole tag record: name, key, size, version text, data, end marker.
    ByteBuilder& Record(const char* name, uint64_t key, const char* version,
                        const std::vector<unsigned char>& data) {
        ByteBuilder payload;
        payload.Text(version).Append(data).U8(0);
        // The size covers the version text, the data and the end marker, but not the name or key.
        Text(name).U64(key).U64(payload.b.size());
        return Append(payload.b);
    }
};

inline bool ImportBytes(Cell& c, const std::vector<unsigned char>& bytes, double version,
                        uint64_t* left = nullptr) {
    MemBlock m(bytes.data(), bytes.size());
    MemBlockR r(m);
    const bool ok = c.Import(r, version);
    if (left)
        *left = r.GetRestSize();
    return ok;
}
