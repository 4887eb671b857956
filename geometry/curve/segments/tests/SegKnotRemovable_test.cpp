// Whether a segment's knots may be removed under the point flags: a table of
// segments and flags, and random segments with an extra knot whose removal
// must keep every flagged point it is allowed to touch.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

namespace SegKnotRemovableTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
constexpr f_RemPnt kKeep = Seg::kRemPntKeep;

// n control points on table points first, first + 1, ...; a closed one
// wraps its last three references onto its first three.
std::unique_ptr<Seg> Cubic(int tp, bool closed, int first, std::mt19937* rng = nullptr) {
    std::uniform_real_distribution<double> c(-5, 5);
    auto s = std::make_unique<NurbsSegment<double>>();
    const int n = closed ? tp + 3 : tp;
    s->AllocP(n);
    for (int i = 0; i < tp; ++i) {
        const V3 p = rng ? V3(c(*rng), c(*rng), c(*rng)) : V3(i, (i * 7) % 3, 0);
        s->PM(i).AllocCpPnt(p, first + i);
        if (rng)
            s->ChangeWeight(i, 0.5 + (c(*rng) + 5) / 10);
    }
    for (int i = tp; i < n; ++i)
        s->PM(i).Copy(s->PC(i - tp));
    s->knot.AllocDefKnot(3, closed, n);
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

DynamicArray<f_RemPnt> Flags(int n, std::initializer_list<std::pair<int, f_RemPnt>> set) {
    DynamicArray<f_RemPnt> f;
    for (int i = 0; i < n; ++i)
        f.Add(0u, n);
    for (const auto& [k, v] : set)
        f[k] = v;
    return f;
}

TEST(SegKnotRemovable, Table) {
    struct Case {
        const char* what;
        std::unique_ptr<Seg> seg;
        DynamicArray<f_RemPnt> flags;
        bool want;
    };
    LineSegment<double> line(V3(0, 0, 0), V3(1, 0, 0));
    line.PM(0).pnt = 1;
    line.PM(1).pnt = 2;
    Case cases[] = {
        {"open, no flags", Cubic(6, false, 0), Flags(10, {}), true},
        {"open, kept ends", Cubic(6, false, 0), Flags(10, {{0, kKeep}, {5, kKeep}}), true},
        {"open, kept inner point", Cubic(6, false, 0), Flags(10, {{3, kKeep}}), false},
        {"open, first inner point", Cubic(6, false, 0), Flags(10, {{1, kKeep}}), false},
        {"open, last inner point", Cubic(6, false, 0), Flags(10, {{4, kKeep}}), false},
        {"open, absorbed bit only", Cubic(6, false, 0), Flags(10, {{3, 1u}}), true},
        {"open, both bits", Cubic(6, false, 0), Flags(10, {{3, 3u}}), false},
        {"open, other bits", Cubic(6, false, 0), Flags(10, {{3, 0xfffffffdu}}), true},
        {"open, points beyond the flags", Cubic(6, false, 8), Flags(10, {{9, kKeep}}), false},
        {"open, points all beyond the flags", Cubic(6, false, 20), Flags(10, {}), true},
        {"closed, kept first point", Cubic(5, true, 0), Flags(10, {{0, kKeep}}), false},
        {"closed, kept last true point", Cubic(5, true, 0), Flags(10, {{4, kKeep}}), false},
        {"closed, kept point elsewhere", Cubic(5, true, 0), Flags(10, {{5, kKeep}}), true},
        {"line, kept ends", std::unique_ptr<Seg>(line.Clone()), Flags(3, {{1, kKeep}, {2, kKeep}}), true},
        {"no flags at all", Cubic(6, false, 0), DynamicArray<f_RemPnt>(), true},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.seg->IsKnotRemovablePnt(c.flags), c.want) << c.what;

    // References without a point are never kept.
    auto free = Cubic(6, false, 0);
    for (int i = 0; i < free->Count(); ++i)
        free->PM(i).pnt = -1;
    EXPECT_TRUE(free->IsKnotRemovablePnt(Flags(10, {{0, kKeep}, {3, kKeep}})));
}

// Random open and closed rational cubics refined by one knot, with random
// kept points: where removal is allowed, removing within a tolerance keeps
// the shape and every kept point the segment names (reference and place);
// where it is not, a kept point lies among the points removal moves.
TEST(SegKnotRemovable, RandomRemovalKeepsTheKeptPoints) {
    std::mt19937 rng(11);
    int allowed = 0, refused = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const bool closed = trial % 2 == 1;
        const auto base = Cubic(5 + int(rng() % 4), closed, 0, &rng);
        const double t0 = base->StartT(), t1 = base->EndT();
        DynamicArray<double> ins;
        ins.Add(t0 + (t1 - t0) * (0.1 + 0.8 * double(rng() % 1000) / 1000.0), 1);
        std::unique_ptr<Seg> s(base->CloneInsertKnot(ins));
        ASSERT_EQ(s->Count(), base->Count() + 1) << trial;
        // The inserted knot's new control points have no table point; give
        // them fresh ones so that every reference can be flagged.
        int next = 50;
        for (int i = 0; i < s->TpCount(); ++i)
            if (s->Pnt(i) < 0)
                s->PM(i).pnt = next++;
        s->RefreshOverlapP();

        DynamicArray<f_RemPnt> flags;
        for (int i = 0; i < 64; ++i)
            flags.Add(rng() % 5 == 0 ? kKeep : 0u, 64);
        const int n = s->Count();
        const bool open = !s->closed;
        bool keptMovable = false;
        for (int i = 0; i < n; ++i) {
            const bool movable = open ? (i > 0 && i < n - 1) : true;
            keptMovable = keptMovable || (movable && (flags[s->Pnt(i)] & kKeep));
        }
        const bool ok = s->IsKnotRemovablePnt(flags);
        EXPECT_EQ(ok, !keptMovable) << trial;
        if (!ok) {
            ++refused;
            continue;
        }
        ++allowed;
        std::unique_ptr<Seg> r(s->CloneMinimizeKnot(1e-9, nullptr, nullptr));
        EXPECT_LT(r->Count(), s->Count()) << trial;
        for (int k = 0; k <= 200; ++k) {
            const double t = t0 + (t1 - t0) * k / 200.0;
            V3 a, b;
            s->CalcPnt(a, t);
            r->CalcPnt(b, t);
            EXPECT_LT(a.Dist(b), 1e-7) << trial << " " << t;
        }
        for (int i = 0; i < n; ++i) {
            if (!(flags[s->Pnt(i)] & kKeep))
                continue;
            V3 p;
            s->CalcCp(p, i);
            bool found = false;
            for (int j = 0; j < r->Count() && !found; ++j) {
                V3 q;
                r->CalcCp(q, j);
                found = r->Pnt(j) == s->Pnt(i) && q.Dist(p) < 1e-12;
            }
            EXPECT_TRUE(found) << trial << " kept point " << s->Pnt(i);
        }
    }
    EXPECT_GT(allowed, 5);
    EXPECT_GT(refused, 5);
}

}  // namespace

}  // namespace SegKnotRemovableTest
