// The two snap passes over a model's elements on worker threads: when a
// range is split, how many workers it takes as the platform reports them,
// and that the merged result equals the run on one thread; the picks lie on
// the curves they came from.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "objects/tests/SnapNurbsScene.h"

namespace SnapNurbsTest {

namespace {

using namespace snapnurbstest;

// One pick as the merge must keep it: element, segment, kind, point.
using PickKey = std::tuple<int, int, uint32_t, double, double, double>;

std::vector<PickKey> Keys(const Container<GeomEventPick<double>>& picks) {
    std::vector<PickKey> out;
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomEventPick<double>& p = *picks[i];
        const GeomPick<double>* g = p.GPick();
        out.emplace_back(g ? g->ItemI() : -1, g ? g->EdgI() : -1, uint32_t(p.mask), p.p.x, p.p.y, p.p.z);
    }
    return out;
}

// Runs both passes the way SnapNurbs does, reporting g_tr_cnt after each.
struct Passes {
    int bbCnt = 0, exactCnt = 0;
    std::vector<int> survivors;
    std::vector<PickKey> picks;
};

Passes RunPasses(const Nurbs<double>& m, const Event<double>& ev, f_SnapMask mask, double thresh) {
    Passes r;
    EventSnapNurbs<double> s(m, ev, mask, thresh);
    TrEvalClass<BBSnapNurbs<double>>(s, -1);
    r.bbCnt = g_tr_cnt;
    for (int i = 0; i < s.Result().Count(); ++i)
        r.survivors.push_back(s.Result()[i]);
    TrEvalClass<EventSnapNurbs<double>>(s, -1);
    r.exactCnt = g_tr_cnt;
    r.picks = Keys(s.ResultPicks());
    return r;
}

// n lines through (0, 0) at even angles, 20 long: every one is under a
// cursor at the origin.
void Star(Nurbs<double>& m, int n) {
    for (int k = 0; k < n; ++k) {
        const double a = 3.14159265358979 * (k + 0.5) / n;
        const V3 d(10 * std::cos(a), 10 * std::sin(a), 0);
        AddLine(m, d * -1.0, d);
    }
}

}  // namespace

TEST(SnapPasses, BoundingPassSplitsFrom100000Elements) {
    ForcedThreads threads(4);
    TopView view;
    view.At(0.5, 0.5);
    Nurbs<double> m;
    // Far lines sharing two points, and three under the cursor spread over
    // the range so that every worker's run matters for the order.
    const int a = m.pnts.AddPoint(V3(1000, 1000, 0), 4), b = m.pnts.AddPoint(V3(1001, 1000, 0), 4);
    for (int i = 0; i < 100000; ++i) {
        if (i == 7 || i == 50001 || i == 99999) {
            AddLine(m, V3(0, 0, 0), V3(1, 1, 0));
            continue;
        }
        auto* c = new NurbsCurve<double>(m.pnts, new LineSegment<double>(m.pnts, a, b), false);
        c->elemIndex = i;
        c->RefreshBoxRecur();
        m.elems.Add(c, m.elems.Count() + 1);
    }
    const std::vector<int> expect{7, 50001, 99999};
    Passes r = RunPasses(m, view.ev, f_SnapMask_CurSeg, 8);
    EXPECT_EQ(r.bbCnt, 4);
    EXPECT_EQ(r.survivors, expect);
    m.elems.DeleteLast();
    r = RunPasses(m, view.ev, f_SnapMask_CurSeg, 8);
    EXPECT_EQ(r.bbCnt, 1);
    EXPECT_EQ(r.survivors, std::vector<int>(expect.begin(), expect.end() - 1));
}

