#pragma once
// What the near-point and box-tree tests share: answers in index order.

#include <algorithm>
#include <vector>

#include "foundation/DynamicArray.h"

namespace neartest {

inline std::vector<int> Sorted(const DynamicArray<int>& a) {
    std::vector<int> v(a.begin(), a.end());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace neartest
