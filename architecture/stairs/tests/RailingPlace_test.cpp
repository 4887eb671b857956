// Where the railing builder puts things: the prepared lines (risers
// dropped, offsets split and lifted), posts by their three placements with
// mitred foot directions at joints, sub-posts by their six placements and
// two divisions, and the pivot's base on a sloped segment.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "architecture/stairs/RailingBuilder.h"
#include "architecture/stairs/tests/RailingTestUtil.h"

namespace RailingPlaceTest {

using namespace railtest;

struct Builder {
    meshtest::NoElems es;
    Polys polys{es};
    Curs curs;
    RailingParams prm;
    CSys<double> frame = TopFrame();

    RailingBuilder B(double tol = 1e-6) { return RailingBuilder(polys, curs, prm, frame, tol); }
};

std::vector<double> Vec(const DynamicArray<double>& a) {
    return std::vector<double>(a.begin(), a.end());
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
}

V3 Start(const Seg& s) {
    V3 p;
    s.CalcStartPos(p);
    return p;
}
V3 End(const Seg& s) {
    V3 p;
    s.CalcEndPos(p);
    return p;
}

TEST(RailingPlace, RisersSplitTheLineAndTheOffsetFollowsTheHeights) {
    // Two treads (in x, y up) joined by a riser that has no plan length.
    std::unique_ptr<Chain> line(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0.5, 0), V3(2, 0.5, 0)}));
    for (double offset : {0.0, 0.2}) {
        SCOPED_TRACE(offset);
        Builder b;
        b.prm.offset = offset;
        Container<Chain> out;
        b.B().PrepareLine(out, *line);
        ASSERT_EQ(out.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(out[i]->Count(), 1);
            const Seg& s = *(*out[i])[0];
            // Heights kept; in plan the offset runs to K x T (up y, along
            // +x: -z).
            EXPECT_NEAR(Start(s).y, 0.5 * i, 1e-12);
            EXPECT_NEAR(End(s).y, 0.5 * i, 1e-12);
            EXPECT_NEAR(Start(s).z, -offset, 1e-12);
            EXPECT_NEAR(End(s).z, -offset, 1e-12);
            EXPECT_NEAR(Start(s).x, i, 1e-12);
            EXPECT_NEAR(End(s).x, i + 1, 1e-12);
        }
    }
    // A sloped line offset: each end keeps its own height.
    Builder b;
    b.prm.offset = 0.1;
    std::unique_ptr<Chain> ramp(Line({V3(0, 0, 0), V3(2, 1, 0)}));
    Container<Chain> out;
    b.B().PrepareLine(out, *ramp);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_NEAR(Start(*(*out[0])[0]).y, 0, 1e-12);
    EXPECT_NEAR(End(*(*out[0])[0]).y, 1, 1e-12);
    EXPECT_NEAR(End(*(*out[0])[0]).z, -0.1, 1e-12);
    // Nothing of plan length at all: no line.
    std::unique_ptr<Chain> post(Line({V3(0, 0, 0), V3(0, 1, 0)}));
    Container<Chain> none;
    b.B().PrepareLine(none, *post);
    EXPECT_EQ(none.Count(), 0);
}