TEST(SnapPasses, ExactPassSplitsFrom16SurvivorsOverTheReportedThreads) {
    TopView view;
    view.At(0.01, 0.02);
    const struct {
        int lines, reported, exactCnt;
    } cases[] = {
        {16, 4, 4},
        {15, 4, 1},
        {17, 8, 8},
        {18, 4, 4},
        {40, 3, 3},
        // A platform that reports no second thread runs on the caller.
        {16, 1, 1},
        {16, 0, 1},
        {64, 0, 1},
    };
    ForcedThreads threads(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.reported << " threads");
        Nurbs<double> m;
        Star(m, c.lines);
        threads.Set(1);
        const Passes one = RunPasses(m, view.ev, f_SnapMask_CurSeg, 8);
        ASSERT_EQ(int(one.survivors.size()), c.lines);
        ASSERT_EQ(int(one.picks.size()), c.lines);
        threads.Set(c.reported);
        const Passes many = RunPasses(m, view.ev, f_SnapMask_CurSeg, 8);
        EXPECT_EQ(many.bbCnt, 1);
        EXPECT_EQ(many.exactCnt, c.exactCnt);
        EXPECT_EQ(many.picks, one.picks);
        for (int k = 0; k < c.lines; ++k)
            EXPECT_EQ(std::get<0>(many.picks[size_t(k)]), k);
    }
}

// The count is asked of the platform at every split, not once.
TEST(SnapPasses, ThreadCountIsAskedAtEverySplit) {
    TopView view;
    Nurbs<double> m;
    Star(m, 20);
    ForcedThreads threads(2);
    EXPECT_EQ(RunPasses(m, view.ev, f_SnapMask_CurSeg, 8).exactCnt, 2);
    threads.Set(6);
    EXPECT_EQ(RunPasses(m, view.ev, f_SnapMask_CurSeg, 8).exactCnt, 6);
    threads.Set(0);
    EXPECT_EQ(RunPasses(m, view.ev, f_SnapMask_CurSeg, 8).exactCnt, 1);
}

// Random lines, many through one spot, repeated, tiny and huge, with the
// cursor on hard spots: every worker count gives the one-thread picks, each
// pick lies on its line and within the radius of the cursor.
TEST(SnapPasses, RandomModelsAgreeOverWorkerCountsAndPicksLieOnTheirLines) {
    std::mt19937 rng(4911);
    std::uniform_real_distribution<double> u(-20, 20);
    ForcedThreads threads(1);
    TopView view;
    for (int round = 0; round < 12; ++round) {
        Nurbs<double> m;
        std::vector<std::pair<V3, V3>> lines;
        const V3 hub(u(rng), u(rng), 0);
        const int n = 20 + int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            V3 a(u(rng), u(rng), 0), b(u(rng), u(rng), 0);
            switch (rng() % 5) {
                case 0:
                    a = hub;
                    break;  // meet at one point
                case 1:
                    if (!lines.empty()) {
                        a = lines.back().first;
                        b = lines.back().second;
                    }
                    break;
                case 2:
                    b = a + V3(1e-7, -1e-7, 0);
                    break;  // tiny
                case 3:
                    a = a * 1e5;
                    b = b * -1e5;
                    break;  // huge, across everything
                default:
                    break;
            }
            AddLine(m, a, b);
            lines.emplace_back(a, b);
        }
        const V3 cursor = round % 2 ? hub : V3(u(rng), u(rng), 0);
        view.At(cursor.x, cursor.y);
        threads.Set(1);
        const Passes one = RunPasses(m, view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_CurCp), 3);
        for (int reported : {2, 3, 8}) {
            threads.Set(reported);
            const Passes many = RunPasses(m, view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_CurCp), 3);
            EXPECT_EQ(many.survivors, one.survivors) << round << " " << reported;
            EXPECT_EQ(many.picks, one.picks) << round << " " << reported;
        }
        for (const PickKey& k : one.picks) {
            const auto& [a, b] = lines[size_t(std::get<0>(k))];
            const V3 p(std::get<3>(k), std::get<4>(k), std::get<5>(k));
            const V3 ab = b - a;
            const double len2 = ab.Dot(ab);
            const double t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0) : 0.0;
            const double scale = 1 + std::sqrt(std::max(a.Dot(a), b.Dot(b)));
            EXPECT_LT((a + ab * t - p).Length(), 1e-9 * scale) << round;
            EXPECT_LE((V2(p.x, p.y) - V2(cursor.x, cursor.y)).Length(), 3 + 1e-9) << round;
        }
    }
}

