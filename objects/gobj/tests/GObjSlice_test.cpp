// Slicing the volumes' faces along curves and by other faces, trimming an
// island by the pick, and one volume combined with the others: what is
// written and removed checked against hand areas and volumes and against
// the volume set's own boolean; a refused write removes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/gobj/tests/GObjFrames.h"
#include "view/PolPick.h"

namespace GObjSliceTest {

using namespace gobjtest;
using V = Vec3<double>;
using CS = CSys<double>;

constexpr double kTol = 1e-6;

// A square face from (x0, y0) with side s in cs; its element index.
int Square(CoreScene& sc, const CS& cs, double x0, double y0, double s) {
    return sc.Elem({sc.AddPnt(W(cs, x0, y0)), sc.AddPnt(W(cs, x0 + s, y0)), sc.AddPnt(W(cs, x0 + s, y0 + s)),
                    sc.AddPnt(W(cs, x0, y0 + s))});
}

std::vector<double> SortedAreas(const CoreScene& sc) {
    std::vector<double> a;
    for (const auto& f : sc.written)
        a.push_back(Area(f));
    std::sort(a.begin(), a.end());
    return a;
}

// ---- slicing along curves

struct LineCase {
    const char* what;
    int mode;
    bool refuse;
};

TEST(SlicePolyLine, ALineAcrossASquareSplitsItInTwo) {
    const LineCase cases[] = {{"one model", 1, false},
                              {"pieces", 2, false},
                              {"pieces, negative", -3, false},
                              {"refused", 1, true},
                              {"refused pieces", 2, true}};
    for (const CS& cs : {Flat(), Oblique()})
        for (const LineCase& c : cases) {
            SCOPED_TRACE(c.what);
            CoreScene sc;
            const int sq = Square(sc, cs, 0, 0, 2);
            Square(sc, cs, 10, 0, 2);  // a second island the line misses
            sc.Users();
            GObj o(sc);
            ASSERT_TRUE(o.AllocVolumesUV(false, false));
            ASSERT_EQ(o.Geom()->vols.Count(), 2);
            sc.refuse = c.refuse;
            Curs line;
            line.AddLine(W(cs, -1, 0.2), W(cs, 3, 1.0), 1, 4);
            EXPECT_EQ(o.SlicePolyLine(line, c.mode, 0.01, kTol), !c.refuse);
            if (c.refuse) {
                EXPECT_TRUE(sc.removed.empty());
                continue;
            }
            // The square's two parts, cut along y = 0.4 + x / 5; the other
            // island untouched.
            ASSERT_EQ(sc.written.size(), 2u);
            const std::vector<double> a = SortedAreas(sc);
            EXPECT_NEAR(a[0], 1.2, 1e-9);
            EXPECT_NEAR(a[1], 2.8, 1e-9);
            EXPECT_EQ(sc.removed, std::vector<int>{sq});
            for (const auto& f : sc.written)
                for (const V& p : f)
                    EXPECT_NEAR(L(cs, p).z, 0, 1e-9);
        }
}

// Area of the square (0..side)^2 left of the directed line a -> b, by
// clipping it against the half-plane.
double LeftArea(double side, const V& a, const V& b) {
    const std::vector<V> sq = {V(0, 0, 0), V(side, 0, 0), V(side, side, 0), V(0, side, 0)};
    auto sideOf = [&](const V& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<V> out;
    for (size_t k = 0; k < sq.size(); ++k) {
        const V& p = sq[k];
        const V& q = sq[(k + 1) % sq.size()];
        const double sp = sideOf(p), sq2 = sideOf(q);
        if (sp >= 0)
            out.push_back(p);
        if ((sp < 0) != (sq2 < 0))
            out.push_back(p + (q - p) * (sp / (sp - sq2)));
    }
    return out.size() < 3 ? 0 : Area(out);
}

// Random lines across a square in random frames, tiny to huge: the two
// parts' areas are the hand clip's, their corners on the square's border or
// on the line.
TEST(SlicePolyLine, RandomLinesSplitTheSquareAsTheHandClipDoes) {
    std::mt19937 rng(128);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 40; ++round) {
        const double scale = std::pow(10.0, -3 + 6 * u(rng));
        const V i = V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5).Normalized();
        const V k = i.Cross(V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5)).Normalized();
        const CS cs(i, k.Cross(i), k, V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5) * scale);
        const double side = 2 * scale;
        const V a(-0.5 * side, side * (2 * u(rng) - 0.5), 0), b(1.5 * side, side * (2 * u(rng) - 0.5), 0);
        const double left = LeftArea(side, a, b), total = side * side;
        SCOPED_TRACE(testing::Message() << "round " << round << " scale " << scale);
        CoreScene sc;
        Square(sc, cs, 0, 0, side);
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Curs line;
        line.AddLine(W(cs, a.x, a.y), W(cs, b.x, b.y), 1, 4);
        const double tol = 1e-7 * scale;
        ASSERT_TRUE(o.SlicePolyLine(line, 1, 0.01 * scale, tol));
        const bool crosses = left > 1e-6 * total && left < total * (1 - 1e-6);
        ASSERT_EQ(sc.written.size(), crosses ? 2u : 0u);
        if (!crosses)
            continue;
        const std::vector<double> got = SortedAreas(sc);
        EXPECT_NEAR(got[0], std::min(left, total - left), 1e-9 * total);
        EXPECT_NEAR(got[1], std::max(left, total - left), 1e-9 * total);
        for (const auto& f : sc.written)
            for (const V& p : f) {
                const V q = L(cs, p);
                const double border =
                    std::min({std::fabs(q.x), std::fabs(q.y), std::fabs(q.x - side), std::fabs(q.y - side)});
                const V d = b - a;
                const double onLine = std::fabs(d.x * (q.y - a.y) - d.y * (q.x - a.x)) / d.Length();
                EXPECT_LT(std::min(border, onLine), 1e-9 * scale);
                EXPECT_NEAR(q.z, 0, 1e-9 * scale);
            }
    }
}

