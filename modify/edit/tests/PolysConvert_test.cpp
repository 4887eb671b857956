// The polygon commands' rebuilds (corner counts of the pieces, the area
// they keep, convexity) and the model flip restored by a second flip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "modify/edit/PolysConvert.h"

namespace PolysConvertTest {

using V3 = Vec3<double>;

// Each Face call adds its own points, so no two faces share one, and the corner order sets the
// sign of the area. The member none must stay declared before set, because members are built in
// declaration order and set is built from none.
struct FaceSet {
    meshtest::NoElems none;
    Polys set{none};
    void Face(const std::vector<std::pair<double, double>>& xy) {
        std::vector<int> idx;
        for (const auto& [x, y] : xy)
            idx.push_back(set.pnts.AddPoint(V3(x, y, 0), 64));
        set.AddPol(idx.data(), int(idx.size()), 16);
    }
    // Corner counts of the faces left, ascending.
    std::vector<int> Counts() const {
        // A convert can leave null slots, so this walk and those in Area and AllConvex test each
        // entry. Sorting frees the expected lists from the order in which pieces are stored.
        std::vector<int> out;
        for (int j = 0; j < set.pols.Count(); ++j)
            if (const Pol* f = set.pols[j])
                out.push_back(f->Count());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Signed sum over the edges: counterclockwise faces count positive and clockwise ones
    // negative, so a piece with the wrong winding lowers the total. For kTri only the edge from
    // (1, 0) to (0, 1) adds, giving 0.5.
    double Area() const {
        double a = 0;
        for (int j = 0; j < set.pols.Count(); ++j)
            if (const Pol* f = set.pols[j])
                for (int k = 0; k < f->Count(); ++k) {
                    // At the last corner k + 1 equals Count(), so closing the outline relies on At
                    // wrapping to corner 0.
                    const V3 p = set.pnts.Pos(f->At(k)), q = set.pnts.Pos(f->At(k + 1LL));
                    a += (p.x * q.y - q.x * p.y) / 2;
                }
        return a;
    }
    // Every face turns one way at every corner.
    bool AllConvex() const {
        for (int j = 0; j < set.pols.Count(); ++j)
            if (const Pol* f = set.pols[j]) {
                // Turns within 1e-12 of straight count for neither side, so straight or repeated
                // corners pass, and a face may wind either way. In kL the corner (1, 1) gives z =
                // -1 while the other five are positive, so kL fails.
                int pos = 0, neg = 0;
                for (int k = 0; k < f->Count(); ++k) {
                    const V3 a = set.pnts.Pos(f->At(k)), b = set.pnts.Pos(f->At(k + 1LL)),
                             c = set.pnts.Pos(f->At(k + 2LL));
                    const double z = (b - a).Cross(c - b).z;
                    pos += z > 1e-12;
                    neg += z < -1e-12;
                }
                if (pos && neg)
                    return false;
            }
        return true;
    }
};

std::vector<std::pair<double, double>> Regular(int n) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i)
        out.push_back({std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)});
    return out;
}

// Counterclockwise, area 3, with one inward corner at (1, 1). A cut from there to (0, 0) leaves
// two convex quads, which fits both the Convex and the Quad row.
const std::vector<std::pair<double, double>> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const std::vector<std::pair<double, double>> kTri = {{0, 0}, {1, 0}, {0, 1}};

TEST(PolysConvert, PieceCountsByKind) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> face;
        e_PolysConvert kind;
        std::vector<int> counts;
    };
    // Each cut along a diagonal adds one piece and two corners to the total: the pentagon cut once
    // has 5 + 2 = 7 corners (3 and 4), cut twice 5 + 4 = 9 (three triangles).
    const Case cases[] = {
        {"pentagon triple", Regular(5), e_PolysConvert_Triple, {3, 3, 3}},
        {"pentagon quad", Regular(5), e_PolysConvert_Quad, {3, 4}},
        {"pentagon convex", Regular(5), e_PolysConvert_Convex, {5}},
        {"hexagon quad", Regular(6), e_PolysConvert_Quad, {4, 4}},
        {"L convex", kL, e_PolysConvert_Convex, {4, 4}},
        {"L quad", kL, e_PolysConvert_Quad, {4, 4}},
        {"triangle triple", kTri, e_PolysConvert_Triple, {3}},
        {"triangle quad", kTri, e_PolysConvert_Quad, {3}},
        {"triangle convex", kTri, e_PolysConvert_Convex, {3}},
    };
    for (const Case& c : cases) {
        FaceSet f;
        f.Face(c.face);
        const double area = f.Area();
        ConvertPolys(f.set, c.kind);
        EXPECT_EQ(f.Counts(), c.counts) << c.name;
        EXPECT_NEAR(f.Area(), area, 1e-12) << c.name;
        EXPECT_TRUE(f.AllConvex()) << c.name;
    }
}

TEST(PolysConvert, QuadDropsEmptySlotsTheOthersKeepThem) {
    FaceSet f;
    f.Face(Regular(6));
    ConvertPolys(f.set, e_PolysConvert_Quad);
    for (int j = 0; j < f.set.pols.Count(); ++j)
        EXPECT_NE(f.set.pols[j], nullptr);
    FaceSet g;
    g.Face(Regular(6));
    ConvertPolys(g.set, e_PolysConvert_Triple);
    // The hexagon's own slot 0 is emptied and its 6 - 2 = 4 triangles stand in other slots, so
    // code walking pols after this kind must check for null.
    EXPECT_EQ(g.set.pols[0], nullptr);
    EXPECT_EQ(g.Counts(), std::vector<int>({3, 3, 3, 3}));
}

