// Flat surfaces from region loops: which clockwise loops become holes of
// which outer loop (nesting, touching, equal boxes, other planes, the odd
// nesting rule), the surfaces built from the grouping, and random towers of
// nested squares.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/FSurLoops.h"
#include "geometry/loops/LoopsCur.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace FSurLoopsTest {

namespace {

using V = Vec3<double>;
using FSur = FlatSurface<double>;
using Cur = NurbsCurve<double>;
using Faces = std::vector<std::vector<int>>;

constexpr double kTol = 1e-9;

// A model of closed polylines (one element each, one branch per edge) and
// region loops over them as the loop builder leaves them: each loop's 2-D
// samples are its corners in walking order, in the frame when one is given.
struct Model {
    Points<double> table;
    Container<Element<double>> elems;
    FSurLoops<double> set;

    explicit Model(const CSys<double>* cs = nullptr) : set(cs) {}

    // A loop around the polygon pts (given anticlockwise about +z), walked
    // forwards (anticlockwise) or backwards; answers the loop's index.
    int AddLoop(const std::vector<V>& pts, bool forward) {
        const int elem = elems.Count();
        DynamicArray<int> idx;
        for (const V& p : pts)
            idx.Add(table.AddPoint(p, 16), 4);
        auto* c = new Cur(table, idx, true);
        c->elemIndex = elem;
        elems.Add(c, 4);
        const int n = int(pts.size());
        auto* l = new Loop<double>();
        l->pos = Interval(set.positions.Count(), n);
        l->box.SetInverted();
        l->depth = Range<double>(1e300, -1e300);
        for (int k = 0; k < n; ++k) {
            LoopBranch<double> b;
            b.edge = forward ? EdgTopo{elem, 0, k} : EdgTopo{elem, 0, n - 1 - k};
            b.reversed = e_FwdRev(forward ? 0 : 1);
            b.index = set.branches.Count();
            l->branches.Add(b, n);
            SrcBranch<double> sb;
            sb.index = b.index;
            sb.edge = b.edge;
            set.branches.Add(sb, 16);
            // A line walked backwards samples its end.
            V p = forward ? pts[k] : pts[(n - k) % n];
            if (set.PlaneCSys) {
                V q;
                set.PlaneCSys->CalcPntWorldToIjk(q, p);
                p = q;
            }
            set.positions.Add(Vec2<double>(p.x, p.y), 16);
            l->box.AddPntFast(Vec2<double>(p.x, p.y));
            l->depth.low = std::min(l->depth.low, p.z);
            l->depth.high = std::max(l->depth.high, p.z);
        }
        const IntrArr<Vec2<double>> run(set.positions, l->pos);
        l->orient = CalcAcwOrient2dFnc(run) ? 1 : 0;
        l->index = set.loops.Count();
        set.loops.Add(l, 8);
        (l->orient == 1 ? set.acwLoops : set.otherLoops).Add(l->index, 8);
        return l->index;
    }
    // A square of half side r about (x, y) at height z.
    int Square(double x, double y, double r, bool forward, double z = 0) {
        return AddLoop({V(x - r, y - r, z), V(x + r, y - r, z), V(x + r, y + r, z), V(x - r, y + r, z)},
                       forward);
    }
    // Every surface as the source loops it holds, outer loop first.
    Faces Grouping() const {
        Faces out;
        for (int f = 0; f < set.SurfCount(); ++f) {
            std::vector<int> face;
            const Interval in = set.SurfLoopIntr[f];
            for (int k = in.start; k < in.start + in.count; ++k)
                for (int i = 0; i < set.LoopCount(); ++i)
                    if (set.loops[i]->pos == set.SurfLoops[k]->pos)
                        face.push_back(i);
            out.push_back(face);
        }
        return out;
    }
};

struct SquareSpec {
    double x, y, r;
    bool acw;
    double z;
};

struct GroupCase {
    const char* name;
    std::vector<SquareSpec> squares;
    bool odd;
    Faces expect;
};

TEST(FSurLoops, GroupsOuterLoopsWithTheirDirectHoles) {
    const std::vector<GroupCase> cases = {
        {"square with a square hole", {{0, 0, 10, true, 0}, {0, 0, 5, false, 0}}, false, {{0, 1}}},
        {"three nested",
         {{0, 0, 10, true, 0}, {0, 0, 6, false, 0}, {0, 0, 3, true, 0}},
         false,
         {{0, 1}, {2}}},
        {"three nested, odd rule",
         {{0, 0, 10, true, 0}, {0, 0, 6, false, 0}, {0, 0, 3, true, 0}},
         true,
         {{0, 1}}},
        {"island with its own hole",
         {{0, 0, 10, true, 0}, {0, 0, 6, false, 0}, {0, 0, 3, true, 0}, {0, 0, 1, false, 0}},
         false,
         {{0, 1}, {2, 3}}},
        // The island lies inside one hole (odd), its hole inside two (even).
        {"island with its own hole, odd rule",
         {{0, 0, 10, true, 0}, {0, 0, 6, false, 0}, {0, 0, 3, true, 0}, {0, 0, 1, false, 0}},
         true,
         {{0, 1}}},
        {"hole inside a hole",
         {{0, 0, 10, true, 0}, {0, 0, 6, false, 0}, {0, 0, 3, false, 0}},
         false,
         {{0, 1}}},
        {"hole inside a hole, inner listed first",
         {{0, 0, 10, true, 0}, {0, 0, 3, false, 0}, {0, 0, 6, false, 0}},
         false,
         {{0, 2}}},
        {"touching the outer boundary", {{0, 0, 10, true, 0}, {-8, 0, 2, false, 0}}, false, {{0}}},
        {"the outer loop's other side", {{0, 0, 10, true, 0}, {0, 0, 10, false, 0}}, false, {{0}}},
        {"hole in a parallel plane", {{0, 0, 10, true, 0}, {0, 0, 5, false, 3}}, false, {{0}}},
        {"two holes side by side",
         {{0, 0, 10, true, 0}, {-5, 0, 2, false, 0}, {5, 0, 2, false, 0}},
         false,
         {{0, 1, 2}}},
        {"two outer loops apart",
         {{0, 0, 10, true, 0}, {30, 0, 10, true, 0}, {30, 0, 4, false, 0}, {0, 0, 4, false, 0}},
         false,
         {{0, 3}, {1, 2}}},
        {"hole outside every outer loop", {{0, 0, 10, true, 0}, {30, 0, 4, false, 0}}, false, {{0}}},
        {"no outer loop", {{0, 0, 4, false, 0}}, false, {}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        for (const SquareSpec& s : c.squares)
            m.Square(s.x, s.y, s.r, s.acw, s.z);
        m.set.AllocSurf(kTol, c.odd);
        EXPECT_EQ(m.Grouping(), c.expect);
        // The copies keep the loops' shape but not their place in the set.
        for (int k = 0; k < m.set.SurfLoops.Count(); ++k)
            EXPECT_EQ(m.set.SurfLoops[k]->index, -1);
    }
}

TEST(FSurLoops, RunsAgainFromScratch) {
    Model m;
    m.Square(0, 0, 10, true);
    m.Square(0, 0, 5, false);
    m.set.AllocSurf(kTol, false);
    m.set.AllocSurf(kTol, false);
    EXPECT_EQ(m.Grouping(), (Faces{{0, 1}}));
    EXPECT_EQ(m.set.SurfLoops.Count(), 2);
}

TEST(FSurLoops, LoopIndicesNamingNoLoopArePassedOver) {
    Model m;
    m.Square(0, 0, 10, true);
    m.Square(0, 0, 5, false);
    m.set.acwLoops.Add(7, 4);
    m.set.otherLoops.Add(-1, 4);
    m.set.AllocSurf(kTol, true);
    EXPECT_EQ(m.Grouping(), (Faces{{0, 1}}));
}

// Corner positions of a surface loop, in order.
std::vector<V> Corners(const FSur& s, int loop) {
    std::vector<V> out;
    for (int e = 0; e < s.EdgCount(loop); ++e)
        out.push_back(s.SegAt(loop, e)->PC(0).CalcCp());
    return out;
}

TEST(FSurLoops, SquareWithASquareHoleBecomesOneSurfaceWithOneHole) {
    Model m;
    m.Square(0, 0, 10, true);
    m.Square(0, 0, 5, false);
    m.set.AllocSurf(kTol, false);
    ASSERT_EQ(m.set.SurfCount(), 1);
    std::unique_ptr<FSur> s(m.set.CalcFlatSur<Cur, FSur>(m.table, m.elems, 0));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->IhCount(), 2);
    EXPECT_EQ(s->EdgCount(0), 4);
    EXPECT_EQ(s->EdgCount(1), 4);
    EXPECT_TRUE(s->LoopCur(0).closed);
    EXPECT_TRUE(s->LoopCur(1).closed);
    // Without a frame the surface faces -z.
    V n;
    ASSERT_TRUE(s->CalcSurfNorm(n));
    EXPECT_NEAR(n.z, -1, 1e-12);
    // The outer loop is the big square, the hole the small one; the loops
    // run opposite ways, each joined end to end.
    for (const V& p : Corners(*s, 0))
        EXPECT_EQ(std::max(std::abs(p.x), std::abs(p.y)), 10);
    for (const V& p : Corners(*s, 1))
        EXPECT_EQ(std::max(std::abs(p.x), std::abs(p.y)), 5);
    for (int l = 0; l < 2; ++l)
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(s->SegAt(l, e)->Pnt(1), s->SegAt(l, (e + 1) % 4)->Pnt(0));
    DynamicArray<Vec2<double>> a, b;
    s->LoopCur(0).CalcLoopCp2dBuff(a, nullptr);
    s->LoopCur(1).CalcLoopCp2dBuff(b, nullptr);
    EXPECT_NE(CalcAcwOrient2dFnc(a), CalcAcwOrient2dFnc(b));
    // Turned to face -z, the outer loop runs clockwise seen in x-y.
    EXPECT_FALSE(CalcAcwOrient2dFnc(a));
    EXPECT_EQ(s->loopOrient, 0);
    EXPECT_EQ(s->box.min, V(-10, -10, 0));
    EXPECT_EQ(s->box.max, V(10, 10, 0));
    EXPECT_TRUE(s->box.set);
    EXPECT_EQ((m.set.CalcFlatSur<Cur, FSur>(m.table, m.elems, 1)), nullptr);
    EXPECT_EQ((m.set.CalcFlatSur<Cur, FSur>(m.table, m.elems, -1)), nullptr);
}

TEST(FSurLoops, AFrameSetsTheNormalAndTheOrientation) {
    // The plane x = 2 seen along +x: I = y, J = z.
    const CSys<double> cs(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), V(2, 0, 0));
    Model m(&cs);
    // Squares in the y-z plane, anticlockwise in (y, z).
    auto sq = [&](double r, bool fwd) {
        return m.AddLoop({V(2, -r, -r), V(2, r, -r), V(2, r, r), V(2, -r, r)}, fwd);
    };
    sq(4, true);
    sq(1, false);
    m.set.AllocSurf(kTol, false);
    ASSERT_EQ(m.set.SurfCount(), 1);
    EXPECT_EQ(m.set.SurfLoopIntr[0], Interval(0, 2));
    std::unique_ptr<FSur> s(m.set.CalcFlatSur<Cur, FSur>(m.table, m.elems, 0));
    ASSERT_TRUE(s);
    V n;
    ASSERT_TRUE(s->CalcSurfNorm(n));
    EXPECT_GT(n.x, 0.999);
    DynamicArray<Vec2<double>> a;
    s->LoopCur(0).CalcLoopCp2dBuff(a, &cs);
    EXPECT_EQ(s->loopOrient, CalcAcwOrient2dFnc(a) ? 1 : 0);
}

