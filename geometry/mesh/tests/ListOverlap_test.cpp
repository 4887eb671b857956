// Later list places near an element's box, through the box tree, against a
// scan of every later place on random boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/ListOverlap.h"

namespace ListOverlapTest {

TEST(ListOverlap, LaterPlacesAgreeWithAScanOfTheList) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 10), size(0, 1.5);
    for (int trial = 0; trial < 10; ++trial) {
        Points<double> pts;
        Container<Element<double>> elems;
        for (int i = 0; i < 60; ++i) {
            const Vec3<double> a(at(rng), at(rng), at(rng) * 0.2);
            DynamicArray<int> idx;
            idx.Add(pts.AddPoint(a, 128), 2);
            idx.Add(pts.AddPoint(a + Vec3<double>(size(rng), size(rng), size(rng)), 128), 2);
            auto* c = new NurbsCurve<double>(pts, idx, false);
            c->elemIndex = i;
            c->RefreshBox();
            elems.Add(c, 64);
        }
        elems.Add(nullptr, 64);  // an empty slot takes no part
        // A list in shuffled order, one element listed twice, one slot empty.
        DynamicArray<int> list;
        std::vector<int> order;
        for (int i = 0; i <= 60; ++i)
            order.push_back(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (int i : order)
            list.Add(i, 64);
        list.Add(order[0], 64);
        const double tol = 0.05 * trial;
        const ListOverlap<double> boxes(elems, list);
        DynamicArray<int> got;
        for (int li = 0; li < list.Count(); ++li) {
            const Element<double>* a = elems[list[li]];
            if (!a)
                continue;
            std::vector<int> want;
            for (int lj = li + 1; lj < list.Count(); ++lj)
                if (const Element<double>* b = elems[list[lj]]; b && a->box.IsBoxOverlap(b->box, tol))
                    want.push_back(lj);
            boxes.FindLater(got, li, a->box, tol);
            ASSERT_EQ(std::vector<int>(got.data, got.data + got.Count()), want) << "trial " << trial;
        }
    }
}

}  // namespace ListOverlapTest
