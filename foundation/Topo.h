#pragma once
// The small identifiers with which element positions and edges are addressed.

#include <cstdint>

// A point position of an element: element, loop (0 the outline, 1 and up
// the holes), edge within the loop, position along the edge, grid indices u
// and v, and the point-table index when known.
struct PntTopo {
    int32_t elem = -1;
    int32_t loop = 0;
    int32_t edge = 0;
    int32_t pnt = 0;
    int32_t u = 0;
    int32_t v = 0;
    int32_t point = -1;

    bool operator==(const PntTopo&) const = default;
};
static_assert(sizeof(PntTopo) == 28);

// An element corner at a point, in a list of the corners around that point
// linked anticlockwise: the corner's position, its point, its own index in
// the list, the previous and the next corner (-1 at the ends of an open
// fan) and its index in the corner table.
struct PtIPntTopo {
    PntTopo pt;
    int32_t point = -1;
    int32_t self = -1;
    int32_t prev = -1;
    int32_t next = -1;
    int32_t corner = -1;
};

// An edge of an element.
struct EdgTopo {
    int32_t elem;
    int32_t loop;
    int32_t edge;

    bool operator==(const EdgTopo&) const = default;
};
static_assert(sizeof(EdgTopo) == 12);

// A knot of an edge: the edge, an axis word (-1 on curves, 0 or 1 for a
// surface's u or v), the knot index (negative: use t) and its parameter.
struct KnotTopo {
    EdgTopo etp{-1, 0, 0};
    int32_t axis = -1;
    int32_t knot = -1;
    double t = 0;
};
static_assert(sizeof(KnotTopo) == 32);

// An edge taken in a direction: orient -1 as stored, else an orientation
// value; the first three words are those of EdgTopo.
struct SurfEtp {
    int32_t elem;
    int32_t loop;
    int32_t edge;
    int32_t orient;

    bool operator==(const SurfEtp&) const = default;
};
static_assert(sizeof(SurfEtp) == 16);

// An edge id taken from a directed edge id: its first three words.
inline void ArrayItemConvert(EdgTopo& dst, const SurfEtp& src) {
    dst = EdgTopo{src.elem, src.loop, src.edge};
}

// An edge id with a parameter along the edge. The four bytes between the id
// and the parameter are an explicit field so that stored records never carry
// uninitialised memory.
template <class T>
struct EdgTopoT {
    EdgTopo etp{-1, 0, 0};
    int32_t unused = 0;
    T t = T(0);
};
static_assert(sizeof(EdgTopoT<double>) == 24);
