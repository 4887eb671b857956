// Welding two lines reads them through the line's own members: the same
// references, positions and counts as reading them through the segment
// interface, on lines drawn from the hard cases (ends on one stored point,
// exactly tol apart or just within, ends naming no point or a point past
// the table, a line welded to itself, tiny and huge coordinates, states
// and UV runs that the weld must carry).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/SegJoin.h"

namespace SegJoinLinesTest {

namespace {

using V3 = Vec3<double>;
using Line = LineSegment<double>;

struct RefSig {
    int state, pnt, uvStart, uvCount;
    double x, y, z;
    bool operator==(const RefSig&) const = default;
};

std::vector<RefSig> Sig(const Line& l) {
    std::vector<RefSig> out;
    for (int i = 0; i < 2; ++i) {
        const PRef<double>& r = l.PC(i);
        V3 p;
        l.CalcCp(p, i);
        out.push_back({r.state, r.pnt, r.uv.start, r.uv.count, p.x, p.y, p.z});
    }
    return out;
}

}  // namespace

TEST(SegJoinLines, WeldAsThroughTheInterface) {
    std::mt19937 rng(29);
    const double scales[] = {1e-9, 1, 1e9};
    std::uniform_int_distribution<int> lat(0, 1), off(0, 5), coin(0, 7);
    int welded = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const double scale = scales[round % 3], tol = 0.01 * scale;
        const double offs[] = {0, 0, 0.5 * tol, -tol, 0.999 * tol, 1.5 * tol};
        Points<double> st;
        const int np = 12;
        for (int i = 0; i < np; ++i)
            st.AddPoint(
                V3(lat(rng) * scale + offs[off(rng)], lat(rng) % 2 * scale + offs[off(rng)], offs[off(rng)]),
                16);
        auto line = [&] {
            auto pick = [&] {
                const int c = coin(rng);
                return c == 0 ? -1 : c == 1 ? np + 3 : std::uniform_int_distribution<int>(0, np - 1)(rng);
            };
            const int i = pick(), j = coin(rng) == 0 ? i : pick();
            Line l(st.IsPnt(i) ? st.Pos(i) : V3(), st.IsPnt(j) ? st.Pos(j) : V3());
            l.PM(0).pnt = i;
            l.PM(1).pnt = j;
            l.PM(0).state = coin(rng) % 3 - 1;
            l.PM(1).uv = Interval(coin(rng), coin(rng) % 2);
            return l;
        };
        const Line a = line(), b = line();
        const bool self = round % 5 == 4;
        Line fast = a, plain = a, otherFast = b, otherPlain = b;
        Line& of = self ? fast : otherFast;
        Line& op = self ? plain : otherPlain;
        const int got = BaseSeg<double>::Merge(st, fast, of, tol);
        const int want = segjoin_detail::MergeSegs<segjoin_detail::AnySegs<double>>(st, plain, op, tol);
        EXPECT_EQ(got, want);
        EXPECT_EQ(Sig(fast), Sig(plain));
        EXPECT_EQ(Sig(of), Sig(op));
        welded += got > 0;
    }
    EXPECT_GT(welded, 60);
}

}  // namespace SegJoinLinesTest
