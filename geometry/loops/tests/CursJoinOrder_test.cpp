// Curve sets: Join gives, curve for curve and in the same order, what the
// plain order of its steps gives when every pair of curves is merged and
// every later curve is looked at for duplicate single segments. The plain
// order is written out here; random arrangements of lines, polylines and
// arcs on a small lattice, with points on, within and beyond the join
// distance, duplicates either way round, branches, chains and short pieces.
// Long curves weld their own points as if every pair of their segments
// were tried, stale segment boxes included.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "geometry/loops/CurTopo.h"
#include "geometry/loops/Curs.h"
#include "geometry/loops/CursJoinSteps.h"
#include "geometry/loops/tests/CursTestUtil.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace CursJoinOrderTest {

namespace {

using namespace curstest;
using cursjoin::Topo;

// ---- the plain order

int PlainJoin(Curs& set, double dist) {
    Container<Cur>& list = set.CurList;
    Points<double>& store = *set.PntStore;
    const int n = list.Count();
    if (n == 0)
        return 0;
    cursjoin::JoinFlags f(n);
    for (int i = 0; i < n; ++i)
        if (list[i] && list[i]->MergeCurPnts(dist))
            f.Set(i);
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k)
            if (list[i] && list[k] && list[k]->MergeCurPnts(*list[i], dist))
                f.Set(k);
    for (int i = 0; i < n; ++i)
        if (list[i] && list[i]->DelSingularSegLeg()) {
            f.Set(i);
            if (list[i]->SegCount() == 0)
                list.Replace(nullptr, i);
        }
    {
        Topo topo(list, store.Count());
        // Splitting at branches, dropping one duplicate and chaining ends
        // are no faster in Join, nor is its end.
        cursjoin::SplitAtBranches(store, list, topo, f);
        for (int i = 0; i + 1 < list.Count(); ++i) {
            const BaseSeg<double>* s = cursjoin::SingleSeg(list[i]);
            for (int k = i + 1; s && k < list.Count(); ++k)
                if (cursjoin::DropDuplicateOf(list, topo, f, *s, k))
                    break;
        }
        cursjoin::ChainEnds(store, list, topo, f);
    }
    return cursjoin::Finish(list, f);
}

// ---- random arrangements

// A lattice point moved by none, a part of, exactly or more than dist on
// some coordinates, so that points weld, weld through a third or stay apart.
V3 Jittered(std::mt19937& rng, int span, double dist) {
    std::uniform_int_distribution<int> cell(0, span), kind(0, 5), sign(0, 1);
    const int x = cell(rng), y = cell(rng);
    V3 p(x, y, 0);
    static const double share[] = {0, 0, 0.4, 0.9, 1.0, 1.7};
    for (int c = 0; c < 3; ++c) {
        const double s = share[kind(rng)] * dist;
        p[c] += sign(rng) ? s : -s;
    }
    return p;
}

void MakeArrangement(Curs& s, uint32_t seed, double dist) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> count(2, 40), kind(0, 9), span(1, 4), len(2, 5);
    const int n = count(rng);
    const int sp = span(rng);
    auto pt = [&] { return Jittered(rng, sp, dist); };
    std::vector<std::pair<V3, V3>> lines;
    for (int i = 0; i < n; ++i) {
        const int k = kind(rng);
        if (k <= 3 || (k == 7 && lines.empty())) {
            const V3 a = pt(), b = pt();
            lines.push_back({a, b});
            s.AddLine(a, b, i % 13, 8);
        } else if (k <= 5) {
            std::vector<V3> p;
            const int m = len(rng);
            for (int j = 0; j < m; ++j)
                p.push_back(pt());
            s.AddPolyLine(Pts(p), k == 5 && m >= 3, i % 13, 8);
        } else if (k == 6) {
            const V3 a = pt(), b = pt(), corner = (a + b) * 0.5 + V3(0.3, 0.6, 0);
            s.AddArc(a, corner, b, i % 13, 8);
        } else if (k == 7) {
            // The same line again, either way round, moved a little.
            std::uniform_int_distribution<int> pick(0, int(lines.size()) - 1), dir(0, 1);
            const auto& l = lines[pick(rng)];
            const V3 e(dist * 0.3, 0, 0);
            if (dir(rng))
                s.AddLine(l.first + e, l.second, i % 13, 8);
            else
                s.AddLine(l.second, l.first - e, i % 13, 8);
        } else if (k == 8) {
            // A piece shorter than dist: its segment collapses.
            const V3 a = pt();
            s.AddLine(a, a + V3(dist * 0.2, 0, 0), i % 13, 8);
        } else {
            // Far off, alone or with a partner of its own.
            const V3 a = pt() + V3(1e6, 0, 0), b = pt() + V3(1e6, 0, 0);
            s.AddLine(a, b, i % 13, 8);
        }
    }
}

