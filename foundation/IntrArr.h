#pragma once
// A view of one run of a shared value array: the run's (start, count) and the
// array it indexes. Owns nothing; the array must outlive the view.

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"

template <class T>
struct IntrArr {
    const DynamicArray<T>* arr = nullptr;
    Interval intr;

    IntrArr() = default;
    IntrArr(const DynamicArray<T>& a, const Interval& i) : arr(&a), intr(i) {}

    // Values of the run that lie inside the array (a run reaching past its
    // end counts only up to the end; a negative start counts none).
    int Count() const {
        if (arr == nullptr || intr.start < 0 || intr.count <= 0 || intr.start >= arr->Count())
            return 0;
        const int left = arr->Count() - intr.start;
        return intr.count < left ? intr.count : left;
    }
    // Value i of the run; i in [0, Count()).
    const T& operator[](int i) const { return (*arr)[intr.start + i]; }
};
