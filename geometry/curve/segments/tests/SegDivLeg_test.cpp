// Legacy division of segments at legacy cut records, and the division of
// grid-surface iso segments at their cuts.
// The header under test comes first: it must compile on its own.
#include "geometry/curve/segments/SegDivLeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegDivLegTest {

namespace {

using segtest::Cp;

using namespace segtest::names;
using C3 = Cut<double, V3>;
// The value CalcSegLengthSubDivCut leaves in a cut's dist; it is compared exactly.
constexpr double kBig = std::numeric_limits<double>::max();

// A shared point the legacy links read: a point-store index.
struct Pt {
    // The object links to itself through self, which is built on its own address. A copy would
    // carry a link to the other object, so copying is deleted. The tests declare their points
    // before the cut lists, so the lists are destroyed first.
    explicit Pt(int i_) : self(kThisLink, this), i(i_) {}
    Pt(const Pt&) = delete;
    Pt& operator=(const Pt&) = delete;
    virtual const SMaster<Pt>* ThisSLC() const { return &self; }
    virtual SMaster<Pt>* ThisSL() { return &self; }
    // The destructor body runs before the members are destroyed, so self is still whole when it is
    // released.
    virtual ~Pt() { self.ReleaseFromRef(); }
    int Get() const { return i; }
    SMaster<Pt> self;
    int i;
};
using Leg = SegCutLeg<double, Pt>;
using LegList = ObjectArray<Leg>;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    segtest::ExpectNear(a, b, tol);
}

// Positions on table points first, first + 1, ...
template <class S>
S* Make(const std::vector<V3>& pts, const Knot& k, int first = 10) {
    return segtest::MakeSeg<S>(pts, k, {}, first);
}

// A line on table points 10 and 11, the indices the division tests look for at the outer ends. The
// caller takes over the pointer.
LSeg* MakeLine(const V3& a, const V3& b) {
    PntPos<double> ra, rb;
    ra.AllocCpPnt(a, 10);
    rb.AllocCpPnt(b, 11);
    return new LSeg(ra, rb);
}

const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};
const Knot kBezier = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});

V3 Pnt(const Seg& s, double t) {
    V3 p;
    s.CalcPnt(p, t);
    return p;
}
int FirstPnt(const Seg& s) {
    return s.PC(0).pnt;
}
int LastPnt(const Seg& s) {
    return s.PC(s.Count() - 1).pnt;
}

// Legacy cuts at the parameters, linked to the given shared points (null:
// no link).
LegList Cuts(const Seg& s, std::vector<double> ts, std::vector<Pt*> links = {}) {
    // Builds the cuts in the order given, without sorting. The links list may be shorter than ts;
    // cuts past its end get no link.
    LegList l;
    for (size_t i = 0; i < ts.size(); ++i) {
        // A negative parameter is evaluated at 0 to get a position, but the record keeps the
        // negative t, so the division itself has to bring it into range.
        Leg c(Pnt(s, ts[i] < 0 ? 0 : ts[i]), ts[i]);
        if (i < links.size() && links[i])
            c.link = *links[i];
        l.Add(c, 4);
    }
    return l;
}

TEST(SegDivLeg, EqualLengthLegacyCuts) {
    SegP line(MakeLine(V3(0, 0, 0), V3(8, 0, 0)));
    LegList cuts;
    // One part needs no cut, so the list stays empty and the next call can use it as it is.
    line->CalcSegLengthSubDivCut(cuts, 1);
    EXPECT_EQ(cuts.Count(), 0);
    line->CalcSegLengthSubDivCut(cuts, 4);
    ASSERT_EQ(cuts.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(cuts[j].t, 0.25 * (j + 1), 1e-12);
        EXPECT_EQ(cuts[j].dist, kBig);
        ASSERT_TRUE(cuts[j].HasPnt());
        ExpectNear(*cuts[j].pnt, V3(2.0 * (j + 1), 0, 0));
        // The calculated cuts carry a position but no shared point; a link has to be set by
        // whoever wants the pieces joined through one.
        EXPECT_TRUE(cuts[j].link.IsNull());
    }
}