// Every element kind (curve, flat, Bezier and NURBS surfaces), five times
// over the same points so that faces are shared, in a perspective view: the
// exact passes of all kinds on many workers give the one-thread picks.
TEST(SnapPasses, AllKindsInPerspectiveAgreeOverWorkerCounts) {
    Nurbs<double> src;
    nurbsmodeltest::FillFourKinds(src);
    Nurbs<double> five;
    for (int k = 0; k < 5; ++k)
        five.CopyNurbs(src);
    const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    ASSERT_TRUE(five.IsValidAsrt());
    // The world copy a snap buffer makes (its faces stay on five's table).
    Nurbs<double> m(five, world, e_CloneP(0), e_ClonePnt(0));
    for (int i = 0; i < m.elems.Count(); ++i) {
        m.elems[i]->RefreshBoxRecur();
        m.elems[i]->RefreshBubble(e_PAxis_Persp);
    }
    RecordVpt vpt;  // perspective onto XY, the camera 1000 out along K
    BEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = e_PAxis_Persp;
    const f_SnapMask all = f_SnapMask(0xF8 | f_SnapMask_EdgKinds | f_SnapMask_PntKinds | 0x10000);
    ForcedThreads threads(1);
    int splitRuns = 0;
    for (const V2 c : {V2(1, 1), V2(2, 2.1), V2(0.5, 1.5), V2(3, 3), V2(1, 0)}) {
        const V3 at(c.x, c.y, 0);
        ev.eventVpt = c;
        ev.eventRay = BRay3<double>(at, (at - vpt.camRay.o) / (at - vpt.camRay.o).Length());
        threads.Set(1);
        const Passes one = RunPasses(m, ev, all, 6);
        for (int reported : {4, 7, 16}) {
            threads.Set(reported);
            const Passes many = RunPasses(m, ev, all, 6);
            EXPECT_EQ(many.survivors, one.survivors);
            EXPECT_EQ(many.picks, one.picks);
            splitRuns += many.exactCnt > 1;
        }
    }
    EXPECT_GT(splitRuns, 0);
    // A box over everything, then over part: the box picks too.
    ev.selMode = e_MouseSelect_Box;
    for (const double x1 : {10.0, 1.5}) {
        ev.eventBox.Set2Pnt(V3(-1, -1, -1), V3(x1, 10, 3));
        ev.eventBoxVpt.Set2Pnt(V2(-1, -1), V2(x1, 10));
        threads.Set(1);
        const Passes one = RunPasses(m, ev, all, 6);
        EXPECT_GE(one.survivors.size(), 16u);
        EXPECT_FALSE(one.picks.empty());
        threads.Set(8);
        const Passes many = RunPasses(m, ev, all, 6);
        EXPECT_EQ(many.exactCnt, 8);
        EXPECT_EQ(many.picks, one.picks);
    }
}

// A triangle of table points at a, b, c appended to m, box and sphere set.
int AddTri(Nurbs<double>& m, const V3& a, const V3& b, const V3& c) {
    const int idx[3] = {m.pnts.AddPoint(a, 16), m.pnts.AddPoint(b, 16), m.pnts.AddPoint(c, 16)};
    auto* t = new Triangle<double>(m.pnts, nullptr, idx);
    t->elemIndex = m.elems.Count();
    t->RefreshBoxRecur();
    t->RefreshBubble(e_PAxis_Persp);
    m.elems.Add(t, m.elems.Count() > 0 ? m.elems.Count() : 4);
    return t->elemIndex;
}

