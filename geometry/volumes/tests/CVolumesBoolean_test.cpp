#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesBooleanTest {
using namespace cvoltest;

// The new object B against the box A = [0, 2]^3 (host faces), by mode: the
// volume inside the result and the host faces left, and inside the result
// set alone.
struct Case {
    const char* name;
    V lo, hi;
    e_RTBOOL mode;
    double all;     // volume of the result with the host faces left
    double result;  // volume of the result set alone
};

const Case kCases[] = {
    {"overlap off", V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Off, 16, 8},
    {"overlap add", V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Add, 15, -1},
    {"overlap sub", V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Sub, 7, -1},
    {"overlap int", V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Int, 1, 1},
    {"drill add", V(0.5, 0.5, -1), V(1.5, 1.5, 3), e_RTBOOL_Add, 10, -1},
    {"drill sub", V(0.5, 0.5, -1), V(1.5, 1.5, 3), e_RTBOOL_Sub, 6, -1},
    {"drill int", V(0.5, 0.5, -1), V(1.5, 1.5, 3), e_RTBOOL_Int, 2, 2},
    {"disjoint off", V(5, 5, 5), V(6, 6, 6), e_RTBOOL_Off, 9, 1},
    {"disjoint add", V(5, 5, 5), V(6, 6, 6), e_RTBOOL_Add, 9, 1},
    {"disjoint sub", V(5, 5, 5), V(6, 6, 6), e_RTBOOL_Sub, 8, 0},
    {"disjoint int", V(5, 5, 5), V(6, 6, 6), e_RTBOOL_Int, 8, 0},
    {"nested add", V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5), e_RTBOOL_Add, 8, 0},
    {"nested sub", V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5), e_RTBOOL_Sub, 7, -1},
    {"nested int", V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5), e_RTBOOL_Int, 1, 1},
    {"around add", V(-1, -1, -1), V(3, 3, 3), e_RTBOOL_Add, 64, 64},
    {"around sub", V(-1, -1, -1), V(3, 3, 3), e_RTBOOL_Sub, 0, 0},
    {"around int", V(-1, -1, -1), V(3, 3, 3), e_RTBOOL_Int, 8, 0},
    {"same way add", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Add, 12, -1},
    {"same way sub", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Sub, 4, -1},
    {"same way int", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Int, 4, 4},
    {"face touch add", V(2, 0.5, 0.5), V(3, 1.5, 1.5), e_RTBOOL_Add, 9, -1},
    {"face touch sub", V(2, 0.5, 0.5), V(3, 1.5, 1.5), e_RTBOOL_Sub, 8, -1},
    {"face touch int", V(2, 0.5, 0.5), V(3, 1.5, 1.5), e_RTBOOL_Int, -1, 0},
    {"edge touch add", V(2, 2, 0), V(3, 3, 2), e_RTBOOL_Add, 10, -1},
    {"edge touch sub", V(2, 2, 0), V(3, 3, 2), e_RTBOOL_Sub, 8, -1},
    {"edge touch int", V(2, 2, 0), V(3, 3, 2), e_RTBOOL_Int, -1, 0},
};

TEST(CVolumesBoolean, CaseTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        Outcome o;
        RunBox(sc, c.lo, c.hi, c.mode, o);
        const std::vector<Face> r = Faces(o.r);
        if (c.all >= 0) {
            EXPECT_NEAR(Volume(o.all), c.all, 1e-9);
        }
        if (c.result >= 0) {
            EXPECT_NEAR(Volume(r), c.result, 1e-9);
        }
        ExpectSound(o, c.name);
    }
}

