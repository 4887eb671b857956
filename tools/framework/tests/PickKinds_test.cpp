// The pick kinds added to the point and polygon picks: curve and surface
// control points, and polygons of volume objects.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "geometry/base/PntPick.h"
#include "view/PolObjPick.h"
#include "view/PolPick.h"

namespace PickKindsTest {

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

}  // namespace

// Two object picks are never of one type (the opposite sense of every other
// kind); an object pick and a plain polygon pick are, either way round.
TEST(PolObjPick, NeverOfEqualTypeWithItsOwnKind) {
    const PolObjPick<double> a(2, 5, 0, 1, -1, 0.5), b(2, 5, 0, 1, -1, 0.5);
    const PolPick<double> plain(5, 0, 1, -1, 0.5);
    EXPECT_FALSE(a.IsEqualType(b));
    EXPECT_FALSE(a.IsEqualType(a));
    EXPECT_TRUE(a.IsEqualType(plain));
    EXPECT_TRUE(plain.IsEqualType(a));
    EXPECT_TRUE(a.IsPolPick());
    EXPECT_TRUE(a.IsPolObjPick());
    EXPECT_FALSE(plain.IsPolObjPick());
    // Items and edges compare as polygon picks.
    EXPECT_TRUE(a.IsEqualItem(plain));
    EXPECT_TRUE(a.IsEqualItemEdg(plain));
    // Copies keep the object; from a plain pick it is unset.
    std::unique_ptr<GeomPick<double>> c(a.Clone());
    ASSERT_TRUE(c->IsPolObjPick());
    EXPECT_EQ(static_cast<const PolObjPick<double>&>(*c).obj, 2);
    PolObjPick<double> d;
    d.Copy(a);
    EXPECT_EQ(d.obj, 2);
    EXPECT_EQ(d.ItemI(), 5);
    d.Copy(plain);
    EXPECT_EQ(d.obj, -1);
    EXPECT_EQ(d.EdgT(), 0.5);
}

// Control-point picks are point picks of their own kind: each equals only
// its kind in type, a plain point pick takes them all.
TEST(PntPickKinds, CurveAndSurfaceControlPoints) {
    const PntPick<double> p(4);
    const PntCurPick<double> c(4);
    const PntSurPick<double> s(4);
    EXPECT_TRUE(c.IsPntPick() && c.IsPntCurPick() && !c.IsPntSurfPick());
    EXPECT_TRUE(s.IsPntPick() && s.IsPntSurfPick() && !s.IsPntCurPick());
    EXPECT_FALSE(p.IsPntCurPick() || p.IsPntSurfPick());
    EXPECT_TRUE(p.IsEqualType(c));
    EXPECT_TRUE(p.IsEqualItem(s));
    EXPECT_FALSE(c.IsEqualType(p));
    EXPECT_FALSE(c.IsEqualType(s));
    EXPECT_TRUE(c.IsEqualItem(PntCurPick<double>(4)));
    EXPECT_FALSE(c.IsEqualItem(PntCurPick<double>(5)));
    EXPECT_FALSE(s.IsEqualItem(c));
    EXPECT_FALSE(c.IsEqualItemEdg(c));
    // No element, loop, edge or parameter; edits of them are ignored.
    PntCurPick<double> e(7);
    e.SetEdgT_leg(0.5);
    e.SetEdgPntI(3);
    EXPECT_EQ(e.ItemI(), 7);
    EXPECT_EQ(e.Ih(), -1);
    EXPECT_EQ(e.EdgI(), -1);
    EXPECT_EQ(e.EdgPntI(), -1);
    EXPECT_EQ(e.EdgT(), kMax);
    std::unique_ptr<GeomPick<double>> k(s.Clone());
    EXPECT_TRUE(k->IsPntSurfPick());
    EXPECT_EQ(k->ItemI(), 4);
}

}  // namespace PickKindsTest