// The passes through the model's tree give what the walk over every
// element gives (survivors and picks, in order) on random models of lines
// and triangles that meet, repeat, nest and span everything, from tiny to
// far out, in axis, perspective and parallel views, for single picks and
// box drags; and the tree follows the model's edits.
TEST(SnapPasses, TreeWalkEqualsThePlainWalk) {
    std::mt19937 rng(5207);
    ForcedThreads threads(1);
    const double scales[] = {1e-4, 1, 1e3, 1e6};
    const f_SnapMask mask =
        f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_CurCp | f_SnapMask_PolEdg | 0x10000 | f_SnapMask_Pol);
    int compared = 0, nonEmpty = 0;
    for (int round = 0; round < 16; ++round) {
        const double scale = scales[round % 4];
        const V3 far = round % 8 >= 4 ? V3(3e6, -2e6, 1e6) : V3();
        std::uniform_real_distribution<double> u(-scale, scale);
        auto rnd = [&] {
            const double x = u(rng), y = u(rng), z = u(rng) * 0.2;
            return far + V3(x, y, z);
        };
        Nurbs<double> m;
        const V3 hub = rnd();
        const int n = 100 + int(rng() % 400);
        for (int i = 0; i < n; ++i) {
            V3 a = rnd(), b = rnd(), c = rnd();
            switch (rng() % 6) {
                case 0:
                    a = hub;
                    break;
                case 1:
                    b = a + (b - a) * 1e-6;
                    break;
                case 2:
                    a = far + (a - far) * 50;
                    b = far + (b - far) * -50;
                    break;
                default:
                    break;
            }
            if (rng() % 3 == 0)
                AddTri(m, a, b, c);
            else
                AddLine(m, a, b);
            if (rng() % 10 == 0)
                AddLine(m, a, b);  // the same again
        }
        for (int q = 0; q < 12; ++q) {
            const int view = q % 4 == 0 ? e_PAxis_Persp : (q % 4 == 1 ? e_PAxis_3D : int(rng() % 6));
            const double pix = scale * std::pow(10.0, -3.0 + 2.0 * double(rng() % 100) / 100.0) / 10;
            const V3 camAt = far + V3(0.3, -0.2, 1) * (scale * 4);
            const BRay3<double> cam(camAt, (far - camAt).Normalized());
            RecordVpt vpt;
            vpt.SetView(view, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), far), &cam);
            BEvent ev;
            ev.ChangeViewport(vpt);
            ev.axis = view;
            const V3 at = q % 3 == 0 ? hub : rnd();
            ev.eventRay = vpt.CursorRay(at);
            if (IsPAxisView(view))
                ev.eventRay.o = at;
            ev.CalcPntVpt(ev.eventVpt, at);
            if (q % 5 == 4) {
                // A box drag over part of the scene.
                ev.selMode = e_MouseSelect_Box;
                const V3 lo = at - V3(1, 1, 1) * (scale * 0.3), hi = at + V3(1, 1, 1) * (scale * 0.3);
                ev.eventBox.Set2Pnt(lo, hi);
                Vec2<double> vl, vh;
                ev.CalcPntVpt(vl, lo);
                ev.CalcPntVpt(vh, hi);
                ev.eventBoxVpt.Set2Pnt(vl, vh);
            }
            for (int reported : {1, 4}) {
                threads.Set(reported);
                const Passes plain = RunPasses(m, ev, mask, 6 * pix);
                SnapNurbs<double> tree(m, ev, mask, false, 6);
                std::vector<int> survivors(tree.Result().begin(), tree.Result().end());
                ASSERT_EQ(survivors, plain.survivors) << round << " " << q << " view " << view;
                ASSERT_EQ(Keys(tree.ResultPicks()), plain.picks) << round << " " << q << " view " << view;
                ++compared;
                nonEmpty += !plain.survivors.empty();
            }
        }
        // An edit through the model's own operations, then one made directly
        // and told by Touch: the tree is made again.
        Nurbs<double> more;
        AddLine(more, hub - V3(1, 0, 0) * scale, hub + V3(1, 0, 0) * scale);
        m.AddNurbs(more, nullptr, nullptr);
        m.elems[m.elems.Count() - 1]->RefreshBoxRecur();
        m.elems[m.elems.Count() - 1]->RefreshBubble(e_PAxis_Persp);
        TopView top;
        top.vpt.SetView(5, scale * 1e-3, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        top.At(hub.x + 0.5 * scale, hub.y);
        const Passes plain = RunPasses(m, top.ev, mask, 6 * scale * 1e-3);
        SnapNurbs<double> tree(m, top.ev, mask, false, 6);
        EXPECT_EQ(Keys(tree.ResultPicks()), plain.picks) << round;
        m.elems.DeleteLast();
        AddLine(m, hub + V3(-1, 0.5, 0) * scale, hub + V3(1, 0.5, 0) * scale);
        m.Touch();
        top.At(hub.x + 0.5 * scale, hub.y + 0.5 * scale);
        const Passes after = RunPasses(m, top.ev, mask, 6 * scale * 1e-3);
        SnapNurbs<double> again(m, top.ev, mask, false, 6);
        EXPECT_EQ(Keys(again.ResultPicks()), after.picks) << round;
        EXPECT_FALSE(after.picks.empty()) << round;
    }
    EXPECT_GT(nonEmpty, compared / 2);
}

