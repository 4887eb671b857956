// Lofts along rails of frames: the profile instances at the frames with
// their scale and twist keys, the grid of lofted surfaces passing through
// their sections and sharing their edges, end caps, closed rails, and rails
// the creator refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/create/SurfCreate.h"
#include "geometry/surface/create/tests/SurfCreateTestUtil.h"

namespace SurfCreateLoftTest {

namespace {

using namespace surfcreatetest;
using Frames = Container<DynamicArray<CSys<double>>>;
using Keys = VectorArray<Vec2<double>, double>;
using CS = CSys<double>;

// The square (-1, -1), (-1, 1), (1, 1), (1, -1) in the profile plane, as four
// lines without points, clockwise (anticlockwise when acw).
void SquareProfile(Segs& prof, bool acw) {
    std::vector<V3> c{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    if (acw)
        std::swap(c[1], c[3]);
    for (int k = 0; k < 4; ++k)
        prof.Add(new NSeg(c[k], c[(k + 1) % 4]), 4);
}

// A rail segment per list of frame positions: frames standing on the z axis
// bent in x, I = x, J = y, K = z.
void BentRail(Frames& f, const std::vector<std::vector<double>>& heights) {
    for (const auto& hs : heights) {
        auto* a = new DynamicArray<CS>;
        for (double h : hs)
            a->Add(CS({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2 * h * h, 0, h}), 4);
        f.Add(a, 4);
    }
}

// The distance from p to the surface's iso curve at u = t (or v = t when the
// surface was turned over), searched along the other direction.
double IsoGap(const Sur& s, bool turned, double t, const V3& p) {
    const BKnot<double>& k = turned ? s.knotU : s.knotV;
    auto at = [&](double w) {
        V3 q;
        if (turned)
            s.CalcPnt(q, w, t);
        else
            s.CalcPnt(q, t, w);
        return (q - p).Length();
    };
    double best = k.StartT(), bd = at(best);
    const int n = 400;
    for (int i = 1; i <= n; ++i) {
        const double w = k.StartT() + k.Period() * i / n;
        if (at(w) < bd)
            bd = at(best = w);
    }
    double lo = std::fmax(k.StartT(), best - k.Period() / n), hi = std::fmin(k.EndT(), best + k.Period() / n);
    for (int it = 0; it < 100; ++it) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        (at(a) < at(b) ? hi : lo) = at(a) < at(b) ? b : a;
    }
    return std::fmin(bd, at(0.5 * (lo + hi)));
}

class SurfCreateLoftTest : public ::testing::Test {
protected:
    Points<double> pts;
    Container<Surf> out;
    Frames frames;
    Keys keys;
    Segs prof;

    const Sur& SurOf(int i) const { return *dynamic_cast<const NSurf&>(*out[i]).surf.Get(); }
};

// An open rail of two segments of three frames and a closed square: five
// instances, a 4 x 2 grid of surfaces through their sections, neighbours
// sharing their edges, and two caps facing out of the ends.
TEST_F(SurfCreateLoftTest, OpenRailClosedProfile) {
    BentRail(frames, {{0, 1, 2}, {2, 3, 4}});
    SquareProfile(prof, false);
    const RailLoftRail rail{&frames, &keys, false};
    const RailLoftProfile profile{&prof, true, 1, {}};
    Container<SurfSegs> inst;
    ASSERT_TRUE(CalcRailLoftInstances(inst, pts, rail, profile));
    ASSERT_EQ(inst.Count(), 5);
    // Instances stand at the frames and share their corner points.
    const double hs[5] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            V3 c, e;
            (*inst[i])[j]->CalcCp(c, 0);
            prof[j]->CalcCp(e, 0);
            EXPECT_LT((c - (e + V3(0.2 * hs[i] * hs[i], 0, hs[i]))).Length(), 1e-12);
            EXPECT_TRUE(Seg::IsLock(*(*inst[i])[j], *(*inst[i])[(j + 1) % 4]));
        }

