// Segment normals of a curve group are sorted as (angle, curve end) pairs.
#include "foundation/ArrayHelpers.h"
#include "foundation/Sort.h"
#include "geometry/loops/CurPnt.h"

#include <gtest/gtest.h>

namespace SortKeysTest {

TEST(CurPnt, PairsSortByTheDoubleAlone) {
    using P = Pair<double, st_CURPNT>;
    EXPECT_EQ(sizeof(P), 16u);
    // Keys 1, 0, 0: the network leaves the two equal keys exchanged.
    P v[3] = {P(1.0, {0, 0}), P(0.0, {1, 1}), P(0.0, {2, 0})};
    SortArray(v, 0, 2);
    EXPECT_EQ(v[0].second.cur, 2);
    EXPECT_EQ(v[1].second.cur, 1);
    EXPECT_EQ(v[2].second.cur, 0);
    EXPECT_EQ(v[1].second.end, 1);
}

}  // namespace SortKeysTest