TEST(SlicePolyLine, CurvesOffThePlaneOrAwayAndModeZeroCutNothing) {
    struct Case {
        const char* what;
        V a, b;
        int mode;
    };
    const CS cs = Oblique();
    const Case cases[] = {
        {"off the plane", W(cs, -1, 0.5, 0), W(cs, 3, 1.5, 10 * kTol), 1},
        {"box missed", W(cs, -1, 5, 0), W(cs, 3, 6, 0), 1},
        {"mode 0", W(cs, -1, 0.5, 0), W(cs, 3, 1.5, 0), 0},
        {"through a corner only", W(cs, -1, 1, 0), W(cs, 1, -1, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreScene sc;
        Square(sc, cs, 0, 0, 2);
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Curs line;
        line.AddLine(c.a, c.b, 1, 4);
        EXPECT_TRUE(o.SlicePolyLine(line, c.mode, 0.01, kTol));
        EXPECT_TRUE(sc.written.empty());
        EXPECT_TRUE(sc.removed.empty());
    }
}

// Crossing lines are split at their crossing first: cut each on its own,
// a face crossed by two lines came out as one face walking both cuts.
// A line along a border edge marks the face cut without dividing it: the
// face comes back whole in place of itself.
TEST(SlicePolyLine, ALineAlongAnEdgeGivesTheSquareBackWhole) {
    CoreScene sc;
    const int sq = Square(sc, Oblique(), 0, 0, 2);
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    Curs line;
    line.AddLine(W(Oblique(), -1, 0), W(Oblique(), 3, 0), 1, 4);
    EXPECT_TRUE(o.SlicePolyLine(line, 1, 0.01, kTol));
    ASSERT_EQ(sc.written.size(), 1u);
    EXPECT_EQ(sc.written[0].size(), 4u);
    EXPECT_NEAR(Area(sc.written[0]), 4, 1e-9);
    EXPECT_EQ(sc.removed, std::vector<int>{sq});
}

TEST(SlicePolyLine, AFrozenArcAndACrossCutTheSquareIntoPieces) {
    // A cross through the centre: four quarters; a circle arc inside one
    // quarter's corner adds a fifth piece.
    CoreScene sc;
    const int sq = Square(sc, Flat(), 0, 0, 4);
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    Curs lines;
    lines.AddLine(V(2, -1, 0), V(2, 5, 0), 1, 4);
    lines.AddLine(V(-1, 2, 0), V(5, 2, 0), 1, 4);
    const int arc = lines.AddArc(1.0, std::numbers::pi / 2, 1, 4);
    ASSERT_GE(arc, 0);
    EXPECT_TRUE(o.SlicePolyLine(lines, 2, 0.001, kTol));
    EXPECT_EQ(sc.removed, std::vector<int>{sq});
    ASSERT_EQ(sc.written.size(), 5u);
    const std::vector<double> a = SortedAreas(sc);
    double total = 0;
    for (double x : a)
        total += x;
    EXPECT_NEAR(total, 16, 1e-9);
    EXPECT_NEAR(a[0], std::numbers::pi / 4, 1e-3);
}

// ---- slicing by faces

TEST(SliceWithPolygons, AnObliqueWallSplitsTheFloor) {
    for (const CS& cs : {Flat(), Oblique()}) {
        CoreScene sc;
        const int sq = Square(sc, cs, 0, 0, 2);
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        // A wall standing across the floor at x = 0.7, leaning in x.
        meshtest::NoElems ce;
        Polys cutter(ce);
        for (const V& p : {W(cs, 0.5, -1, -1), W(cs, 0.5, 3, -1), W(cs, 0.9, 3, 1), W(cs, 0.9, -1, 1)})
            cutter.pnts.AddPoint(p, 4);
        cutter.AddPol(meshtest::Ints({0, 1, 2, 3}), 4);
        cutter.pols[0]->SetBox();
        ASSERT_TRUE(o.SliceWithPolygons(cutter, kTol));
        EXPECT_EQ(sc.removed, std::vector<int>{sq});
        ASSERT_EQ(sc.written.size(), 2u);
        const std::vector<double> a = SortedAreas(sc);
        EXPECT_NEAR(a[0], 1.4, 1e-9);
        EXPECT_NEAR(a[1], 2.6, 1e-9);
    }
}

TEST(SliceWithPolygons, AMissedVolumeIsWrittenOnlyWhenNew) {
    CoreScene sc;
    Square(sc, Flat(), 0, 0, 2);
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    meshtest::NoElems ce;
    Polys cutter(ce);
    for (const V& p : {V(5, 0, -1), V(5, 2, -1), V(5, 2, 1), V(5, 0, 1)})
        cutter.pnts.AddPoint(p, 4);
    cutter.AddPol(meshtest::Ints({0, 1, 2, 3}), 4);
    cutter.pols[0]->SetBox();
    EXPECT_TRUE(o.SliceWithPolygons(cutter, kTol));
    EXPECT_TRUE(sc.written.empty());

    // A volume of faces not yet in the host mesh.
    Polys fresh(sc);
    celtest::AddSquare(fresh, 1);
    fresh.pols[0]->SetBox();
    o.GeomM()->vols.AddObject(fresh, false, 4);
    EXPECT_TRUE(o.SliceWithPolygons(cutter, kTol));
    EXPECT_EQ(sc.written.size(), 1u);
    EXPECT_TRUE(sc.removed.empty());

    // An empty cutter does nothing.
    Polys none(ce);
    EXPECT_TRUE(o.SliceWithPolygons(none, kTol));
    EXPECT_EQ(sc.written.size(), 1u);
}

TEST(SliceWithPolygons, ARefusedWriteRemovesNothing) {
    CoreScene sc;
    Square(sc, Flat(), 0, 0, 2);
    sc.Users();
    sc.refuse = true;
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    meshtest::NoElems ce;
    Polys cutter(ce);
    for (const V& p : {V(1, -1, -1), V(1, 3, -1), V(1, 3, 1), V(1, -1, 1)})
        cutter.pnts.AddPoint(p, 4);
    cutter.AddPol(meshtest::Ints({0, 1, 2, 3}), 4);
    cutter.pols[0]->SetBox();
    EXPECT_FALSE(o.SliceWithPolygons(cutter, kTol));
    EXPECT_TRUE(sc.removed.empty());
}

// ---- trimming

// The floor (0..2)^2 crossed by a wall at x = 1 (an island of its own); the
// pick drops the floor's half under it.
TEST(TrimPolygon, DropsThePieceUnderThePick) {
    for (const double pickX : {0.5, 1.5}) {
        for (const CS& cs : {Flat(), Oblique()}) {
            CoreScene sc;
            const int floor = Square(sc, cs, 0, 0, 2);
            sc.Elem({sc.AddPnt(W(cs, 1, -1, -1)), sc.AddPnt(W(cs, 1, 3, -1)), sc.AddPnt(W(cs, 1, 3, 1)),
                     sc.AddPnt(W(cs, 1, -1, 1))});
            sc.Users();
            GObj o(sc);
            ASSERT_TRUE(o.Alloc(f_ObjAlloc_Polys));
            int pol = -1;
            for (int k = 0; k < o.Geom()->polys.pols.Count(); ++k)
                if (o.Geom()->polys.pols[k]->elem == floor)
                    pol = k;
            ASSERT_GE(pol, 0);
            const PolPick<double> pick(pol, -1, -1, -1, PolPick<double>::kUnsetT, W(cs, pickX, 1));
            ASSERT_TRUE(o.TrimPolygon(nullptr, pick, kTol));
            EXPECT_EQ(sc.removed, std::vector<int>{floor});
            ASSERT_EQ(sc.written.size(), 1u);
            EXPECT_NEAR(Area(sc.written[0]), 2, 1e-9);
            // What stays is the other half.
            for (const V& p : sc.written[0]) {
                const V q = L(cs, p);
                EXPECT_TRUE(pickX < 1 ? q.x > 1 - 1e-9 : q.x < 1 + 1e-9) << q.x;
            }
        }
    }
}

TEST(TrimPolygon, NothingToCutOrARefusedWriteChangesNothing) {
    for (const bool refuse : {false, true}) {
        CoreScene sc;
        Square(sc, Flat(), 0, 0, 2);
        Square(sc, Flat(), 5, 0, 2);  // away from the floor
        sc.Elem(
            {sc.AddPnt(V(1, -1, -1)), sc.AddPnt(V(1, 3, -1)), sc.AddPnt(V(1, 3, 1)), sc.AddPnt(V(1, -1, 1))});
        sc.Users();
        sc.refuse = refuse;
        GObj o(sc);
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Polys));
        // The far square: nothing cuts it.
        const PolPick<double> far(1, -1, -1, -1, PolPick<double>::kUnsetT, V(6, 1, 0));
        EXPECT_TRUE(o.TrimPolygon(nullptr, far, kTol));
        EXPECT_TRUE(sc.written.empty());
        // A pick naming no face.
        EXPECT_TRUE(o.TrimPolygon(nullptr, PolPick<double>(99, -1, -1, -1, 0.0), kTol));
        // The floor: refused, nothing removed.
        const PolPick<double> near(0, -1, -1, -1, PolPick<double>::kUnsetT, V(0.5, 1, 0));
        EXPECT_EQ(o.TrimPolygon(nullptr, near, kTol), !refuse);
        EXPECT_EQ(sc.removed.empty(), refuse);
    }
}

