#pragma once
// The pairs of a list of boxes that a plain overlap test on two coordinates
// (a view's, Box3::IsBoxOverlap(b, x, y, tol)) keeps, found through the box
// tree instead of every pair. Boxes that are not set meet every query, and a
// query box that is not set meets every box, as the plain loops let such
// pairs through untested. Answers come in index order.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearBoxes.h"
#include "foundation/Sort.h"

template <class T>
class NearViewBoxes {
public:
    NearViewBoxes(const DynamicArray<Box3<T>>& boxes, int xAxis, int yAxis)
        : count_(boxes.Count()), x_(xAxis), y_(yAxis) {
        for (int i = 0; i < count_; ++i)
            if (boxes[i].set)
                tree_.Add(Wide(boxes[i]), i);
            else
                unset_.Add(i, 16);
        tree_.Build();
    }

    // Appends, ascending, every index whose box q meets within tol.
    void Find(DynamicArray<int>& out, const Box3<T>& q, T tol) const {
        if (!q.set) {
            for (int i = 0; i < count_; ++i)
                out.Add(i, count_);
            return;
        }
        const int first = out.Count();
        tree_.FindOverlap(out, Wide(q), x_, y_, double(tol));
        for (int i = 0; i < unset_.Count(); ++i)
            out.Add(unset_[i], 16);
        if (out.Count() - first > 1)
            SortArray(out.data, first, out.Count() - 1);
    }

private:
    static Box3<double> Wide(const Box3<T>& b) {
        Box3<double> w;
        w.min = Vec3<double>(b.min.x, b.min.y, b.min.z);
        w.max = Vec3<double>(b.max.x, b.max.y, b.max.z);
        w.set = b.set;
        return w;
    }

    NearBoxes tree_;
    DynamicArray<int> unset_;
    int count_ = 0, x_ = 0, y_ = 1;
};
