#pragma once
// Branch records of the region loops a set of edges encloses: the source
// edges (SrcBranch) and their places in a walked loop (LoopBranch).

#include <cstdint>

#include "foundation/ObjectArray.h"
#include "foundation/Topo.h"

// Bits of SrcBranch::flags.
enum f_SrcBranch : int32_t {
    f_SrcBranch_Scratch = 0x1,   // a loop branch of this edge is a scratch
    f_SrcBranch_OnAcw = 0x2,     // the edge lies on an anticlockwise loop
    f_SrcBranch_OnCw = 0x4,      // the edge lies on a clockwise loop
    f_SrcBranch_Parallel = 0x8,  // part of a parallel run
};

// Bits of LoopBranch::loopFlags.
enum f_LoopBranch : int32_t {
    f_LoopBranch_Scratch = 0x1,       // runs out and back along a dangling chain with its twin
    f_LoopBranch_ParallelPrev = 0x2,  // parallel to the previous branch
    f_LoopBranch_ParallelNext = 0x4,  // parallel to the next branch
    f_LoopBranch_Parallel = 0x8,      // in a parallel run shared by loops of both orientations
};

// One source edge.
template <class T>
struct SrcBranch {
    int32_t index = -1;        // position in the source's edge list
    EdgTopo edge{-1, -1, -1};  // element, loop, edge
    int32_t reversed = 0;      // 0
    uint8_t closed = 0;        // the edge is closed on itself
    T length = T(0);           // iso length of the edge
    int32_t pntCount = 0;      // points of the edge
    int32_t startPnt = -1;     // point of the first position; -1 for closed edges
    int32_t startCorn = -1;    // its corner index
    int32_t endPnt = -1;       // the same for the last position
    int32_t endCorn = -1;
    int32_t flags = 0;   // f_SrcBranch bits
    int32_t group = -1;  // loop group that uses the branch
};

// A source edge as walked in one loop: start and end are swapped when it is
// walked backwards, which reversed says (e_FwdRev, 1 backwards).
template <class T>
struct LoopBranch {
    int32_t index = -1;  // the SrcBranch
    EdgTopo edge{-1, -1, -1};
    e_FwdRev reversed{};
    uint8_t closed = 0;
    T length = T(0);
    int32_t pntCount = 0;
    int32_t startPnt = -1;
    int32_t startCorn = -1;
    int32_t endPnt = -1;
    int32_t endCorn = -1;
    int32_t loopFlags = 0;  // f_LoopBranch bits
};