TEST(CVolumesBoolean, ModeOffAddsTheNewObjectUnchanged) {
    CubeRun run(V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Off);
    const Outcome& o = run.o;
    const Polys& b = run.b;
    ASSERT_EQ(o.r.pnts.Count(), 8);
    ASSERT_EQ(o.r.pols.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(meshtest::Vec(o.r.pols[i]->corners), meshtest::Vec(b.pols[i]->corners));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(o.r.pnts.Pos(i), b.pnts.Pos(i));
    EXPECT_EQ(o.removed.Count(), 0);
    EXPECT_EQ(run.sc.vols.objects[0]->EdgCount(), 0) << "nothing cut";
}

TEST(CVolumesBoolean, EmptyNewObjectChangesNothing) {
    for (e_RTBOOL mode : {e_RTBOOL_Off, e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int, e_RTBOOL_Cut}) {
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        NoElems be;
        Polys b(be);
        Outcome o;
        RunBool(sc, b, mode, o);
        EXPECT_EQ(o.r.pols.Count(), 0);
        EXPECT_EQ(o.r.pnts.Count(), 0);
        EXPECT_EQ(o.removed.Count(), 0);
    }
}

// Fault guarded: a mode outside the table cut the objects and listed their
// cut faces for removal with nothing in their place.
TEST(CVolumesBoolean, UnknownModeChangesNothing) {
    for (int mode : {-1, 5, 99}) {
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        Outcome o;
        RunBox(sc, V(1, 1, 1), V(3, 3, 3), static_cast<e_RTBOOL>(mode), o);
        EXPECT_EQ(o.r.pols.Count(), 0) << mode;
        EXPECT_EQ(o.removed.Count(), 0) << mode;
    }
}

TEST(CVolumesBoolean, SubtractListsTheWallsSplitFacesAndLinesTheCavity) {
    Scene sc;
    sc.Add(V(0, 0, 0), V(2, 2, 2));
    Outcome o;
    RunBox(sc, V(0.5, 0.5, 1), V(1.5, 1.5, 3), e_RTBOOL_Sub, o);  // into the top, not through
    // Only the top face (element 1) is cut.
    EXPECT_EQ(meshtest::Vec(o.removed), std::vector<int>{1});
    EXPECT_NEAR(Volume(o.all), 8 - 1, 1e-9);
    ExpectClosed(o.all, "pocket");
    // The pocket's walls are the box's faces inside the wall, reversed: the
    // floor at z = 1 faces up.
    int floors = 0;
    for (const Face& f : Faces(o.r)) {
        const V n = AreaVec(f);
        if (std::abs(f[0].z - 1) < 1e-9 && std::abs(n.x) + std::abs(n.y) < 1e-9) {
            ++floors;
            EXPECT_GT(n.z, 0);
        }
    }
    EXPECT_EQ(floors, 1);
}

TEST(CVolumesBoolean, CutModeDividesTheObjectsAndNeverAddsTheNewObject) {
    CubeRun run(V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Cut);
    const Outcome& o = run.o;
    // The three cut faces go, their pieces (and nothing of the new box) come.
    EXPECT_EQ(o.removed.Count(), 3);
    EXPECT_NEAR(Volume(o.all), 8, 1e-9);
    EXPECT_NEAR(Area(Faces(o.r)), 12, 1e-9);
    ExpectClosed(o.all, "cut");
    // With no object, the new object is added as it is.
    Scene none;
    Outcome alone;
    RunBool(none, run.b, e_RTBOOL_Cut, alone);
    EXPECT_EQ(alone.r.pols.Count(), 6);
}

// Fault: an object that is not a closed volume has no inside, yet its cut
// dropped the new object's split faces from a union.
TEST(CVolumesBoolean, UnionWithAnOpenObjectKeepsTheNewObjectWhole) {
    {
        Scene sc;
        NoElems se;
        Polys sheet(se);
        AddSquare(sheet, 4);
        MoveBy(sheet, V(-1, -1, 1));
        sc.vols.AddObject(sheet, false, 8);
        Outcome o;
        RunBox(sc, V(0, 0, 0), V(2, 2, 2), e_RTBOOL_Add, o);
        // The whole box, and the sheet outside it.
        EXPECT_NEAR(Area(Faces(o.r)), 24 + 12, 1e-9);
    }
    {
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2), false, 1);  // no top: open
        Outcome o;
        RunBox(sc, V(1, 1, 1), V(3, 3, 3), e_RTBOOL_Add, o);
        EXPECT_NEAR(Area(Faces(o.r)), 24 + 18, 1e-9);
    }
}

TEST(CVolumesBoolean, OpenNewObjectIsIntersectedAsItComes) {
    SheetRun run(e_RTBOOL_Int);
    std::vector<Face> onSheet;
    for (const Face& f : Faces(run.o.r))
        if (IsOnPlaneZ(f, 1))
            onSheet.push_back(f);
    EXPECT_NEAR(Area(onSheet), 4, 1e-9);
    for (const Face& f : onSheet)
        for (const V& p : f) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 2 + 1e-9);
        }
}

