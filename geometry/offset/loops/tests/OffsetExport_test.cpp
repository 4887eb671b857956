// Export of offset loops: curves chained at shared points (caps, copies left
// out, filters, closed curves only, broken joints), world segment chains
// with their source elements, the count of what is handed out, and the
// offset of one chain end to end.
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/curve/NurbsCurve.h"

#include <gtest/gtest.h>

namespace OffsetExportTest {

namespace {

using namespace oltest;
using Cur = NurbsCurve<double>;

constexpr double kTol = 1e-9;

PntPos<double> Junction(const V3& p, int k) {
    PntPos<double> j(p, k);
    j.state = e_PRefState_NewPnt;
    return j;
}

// A loop over the polyline base (offset 1, not connected) whose offsets are
// then replaced by the lines through off, as connection would leave them:
// joint k (after element k) is new point 100 + k; the free ends of an open
// loop have no point.
std::unique_ptr<OLoop> HandLoop(const std::vector<V3>& base, const std::vector<V3>& off, bool closed,
                                const CSys<double>& cs) {
    Container<Seg> chain;
    const int n = closed ? int(base.size()) : int(base.size()) - 1;
    for (int i = 0; i < n; ++i)
        chain.Add(new LineSegment<double>(base[i], base[(i + 1) % base.size()]), n);
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, closed, 1.0, false, 0, kTol, cs));
    const auto e = Elems(*l);
    EXPECT_EQ(int(e.size()), n);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % int(off.size());
        PntPos<double> a(off[i]), b(off[j]);
        if (closed || i > 0)
            a = Junction(off[i], 100 + (i + n - 1) % n);
        if (closed || i + 1 < n)
            b = Junction(off[j], 100 + i);
        auto* s = new LineSegment<double>(a, b);
        s->id = i;
        s->flags = 0x10;
        e[i]->offset.MoveObj(s);
    }
    return l;
}

std::vector<V3> Cps(const Cur& c) {
    std::vector<V3> v;
    for (int i = 0; i < c.SegCount(); ++i)
        v.push_back(Cp(*c.SegAt(i), 0));
    if (c.SegCount() > 0)
        v.push_back(Cp(*c.SegAt(c.SegCount() - 1), -1));
    return v;
}

std::vector<int> Ids(const Cur& c) {
    std::vector<int> v;
    for (int i = 0; i < c.SegCount(); ++i)
        v.push_back(c.SegAt(i)->id);
    return v;
}

const Cur& CurAt(const Container<Element<double>>& out, int i) {
    return *dynamic_cast<const Cur*>(out[i]);
}