    Surf::CreateRailLoft(out, pts, frames, keys, false, prof, true, 1, {});
    ASSERT_EQ(out.Count(), 10);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(out[i]->IsNSurf()) << i;
    // Surface [j][k] is element 2 j + k and passes through the sections of
    // instances 2 k .. 2 k + 2.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 2; ++k) {
            const Sur& s = SurOf(2 * j + k);
            for (int m = 0; m < 3; ++m)
                for (double f : {0.0, 0.3, 0.5, 1.0}) {
                    const Seg& sec = *(*inst[2 * k + m])[j];
                    V3 p;
                    sec.CalcPnt(p, sec.StartT() + f * (sec.EndT() - sec.StartT()));
                    const double t = s.knotU.StartT() + f * s.knotU.Period();
                    EXPECT_LT(IsoGap(s, false, t, p), 1e-7) << j << " " << k << " " << m << " " << f;
                }
        }
    // Along the profile, [j][k]'s u = max edge is [j + 1][k]'s u = 0 edge
    // (the last one meeting the first); along the rail, [j][0]'s v = max
    // column is [j][1]'s v = 0 column.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            const Sur &a = SurOf(2 * j + k), &b = SurOf(2 * ((j + 1) % 4) + k);
            ASSERT_EQ(a.CountV(), b.CountV());
            for (int v = 0; v < a.CountV(); ++v) {
                EXPECT_EQ(a.net[a.CountU() - 1][v].pnt, b.net[0][v].pnt);
                EXPECT_TRUE(pts.IsPnt(a.net[a.CountU() - 1][v].pnt));
            }
            EXPECT_TRUE(a.knotV.IsEqualKnot(b.knotV));
        }
    for (int j = 0; j < 4; ++j) {
        const Sur &a = SurOf(2 * j), &b = SurOf(2 * j + 1);
        for (int u = 0; u < a.CountU(); ++u)
            EXPECT_EQ(a.net[u][a.CountV() - 1].pnt, b.net[u][0].pnt);
    }
    // Caps on the first and last instances, facing back and on along the rail.
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(out[8 + c]->IsFSurf());
        const Segs& loop = (*out[8 + c])[0];
        ASSERT_EQ(loop.Count(), 4);
        // The cap's corners are the loft's end corners (in whatever order
        // turning it left them).
        std::set<int> cap, ends;
        for (int j = 0; j < 4; ++j) {
            const Sur& s = SurOf(2 * j + c);
            cap.insert(loop[j]->Pnt(0));
            ends.insert(s.net[0][c ? s.CountV() - 1 : 0].pnt);
        }
        EXPECT_EQ(cap, ends);
        V3 n;
        ASSERT_TRUE(out[8 + c]->CalcNorm(n));
        EXPECT_GT(n.z * (c ? -1 : 1), 0);
    }
}