TEST(SnapNurbs, FreePointsAndExportedPicks) {
    ForcedThreads threads(4);
    TopView view;
    view.At(5, 5);
    Nurbs<double> src;
    AddLine(src, V3(0, 0, 0), V3(10, 10, 0));
    src.pnts.AddPoint(V3(5.5, 5, 0), 4);  // a point no element uses
    // The world copy a snap buffer makes: its table keeps only that point.
    const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    Nurbs<double> m(src, world, e_CloneP(0), e_ClonePnt(0));
    ASSERT_EQ(m.pnts.Count(), 1);
    ASSERT_TRUE(m.IsValidAsrt());
    m.elems[0]->RefreshBoxRecur();
    SnapNurbs<double> all(m, view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_FreePnt), true, 8);
    ASSERT_EQ(all.ResultPicks().Count(), 2);
    EXPECT_EQ(uint32_t(all.ResultPicks()[1]->mask), uint32_t(f_SnapMask_FreePnt));
    SnapNurbs<double> noFree(m, view.ev, f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_FreePnt), false, 8);
    EXPECT_EQ(noFree.ResultPicks().Count(), 1);
    Container<GeomPick<double>> out;
    all.ExportGPick(out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0]->ItemI(), 0);
    EXPECT_NE(out[0], all.ResultPicks()[0]->GPick());  // clones
}

// Depth clipping keeps the nearest pick facing the viewer.
TEST(SnapNurbs, NearClippingKeepsTheNearestFacingPick) {
    TopView view;  // the ray looks down -z
    Nurbs<double> m;
    const struct {
        std::vector<std::pair<double, V3>> picks;  // depth, normal
        int mode;
        double range;
        std::vector<double> kept;  // depths in order
    } cases[] = {
        {{{5, V3(0, 0, 1)}, {3, V3(0, 0, -1)}, {4, V3()}}, 0, 0, {4}},
        {{{5, V3(0, 0, 1)}, {3, V3(0, 0, 1)}, {3.5, V3(0, 0, 1)}, {9, V3(0, 0, 1)}}, 1, 1, {3, 3.5}},
        {{{5, V3(0, 0, 1)}, {3, V3(0, 0, 1)}, {3.5, V3(0, 0, 1)}, {4, V3(0, 0, 1)}}, 1, 1, {3, 3.5, 4}},
        {{{2, V3(0, 0, -1)}, {1, V3(0, 1, -1)}}, 0, 0, {}},  // all face away
        {{{2, V3(0, 0, -1)}, {1, V3(0, 1, -1)}}, 1, 5, {}},
        {{{2, V3(0, 0, 1)}, {2, V3(0, 0, 1)}}, 0, 0, {2}},       // the first on ties
        {{{2, V3(0, 0, -1)}, {1, V3(0, 1, -1)}}, 7, 0, {2, 1}},  // other modes change nothing
    };
    for (const auto& c : cases) {
        SnapNurbs<double> s(m, view.ev, f_SnapMask_CurSeg, false, 8);
        for (const auto& [z, n] : c.picks)
            s.ResultPicksM().Add(new GeomEventPick<double>(nullptr, f_SnapMask_CurSeg, V3(), n, 0, z), 4);
        s.NearClipping(e_SnapClippingMode(c.mode), c.range);
        std::vector<double> got;
        for (int i = 0; i < s.ResultPicks().Count(); ++i)
            got.push_back(s.ResultPicks()[i]->depth);
        EXPECT_EQ(got, c.kept) << c.mode;
    }
}

}  // namespace SnapNurbsTest