// Both sets hold the same curves in the same order: colours, elements,
// closed flags, segments by their references and control points, and the
// same stored points.
void ExpectSameSets(const Curs& a, const Curs& b, uint32_t seed) {
    ASSERT_EQ(a.CurCount(), b.CurCount()) << "seed " << seed;
    ASSERT_EQ(a.PntStore->Count(), b.PntStore->Count()) << "seed " << seed;
    for (int p = 0; p < a.PntStore->Count(); ++p)
        ASSERT_TRUE(a.PntStore->Pos(p) == b.PntStore->Pos(p)) << "seed " << seed << " point " << p;
    for (int c = 0; c < a.CurCount(); ++c) {
        const Cur* x = a.CurAt(c);
        const Cur* y = b.CurAt(c);
        ASSERT_TRUE(x && y) << "seed " << seed << " curve " << c;
        EXPECT_EQ(x->sketchCol, y->sketchCol) << "seed " << seed << " curve " << c;
        EXPECT_EQ(x->hostElem, y->hostElem) << "seed " << seed << " curve " << c;
        EXPECT_EQ(x->closed, y->closed) << "seed " << seed << " curve " << c;
        ASSERT_EQ(x->SegCount(), y->SegCount()) << "seed " << seed << " curve " << c;
        for (int j = 0; j < x->SegCount(); ++j) {
            const BaseSeg<double>& g = *x->SegAt(j);
            const BaseSeg<double>& h = *y->SegAt(j);
            ASSERT_EQ(g.Count(), h.Count()) << "seed " << seed << " curve " << c << " seg " << j;
            for (int i = 0; i < g.Count(); ++i) {
                EXPECT_TRUE(g.PC(i).IsEqualId(h.PC(i))) << "seed " << seed << " curve " << c << " seg " << j;
                EXPECT_TRUE(CpPos(g, i) == CpPos(h, i)) << "seed " << seed << " curve " << c << " seg " << j;
            }
        }
    }
}

TEST(CursJoinOrder, SameAsEveryPairOnRandomArrangements) {
    int changedSets = 0, fewerCurves = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const double dist = seed % 3 == 0 ? 0.05 : 0.01;
        Curs fast, plain;
        MakeArrangement(fast, seed, dist);
        MakeArrangement(plain, seed, dist);
        const int before = fast.CurCount();
        const int r = fast.Join(dist);
        ASSERT_EQ(r, PlainJoin(plain, dist)) << "seed " << seed;
        ExpectSameSets(fast, plain, seed);
        changedSets += r > 0;
        fewerCurves += fast.CurCount() < before;
        // A second pass meets curves already merged.
        ASSERT_EQ(fast.Join(dist), PlainJoin(plain, dist)) << "seed " << seed;
        ExpectSameSets(fast, plain, seed);
        if (HasFatalFailure())
            return;
    }
    // The arrangements do exercise merging, splitting and chaining.
    EXPECT_GT(changedSets, 300);
    EXPECT_GT(fewerCurves, 100);
}