TEST(PolysConvert, RandomStarsKeepTheirArea) {
    // Star polygons (radii drawn per corner, a repeated corner now and then)
    // keep their area and come out convex under every kind.
    std::mt19937 rng(630000);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    for (int round = 0; round < 30; ++round) {
        const int n = 5 + int(rng() % 12);
        std::vector<std::pair<double, double>> face;
        for (int i = 0; i < n; ++i) {
            // Odd corners are pulled in to a radius between 0.1 and 0.5, even ones stay at 1. The
            // angles rise evenly, so the outline never crosses itself and its signed area is
            // positive.
            const double r = i % 2 ? radius(rng) * 0.5 : 1.0;
            face.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n)});
        }
        for (e_PolysConvert kind : {e_PolysConvert_Triple, e_PolysConvert_Quad, e_PolysConvert_Convex}) {
            FaceSet f;
            f.Face(face);
            const double area = f.Area();
            ConvertPolys(f.set, kind);
            EXPECT_NEAR(f.Area(), area, 1e-9) << round << " " << kind;
            EXPECT_TRUE(f.AllConvex()) << round << " " << kind;
            for (int c : f.Counts())
                EXPECT_LE(c, kind == e_PolysConvert_Triple ? 3 : kind == e_PolysConvert_Quad ? 4 : n);
        }
    }
}

// Each face's UV of every corner: the UV names the corner's point, so a
// flip must carry it with the corner.
void TagUvs(Polys& s) {
    const int mi = s.uvMaps.AddEmptyMap("A", 0);
    Polys::Map* m = s.uvMaps[mi];
    // Lists are matched to faces by index, so old ones go first and one is added per face in
    // order. The set must have no empty slot, since faces are read without a null check.
    m->pols.Reset();
    for (int f = 0; f < s.pols.Count(); ++f) {
        auto* l = new DynamicArray<int>();
        for (int c = 0; c < s.pols[f]->Count(); ++c) {
            // The x holds the point index and y the face index: corner 2 of a lone kL gets (2, 0).
            m->uvs.Add(Vec2<double>(s.pols[f]->At(c), f), 16);
            l->Add(m->uvs.Count() - 1, 8);
        }
        m->pols.Add(l, 16);
    }
}

TEST(PolysConvert, FlipCarriesUvsAndReversesCurves) {
    FaceSet f;
    f.Face(kL);
    TagUvs(f.set);
    Curs curs;
    curs.AddLine(V3(0, 0, 0), V3(1, 0, 0), 0, 2);
    curs.AddLine(V3(5, 0, 0), V3(5, 2, 0), 0, 2);
    FlipModel(f.set, curs);
    const Polys::Map& m = *f.set.uvMaps[0];
    const DynamicArray<int>& l = *m.List(0);
    for (int c = 0; c < f.set.pols[0]->Count(); ++c)
        EXPECT_EQ(m.uvs[l[c]].x, f.set.pols[0]->At(c)) << c;
    // The curves in reverse order, each run the other way.
    ASSERT_EQ(curs.CurCount(), 2);
    V3 a, b;
    // Curve 0 is now the second line, run from (5, 2) to (5, 0); curve 1 is the first, starting at
    // x = 1.
    curs.CurAt(0)->Seg()[0]->CalcStartPos(a);
    curs.CurAt(0)->Seg()[0]->CalcEndPos(b);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(b.y, 0);
    curs.CurAt(1)->Seg()[0]->CalcStartPos(a);
    EXPECT_EQ(a.x, 1);
    FlipModel(f.set, curs);
    curs.CurAt(0)->Seg()[0]->CalcStartPos(a);
    EXPECT_EQ(a.x, 0);
    for (int c = 0; c < f.set.pols[0]->Count(); ++c)
        EXPECT_EQ(m.uvs[m.List(0)->operator[](c)].x, f.set.pols[0]->At(c)) << c;
}

TEST(PolysConvert, FlipTwiceRestoresFaces) {
    FaceSet f;
    f.Face(kL);
    f.Face(Regular(5));
    // Corner indexes are kept as well as the area, since a face that came back starting at another
    // corner would still have the same area.
    std::vector<std::vector<int>> before;
    for (int j = 0; j < f.set.pols.Count(); ++j) {
        std::vector<int> c;
        for (int k = 0; k < f.set.pols[j]->Count(); ++k)
            c.push_back(f.set.pols[j]->At(k));
        before.push_back(c);
    }
    Curs curs;
    const double area = f.Area();
    FlipModel(f.set, curs);
    EXPECT_NEAR(f.Area(), -area, 1e-12);
    FlipModel(f.set, curs);
    for (int j = 0; j < f.set.pols.Count(); ++j)
        for (int k = 0; k < f.set.pols[j]->Count(); ++k)
            EXPECT_EQ(f.set.pols[j]->At(k), before[j][k]);
}

}  // namespace PolysConvertTest
