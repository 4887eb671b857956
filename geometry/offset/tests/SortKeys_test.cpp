// Edge removals sort by element, loop and edge.
#include "foundation/Sort.h"
#include "geometry/base/RemEdgTopo.h"

#include <gtest/gtest.h>

namespace SortKeysTest {

TEST(RemEdgTopoOrder, ElementThenLoopThenEdge) {
    struct Case {
        RemEdgTopo x, y;
        bool less;
    };
    const Case cases[] = {
        {{0, 9, 9, 0}, {1, 0, 0, 0}, true},                                        // element decides first
        {{1, 0, 9, 0}, {1, 1, 0, 0}, true},                                        // then loop
        {{1, 1, 2, 0}, {1, 1, 3, 0}, true},                                        // then edge
        {{1, 1, 3, 0}, {1, 1, 2, 0}, false}, {{1, 1, 3, 2}, {1, 1, 3, 0}, false},  // the kind takes no part
        {{-1, 5, 5, 0}, {0, 0, 0, 0}, true},                                       // signed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x < c.y, c.less);
        EXPECT_EQ(c.y > c.x, c.less) << "operators agree";
    }

    RemEdgTopo v[5] = {{2, 0, 1, 0}, {1, 1, 0, 1}, {1, 0, 4, 2}, {1, 0, 2, 0}, {0, 3, 3, 1}};
    SortArray(v, 0, 4);
    const int edges[5] = {3, 2, 4, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v[i].edge, edges[i]) << i;
}

}  // namespace SortKeysTest