// Duplicates in runs: several copies of one line either way round, among
// other lines; every copy after a kept one goes, one per earlier curve.
TEST(CursJoinOrder, RunsOfDuplicateSegments) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> which(0, 3), dir(0, 1), copies(2, 9);
        const V3 ends[4][2] = {{V3(0, 0, 0), V3(1, 0, 0)},
                               {V3(1, 0, 0), V3(1, 1, 0)},
                               {V3(0, 0, 0), V3(1, 1, 0)},
                               {V3(3, 0, 0), V3(4, 0, 0)}};
        Curs fast, plain;
        const int m = copies(rng) * 3;
        for (int i = 0; i < m; ++i) {
            const int w = which(rng);
            const bool r = dir(rng);
            for (Curs* s : {&fast, &plain})
                s->AddLine(ends[w][r ? 1 : 0], ends[w][r ? 0 : 1], i % 13, 8);
        }
        const int rf = fast.Join(0.01);
        ASSERT_EQ(rf, PlainJoin(plain, 0.01)) << "seed " << seed;
        ExpectSameSets(fast, plain, seed);
        ASSERT_EQ(fast.Join(0.01), PlainJoin(plain, 0.01)) << "seed " << seed;
        ExpectSameSets(fast, plain, seed);
        if (HasFatalFailure())
            return;
    }
}

// ---- one curve's own points

// The plain order of a curve welding its own points: every segment on its
// own, then every later segment onto every earlier one, the later box
// refreshed after each weld.
bool PlainMergeSelf(const Points<double>& store, Cur& c, double dist) {
    Container<BaseSeg<double>>& chain = c.SegM();
    const int n = c.SegCount();
    bool merged = false;
    for (int j = 0; j < n; ++j)
        if (chain[j] && chain[j]->MergeSelfP(store, dist) > 0)
            merged = true;
    for (int k = 1; k < n; ++k)
        for (int j = 0; chain[k] && j < k; ++j)
            if (chain[j] && chain[k]->box.IsBoxOverlap(chain[j]->box, dist) &&
                BaseSeg<double>::Merge(store, *chain[k], *chain[j], dist) > 0) {
                merged = true;
                chain[k]->RefreshBox();
            }
    if (merged) {
        if (c.box.set)
            c.RefreshBoxRecur();
        c.RefreshClosed();
    }
    return merged;
}

// Long polylines wandering over a few lattice points, each visit moved by
// a part of, exactly or more than dist: welds carry boxes about, and welds
// through a third point depend on the order.
TEST(CursJoinOrder, LongCurvesWeldTheirOwnPointsAsEveryPair) {
    int merged = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const double dist = seed % 2 ? 0.05 : 0.2;
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> len(20, 200), span(1, 3);
        const int m = len(rng), sp = span(rng);
        std::vector<V3> p;
        for (int i = 0; i < m; ++i)
            p.push_back(Jittered(rng, sp, dist));
        Curs fast, plain;
        const int cf = fast.AddPolyLine(Pts(p), seed % 3 == 0, 1, 4);
        const int cp = plain.AddPolyLine(Pts(p), seed % 3 == 0, 1, 4);
        ASSERT_TRUE(cf >= 0 && cp >= 0);
        // Stale boxes, moved off their segments or shrunk to a point, on
        // some curves: the first weld refreshes a box far from where it was
        // looked up.
        if (seed % 4 == 0)
            for (Curs* s : {&fast, &plain})
                for (int j = 0; j < s->CurAt(0)->SegCount(); j += 1 + j % 3) {
                    Box3<double>& b = s->CurList[0]->SegM()[j]->box;
                    const V3 shift = j % 2 ? V3(sp + 2, 0, 0) : V3(0, 0, 0) - b.min;
                    b.min += shift;
                    b.max = j % 2 ? b.max + shift : b.min;
                }
        const bool r = fast.CurAt(cf)->MergeCurPnts(dist);
        ASSERT_EQ(r, PlainMergeSelf(*plain.PntStore, *plain.CurList[cp], dist)) << "seed " << seed;
        merged += r;
        ExpectSameSets(fast, plain, seed);
        for (int j = 0; j < fast.CurAt(cf)->SegCount(); ++j) {
            const Box3<double>& a = fast.CurAt(cf)->SegAt(j)->box;
            const Box3<double>& b = plain.CurAt(cp)->SegAt(j)->box;
            ASSERT_TRUE(a.min == b.min && a.max == b.max) << "seed " << seed << " seg " << j;
        }
        // And through Join, with the whole set.
        ASSERT_EQ(fast.Join(dist), PlainJoin(plain, dist)) << "seed " << seed;
        ExpectSameSets(fast, plain, seed);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(merged, 80);
}

}  // namespace

}  // namespace CursJoinOrderTest