// Random curved profiles, open or closed, along random rails with random
// keys: every surface passes through the end sections of its rail segment
// and near its inner ones, and neighbours along the profile share their
// common edge.
TEST_F(SurfCreateLoftTest, RandomLoftsPassThroughTheirSections) {
    std::mt19937 g(2711);
    std::uniform_real_distribution<double> jit(-0.15, 0.15), sc(0.7, 1.5), tw(-0.5, 0.5);
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(trial);
        out.Reset();
        frames.Reset();
        prof.Reset();
        keys.count = 0;
        const bool closedProf = trial % 2 == 0, closedRail = trial % 4 == 1;
        const int np = 3, nr = 1 + trial % 2;
        // Profile: np cubics around (part of) a circle, joints shared.
        std::vector<V3> joint;
        const double span = closedProf ? 2 * 3.141592653589793 : 3.0;
        for (int k = 0; k <= np; ++k) {
            const double t = span * k / np;
            joint.push_back(closedProf && k == np ? joint[0]
                                                  : V3(std::cos(t) + jit(g), std::sin(t) + jit(g), 0));
        }
        for (int k = 0; k < np; ++k) {
            const V3 d = joint[k + 1] - joint[k];
            prof.Add(SegAt(pts, {joint[k], joint[k] + d / 3 + V3(jit(g), jit(g), 0),
                                 joint[k] + d * 2 / 3 + V3(jit(g), jit(g), 0), joint[k + 1]}),
                     np);
        }
        // Rail: frames marching along x (around a circle when closed),
        // turned a little about their K axes.
        const int per = 3 + trial % 2, steps = nr * (per - 1);
        std::vector<CS> at;
        for (int i = 0; i <= steps; ++i) {
            const double a = (closedRail ? 2 * 3.141592653589793 : 1.5) * i / steps, r = tw(g);
            V3 o, k;
            if (closedRail) {
                o = V3(5 * std::cos(a), 5 * std::sin(a), 0);
                k = V3(-std::sin(a), std::cos(a), 0);
            } else {
                o = V3(3 * a, std::sin(a), 0.3 * a * a);
                k = V3(3, std::cos(a), 0.6 * a);
                k.Normalize();
            }
            V3 i0 = V3(0, 0, 1).Cross(k);
            i0.Normalize();
            const V3 j0 = k.Cross(i0);
            at.push_back(CS(i0 * std::cos(r) + j0 * std::sin(r), j0 * std::cos(r) - i0 * std::sin(r), k, o));
        }
        if (closedRail)
            at.back() = at.front();
        for (int s = 0; s < nr; ++s) {
            auto* f = new DynamicArray<CS>;
            for (int i = 0; i < per; ++i)
                f->Add(at[s * (per - 1) + i], per);
            frames.Add(f, nr);
        }
        for (int k = 0; k <= nr; ++k)
            keys.Add(Vec2<double>(sc(g), tw(g)), nr + 1);
        const Vec2<double> origin(jit(g), jit(g));
        Container<SurfSegs> inst;
        const RailLoftRail rail{&frames, &keys, closedRail};
        ASSERT_TRUE(CalcRailLoftInstances(inst, pts, rail, {&prof, closedProf, 0.8, origin}));
        Surf::CreateRailLoft(out, pts, frames, keys, closedRail, prof, closedProf, 0.8, origin);
        ASSERT_GE(out.Count(), np * nr);
        for (int j = 0; j < np; ++j)
            for (int k = 0; k < nr; ++k) {
                SCOPED_TRACE(testing::Message() << j << " " << k);
                const Sur& s = SurOf(j * nr + k);
                // Turned over surfaces run along the sections in V: then the
                // first section's end is not the end of the first column.
                const Seg& first = *(*inst[k * (per - 1)])[j];
                const V3 fe = pts.Pos(first.Pnt(first.Count() - 1));
                V3 ce;
                s.Cp(ce, GPU{s.CountU() - 1, 0});
                const bool turned = (fe - ce).Length() > 1e-9;
                const BKnot<double>& along = turned ? s.knotV : s.knotU;
                for (int m = 0; m < per; ++m)
                    for (double f : {0.0, 0.4, 1.0}) {
                        const Seg& sec = *(*inst[(k * (per - 1) + m) % inst.Count()])[j];
                        V3 p;
                        sec.CalcPnt(p, sec.StartT() + f * (sec.EndT() - sec.StartT()));
                        // The joints average the edge rows of neighbours lofted
                        // on their own V parameters, so inner sections are met
                        // only closely; the end sections exactly.
                        const double tol = m == 0 || m == per - 1 ? 1e-7 : 5e-3;
                        EXPECT_LT(IsoGap(s, turned, along.StartT() + f * along.Period(), p), tol)
                            << m << " " << f;
                    }
                if (j + 1 == np && !closedProf)
                    continue;
                // The u = max edge is the next surface's u = 0 edge (V when
                // turned over).
                const Sur& b = SurOf(((j + 1) % np) * nr + k);
                const Seg &ea = *s.EdgDefer()[turned ? 2 : 1], &eb = *b.EdgDefer()[turned ? 0 : 3];
                EXPECT_LT(SegGap(ea, eb, true), 1e-9);
            }
    }
}

