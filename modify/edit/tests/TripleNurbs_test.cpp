// The triangulation of a model's faces: what is kept, what islands become,
// the runs of cut islands, and the area they cover.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/mesh/pol/PolPredicates.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"
#include "modify/edit/TripleNurbs.h"
#include "modify/edit/VaultObj.h"

namespace TripleNurbsTest {

using namespace lwwritetest;

// Twice the area of a face's corners in the XY plane (signed: anticlockwise
// positive), and the sum over the result's faces.
double FaceArea2(const Element<double>& e) {
    // Only loop 0 is walked, so for an island with holes this measures the outline alone.
    const int n = e.EdgCount(0);
    double a = 0;
    for (int k = 0; k < n; ++k) {
        V3 p, q;
        // The last index picks the start (0) or the end (1) of edge k. Summing the cross products
        // gives twice the area: (0,0), (1,0), (0,1) adds 0 + 1 + 0 = 1 for an area of 0.5. The
        // face is addressed through its own elemIndex, which therefore has to match its place in
        // the model.
        e.PC(PntTopo{e.elemIndex, 0, k, 0}).CalcCp(p);
        e.PC(PntTopo{e.elemIndex, 0, k, 1}).CalcCp(q);
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Each face counts with its absolute area, so faces turning opposite ways add up instead of
// cancelling. Two overlapping faces would count twice and show as too large a sum.
double ResultArea(const Nurbs<double>& m) {
    double a = 0;
    for (int i = 0; i < m.elems.Count(); ++i)
        a += std::abs(FaceArea2(*m.elems[i])) / 2;
    return a;
}

// An island as the host reader makes it: its orientation that of its
// outline in its own plane.
PolygonIsland<double>* OrientedIsland(Model& m, const std::vector<std::vector<int>>& loops) {
    PolygonIsland<double>* isl = Island(m, loops);
    // The call fills a buffer reached through the class, not the island, so the orientation has to
    // be computed from it straight away. If it fails, orient stays as Island set it.
    if (isl->AllocPnt2dBuff(1))
        isl->orient = CalcCwAcw2dFnc(Surface<double>::Pnt2dBuffC());
    return isl;
}

// Points of a closed ring in the XY plane.
std::vector<int> Ring(Model& m, const std::vector<std::pair<double, double>>& xy) {
    std::vector<int> idx;
    for (const auto& [x, y] : xy)
        idx.push_back(NewPnt(m, V3(x, y, 0)));
    return idx;
}

// The hole runs clockwise inside an anticlockwise outline. Eight corners and one hole need at
// least 8 + 2 - 2 = 8 triangles, and the area left is 16 - 4 = 12.
TEST(TripleNurbs, ASquareWithASquareHoleBecomesTrianglesOfOneRun) {
    Model m;
    const std::vector<int> outer = Ring(m, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const std::vector<int> hole = Ring(m, {{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    PolygonIsland<double>* isl = OrientedIsland(m, {outer, hole});
    // An island without orientation is left out of the result, so the checks below would have
    // nothing to look at.
    ASSERT_TRUE(isl->IsOrient());
    isl->mat = 3;
    isl->sketch = 9;
    TripleNurbs<double> t(m, 1e-5);
    t.Alloc();
    ASSERT_GE(t.elems.Count(), 8);
    for (int i = 0; i < t.elems.Count(); ++i) {
        EXPECT_EQ(t.elems[i]->Type(), e_ElemType_Triangle);
        EXPECT_EQ(t.elems[i]->mat, 3);
        EXPECT_EQ(t.elems[i]->sketch, 9);
        EXPECT_EQ(t.elems[i]->elemIndex, i);
    }
    // One cut island gives one run, and it spans the whole result because nothing else is in the
    // model.
    ASSERT_EQ(t.ngonRuns.Count(), 1);
    EXPECT_EQ(t.ngonRuns[0].start, 0);
    EXPECT_EQ(t.ngonRuns[0].count, t.elems.Count());
    EXPECT_NEAR(ResultArea(t), 12.0, 1e-9);
    ASSERT_EQ(t.delSrcElems.Count(), 1);
    EXPECT_EQ(t.delSrcElems[0], 0);
}

TEST(TripleNurbs, IslandsOfThreeAndFourCornersBecomeFacesOfTheirCorners) {
    Model m;
    const std::vector<int> q = Ring(m, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    const std::vector<int> tri = Ring(m, {{5, 0}, {6, 0}, {5, 1}});
    OrientedIsland(m, {q})->mat = 1;
    OrientedIsland(m, {tri});
    TripleNurbs<double> t(m, 1e-5);
    t.Alloc();
    ASSERT_EQ(t.elems.Count(), 2);
    EXPECT_EQ(t.elems[0]->Type(), e_ElemType_Quad);
    EXPECT_EQ(t.elems[1]->Type(), e_ElemType_Triangle);
    EXPECT_EQ(t.elems[0]->mat, 1);
    // The face uses the source's point indices in the same order, starting at the same corner; no
    // points are made or turned round.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.elems[0]->Pnt(PntTopo{0, 0, k, 0}), q[size_t(k)]);
    // Runs are kept for islands that had to be cut; a face taken over corner for corner gets none.
    EXPECT_EQ(t.ngonRuns.Count(), 0);
    EXPECT_EQ(t.delSrcElems.Count(), 2);
}

TEST(TripleNurbs, FacesAreKeptCurvesAndUnorientedIslandsLeftOut) {
    Model m;
    const std::vector<int> p = Ring(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Tri(m, p[0], p[1], p[2])->mat = 2;
    Quad4(m, p[0], p[1], p[2], p[3]);
    Curve(m, {Line(m, p[0], p[1])});
    // Five corners would need cutting, but the orientation is set to -1 by hand, which keeps the
    // island out of the result.
    Island(m, {Ring(m, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {0, 2}})})->orient = -1;
    m.matNames.Add(new DynamicString<char>("Brick"), 1);
    TripleNurbs<double> t(m, 1e-5);
    t.Alloc();
    ASSERT_EQ(t.elems.Count(), 2);
    EXPECT_EQ(t.elems[0]->Type(), e_ElemType_Triangle);
    EXPECT_EQ(t.elems[0]->mat, 2);
    EXPECT_EQ(t.elems[1]->Type(), e_ElemType_Quad);
    // Points are carried over whole, including the five that only the left-out island uses.
    EXPECT_EQ(t.pnts.Count(), m.pnts.Count());
    ASSERT_EQ(t.matNames.Count(), 1);
    EXPECT_STREQ(t.matNames[0]->GetString(), "Brick");
    // The two kept faces are listed as replaced; the curve and the unoriented island are not.
    EXPECT_EQ(t.delSrcElems.Count(), 2);
}

TEST(TripleNurbs, ConvexPentagonsAndRandomStarIslandsKeepTheirArea) {
    // The fixed seed gives the same outlines on every run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> radius(0.3, 1.0);
    for (int round = 0; round < 60; ++round) {
        Model m;
        // Corner counts run from 5 to 13. Rounds 0 to 9 are regular polygons of radius 1, later
        // ones have a random radius per corner, and odd rounds run clockwise. The angle between
        // corners is at most 72 degrees and always steps the same way round the origin, so the
        // outline cannot cross itself.
        const int n = 5 + round % 9;
        const bool reversed = round % 2 == 1;
        std::vector<std::pair<double, double>> xy;
        for (int k = 0; k < n; ++k) {
            const double r = round < 10 ? 1.0 : radius(rng);
            const double a = 2 * M_PI * k / n * (reversed ? -1 : 1);
            xy.push_back({r * std::cos(a), r * std::sin(a)});
        }
        const std::vector<int> ring = Ring(m, xy);
        PolygonIsland<double>* isl = OrientedIsland(m, {ring});
        const double want = std::abs(FaceArea2(*isl)) / 2;
        TripleNurbs<double> t(m, 1e-5);
        t.Alloc();
        // A simple outline of n corners without holes cuts into n - 2 triangles: 3 for the
        // pentagon of round 0.
        EXPECT_EQ(t.elems.Count(), n - 2) << round;
        EXPECT_NEAR(ResultArea(t), want, 1e-9) << round;
        // Every triangle turns as the others do.
        for (int i = 0; i < t.elems.Count(); ++i)
            EXPECT_GT(FaceArea2(*t.elems[i]) * FaceArea2(*t.elems[0]), 0) << round;
        ASSERT_EQ(t.ngonRuns.Count(), 1);
        EXPECT_EQ(t.ngonRuns[0].count, n - 2);
    }
}

TEST(TripleNurbs, TheVaultRecordCarriesTheSourceAndTheResult) {
    Model m;
    const std::vector<int> p = Ring(m, {{0, 0}, {1, 0}, {1, 1}});
    Tri(m, p[0], p[1], p[2]);
    TripleNurbs<double> t(m, 1e-5);
    t.Alloc();
    // Vault hands out a record that the caller has to delete.
    std::unique_ptr<const Cell> v(t.Vault());
    const auto* rec = dynamic_cast<const VaultObj*>(v.get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->classKey, TripleNurbs<double>::kCellKey);
    EXPECT_DOUBLE_EQ(rec->tol, 1e-5);
    // The triangulation was given only a model and a tolerance, so the record has no options to
    // carry.
    EXPECT_TRUE(rec->opt.IsNull());
    ASSERT_FALSE(rec->sceneIn.IsNull());
    ASSERT_FALSE(rec->sceneOut.IsNull());
    EXPECT_EQ(static_cast<const Nurbs<double>*>(rec->sceneOut.Get())->elems.Count(), 1);
}

}  // namespace TripleNurbsTest