TEST(RailingPlace, PostsByPlacementWithMitredFeetOnJoints) {
    std::unique_ptr<Chain> open(Line({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 0, 1)}));
    std::unique_ptr<Chain> square(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}, true));
    struct Case {
        const char* name;
        Chain* line;
        bool closed;
        int place;
        int pivots;
        std::vector<double> positions;
    };
    const Case cases[] = {
        {"segment ends, open", open.get(), false, 0, 4, {0, 1, 2, 3}},
        {"corner ends skip the straight joint", open.get(), false, 1, 3, {0, 2, 3}},
        {"rail ends, open", open.get(), false, 2, 2, {0, 3}},
        {"segment ends, closed", square.get(), true, 0, 4, {0, 1, 2, 3, 4}},
        {"rail ends, closed: none", square.get(), true, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        DynamicArray<RailPostPivot> piv;
        DynamicArray<double> pos;
        if (c.place == 2)
            b.B().CalcPostRail(piv, pos, *c.line, c.closed);
        else
            b.B().CalcPostSeg(piv, pos, *c.line, c.closed, c.place == 1);
        EXPECT_EQ(piv.Count(), c.pivots);
        ExpectNear(Vec(pos), c.positions, "positions");
        for (int i = 0; i < piv.Count(); ++i) {
            EXPECT_NEAR(piv[i].D0.Length(), 1, 1e-12);
            EXPECT_EQ(piv[i].B, piv[i].P);
        }
    }
    // The closed square's corners: feet mitred to 1 / cos 45 degrees along
    // the bisector, the profile directions plain.
    Builder b;
    DynamicArray<RailPostPivot> piv;
    DynamicArray<double> pos;
    b.B().CalcPostSeg(piv, pos, *square, true, false);
    ASSERT_EQ(piv.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(piv[i].D.Length(), std::sqrt(2.0), 1e-12) << i;
        EXPECT_NEAR(piv[i].D.Dot(piv[i].D0), 1, 1e-12) << i;
        EXPECT_NEAR(piv[i].D.y, 0, 1e-12);
    }
    // At the open line's straight joint the foot stays unit.
    Builder o;
    DynamicArray<RailPostPivot> po;
    DynamicArray<double> pp;
    o.B().CalcPostSeg(po, pp, *open, false, false);
    EXPECT_NEAR(po[1].D.Length(), 1, 1e-12);
    EXPECT_NEAR(po[2].D.Length(), std::sqrt(2.0), 1e-12);
}

