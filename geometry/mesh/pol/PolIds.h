#pragma once
// The identifiers with which polygon sets address the corners and edges of
// their faces.

#include <cstdint>

// A face and a corner position in it.
struct PPI {
    int32_t pol = -1;
    int32_t idx = -1;

    bool operator==(const PPI&) const = default;
};
static_assert(sizeof(PPI) == 8);

// A face edge: edge k runs from corner k to corner (k + 1) mod n.
struct PE {
    int32_t pol = -1;
    int32_t edge = -1;

    bool operator==(const PE&) const = default;
};
static_assert(sizeof(PE) == 8);
