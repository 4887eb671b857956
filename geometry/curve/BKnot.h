#pragma once
// Knot vector: the knot values, non-decreasing, as the items of a value array,
// with the degree beside them. Binary form: the degree as a 32-bit integer,
// then the raw array form of the values.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"

// An integer turned into a degree 0..3 (the remainder keeps the dividend's
// sign, so -1 gives 3 and 4 gives 0).
inline int32_t KnotDegreeOf(int32_t d) { return (d + 4) % 4; }

template <class T>
class BKnot : public DynamicArray<T> {
public:
    int32_t p = -1;  // degree; -1 until a value is assigned

    BKnot() = default;
    BKnot(const BKnot& src) : DynamicArray<T>(src), p(src.p) {}
    ~BKnot() override = default;

    // Empties the values; the degree becomes 0.
    void Reset() override {
        DynamicArray<T>::Reset();
        p = 0;
    }

    // Through the array's slot the source is always a knot vector: its values
    // and its degree are taken.
    BKnot& operator=(const DynamicArray<T>& src) override {
        if (this == &src)
            return *this;
        const auto* k = dynamic_cast<const BKnot*>(&src);
        DynamicArray<T>::operator=(src);
        if (k)
            p = k->p;
        return *this;
    }
    BKnot& operator=(const BKnot& src) { return operator=(static_cast<const DynamicArray<T>&>(src)); }

    // On failure the degree keeps its old value.
    bool Import(MemBlockR& r, double version) override {
        const int32_t old = p;
        int32_t d = 0;
        if (!r.ReadNext(d))
            return false;
        if (!DynamicArray<T>::Import(r, version)) {
            p = old;
            return false;
        }
        p = KnotDegreeOf(d);
        return true;
    }

    bool Export(MemBlockW& w) const override {
        return w.WriteNextRaw(&p, sizeof(p)) && DynamicArray<T>::Export(w);
    }
};
