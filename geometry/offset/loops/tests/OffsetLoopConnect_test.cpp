// Connecting and intersecting offset loops: joints extended, trimmed,
// welded or bridged; self-crossings cut away; on random convex closed
// curves every kept point lies at the offset distance.
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoopConnect.h"

#include <gtest/gtest.h>

namespace OffsetLoopConnectTest {

namespace {

using namespace oltest;

constexpr double kTol = 1e-9;

std::unique_ptr<OLoop> Build(const Container<Seg>& chain, bool closed, double d, double refine = 0) {
    return std::unique_ptr<OLoop>(OLoop::CreateFromCur(chain, closed, d, true, refine, kTol, World()));
}

std::unique_ptr<OLoop> Connected(const Container<Seg>& chain, bool closed, double d, e_OSegExtend mode,
                                 NewPntCnt& cnt, double refine = 0) {
    auto l = Build(chain, closed, d, refine);
    if (l != nullptr)
        l->ConnectOSeg(cnt, mode, kTol);
    return l;
}

// The end of a and the start of b are one new point at p.
void ExpectJoined(const Seg& a, const Seg& b, const V3& p) {
    const PRef<double>& e = a.PC(a.Count() - 1);
    const PRef<double>& s = b.PC(0);
    EXPECT_GE(e.pnt, 0);
    EXPECT_EQ(e.pnt, s.pnt);
    EXPECT_EQ(e.state, e_PRefState_NewPnt);
    EXPECT_EQ(s.state, e_PRefState_NewPnt);
    ExpectNearV(Cp(a, -1), p, 1e-9);
    ExpectNearV(Cp(b, 0), p, 1e-9);
}

TEST(OffsetLoopConnect, RightAngleOutwardsEndsOnOneNewPoint) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
    NewPntCnt cnt(100);
    auto l = Connected(chain, false, -1, e_OSegExtend_Line, cnt);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 2u) << "lines move their ends";
    ExpectJoined(*e[0]->offset, *e[1]->offset, V3(11, -1, 0));
    EXPECT_EQ(e[0]->offset->PC(1).pnt, 100);
    EXPECT_EQ(cnt.Count(), 101);
    ExpectNearV(Cp(*e[0]->offset, 0), V3(0, -1, 0));
    ExpectNearV(Cp(*e[1]->offset, -1), V3(11, 10, 0));
}

TEST(OffsetLoopConnect, CurvedEndGetsAnExtensionLineUnlessEveryKindMoves) {
    // An anticlockwise quarter arc from (-5, 5) to (0, 0), heading +x at its
    // end, then a line turning left up +y. Outwards (right) the arc's offset
    // ends at (0, -1), the line's starts at (1, 0); the tangents cross at
    // (1, -1).
    Container<Seg> chain;
    chain.Add(MakeArc(V3(0, 5, 0), 5, -std::numbers::pi, std::numbers::pi / 2), 2);
    chain.Add(new LineSegment<double>(V3(0, 0, 0), V3(0, 6, 0)), 2);
    const V3 j(1, -1, 0), arcEnd(0, -1, 0), lineStart(1, 0, 0);
    struct Case {
        e_OSegExtend mode;
        std::vector<int> kinds;
        std::vector<V3> joints;
    };
    const Case cases[] = {
        {e_OSegExtend_Line, {e_OSegKind_Offset, e_OSegKind_ExtEnd, e_OSegKind_Offset}, {arcEnd, j}},
        {e_OSegExtend_All, {e_OSegKind_Offset, e_OSegKind_Offset}, {j}},
        {e_OSegExtend_None,
         {e_OSegKind_Offset, e_OSegKind_ExtEnd, e_OSegKind_ExtStart, e_OSegKind_Offset},
         {arcEnd, j, lineStart}},
    };
    for (const Case& c : cases) {
        NewPntCnt cnt;
        auto l = Connected(chain, false, -1, c.mode, cnt);
        EXPECT_EQ(Kinds(*l), c.kinds) << c.mode;
        const auto e = Elems(*l);
        ASSERT_EQ(e.size(), c.joints.size() + 1);
        for (size_t i = 0; i < c.joints.size(); ++i)
            ExpectJoined(*e[i]->offset, *e[i + 1]->offset, c.joints[i]);
        ExpectNearV(Cp(*e.back()->offset, -1), V3(1, 6, 0), 1e-9);
        // Extension lines carry the id of what they extend.
        for (size_t i = 0; i < e.size(); ++i)
            EXPECT_EQ(e[i]->offset->id, e[i]->kind == e_OSegKind_ExtEnd     ? 0
                                        : e[i]->kind == e_OSegKind_ExtStart ? 1
                                                                            : e[i]->offset->id);
    }
}