// ---- one volume against the others

// Faces written and host faces left, by corner positions.
std::vector<cvoltest::Face> AllFaces(const CoreScene& sc) {
    const std::set<int> gone(sc.removed.begin(), sc.removed.end());
    std::vector<cvoltest::Face> all = sc.written;
    for (int e = 0; e < sc.ElemCount(); ++e) {
        if (gone.count(e))
            continue;
        cvoltest::Face f;
        for (int k = 0; k < sc.ElemPntCount(e); ++k)
            f.push_back(sc.points[sc.elements[e][k]]);
        all.push_back(f);
    }
    return all;
}

TEST(BoolVolumes, OneVolumeAgainstTheOthersIsTheVolumesOwnBoolean) {
    struct Case {
        e_RTBOOL mode;
        bool keep;
        double volume;
    };
    const Case cases[] = {{e_RTBOOL_Add, false, 15}, {e_RTBOOL_Sub, false, 7}, {e_RTBOOL_Sub, true, 15},
                          {e_RTBOOL_Int, false, 1},  {e_RTBOOL_Cut, false, 8}, {e_RTBOOL_Add, true, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " keep " << c.keep);
        CoreScene sc;
        sc.Box(V(0, 0, 0), V(2, 2, 2));
        sc.Box(V(1, 1, 1), V(3, 3, 3));
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        ASSERT_EQ(o.Geom()->vols.Count(), 2);
        ASSERT_LT(o.Geom()->vols.objects[0]->pols[0]->elem, 6);
        ASSERT_TRUE(o.BoolVolumes(0, c.mode, c.keep, kTol));

        // The volume set's own boolean of the first box against the second.
        cvoltest::Scene ref;
        ref.Add(V(1, 1, 1), V(3, 3, 3));
        cvoltest::Outcome out;
        cvoltest::RunBox(ref, V(0, 0, 0), V(2, 2, 2), c.mode, out);
        const int kept = c.mode == e_RTBOOL_Sub && c.keep ? 6 : 0;
        EXPECT_EQ(int(sc.written.size()), out.r.pols.Count() + kept);

        const std::vector<cvoltest::Face> all = AllFaces(sc);
        EXPECT_NEAR(cvoltest::Volume(all), c.volume, 1e-9);
        EXPECT_NEAR(cvoltest::Volume(out.all) + (kept ? 8 : 0), c.volume, 1e-9);
        // The first box's faces are all gone; each removal once.
        const std::set<int> gone(sc.removed.begin(), sc.removed.end());
        EXPECT_EQ(gone.size(), sc.removed.size());
        for (int e = 0; e < 6; ++e)
            EXPECT_TRUE(gone.count(e)) << e;
    }
}

TEST(BoolVolumes, IndexMinusOneBadIndexOrRefusedWriteRemoveNothing) {
    for (const bool refuse : {false, true}) {
        CoreScene sc;
        sc.Box(V(0, 0, 0), V(2, 2, 2));
        sc.Box(V(1, 1, 1), V(3, 3, 3));
        sc.Users();
        sc.refuse = refuse;
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        EXPECT_TRUE(o.BoolVolumes(-1, e_RTBOOL_Add, false, kTol));
        EXPECT_TRUE(o.BoolVolumes(7, e_RTBOOL_Add, false, kTol));
        EXPECT_TRUE(o.BoolVolumes(0, static_cast<e_RTBOOL>(9), false, kTol));
        EXPECT_TRUE(sc.written.empty());
        EXPECT_EQ(o.BoolVolumes(1, e_RTBOOL_Add, false, kTol), !refuse);
        EXPECT_EQ(sc.removed.empty(), refuse);
    }
}

}  // namespace GObjSliceTest
