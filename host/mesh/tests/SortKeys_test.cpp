// Host point records sort by the host's identifier.
#include "foundation/Sort.h"
#include "host/mesh/PNTPNTID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace SortKeysTest {

TEST(PntPntIdOrder, ByUnsignedIdentifierAlone) {
    const uint64_t high = 0xF000000000000000ull;  // negative if read signed
    PNTPNTID a{0, 5}, b{1, high}, c{7, 5};
    EXPECT_TRUE(a < b && b > a);
    EXPECT_FALSE(a < c || a > c);

    std::vector<PNTPNTID> v;
    for (int i = 0; i < 20; ++i)
        v.push_back({i, (i % 2 ? high : 0) + static_cast<uint64_t>(20 - i)});
    sort(v.data(), 0, 19);
    for (int i = 1; i < 20; ++i)
        EXPECT_LT(v[i - 1].id, v[i].id);
    EXPECT_EQ(v[0].pnt, 18);
    EXPECT_EQ(v[19].pnt, 1);
}

}  // namespace SortKeysTest