TEST(CVolumesBoolean, NewObjectAcrossTwoObjects) {
    struct Row {
        e_RTBOOL mode;
        double all;
    };
    for (const Row& row : {Row{e_RTBOOL_Add, 17}, Row{e_RTBOOL_Sub, 14}, Row{e_RTBOOL_Int, 2}}) {
        SCOPED_TRACE(row.mode);
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        sc.Add(V(3, 0, 0), V(5, 2, 2));
        Outcome o;
        RunBox(sc, V(1, 0.5, 0.5), V(4, 1.5, 1.5), row.mode, o);
        EXPECT_NEAR(Volume(o.all), row.all, 1e-9);
        ExpectSound(o, "two objects");
    }
}

// Random crossing boxes: the result closes, has no twin points, and holds
// the volume inclusion-exclusion gives.
TEST(CVolumesBoolean, RandomCrossingBoxes) {
    std::mt19937 g(33);
    std::uniform_real_distribution<double> lo(0, 1), size(0.6, 1.6);
    int crossed = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const V a0(lo(g), lo(g), lo(g)), a1 = a0 + V(size(g), size(g), size(g));
        const V b0(lo(g), lo(g), lo(g)), b1 = b0 + V(size(g), size(g), size(g));
        const auto vol = [](const V& p, const V& q) {
            return std::max(0.0, q.x - p.x) * std::max(0.0, q.y - p.y) * std::max(0.0, q.z - p.z);
        };
        const V c0(std::max(a0.x, b0.x), std::max(a0.y, b0.y), std::max(a0.z, b0.z));
        const V c1(std::min(a1.x, b1.x), std::min(a1.y, b1.y), std::min(a1.z, b1.z));
        const double va = vol(a0, a1), vb = vol(b0, b1), vc = vol(c0, c1);
        if (vc <= 1e-3)
            continue;
        const bool aInB =
            a0.x > b0.x && a0.y > b0.y && a0.z > b0.z && a1.x < b1.x && a1.y < b1.y && a1.z < b1.z;
        const bool bInA =
            b0.x > a0.x && b0.y > a0.y && b0.z > a0.z && b1.x < a1.x && b1.y < a1.y && b1.z < a1.z;
        if (aInB || bInA)
            continue;
        ++crossed;
        const std::pair<e_RTBOOL, double> rows[] = {
            {e_RTBOOL_Add, va + vb - vc}, {e_RTBOOL_Sub, va - vc}, {e_RTBOOL_Int, vc}};
        for (const auto& [mode, want] : rows) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
            ExpectBoxesGive(a0, a1, b0, b1, mode, want, "random");
        }
    }
    EXPECT_GT(crossed, 20);
}

