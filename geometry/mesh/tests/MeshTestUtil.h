#pragma once
// Small helpers the mesh tests share: index lists in and out, an empty point
// map, and an element set that reads nothing, for polygon sets built by hand.

#include <initializer_list>
#include <vector>

#include "foundation/DynamicArray.h"
#include "geometry/mesh/Elements.h"

namespace meshtest {

inline DynamicArray<int> Ints(std::initializer_list<int> l) {
    DynamicArray<int> a;
    for (int v : l)
        a.Add(v, 8);
    return a;
}

// A point map over n points, none of them taken yet: what the element
// readers start from.
inline DynamicArray<int> UnreadPoints(int n) {
    DynamicArray<int> map;
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        map[i] = -1;
    return map;
}

inline std::vector<int> Vec(RunSpan<const int> a) {
    return std::vector<int>(a.begin(), a.end());
}

class NoElems : public Elements {
public:
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
};

}  // namespace meshtest