TEST(OffsetLoopConnect, RightAngleInwardsIsCutByTheIntersection) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
    NewPntCnt cnt;
    auto l = Connected(chain, false, 1, e_OSegExtend_Line, cnt);
    auto e = Elems(*l);
    ASSERT_EQ(e.size(), 2u);
    ExpectNearV(Cp(*e[0]->offset, -1), V3(10, 1, 0));
    ExpectNearV(Cp(*e[1]->offset, 0), V3(9, 0, 0));
    l->IntersectOSeg(cnt, kTol);
    ASSERT_EQ(l->records.Count(), 2);
    EXPECT_EQ(l->records[0], e[0]->cutRec.Get());
    ASSERT_EQ(e[0]->pieces.Count(), 1);
    ASSERT_EQ(e[1]->pieces.Count(), 1);
    ExpectNearV(Cp(*e[0]->pieces[0], 0), V3(0, 1, 0), 1e-9);
    ExpectJoined(*e[0]->pieces[0], *e[1]->pieces[0], V3(9, 1, 0));
    ExpectNearV(Cp(*e[1]->pieces[0], -1), V3(9, 10, 0), 1e-9);
    // Run again: records and pieces are replaced, not added.
    l->IntersectOSeg(cnt, kTol);
    EXPECT_EQ(l->records.Count(), 2);
    EXPECT_EQ(e[0]->pieces.Count(), 1);
}

TEST(OffsetLoopConnect, CollinearEndsWeldOrBridge) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(5, 0, 0), V3(10, 0, 0)}, false);
    // Same distance: the ends meet and become one new point.
    {
        NewPntCnt cnt;
        auto l = Connected(chain, false, 1, e_OSegExtend_Line, cnt);
        const auto e = Elems(*l);
        ASSERT_EQ(e.size(), 2u);
        ExpectJoined(*e[0]->offset, *e[1]->offset, V3(5, 1, 0));
    }
    // Different distances: a side step, bridged by a line (the bases meet).
    DynamicArray<double> d;
    d.Add(1, 2);
    d.Add(2, 2);
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, d, false, 0, kTol, World()));
    NewPntCnt cnt;
    l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
    EXPECT_EQ(Kinds(*l), (std::vector<int>{e_OSegKind_Offset, e_OSegKind_Bridge, e_OSegKind_Offset}));
    const auto e = Elems(*l);
    const Seg& br = *e[1]->offset;
    EXPECT_EQ(br.id, -1);
    EXPECT_EQ(br.flags, 0u);
    EXPECT_EQ(e[1]->side, 1);
    ExpectJoined(*e[0]->offset, br, V3(5, 1, 0));
    ExpectJoined(br, *e[2]->offset, V3(5, 2, 0));
    // Bases that do not meet: no bridge (nothing to classify either).
    chain[1]->PM(0).pnt = 7;
    std::unique_ptr<OLoop> m(OLoop::CreateFromCur(chain, false, d, false, 0, kTol, World()));
    m->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
    EXPECT_EQ(m->Count(), 2);
}

TEST(OffsetLoopConnect, PiecesOfOneSourceAreBridged) {
    // A hairpin turned over in its middle: its two pieces carry its id.
    Container<Seg> chain;
    chain.Add(MakeSpline({V3(0, 0, 0), V3(3, 0, 0), V3(6, 0, 0), V3(7, 1, 0), V3(6, 2, 0), V3(3, 2, 0),
                          V3(0, 2, 0)}),
              1);
    auto l = Build(chain, false, 1.5);
    ASSERT_EQ(l->Count(), 2);
    NewPntCnt cnt;
    l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1]->kind, e_OSegKind_Bridge);
    ExpectJoined(*e[0]->offset, *e[1]->offset, Cp(*e[1]->offset, 0));
    ExpectJoined(*e[1]->offset, *e[2]->offset, Cp(*e[1]->offset, -1));
}

TEST(OffsetLoopConnect, UnchangedCopyIsNeverDeformed) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
    DynamicArray<double> d;
    d.Add(0, 2);
    d.Add(-1, 2);
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, d, false, 0, kTol, World()));
    NewPntCnt cnt;
    l->ConnectOSeg(cnt, e_OSegExtend_All, kTol);
    EXPECT_EQ(Kinds(*l), (std::vector<int>{e_OSegKind_Copy, e_OSegKind_ExtEnd, e_OSegKind_Offset}));
    const auto e = Elems(*l);
    ExpectNearV(Cp(*e[0]->offset, -1), V3(10, 0, 0));
    ExpectJoined(*e[0]->offset, *e[1]->offset, V3(10, 0, 0));
    ExpectJoined(*e[1]->offset, *e[2]->offset, V3(11, 0, 0));
}