// Faces of the two boxes in one plane: facing the same way they survive
// once in a union and go in a subtraction; facing opposite ways they go in
// a union and stay in a subtraction. The area of the result in the plane.
TEST(CVolumesBoolean, CoplanarFacesByMode) {
    struct Row {
        const char* name;
        V lo, hi;
        e_RTBOOL mode;
        int axis;
        double at, area;
    };
    const Row rows[] = {
        {"same way add", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Add, 2, 2, 6},
        {"same way sub", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Sub, 2, 2, 2},
        {"same way int", V(1, 0, 0), V(3, 2, 2), e_RTBOOL_Int, 2, 2, 2},
        {"same way add, shared part", V(1, 0.5, 0), V(3, 1.5, 2), e_RTBOOL_Add, 2, 2, 4 + 1},
        {"opposite add", V(2, 0.5, 0.5), V(3, 1.5, 1.5), e_RTBOOL_Add, 0, 2, 3},
        {"opposite sub", V(2, 0.5, 0.5), V(3, 1.5, 1.5), e_RTBOOL_Sub, 0, 2, 4},
        {"opposite crossing add", V(2, 1, 1), V(3, 3, 3), e_RTBOOL_Add, 0, 2, 6},
        {"opposite crossing sub", V(2, 1, 1), V(3, 3, 3), e_RTBOOL_Sub, 0, 2, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        Outcome o;
        RunBox(sc, row.lo, row.hi, row.mode, o);
        std::vector<Face> in;
        for (const Face& f : o.all) {
            bool on = true;
            for (const V& p : f)
                on = on && std::abs((row.axis == 0 ? p.x : row.axis == 1 ? p.y : p.z) - row.at) < 1e-9;
            if (on)
                in.push_back(f);
        }
        EXPECT_NEAR(Area(in), row.area, 1e-9);
        ExpectSound(o, row.name);
    }
}

// A rotation from a random unit quaternion.
struct Turn {
    V ax[3];
    explicit Turn(std::mt19937& g) {
        std::normal_distribution<double> n;
        double q[4], l = 0;
        for (double& c : q) {
            c = n(g);
            l += c * c;
        }
        l = std::sqrt(l);
        const double w = q[0] / l, x = q[1] / l, y = q[2] / l, z = q[3] / l;
        ax[0] = V(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y));
        ax[1] = V(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x));
        ax[2] = V(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
    }
    V operator()(const V& p) const { return ax[0] * p.x + ax[1] * p.y + ax[2] * p.z; }
    void Apply(Polys& s, int from = 0) const {
        for (int i = from; i < s.pnts.Count(); ++i)
            s.pnts.PosM(i) = (*this)(s.pnts.Pos(i));
        Refresh(s);
    }
};

// Boxes at random turns to each other: the modes agree with each other
// (union and intersection add up to both boxes, subtraction and
// intersection to the object), and every result closes without twins.
TEST(CVolumesBoolean, RandomTurnedBoxesAddUp) {
    std::mt19937 g(7113);
    std::uniform_real_distribution<double> off(-0.6, 0.6), size(0.8, 1.6);
    int crossing = 0;
    for (int trial = 0; trial < 30; ++trial) {
        const V a0(-1, -1, -1), a1(1, 1, 1);
        const V bs(size(g), size(g), size(g)), bc(off(g), off(g), off(g));
        const Turn turn(g);
        double vol[4] = {0, 0, 0, 0};
        bool cut = false;
        for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
            Scene sc;
            sc.Add(a0, a1);
            NoElems be;
            Polys b(be);
            BoxSet(b, bs * -0.5, bs * 0.5);
            turn.Apply(b);
            MoveBy(b, bc);
            Outcome o;
            RunBool(sc, b, mode, o);
            vol[mode] = Volume(o.all);
            ExpectSound(o, "turned");
            cut = sc.vols.objects[0]->EdgCount() > 0;
        }
        const double va = 8, vb = bs.x * bs.y * bs.z;
        // A box wholly inside the other is not cut: a cavity or the result.
        if (!cut) {
            EXPECT_NEAR(vol[e_RTBOOL_Add], va, 1e-9) << "trial " << trial;
            EXPECT_NEAR(vol[e_RTBOOL_Sub], va - vb, 1e-9) << "trial " << trial;
            EXPECT_NEAR(vol[e_RTBOOL_Int], vb, 1e-9) << "trial " << trial;
            continue;
        }
        ++crossing;
        EXPECT_NEAR(vol[e_RTBOOL_Add] + vol[e_RTBOOL_Int], va + vb, 1e-9) << "trial " << trial;
        EXPECT_NEAR(vol[e_RTBOOL_Sub] + vol[e_RTBOOL_Int], va, 1e-9) << "trial " << trial;
        EXPECT_GE(vol[e_RTBOOL_Int], -1e-9);
        EXPECT_LE(vol[e_RTBOOL_Int], std::min(va, vb) + 1e-9);
    }
    EXPECT_GT(crossing, 15);
}

