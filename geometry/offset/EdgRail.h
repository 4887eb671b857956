#pragma once
// One rail segment of a rounded edge: which output edge it bounds and, per
// end (0 start, 1 end), where it stands against the edge, with the corner
// points a round patch spans from it.

#include <cstdint>
#include <limits>

#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"

struct EdgRail {
    using V3 = Vec3<double>;

    // flags: the data of each end is set.
    static constexpr uint32_t kStartSet = 1u << 1;
    static constexpr uint32_t kEndSet = 1u << 2;
    // rel: where the rail's end stands against the edge's end.
    static constexpr int32_t kRelUnset = -1;
    static constexpr int32_t kRelBehind = 0;
    static constexpr int32_t kRelBeyond = 1;
    static constexpr int32_t kRelLevel = 3;

    static V3 Unset() { return V3(std::numeric_limits<double>::max(), 0, 0); }
    // A position that was set and is finite.
    static bool IsSet(const V3& p) { return p.x != std::numeric_limits<double>::max() && p.IsFinite(); }

    int32_t segI = -1;                 // index in the edge's rail list
    SurfEtp etp{-1, -1, -1, -1};       // output element's edge the rail bounds
    int32_t elemType = -1;             // output element's type code
    uint8_t onFlat = 0;                // 1: made by a flat offset record, 0: a grid record
    uint32_t flags = 0;                // kStartSet, kEndSet
    int32_t rel[2] = {-1, -1};         // kRel* per end
    V3 pnt[2] = {Unset(), Unset()};    // the rail's end points
    V3 foot[2] = {Unset(), Unset()};   // their feet on the edge
    V3 cross[2] = {Unset(), Unset()};  // cross projections
    double crossT[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    int32_t useCross[2] = {-1, -1};  // -1 unset, 0 no, 1 yes

    // Corner points of the round at end e of the edge seg between the right
    // rail r and the left rail l: a from r, c from l (their cross projection
    // where they use it, else their end point), b between them on the edge
    // (seg's end control point when either rail declines the cross).
    static void CalcCorn(V3& a, V3& b, V3& c, const EdgRail& r, const EdgRail& l, const BaseSeg<double>& seg,
                         int e);
};
