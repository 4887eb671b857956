/*
 * Tests the surface picks, largely through their GeomPick root: which kind a pick reports, how
 * Clone and Copy carry its fields, and how two picks compare. The kind follows from which fields
 * are set, with -1 for an unset index and the largest finite number for an unset parameter. The
 * small builder functions supply grid picks of known kinds, which the tests then query, change and
 * copy.
 */
#include "view/GSurPick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace PickTest {

namespace {

// A NaN differs from this value too, which is why a NaN foot counts as set.
constexpr double kUnset = 1.7976931348623157e308;

using GPick = GSurPick<double>;
using EPick = ESurPick<double>;

// The arguments run item, two control indices, two iso indices, two foot parameters. Loop, edge
// and edge point can't be given here and stay unset.
GPick ControlPoint() {
    return GPick(4, 2, 3, -1, -1, kUnset, kUnset);
}
GPick SurfacePoint() {
    return GPick(4, -1, -1, -1, -1, 0.25, 0.75);
}
// A pick on an iso line also has a foot point, so IsSurfFoot holds for it along with IsSurfIsoU.
GPick OnIsoU() {
    return GPick(4, -1, -1, 1, -1, 0.5, 0.125);
}
GPick OnIsoV() {
    return GPick(4, -1, -1, -1, 2, 0.375, 0.5);
}

// Compares field by field, so a failure names the one that was lost. A field added to the pick has
// to be added here too, or its loss goes unnoticed.
void ExpectSameFields(const GPick& a, const GPick& b) {
    EXPECT_EQ(a.ItemIdx, b.ItemIdx);
    EXPECT_EQ(a.IhIdx, b.IhIdx);
    EXPECT_EQ(a.EdgIdx, b.EdgIdx);
    EXPECT_EQ(a.EdgPntIdx, b.EdgPntIdx);
    EXPECT_EQ(a.EdgParam, b.EdgParam);
    EXPECT_EQ(a.CpUIdx, b.CpUIdx);
    EXPECT_EQ(a.CpVIdx, b.CpVIdx);
    EXPECT_EQ(a.IsoUIdx, b.IsoUIdx);
    EXPECT_EQ(a.IsoVIdx, b.IsoVIdx);
    EXPECT_EQ(a.FootU, b.FootU);
    EXPECT_EQ(a.FootV, b.FootV);
}

}  // namespace