// Each piece of a turned box cut by another turned box is classified as a
// brute force reads it: inside when no corner lies outside the other box.
TEST(CVolumesBoolean, PiecesClassifiedAsTheirCornersLie) {
    std::mt19937 g(2);
    std::uniform_real_distribution<double> off(-0.7, 0.7), size(0.6, 1.8);
    int pieces = 0;
    for (int trial = 0; trial < 40; ++trial) {
        NoElems elems;
        const Turn ta(g), tb(g);
        const V bs(size(g), size(g), size(g)), bc(off(g), off(g), off(g));
        Polys pa(elems), pb(elems);
        AddBox(pa, V(-1, -1, -1), V(1, 1, 1));
        ta.Apply(pa);
        AddBox(pb, bs * -0.5, bs * 0.5);
        tb.Apply(pb);
        MoveBy(pb, bc);
        CutEdgLeg a(pa, false), b(pb, false);
        CutSets(b, a);
        if (a.EdgCount() == 0)
            continue;
        DynamicArray<int> la, lb;
        Polys sa(elems), sb(elems);
        a.splitPolysUV(la, sa, true, kTol);
        b.splitPolysUV(lb, sb, true, kTol);
        sa.polTopo.AllocPntPolI();
        sb.polTopo.AllocPntPolI();
        // Strictly outside the box of half sizes h turned by t around c.
        const auto outside = [](const V& p, const Turn& t, const V& c, const V& h) {
            const V d = p - c;
            return std::abs(d.Dot(t.ax[0])) > h.x + 1e-6 || std::abs(d.Dot(t.ax[1])) > h.y + 1e-6 ||
                   std::abs(d.Dot(t.ax[2])) > h.z + 1e-6;
        };
        struct Side {
            CutEdgLeg* self;
            Polys* split;
            CutEdgLeg* other;
            Polys* otherSplit;
            const Turn* t;
            V c, h;
        };
        const Side sides[2] = {{&a, &sa, &b, &sb, &tb, bc, bs * 0.5},
                               {&b, &sb, &a, &sa, &ta, V(), V(1, 1, 1)}};
        for (const Side& sd : sides) {
            Container<Polys> ps;
            DynamicArray2D<int> pp;
            Container<DynamicArray<int>> pe;
            sd.self->explodeSplitPolys(ps, pp, pe, *sd.split);
            // Pieces that borrow the split's table: the same faces, seeds and
            // edges, their corners read from the split's points.
            Container<Polys> lp;
            DynamicArray2D<int> lpp;
            Container<DynamicArray<int>> lpe;
            sd.self->explodeSplitPolys(lp, lpp, lpe, *sd.split, true);
            ASSERT_EQ(lp.Count(), ps.Count()) << "trial " << trial;
            ASSERT_EQ(lpp.RowCount(), pp.RowCount());
            for (int l = 0; l < ps.Count(); ++l) {
                ps[l]->polTopo.AllocPntPolI();
                lp[l]->polTopo.AllocPntPolI();
                EXPECT_EQ(lp[l]->pnts.Count(), 0);
                EXPECT_EQ(ps[l]->pnts.Count(), sd.split->pnts.Count());
                ASSERT_EQ(lp[l]->pols.Count(), ps[l]->pols.Count());
                for (int i = 0; i < ps[l]->pols.Count(); ++i) {
                    const Pol &f = *ps[l]->pols[i], &g = *lp[l]->pols[i];
                    EXPECT_EQ(g.points, &sd.split->pnts);
                    ASSERT_EQ(g.corners.Count(), f.corners.Count());
                    for (int k = 0; k < f.Count(); ++k) {
                        EXPECT_EQ(g.corners[k], f.corners[k]);
                        EXPECT_EQ(g.CornerPos(k), f.CornerPos(k));
                        EXPECT_EQ(lp[l]->polTopo.PolCountAt(f.corners[k]),
                                  ps[l]->polTopo.PolCountAt(f.corners[k]));
                    }
                }
                ASSERT_EQ(CutEdgLeg::RowLen(lpp, l), CutEdgLeg::RowLen(pp, l));
                for (int i = 0; i < CutEdgLeg::RowLen(pp, l); ++i)
                    EXPECT_EQ(CutEdgLeg::RowAt(lpp, l)[i], CutEdgLeg::RowAt(pp, l)[i]);
                ASSERT_EQ(lpe[l]->Count(), pe[l]->Count());
                for (int i = 0; i < pe[l]->Count(); ++i)
                    EXPECT_EQ((*lpe[l])[i], (*pe[l])[i]);
                EXPECT_EQ(sd.self->booleanAB(*lp[l], *sd.otherSplit, *lpe[l], *sd.other),
                          sd.self->booleanAB(*ps[l], *sd.otherSplit, *pe[l], *sd.other))
                    << "trial " << trial << " piece " << l;
                bool out = false;
                for (int i = 0; i < ps[l]->pols.Count(); ++i)
                    for (int k = 0; k < ps[l]->pols[i]->Count(); ++k)
                        out = out || outside(ps[l]->pols[i]->CornerPos(k), *sd.t, sd.c, sd.h);
                const int code = sd.self->booleanAB(*ps[l], *sd.otherSplit, *pe[l], *sd.other);
                EXPECT_EQ(code, out ? 4 : 2) << "trial " << trial << " piece " << l;
                ++pieces;
            }
        }
    }
    EXPECT_GT(pieces, 60);
}

