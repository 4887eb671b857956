#pragma once
// What the add-to-library tool does with its picks: the thirteen marking
// processes (one on at a time) and the mouse-up that completes the one on,
// storing its result in a Shape3dSettings. Kept apart from the tool's
// handles and buttons so the marks can be checked alone.

#include "foundation/CSys.h"
#include "library/Shape3dSettings.h"

// The process and option tags of the tool after the base tool's fifteen.
enum AddLibTag : int {
    kAlBase = 15,
    kAlInt,
    kAlIntAxis,
    kAlIntClr,
    kAlPivot,
    kAlPivot2,
    kAlPivotClr,
    kAlDirUp,
    kAlDirStraight,
    kAlDirDown,
    kAlStartEnd,
    kAlBottom,
    kAlPattern,
    kAlCentAxis,
    kAlToolRect,
    kAlHole,
    kAlHoleRectLine,
    kAlTagEnd
};
inline constexpr int kAddLibTagCount = kAlTagEnd - kAlBase;

// The thirteen process tags in the order the exclusive refresh visits them:
// the first switched on since the last refresh stays on.
inline constexpr int kAddLibProcesses[] = {kAlInt,         kAlBase,     kAlPivot,    kAlPivot2, kAlDirUp,
                                           kAlDirStraight, kAlDirDown,  kAlStartEnd, kAlBottom, kAlPattern,
                                           kAlCentAxis,    kAlToolRect, kAlHole};

struct AddLibMarks {
    // Tag values 15 to 31, indexed by tag - kAlBase.
    int tags[kAddLibTagCount] = {};

    int& Tag(int t) { return tags[t - kAlBase]; }
    int Tag(int t) const { return tags[t - kAlBase]; }
    bool AnyProcess() const;
    void ResetProcesses();
    // changed[i] tells whether tag kAlBase + i changed since the last
    // refresh: the first process of kAddLibProcesses switched on stays, every
    // other process goes off.
    void KeepOneProcess(const bool* changed);
};

// The picks a mouse-up completes: phase 2 has A, phase 3 A and B.
struct AddLibPicks {
    int phase = 1;
    Vec3<double> a, b;
    // Set when the picks were used: the tool deletes its handles and goes
    // back to phase 1.
    bool consumed = false;
};

// The parameter of p along the axis v of a frame at o: 0 for a zero axis.
double AxisParam(const Vec3<double>& p, const Vec3<double>& o, const Vec3<double>& v);

// The mouse-up steps, in their order, over the tool frame f, the work UCS
// (origin u, normal n), the library kind and the sub-type; intervals not
// longer than thresh are dropped. Steps whose picks are missing do nothing.
void CompleteAddLibProcess(AddLibMarks& marks, AddLibPicks& picks, Shape3dSettings& set,
                           const CSys<double>& f, const Vec3<double>& u, const Vec3<double>& n, int kind,
                           int subtype, double thresh);