TEST(SegDivLeg, LineDivisionTable) {
    SegP line(MakeLine(V3(0, 0, 0), V3(4, 0, 0)));
    Pt p5(5), p6(6), p7(7);
    struct Case {
        const char* name;
        std::vector<double> ts;
        std::vector<Pt*> links;
        std::vector<double> xs;     // piece ends along x, first to last
        std::vector<int> jointPnt;  // shared index at each inner joint
        int firstPnt, lastPnt;
    };
    // The links show which cuts survive. With cuts at 0 and 0.5 linked to 5 and 6, the first makes
    // no piece, so 6 is the only joint and the start stays on table point 10, not on 5. Likewise
    // -1 and 2 count as 0 and 1, which leaves the joint at 0.5.
    const std::vector<Case> cases = {
        {"two cuts", {0.25, 0.75}, {&p5, &p6}, {0, 1, 3, 4}, {5, 6}, 10, 11},
        {"cut at start gives no first piece", {0.0, 0.5}, {&p5, &p6}, {0, 2, 4}, {6}, 10, 11},
        {"cut at end gives no last piece", {0.5, 1.0}, {&p5, &p6}, {0, 2, 4}, {5}, 10, 11},
        {"equal cuts give one joint", {0.5, 0.5}, {&p5, &p5}, {0, 2, 4}, {5}, 10, 11},
        {"cut without a link", {0.5}, {nullptr}, {0, 2, 4}, {-1}, 10, 11},
        {"cuts outside the range count as the ends",
         {-1.0, 0.5, 2.0},
         {&p5, &p6, &p7},
         {0, 2, 4},
         {6},
         10,
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Container<Seg> out;
        out.Add(MakeLine(V3(9, 9, 9), V3(9, 9, 8)), 1);  // appended after
        const LegList cuts = Cuts(*line, c.ts, c.links);
        const Interval r = line->DivideLineLeg(out, cuts);
        // The list xs holds piece ends, one more than there are pieces: 0, 1, 3, 4 stands for
        // three.
        const int n = int(c.xs.size()) - 1;
        ASSERT_EQ(r.start, 1);
        ASSERT_EQ(r.count, n);
        ASSERT_EQ(out.Count(), 1 + n);
        for (int i = 0; i < n; ++i) {
            const Seg& s = *out[1 + i];
            EXPECT_EQ(s.SegType(), e_SegType_Line);
            ExpectNear(Cp(s, 0), V3(c.xs[i], 0, 0));
            ExpectNear(Cp(s, 1), V3(c.xs[i + 1], 0, 0));
            // Joints lie between neighbours, so the last piece has none at its end. The index must
            // be the same on both sides, or the pieces would no longer be connected.
            if (i + 1 < n) {
                EXPECT_EQ(LastPnt(s), c.jointPnt[i]);
                EXPECT_EQ(FirstPnt(*out[2 + i]), c.jointPnt[i]);
                EXPECT_EQ(s.PC(1).state, -1);
            }
        }
        // The ends are the segment's own control points.
        EXPECT_EQ(FirstPnt(*out[1]), c.firstPnt);
        EXPECT_EQ(LastPnt(*out[n]), c.lastPnt);
    }
}

TEST(SegDivLeg, NoCutsAppendsAClone) {
    SegP line(MakeLine(V3(0, 0, 0), V3(4, 0, 0)));
    SegP cubic(Make<BSeg>(kCubic, kBezier));
    for (int mode = 0; mode < 2; ++mode) {
        Container<Seg> out;
        const LegList none;
        EXPECT_EQ(line->DivideLegacy(out, none, e_SegDivLeg(mode)), Interval(0, 1));
        // Goes into the same container as the line's clone, hence the start of 1.
        EXPECT_EQ(cubic->DivideLegacy(out, none, e_SegDivLeg(mode)), Interval(1, 1));
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(out[1]->Count(), 4);
        ExpectNear(Pnt(*out[1], 0.3), Pnt(*cubic, 0.3));
    }
}

TEST(SegDivLeg, UnsortedOrNaNCutListsAreRefused) {
    SegP line(MakeLine(V3(0, 0, 0), V3(4, 0, 0)));
    SegP cubic(Make<BSeg>(kCubic, kBezier));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second list has NaN in the middle. Every ordered comparison with NaN is false, so a test
    // for a later value being smaller would let it pass; the refusal needs a check that fails on
    // unordered values too.
    for (const std::vector<double>& ts :
         {std::vector<double>{0.6, 0.3}, std::vector<double>{0.2, nan, 0.7}}) {
        for (int mode = 0; mode < 2; ++mode) {
            Container<Seg> out;
            // A valid division first puts two pieces in the container, so the count of 2 below
            // proves that the refusals neither add nor remove any.
            EXPECT_EQ(line->DivideLegacy(out, Cuts(*line, {0.5}), e_SegDivLeg(mode)).count, 2);
            LegList cuts;
            for (double t : ts) {
                Leg c(V3(), t);
                cuts.Add(c, 4);
            }
            // A start of -1 marks a refusal and sets it apart from an empty cut list, which gives
            // one clone.
            EXPECT_EQ(line->DivideLegacy(out, cuts, e_SegDivLeg(mode)).start, -1);
            EXPECT_EQ(cubic->DivideLegacy(out, cuts, e_SegDivLeg(mode)).start, -1);
            EXPECT_EQ(out.Count(), 2);
        }
    }
}

// Mode 0 cuts the curve exactly; mode 1 fits a cubic through each piece.
// Both join the pieces through the cuts' shared points.
TEST(SegDivLeg, CurveDivisionModes) {
    SegP cubic(Make<BSeg>(kCubic, kBezier));
    Pt p7(7), p8(8);
    const std::vector<double> ts = {0.3, 0.6};
    // The piece ends in the source's parameters: the two cuts with the curve's own 0 and 1 around
    // them.
    const double bounds[] = {0, 0.3, 0.6, 1};
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode);
        Container<Seg> out;
        const Interval r = cubic->DivideLegacy(out, Cuts(*cubic, ts, {&p7, &p8}), e_SegDivLeg(mode));
        ASSERT_EQ(r, Interval(0, 3));
        for (int i = 0; i < 3; ++i) {
            const Seg& s = *out[i];
            EXPECT_EQ(s.Degree(), 3);
            // Looser than the default 1e-9, since this check also covers the fitted pieces of mode
            // 1.
            ExpectNear(Pnt(s, s.StartT()), Pnt(*cubic, bounds[i]), 1e-7);
            ExpectNear(Pnt(s, s.EndT()), Pnt(*cubic, bounds[i + 1]), 1e-7);
            // An exact piece keeps the source's parameters, so the two curves can be compared at
            // the same middle parameter.
            if (mode == 0) {
                EXPECT_DOUBLE_EQ(s.StartT(), bounds[i]);
                EXPECT_DOUBLE_EQ(s.EndT(), bounds[i + 1]);
                const double mid = 0.5 * (bounds[i] + bounds[i + 1]);
                ExpectNear(Pnt(s, mid), Pnt(*cubic, mid));
            } else {
                EXPECT_EQ(s.Count(), 4);
                // The fitted cubic passes through the thirds of the piece.
                const double c = (bounds[i + 1] - bounds[i]) / 3;
                bool hit = false;
                for (int k = 0; k <= 300 && !hit; ++k) {
                    // The fitted cubic has its own parameters, so the point can't be read at a
                    // known u. The piece is scanned in 300 even steps until one comes within 2e-2.
                    const double u = s.StartT() + (s.EndT() - s.StartT()) * k / 300.0;
                    hit = Pnt(s, u).Dist(Pnt(*cubic, bounds[i] + c)) < 2e-2;
                }
                EXPECT_TRUE(hit);
            }
        }
        // At the outer start the exact piece keeps the source's table point 10, while the fitted
        // one has new control points and gets none. At the cuts both modes take the linked indices
        // 7 and 8.
        EXPECT_EQ(FirstPnt(*out[0]), mode == 0 ? 10 : -1);
        EXPECT_EQ(LastPnt(*out[0]), 7);
        EXPECT_EQ(FirstPnt(*out[1]), 7);
        EXPECT_EQ(LastPnt(*out[1]), 8);
        EXPECT_EQ(FirstPnt(*out[2]), 8);
    }
    Container<Seg> out;
    // A mode outside the known two gives no pieces and leaves the container empty.
    EXPECT_EQ(cubic->DivideCurveLeg(out, Cuts(*cubic, ts), e_SegDivLeg(5)).count, 0);
    EXPECT_EQ(out.Count(), 0);
}

