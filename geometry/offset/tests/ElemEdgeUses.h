#pragma once
// How often each edge of an element list is used, keyed by its end points
// (model points and an operation's new points numbered apart): a closed
// output uses every edge exactly twice. Free of the test framework so that
// the benchmarks check their output with it too.

#include <map>
#include <utility>

#include "geometry/curve/Element.h"

namespace elemedges {

// One key for a model point and a new point; -1 without a point.
inline int PointKey(const PRef<double>& r) {
    if (r.pnt < 0)
        return -1;
    return 2 * r.pnt + (r.state == e_PRefState_NewPnt ? 1 : 0);
}

struct Uses {
    std::map<std::pair<int, int>, int> edges;  // by the two keys, smaller first
    int pointless = 0;                         // edge ends without a point
};

// Null slots are skipped; edges from a point to itself are not counted.
inline Uses CountUses(const Container<Element<double>>& out) {
    Uses u;
    for (int i = 0; i < out.Count(); ++i) {
        const Element<double>* el = out[i];
        if (el == nullptr)
            continue;
        for (int l = 0; l < el->IhCount(); ++l)
            for (int k = 0; k < el->EdgCount(l); ++k) {
                const EdgTopo et{i, l, k};
                const int a = PointKey(el->PC(el->EdgPT(et, 0)));
                const int z = PointKey(el->EtpEndP(et));
                if (a < 0 || z < 0)
                    ++u.pointless;
                else if (a != z)
                    ++u.edges[{a < z ? a : z, a < z ? z : a}];
            }
    }
    return u;
}

}  // namespace elemedges
