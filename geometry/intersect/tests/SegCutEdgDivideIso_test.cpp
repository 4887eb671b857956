/*
 * Checks that DivideGSurIsoCuts splits the segment at index i at the cuts of the record at index i
 * and returns one list of pieces per segment. The tests build segments with Line or Bez, let
 * AddRecs attach a cut record to each, then compare the pieces' end control points with the cut
 * places. A record is built on a plain segment pointer, so each test declares the segments before
 * the records and they outlive them.
 */
#include "geometry/intersect/SegCutEdgDivideIso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegCutEdgDivideIsoTest {

namespace {

using segtest::Cp;

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Rec = SegCutEdg<double>;
using C3 = Cut<double, V3>;

Seg* Line(const V3& a, const V3& b) {
    auto* s = new LineSegment<double>;
    s->AllocLine(a, b);
    s->RefreshBox();
    return s;
}

// Eight knots at degree 3 fit exactly four control points (8 - 3 - 1). The fourfold end knots make
// the curve over [0, 1] start at p[0] and end at p[3].
Seg* Bez(const std::vector<V3>& p) {
    return segtest::MakeSeg<BSplineSegment<double>>(p, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {},
                                                    -1);
}

// Each record of segs gets the cuts at ts (ascending).
void AddRecs(Container<Rec>& recs, const Container<Seg>& segs, const std::vector<std::vector<double>>& ts) {
    for (int i = 0; i < segs.Count(); ++i) {
        auto* r = new Rec(segs[i]);
        for (double t : ts[size_t(i)]) {
            C3 c;
            c.t = t;
            segs[i]->CalcPnt(c.pnt, t);
            // Cuts closer than 1e-9 would merge into one and lower the record's count, so the
            // parameters in ts must give distinct points.
            r->AddFootCutThresh(c, false, 1e-9);
        }
        recs.Add(r, segs.Count());
    }
}

TEST(DivideGSurIsoCutsOfRecords, EachSegmentAtItsRecordsCuts) {
    Container<Seg> segs;
    segs.Add(Line(V3(0, 0, 0), V3(4, 0, 0)), 2);
    segs.Add(Line(V3(0, 1, 0), V3(4, 1, 0)), 2);
    Container<Rec> recs;
    AddRecs(recs, segs, {{0.25, 0.5}, {0.5, 0.75}});
    Container<Container<Seg>> out;
    DivideGSurIsoCuts(out, segs, recs);
    ASSERT_EQ(out.Count(), 2);
    // On a segment of length 4, x is 4t: cuts 0.25 and 0.5 fall at 1 and 2. Piece j runs from
    // ends[i][j] to ends[i][j + 1].
    const double ends[2][4] = {{0, 1, 2, 4}, {0, 2, 3, 4}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(out[i]->Count(), 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_LT(Cp(*(*out[i])[j], 0).Dist(V3(ends[i][j], i, 0)), 1e-12) << i << " " << j;
            EXPECT_LT(Cp(*(*out[i])[j], 1).Dist(V3(ends[i][j + 1], i, 0)), 1e-12) << i << " " << j;
        }
    }
}

TEST(DivideGSurIsoCutsOfRecords, MismatchedRecordsProduceNothing) {
    struct Case {
        const char* what;
        int recCount;
        std::vector<std::vector<double>> ts;
    };
    // Two rules are broken in turn: one record per segment, and the same number of cuts in each
    // record.
    const Case cases[] = {
        {"one record for two segments", 1, {{0.25, 0.5}, {0.5}}},
        {"two cuts and three", 2, {{0.25, 0.5}, {0.25, 0.5, 0.75}}},
        {"no cuts and one", 2, {{}, {0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Container<Seg> segs;
        segs.Add(Line(V3(0, 0, 0), V3(4, 0, 0)), 2);
        segs.Add(Line(V3(0, 1, 0), V3(4, 1, 0)), 2);
        Container<Rec> recs;
        AddRecs(recs, segs, c.ts);
        // AddRecs reads an entry of ts for each segment, so both records are made first and the
        // surplus is dropped here.
        while (recs.Count() > c.recCount)
            recs.DeleteLast();
        Container<Container<Seg>> out;
        DivideGSurIsoCuts(out, segs, recs);
        EXPECT_EQ(out.Count(), 0);
    }
    Container<Container<Seg>> out;
    DivideGSurIsoCuts(out, Container<Seg>(), Container<Rec>());
    EXPECT_EQ(out.Count(), 0);
}

// Random cubics at random cuts: as many pieces as cuts plus one, each piece
// from one cut's point to the next, the chain starting and ending where the
// segment does.
TEST(DivideGSurIsoCutsOfRecords, PiecesJoinAtTheCutsOnRandomCubics) {
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> coord(-5, 5), param(0.02, 0.98);
    for (int round = 0; round < 20; ++round) {
        Container<Seg> segs;
        std::vector<std::vector<double>> ts(3);
        for (int i = 0; i < 3; ++i) {
            std::vector<V3> p;
            for (int k = 0; k < 4; ++k)
                p.push_back(V3(coord(rng), coord(rng), coord(rng)));
            segs.Add(Bez(p), 3);
            std::vector<double> t = {param(rng), param(rng), param(rng)};
            // Piece j is expected to end at cut j, which needs the cuts in ascending order.
            std::sort(t.begin(), t.end());
            ts[size_t(i)] = t;
        }
        Container<Rec> recs;
        AddRecs(recs, segs, ts);
        Container<Container<Seg>> out;
        DivideGSurIsoCuts(out, segs, recs);
        ASSERT_EQ(out.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const Container<Seg>& pieces = *out[i];
            ASSERT_EQ(pieces.Count(), 4);
            const Seg& s = *segs[i];
            EXPECT_LT(Cp(*pieces[0], 0).Dist(Cp(s, 0)), 1e-9);
            EXPECT_LT(Cp(*pieces[3], pieces[3]->Count() - 1).Dist(Cp(s, s.Count() - 1)), 1e-9);
            for (int j = 0; j < 3; ++j) {
                // The point was evaluated on the undivided curve, so both neighbouring pieces are
                // measured against the source and not just against each other.
                const V3 at = recs[i]->cuts[j]->pnt;
                EXPECT_LT(Cp(*pieces[j], pieces[j]->Count() - 1).Dist(at), 1e-9);
                EXPECT_LT(Cp(*pieces[j + 1], 0).Dist(at), 1e-9);
            }
        }
    }
}

}  // namespace

}  // namespace SegCutEdgDivideIsoTest
