// Segments moved in place between world and a frame's local coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegTree.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegTransfTest {

namespace {

using segtest::At;
using segtest::Cp;
using segtest::MakePts;

using namespace segtest::names;

DynamicArray<double> MakeW(const std::vector<double>& v) {
    DynamicArray<double> a;
    for (double w : v)
        a.Add(w, 8);
    return a;
}

// A right-handed orthonormal frame, turned and moved at random.
CSys<double> RandomFrame(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1, 1), o(-50, 50);
    V3 i, j;
    // Short vectors are drawn again, since normalizing one near zero length would magnify rounding
    // or divide by zero.
    do
        i = V3(u(rng), u(rng), u(rng));
    while (i.Length() < 0.1);
    i.Normalize();
    do {
        j = V3(u(rng), u(rng), u(rng));
        // Taking away the part along i leaves j perpendicular to it. If the draw was nearly
        // parallel to i, little remains and the loop draws again.
        j = j - i * j.Dot(i);
    } while (j.Length() < 0.1);
    j.Normalize();
    CSys<double> cs;
    cs.O = V3(o(rng), o(rng), o(rng));
    cs.I = i;
    cs.J = j;
    // The cross product of two perpendicular unit vectors is itself of unit length, so K needs no
    // normalizing, and this order of factors makes the frame right-handed.
    cs.K = i.Cross(j);
    return cs;
}

// Every kind, open and closed, with stored points 20, 21, ... on the
// control points of the spline kinds and a tag and flags to keep.
struct Kind {
    const char* name;
    uint8_t closed;
    // Returns a new segment on each call, which the caller owns; the tests put it in a smart
    // pointer at once.
    std::function<Seg*()> make;
};
// The list is built once and shared by the tests. Its order matters: CachedShapesFollowTheMove
// takes entry 3 and relies on its parameter range of 0 to 2.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"line", 0,
         [] {
             // This constructor takes positions only, so the stored point numbers are set by hand.
             // Only the first end gets state 3, so a move that mixed up or reset the states would
             // show.
             auto* l = new LSeg(V3(1, 2, 3), V3(-4, 0.5, 7));
             l->PM(0).pnt = 20;
             l->PM(0).state = 3;
             l->PM(1).pnt = 21;
             return l;
         }},
        {"open cubic", 0,
         [] {
             return segtest::MakeSeg<BSeg>(
                 {V3(0, 0, 0), V3(1, 2, 0.5), V3(3, 2, -1), V3(4, 0, 2), V3(6, 1, 1)},
                 MakeKnot(3, {0, 0, 0, 0, 0.4, 1, 1, 1, 1}), {}, 20);
         }},
        {"rational quarter circle", 0,
         [] {
             // Weights 1, sqrt(0.5), 1 on a right-angled control polygon give an exact quarter
             // circle, here of radius 2 in the plane z = 1.
             return segtest::MakeSeg<NSeg>({V3(2, 0, 1), V3(2, 2, 1), V3(0, 2, 1)},
                                           MakeKnot(2, {0, 0, 0, 1, 1, 1}), {1, std::sqrt(0.5), 1}, 20);
         }},
        {"rational cubic", 0,
         [] {
             return segtest::MakeSeg<NSeg>({V3(0, 0, 0), V3(1, 3, 1), V3(4, 3, -2), V3(5, 0, 0)},
                                           MakeKnot(3, {0, 0, 0, 0, 2, 2, 2, 2}), {1, 0.3, 2.5, 1}, 20);
         }},
        {"closed cubic", 1,
         [] {
             return new BSeg(MakePts({V3(0, 0, 0), V3(3, 0, 1), V3(3, 3, 0), V3(0, 3, -1), V3(-1, 1, 0)}), 3,
                             true);
         }},
        {"closed rational", 1,
         [] {
             const DynamicArray<double> w = MakeW({1, 2, 0.5, 1.5});
             return new NSeg(MakePts({V3(1, 0, 0), V3(0, 1, 2), V3(-1, 0, 0), V3(0, -1, -2)}), &w, 2, true);
         }},
    };
    return kinds;
}