// The loft faces the same way whichever way the profile runs: an
// anticlockwise profile's surfaces are turned over.
TEST_F(SurfCreateLoftTest, ProfileDirectionDoesNotTurnTheLoft) {
    BentRail(frames, {{0, 1, 2}});
    double side[2] = {0, 0};
    for (int acw = 0; acw < 2; ++acw) {
        prof.Reset();
        out.Reset();
        SquareProfile(prof, acw != 0);
        Surf::CreateRailLoft(out, pts, frames, keys, false, prof, true, 1, {});
        ASSERT_EQ(out.Count(), 6);
        // Normal against the outward direction from the rail at mid-surface.
        const Sur& s = SurOf(0);
        BRay3<double> r;
        ASSERT_TRUE(s.CalcRayNorm(r, s.knotU.StartT() + 0.5 * s.knotU.Period(),
                                  s.knotV.StartT() + 0.5 * s.knotV.Period()));
        const V3 out2 = r.o - V3(0.2 * r.o.z * r.o.z, 0, r.o.z);
        side[acw] = r.d.Dot(out2);
        EXPECT_NE(side[acw], 0);
        // Surfaces of an anticlockwise profile run along the rail in U.
        EXPECT_EQ(s.CountU() == 2, acw == 0);
    }
    EXPECT_GT(side[0] * side[1], 0);
}

// Keys scale the instances about the profile origin (J by the aspect too)
// and twist them, running linearly between the rail vertices.
TEST_F(SurfCreateLoftTest, KeysScaleAndTwistInstances) {
    struct Case {
        const char* name;
        std::vector<Vec2<double>> keys;
        double aspect;
        Vec2<double> origin;
        double scale[5], twist[5];
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        {"grows to twice at the middle",
         {{1, 0}, {2, 0}, {1, 0}},
         1,
         {0, 0},
         {1, 1.5, 2, 1.5, 1},
         {0, 0, 0, 0, 0}},
        {"twists a half turn",
         {{1, 0}, {1, pi / 2}, {1, pi}},
         1,
         {0, 0},
         {1, 1, 1, 1, 1},
         {0, pi / 4, pi / 2, 3 * pi / 4, pi}},
        {"aspect and origin", {{1, 0}, {3, 0}, {1, 0}}, 0.5, {1, -1}, {1, 2, 3, 2, 1}, {0, 0, 0, 0, 0}},
    };
    BentRail(frames, {{0, 1, 2}, {2, 3, 4}});
    SquareProfile(prof, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.count = 0;
        for (const auto& k : c.keys)
            keys.Add(k, 4);
        const RailLoftRail rail{&frames, &keys, false};
        Container<SurfSegs> inst;
        ASSERT_TRUE(CalcRailLoftInstances(inst, pts, rail, {&prof, true, c.aspect, c.origin}));
        ASSERT_EQ(inst.Count(), 5);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                V3 e, got;
                prof[j]->CalcCp(e, 0);
                const double x = (e.x - c.origin.x) * c.scale[i],
                             y = (e.y - c.origin.y) * c.scale[i] * c.aspect;
                const double ct = std::cos(c.twist[i]), st = std::sin(c.twist[i]);
                const V3 want(x * ct - y * st + 0.2 * i * i, x * st + y * ct, i);
                (*inst[i])[j]->CalcCp(got, 0);
                EXPECT_LT((got - want).Length(), 1e-12) << i << " " << j;
            }
    }
}

