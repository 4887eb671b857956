// Face repair and splitting on polygon sets: coincident corners, cracks,
// spikes and degenerate starts with their UV lists; the whole-set fix and
// its counters; removal of broken faces; triangles and convex pieces that
// replace a face (or leave it when none can), on fixed and random faces.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysUVTestUtil.h"

namespace PolysRepairTest {

using meshtest::Ints;
using meshtest::Vec;
using polysuvtest::CheckLists;
using polysuvtest::CheckTopo;
using polysuvtest::Normal;
using polysuvtest::TagMap;
using P3 = Vec3<double>;

namespace {

// A set over the listed points; faces added by the test.
struct Set {
    meshtest::NoElems elems;
    Polys set{elems};
    explicit Set(std::initializer_list<P3> pts) {
        for (const P3& p : pts)
            set.pnts.AddPoint(p, 16);
    }
    int Face(std::initializer_list<int> idx) {
        EXPECT_TRUE(set.AddPol(Ints(idx), 16));
        return set.pols.Count() - 1;
    }
    // Map "A" tagged (point, face), and a second map "B" whose entries
    // count up per corner.
    void Maps() {
        TagMap(set);
        const int b = set.uvMaps.AddEmptyMap("B", 0);
        for (int f = 0; f < set.pols.Count(); ++f) {
            auto* l = new DynamicArray<int>();
            for (int c = 0; set.pols[f] && c < set.pols[f]->Count(); ++c) {
                set.uvMaps[b]->uvs.Add(Vec2<double>(c, -f), 8);
                l->Add(set.uvMaps[b]->uvs.Count() - 1, 8);
            }
            set.uvMaps[b]->pols.Add(l, 8);
        }
    }
    // Map "B"'s corner numbers of face f, as they were when tagged.
    std::vector<int> ListB(int f) const {
        std::vector<int> out;
        const Polys::Map& m = *set.uvMaps[1];
        for (int b : *m.List(f))
            out.push_back(b < 0 ? -1 : int(m.uvs[b].x));
        return out;
    }
    void BuildTopo() {
        set.polTopo.Reset();
        set.polTopo.AllocPntPolI();
        ASSERT_TRUE(set.polTopo.IsBuilt());
    }
};

// Area of a face in the x-y plane (absolute).
double AreaXY(const Polys& s, int f) {
    const Pol& p = *s.pols[f];
    double a = 0;
    for (int i = 0; i < p.Count(); ++i) {
        const P3 u = s.pnts.Pos(p.At(i)), v = s.pnts.Pos(p.At(i + 1LL));
        a += u.x * v.y - u.y * v.x;
    }
    return std::fabs(a / 2);
}

// Every corner of the face turns the same way as its normal (dead band).
bool ConvexXY(const Polys& s, int f, double sign) {
    const Pol& p = *s.pols[f];
    for (int i = 0; i < p.Count(); ++i) {
        const P3 a = s.pnts.Pos(p.At(i)), b = s.pnts.Pos(p.At(i + 1LL)), c = s.pnts.Pos(p.At(i + 2LL));
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (turn * sign < -1e-10)
            return false;
    }
    return true;
}

}  // namespace

TEST(PolysRepair, MergeNeighboursAndTheirUVs) {
    Set s({{0, 0, 0}, {1, 0, 0}, {1 + 1e-7, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const int f = s.Face({0, 1, 2, 3, 4});
    s.Maps();
    s.BuildTopo();
    s.set.pols[f]->Alloc2d();
    EXPECT_EQ(s.set.MergePolyPointsUV(f, 1e-6), 1);
    EXPECT_EQ(Vec(s.set.pols[f]->corners), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(s.ListB(f), (std::vector<int>{0, 1, 3, 4}));
    CheckLists(s.set, true);
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    EXPECT_FALSE(s.set.pols[f]->Is2D());
    // Nothing near: nothing changes; null slots answer 0.
    EXPECT_EQ(s.set.MergePolyPointsUV(f, 1e-9), 0);
    EXPECT_EQ(s.set.MergePolyPointsUV(7, 1), 0);
    EXPECT_EQ(s.set.MergePolyPointsUV(-1, 1), 0);
}

TEST(PolysRepair, MergeFarCopiesAndTheClosingCorner) {
    // Corner 4 sits on corner 1 but is no neighbour: it takes point 1 (a
    // crack for the crack fix), nothing is removed, and the incidence
    // records, which named point 5, are dropped.
    Set s({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}, {2, 0, 0}});
    const int f = s.Face({0, 1, 2, 3, 5, 4});
    s.Maps();
    s.BuildTopo();
    EXPECT_EQ(s.set.MergePolyPointsUV(f, 1e-6), 0);
    EXPECT_EQ(Vec(s.set.pols[f]->corners), (std::vector<int>{0, 1, 2, 3, 1, 4}));
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    // A last corner on the first point goes.
    Set t({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1e-9, 0, 0}});
    const int g = t.Face({0, 1, 2, 3});
    t.Maps();
    EXPECT_EQ(t.set.MergePolyPointsUV(g, 1e-6), 1);
    EXPECT_EQ(Vec(t.set.pols[g]->corners), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.ListB(g), (std::vector<int>{0, 1, 2}));
    CheckLists(t.set, true);
}

TEST(PolysRepair, CracksAndSpikesWithTheirUVs) {
    // [A, B, C, B, D]: C is a crack's tip.
    Set s({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 2, 0}, {6, 0, 0}, {4, 1e-4, 0}, {4, 4, 0}, {0, 4, 0}});
    const int f = s.Face({0, 1, 2, 1, 3});
    // A spike out of (4, 0): tip (6, 0), back to just above the corner.
    const int g = s.Face({0, 1, 4, 5, 6, 7});
    s.Maps();
    s.BuildTopo();
    s.set.pols[f]->SetElemSketchMat(1, 2, 3, 4);
    EXPECT_EQ(s.set.FixPolygonCracksUV(f), 1);
    EXPECT_EQ(Vec(s.set.pols[f]->corners), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(s.ListB(f), (std::vector<int>{0, 3, 4}));
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    EXPECT_EQ(s.set.pols[f]->mat, 3);
    EXPECT_EQ(s.set.FixPolygonCracksUV(f), 0);
    EXPECT_EQ(s.set.FixPolygonCracksUV(9), 0);

    s.BuildTopo();
    EXPECT_EQ(s.set.FixPolygonCracksUV_angle(g, 1e-5), 0);
    EXPECT_TRUE(s.set.polTopo.IsBuilt());
    EXPECT_EQ(s.set.FixPolygonCracksUV_angle(g, 1e-3), 2);
    EXPECT_EQ(Vec(s.set.pols[g]->corners), (std::vector<int>{0, 5, 6, 7}));
    EXPECT_EQ(s.ListB(g), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    CheckLists(s.set, true);
    EXPECT_EQ(s.set.FixPolygonCracksUV_angle(-3, 1), 0);
}

TEST(PolysRepair, DegenerateStart) {
    // The first corner (last, first, second points) lies on a line; the
    // corner at the last point does not: one turn, lists alike.
    Set s({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {2, 0, 0}});
    const int f = s.Face({0, 1, 2, 3});
    const int line = s.Face({0, 1, 4, 3});
    const int two = s.Face({0, 1});
    s.Maps();
    s.BuildTopo();
    bool degenerate = true;
    EXPECT_TRUE(s.set.FixDegeneratePolyUV(f, degenerate));
    EXPECT_FALSE(degenerate);
    EXPECT_EQ(Vec(s.set.pols[f]->corners), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(s.ListB(f), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    // Already fine: no turn.
    EXPECT_FALSE(s.set.FixDegeneratePolyUV(f, degenerate));
    EXPECT_FALSE(degenerate);
    // All on a line: once around, back as it was.
    EXPECT_FALSE(s.set.FixDegeneratePolyUV(line, degenerate));
    EXPECT_TRUE(degenerate);
    EXPECT_EQ(Vec(s.set.pols[line]->corners), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(s.ListB(line), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(s.set.FixDegeneratePolyUV(two, degenerate));
    EXPECT_FALSE(degenerate);
    EXPECT_FALSE(s.set.FixDegeneratePolyUV(50, degenerate));
    CheckLists(s.set, true);
}

// The start repair against the plain turning walk (CalcNorm at the first
// corner, turning until one exists), on faces whose first corner is
// nearly straight, near the normal's angle limit either way, near a
// reversal, on repeated points, far from the origin, tiny, huge or not
// finite.
TEST(PolysRepair, DegenerateStartAsThePlainWalk) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double angles[] = {0,
                             1e-9,
                             0.0009999,
                             0.001,
                             0.0010001,
                             0.05,
                             0.139,
                             0.141,
                             0.2,
                             1.0,
                             std::numbers::pi / 2,
                             std::numbers::pi - 0.141,
                             std::numbers::pi - 0.001,
                             std::numbers::pi - 1e-12,
                             std::numbers::pi};
    const double sizes[] = {1, 1e-30, 1e-51, 1e-60, 1e-120, 1e45, 1e50, 1e60, 1e160, 0};
    const double offsets[] = {0, 1e3, 1e8, -1e15};
    int turned = 0, sure = 0, degenerate = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const double ang = angles[rng() % std::size(angles)] * (1 + 1e-6 * unit(rng));
        const double la = sizes[rng() % std::size(sizes)],
                     lb = rng() % 3 ? la : sizes[rng() % std::size(sizes)];
        const P3 o(offsets[rng() % 4] + unit(rng), unit(rng), unit(rng));
        // The first side along a random direction, the last side turned
        // by ang from it in a random plane.
        P3 d(unit(rng), unit(rng), unit(rng)), e(unit(rng), unit(rng), unit(rng));
        d.Normalize();
        e = e - d * e.Dot(d);
        e.Normalize();
        const P3 b = o + d * la, last = o + (d * std::cos(ang) + e * std::sin(ang)) * lb;
        std::vector<P3> pts = {o, b, o + P3(unit(rng), unit(rng), 0), last};
        const int kind = round % 10;
        if (kind == 7)
            pts[2] = b;  // a repeated point
        if (kind == 8)
            pts[1].y = std::numeric_limits<double>::quiet_NaN();
        if (kind == 9)
            pts[3].x = std::numeric_limits<double>::infinity();
        Set fast{}, plain{};
        for (const P3& p : pts) {
            fast.set.pnts.AddPoint(p, 16);
            plain.set.pnts.AddPoint(p, 16);
        }
        const int f = fast.Face({0, 1, 2, 3});
        plain.Face({0, 1, 2, 3});
        Pol& pf = *plain.set.pols[f];
        int turns = 0;
        P3 nrm;
        while (turns < 4 && !pf.CalcNorm(nrm)) {
            const int l = pf.corners[3];
            for (int i = 3; i > 0; --i)
                pf.corners[i] = pf.corners[i - 1];
            pf.corners[0] = l;
            ++turns;
        }
        bool bad = false;
        const bool changed = fast.set.FixDegeneratePolyUV(f, bad);
        EXPECT_EQ(bad, turns == 4);
        EXPECT_EQ(changed, turns > 0 && turns < 4);
        if (turns < 4) {
            EXPECT_EQ(Vec(fast.set.pols[f]->corners), Vec(pf.corners));
        }
        turned += changed;
        sure += turns == 0;
        degenerate += bad;
    }
    EXPECT_GT(turned, 300);
    EXPECT_GT(sure, 300);
    EXPECT_GT(degenerate, 50);
}

TEST(PolysRepair, FixWholeSet) {
    Set s({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1 + 1e-9, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {0.5, 2, 0}});
    const int good = s.Face({0, 1, 2, 3});
    const int merged = s.Face({0, 1, 4, 2, 3});
    const int crack = s.Face({0, 1, 7, 1, 2, 3});
    const int turned = s.Face({0, 1, 2, 5});
    const int line = s.Face({0, 1, 6, 5});
    const int folded = s.Face({0, 1, 0});
    const int gone = s.Face({0, 1, 2});
    const int collapsed = s.Face({0, 4, 1});
    const int empty = s.Face({0, 1, 2, 1});
    const int single = s.Face({0, 1, 2});
    s.set.pols[single]->corners = Ints({2});
    s.Maps();
    s.set.SetPolNull(Ints({gone}));
    DynamicArray<int> fixed, bad;
    fixed.Add(77, 1);
    st_FIXPOLYS st;
    st.merged = 9;
    s.set.FixPolysUV(fixed, bad, st, 1e-6);
    EXPECT_EQ(Vec(fixed), (std::vector<int>{merged, crack, turned}));
    EXPECT_EQ(Vec(bad), (std::vector<int>{line, folded, collapsed, empty, single}));
    EXPECT_EQ(st.noCorner, 1);    // two cracks, then nothing
    EXPECT_EQ(st.oneCorner, 1);   // as given
    EXPECT_EQ(st.twoCorners, 2);  // the fold's closing copy, a merged neighbour
    EXPECT_EQ(st.merged, 3);
    EXPECT_EQ(st.cracks, 2);
    EXPECT_EQ(st.rotated, 1);
    EXPECT_EQ(st.degenerate, 1);
    EXPECT_EQ(s.set.pols[good]->Count(), 4);
    EXPECT_EQ(Vec(s.set.pols[crack]->corners), (std::vector<int>{0, 1, 2, 3}));
    CheckLists(s.set, true);

    // The broken faces go, the rest close up with their lists.
    EXPECT_EQ(s.set.FixPOlygons(), 4);
    EXPECT_EQ(s.set.pols.Count(), 5);
    for (int f = 0; f < s.set.pols.Count(); ++f)
        EXPECT_GE(s.set.pols[f]->Count(), 3);
    CheckLists(s.set, false);
    EXPECT_EQ(s.set.FixPOlygons(), 0);
}

TEST(PolysRepair, TriplePolygon) {
    // An L of six corners, anticlockwise from +z.
    Set s(
        {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}});
    const int l = s.Face({0, 1, 2, 3, 4, 5});
    const int tri = s.Face({6, 7, 8});
    s.Maps();
    s.set.pols[l]->SetElemSketchMat(4, 5, 6, 7);
    s.BuildTopo();
    EXPECT_EQ(s.set.TriplePolygonUV(l), 4);
    EXPECT_EQ(s.set.pols[l], nullptr);
    ASSERT_EQ(s.set.pols.Count(), 6);
    double area = 0;
    for (int f = 2; f < 6; ++f) {
        ASSERT_EQ(s.set.pols[f]->Count(), 3);
        EXPECT_EQ(s.set.pols[f]->sketch, 5);
        EXPECT_EQ(s.set.pols[f]->fourth, 7);
        EXPECT_GT(Normal(s.set, f).z, 0.99);
        area += AreaXY(s.set, f);
    }
    EXPECT_NEAR(area, 3, 1e-12);
    EXPECT_FALSE(s.set.polTopo.IsBuilt());
    CheckLists(s.set, true);
    // A triangle stays as it is.
    EXPECT_EQ(s.set.TriplePolygonUV(tri), 0);
    EXPECT_NE(s.set.pols[tri], nullptr);
    EXPECT_EQ(s.set.TriplePolygonUV(l), 0);
}

// The same L from its reflex corner, in both windings: every piece faces
// the way the whole face winds (the first corner's normal points the other
// way and once turned the pieces over).
TEST(PolysRepair, PiecesFaceAsTheWindingFromAReflexFirstCorner) {
    for (const bool reversed : {false, true}) {
        Set s({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
        const double sign = reversed ? -1 : 1;
        for (int k = 0; k < 2; ++k)
            reversed ? s.Face({3, 2, 1, 0, 5, 4}) : s.Face({3, 4, 5, 0, 1, 2});
        s.Maps();
        const int before = s.set.pols.Count();
        ASSERT_EQ(s.set.TriplePolygonUV(0), 4);
        DynamicArray<int> out;
        ASSERT_GE(s.set._ConvertPolygonUV(out, 1, 4, 0), 2);
        for (int f = before; f < s.set.pols.Count(); ++f)
            EXPECT_GT(Normal(s.set, f).z * sign, 0.99) << "piece " << f << (reversed ? " cw" : " acw");
        CheckLists(s.set, true);
    }
}

TEST(PolysRepair, FacesNothingReplacesStay) {
    // No plane: no triangle and no piece; the face keeps its place, where
    // it would have been deleted.
    Set s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const int line = s.Face({0, 1, 2, 3});
    const int sq = s.Face({0, 1, 5, 4});
    s.Maps();
    EXPECT_EQ(s.set.TriplePolygonUV(line), 0);
    DynamicArray<int> out;
    EXPECT_EQ(s.set._ConvertPolygonUV(out, line, 4, 0), 0);
    ASSERT_NE(s.set.pols[line], nullptr);
    EXPECT_EQ(s.set.pols[line]->Count(), 4);
    // maxSides 2 or an unknown mode: no piece, the square stays.
    EXPECT_EQ(s.set._ConvertPolygonUV(out, sq, 2, 0), 0);
    EXPECT_EQ(s.set._ConvertPolygonUV(out, sq, 4, 7), 0);
    EXPECT_NE(s.set.pols[sq], nullptr);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_EQ(s.set.pols.Count(), 2);
    CheckLists(s.set, true);
}

TEST(PolysRepair, RegularHexagonToTwoQuads) {
    Set s({});
    for (int i = 0; i < 6; ++i) {
        const double a = std::numbers::pi * i / 3;
        s.set.pnts.AddPoint(P3(std::cos(a), std::sin(a), 0), 8);
    }
    const int h = s.Face({0, 1, 2, 3, 4, 5});
    const int h2 = s.Face({0, 1, 2, 3, 4, 5});
    s.Maps();
    s.set.pols[h]->SetElemSketchMat(1, 2, 3, 4);
    DynamicArray<int> out;
    out.Add(-9, 1);  // appended to
    EXPECT_EQ(s.set._ConvertPolygonUV(out, h, 4, 0), 2);
    EXPECT_EQ(Vec(out), (std::vector<int>{-9, 2, 3}));
    EXPECT_EQ(s.set.pols[h], nullptr);
    for (int f : {2, 3}) {
        EXPECT_EQ(s.set.pols[f]->Count(), 4);
        EXPECT_EQ(s.set.pols[f]->mat, 3);
        EXPECT_GT(Normal(s.set, f).z, 0.99);
    }
    EXPECT_NEAR(AreaXY(s.set, 2) + AreaXY(s.set, 3), 1.5 * std::sqrt(3.0), 1e-12);
    CheckLists(s.set, true);
    // Convex and no bound: one piece, the whole.
    out.Reset();
    EXPECT_EQ(s.set._ConvertPolygonUV(out, h2, INT_MAX, 0), 1);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(s.set.pols[out[0]]->Count(), 6);
    CheckLists(s.set, true);
}

// Random star-shaped faces in a tilted plane: triangles and convex pieces
// of at most maxSides corners keep the face's area, face its way, and keep
// one UV list per slot naming their points.
TEST(PolysRepair, RandomStarFaces) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int iter = 0; iter < 60; ++iter) {
        const int n = std::uniform_int_distribution<int>(4, 20)(rng);
        const bool acw = iter % 2 == 0;
        Set s({});
        DynamicArray<int> idx;
        for (int i = 0; i < n; ++i) {
            const double a = (acw ? 1 : -1) * 2 * std::numbers::pi * (i + 0.8 * u(rng)) / n;
            const double r = 0.3 + 0.7 * u(rng);
            s.set.pnts.AddPoint(P3(r * std::cos(a), r * std::sin(a), 0), 32);
            idx.Add(i, 32);
        }
        for (int k = 0; k < 3; ++k)
            s.set.AddPol(idx, 4);
        s.Maps();
        const double area = AreaXY(s.set, 0);
        // The winding's side (a first corner may be reflex).
        const double sign = acw ? 1 : -1;

        const int before = s.set.pols.Count();
        ASSERT_EQ(s.set.TriplePolygonUV(0), n - 2);
        double sum = 0;
        for (int f = before; f < s.set.pols.Count(); ++f) {
            sum += AreaXY(s.set, f);
            EXPECT_GT(Normal(s.set, f).z * sign, 0.99);
        }
        EXPECT_NEAR(sum, area, 1e-9);

        const int maxes[2] = {4, INT_MAX};
        for (int m = 0; m < 2; ++m) {
            DynamicArray<int> out;
            const int made = s.set._ConvertPolygonUV(out, 1 + m, maxes[m], 0);
            ASSERT_GE(made, 1);
            ASSERT_EQ(out.Count(), made);
            EXPECT_EQ(s.set.pols[1 + m], nullptr);
            sum = 0;
            for (int k = 0; k < out.Count(); ++k) {
                const int f = out[k];
                EXPECT_LE((long long)s.set.pols[f]->Count(), (long long)maxes[m]);
                EXPECT_TRUE(ConvexXY(s.set, f, sign)) << "iter " << iter << " piece " << k;
                EXPECT_GT(Normal(s.set, f).z * sign, 0.99);
                sum += AreaXY(s.set, f);
            }
            EXPECT_NEAR(sum, area, 1e-9) << "iter " << iter;
        }
        CheckLists(s.set, true);
    }
}

}  // namespace PolysRepairTest
