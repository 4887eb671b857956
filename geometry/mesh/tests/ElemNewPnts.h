#pragma once
// The new-point numbers a division leaves in a set of elements, for the
// face and island division tests.

#include <set>

#include "foundation/Container.h"
#include "geometry/curve/Element.h"

namespace elemtest {

// New-point numbers (state 3) at the edge starts of a set of elements.
inline std::set<int> NewPnts(const Container<Element<double>>& e) {
    std::set<int> s;
    for (const Element<double>* p : e)
        for (int l = 0; l < p->IhCount(); ++l)
            for (int k = 0; k < p->EdgCount(l); ++k) {
                const PRef<double>& r = p->PC(p->EdgPT(EdgTopo{p->elemIndex, l, k}, 0));
                if (r.state == e_PRefState_NewPnt)
                    s.insert(r.pnt);
            }
    return s;
}

}  // namespace elemtest