TEST(GSurPick, KindPredicatesFollowTheSixGridFields) {
    struct Case {
        const char* name;
        GPick pick;
        bool cp, foot, isoU, isoV;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both members of a pair must be set: control indices 2 and -1 make no control point, and foot
    // parameters 0.5 and kUnset make no foot point.
    const Case cases[] = {
        {"control point", ControlPoint(), true, false, false, false},
        {"surface point", SurfacePoint(), false, true, false, false},
        {"iso-U line", OnIsoU(), false, true, true, false},
        {"iso-V line", OnIsoV(), false, true, false, true},
        {"one control index unset", GPick(4, 2, -1, -1, -1, kUnset, kUnset), false, false, false, false},
        {"other control index unset", GPick(4, -1, 3, -1, -1, kUnset, kUnset), false, false, false, false},
        {"one foot parameter unset", GPick(4, -1, -1, -1, -1, 0.5, kUnset), false, false, false, false},
        {"not-a-number foot counts as set", GPick(4, -1, -1, -1, -1, nan, nan), false, true, false, false},
    };
    for (const Case& c : cases) {
        const GeomPick<double>& p = c.pick;  // asked through the root, as tools do
        EXPECT_EQ(p.IsSurfCP(), c.cp) << c.name;
        EXPECT_EQ(p.IsSurfFoot(), c.foot) << c.name;
        EXPECT_EQ(p.IsSurfIsoU(), c.isoU) << c.name;
        EXPECT_EQ(p.IsSurfIsoV(), c.isoV) << c.name;

        // Its loop and edge are unset, so no edge test holds.
        EXPECT_FALSE(p.IsSurfIh()) << c.name;
        EXPECT_FALSE(p.IsSurfEdgI()) << c.name;
        EXPECT_FALSE(p.IsSurfEdgPntI()) << c.name;
        EXPECT_FALSE(p.IsSurfEdgT()) << c.name;
        EXPECT_FALSE(p.IsEdgI()) << c.name;
        EXPECT_FALSE(p.IsEdgT()) << c.name;

        EXPECT_TRUE(p.IsGSurfPick());
        EXPECT_TRUE(p.IsESurfPick());
        EXPECT_TRUE(p.IsElemI());
        EXPECT_FALSE(p.IsFSurfPick() || p.IsPntPick() || p.IsCurPick() || p.IsPolPick() || p.IsPolObjPick() ||
                     p.IsCurSegI() || p.IsPolEdgI());
        EXPECT_EQ(p.ItemI(), 4);
        EXPECT_EQ(p.EdgT(), kUnset);
    }
}

TEST(GSurPick, CloneAndCopyCarryEveryField) {
    GPick pick = OnIsoV();
    pick.EdgPntIdx = 1;  // all eleven fields distinct from a fresh pick
    pick.EdgParam = 0.5;
    pick.CpUIdx = 7;
    pick.CpVIdx = 8;
    pick.IsoUIdx = 9;

    // The caller owns what Clone returns; here it is deleted through the root type.
    std::unique_ptr<GeomPick<double>> clone(pick.Clone());
    ASSERT_NE(clone.get(), &pick);
    // Asserted because the static_cast below checks nothing at run time: a clone of another kind
    // would be read through the wrong type.
    ASSERT_TRUE(clone->IsGSurfPick());
    ExpectSameFields(static_cast<const GPick&>(*clone), pick);

    // Changing the original does not reach the clone; Copy from the clone
    // restores every field.
    const GPick saved = pick;
    pick = ControlPoint();
    pick.Copy(*clone);
    ExpectSameFields(pick, saved);

    clone.reset();  // deleting the clone leaves the pick alone
    ExpectSameFields(pick, saved);
}

TEST(GSurPick, CopyFromAnotherKindTakesOnlyTheSurfaceElementFields) {
    GPick pick = ControlPoint();
    // The arguments run item, loop, edge, edge point, edge parameter.
    const EPick edge(6, 0, 2, 1, 0.25);
    pick.Copy(edge);
    EXPECT_EQ(pick.ItemIdx, 6);
    EXPECT_EQ(pick.IhIdx, 0);
    EXPECT_EQ(pick.EdgIdx, 2);
    EXPECT_EQ(pick.EdgPntIdx, 1);
    EXPECT_EQ(pick.EdgParam, 0.25);
    // The edge pick brings no grid data, so the control indices 2 and 3 must not survive the copy;
    // left behind, they would still make this a control point.
    EXPECT_FALSE(pick.IsSurfCP());
    EXPECT_FALSE(pick.IsSurfFoot());
    EXPECT_FALSE(pick.IsSurfIsoU() || pick.IsSurfIsoV());
}

TEST(GSurPick, EqualTypeOnlyForGridSurfacePicks) {
    const GPick g = SurfacePoint();
    const EPick e(4, 0, 1, -1, kUnset);
    // The receiver decides what counts as equal, so swapping the operands can change the answer: a
    // grid pick refuses an edge pick, yet the edge pick accepts the grid pick.
    EXPECT_TRUE(g.IsEqualType(ControlPoint()));
    EXPECT_FALSE(g.IsEqualType(e));
    EXPECT_TRUE(e.IsEqualType(g));      // a grid pick is a surface-element pick
    EXPECT_TRUE(e.IsEqualItem(g));      // same element
    EXPECT_FALSE(e.IsEqualItemEdg(g));  // its loop and edge are unset
    g.Log("ignored");
}

TEST(GSurPick, FloatPickUsesTheLargestFloat) {
    // The unset value follows the scalar type, since the largest double does not fit into a float.
    const GSurPick<float> p;
    EXPECT_EQ(p.FootU, 3.4028234663852886e38f);
    EXPECT_EQ(p.EdgT(), std::numeric_limits<float>::max());
    EXPECT_FALSE(p.IsSurfFoot());
    const GSurPick<float> q(1, -1, -1, -1, -1, 0.5f, 0.5f);
    EXPECT_TRUE(q.IsSurfFoot());
}

TEST(ESurPick, EdgeTestsAndSetters) {
    EPick p(3, 1, 2, -1, kUnset);
    EXPECT_TRUE(p.IsSurfIh());
    EXPECT_TRUE(p.IsSurfEdgI());
    EXPECT_TRUE(p.IsEdgI());
    EXPECT_FALSE(p.IsSurfEdgPntI());
    EXPECT_FALSE(p.IsSurfEdgT());
    EXPECT_FALSE(p.IsEdgStartPntI());

    p.SetEdgPntI(0);
    p.SetEdgT_leg(0.5);
    EXPECT_TRUE(p.IsEdgPntI());
    EXPECT_TRUE(p.IsEdgT());
    EXPECT_TRUE(p.IsEdgStartPntI());
    // The argument is the number of points on the edge: with 4 the end is index 3, so 0 fails here
    // and 3 passes below.
    EXPECT_FALSE(p.IsEdgEndPntI(4));
    p.SetEdgPntI(3);
    EXPECT_TRUE(p.IsEdgEndPntI(4));
    EXPECT_EQ(p.EdgPntI(), 3);

    const EPick noLoop(3, -1, 2, 0, 0.5);
    EXPECT_FALSE(noLoop.IsSurfIh());
    EXPECT_FALSE(noLoop.IsSurfEdgT()) << "an edge needs its loop";

    // Edge point and parameter do not count: p holds 3 and 0.5, the other pick 0 and 0.0, and they
    // still match.
    EXPECT_TRUE(p.IsEqualItemEdg(EPick(3, 1, 2, 0, 0.0)));
    EXPECT_FALSE(p.IsEqualItemEdg(EPick(3, 1, 1, 0, 0.0)));
    EXPECT_FALSE(p.IsEqualItem(EPick(2, 1, 2, 0, 0.0)));
    EXPECT_FALSE(p.IsGSurfPick() || p.IsSurfCP() || p.IsSurfFoot());

    // Cloned after the setters ran, so the getters must show the changed 3 and 0.5.
    std::unique_ptr<GeomPick<double>> c(p.Clone());
    EXPECT_FALSE(c->IsGSurfPick());
    EXPECT_EQ(c->ItemI(), 3);
    EXPECT_EQ(c->Ih(), 1);
    EXPECT_EQ(c->EdgI(), 2);
    EXPECT_EQ(c->EdgPntI(), 3);
    EXPECT_EQ(c->EdgT(), 0.5);
}

}  // namespace PickTest