// Values copied out of a segment before a move, so that they can be compared after it has changed
// in place.
struct Snapshot {
    std::vector<V3> cps;
    std::vector<double> weights, knots;
    std::vector<int> pnts, states;
};
Snapshot Take(const Seg& s) {
    Snapshot r;
    for (int i = 0; i < s.Count(); ++i) {
        r.cps.push_back(Cp(s, i));
        r.weights.push_back(s.Weight(i));
        r.pnts.push_back(s.PC(i).pnt);
        r.states.push_back(s.PC(i).state);
    }
    for (int i = 0; i < s.Knot().Count(); ++i)
        r.knots.push_back(s.Knot()[i]);
    return r;
}

// What the move keeps exactly: weights, knots, references and the header.
void ExpectKept(const Seg& s, const Snapshot& was, uint8_t closed, const char* name) {
    // The comparisons are exact, without a tolerance, because a change of frame has no reason to
    // recompute any of these values. The control points are left out, being what moves.
    const Snapshot now = Take(s);
    EXPECT_EQ(now.weights, was.weights) << name;
    EXPECT_EQ(now.knots, was.knots) << name;
    EXPECT_EQ(now.pnts, was.pnts) << name;
    EXPECT_EQ(now.states, was.states) << name;
    EXPECT_EQ(s.closed, closed) << name;
    EXPECT_EQ(s.flags, 0x1234u) << name;
    EXPECT_EQ(s.id, 7) << name;
    EXPECT_EQ(s.uniqId, 42) << name;
}

// The box is the control points' box in the new place.
void ExpectBoxOfCps(const Seg& s, const char* name) {
    ASSERT_TRUE(s.box.set) << name;
    Box3<double> b;
    // An inverted box takes its limits from the first point added, so no starting value such as
    // the origin gets into the result.
    b.SetInverted();
    for (int i = 0; i < s.Count(); ++i)
        b.AddPntFast(Cp(s, i));
    // With tolerance 0 the stored box must equal one built from the control points as they are
    // now, so a box turned along with the curve, which would be larger, fails.
    segtest::ExpectNear(s.box.min, b.min, 0);
    segtest::ExpectNear(s.box.max, b.max, 0);
}

TEST(SegTransf, RandomFramesRoundTripEveryKind) {
    std::mt19937 rng(2201);
    for (const Kind& k : Kinds()) {
        for (int f = 0; f < 25; ++f) {
            const CSys<double> cs = RandomFrame(rng);
            SegP s(k.make());
            // Arbitrary values that ExpectKept looks for after each move; the two places have to
            // agree.
            s->flags = 0x1234;
            s->id = 7;
            s->uniqId = 42;
            const uint8_t closed = s->closed;
            ASSERT_EQ(closed, k.closed) << k.name;
            const Snapshot was = Take(*s);
            std::vector<double> ts;
            std::vector<V3> before;
            // Takes 17 evenly spaced parameters including both ends. They stay valid after the
            // move because the knots do not change.
            for (int i = 0; i <= 16; ++i) {
                ts.push_back(s->StartT() + (s->EndT() - s->StartT()) * i / 16.0);
                before.push_back(At(*s, ts.back()));
            }

            // The move works in place and returns the segment itself, which is what allows calls
            // to be chained.
            Seg& same = s->TransfWorldToIjk(cs, false);
            EXPECT_EQ(&same, s.get()) << k.name;
            ExpectKept(*s, was, closed, k.name);
            ExpectBoxOfCps(*s, k.name);
            for (int i = 0; i < s->Count(); ++i) {
                V3 want;
                cs.CalcPntWorldToIjk(want, was.cps[size_t(i)]);
                segtest::ExpectNear(Cp(*s, i), want, 1e-12);
            }
            // The curve moved with its control points: a point evaluated
            // after the move is the moved point evaluated before.
            for (size_t i = 0; i < ts.size(); ++i) {
                V3 want;
                cs.CalcPntWorldToIjk(want, before[i]);
                segtest::ExpectNear(At(*s, ts[i]), want, 1e-12);
            }

            // The way back uses the same frame. Positions return within 1e-12 only, as both moves
            // round, while the kept data must still match exactly.
            EXPECT_EQ(&s->TransfIjkToWorld(cs), s.get()) << k.name;
            ExpectKept(*s, was, closed, k.name);
            ExpectBoxOfCps(*s, k.name);
            for (int i = 0; i < s->Count(); ++i)
                segtest::ExpectNear(Cp(*s, i), was.cps[size_t(i)], 1e-12);
            for (size_t i = 0; i < ts.size(); ++i)
                segtest::ExpectNear(At(*s, ts[i]), before[i], 1e-12);
        }
    }
}

