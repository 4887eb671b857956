// The engraver's plates over quad grids (strips, rings, separate groups,
// large grids), node normals at folds, end spans, and the profile sweep
// over a plate: closed by edge counting where the plate closes, end caps
// on open sweeps, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "modify/edit/EngravePlates.h"

namespace EngravePlatesTest {

using V3 = Vec3<double>;

// A polygon set owning its stand-in element set.
struct QuadSet {
    meshtest::NoElems none;
    Polys set{none};

    int Pnt(double x, double y, double z) { return set.pnts.AddPoint(V3(x, y, z), 64); }
    void Quad(int a, int b, int c, int d) {
        const int idx[4] = {a, b, c, d};
        set.AddPol(idx, 4, 64);
    }
    // A flat grid of w by h unit quads in the XY plane, wound one way.
    void Grid(int w, int h, double x0 = 0) {
        const int base = set.pnts.Count();
        for (int i = 0; i <= w; ++i)
            for (int k = 0; k <= h; ++k)
                Pnt(x0 + i, k, 0);
        auto at = [&](int i, int k) { return base + i * (h + 1) + k; };
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < h; ++k)
                Quad(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1));
    }
    // The side of a tube: n quads around the Z axis, one high.
    void Ring(int n) {
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            Pnt(std::cos(a), std::sin(a), 0);
            Pnt(std::cos(a), std::sin(a), 1);
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            Quad(2 * i, 2 * j, 2 * j + 1, 2 * i + 1);
        }
    }
};

struct Plates {
    st_PLATE* items = nullptr;
    int32_t count = 0;
    explicit Plates(Polys& p) { items = allocPLATES(count, p); }
    ~Plates() { freePLATES(items, count); }
};

// Every face joins exactly one plate.
void ExpectPartition(const Polys& p, const Plates& pl) {
    std::map<int, int> seen;
    for (int j = 0; j < pl.count; ++j)
        for (int q = 0; q < pl.items[j].polys.Count(); ++q)
            ++seen[pl.items[j].polys[q]];
    EXPECT_EQ(int(seen.size()), p.pols.Count());
    for (const auto& [face, n] : seen)
        EXPECT_EQ(n, 1) << "face " << face;
}

