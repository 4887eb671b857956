// Intersection pass of offset loops on outlines with narrow necks: an inward
// offset wider than half a neck splits the outline's offset into one loop per
// side, and no piece of the vanished neck is kept; random polygons offset
// inwards keep only points at least the offset away from their outline and
// inside it.
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/intersect/SegCutEdg.h"

#include <gtest/gtest.h>

namespace OffsetLoopNeckTest {

namespace {

using namespace oltest;

constexpr double kTol = 1e-9;

struct Kept {
    std::vector<const Seg*> segs;
    // Closed chains of the kept segments, linked end to start on shared
    // point numbers; -1 when some segment has no one next segment.
    int loops = 0;
};

std::unique_ptr<OLoop> Offset(const std::vector<V3>& outline, double d, NewPntCnt& cnt) {
    Container<Seg> chain;
    const int n = int(outline.size());
    for (int i = 0; i < n; ++i)
        chain.Add(new LineSegment<double>(outline[i], outline[(i + 1) % n]), n);
    std::unique_ptr<OLoop> l(OLoop::CreateFromCur(chain, true, d, true, 0, kTol, World()));
    if (l != nullptr) {
        l->ConnectOSeg(cnt, e_OSegExtend_Line, kTol);
        l->IntersectOSeg(cnt, kTol);
    }
    return l;
}

Kept Collect(const OLoop& l) {
    Kept k;
    for (OS* o : Elems(l))
        for (const Seg* s : Result(*o))
            k.segs.push_back(s);
    const size_t n = k.segs.size();
    std::vector<int> next(n, -1), prevs(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const PRef<double>& e = k.segs[i]->PC(k.segs[i]->Count() - 1);
        for (size_t j = 0; j < n; ++j) {
            const PRef<double>& s = k.segs[j]->PC(0);
            if (e.pnt >= 0 && e.pnt == s.pnt && e.state == s.state) {
                if (next[i] != -1) {
                    k.loops = -1;
                    return k;
                }
                next[i] = int(j);
                ++prevs[j];
            }
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (next[i] == -1 || prevs[i] != 1) {
            k.loops = -1;
            return k;
        }
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (seen[i])
            continue;
        ++k.loops;
        for (size_t j = i; !seen[j]; j = size_t(next[j]))
            seen[j] = true;
    }
    return k;
}

double DistToOutline(const std::vector<V3>& poly, const V3& p) {
    double best = 1e300;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const V3 a = poly[i], b = poly[(i + 1) % n];
        const V3 ab = b - a;
        const double len2 = ab.x * ab.x + ab.y * ab.y;
        double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

bool Inside(const std::vector<V3>& poly, const V3& p) {
    bool in = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const V3 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Every kept point lies inside the outline and at least d from it; the
// smallest distance seen.
void ExpectClearOfOutline(const std::vector<V3>& poly, const Kept& k, double d, const char* what) {
    for (const Seg* s : k.segs)
        for (int i = 0; i <= 16; ++i) {
            V3 p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / 16);
            EXPECT_GE(DistToOutline(poly, p), d - 1e-6) << what << " at " << p.x << " " << p.y;
            EXPECT_TRUE(Inside(poly, p)) << what << " at " << p.x << " " << p.y;
        }
}

// Two 4 x 4 squares two apart, joined by a bar of width w centred on their
// middle height, anticlockwise.
std::vector<V3> TwoSquares(double w) {
    const double lo = 2 - w / 2, hi = 2 + w / 2;
    return {V3(0, 0, 0),  V3(4, 0, 0), V3(4, lo, 0), V3(6, lo, 0), V3(6, 0, 0), V3(10, 0, 0),
            V3(10, 4, 0), V3(6, 4, 0), V3(6, hi, 0), V3(4, hi, 0), V3(4, 4, 0), V3(0, 4, 0)};
}

double AreaOf(const Kept& k) {
    double a = 0;
    for (const Seg* s : k.segs) {
        V3 p, q;
        s->CalcCp(p, 0);
        s->CalcCp(q, s->Count() - 1);
        a += (p.x * q.y - q.x * p.y) / 2;
    }
    return a;
}

TEST(OffsetLoopNeck, BarNarrowerThanTwiceTheOffsetVanishes) {
    const auto src = TwoSquares(1);
    NewPntCnt cnt;
    auto l = Offset(src, 0.75, cnt);
    ASSERT_NE(l, nullptr);
    const Kept k = Collect(*l);
    EXPECT_EQ(k.loops, 2);
    for (const Seg* s : k.segs) {
        EXPECT_TRUE(s->IsLSEG());
        V3 a, b;
        s->CalcCp(a, 0);
        s->CalcCp(b, s->Count() - 1);
        // Nothing between the two squares' offsets.
        const bool left = a.x < 3.25 + 1e-9 && b.x < 3.25 + 1e-9;
        const bool right = a.x > 6.75 - 1e-9 && b.x > 6.75 - 1e-9;
        EXPECT_TRUE(left || right) << a.x << " " << a.y << " -> " << b.x << " " << b.y;
    }
    // Two 2.5 x 2.5 squares.
    EXPECT_NEAR(AreaOf(k), 2 * 2.5 * 2.5, 1e-9);
    // The bar's elements keep nothing and hand nothing out.
    EXPECT_EQ(l->CalcFinalSegCount(false), int(k.segs.size()));
    DynamicArray<OS*> oSegs;
    Container<Container<Seg>> chains;
    l->ExportOloopSegments(oSegs, chains);
    EXPECT_EQ(oSegs.Count(), int(k.segs.size()));
    EXPECT_EQ(chains.Count(), 2);
    ExpectClearOfOutline(src, k, 0.75, "bar 1");
}

TEST(OffsetLoopNeck, NeckWidthsAroundTwiceTheOffset) {
    const double d = 0.75;
    struct Case {
        double w;
        int loops;
    };
    const Case cases[] = {{0.5, 2}, {1.0, 2}, {1.4, 2}, {1.49, 2}, {1.51, 1}, {1.6, 1}, {2.0, 1}, {3.0, 1}};
    for (const Case& c : cases) {
        const auto src = TwoSquares(c.w);
        NewPntCnt cnt;
        auto l = Offset(src, d, cnt);
        ASSERT_NE(l, nullptr) << c.w;
        const Kept k = Collect(*l);
        EXPECT_EQ(k.loops, c.loops) << "width " << c.w;
        // Squares of 2.5, and the bar's offset when it stays: 2 + 2d long and
        // w - 2d wide.
        const double bar = c.loops == 1 ? (2 + 2 * d) * (c.w - 2 * d) : 0;
        EXPECT_NEAR(AreaOf(k), 2 * 2.5 * 2.5 + bar, 1e-9) << "width " << c.w;
        ExpectClearOfOutline(src, k, d, "neck");
    }
}

// Random star polygons, anticlockwise, offset inwards from a little up to
// past their narrowest parts: whatever splits off or vanishes, every kept
// point lies inside the outline and at least the offset away from it.
TEST(OffsetLoopNeck, RandomPolygonsInwardsStayClearOfTheOutline) {
    std::mt19937 rng(3417);
    std::uniform_real_distribution<double> u(0, 1);
    const double pi = std::numbers::pi;
    for (int round = 0; round < 300; ++round) {
        const int n = 5 + int(u(rng) * 10);
        std::vector<V3> src;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * (i + 0.4 * (u(rng) - 0.5)) / n;
            const double r = 2 + 6 * u(rng);
            src.push_back(V3(r * std::cos(a), r * std::sin(a), 0));
        }
        const double d = 0.1 + 1.9 * u(rng);
        NewPntCnt cnt;
        auto l = Offset(src, d, cnt);
        ASSERT_NE(l, nullptr) << round;
        const Kept k = Collect(*l);
        ExpectClearOfOutline(src, k, d, ("random " + std::to_string(round)).c_str());
    }
}

}  // namespace

}  // namespace OffsetLoopNeckTest
