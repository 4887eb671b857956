#pragma once
// Small helpers the mesh tests share: index lists in and out, and an element
// set that reads nothing, for polygon sets built by hand.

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