// A profile of polynomial segments on points of the table is twisted like a
// rational one, and every instance stands on points of its own.
TEST_F(SurfCreateLoftTest, PolynomialProfileOnTablePointsIsCopied) {
    const std::vector<V3> c{{-1, -1, 0}, {-2, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}};
    const int first = pts.Count();
    for (const V3& p : c)
        pts.AddPoint(p, 8);
    // Curve, line, curve, line around the loop.
    const int loop[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (const auto& l : loop) {
        std::vector<V3> pos;
        for (int i : l)
            pos.push_back(c[i]);
        prof.Add(segtest::MakeSeg<BSplineSegment<double>>(pos, BKnot<double>(2, false, 3), {}, first + l[0]),
                 2);
        prof.Add(SegOn(pts, {first + l[2], first + (l[2] + 1) % 6}), 4);
    }
    BentRail(frames, {{0, 1, 2}});
    const double pi = 3.141592653589793;
    keys.Add(Vec2<double>(1, 0), 2);
    keys.Add(Vec2<double>(1, pi), 2);
    Container<SurfSegs> inst;
    ASSERT_TRUE(CalcRailLoftInstances(inst, pts, {&frames, &keys, false}, {&prof, true, 1, {}}));
    ASSERT_EQ(inst.Count(), 3);
    std::set<int> seen;
    for (int i = 0; i < 3; ++i) {
        const double tw = i * pi / 2, ct = std::cos(tw), st = std::sin(tw);
        for (int j = 0; j < 4; ++j) {
            const Seg& s = *(*inst[i])[j];
            for (int k = 0; k < s.Count(); ++k) {
                V3 e, got;
                prof[j]->CalcCp(e, k);
                s.CalcCp(got, k);
                const V3 want(e.x * ct - e.y * st + 0.2 * i * i, e.x * st + e.y * ct, i);
                EXPECT_LT((got - want).Length(), 1e-12) << i << " " << j << " " << k;
                EXPECT_TRUE(pts.IsPnt(s.Pnt(k)));
                EXPECT_GE(s.Pnt(k), first + 6);
                if (k > 0) {
                    EXPECT_TRUE(seen.insert(s.Pnt(k)).second);
                }
            }
        }
    }
    // The profile's own points stay where they were.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pts.Pos(first + i), c[i]);
}

// A closed rail makes no end instance and no caps; its last sections are
// instance 0, so the last column of surfaces meets the first.
TEST_F(SurfCreateLoftTest, ClosedRailWrapsToTheFirstInstance) {
    auto* a = new DynamicArray<CS>;
    auto* b = new DynamicArray<CS>;
    for (int i = 0; i <= 4; ++i) {
        const double t = i * 3.141592653589793 / 2;
        const V3 radial(std::cos(t), std::sin(t), 0), tan(-std::sin(t), std::cos(t), 0);
        const CS cs(radial, {0, 0, 1}, tan, radial * 4);
        if (i <= 2)
            a->Add(cs, 4);
        if (i >= 2)
            b->Add(cs, 4);
    }
    frames.Add(a, 2);
    frames.Add(b, 2);
    SquareProfile(prof, false);
    Container<SurfSegs> inst;
    ASSERT_TRUE(CalcRailLoftInstances(inst, pts, {&frames, &keys, true}, {&prof, true, 1, {}}));
    EXPECT_EQ(inst.Count(), 4);
    Surf::CreateRailLoft(out, pts, frames, keys, true, prof, true, 1, {});
    ASSERT_EQ(out.Count(), 8);
    for (int j = 0; j < 4; ++j) {
        ASSERT_TRUE(out[2 * j]->IsNSurf());
        const Sur &first = SurOf(2 * j), &last = SurOf(2 * j + 1);
        for (int u = 0; u < first.CountU(); ++u)
            EXPECT_EQ(last.net[u][last.CountV() - 1].pnt, first.net[u][0].pnt);
    }
}

// Rails and profiles the creator cannot take make nothing, and read nothing
// past their arrays.
TEST_F(SurfCreateLoftTest, RefusedRailsMakeNothing) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> rail;
        int keys;
        bool profile;
        bool nullFrames;
    };
    const Case cases[] = {
        {"a rail segment of one frame", {{0, 1, 2}, {2}}, 0, true, false},
        {"fewer keys than rail segments", {{0, 1, 2}, {2, 3, 4}}, 1, true, false},
        {"no rail", {}, 0, true, false},
        {"a missing frame array", {{0, 1, 2}}, 0, true, true},
        {"no profile", {{0, 1, 2}}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames.Reset();
        prof.Reset();
        keys.count = 0;
        BentRail(frames, c.rail);
        if (c.nullFrames)
            frames.Add(nullptr, 2);
        for (int k = 0; k < c.keys; ++k)
            keys.Add(Vec2<double>(1, 0), 4);
        if (c.profile)
            SquareProfile(prof, false);
        const int before = pts.Count();
        Surf::CreateRailLoft(out, pts, frames, keys, false, prof, true, 1, {});
        EXPECT_EQ(out.Count(), 0);
        EXPECT_EQ(pts.Count(), before);
    }
}

}  // namespace

}  // namespace SurfCreateLoftTest
