#pragma once
// The identifiers with which the surface elements of a polygon set address
// their loops, edges and points: an edge with a direction word, an edge
// point, an edge parameter and a loop point.

#include <cstdint>

// An edge of a surface element with an orientation or reversal word.
struct SIEO {
    int32_t elem = -1;
    int32_t loop = -1;
    int32_t edge = -1;
    int32_t orient = -1;

    bool operator==(const SIEO&) const = default;
};
static_assert(sizeof(SIEO) == 16);

// A point of a surface element's edge: element, loop, edge and the point's
// position along the edge (-1 when the point lies on no edge).
struct SIEP {
    int32_t elem = -1;
    int32_t loop = -1;
    int32_t edge = -1;
    int32_t pnt = -1;

    bool operator==(const SIEP&) const = default;
};
static_assert(sizeof(SIEP) == 16);

// A parameter t on edge edge of loop loop.
struct IhEdgT {
    int32_t loop = 0;
    int32_t edge = 0;
    double t = 0;
};
static_assert(sizeof(IhEdgT) == 16);

// Loop loop and an index within it (an edge or a point, as the user says).
struct IhPntI {
    int32_t loop = 0;
    int32_t index = 0;

    bool operator==(const IhPntI&) const = default;
};