TEST(SegTransf, FlattenDropsOnlyTheLocalZ) {
    std::mt19937 rng(77);
    for (const Kind& k : Kinds()) {
        const CSys<double> cs = RandomFrame(rng);
        // Two equal segments go through the same frame, one flattened and one not, so any
        // difference between them comes from the flag.
        SegP flat(k.make()), full(k.make());
        flat->TransfWorldToIjk(cs, true);
        full->TransfWorldToIjk(cs, false);
        for (int i = 0; i < flat->Count(); ++i) {
            const V3 a = Cp(*flat, i), b = Cp(*full, i);
            EXPECT_EQ(a.z, 0.0) << k.name;
            EXPECT_NEAR(a.x, b.x, 1e-12) << k.name;
            EXPECT_NEAR(a.y, b.y, 1e-12) << k.name;
            EXPECT_EQ(flat->Weight(i), full->Weight(i)) << k.name;
        }
        // The box has to be taken after z is dropped; one taken before would still have thickness.
        EXPECT_EQ(flat->box.min.z, 0.0) << k.name;
        EXPECT_EQ(flat->box.max.z, 0.0) << k.name;
    }
}

// Every control point moves, also those on untouched stored points (state
// -1): the frame change is of coordinates, not an edit of the model.
TEST(SegTransf, MovesReferencesOfEveryState) {
    BSeg s(MakePts({V3(1, 0, 0), V3(2, 2, 0), V3(3, 0, 0), V3(4, 1, 0)}), 2, false);
    const int states[] = {-1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        s.PM(i).pnt = 5 + i;
        s.PM(i).state = states[i];
    }
    // The axes come first and the origin last. Point (2, 2, 0) lies at (-8, 2, 0) from the origin
    // (10, 0, 0); along I = (0, 1, 0) that is 2 and along J = (-1, 0, 0) it is 8, giving (2, 8,
    // 0).
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    s.TransfWorldToIjk(cs, false);
    const V3 want[] = {V3(0, 9, 0), V3(2, 8, 0), V3(0, 7, 0), V3(1, 6, 0)};
    for (int i = 0; i < 4; ++i) {
        segtest::ExpectNear(Cp(s, i), want[i], 1e-14);
        EXPECT_EQ(s.PC(i).pnt, 5 + i);
        EXPECT_EQ(s.PC(i).state, states[i]);
    }
}

// Shapes cached for queries described the old place: after the move the
// chord tree, the arc-length table and the sphere answer for the new one.
TEST(SegTransf, CachedShapesFollowTheMove) {
    std::mt19937 rng(5);
    const CSys<double> cs = RandomFrame(rng);
    SegP s(Kinds()[3].make());
    // The length, the tree and the table are all asked for before the move. Without that nothing
    // would be cached and the checks below could not tell a stale shape from a new one.
    const double len = s->CalcLength();
    ASSERT_GT(s->TreeDefer().lines.Count(), 0);
    ASSERT_NE(s->LenDefer(), nullptr);
    // Marks the sphere as filled for a view by hand; the move must set it back to none.
    s->bubble.axis = e_PAxis_Front;
    s->TransfWorldToIjk(cs, false);
    EXPECT_EQ(s->bubble.axis, e_PAxis_None);
    const auto& lines = s->TreeDefer().lines;
    ASSERT_GT(lines.Count(), 0);
    // The first chord starts and the last chord ends on the curve, so these two points show
    // whether the tree describes the new place.
    segtest::ExpectNear(lines[0].startRay.o, At(*s, s->StartT()), 1e-12);
    segtest::ExpectNear(lines[lines.Count() - 1].endRay.o, At(*s, s->EndT()), 1e-12);
    // A turn keeps lengths; the table answers the same parameters.
    EXPECT_NEAR(s->CalcLength(), len, 1e-9);
    Seg::CutT c;
    // Parameter 1.3 lies inside this kind's range of 0 to 2. The point is taken from the moved
    // curve, and the search must lead back to the same parameter.
    const V3 p = At(*s, 1.3);
    ASSERT_TRUE(s->IteratePnt(c, p, 1e-9, 1e-12));
    EXPECT_NEAR(c.t, 1.3, 1e-7);
}