TEST(CVolumesBoolean, PieceWithoutAUsableCutEdgeCountsAsOutside) {
    NoElems elems;
    Polys pa(elems);
    AddBox(pa, V(0, 0, 0), V(1, 1, 1));
    CutEdgLeg a(pa, false), b(pa, false);
    Polys piece(elems), split(elems);
    piece.pnts.AddPoint(V(0, 0, 0), 4);
    piece.polTopo.AllocPntPolI();
    split.polTopo.AllocPntPolI();
    EXPECT_EQ(a.booleanAB(piece, split, meshtest::Ints({}), b), 4);
    EXPECT_EQ(a.booleanAB(piece, split, meshtest::Ints({-1, 0, 5, 1 << 30}), b), 4) << "edges outside";
}

// The other side's faces renumbered onto this side's points: ends of the
// same cut edge become one point, the rest are appended.
TEST(CVolumesBoolean, UnifyJoinsAtTheCutEdgeEnds) {
    NoElems elems;
    Polys sq(elems);
    AddSquare(sq);
    CutEdgLeg w(sq, false), a(sq, false);
    CutWithSegment(w, V(0.5, -1, 0), V(0.5, 2, 0));
    CutWithSegment(a, V(0.5, -1, 0), V(0.5, 2, 0));
    ASSERT_EQ(w.EdgCount(), 1);
    ASSERT_EQ(a.EdgCount(), 1);
    // Make w's table hold its cut points, as the boolean does.
    Polys sw(elems);
    DynamicArray<int> lw;
    w.splitPolysUV(lw, sw, false, kTol);
    w.pnts.Reset();
    for (int i = 0; i < sw.pnts.Count(); ++i)
        w.pnts.AddPoint(sw.pnts.Pos(i), 8);
    const int before = w.pnts.Count();
    Polys o(elems);
    for (int i = 0; i < a.PntIdCount(); ++i)
        o.pnts.AddPoint(a.cutPnts[i], 8);
    ASSERT_TRUE(o.AddPol(meshtest::Ints({a.edgPnt0[0], a.edgPnt1[0], 2}), 4));
    w.UnifyPointsAobj_withBobj(a, o);
    const Pol& f = *o.pols[0];
    EXPECT_EQ(f.corners[0], w.edgPnt0[0]);
    EXPECT_EQ(f.corners[1], w.edgPnt1[0]);
    EXPECT_EQ(w.pnts.Count(), before + o.pnts.Count() - 2) << "every point not on a cut edge appended";
    EXPECT_EQ(w.pnts.Pos(f.corners[2]), V(1, 1, 0));

    DynamicArray<int> dst, src;
    for (int i = 0; i < a.PntIdCount(); ++i) {
        dst.Add(-1, 8);
        src.Add(100 + i, 8);
    }
    EXPECT_EQ(CutEdgLeg::copySharedPntID(a, dst, w, src), 1);
    EXPECT_EQ(dst[a.edgPnt0[0]], 100 + w.edgPnt0[0]);
    EXPECT_EQ(dst[a.edgPnt1[0]], 100 + w.edgPnt1[0]);
    DynamicArray<int> tiny;
    tiny.Add(-1, 1);
    EXPECT_EQ(CutEdgLeg::copySharedPntID(a, tiny, w, src), 1) << "entries outside are skipped";
}