TEST(OffsetLoopConnect, TangentHitTrimsTheOtherSegment) {
    // A left turn offset by different amounts on either side, so that the
    // tangents cross inside one segment while the segments do not meet:
    // that segment is trimmed at the other's tangent, and the other's end
    // runs on to the cut.
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
    struct Case {
        double da, db;
        V3 a0, j, b1;
    };
    const Case cases[] = {
        {-1, 3, V3(0, -1, 0), V3(7, -1, 0), V3(7, 10, 0)},  // A cut where B's tangent hits it
        {3, -1, V3(0, 3, 0), V3(11, 3, 0), V3(11, 10, 0)},  // B cut where A's tangent hits it
    };
    for (const Case& c : cases) {
        DynamicArray<double> d;
        d.Add(c.da, 2);
        d.Add(c.db, 2);
        std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, false, d, false, 0, kTol, World()));
        NewPntCnt cnt;
        l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
        const auto e = Elems(*l);
        ASSERT_EQ(e.size(), 2u) << c.da;
        ExpectNearV(Cp(*e[0]->offset, 0), c.a0, 1e-9);
        ExpectJoined(*e[0]->offset, *e[1]->offset, c.j);
        ExpectNearV(Cp(*e[1]->offset, -1), c.b1, 1e-9);
        // With extension lines the moved end stays and a line runs on.
        l.reset(OLoop::CreateFromCur(chain, false, d, false, 0, kTol, World()));
        l->ConnectOSeg(cnt, e_OSegExtend_None, kTol);
        EXPECT_EQ(l->Count(), 3) << c.da;
    }
}

TEST(OffsetLoopConnect, ClosedSquareInwardsAndOutwards) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    for (double d : {1.0, -1.0}) {
        NewPntCnt cnt;
        auto l = Connected(chain, true, d, e_OSegExtend_Line, cnt);
        l->IntersectOSeg(cnt, kTol);
        const auto e = Elems(*l);
        ASSERT_EQ(e.size(), 4u) << d;
        const double lo = d > 0 ? 1 : -1, hi = d > 0 ? 9 : 11;
        const V3 corner[4] = {V3(hi, lo, 0), V3(hi, hi, 0), V3(lo, hi, 0), V3(lo, lo, 0)};
        for (int i = 0; i < 4; ++i) {
            const auto a = Result(*e[i]);
            const auto b = Result(*e[(i + 1) % 4]);
            ASSERT_EQ(a.size(), 1u) << d << " " << i;
            ASSERT_EQ(b.size(), 1u);
            EXPECT_TRUE(a[0]->IsLSEG());
            EXPECT_EQ(a[0]->id, i);
            ExpectJoined(*a[0], *b[0], corner[i]);
        }
    }
}

TEST(OffsetLoopConnect, ClosedSquareOutwardsWithExtensionLinesStaysOneRing) {
    // The last joint puts the first line's extension before it, at the end
    // of the ring: every element still meets the next on one point.
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    NewPntCnt cnt;
    auto l = Connected(chain, true, -1, e_OSegExtend_None, cnt);
    const auto e = Elems(*l);
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[0]->kind, e_OSegKind_Offset);
    EXPECT_EQ(e[11]->kind, e_OSegKind_ExtStart);
    for (size_t i = 0; i < e.size(); ++i)
        ExpectJoined(*e[i]->offset, *e[(i + 1) % 12]->offset, Cp(*e[i]->offset, -1));
    ExpectNearV(Cp(*e[11]->offset, 0), V3(-1, -1, 0), 1e-12);
}

