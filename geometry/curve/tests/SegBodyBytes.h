#pragma once
// Stored segment bodies as byte lists, and a copy with bytes replaced at an
// offset, for the malformed-body tables of the segment kinds.

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Patched(const Bytes& body, size_t at, const Bytes& with)
{
    Bytes b = body;
    for (size_t i = 0; i < with.size(); ++i)
        b[at + i] = with[i];
    return b;
}