// The rational kind moves its control points in homogeneous form: one of
// weight 0 (a direction) moves as a direction instead of becoming NaN.
TEST(SegTransf, RationalPointOfWeightZeroStaysSound) {
    std::mt19937 rng(31);
    for (int f = 0; f < 10; ++f) {
        const CSys<double> cs = RandomFrame(rng);
        std::unique_ptr<NSeg> s(segtest::MakeSeg<NSeg>({V3(1, 0, 0), V3(0, 0, 0), V3(-1, 0, 0)},
                                                       MakeKnot(2, {0, 0, 0, 1, 1, 1})));
        // The homogeneous values are written directly, because a point of weight 0 has no position
        // to set: x / w would divide by zero. The curve itself stays finite, as the end weights
        // alone give a sum of 0.5 at t = 0.5.
        s->cp[1].pw = Vec4<double>(0, 1, 0.5, 0);
        const Vec4<double> was = s->cp[1].pw;
        std::vector<V3> before;
        for (double t : {0.25, 0.5, 0.75})
            before.push_back(At(*s, t));
        s->TransfWorldToIjk(cs, false);
        V3 dir;
        // A direction is turned by the axes but not shifted by the origin, so the vector form
        // gives the expected value rather than the point form.
        cs.CalcVectorWorldToIjk(dir, V3(0, 1, 0.5));
        segtest::ExpectNear(V3(s->cp[1].pw.x, s->cp[1].pw.y, s->cp[1].pw.z), dir, 1e-12);
        EXPECT_EQ(s->cp[1].pw.w, 0.0);
        int i = 0;
        for (double t : {0.25, 0.5, 0.75}) {
            V3 want;
            cs.CalcPntWorldToIjk(want, before[size_t(i++)]);
            segtest::ExpectNear(At(*s, t), want, 1e-12);
        }
        s->TransfIjkToWorld(cs);
        // The weight must come back as exactly 0, since even a tiny one would turn the direction
        // into a very distant point.
        const Vec4<double>& back = s->cp[1].pw;
        EXPECT_NEAR(back.x, was.x, 1e-12);
        EXPECT_NEAR(back.y, was.y, 1e-12);
        EXPECT_NEAR(back.z, was.z, 1e-12);
        EXPECT_EQ(back.w, 0.0);
    }
}

TEST(SegTransf, FloatSegmentsRoundTrip) {
    std::mt19937 rng(9);
    const CSys<double> d = RandomFrame(rng);
    CSys<float> cs;
    cs.O = Vec3<float>(float(d.O.x), float(d.O.y), float(d.O.z));
    cs.I = Vec3<float>(float(d.I.x), float(d.I.y), float(d.I.z));
    cs.J = Vec3<float>(float(d.J.x), float(d.J.y), float(d.J.z));
    cs.K = cs.I.Cross(cs.J);
    LineSegment<float> l(Vec3<float>(1, 2, 3), Vec3<float>(-2, 0, 1));
    l.TransfWorldToIjk(cs, false).TransfIjkToWorld(cs);
    Vec3<float> a;
    l.CalcCp(a, 0);
    // The tolerance is wide because the origin may lie up to 50 away on each axis, and adding and
    // removing it in float costs digits of these small coordinates.
    EXPECT_NEAR(a.x, 1, 1e-4);
    EXPECT_NEAR(a.y, 2, 1e-4);
    EXPECT_NEAR(a.z, 3, 1e-4);
}

}  // namespace

}  // namespace SegTransfTest