TEST(OffsetLoopConnect, TightTurnLoopIsCutAway) {
    // A closed convex spline with one tight end, offset inwards past its
    // tightest radius: the turned-over part is cut out, the two pieces left
    // are bridged and cross each other near the tight end, and the
    // intersection keeps only their parts up to the crossing.
    DynamicArray<V3> pts;
    for (const V3& p : {V3(0, 0, 0), V3(8, -1, 0), V3(10, 0, 0), V3(8, 1, 0)})
        pts.Add(p, 4);
    Container<Seg> chain;
    chain.Add(MakeSpline(pts, 3, true), 1);
    const double rmin = MinCurvatureRadius(*chain[0]);
    const double d = std::min(0.45, 3 * rmin);
    ASSERT_GT(d, rmin);
    auto l = Build(chain, true, d, 0.05);
    ASSERT_NE(l, nullptr);
    NewPntCnt cnt;
    l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
    l->IntersectOSeg(cnt, kTol);
    std::vector<const Seg*> kept;
    int bridges = 0;
    for (OS* o : Elems(*l)) {
        if (o->kind == e_OSegKind_Bridge) {
            ++bridges;
            continue;
        }
        EXPECT_EQ(o->pieces.Count(), 1);
        for (const Seg* s : Result(*o)) {
            kept.push_back(s);
            for (int i = 0; i <= 40; ++i) {
                V3 p;
                s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / 40);
                EXPECT_NEAR(NearestChain(chain, p), d, 1e-3) << i;
            }
        }
    }
    EXPECT_EQ(bridges, 1);
    ASSERT_EQ(kept.size(), 2u);
    // The kept parts close up at the crossing, on one shared point.
    ExpectJoined(*kept[0], *kept[1], Cp(*kept[0], -1));
}

// Convex closed curves anticlockwise: the inside is to the left.
void Shape(Container<Seg>& chain, int kind, std::mt19937& rng, double& rmin) {
    std::uniform_real_distribution<double> u(0, 1);
    const double s = 1 + 4 * u(rng);
    const V3 o(20 * u(rng) - 10, 20 * u(rng) - 10, 0);
    const double pi = std::numbers::pi;
    if (kind == 0) {  // a convex polygon of 3 to 6 lines
        const int n = 3 + int(u(rng) * 4);
        DynamicArray<V3> p;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * (i + 0.3 * (u(rng) - 0.5)) / n;
            p.Add(o + V3(std::cos(a), std::sin(a), 0) * s, n);
        }
        for (int i = 0; i < n; ++i)
            chain.Add(new LineSegment<double>(p[i], p[(i + 1) % n]), n);
        rmin = 1e300;
    } else if (kind == 1) {  // a circle of 4 to 6 arcs
        const int n = 4 + int(u(rng) * 3);
        const double a0 = 2 * pi * u(rng);
        for (int i = 0; i < n; ++i)
            chain.Add(MakeArc(o, s, a0 + 2 * pi * i / n, 2 * pi / n), n);
        rmin = s;
    } else if (kind == 2) {  // a stadium: two lines and two half circles of two arcs each
        const double w = 1 + 3 * u(rng);
        chain.Add(new LineSegment<double>(o + V3(0, -s, 0), o + V3(w, -s, 0)), 6);
        chain.Add(MakeArc(o + V3(w, 0, 0), s, -pi / 2, pi / 2), 6);
        chain.Add(MakeArc(o + V3(w, 0, 0), s, 0, pi / 2), 6);
        chain.Add(new LineSegment<double>(o + V3(w, s, 0), o + V3(0, s, 0)), 6);
        chain.Add(MakeArc(o, s, pi / 2, pi / 2), 6);
        chain.Add(MakeArc(o, s, pi, pi / 2), 6);
        rmin = s;
    } else {  // one closed spline
        DynamicArray<V3> p;
        const int n = 5 + int(u(rng) * 4);
        const double sy = 0.5 + u(rng);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * i / n;
            p.Add(o + V3(std::cos(a) * s, std::sin(a) * s * sy, 0), n);
        }
        chain.Add(MakeSpline(p, 3, true), 1);
        rmin = MinCurvatureRadius(*chain[0]);
    }
}

// The inradius of a convex polygon bounds its inward offsets; rmin of a
// smooth shape does.
TEST(OffsetLoopRandom, KeptPointsLieAtTheOffsetDistance) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 48; ++round) {
        const int kind = round % 4;
        Container<Seg> chain;
        double rmin = 0;
        Shape(chain, kind, rng, rmin);
        // Polygons inwards only (outwards their corners are extended, off
        // the distance), by less than a fifth of their size; smooth shapes
        // both ways.
        double d;
        if (kind == 0)
            d = 0.05 + 0.15 * u(rng);
        else
            d = u(rng) < 0.5 ? 0.8 * u(rng) * rmin + 1e-3 : -(0.05 + 2 * u(rng));
        const bool spline = kind == 3;
        auto l = Build(chain, true, d, spline ? 0.05 : 0);
        ASSERT_NE(l, nullptr) << round;
        NewPntCnt cnt;
        l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
        l->IntersectOSeg(cnt, kTol);
        const double tol = spline ? 1e-4 * std::max(1.0, std::fabs(d)) : 1e-7;
        int kept = 0;
        for (OS* o : Elems(*l))
            for (const Seg* s : Result(*o)) {
                ++kept;
                for (int i = 0; i <= 12; ++i) {
                    V3 p;
                    s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / 12);
                    EXPECT_NEAR(NearestChain(chain, p), std::fabs(d), tol)
                        << "round " << round << " kind " << kind << " d " << d << " point " << i;
                }
            }
        EXPECT_GT(kept, 0) << round;
    }
}

