// Arcs offset beside still neighbours: where the connection at a corner
// closes the gap to a neighbour, the arc's offset keeps to its circle, at
// the value from the arc all along, wherever the arc's centre lies.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/curves/tests/OffsetTestUtil.h"

namespace OffsetArcJointTest {

namespace {

using namespace offtest;
using OSL = OffsetSegLegacy<double>;

// A closed loop in a frame's plane, anticlockwise: the arc about c of radius
// r from angle a0 through sweep s, then lines from its end to the apex
// beyond the centre (c + (c - arc middle) * k) and back to its start. The
// face lies on the centre's side, so offsetting the arc into it by v gives
// the circle of radius r - v.
struct ArcLoop {
    V3 c;
    double r, a0, s, k;
    Container<Seg> segs;  // world
    const Seg* arc = nullptr;

    ArcLoop(const V3& centre, double radius, double start, double sweep, double apex, const CSys<double>& cs)
        : c(centre), r(radius), a0(start), s(sweep), k(apex) {
        std::unique_ptr<Seg> local(MakeArc(c, r, a0, s));
        const V3 S = c + V3(std::cos(a0), std::sin(a0), 0) * r;
        const V3 E = c + V3(std::cos(a0 + s), std::sin(a0 + s), 0) * r;
        const V3 M = c + V3(std::cos(a0 + s / 2), std::sin(a0 + s / 2), 0) * r;
        const V3 P = c + (c - M) * k;
        // The chain starts at the apex: the joint that closes it joins two
        // still lines, which needs no new piece.
        LineSegment<double> l1(E, P), l2(P, S);
        segs.Add(l2.CloneCsToWorld(cs, e_CloneP_NoPnt), 3);
        segs.Add(local->CloneCsToWorld(cs, e_CloneP_NoPnt), 3);
        segs.Add(l1.CloneCsToWorld(cs, e_CloneP_NoPnt), 3);
        arc = segs[1];
    }

    // The loop offset with the arc moved by v into the face and the lines
    // still: the chunks in the frame.
    void Offset(OSL::Chunks& out, double v, const CSys<double>& cs) const {
        Container<NOffsetParam> ps;
        for (int i = 0; i < 3; ++i) {
            auto* p = new NOffsetParam;
            p->dist = i == 1 ? v : 0;
            p->side = e_CwAcw_Acw;
            p->thresh = 1e-6;
            ps.Add(p, 3);
        }
        OSL::OffsetNSegToOSegCS(true, out, segs, ps, true, &cs, 1e-9);
    }
};

// Checks the single closed chunk: its segments follow on, and every
// offset of the arc lies on the circle r - v about the centre, within the
// arc's sweep widened to where the neighbours are met.
void ExpectArcAtValue(const ArcLoop& l, double v, const CSys<double>& cs, const std::string& what) {
    OSL::Chunks chunks;
    l.Offset(chunks, v, cs);
    ASSERT_EQ(chunks.Count(), 1) << what;
    const OSL::Chain& c = *chunks[0];
    int arcs = 0;
    for (int i = 0; i < c.Count(); ++i) {
        const OSL& s = *c[i];
        const OSL& n = *c[(i + 1) % c.Count()];
        V3 a, b;
        s.CalcCp(a, s.Count() - 1);
        n.CalcCp(b, 0);
        ExpectNearV(a, b, 1e-7);
        if (s.base != l.arc)
            continue;
        ASSERT_EQ(s.kind, OSL::kOffset) << what;
        ++arcs;
        for (int j = 0; j <= 32; ++j) {
            V3 q;
            s.CalcPnt(q, s.StartT() + (s.EndT() - s.StartT()) * j / 32);
            EXPECT_NEAR(std::hypot(q.x - l.c.x, q.y - l.c.y), l.r - v, 1e-6) << what << " sample " << j;
            EXPECT_NEAR(q.z, 0, 1e-9) << what;
        }
    }
    EXPECT_EQ(arcs, 1) << what;
}

// A tilted frame moved off the origin.
CSys<double> Tilted(const V3& k, const V3& o) {
    const V3 K = k.Normalized();
    const V3 I = (std::fabs(K.x) < 0.9 ? V3(1, 0, 0) : V3(0, 1, 0)).Cross(K).Normalized();
    return CSys<double>(I, K.Cross(I), K, o);
}

}  // namespace

// The arc's ends meet its neighbours at slanted corners: the connection
// runs on past the arc's offset to the neighbour (the apex far out) or the
// offset is cut back at it (the apex near): the offset stays on its circle.
TEST(OffsetArcJoint, ArcOffTheOriginKeepsToItsCircle) {
    struct Case {
        const char* what;
        V3 c;
        double r, a0, s, k, v;
    } cases[] = {
        {"sixty degrees, far apex", V3(0.5, 0.866, 0), 1, -M_PI * 2 / 3, M_PI / 3, 1, 0.15},
        {"about the origin", V3(0, 0, 0), 1, -M_PI * 2 / 3, M_PI / 3, 1, 0.15},
        {"near apex", V3(3, -2, 0), 2, 0.4, 1.2, 0.2, 0.3},
        {"wide sweep", V3(-4, 5, 0), 0.7, 2, 2.2, 0.6, 0.1},
    };
    const CSys<double> flat(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 1));
    const CSys<double> tilted = Tilted(V3(0.3, -0.4, 1), V3(2, -1, 3));
    for (const Case& t : cases)
        for (const CSys<double>* cs : {&flat, &tilted}) {
            ArcLoop l(t.c, t.r, t.a0, t.s, t.k, *cs);
            ExpectArcAtValue(l, t.v, *cs, std::string(t.what) + (cs == &flat ? " flat" : " tilted"));
        }
}

// Random arcs, centres, sweeps, apexes, values and frames.
TEST(OffsetArcJoint, RandomArcOffsetsLieAtTheValue) {
    std::mt19937 rng(3416);
    std::uniform_real_distribution<double> u(0, 1);
    for (int run = 0; run < 60; ++run) {
        const V3 c(10 * u(rng) - 5, 10 * u(rng) - 5, 0);
        const double r = 0.3 + 3 * u(rng), a0 = 6.28 * u(rng), s = 0.3 + 2 * u(rng);
        const double k = 0.2 + 0.8 * u(rng), v = (0.02 + 0.25 * u(rng)) * r;
        const CSys<double> cs = Tilted(V3(u(rng) - 0.5, u(rng) - 0.5, 1), V3(u(rng), u(rng), u(rng)) * 6);
        ArcLoop l(c, r, a0, s, k, cs);
        ExpectArcAtValue(l, v, cs, "run " + std::to_string(run));
    }
}

}  // namespace OffsetArcJointTest
