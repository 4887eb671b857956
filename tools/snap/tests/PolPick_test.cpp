// Polygon picks: what each kind of pick names (element, edge, edge point,
// parameter, position), copies through the pick interface and comparisons.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace PolPickTest {

namespace {

using P = PolPick<double>;
// Stands for "no value" in these tests: passed as the edge parameter it leaves IsEdgT() false, and
// a new pick's dist and dist2 hold it too.
constexpr double kBig = std::numeric_limits<double>::max();

}  // namespace

TEST(PolPick, FieldsAndPredicates) {
    struct Case {
        P pick;
        bool elem, edg, edgPnt, edgT, pos;
    };
    // Arguments run item, Ih, edge, edge point, edge parameter, then an optional position; -1
    // leaves an index unset, so P(3, 0, 1, -1, 0.25) is a quarter along edge 1 of element 3.
    const Case cases[] = {
        {P(), false, false, false, false, false},
        {P(3, -1, -1, -1, kBig), true, false, false, false, false},                        // the element
        {P(3, 0, 2, 0, kBig), true, true, true, false, false},                             // a corner
        {P(3, 0, 1, -1, 0.25), true, true, false, true, false},                            // on an edge
        {P(3, -1, -1, -1, kBig, Vec3<double>(1, 2, 3)), true, false, false, false, true},  // on the face
    };
    for (const Case& c : cases) {
        const P& p = c.pick;
        EXPECT_TRUE(p.IsPolPick());
        EXPECT_FALSE(p.IsESurfPick());
        EXPECT_EQ(p.IsElemI(), c.elem);
        EXPECT_EQ(p.IsEdgI(), c.edg);
        EXPECT_EQ(p.IsPolEdgI(), c.edg);
        EXPECT_EQ(p.IsEdgPntI(), c.edgPnt);
        EXPECT_EQ(p.IsEdgT(), c.edgT);
        EXPECT_EQ(p.IsPos(), c.pos);
        EXPECT_EQ(p.dist, kBig);
        EXPECT_EQ(p.dist2, kBig);
    }
}

TEST(PolPick, CopiesAndComparisons) {
    P a(4, 0, 2, -1, 0.5, Vec3<double>(1, 1, 0));
    // Set apart from the constructor, which leaves dist at kBig, so the check on the clone shows
    // that the distance is copied too.
    a.dist = 2;
    // The caller owns the clone; it comes back as the base type, and the cast below relies on its
    // being a P.
    std::unique_ptr<GeomPick<double>> c(a.Clone());
    const auto& pc = static_cast<const P&>(*c);
    EXPECT_EQ(pc.ItemI(), 4);
    EXPECT_EQ(pc.EdgT(), 0.5);
    EXPECT_EQ(pc.pos, Vec3<double>(1, 1, 0));
    EXPECT_EQ(pc.dist, 2);
    EXPECT_TRUE(a.IsEqualItemEdg(*c));

    // From a surface pick: the element fields only, no position.
    P b;
    // Copy fills in the fields but b remains a polygon pick, hence the failed type comparison
    // below.
    b.Copy(ESurPick<double>(7, 1, 3, 2, 0.75));
    EXPECT_EQ(b.ItemI(), 7);
    EXPECT_EQ(b.Ih(), 1);
    EXPECT_EQ(b.EdgI(), 3);
    EXPECT_EQ(b.EdgPntI(), 2);
    EXPECT_EQ(b.EdgT(), 0.75);
    EXPECT_FALSE(b.IsPos());
    EXPECT_FALSE(b.IsEqualType(ESurPick<double>(7, 1, 3, 2, 0.75)));
    // Item, edge and parameter all match a here, so only the kind of pick can make them unequal.
    EXPECT_FALSE(ESurPick<double>(4, 0, 2, -1, 0.5).IsEqualItem(a));
    // Differs from a in the edge alone, 3 against 2.
    P other(4, 0, 3, -1, 0.5);
    EXPECT_TRUE(a.IsEqualItem(other));
    EXPECT_FALSE(a.IsEqualItemEdg(other));
    b.SetEdgT_leg(0.1);
    // Clearing the edge point leaves the parameter just set in place.
    b.SetEdgPntI(-1);
    EXPECT_EQ(b.EdgT(), 0.1);
    EXPECT_FALSE(b.IsEdgPntI());
    EXPECT_FALSE(b.IsEdgStartPntI());
    const P end(4, 0, 2, 1, kBig);
    EXPECT_TRUE(end.IsEdgEndPntI(2));
    EXPECT_FALSE(end.IsEdgStartPntI());
}

}  // namespace PolPickTest
