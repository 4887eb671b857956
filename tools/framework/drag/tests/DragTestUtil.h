#pragma once
// Shared pieces of the drag set tests: an element set that records what is
// written and removed (and can refuse writes), and source tables whose
// points stand for host points read unchanged.

#include <vector>

#include "geometry/base/Points.h"
#include "geometry/mesh/Elements.h"

namespace dragtest {

class RecElems : public Elements {
public:
    int refuse = 0;  // items each writer reports as not written
    int curs = 0, pols = 0, surfs = 0;
    std::vector<int> removed;

    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    int WriteCurs(const Container<Cur>& c, Points<double>&, const DynamicArray<int>*) override {
        curs += c.Count();
        return refuse;
    }
    int WritePolys(Container<Pol>& p, const PolMaps&, const DynamicArray<int>*) override {
        pols += p.Count();
        return refuse;
    }
    int WriteSurfaces(const Container<Surf>& s, Points<double>&) override {
        surfs += s.Count();
        return refuse;
    }
    void Remove(int e) override { removed.push_back(e); }
    using Elements::Remove;
};

// Every point becomes a host point read unchanged (state 0), as a tool's
// read leaves them.
inline void AsHostPnts(Points<double>& pts) {
    for (int k = 0; k < pts.Count(); ++k) {
        pts[k].state = e_PntState_Host;
        pts[k].srcIndex = k;
    }
}

}  // namespace dragtest