TEST(RailingPlace, SubPostsByPlacementAndDivision) {
    // A corner at 1 between two unit segments, and a run of two collinear
    // segments turning at 2.
    std::unique_ptr<Chain> bent(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)}));
    std::unique_ptr<Chain> run(Line({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 0, 1)}));
    using R = std::vector<std::vector<double>>;
    struct Case {
        const char* name;
        Chain* line;
        int place, divide, count;
        double distance, drift;
        R runs;
    };
    const double t = 1.0 / 3;
    const Case cases[] = {
        {"along segments, one: each segment's start, drift ignored", bent.get(), 3, 1, 1, 0, 0.1, {{0}, {1}}},
        {"inside segments, three", bent.get(), 0, 1, 3, 0, 0, {{0.25, 0.5, 0.75}, {1.25, 1.5, 1.75}}},
        {"inside segments, zero counts one", bent.get(), 0, 1, 0, 0, 0, {{0.5}, {1.5}}},
        {"inside rail, one", bent.get(), 2, 1, 1, 0, 0, {{1}}},
        {"along rail, three, drift", bent.get(), 5, 1, 3, 0, 0.1, {{0.1, 1, 1.9}}},
        {"along rail, zero counts two", bent.get(), 5, 1, 0, 0, 0, {{0, 2}}},
        {"inside segments, absolute", bent.get(), 0, 0, 0, 0.3, 0, {{t, 2 * t}, {1 + t, 1 + 2 * t}}},
        {"along segments, absolute",
         bent.get(),
         3,
         0,
         0,
         0.3,
         0,
         {{0, t, 2 * t, 1}, {1, 1 + t, 1 + 2 * t, 2}}},
        {"along, absolute spacing past the run: its start", bent.get(), 3, 0, 0, 5, 0, {{0}, {1}}},
        {"inside, absolute spacing past the run: empty runs", bent.get(), 0, 0, 0, 5, 0, {{}, {}}},
        {"absolute without spacing: nothing", bent.get(), 0, 0, 3, 0, 0, {}},
        {"unknown division: nothing", bent.get(), 0, 2, 3, 0.1, 0, {}},
        {"unknown placement: nothing", bent.get(), 6, 1, 3, 0.1, 0, {}},
        {"inside corners joins the straight run", run.get(), 1, 1, 1, 0, 0, {{1}, {2.5}}},
        {"along corners, two", run.get(), 4, 1, 2, 0, 0, {{0, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        b.prm.subPostPlace = c.place;
        b.prm.subPostDivide = c.divide;
        b.prm.subPostCount = c.count;
        b.prm.subPostDistance = c.distance;
        b.prm.subPostStartEndDrift = c.drift;
        RailingBuilder rb = b.B();
        DynamicArray<RailPostPivot> piv;
        Container<DynamicArray<double>> runs;
        ASSERT_TRUE(rb.CalcSubPost(piv, runs, *c.line));
        ASSERT_EQ(runs.Count(), int(c.runs.size()));
        int n = 0;
        for (int r = 0; r < runs.Count(); ++r) {
            ExpectNear(Vec(*runs[r]), c.runs[r], "run");
            n += runs[r]->Count();
        }
        ASSERT_EQ(piv.Count(), n);
        EXPECT_EQ(rb.SubPostsMade(), n);
        // Each pivot lies on the line at its arc position.
        int k = 0;
        for (int r = 0; r < runs.Count(); ++r)
            for (int i = 0; i < runs[r]->Count(); ++i, ++k) {
                const double s = (*runs[r])[i];
                int seg = 0;
                double tt = 0;
                Seg::CalcLengthSegISegT(*c.line, seg, tt, s, nullptr);
                V3 q;
                (*c.line)[seg]->CalcPnt(q, tt);
                EXPECT_LT((q - piv[k].P).Length(), 1e-12);
            }
    }
}

TEST(RailingPlace, CountsPastTheLimitAreRefusedBeforeAnythingIsPlaced) {
    std::unique_ptr<Chain> line(Line({V3(0, 0, 0), V3(10, 0, 0)}));
    struct Case {
        int divide, count;
        double distance;
    };
    for (const Case c : {Case{0, 0, 1e-9}, Case{0, 0, 1e-300}, Case{1, 2000000000, 0}}) {
        Builder b;
        b.prm.subPostPlace = 3;
        b.prm.subPostDivide = c.divide;
        b.prm.subPostCount = c.count;
        b.prm.subPostDistance = c.distance;
        DynamicArray<RailPostPivot> piv;
        Container<DynamicArray<double>> runs;
        EXPECT_FALSE(b.B().CalcSubPost(piv, runs, *line));
        EXPECT_EQ(piv.Count(), 0);
    }
    // Exactly at the limit it still places.
    Builder b;
    b.prm.subPostPlace = 5;
    b.prm.subPostDivide = 1;
    b.prm.subPostCount = RailingObj::kMaxSubPosts;
    DynamicArray<RailPostPivot> piv;
    Container<DynamicArray<double>> runs;
    EXPECT_TRUE(b.B().CalcSubPost(piv, runs, *line));
    EXPECT_EQ(piv.Count(), RailingObj::kMaxSubPosts);
}

TEST(RailingPlace, StepBaseIsTheSegmentsLowerEnd) {
    // A rising segment: the base drops to the lower end's height along K,
    // wherever on the segment the post stands; a zero K keeps P.
    LineSegment<double> s(V3(0, 0.2, 0), V3(3, 1.7, 0));
    for (double t : {0.0, 0.4, 1.0}) {
        RailPostPivot p;
        p.SetPost(s, t, V3(0, 1, 0), true);
        V3 q;
        s.CalcPnt(q, t);
        EXPECT_LT((p.P - q).Length(), 1e-12);
        EXPECT_LT((p.B - V3(q.x, 0.2, q.z)).Length(), 1e-12);
        // K x T for up y along +x (rising): -z.
        EXPECT_LT((p.D0 - V3(0, 0, -1)).Length(), 1e-12);
        RailPostPivot flat;
        flat.SetPost(s, t, V3(0, 1, 0), false);
        EXPECT_EQ(flat.B, flat.P);
        V3 b;
        p.CalcStepPos(b, V3(), s);
        EXPECT_EQ(b, p.P);
    }
}

}  // namespace RailingPlaceTest
