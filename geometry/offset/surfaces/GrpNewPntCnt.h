#pragma once
// The new-point counter of the smart edge operations, with a group per new
// point: points of one group become one point. The least form the shared
// edges need; the edge tools complete it.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"

class GrpNewPntCnt : public NewPntCnt {
public:
    DynamicArray<int32_t> groups;  // group of every new point handed out

    void Reset() override {
        NewPntCnt::Reset();
        groups.Reset();
    }
    // The next new point, in a group of its own.
    int32_t TakeGrp() {
        const int32_t p = Take();
        Fit(p);
        return p;
    }
    // Group of new point p (p itself when it has none); -1 for negative p.
    int32_t Group(int32_t p) const {
        if (p < 0)
            return -1;
        return p < groups.Count() ? groups[p] : p;
    }
    // Every point of b's group joins a's group; nothing when either is
    // negative.
    void MergeGroups(int32_t a, int32_t b) {
        if (a < 0 || b < 0)
            return;
        Fit(a > b ? a : b);
        const int32_t ga = groups[a], gb = groups[b];
        if (ga == gb)
            return;
        for (int i = 0; i < groups.Count(); ++i)
            if (groups[i] == gb)
                groups[i] = ga;
    }

private:
    // Points up to p have a group entry (their own).
    void Fit(int32_t p) {
        const int old = groups.Count();
        if (p < old)
            return;
        groups.ReAlloc(p + 1);
        for (int i = old; i <= p; ++i)
            groups[i] = i;
    }
};