// A closed segment cut once opens there; its one piece meets itself at the
// cut and both its ends take the cut's point.
TEST(SegDivLeg, ClosedSegmentCutOnceJoinsItsEnds) {
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                      MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(s->closed);
    Pt p9(9);
    Container<Seg> out;
    // One cut on a loop gives one piece, which starts at 1.5, passes the start parameter and comes
    // back to 1.5.
    EXPECT_EQ(s->DivideCurveLeg(out, Cuts(*s, {1.5}, {&p9}), e_SegDivLeg_Kinks), Interval(0, 1));
    ASSERT_EQ(out.Count(), 1);
    const Seg& piece = *out[0];
    EXPECT_FALSE(piece.closed);
    EXPECT_NEAR(piece.CalcLength(), s->CalcLength(), 1e-6);
    ExpectNear(Pnt(piece, piece.StartT()), Pnt(*s, 1.5));
    ExpectNear(Pnt(piece, piece.EndT()), Pnt(*s, 1.5));
    // The single linked point 9 must land on both ends, or the opened loop would not be joined to
    // itself.
    EXPECT_EQ(FirstPnt(piece), 9);
    EXPECT_EQ(LastPnt(piece), 9);
}

TEST(SegDivLeg, SubDivideGivesEqualLengths) {
    SegP line(MakeLine(V3(0, 0, 0), V3(8, 0, 0)));
    SegP cubic(Make<BSeg>(kCubic, kBezier));
    // A two-point spline goes the straight way.
    SegP bline(Make<BSeg>({V3(0, 0, 0), V3(0, 6, 0)}, MakeKnot(1, {0, 0, 1, 1})));
    // The pointers are borrowed from the SegPs above, which outlive the loop.
    for (const Seg* s : {line.get(), cubic.get(), bline.get()}) {
        for (int mode = 0; mode < 2; ++mode) {
            Container<Seg> out;
            const Interval r = s->SubDivideLeg(out, 4, e_SegDivLeg(mode));
            ASSERT_EQ(r, Interval(0, 4));
            const double L = s->CalcLength();
            for (int i = 0; i < 4; ++i) {
                // The tolerance grows with the length, because the fitted pieces of mode 1 only
                // come close to the source's length.
                EXPECT_NEAR(out[i]->CalcLength(), L / 4, L * 2e-3);
                if (i > 0)
                    ExpectNear(Pnt(*out[i], out[i]->StartT()), Pnt(*out[i - 1], out[i - 1]->EndT()), 1e-7);
            }
            // A two-point source must give two-point pieces in both modes, without being raised to
            // a fitted cubic.
            if (s->Count() == 2) {
                EXPECT_EQ(out[0]->Count(), 2);
            }
        }
        Container<Seg> one;
        EXPECT_EQ(s->SubDivideLeg(one, 1, e_SegDivLeg_Kinks), Interval(0, 1));
    }
}