// A joint's angle test against the angle itself on random pairs of
// directions, each from its angle to the first (turn(how) for a pick how of
// 0 to 5; pick 4 gives the second no length), at tiny to huge sizes; both
// answers come up often.
template <class Turn, class Test, class Plain>
void CheckJointAngleTest(unsigned seed, double minYes, Turn&& turn, Test&& test, Plain&& plain) {
    using V = Vec3<double>;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 5);
    int yes = 0, no = 0;
    for (const double scale : {1e-160, 1e-150, 1e-5, 1.0, 1e7, 1e150, 1e160}) {
        for (int it = 0; it < 3000; ++it) {
            const double a = u(rng) * 3.2, l = (1 + u(rng) * 0.9) * scale;
            const int how = pick(rng);
            const double t = turn(how, rng);
            const V x = V(std::cos(a), std::sin(a), u(rng) * 1e-4) * l;
            V y = V(std::cos(a + t), std::sin(a + t), 0) * l * (1 + u(rng) * 0.5);
            if (how == 4)
                y = V();
            const bool want = plain(x, y);
            ASSERT_EQ(test(x, y), want) << scale << " " << it;
            yes += want;
            no += !want;
        }
    }
    EXPECT_GT(yes, minYes);
    EXPECT_GT(no, 2000);
}

// The parallel test of a joint's tangents from one cosine answers as the
// angles to the tangent and to its reverse do: directions near parallel,
// near antiparallel and near the limit either way, near twice the limit
// (where the squares decide), of no length, tiny and huge.
TEST(OffsetLoopConnect, ParallelJointTestMatchesTheAngles) {
    const double lim = oloop_detail::kJointAngle;
    CheckJointAngleTest(
        17, 2000,
        [&](int how, std::mt19937& rng) {
            std::uniform_real_distribution<double> u(-1, 1);
            // Turned by about the limit, well inside it, far from it, by
            // about twice it, or reversed by about the limit.
            return how == 0   ? lim * (1 + u(rng) * 0.05)
                   : how == 1 ? lim * u(rng) * 0.5
                   : how == 2 ? u(rng) * 3
                   : how == 5 ? 2 * lim * (1 + u(rng) * 1e-6)
                              : std::numbers::pi + lim * u(rng) * 2;
        },
        [](const Vec3<double>& x, const Vec3<double>& y) { return oloop_detail::IsParJoint(x, y); },
        [&](const Vec3<double>& x, const Vec3<double>& y) {
            return oloop_detail::AngleOf(x, y) < lim || oloop_detail::AngleOf(x, y * -1.0) < lim;
        });
}

// The perpendicular test of a joint, which passes over cosines plainly past
// twice the limit on their squares, answers as the angle does: directions
// about the limit, about twice it (where the squares decide), far from it,
// of no length, tiny and huge.
TEST(OffsetLoopConnect, PerpendicularJointTestMatchesTheAngle) {
    const double lim = oloop_detail::kJointAngle;
    CheckJointAngleTest(
        29, 1000,
        [&](int how, std::mt19937& rng) {
            std::uniform_real_distribution<double> u(-1, 1);
            const double off = how == 0 || how == 5 ? lim * (1 + u(rng) * 0.05)
                               : how == 1           ? 2 * lim * (1 + u(rng) * 1e-6)
                                                    : u(rng) * 3;
            return std::numbers::pi / 2 * (u(rng) < 0 ? -1 : 1) + off * (u(rng) < 0 ? -1 : 1);
        },
        [](const Vec3<double>& x, const Vec3<double>& y) { return oloop_detail::IsPerpJoint(x, y); },
        [&](const Vec3<double>& x, const Vec3<double>& y) {
            return std::abs(oloop_detail::AngleOf(x, y) - std::numbers::pi / 2) < lim;
        });
}

}  // namespace

}  // namespace OffsetLoopConnectTest