void ExpectPath(const Cur& c, const std::vector<V3>& pts) {
    const auto got = Cps(c);
    ASSERT_EQ(got.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
        ExpectNearV(got[i], pts[i], 1e-12);
}

// An open L of three lines, in a frame moved by (5, 0, 0).
const std::vector<V3> kBase = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
const std::vector<V3> kOff = {V3(0, 1, 0), V3(3, 1, 0), V3(3, 3, 0), V3(0, 3, 0)};
const V3 kShift(5, 0, 0);

std::vector<V3> Shifted(std::vector<V3> v) {
    for (V3& p : v)
        p = p + kShift;
    return v;
}

TEST(OffsetExportCurs, OpenLoopWithAndWithoutCaps) {
    auto l = HandLoop(kBase, kOff, false, World(kShift));
    Points<double> table;
    Container<Element<double>> out;
    l->ExportOloopCurs(table, out, false, false, false, nullptr, 2);
    ASSERT_EQ(out.Count(), 1);
    const Cur& c = CurAt(out, 0);
    EXPECT_EQ(c.points, &table);
    EXPECT_FALSE(c.closed);
    EXPECT_EQ(Ids(c), (std::vector<int>{0, 1, 2}));
    ExpectPath(c, Shifted(kOff));
    EXPECT_EQ(l->CalcFinalSegCount(false), 3);
    EXPECT_EQ(l->CalcFinalSegCount(true), 5);

    // Caps: from the source start to the offset start, and from the offset
    // end to the source end, with the source segments' ids and flags.
    Container<Element<double>> capped;
    l->ExportOloopCurs(table, capped, true, false, false, nullptr, 2);
    ASSERT_EQ(capped.Count(), 1);
    const Cur& cc = CurAt(capped, 0);
    EXPECT_EQ(Ids(cc), (std::vector<int>{0, 0, 1, 2, 2}));
    for (int i = 0; i < cc.SegCount(); ++i)
        EXPECT_EQ(cc.SegAt(i)->flags, 0x10u) << i;
    // The source is in world coordinates, the offsets in the loop's frame.
    std::vector<V3> path = Shifted(kOff);
    path.insert(path.begin(), kBase[0]);
    path.push_back(kBase[3]);
    ExpectPath(cc, path);
    EXPECT_TRUE(cc.IsValidShaP());
    // The caps meet the offset's free ends: numbered, each joint is one point.
    NewPntCnt cnt(700);
    dynamic_cast<Cur&>(*capped[0]).AllocNewPntNoPnt(cnt);
    for (int i = 0; i + 1 < cc.SegCount(); ++i) {
        EXPECT_GE(cc.SegAt(i)->PC(1).pnt, 0) << i;
        EXPECT_EQ(cc.SegAt(i)->PC(1).pnt, cc.SegAt(i + 1)->PC(0).pnt) << i;
    }

    // An open curve is dropped when only closed ones are wanted; the loop
    // itself is never changed by an export.
    Container<Element<double>> none;
    l->ExportOloopCurs(table, none, true, false, true, nullptr, 2);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(l->Count(), 3);
    EXPECT_EQ(l->First()->offset->id, 0);
}

TEST(OffsetExportCurs, ClosedLoopAndBrokenJoints) {
    const std::vector<V3> sq = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    const std::vector<V3> in = {V3(1, 1, 0), V3(3, 1, 0), V3(3, 3, 0), V3(1, 3, 0)};
    Points<double> table;
    {
        auto l = HandLoop(sq, in, true, World());
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, true, false, true, nullptr, 1);
        ASSERT_EQ(out.Count(), 1) << "caps only on open loops";
        const Cur& c = CurAt(out, 0);
        EXPECT_TRUE(c.closed);
        EXPECT_EQ(Ids(c), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(l->CalcFinalSegCount(true), 4);
    }
    // Joint 1 -> 2 broken: one open curve that starts after the break and
    // runs round the seam of the ring.
    {
        auto l = HandLoop(sq, in, true, World());
        Elems(*l)[2]->offset->PM(0).pnt = 555;
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, false, false, false, nullptr, 1);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(Ids(CurAt(out, 0)), (std::vector<int>{2, 3, 0, 1}));
        EXPECT_FALSE(CurAt(out, 0).closed);
        Container<Element<double>> closedOnly;
        l->ExportOloopCurs(table, closedOnly, false, false, true, nullptr, 1);
        EXPECT_EQ(closedOnly.Count(), 0) << "an offset that broke open exports nothing";
    }
    // Two breaks: two curves, the one after the first break first.
    {
        auto l = HandLoop(sq, in, true, World());
        Elems(*l)[1]->offset->PM(0).pnt = 555;
        Elems(*l)[3]->offset->PM(0).pnt = 556;
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, false, false, false, nullptr, 1);
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(Ids(CurAt(out, 0)), (std::vector<int>{1, 2}));
        EXPECT_EQ(Ids(CurAt(out, 1)), (std::vector<int>{3, 0}));
    }
    // Ends that name one point but disagree on the rest of their identity
    // make a curve whose shared points are not valid: it is dropped.
    {
        auto l = HandLoop(sq, in, true, World());
        Elems(*l)[2]->offset->PM(0).uv = Interval(3, 1);
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, false, false, false, nullptr, 1);
        EXPECT_EQ(out.Count(), 0);
    }
}

