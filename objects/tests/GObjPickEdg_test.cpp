// Object pick helpers: two picks on one item and edge.

#include <gtest/gtest.h>

#include "objects/GObj.h"
#include "view/PolPick.h"

namespace GObjPickEdgTest {

TEST(GObjPickEdg, SameItemAndEdgeOnly) {
    GObj obj;
    const PolPick<double> a(3, 0, 2, -1, 0.5), b(3, 0, 2, -1, 0.25), other(3, 0, 1, -1, 0.5),
        item(4, 0, 2, -1, 0.5);
    EXPECT_TRUE(obj.IsEqualPickEdg(a, b));
    EXPECT_FALSE(obj.IsEqualPickEdg(a, other));
    EXPECT_FALSE(obj.IsEqualPickEdg(a, item));
    const PolPick<double> whole(3, 0, -1, -1, 0);
    EXPECT_FALSE(obj.IsEqualPickEdg(whole, whole));
}

}  // namespace GObjPickEdgTest