TEST(SegDivLeg, FloatSegmentsDivideToo) {
    PntPos<float> a, b;
    a.AllocCpPnt(Vec3<float>(0, 0, 0), 1);
    b.AllocCpPnt(Vec3<float>(3, 0, 0), 2);
    LineSegment<float> line(a, b);
    Container<BaseSeg<float>> out;
    EXPECT_EQ(line.SubDivideLeg(out, 3, e_SegDivLeg_Kinks), Interval(0, 3));
    EXPECT_NEAR(out[1]->CalcLength(), 1.0f, 1e-5f);
}

// Like Cuts above, but for plain cut records, and with no correction of negative parameters. Cuts
// beyond the end of hits keep the record's default count.
ObjectArray<C3> IsoCuts(const Seg& s, std::vector<double> ts, std::vector<int> hits = {}) {
    ObjectArray<C3> l;
    for (size_t i = 0; i < ts.size(); ++i) {
        C3 c;
        c.t = ts[i];
        s.CalcPnt(c.pnt, ts[i]);
        if (i < hits.size())
            c.hits = hits[i];
        l.Add(c, 4);
    }
    return l;
}

TEST(DivideGSurIsoCuts, EachSegmentAtItsCuts) {
    Container<Seg> segs;
    segs.Add(MakeLine(V3(0, 0, 0), V3(4, 0, 0)), 2);
    segs.Add(MakeLine(V3(0, 1, 0), V3(4, 1, 0)), 2);
    ObjectArray<ObjectArray<C3>> cuts;
    // The cut lists are matched to the segments by index, and both have two cuts.
    cuts.Add(IsoCuts(*segs[0], {0.25, 0.5}), 2);
    cuts.Add(IsoCuts(*segs[1], {0.5, 0.75}), 2);
    Container<Container<Seg>> out;
    Seg::DivideGSurIsoCuts(out, segs, cuts);
    ASSERT_EQ(out.Count(), 2);
    // The expected ends along x: 0.25 and 0.5 of a length of 4 are 1 and 2, and 0.5 and 0.75 are 2
    // and 3. The row index is also the y of the segment.
    const double ends[2][4] = {{0, 1, 2, 4}, {0, 2, 3, 4}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(out[i]->Count(), 3);
        for (int j = 0; j < 3; ++j) {
            ExpectNear(Cp(*(*out[i])[j], 0), V3(ends[i][j], i, 0));
            ExpectNear(Cp(*(*out[i])[j], 1), V3(ends[i][j + 1], i, 0));
        }
    }
}