TEST(OffsetExportCurs, CopiesFiltersAndPieces) {
    Points<double> table;
    // The middle element an unchanged copy: left out with skipCopies, which
    // splits the curve in two.
    {
        auto l = HandLoop(kBase, kOff, false, World());
        Elems(*l)[1]->kind = e_OSegKind_Copy;
        Container<Element<double>> all, skipped;
        l->ExportOloopCurs(table, all, false, false, false, nullptr, 1);
        l->ExportOloopCurs(table, skipped, false, true, false, nullptr, 1);
        ASSERT_EQ(all.Count(), 1);
        ASSERT_EQ(skipped.Count(), 2);
        EXPECT_EQ(Ids(CurAt(skipped, 0)), (std::vector<int>{0}));
        EXPECT_EQ(Ids(CurAt(skipped, 1)), (std::vector<int>{2}));
    }
    // A filter keeps the pieces sharing a bit with it (anticlockwise loops
    // here); caps are kept whatever their flags.
    {
        auto l = HandLoop(kBase, kOff, false, World());
        const auto e = Elems(*l);
        e[0]->offset->flags = 0x110;
        e[1]->offset->flags = 0x90;
        e[2]->offset->flags = 0x110;
        const f_SegFlag acw = 0x100;
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, true, false, false, &acw, 1);
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(Ids(CurAt(out, 0)), (std::vector<int>{0, 0}));
        EXPECT_EQ(Ids(CurAt(out, 1)), (std::vector<int>{2, 2}));
        // The first element filtered out: its cap stands alone instead of
        // reaching over the gap to the next piece.
        e[0]->offset->flags = 0x90;
        e[1]->offset->flags = 0x110;
        Container<Element<double>> gap;
        l->ExportOloopCurs(table, gap, true, false, false, &acw, 1);
        ASSERT_EQ(gap.Count(), 2);
        EXPECT_EQ(Ids(CurAt(gap, 0)), (std::vector<int>{0}));
        EXPECT_EQ(Ids(CurAt(gap, 1)), (std::vector<int>{1, 2, 2}));
        ExpectPath(CurAt(gap, 1), {kOff[1], kOff[2], kOff[3], kBase[3]});
    }
    // Pieces stand in for their element's offset.
    {
        auto l = HandLoop(kBase, kOff, false, World());
        OS& mid = *Elems(*l)[1];
        auto* p0 = new LineSegment<double>(Junction(kOff[1], 100), Junction(V3(3, 2, 0), 300));
        auto* p1 = new LineSegment<double>(Junction(V3(3, 2, 0), 300), Junction(kOff[2], 101));
        p0->id = p1->id = 1;
        mid.pieces.Add(p0, 2);
        mid.pieces.Add(p1, 2);
        EXPECT_EQ(l->CalcFinalSegCount(false), 4);
        EXPECT_EQ(l->CalcFinalSegCount(true), 6);
        Container<Element<double>> out;
        l->ExportOloopCurs(table, out, false, false, false, nullptr, 1);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(Ids(CurAt(out, 0)), (std::vector<int>{0, 1, 1, 2}));
        // An element without an offset counts nothing.
        Elems(*l)[0]->offset.ResetObj();
        EXPECT_EQ(l->CalcFinalSegCount(false), 3);
    }
}

TEST(OffsetExportSegments, WorldCopiesKnowTheirElementsAndChainAtJoints) {
    auto l = HandLoop(kBase, kOff, false, World(kShift));
    const auto e = Elems(*l);
    // Element 2 starts away from where element 1 ends.
    e[2]->offset->PM(0).pnt = 555;
    DynamicArray<OS*> oSegs;
    Container<Container<Seg>> chains;
    l->ExportOloopSegments(oSegs, chains);
    ASSERT_EQ(oSegs.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(oSegs[i], e[i]);
    ASSERT_EQ(chains.Count(), 2);
    ASSERT_EQ(chains[0]->Count(), 2);
    ASSERT_EQ(chains[1]->Count(), 1);
    const Seg* all[3] = {(*chains[0])[0], (*chains[0])[1], (*chains[1])[0]};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i]->id, i);
        EXPECT_EQ(all[i]->flags, 0x40u);
        ExpectNearV(Cp(*all[i], 0), kOff[i] + kShift);
    }
    EXPECT_EQ(all[0]->PC(1).pnt, 100) << "point references kept";

    // A second export appends; pieces and a segment closed on itself (a
    // chain of its own) are handed out too.
    auto* ring = MakeSpline({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, 3, true);
    e[0]->offset.MoveObj(ring);
    auto* p0 = new LineSegment<double>(Junction(kOff[1], 100), Junction(V3(3, 2, 0), 300));
    auto* p1 = new LineSegment<double>(Junction(V3(3, 2, 0), 300), Junction(kOff[2], 101));
    e[1]->pieces.Add(p0, 2);
    e[1]->pieces.Add(p1, 2);
    e[2]->offset->PM(0).pnt = 101;
    Container<Container<Seg>> more;
    l->ExportOloopSegments(oSegs, more);
    ASSERT_EQ(oSegs.Count(), 7);
    EXPECT_EQ(oSegs[3], e[0]);
    EXPECT_EQ(oSegs[4], e[1]);
    EXPECT_EQ(oSegs[5], e[1]);
    EXPECT_EQ(oSegs[6], e[2]);
    ASSERT_EQ(more.Count(), 2);
    ASSERT_EQ(more[0]->Count(), 1);
    EXPECT_TRUE((*more[0])[0]->closed);
    ASSERT_EQ(more[1]->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*more[1])[i]->id, 4 + i);

    // A closed segment between two others never joins the chain before it.
    auto l2 = HandLoop(kBase, kOff, false, World());
    Elems(*l2)[1]->offset.MoveObj(MakeSpline({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, 3, true));
    DynamicArray<OS*> o2;
    Container<Container<Seg>> c2;
    l2->ExportOloopSegments(o2, c2);
    ASSERT_EQ(c2.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(c2[i]->Count(), 1) << i;
        EXPECT_EQ((*c2[i])[0]->id, i) << i;
    }
}

