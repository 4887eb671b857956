/*
 * Checks references that hold a position together with a point id, a state and a uv interval, in
 * plain, weighted and planar kinds. Weighted kinds store the coordinates multiplied by the weight,
 * with the weight last, so the tests look both at the raw pw and at the position CalcCp divides
 * back out. Setters, conversions and copies are followed for what they keep and what they reset.
 * The closing tests let a counter or a point store give out the ids that several references then
 * share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"

namespace PRefTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;

// The position goes in first and ChangeWeight then rescales it, so (1, 2, 3) with weight 2 is held
// as (2, 4, 6, 2).
PntPw4<double> Weighted(const V3& p, double w) {
    PntPw4<double> r;
    r.AllocCp(p);
    r.ChangeWeight(w);
    return r;
}

// A point or state of -1 stands for none. The weight has to start at one, since a zero could not
// be divided out again when the position is read.
TEST(PRefTest, DefaultsHaveNoPointAndWeightOne) {
    PntPos<double> a;
    PntPw4<double> b;
    EXPECT_EQ(a.state, -1);
    EXPECT_EQ(a.pnt, -1);
    EXPECT_EQ(a.uv, Interval(-1, 0));
    EXPECT_EQ(b.Weight(), 1.0);
    // A position written into a fresh weighted reference stays readable.
    b.ChangeCpNoPnt(V3(1, 2, 3));
    EXPECT_EQ(b.CalcCp(), V3(1, 2, 3));
}

TEST(PRefTest, WeightChangeKeepsPosition) {
    PntPw4<double> r = Weighted(V3(1, 2, 3), 2);
    EXPECT_EQ(r.pw, V4(2, 4, 6, 2));
    // From weight 2 to 0.5 each stored product shrinks to a quarter, which leaves the quotient,
    // the real position, as it was.
    r.ChangeWeight(0.5);
    EXPECT_EQ(r.pw, V4(0.5, 1, 1.5, 0.5));
    EXPECT_EQ(r.CalcCp(), V3(1, 2, 3));
}

TEST(PRefTest, WeightedSettersKeepTheWeight) {
    PntPw4<double> r = Weighted(V3(5, 5, 5), 2);
    r.ChangeCpRaw(V3(0, 0, 1));
    EXPECT_EQ(r.pw, V4(0, 0, 2, 2));
    // The offset is multiplied by the weight before it is added: 1 along x raises the stored x by
    // 2.
    r.MoveCpNoPnt(V3(1, 0, 0));
    EXPECT_EQ(r.pw, V4(2, 0, 2, 2));
    // Sets coordinate 2, the z, to the real value 4, stored as 8.
    r.FlattenRaw(2, 4);
    EXPECT_EQ(r.pw, V4(2, 0, 8, 2));
    r.ChangeCpPnt(V3(1, 1, 1), 9);
    EXPECT_EQ(r.pnt, 9);
    EXPECT_EQ(r.pw, V4(2, 2, 2, 2));
    V2 p2;
    r.CalcCp(p2);
    EXPECT_EQ(p2, V2(1, 1));
}

TEST(PRefTest, ConversionModesCarryOrResetIdentity) {
    // The local axes are world y, z and x, with the origin at (1, 0, 0). World (1, 2, 5) lies (0,
    // 2, 5) from the origin and so reads (2, 5, 0) locally.
    CSys<double> cs(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 0, 0));
    PntPos<double> src(V3(1, 2, 5), 7);
    src.state = 3;
    src.uv = Interval(4, 2);

    PntPos<double> keep;
    keep.AllocWorldToCs(src, cs, e_CloneP_Pnt);
    EXPECT_EQ(keep.pos, V3(2, 5, 0));
    EXPECT_EQ(keep.pnt, 7);
    EXPECT_EQ(keep.state, 3);
    EXPECT_EQ(keep.uv, Interval(4, 2));

    PntPos<double> fresh;
    // A point id is put in beforehand, so the -1 below proves a reset and not just an untouched
    // default.
    fresh.pnt = 1;
    fresh.AllocWorldToCs(src, cs, e_CloneP_NoPnt);
    EXPECT_EQ(fresh.pnt, -1);
    EXPECT_EQ(fresh.state, -1);
    EXPECT_EQ(fresh.uv, Interval(-1, 0));

    // Any other mode writes no identity at all.
    PntPos<double> other;
    other.pnt = 11;
    other.AllocWorldToCs(src, cs, e_CloneP(5));
    EXPECT_EQ(other.pnt, 11);
    EXPECT_EQ(other.pos, V3(2, 5, 0));

    // There and back again.
    PntPos<double> back;
    back.AllocCsToWorld(keep, cs, e_CloneP_Pnt);
    EXPECT_EQ(back.pos, V3(1, 2, 5));

    // Weighted kinds keep the weight through the conversion.
    PntPw4<double> w = Weighted(V3(1, 2, 5), 2);
    PntPw4<double> wl;
    wl.AllocWorldToCs(w, cs, e_CloneP_NoPnt);
    EXPECT_EQ(wl.pw, V4(4, 10, 0, 2));
}

// Planar kinds drop the local z: (2, 5, 0) becomes (2, 5), and with weight 2 the stored triple is
// (4, 10, 2).
TEST(PRefTest, PlanarKindsProjectAndKeepOnlyIdentity) {
    CSys<double> cs(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 0, 0));
    PntPos<double> src(V3(1, 2, 5), 4);
    PntP2<double> p;
    p.AllocWorldToCs(src, cs, e_CloneP_Pnt);
    EXPECT_EQ(p.pos, V2(2, 5));
    EXPECT_EQ(p.pnt, 4);

    PntPw3<double> q;
    q.AllocWorldToCs(Weighted(V3(1, 2, 5), 2), cs, e_CloneP_NoPnt);
    EXPECT_EQ(q.pw, V3(4, 10, 2));
    V2 uv;
    q.CalcCp(uv);
    EXPECT_EQ(uv, V2(2, 5));

    // ChangeP on a planar reference copies the identity only.
    PntPos<double> other(V3(9, 9, 9), 8);
    other.state = 0;
    p.ChangeP(other);
    EXPECT_EQ(p.pnt, 8);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.pos, V2(2, 5));
    // Setters leave planar positions alone.
    p.ChangeCpNoPnt(V3(7, 7, 7));
    EXPECT_EQ(p.pos, V2(2, 5));
}

TEST(PRefTest, CopyConvertsBetweenKinds) {
    PntPw4<double> w = Weighted(V3(1, 2, 3), 4);
    w.pnt = 5;
    PntPos<double> p;
    // The weight is divided out on the way to the plain kind. It is lost there, so copying back
    // gives weight 1 and not 4.
    p.Copy(w);
    EXPECT_EQ(p.pos, V3(1, 2, 3));
    EXPECT_EQ(p.pnt, 5);
    PntPw4<double> w2;
    w2.Copy(p);
    EXPECT_EQ(w2.pw, V4(1, 2, 3, 1));
    // SwapP of one kind exchanges identity and position.
    PntPos<double> q(V3(7, 8, 9), 1);
    p.SwapP(q);
    EXPECT_EQ(p.pos, V3(7, 8, 9));
    EXPECT_EQ(p.pnt, 1);
    EXPECT_EQ(q.pnt, 5);
    // The clone is a heap object owned by the caller, and it must keep its weighted kind when used
    // through the base type.
    std::unique_ptr<PRef<double>> c(w.Clone());
    EXPECT_EQ(c->CalcPw4(), w.pw);
    EXPECT_EQ(c->pnt, 5);
}

TEST(PRefTest, PositionComparisons) {
    PntPos<double> a(V3(1, 2, 3)), b(V3(1, 2, 3));
    // The comparison is strict, so a tolerance of 0 rejects even identical positions.
    EXPECT_FALSE(a.IsEqualCp(b, 0.0));
    EXPECT_TRUE(a.IsEqualCp(b));
    b.pos.z += 1e-7;
    EXPECT_TRUE(a.IsEqualCp(b, 1e-6));
    EXPECT_FALSE(a.IsEqualCp(b));
    b.pos.z = 3 + 1e-6;  // not strictly below
    EXPECT_FALSE(a.IsEqualCp(b, 1e-6));
}

TEST(PRefTest, EqualityNeedsAPoint) {
    PntPos<double> a(V3(1, 2, 3)), b(V3(1, 2, 3));
    EXPECT_FALSE(a.IsEqual(b));  // no points: never equal
    a.pnt = b.pnt = 4;
    EXPECT_TRUE(a.IsEqual(b));
    b.state = 0;
    EXPECT_FALSE(a.IsEqual(b));
    // Each difference is undone before the next is tried, so every check fails for one reason
    // only.
    b.state = -1;
    b.uv = Interval(0, 1);
    EXPECT_FALSE(a.IsEqual(b));
    b.uv = Interval();
    EXPECT_TRUE(a.IsEqual(b));
    b.pos.x = std::nextafter(1.0, 2.0);  // positions compare bit for bit
    EXPECT_FALSE(a.IsEqual(b));
    PntPw4<double> w1 = Weighted(V3(1, 1, 1), 2), w2 = Weighted(V3(1, 1, 1), 3);
    w1.pnt = w2.pnt = 1;
    EXPECT_FALSE(w1.IsEqual(w2));  // same position, other weight
}

// The setter follows the state: no point, 0, 2, 3 move; -1 and 1 with a
// point do not.
TEST(PRefTest, MoveCpFollowsTheState) {
    struct Case {
        int pnt, state;
        bool moves;
    };
    const Case cases[] = {{-1, -1, true}, {-1, 1, true},  {4, 0, true}, {4, 2, true},
                          {4, 3, true},   {4, -1, false}, {4, 1, false}};
    // The offset (1, 0, 0) takes (1, 1, 1) to (2, 1, 1) when the move is allowed; the weight stays
    // 2 either way.
    for (const Case& c : cases) {
        PntPw4<double> r = Weighted(V3(1, 1, 1), 2);
        r.pnt = c.pnt;
        r.state = c.state;
        r.MoveCp(V3(1, 0, 0));
        EXPECT_EQ(r.CalcCp(), c.moves ? V3(2, 1, 1) : V3(1, 1, 1)) << c.pnt << " " << c.state;
        EXPECT_EQ(r.Weight(), 2.0);
    }
}

// The counter stands at 5, so both references get id 5 and it advances to 6. Both positions become
// the midpoint of 0 and 2 along x.
TEST(PRefTest, WeldNewSharesOneNewPoint) {
    NewPntCnt cnt(5);
    PntPos<double> a(V3(0, 0, 0)), b(V3(2, 0, 0));
    EXPECT_TRUE(PRef<double>::WeldNew(cnt, a, b));
    EXPECT_EQ(a.pnt, 5);
    EXPECT_EQ(b.pnt, 5);
    EXPECT_EQ(a.state, 3);
    EXPECT_EQ(a.pos, V3(1, 0, 0));
    EXPECT_EQ(b.pos, V3(1, 0, 0));
    EXPECT_EQ(cnt.Count(), 6);
}

TEST(PRefTest, StoreNumbersClosedSegmentReferences) {
    Points<double> store;
    ObjectArray<PntPw4<double>> refs;
    refs.ReAlloc(7);
    for (int i = 0; i < 7; ++i)
        refs[i].AllocCp(V3(i, 0, 0));
    // With 7 references and 3 as the second argument, the last three repeat the first three,
    // leaving 4 points. The positions all differ, so the sharing follows from the index and not
    // from coincidence.
    store.RefreshNoPnt(refs, 3);
    EXPECT_EQ(store.Count(), 4);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(refs[i].pnt, refs[i - 4].pnt);
}

TEST(PRefTest, LegacyRemapAddsASharedOldPointOnce) {
    Points<double> src, dst;
    src.AddPoint(V3(1, 0, 0), 4);
    src.AddPoint(V3(2, 0, 0), 4);
    // One slot per source point, -1 while it has no counterpart in dst. The first remap fills slot
    // 1 and the second reuses it, so dst gains a single point, numbered 0.
    DynamicArray<int> map;
    map.Add(-1, 2);
    map.Add(-1, 2);
    PntPos<double> a(V3(), 1), b(V3(), 1), none;
    a.state = 0;
    EXPECT_TRUE(dst.RemapP_Leg(a, map, src, 2));
    EXPECT_TRUE(dst.RemapP_Leg(b, map, src, 2));
    // A reference without a point succeeds, adds nothing and keeps its -1.
    EXPECT_TRUE(dst.RemapP_Leg(none, map, src, 2));
    EXPECT_EQ(dst.Count(), 1);
    EXPECT_EQ(a.pnt, 0);
    EXPECT_EQ(b.pnt, 0);
    EXPECT_EQ(a.state, -1);
    EXPECT_EQ(none.pnt, -1);
}

}  // namespace

}  // namespace PRefTest