TEST(FSurLoops, LoopsWithoutCurvesGiveASurfaceWithoutLoops) {
    Model m;
    m.Square(0, 0, 10, true);
    m.set.AllocSurf(kTol, false);
    Container<Element<double>> none;
    std::unique_ptr<FSur> s(m.set.CalcFlatSur<Cur, FSur>(m.table, none, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->IhCount(), 0);
    EXPECT_EQ(s->loopOrient, -1);
    EXPECT_TRUE(s->box.set);
    EXPECT_GT(s->box.min.x, s->box.max.x);
}

TEST(Loops, LoopCurveJoinsTheEdgesInWalkingOrder) {
    Model m;
    const int l = m.Square(0, 0, 1, false);
    // The UV run of the edge a joint leads into reaches the joint.
    auto* c = static_cast<Cur*>(m.elems[0]);
    for (int e = 0; e < 4; ++e)
        c->SegM()[e]->PM(0).uv = Interval(10 + e, 1);
    std::unique_ptr<Cur> cur(Loops<double>::CalcLoopCur<Cur>(m.table, m.elems, *m.set.loops[l]));
    ASSERT_TRUE(cur);
    ASSERT_EQ(cur->SegCount(), 4);
    EXPECT_TRUE(cur->closed);
    // Walked backwards: edge 3 reversed first, from corner 0 to corner 3.
    EXPECT_EQ(cur->Seg()[0]->PC(0).CalcCp(), V(-1, -1, 0));
    EXPECT_EQ(cur->Seg()[0]->PC(1).CalcCp(), V(-1, 1, 0));
    for (int e = 0; e < 4; ++e) {
        const BaseSeg<double>& s = *cur->Seg()[e];
        const BaseSeg<double>& t = *cur->Seg()[(e + 1) % 4];
        EXPECT_EQ(s.Pnt(1), t.Pnt(0));
        EXPECT_EQ(s.PC(1).uv, t.PC(0).uv);
    }
    const Loop<double> empty;
    EXPECT_EQ(Loops<double>::CalcLoopCur<Cur>(m.table, m.elems, empty), nullptr);
}

TEST(Loop, ChainInsideCountsTheBoundaryOnlyWhenAsked) {
    Model m;
    const Loop<double>& l = *m.set.loops[m.Square(0, 0, 1, true)];
    DynamicArray<Vec2<double>> in, edge, out;
    in.Add(Vec2<double>(0.5, 0.5), 2);
    edge.Add(Vec2<double>(1, 0), 2);
    out.Add(Vec2<double>(0.5, 0.5), 2);
    out.Add(Vec2<double>(1.5, 0), 2);
    EXPECT_TRUE(l.IsChainInside(m.set.positions, in, false, kTol));
    EXPECT_TRUE(l.IsChainInside(m.set.positions, edge, true, kTol));
    EXPECT_FALSE(l.IsChainInside(m.set.positions, edge, false, kTol));
    EXPECT_FALSE(l.IsChainInside(m.set.positions, out, true, kTol));
    EXPECT_TRUE(l.IsChainInside(m.set.positions, DynamicArray<Vec2<double>>(), false, kTol));
    EXPECT_TRUE(l.IsChainInside(m.set.positions, l.pos, true, kTol));
    EXPECT_FALSE(l.IsChainInside(m.set.positions, l.pos, false, kTol));
}

// Towers of nested squares far apart, levels alternating anticlockwise and
// clockwise from the outside, listed in random order: every anticlockwise
// level is a surface with the level just inside it as its only hole; with
// the odd rule, a level inside an odd number of clockwise levels is none.
TEST(FSurLoops, RandomTowersOfNestedSquares) {
    std::mt19937 rng(26);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int towers = 1 + int(rng() % 4);
        struct Sq {
            int tower, level;
            double x, r;
        };
        std::vector<Sq> sq;
        for (int t = 0; t < towers; ++t) {
            const int depth = 1 + int(rng() % 5);
            double r = 10;
            for (int d = 0; d < depth; ++d) {
                sq.push_back({t, d, 100.0 * t, r});
                r *= 0.3 + 0.6 * std::uniform_real_distribution<double>(0, 1)(rng);
            }
        }
        std::shuffle(sq.begin(), sq.end(), rng);
        for (const bool odd : {false, true}) {
            Model m;
            std::vector<int> loopOf(sq.size());
            for (size_t i = 0; i < sq.size(); ++i)
                loopOf[i] = m.Square(sq[i].x, 0, sq[i].r, sq[i].level % 2 == 0);
            m.set.AllocSurf(kTol, odd);
            Faces expect;
            for (size_t i = 0; i < sq.size(); ++i) {
                if (sq[i].level % 2 != 0 || (odd && (sq[i].level / 2) % 2 == 1))
                    continue;
                std::vector<int> face{loopOf[i]};
                for (size_t j = 0; j < sq.size(); ++j)
                    if (sq[j].tower == sq[i].tower && sq[j].level == sq[i].level + 1)
                        face.push_back(loopOf[j]);
                expect.push_back(face);
            }
            // Surfaces come in the order of the anticlockwise list.
            std::sort(expect.begin(), expect.end());
            Faces got = m.Grouping();
            // Each surface is built with its outer loop and its holes.
            for (int f = 0; f < m.set.SurfCount(); ++f) {
                std::unique_ptr<FSur> s(m.set.CalcFlatSur<Cur, FSur>(m.table, m.elems, f));
                ASSERT_TRUE(s);
                ASSERT_EQ(s->IhCount(), int(got[f].size()));
                const double r = m.set.loops[got[f][0]]->box.Size().x / 2;
                EXPECT_NEAR(s->box.max.x - s->box.min.x, 2 * r, 1e-9);
                for (int l = 0; l < s->IhCount(); ++l)
                    EXPECT_EQ(s->EdgCount(l), 4);
            }
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expect) << "odd " << odd;
        }
    }
}

}  // namespace

}  // namespace FSurLoopsTest