// Each thread groups its copies in its own work list: several exports at
// once give what one gives.
TEST(OffsetExportSegments, ThreadsExportAtOnce) {
    const std::vector<V3> sq = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    const std::vector<V3> in = {V3(1, 1, 0), V3(3, 1, 0), V3(3, 3, 0), V3(1, 3, 0)};
    auto l = HandLoop(sq, in, true, World());
    Elems(*l)[2]->offset->PM(0).pnt = 555;
    auto shape = [&] {
        std::vector<std::vector<int>> ids;
        DynamicArray<OS*> oSegs;
        Container<Container<Seg>> chains;
        l->ExportOloopSegments(oSegs, chains);
        for (const Container<Seg>* c : chains) {
            ids.emplace_back();
            for (const Seg* s : *c)
                ids.back().push_back(s->id);
        }
        return ids;
    };
    const auto want = shape();
    ASSERT_EQ(want, (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
    std::vector<int> bad(4, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            for (int r = 0; r < 200; ++r)
                bad[k] += shape() != want;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

// ---- the offset of one chain, end to end

TEST(OffsetCur, ClosedSquareInwardsIsOneClosedCurveOfFourLines) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    struct Case {
        const char* name;
        double d;
        std::vector<V3> corners;
    };
    const Case cases[] = {
        {"inwards", 1, {V3(1, 1, 0), V3(9, 1, 0), V3(9, 9, 0), V3(1, 9, 0)}},
        {"outwards", -1, {V3(-1, -1, 0), V3(11, -1, 0), V3(11, 11, 0), V3(-1, 11, 0)}},
    };
    for (const Case& c : cases) {
        for (bool perSeg : {false, true}) {
            Points<double> table;
            NewPntCnt cnt(50);
            DynamicArray<double> ds;
            for (int i = 0; i < 4; ++i)
                ds.Add(c.d, 4);
            // A frame off the origin: the curve comes back in world coordinates.
            const CSys<double> cs = World(V3(3, -2, 0));
            std::unique_ptr<Cur> cur(perSeg
                                         ? OLoop::CalcOffsetCur(table, cnt, chain, true, ds, 0.0, kTol, cs)
                                         : OLoop::CalcOffsetCur(table, cnt, chain, true, c.d, 0.0, kTol, cs));
            ASSERT_NE(cur, nullptr) << c.name;
            EXPECT_TRUE(cur->closed) << c.name;
            ASSERT_EQ(cur->SegCount(), 4) << c.name;
            EXPECT_TRUE(cur->IsValidShaP());
            // The first side may start at any corner of the ring: find it.
            int k0 = 0;
            for (int k = 0; k < 4; ++k)
                if ((Cp(*cur->SegAt(0), 0) - c.corners[k]).Length() < 1e-9)
                    k0 = k;
            for (int i = 0; i < 4; ++i) {
                const Seg& s = *cur->SegAt(i);
                EXPECT_TRUE(s.IsLSEG()) << c.name << i;
                EXPECT_EQ(s.id, (k0 + i) % 4) << c.name << i;
                EXPECT_EQ(s.flags, 0x10u) << c.name << i;
                ExpectNearV(Cp(s, 0), c.corners[(k0 + i) % 4], 1e-9);
                EXPECT_GE(s.PC(0).pnt, 50) << "every point numbered from the counter";
            }
        }
    }
}

TEST(OffsetCur, OpenChainGetsItsFreeEndsNumbered) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    Points<double> table;
    NewPntCnt cnt;
    // Outwards at the corner: both lines run on to one new shared point.
    std::unique_ptr<Cur> cur(OLoop::CalcOffsetCur(table, cnt, chain, false, -1.0, 0.0, kTol, World()));
    ASSERT_NE(cur, nullptr);
    EXPECT_FALSE(cur->closed);
    ExpectPath(*cur, {V3(0, -1, 0), V3(5, -1, 0), V3(5, 4, 0)});
    EXPECT_EQ(cur->SegAt(0)->PC(1).pnt, cur->SegAt(1)->PC(0).pnt);
    EXPECT_GE(cur->SegAt(0)->PC(0).pnt, 0);
    EXPECT_GE(cur->LastP().pnt, 0);
    EXPECT_NE(cur->SegAt(0)->PC(0).pnt, cur->LastP().pnt);

    // Nothing to offset: no curve.
    Container<Seg> arcOnly, none;
    arcOnly.Add(MakeArc(V3(0, 0, 0), 1, 0, 1), 1);
    EXPECT_EQ(OLoop::CalcOffsetCur(table, cnt, arcOnly, false, 2.0, 0.0, kTol, World()), nullptr);
    EXPECT_EQ(OLoop::CalcOffsetCur(table, cnt, none, true, 1.0, 0.0, kTol, World()), nullptr);
}

// Fault: an offset of NaN or infinity gave a closed curve of NaN points.
TEST(OffsetCur, OffsetNotFiniteGivesNoCurve) {
    Container<Seg> chain;
    Poly(chain, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        Points<double> table;
        NewPntCnt cnt;
        EXPECT_EQ(OLoop::CalcOffsetCur(table, cnt, chain, true, bad, 0.0, kTol, World()), nullptr);
        DynamicArray<double> ds;
        for (int i = 0; i < 4; ++i)
            ds.Add(i == 2 ? bad : 1.0, 4);
        EXPECT_EQ(OLoop::CalcOffsetCur(table, cnt, chain, true, ds, 0.0, kTol, World()), nullptr);
        EXPECT_EQ(OLoop::CalcOffsetCur(table, cnt, chain, false, bad, 0.0, kTol, World()), nullptr);
    }
}

// ---- random convex closed curves: the offset keeps its distance

// Anticlockwise convex closed chains about the origin.
void ConvexPolygon(Container<Seg>& chain, std::mt19937& rng, double& inner) {
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 4 + int(u(rng) * 6);
    std::vector<double> ang;
    for (int i = 0; i < n; ++i)
        ang.push_back(2 * std::numbers::pi * (i + 0.2 + 0.6 * u(rng)) / n);
    const double r = 3 + 4 * u(rng);
    std::vector<V3> p;
    for (double a : ang)
        p.push_back(V3(r * std::cos(a), r * std::sin(a), 0));
    for (int i = 0; i < n; ++i)
        chain.Add(new LineSegment<double>(p[i], p[(i + 1) % n]), n);
    // The offset inwards stays below where the first side vanishes: a side
    // of length L between inner angles a and b shrinks by d (cot a/2 + cot b/2).
    auto inAngle = [&](int i) {
        const V3 a = p[(i + n - 1) % n] - p[i], b = p[(i + 1) % n] - p[i];
        return std::acos(a.Dot(b) / (a.Length() * b.Length()));
    };
    inner = 1e300;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double shrink = 1 / std::tan(inAngle(i) / 2) + 1 / std::tan(inAngle(j) / 2);
        inner = std::min(inner, (p[j] - p[i]).Length() / shrink);
    }
}

// Two half circles joined by two lines.
void Stadium(Container<Seg>& chain, std::mt19937& rng, double& inner) {
    std::uniform_real_distribution<double> u(0, 1);
    const double r = 1.5 + 2 * u(rng), h = 1 + 4 * u(rng);
    const double pi = std::numbers::pi;
    chain.Add(new LineSegment<double>(V3(-h, -r, 0), V3(h, -r, 0)), 6);
    chain.Add(MakeArc(V3(h, 0, 0), r, -pi / 2, pi / 2), 6);
    chain.Add(MakeArc(V3(h, 0, 0), r, 0, pi / 2), 6);
    chain.Add(new LineSegment<double>(V3(h, r, 0), V3(-h, r, 0)), 6);
    chain.Add(MakeArc(V3(-h, 0, 0), r, pi / 2, pi / 2), 6);
    chain.Add(MakeArc(V3(-h, 0, 0), r, pi, pi / 2), 6);
    inner = r;
}

// One closed cubic spline round a perturbed ellipse.
void ClosedSpline(Container<Seg>& chain, std::mt19937& rng, double& inner) {
    std::uniform_real_distribution<double> u(0, 1);
    const double a = 3 + 2 * u(rng), b = 2 + 1.5 * u(rng);
    DynamicArray<V3> pts;
    const int n = 6 + int(u(rng) * 4);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * (i + 0.2 * u(rng)) / n;
        pts.Add(V3(a * std::cos(t), b * std::sin(t), 0), n);
    }
    Seg* s = MakeSpline(pts, 3, true);
    inner = MinCurvatureRadius(*s);
    chain.Add(s, 1);
}

