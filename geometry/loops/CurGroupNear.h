#pragma once
// Curve ends that meet within a distance, per coordinate and strictly, found
// through a list of end positions sorted along their widest coordinate, so
// that gathering and end matching of large groups stay near n log n instead
// of comparing every pair. Ends that are not finite are left out: they meet
// nothing.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

class CurGroupNear {
public:
    struct Item {
        double key = 0;
        Vec3<double> p;
        int32_t tag = -1;
        bool operator<(const Item& o) const { return key < o.key; }
        bool operator>(const Item& o) const { return key > o.key; }
    };

    // Collecting: positions with the caller's tag.
    void Add(const Vec3<double>& p, int tag);
    // Sorts along the widest coordinate of what was added.
    void Build();
    // Appends to out the tag of every end within dist of p (|d| < dist on x, y
    // and z); p itself is found too when it was added.
    void Find(DynamicArray<int>& out, const Vec3<double>& p, double dist) const;
    int Count() const { return items.Count(); }

private:
    DynamicArray<Item> items;
    int coord = 0;
};