TEST(DivideGSurIsoCuts, MismatchedListsProduceNothing) {
    Container<Seg> segs;
    segs.Add(MakeLine(V3(0, 0, 0), V3(4, 0, 0)), 2);
    segs.Add(MakeLine(V3(0, 1, 0), V3(4, 1, 0)), 2);
    ObjectArray<ObjectArray<C3>> cuts;
    cuts.Add(IsoCuts(*segs[0], {0.25, 0.5}), 2);
    Container<Container<Seg>> out;
    Seg::DivideGSurIsoCuts(out, segs, cuts);  // one list for two segments
    EXPECT_EQ(out.Count(), 0);
    // The number of lists now fits the number of segments, so what is refused here is the
    // differing number of cuts per segment.
    cuts.Add(IsoCuts(*segs[1], {0.25, 0.5, 0.75}), 2);
    Seg::DivideGSurIsoCuts(out, segs, cuts);  // 2 and 3 cuts
    EXPECT_EQ(out.Count(), 0);
    Seg::DivideGSurIsoCuts(out, Container<Seg>(), ObjectArray<ObjectArray<C3>>());
    EXPECT_EQ(out.Count(), 0);
}

// Every piece is kept in mode 2: zero-length ones, and one point piece per
// extra hit of a cut.
TEST(DivideSegCutsFnc, AllPiecesMode) {
    SegP line(MakeLine(V3(0, 0, 0), V3(4, 0, 0)));
    Container<Seg> out;
    const Interval r =
        DivideSegCutsFnc(out, *line, IsoCuts(*line, {0.0, 0.5, 0.5}, {1, 2, 1}), e_SegDivMode_All, 0.0);
    // lead [0,0], [0,.5], extra hit at .5, [.5,.5], tail [.5,1]
    ASSERT_EQ(r, Interval(0, 5));
    // Three cuts give four pieces, and the second hit at 0.5 adds one of no length, which makes
    // five.
    const double x[5][2] = {{0, 0}, {0, 2}, {2, 2}, {2, 2}, {2, 4}};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(out[i], nullptr);
        ExpectNear(Cp(*out[i], 0), V3(x[i][0], 0, 0));
        ExpectNear(Cp(*out[i], 1), V3(x[i][1], 0, 0));
    }
    // The lead piece has no length but still starts on the line's own table point 10.
    EXPECT_EQ(FirstPnt(*out[0]), 10);
    EXPECT_EQ(LastPnt(*out[4]), 11);
}