TEST(OffsetCurRandom, ConvexClosedCurvesKeepTheirDistance) {
    using Maker = void (*)(Container<Seg>&, std::mt19937&, double&);
    struct Kind {
        const char* name;
        Maker make;
        double refine;
        double tol;  // relative to max(1, |d|)
    };
    const Kind kinds[] = {
        {"lines", ConvexPolygon, 0, 1e-9}, {"arcs", Stadium, 0, 1e-9}, {"spline", ClosedSpline, 0.05, 1e-4}};
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    for (const Kind& k : kinds) {
        for (int round = 0; round < 12; ++round) {
            Container<Seg> chain;
            double inner = 0;
            k.make(chain, rng, inner);
            // Inwards below the tightest radius, or outwards.
            const double d = round % 2 == 0 ? (0.1 + 0.7 * u(rng)) * inner : -(0.2 + 2 * u(rng));
            const double angle = 2 * std::numbers::pi * u(rng);
            const CSys<double> cs(V3(std::cos(angle), std::sin(angle), 0),
                                  V3(-std::sin(angle), std::cos(angle), 0), V3(0, 0, 1),
                                  V3(u(rng), u(rng), 0));
            Points<double> table;
            NewPntCnt cnt;
            std::unique_ptr<Cur> cur(OLoop::CalcOffsetCur(table, cnt, chain, true, d, k.refine, kTol, cs));
            ASSERT_NE(cur, nullptr) << k.name << round;
            EXPECT_TRUE(cur->closed) << k.name << round;
            EXPECT_TRUE(cur->IsValidShaP()) << k.name << round;
            const double tol = k.tol * std::max(1.0, std::fabs(d));
            for (int i = 0; i < cur->SegCount(); ++i) {
                const Seg& s = *cur->SegAt(i);
                ASSERT_GE(s.id, 0);
                ASSERT_LT(s.id, chain.Count());
                const Seg& src = *chain[s.id];
                for (int j = 0; j <= 20; ++j) {
                    V3 p;
                    s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * j / 20);
                    // Nothing comes nearer the source than |d|; a side of a
                    // polygon lies at |d| from its source side's line, a
                    // curved piece at |d| from its source curve.
                    EXPECT_GT(NearestChain(chain, p), std::fabs(d) - tol) << k.name << round << " " << i;
                    double dist;
                    if (src.IsLSEG()) {
                        const V3 a = Cp(src, 0), b = Cp(src, -1);
                        const V3 t = (b - a) / (b - a).Length();
                        dist = std::fabs(t.x * (p.y - a.y) - t.y * (p.x - a.x));
                    } else {
                        dist = NearestDist(src, p, 400);
                    }
                    EXPECT_NEAR(dist, std::fabs(d), tol) << k.name << round << " seg " << i << " pt " << j;
                }
            }
            // Consecutive sides meet.
            for (int i = 0; i < cur->SegCount(); ++i) {
                const Seg& a = *cur->SegAt(i);
                const Seg& b = *cur->SegAt((i + 1) % cur->SegCount());
                V3 e, s;
                a.CalcPnt(e, a.EndT());
                b.CalcPnt(s, b.StartT());
                ExpectNearV(e, s, 1e-9);
            }
        }
    }
}

}  // namespace

}  // namespace OffsetExportTest
