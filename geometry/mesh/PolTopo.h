#pragma once
// Per stored point, the polygons of a polygon set that use it, in the order
// they were recorded. Holds what the surface kernel reads so far: the
// incidence lists and the polygon shared by a list of points.

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"

class PolTopo {
public:
    DynamicArray2D<int> incid;  // row: point index; items: polygon indices

    void AddPolIncid(int pnt, int pol) {
        if (pnt >= 0)
            incid.Add(pnt, pol, 4, 64);
    }
    // Polygons at a point; 0 for a point without any or outside the table.
    int PolCount(int pnt) const { return pnt >= 0 && pnt < incid.RowCount() ? incid.Count(pnt) : 0; }
    bool IsPolIncid(int pnt, int pol) const {
        for (int i = 0, n = PolCount(pnt); i < n; ++i)
            if (incid.Item(pnt, i) == pol)
                return true;
        return false;
    }

    // The first polygon, in the first point's incidence order, that uses
    // every listed point; -1 for an empty list or when none does.
    int FindNPntSharedPol(const DynamicArray<int>& pnts) const {
        if (pnts.Count() == 0)
            return -1;
        const int n0 = PolCount(pnts[0]);
        DynamicArray<int> cand;
        cand.ReAllocMem(n0);
        for (int i = 0; i < n0; ++i)
            cand.Add(incid.Item(pnts[0], i), n0);
        for (int k = 1; k < pnts.Count() && cand.Count() > 0; ++k)
            for (int c = cand.Count() - 1; c >= 0; --c)
                if (!IsPolIncid(pnts[k], cand[c])) {
                    cand[c] = cand[cand.Count() - 1];
                    cand.ReAlloc(cand.Count() - 1);
                }
        return cand.Count() > 0 ? cand[0] : -1;
    }
};
