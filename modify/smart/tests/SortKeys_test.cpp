// Picked corners sort by element, loop and edge of their point reference.
#include "foundation/Sort.h"
#include "geometry/offset/curves/PtParam.h"

#include <gtest/gtest.h>

#include <vector>

namespace SortKeysTest {

TEST(PtParamOrder, ElementThenLoopThenEdge) {
    auto P = [](int e, int l, int g, double val) {
        PtParam<double> p;
        p.pt.elem = e;
        p.pt.loop = l;
        p.pt.edge = g;
        p.val = val;
        return p;
    };
    EXPECT_TRUE(P(0, 5, 5, 0) < P(1, 0, 0, 0));
    EXPECT_TRUE(P(1, 0, 5, 0) < P(1, 1, 0, 0));
    EXPECT_TRUE(P(1, 1, 0, 9) < P(1, 1, 1, 0));
    EXPECT_FALSE(P(1, 1, 1, 0) < P(1, 1, 1, 9));  // the value takes no part
    EXPECT_FALSE(P(1, 1, 1, 0) > P(1, 1, 1, 9));
    EXPECT_TRUE(P(2, 0, 0, 0) > P(1, 9, 9, 0));

    std::vector<PtParam<double>> v = {P(3, 0, 0, 1), P(1, 1, 0, 2), P(1, 0, 7, 3), P(1, 0, 2, 4)};
    SortArray(v.data(), 0, 3);
    EXPECT_EQ(v[0].val, 4);
    EXPECT_EQ(v[1].val, 3);
    EXPECT_EQ(v[2].val, 2);
    EXPECT_EQ(v[3].val, 1);
}

}  // namespace SortKeysTest