TEST(DivideSegCutsFnc, ModesAndRefusals) {
    SegP line(MakeLine(V3(0, 0, 0), V3(4, 0, 0)));
    // The first two cuts coincide, so the modes differ in what they do with the empty piece
    // between them.
    ObjectArray<C3> cuts = IsoCuts(*line, {0.25, 0.25, 0.75});
    cuts[0].orient = 0;
    cuts[1].orient = 1;
    cuts[2].orient = 0;
    cuts[1].shaPnt = ShaPnt{3, 42};
    // The full set is 0 to .25, .25 to .25, .25 to .75 and .75 to 1. Keeping all gives four
    // pieces, and dropping the empty one gives three.
    struct Case {
        e_SegDivMode mode;
        int count;
    };
    // Mode 0 drops the zero-length pair; mode 1 keeps [.75, 1] only (the
    // pair .25-.25 has no length).
    for (const Case& c :
         {Case{e_SegDivMode_Pos, 3}, Case{e_SegDivMode_Orient, 1}, Case{e_SegDivMode_All, 4}}) {
        Container<Seg> out;
        EXPECT_EQ(DivideSegCutsFnc(out, *line, cuts, c.mode, 0.0), Interval(0, c.count)) << c.mode;
    }
    Container<Seg> out;
    DivideSegCutsFnc(out, *line, cuts, e_SegDivMode_Pos, 0.0);
    // The lead piece ends on the first cut's point (none), the next piece
    // starts on the second's.
    EXPECT_EQ(LastPnt(*out[0]), -1);
    // Of two cuts in one place, the earlier names the end of the piece before and the later the
    // start of the piece after, so 42 appears on this side only.
    EXPECT_EQ(FirstPnt(*out[1]), 42);
    ObjectArray<C3> unsorted = IsoCuts(*line, {0.75, 0.25});
    // These cuts have no orientation set, which only the mode that selects by orientation refuses.
    ObjectArray<C3> noOrient = IsoCuts(*line, {0.5});
    Container<Seg> none;
    EXPECT_EQ(DivideSegCutsFnc(none, *line, unsorted, e_SegDivMode_All, 0.0).start, -1);
    EXPECT_EQ(DivideSegCutsFnc(none, *line, noOrient, e_SegDivMode_Orient, 0.0).start, -1);
    // With no cuts there is no orientation to miss, so the whole segment is appended. The start of
    // 0 also shows that the two refusals before it added nothing.
    EXPECT_EQ(DivideSegCutsFnc(none, *line, ObjectArray<C3>(), e_SegDivMode_Orient, 0.0), Interval(0, 1));
    EXPECT_EQ(none.Count(), 1);
}

}  // namespace

}  // namespace SegDivLegTest