// A closed sphere of radius r around c: n bands of 2n quads, triangles at
// the poles, anticlockwise seen from outside.
void AddSphere(Polys& s, const V& c, double r, int n) {
    const int base = s.pnts.Count(), m = 2 * n;
    const double pi = std::acos(-1.0);
    s.pnts.AddPoint(c + V(0, 0, -r), 64);
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const double t = pi * i / n - pi / 2, p = 2 * pi * j / m;
            s.pnts.AddPoint(c + V(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), std::sin(t)) * r, 64);
        }
    const int top = s.pnts.AddPoint(c + V(0, 0, r), 64);
    const auto at = [&](int i, int j) { return base + 1 + (i - 1) * m + (j % m); };
    for (int j = 0; j < m; ++j) {
        s.AddPol(meshtest::Ints({base, at(1, j + 1), at(1, j)}), 64);
        for (int i = 1; i + 1 < n; ++i)
            s.AddPol(meshtest::Ints({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)}), 64);
        s.AddPol(meshtest::Ints({at(n - 1, j), at(n - 1, j + 1), top}), 64);
    }
}

// Two tessellated spheres crossing at odd angles: the results close and
// their volumes add up across the modes.
TEST(CVolumesBoolean, CrossingSpheresAddUp) {
    std::mt19937 g(5);
    for (int trial = 0; trial < 4; ++trial) {
        const Turn turn(g);
        double vol[4] = {0, 0, 0, 0}, va = 0, vb = 0;
        for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
            Scene sc;
            Polys a(sc.elems);
            AddSphere(a, V(), 1, 8 + trial);
            for (int i = 0; i < a.pols.Count(); ++i)
                a.pols[i]->elem = i;
            sc.vols.AddObject(a, false, 8);
            NoElems be;
            Polys b(be);
            AddSphere(b, V(), 0.8, 7 + trial);
            turn.Apply(b);
            MoveBy(b, V(0.9, 0.31, 0.17));
            va = Volume(Faces(a));
            vb = Volume(Faces(b));
            Outcome o;
            RunBool(sc, b, mode, o);
            vol[mode] = Volume(o.all);
            ExpectSound(o, "spheres");
        }
        EXPECT_NEAR(vol[e_RTBOOL_Add] + vol[e_RTBOOL_Int], va + vb, 1e-9) << "trial " << trial;
        EXPECT_NEAR(vol[e_RTBOOL_Sub] + vol[e_RTBOOL_Int], va, 1e-9) << "trial " << trial;
        EXPECT_GT(vol[e_RTBOOL_Int], 0.05) << "trial " << trial;
    }
}

// A wall slab minus ten window boxes through it in one new object: ten
// holes, the wall's two broad faces listed for removal.
TEST(CVolumesBoolean, WallMinusTenWindows) {
    Scene sc;
    sc.Add(V(0, 0, 0), V(10, 0.3, 3));
    NoElems be;
    Polys b(be);
    for (int i = 0; i < 10; ++i)
        BoxSet(b, V(0.3 + i * 0.97, -0.1, 1), V(0.9 + i * 0.97, 0.4, 2.2));
    Outcome o;
    RunBool(sc, b, e_RTBOOL_Sub, o);
    EXPECT_NEAR(Volume(o.all), 10 * 0.3 * 3 - 10 * 0.6 * 0.3 * 1.2, 1e-9);
    ExpectSound(o, "wall");
    std::set<int> gone(o.removed.begin(), o.removed.end());
    EXPECT_EQ(gone, (std::set<int>{2, 3})) << "the faces at y = 0 and y = 0.3";
}