TEST(EngravePlates, GridsStripsRingsAndGroups) {
    struct Case {
        const char* name;
        int w, h, ring, second;  // a grid, or a ring of that many quads; a second 1 x 1 group apart
        int plates, columns, rows, pntColumns, pntRows, closedRight, closedUp;
    };
    const Case cases[] = {
        {"one quad", 1, 1, 0, 0, 1, 1, 1, 2, 2, 0, 0},   {"three in a line", 3, 1, 0, 0, 1, 3, 1, 4, 2, 0, 0},
        {"2 x 3 grid", 2, 3, 0, 0, 1, 2, 3, 3, 4, 0, 0}, {"ring of 8", 0, 0, 8, 0, 1, 8, 1, 8, 2, 1, 0},
        {"two groups", 2, 1, 0, 1, 2, 2, 1, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        QuadSet q;
        if (c.ring)
            q.Ring(c.ring);
        else
            q.Grid(c.w, c.h);
        if (c.second)
            q.Grid(1, 1, 10);
        Plates pl(q.set);
        ASSERT_EQ(pl.count, c.plates) << c.name;
        ExpectPartition(q.set, pl);
        const st_PLATE& p = pl.items[0];
        // A ring may be walked either way: its ring direction is its columns
        // or its rows.
        const bool swapped = c.ring && p.closedUp;
        EXPECT_EQ(swapped ? p.rows : p.columns, c.columns) << c.name;
        EXPECT_EQ(swapped ? p.columns : p.rows, c.rows) << c.name;
        EXPECT_EQ(swapped ? p.pntRows : p.pntColumns, c.pntColumns) << c.name;
        EXPECT_EQ(swapped ? p.pntColumns : p.pntRows, c.pntRows) << c.name;
        EXPECT_EQ(p.closedRight + p.closedUp, c.closedRight + c.closedUp) << c.name;
        EXPECT_EQ(p.closed, p.closedRight || p.closedUp) << c.name;
        // Node (i, k) is corner A of quad (i, k): a grid node is a corner of
        // the quads around it.
        for (int i = 0; i < p.columns; ++i)
            for (int k = 0; k < p.rows; ++k)
                EXPECT_GE(polpntTopolpntI(q.set, p.Pol(i, k), p.Pnt(i, k)), 0) << c.name;
    }
}

TEST(EngravePlates, ALargeGridIsOnePlateWithoutDeepRecursion) {
    // The orientation walk is iterative: 300 x 300 quads (90000 faces).
    QuadSet q;
    q.Grid(300, 300);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    EXPECT_EQ(pl.items[0].columns * pl.items[0].rows, 90000);
}

TEST(EngravePlates, FacesOfOtherCountsAndEmptySets) {
    QuadSet q;
    EXPECT_TRUE(isFourPointPolygonONLY(q.set));
    Plates none(q.set);
    EXPECT_EQ(none.count, 0);
    q.Grid(1, 1);
    EXPECT_TRUE(isFourPointPolygonONLY(q.set));
    const int tri[3] = {q.Pnt(5, 0, 0), q.Pnt(6, 0, 0), q.Pnt(5, 1, 0)};
    q.set.AddPol(tri, 3, 4);
    EXPECT_FALSE(isFourPointPolygonONLY(q.set));
    Plates pl(q.set);
    EXPECT_EQ(pl.count, 1);
    EXPECT_EQ(polpntTopolpntI(q.set, 1, 999), -1);
    EXPECT_EQ(polpntTopolpntI(q.set, 7, 0), -1);
}

TEST(EngravePlates, NodeNormalsAreMitredAtAFold) {
    // Two quads meeting at 90 degrees along the line x = 1, z = 0: the
    // shared nodes get the normalised sum scaled by 1 / cos 45.
    QuadSet q;
    const int a = q.Pnt(0, 0, 0), b = q.Pnt(1, 0, 0), c = q.Pnt(1, 1, 0), d = q.Pnt(0, 1, 0);
    const int e = q.Pnt(1, 0, -1), f = q.Pnt(1, 1, -1);
    q.Quad(a, b, c, d);
    q.Quad(b, e, f, c);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.items[0];
    int mitred = 0;
    for (int n = 0; n < p.pnts.Count(); ++n) {
        const double len = p.normals[n].Length();
        if (p.pnts[n] == b || p.pnts[n] == c) {
            EXPECT_NEAR(len, std::sqrt(2.0), 1e-9);
            ++mitred;
        } else {
            EXPECT_NEAR(len, 1, 1e-9);
        }
    }
    EXPECT_EQ(mitred, 2);
}

TEST(EngravePlates, EndSpansGiveTheProfileHeight) {
    // A strip 2 m across at both ends, a profile twice as wide as high:
    // depth 1 m; count 2 halves it, count 0 counts as 1.
    QuadSet q;
    q.Grid(3, 2);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.items[0];
    const int across = p.rows == 2 ? 1 : 0;
    EXPECT_NEAR(countFixedShapeHeightOnPlate(p, across, 0.5, 1), 1, 1e-12);
    EXPECT_NEAR(countFixedShapeHeightOnPlate(p, across, 0.5, 2), 0.5, 1e-12);
    EXPECT_NEAR(countFixedShapeHeightOnPlate(p, across, 0.5, 0), 1, 1e-12);
    EXPECT_NEAR(countFixedShapeHeightOnPlate(p, 1 - across, 1, 1), 3, 1e-12);
}

// Each edge of the faces (as point pairs) counted one way less the other:
// all zero for a closed, consistently wound surface.
std::map<std::pair<int, int>, int> EdgeBalance(const Polys& p, int from) {
    std::map<std::pair<int, int>, int> bal;
    for (int j = from; j < p.pols.Count(); ++j)
        if (const Pol* f = p.pols[j])
            for (int k = 0; k < f->Count(); ++k) {
                const int u = f->At(k), v = f->At(k + 1LL);
                if (u < v)
                    ++bal[{u, v}];
                else
                    --bal[{v, u}];
            }
    return bal;
}

// A roof profile: (0, 0), (0.5, 1), (1, 0).
DynamicArray<Vec2<double>> Roof() {
    DynamicArray<Vec2<double>> prof;
    prof.Add(Vec2<double>(0, 0), 4);
    prof.Add(Vec2<double>(0.5, 1), 4);
    prof.Add(Vec2<double>(1, 0), 4);
    return prof;
}

// Edges of the faces not walked back as often as forth.
int OpenEdges(const Polys& p) {
    int open = 0;
    for (const auto& [edge, n] : EdgeBalance(p, 0))
        open += n != 0;
    return open;
}

TEST(EngravePlates, SweepOverAStripWithCaps) {
    QuadSet q;
    q.Grid(3, 1);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.items[0];
    const DynamicArray<Vec2<double>> prof = Roof();
    const int across = p.rows == 1 ? 1 : 0;
    meshtest::NoElems none;
    Polys out(none);
    ASSERT_TRUE(extrudePat1DwithPLATE(out, q.set, p, prof, 0.25, across, true));
    // Four slices along the strip: 4 new points, 2 quads between each pair
    // and a triangle cap at each end.
    EXPECT_EQ(out.pnts.Count(), q.set.pnts.Count() + 4);
    EXPECT_EQ(out.pols.Count(), 3 * 2 + 2);
    // The ridge is 0.25 above the strip's mid line.
    for (int n = q.set.pnts.Count(); n < out.pnts.Count(); ++n) {
        EXPECT_NEAR(std::abs(out.pnts.Pos(n).z), 0.25, 1e-12);
        EXPECT_NEAR(out.pnts.Pos(n).y, 0.5, 1e-12);
    }
    // The roof and caps with the plate's flipped base close by edge counting.
    meshtest::NoElems none2;
    Polys closed(none2);
    closed.pnts.Copy(out.pnts);
    closed.AddPolysEqualPntsUV(out);
    for (int j = 0; j < q.set.pols.Count(); ++j) {
        const Pol* f = q.set.pols[j];
        const int idx[4] = {f->At(0), f->At(3), f->At(2), f->At(1)};
        closed.AddPol(idx, 4, 4);
    }
    EXPECT_EQ(OpenEdges(closed), 0);
}

TEST(EngravePlates, SweepOverARingClosesWithoutCaps) {
    QuadSet q;
    q.Ring(6);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.items[0];
    const DynamicArray<Vec2<double>> prof = Roof();
    // Across the one-quad height, along the ring.
    const int across = p.closedRight ? 1 : 0;
    meshtest::NoElems none;
    Polys out(none);
    ASSERT_TRUE(extrudePat1DwithPLATE(out, q.set, p, prof, 0.1, across, true));
    EXPECT_EQ(out.pols.Count(), 6 * 2);
    // Open only along the ring's two borders, where the base meets it.
    EXPECT_EQ(OpenEdges(out), 12);
}

TEST(EngravePlates, SweepRefusals) {
    QuadSet q;
    q.Grid(2, 1);
    Plates pl(q.set);
    ASSERT_EQ(pl.count, 1);
    DynamicArray<Vec2<double>> prof;
    prof.Add(Vec2<double>(0, 0), 4);
    prof.Add(Vec2<double>(1, 0), 4);
    meshtest::NoElems none;
    Polys out(none);
    const double nan = std::nan("");
    EXPECT_FALSE(extrudePat1DwithPLATE(out, q.set, pl.items[0], prof, nan, 1, true));
    EXPECT_FALSE(extrudePat1DwithPLATE(out, q.set, pl.items[0], prof, HUGE_VAL, 1, true));
    DynamicArray<Vec2<double>> one;
    one.Add(Vec2<double>(0, 0), 4);
    EXPECT_FALSE(extrudePat1DwithPLATE(out, q.set, pl.items[0], one, 1, 1, true));
    prof.Insert(1, Vec2<double>(nan, 1), 4);
    EXPECT_FALSE(extrudePat1DwithPLATE(out, q.set, pl.items[0], prof, 1, 1, true));
    EXPECT_EQ(out.pnts.Count(), 0);
    EXPECT_EQ(out.pols.Count(), 0);
    // A flat two-point profile makes the strip again, no new points.
    prof.Delete(1);
    ASSERT_TRUE(extrudePat1DwithPLATE(out, q.set, pl.items[0], prof, 1, 1, false));
    EXPECT_EQ(out.pnts.Count(), q.set.pnts.Count());
    EXPECT_EQ(out.pols.Count(), 2);
}

TEST(EngravePlates, RandomGridsArePartitioned) {
    // Random grids with random quads left out: every face joins one plate
    // and every plate's faces are where its grid says.
    std::mt19937 rng(81);
    for (int round = 0; round < 20; ++round) {
        const int w = int(rng() % 6) + 1;
        const int h = int(rng() % 6) + 1;
        QuadSet full;
        full.Grid(w, h);
        QuadSet q;
        for (int n = 0; n < full.set.pnts.Count(); ++n)
            q.set.pnts.AddPoint(full.set.pnts.Pos(n), 64);
        for (int j = 0; j < full.set.pols.Count(); ++j) {
            const int keep = int(rng() % 4);
            if (keep == 0)
                continue;
            const Pol* f = full.set.pols[j];
            q.Quad(f->At(0), f->At(1), f->At(2), f->At(3));
        }
        Plates pl(q.set);
        ExpectPartition(q.set, pl);
        for (int j = 0; j < pl.count; ++j) {
            const st_PLATE& p = pl.items[j];
            EXPECT_EQ(p.pnts.Count(), p.pntColumns * p.pntRows);
            for (int n = 0; n < p.normals.Count(); ++n)
                EXPECT_NEAR(std::abs(p.normals[n].z), 1, 1e-9);
        }
    }
}

}  // namespace EngravePlatesTest