// Fault guarded: a face's normal read at its first corner turns inwards when
// that corner is reflex, which reversed the classification of every piece
// cut against such a face. An L-shaped prism whose end caps start at their
// reflex corner, crossed through a cap by a box.
TEST(CVolumesBoolean, FaceStartingAtAReflexCorner) {
    // The L, anticlockwise from above, starting at the reflex corner (1, 1).
    const V l[6] = {V(1, 1, 0), V(1, 2, 0), V(0, 2, 0), V(0, 0, 0), V(2, 0, 0), V(2, 1, 0)};
    struct Row {
        e_RTBOOL mode;
        double all;
    };
    // The box [1.2, 1.8] x [0.2, 0.8] x [-1, 0.5] crosses the bottom cap
    // (0.6 x 0.6 x 0.5 = 0.18 inside the prism of volume 3). The
    // intersection keeps the cap's island, which the split must leave
    // facing as the cap does.
    for (const Row& row :
         {Row{e_RTBOOL_Add, 3 + 0.54 - 0.18}, Row{e_RTBOOL_Sub, 3 - 0.18}, Row{e_RTBOOL_Int, 0.18}}) {
        SCOPED_TRACE(row.mode);
        Scene sc;
        Polys a(sc.elems);
        for (int h = 0; h < 2; ++h)
            for (const V& p : l)
                a.pnts.AddPoint(p + V(0, 0, h), 16);
        a.AddPol(meshtest::Ints({0, 5, 4, 3, 2, 1}), 8);  // bottom, seen from below
        a.AddPol(meshtest::Ints({6, 7, 8, 9, 10, 11}), 8);
        for (int k = 0; k < 6; ++k)
            a.AddPol(meshtest::Ints({k, (k + 1) % 6, 6 + (k + 1) % 6, 6 + k}), 8);
        for (int i = 0; i < a.pols.Count(); ++i)
            a.pols[i]->elem = i;
        ASSERT_NEAR(Volume(Faces(a)), 3, 1e-12);
        sc.vols.AddObject(a, false, 8);
        Outcome o;
        RunBox(sc, V(1.2, 0.2, -1), V(1.8, 0.8, 0.5), row.mode, o);
        EXPECT_NEAR(Volume(o.all), row.all, 1e-9);
        ExpectClosed(o.all, "L prism");
    }
}

// The new object's UVs reach the result with its faces: reversed with the
// faces they belong to and carried to the cut points. B's UVs are an affine
// function of position, so every corner can be checked.
TEST(CVolumesBoolean, NewObjectsUvsFollowItsFaces) {
    const auto uvAt = [](const V& p) { return Vec2<double>(p.x + 0.5 * p.y, p.z - 0.25 * p.x); };
    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
        SCOPED_TRACE(mode);
        Scene sc;
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        NoElems be;
        Polys b(be);
        BoxSet(b, V(1, 1, 1), V(3, 3, 3));
        const int m = b.uvMaps.AddEmptyMap("uv", b.pols.Count());
        Polys::Map& map = *b.uvMaps[m];
        for (int i = 0; i < b.pols.Count(); ++i)
            for (int k = 0; k < b.pols[i]->Count(); ++k) {
                map.uvs.Add(uvAt(b.pols[i]->CornerPos(k)), 32);
                map.List(i)->Add(map.uvs.Count() - 1, 4);
            }
        Outcome o;
        RunBool(sc, b, mode, o);
        const int rm = o.r.uvMaps.FindMap("uv");
        ASSERT_GE(rm, 0);
        const Polys::Map& om = *o.r.uvMaps[rm];
        ASSERT_EQ(om.pols.Count(), o.r.pols.Count());
        int fromB = 0;
        for (int i = 0; i < o.r.pols.Count(); ++i) {
            const Pol& f = *o.r.pols[i];
            // B's faces lie in the planes at 1 and 3, A's at 0 and 2.
            const V c = f.CornerPos(0);
            bool onB = false;
            for (int a = 0; a < 3; ++a) {
                bool flat = std::abs(c[a] - 1) < 1e-9 || std::abs(c[a] - 3) < 1e-9;
                for (int k = 1; k < f.Count(); ++k)
                    flat = flat && std::abs(f.CornerPos(k)[a] - c[a]) < 1e-9;
                onB = onB || flat;
            }
            if (!onB)
                continue;
            ++fromB;
            const DynamicArray<int>* l = om.List(i);
            ASSERT_TRUE(l);
            ASSERT_EQ(l->Count(), f.Count()) << "face " << i;
            for (int k = 0; k < f.Count(); ++k) {
                ASSERT_GE((*l)[k], 0);
                const Vec2<double> uv = om.uvs[(*l)[k]], want = uvAt(f.CornerPos(k));
                EXPECT_NEAR(uv.x, want.x, 1e-9) << "face " << i << " corner " << k;
                EXPECT_NEAR(uv.y, want.y, 1e-9) << "face " << i << " corner " << k;
            }
        }
        EXPECT_GE(fromB, 3);
    }
}

}  // namespace CVolumesBooleanTest
