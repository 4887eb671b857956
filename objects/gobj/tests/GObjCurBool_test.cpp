// New curves combined with a layer's curves: every mode over crossing,
// nested, enclosing, edge-sharing, collinear-overlapping and arc shapes in
// planes seen along each principal axis, at tiny and huge sizes; the
// layer's regions afterwards checked against hand sums and every written
// curve against the input it came from. Then the write order (a refused
// write removes nothing), the cut positions, the affected list and shared
// ends, and the combination of a picked curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "foundation/VecNear.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/CGroups.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCurScene.h"
#include "view/PolPick.h"

namespace GObjCurBoolTest {

using namespace gobjcurtest;
using Areas = std::optional<std::vector<double>>;
constexpr double kPi = std::numbers::pi;

// The lens two unit circles a unit apart share.
const double kLens = 2 * kPi / 3 - std::sqrt(3.0) / 2;

// Old and new shapes in frame units, and the region areas each mode leaves
// (none: not compared, where the pieces common to both stay twice).
struct ShapeCase {
    const char* name;
    void (*old)(Curs&, const CSys<double>&, double);
    void (*add)(Curs&, const CSys<double>&, double);
    Areas byMode[4];  // add, subtract, intersect, cut
};

void Rect02(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, 0, 0, 2 * k, 2 * k);
}
void Rect13(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, k, k, 3 * k, 3 * k);
}
void Rect04(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, 0, 0, 4 * k, 4 * k);
}
void Circle22(Curs& s, const CSys<double>& cs, double k) {
    AddCircleAt(s, cs, 2 * k, 2 * k, k);
}
void Unit(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, 0, 0, k, k);
}
void UnitRight(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, k, 0, 2 * k, k);
}
void Bar02(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, 0, 0, 2 * k, k);
}
void Bar13(Curs& s, const CSys<double>& cs, double k) {
    AddRect(s, cs, k, 0, 3 * k, k);
}
void Circle00(Curs& s, const CSys<double>& cs, double k) {
    AddCircleAt(s, cs, 0, 0, k);
}
void Circle10(Curs& s, const CSys<double>& cs, double k) {
    AddCircleAt(s, cs, k, 0, k);
}

const ShapeCase kShapes[] = {
    {"crossing squares", Rect02, Rect13, {{{7}}, {{3}}, {{1, 3, 3}}, {{4}}}},
    {"circle inside", Rect04, Circle22, {{{16}}, {{kPi, 16}}, {{kPi, 16}}, {{16}}}},
    {"square around a circle", Circle22, Rect04, {{{16}}, {{}}, {{kPi, 16}}, {{kPi}}}},
    {"shared edge", Unit, UnitRight, {{{2}}, {{1}}, std::nullopt, {{1}}}},
    {"collinear overlap", Bar02, Bar13, {{{3}}, {{1}}, std::nullopt, {{2}}}},
    {"crossing circles",
     Circle00,
     Circle10,
     {{{2 * kPi - kLens}}, {{kPi - kLens}}, {{kLens, kPi - kLens, kPi - kLens}}, {{kPi}}}},
};

struct FrameCase {
    const char* name;
    V normal;
    double size;
};

const FrameCase kFrames[] = {
    {"flat", V(0, 0, 1), 1},
    {"oblique, seen along x", V(1, 0.4, 0.3), 1},
    {"oblique, seen along y", V(0.3, 1, -0.5), 1},
    {"oblique, seen along z", V(0.2, -0.5, 1), 1},
    {"tiny", V(0.2, -0.5, 1), 1e-3},
    {"huge", V(1, 0.4, 0.3), 1e4},
};

// The layer's regions as its curve groups' inner loops: what a drawing
// tool hands over.
void LayerLoops(Curs& loops, GObj& obj, const CSys<double>& cs, double tol) {
    CGroups groups(obj.Geom()->curs, CalcCSysPlaneAxis(cs), tol);
    groups.ExportIloops(loops);
}

// old put in the scene's layer and read, its regions combined with add by
// mode: what AddCurs answers.
bool Combine(CurScene& scene, const Curs& old, Curs& add, e_RTBOOL mode, const CSys<double>& cs, double tol) {
    scene.Put(old);
    GObj obj(scene);
    if (!obj.Alloc(true, false, false, false, false, false))
        return false;
    Curs loops;
    LayerLoops(loops, obj, cs, tol);
    return obj.AddCurs(loops, add, mode, cs, 0, tol, nullptr);
}

TEST(GObjCurBool, EveryModeOverEveryShapeAndPlaneMatchesHandAreasAndLiesOnTheInput) {
    const e_RTBOOL modes[4] = {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int, e_RTBOOL_Cut};
    for (const FrameCase& f : kFrames)
        for (const ShapeCase& sc : kShapes)
            for (int m = 0; m < 4; ++m) {
                SCOPED_TRACE(std::string(f.name) + ", " + sc.name + ", mode " + std::to_string(m + 1));
                const double k = f.size, tol = 1e-7 * k;
                const CSys<double> cs = Frame(V(5, -3, 2) * k, f.normal);
                CurScene scene;
                Curs old, add;
                sc.old(old, cs, k);
                sc.add(add, cs, k);
                const int firstNew = scene.ElemCount() + old.CurCount();
                ASSERT_TRUE(Combine(scene, old, add, modes[m], cs, tol));

                Curs after;
                scene.Live(after);
                if (const Areas& want = sc.byMode[m]) {
                    const std::vector<double> got = RegionAreas(after, cs, tol);
                    ASSERT_EQ(got.size(), want->size());
                    for (size_t i = 0; i < got.size(); ++i)
                        EXPECT_NEAR(got[i], (*want)[i] * k * k, 1e-4 * k * k) << "region " << i;
                }
                // Every written curve runs along an old or a new curve, in
                // the plane.
                std::vector<std::vector<V>> inputs;
                for (Curs* s : {&old, &add})
                    for (int j = 0; j < s->CurCount(); ++j)
                        inputs.push_back(Samples(*s->CurAt(j), cs, 256));
                // The samples' chords stand off a quarter circle by 5e-6.
                const double lim = 1e-5 * k;
                // Cutting never writes the cutter.
                const std::vector<std::vector<V>> from =
                    modes[m] == e_RTBOOL_Cut ? std::vector<std::vector<V>>{inputs[0]} : inputs;
                for (int e = firstNew; e < scene.layer.CurCount(); ++e)
                    for (const V& p : Samples(*scene.layer.CurAt(e), cs, 8)) {
                        EXPECT_TRUE(IsNearAny(p, from, lim)) << "curve " << e;
                        EXPECT_NEAR(p.z, 0, 1e-9 * k);
                    }
            }
}

struct Fixture : ::testing::Test {
    CurScene scene;
    CSys<double> cs = Frame(V(0, 0, 0), V(0, 0, 1));
    static constexpr double kTol = 1e-7;

    // The old shapes in the layer, read by obj.
    void Layer(GObj& obj, std::initializer_list<void (*)(Curs&, const CSys<double>&, double)> shapes) {
        Curs old;
        for (auto f : shapes)
            f(old, cs, 1);
        scene.Put(old);
        ASSERT_TRUE(obj.Alloc(true, false, false, false, false, false));
    }
    // The same, with the layer's loops as obj reads them.
    void Layer(GObj& obj, std::initializer_list<void (*)(Curs&, const CSys<double>&, double)> shapes,
               Curs& loops) {
        Layer(obj, shapes);
        LayerLoops(loops, obj, cs, kTol);
    }
    // The layer's square [0,2]^2 read by obj, its loops, and the new square
    // [1,3]^2 crossing it.
    void Crossing(GObj& obj, Curs& loops, Curs& add) {
        Layer(obj, {Rect02});
        LayerLoops(loops, obj, cs, kTol);
        Rect13(add, cs, 1);
    }
};

TEST_F(Fixture, ModeOffWritesTheNewCurvesUnchangedAndRemovesNothing) {
    GObj obj(scene);
    Layer(obj, {Rect02});
    Curs add, loops;
    Rect13(add, cs, 1);
    VectorArray<V, double> cuts;
    cuts.Add(V(9, 9, 9), 1);
    EXPECT_TRUE(obj.AddCurs(loops, add, e_RTBOOL_Off, cs, 0, kTol, &cuts));
    EXPECT_EQ(scene.written, 1);
    EXPECT_TRUE(scene.removed.empty());
    EXPECT_EQ(cuts.Count(), 0);
    Curs after;
    scene.Live(after);
    // Uncut, each square stays a region of its own.
    const std::vector<double> a = RegionAreas(after, cs, kTol);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NEAR(a[0], 4, 1e-6);
    EXPECT_NEAR(a[1], 4, 1e-6);
}

TEST_F(Fixture, ARefusedWriteRemovesNothingAndAnUnknownModeOrToleranceWritesNothing) {
    GObj obj(scene);
    Curs loops, add;
    Crossing(obj, loops, add);
    scene.refuse = true;
    EXPECT_FALSE(obj.AddCurs(loops, add, e_RTBOOL_Add, cs, 0, kTol, nullptr));
    EXPECT_TRUE(scene.removed.empty());
    scene.refuse = false;
    for (int m : {-1, 5, 99}) {
        EXPECT_FALSE(obj.AddCurs(loops, add, e_RTBOOL(m), cs, 0, kTol, nullptr));
        EXPECT_EQ(scene.written, 0);
        EXPECT_TRUE(scene.removed.empty());
    }
    for (double tol : {-1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(obj.AddCurs(loops, add, e_RTBOOL_Sub, cs, 0, tol, nullptr));
        EXPECT_FALSE(obj.BoolCurs(CurPick<double>(0, 0, -1, 0.5), e_RTBOOL_Add, tol, cs, e_PAxis_Front));
        EXPECT_FALSE(obj.TrimCurve(CurPick<double>(0, 0, -1, 0.5), cs, tol));
        EXPECT_EQ(scene.written, 0);
        EXPECT_TRUE(scene.removed.empty());
    }
}

TEST_F(Fixture, AddedOverlappingRectangleGivesOneOutlineOfPiecesSharingTheirEnds) {
    GObj obj(scene);
    Curs loops, add;
    Crossing(obj, loops, add);
    ASSERT_TRUE(obj.AddCurs(loops, add, e_RTBOOL_Add, cs, 0, kTol, nullptr));
    EXPECT_EQ(scene.removed, std::vector<int>{0});
    ASSERT_EQ(scene.written, 2);
    // The two pieces meet on the same two points: one closed outline.
    const Cur& a = *scene.layer.CurAt(1);
    const Cur& b = *scene.layer.CurAt(2);
    const int a0 = a.SegAt(0)->Pnt(0), a1 = a.LastP().pnt;
    const int b0 = b.SegAt(0)->Pnt(0), b1 = b.LastP().pnt;
    EXPECT_NE(a0, a1);
    EXPECT_TRUE((a0 == b1 && a1 == b0) || (a0 == b0 && a1 == b1));
    Curs after;
    scene.Live(after);
    CGroups groups(after, e_PAxis_Front, kTol);
    ASSERT_EQ(groups.groups.Count(), 1);
    ASSERT_EQ(groups.groups[0]->outline.CurCount(), 1);
    EXPECT_NEAR(LoopArea(*groups.groups[0]->outline.CurAt(0), cs), 7, 1e-6);
}

// Two squares sharing a side pass it in either order: the side between
// them goes, a side the new square only shares stays on the outline.
TEST_F(Fixture, SidesSharedWithTheNewShapeStayWhereTheyBoundTheResult) {
    GObj obj(scene);
    // An L: the new square [1,2]x[-1,1] shares the old bar's right side
    // and part of its top.
    Curs loops, add;
    Layer(obj, {Bar02}, loops);
    AddRect(add, cs, 1, -1, 2, 1);
    ASSERT_TRUE(obj.AddCurs(loops, add, e_RTBOOL_Add, cs, 0, kTol, nullptr));
    Curs after;
    scene.Live(after);
    const std::vector<double> a = RegionAreas(after, cs, kTol);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 3, 1e-6);
}

TEST_F(Fixture, IntersectAndCutExportTheCuttersCutPositions) {
    for (e_RTBOOL m : {e_RTBOOL_Int, e_RTBOOL_Cut, e_RTBOOL_Add, e_RTBOOL_Sub}) {
        CurScene sc;
        GObj obj(sc);
        Curs old;
        Rect02(old, cs, 1);
        sc.Put(old);
        ASSERT_TRUE(obj.Alloc(true, false, false, false, false, false));
        Curs loops, add, out;
        Rect13(add, cs, 1);
        VectorArray<V, double> cuts;
        cuts.Add(V(9, 9, 9), 1);
        DynamicArray<int> affected;
        affected.Add(42, 1);
        obj.RT_CURS_bool(out, &affected, loops, add, m, kTol, cs, &cuts);
        // The own curve was cut, never removed.
        ASSERT_EQ(affected.Count(), 1);
        EXPECT_EQ(affected[0], 0);
        EXPECT_EQ(obj.Geom()->curs.CurCount(), 1);
        EXPECT_TRUE(sc.removed.empty());
        if (m == e_RTBOOL_Int || m == e_RTBOOL_Cut) {
            ASSERT_EQ(cuts.Count(), 2);
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(IsNearEach(cuts[i], V(2, 1, 0), 1e-9) || IsNearEach(cuts[i], V(1, 2, 0), 1e-9));
            EXPECT_EQ(out.CurCount(), m == e_RTBOOL_Int ? 4 : 2);
        } else {
            EXPECT_EQ(cuts.Count(), 0);
        }
    }
}

TEST_F(Fixture, PieceCommonToOldAndNewIsWrittenOnce) {
    // A line along the old square's bottom, longer at both ends: its
    // middle equals the old side.
    GObj obj(scene);
    Curs loops, add, out;
    Layer(obj, {Unit}, loops);
    add.AddLine(V(-1, 0, 0), V(2, 0, 0), -1, 1);
    DynamicArray<int> affected;
    obj.RT_CURS_bool(out, &affected, loops, add, e_RTBOOL_Int, kTol, cs, nullptr);
    // Intersect keeps every piece: three of the line, two of the square.
    EXPECT_EQ(out.CurCount(), 5);
    out.ResetCuts();
    Curs regions;
    obj.RT_CURS_bool(regions, &affected, loops, add, e_RTBOOL_Add, kTol, cs, nullptr);
    int alongBottom = 0;
    for (int j = 0; j < regions.CurCount(); ++j) {
        const std::vector<V> p = Samples(*regions.CurAt(j), cs, 4);
        bool onBottom = true;
        for (const V& q : p)
            onBottom = onBottom && std::fabs(q.y) < 1e-9 && q.x > -1e-9 && q.x < 1 + 1e-9;
        alongBottom += onBottom ? 1 : 0;
    }
    EXPECT_EQ(alongBottom, 1);
}

// The square [0, 2]^2 from corner c of its four, anticlockwise or not.
void SquareFrom(Curs& s, const CSys<double>& cs, int c, bool clockwise) {
    const V corners[4] = {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)};
    VectorArray<V, double> pts;
    for (int k = 0; k < 4; ++k) {
        const V& p = corners[(clockwise ? c + 4 - k : c + k) % 4];
        pts.Add(At(cs, p.x, p.y), 4);
    }
    s.AddPolyLine(pts, true, -1, 4);
}

// A circle about (1, 1) of radius 1 whose quarters start at angle a.
void CircleFrom(Curs& s, const CSys<double>& cs, double a) {
    CSys<double> turned = cs;
    turned.I = cs.I * std::cos(a) + cs.J * std::sin(a);
    turned.J = cs.K.Cross(turned.I);
    turned.O = At(cs, 0, 0);
    Curs at;
    AddCircleAt(at, turned, std::cos(a) + std::sin(a), std::cos(a) - std::sin(a), 1);
    Remap<double> remap(*s.PntStore, *at.PntStore, e_RemapMode_Leg);
    s.AddCurEx(remap, *at.CurAt(0), 4);
}

// Fault: adding an outline identical to one in the layer removed the old
// one and wrote nothing (the outline was lost); subtracting wrote it back.
// Identical outlines give one outline on add and none on subtract, whatever
// corner or angle each starts at and whichever way round it runs.
TEST(GObjCurBool, IdenticalOutlinesGiveOneOnAddAndNoneOnSubtract) {
    const CSys<double> cs = Frame(V(1, -2, 3), V(0.2, -0.5, 1));
    constexpr double kTol = 1e-7;
    struct Row {
        const char* name;
        std::function<void(Curs&)> old, add;
        double area;
    };
    const Row rows[] = {
        {"square, same corner", [&](Curs& s) { SquareFrom(s, cs, 0, false); },
         [&](Curs& s) { SquareFrom(s, cs, 0, false); }, 4},
        {"square, other corner", [&](Curs& s) { SquareFrom(s, cs, 0, false); },
         [&](Curs& s) { SquareFrom(s, cs, 2, false); }, 4},
        {"square, other way round", [&](Curs& s) { SquareFrom(s, cs, 1, false); },
         [&](Curs& s) { SquareFrom(s, cs, 3, true); }, 4},
        {"circle, same start", [&](Curs& s) { CircleFrom(s, cs, 0); }, [&](Curs& s) { CircleFrom(s, cs, 0); },
         kPi},
        {"circle, turned start", [&](Curs& s) { CircleFrom(s, cs, 0); },
         [&](Curs& s) { CircleFrom(s, cs, 1.1); }, kPi},
    };
    for (const Row& r : rows)
        for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub}) {
            SCOPED_TRACE(std::string(r.name) + (mode == e_RTBOOL_Add ? ", add" : ", subtract"));
            CurScene scene;
            Curs old, add;
            r.old(old);
            r.add(add);
            ASSERT_TRUE(Combine(scene, old, add, mode, cs, kTol));
            Curs after;
            scene.Live(after);
            if (mode == e_RTBOOL_Sub) {
                EXPECT_EQ(after.CurCount(), 0);
                continue;
            }
            EXPECT_EQ(after.CurCount(), 1);
            if (after.CurCount() != 1)
                continue;
            EXPECT_TRUE(after.CurAt(0)->closed);
            const std::vector<double> a = RegionAreas(after, cs, kTol);
            ASSERT_EQ(a.size(), 1u);
            EXPECT_NEAR(a[0], r.area, 1e-4);
        }
}

TEST_F(Fixture, PickedCurveCombinesWithTheOtherCurvesOfItsPlane) {
    GObj obj(scene);
    Curs old;
    Rect02(old, cs, 1);
    Rect13(old, cs, 1);
    // Off the plane: left alone.
    AddRect(old, Frame(V(0, 0, 5), V(0, 0, 1)), 0, 0, 1, 1);
    scene.Put(old);
    ASSERT_TRUE(obj.Alloc(true, false, false, false, false, false));
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), e_RTBOOL_Off, kTol, cs, e_PAxis_Persp));
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(7, 0, -1, 0.5), e_RTBOOL_Add, kTol, cs, e_PAxis_Persp));
    EXPECT_FALSE(obj.BoolCurs(PolPick<double>(0, 0, 0, -1, 0), e_RTBOOL_Add, kTol, cs, e_PAxis_Persp));
    EXPECT_EQ(scene.writeCalls, 0);
    ASSERT_TRUE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), e_RTBOOL_Add, kTol, cs, e_PAxis_Persp));
    std::vector<int> removed = scene.removed;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<int>{0, 1}));
    EXPECT_EQ(obj.Geom()->curs.CurCount(), 2);
    Curs after;
    scene.Live(after);
    Curs flat;
    after.ExportCursOnCS(flat, cs, kTol);
    const std::vector<double> a = RegionAreas(flat, cs, kTol);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 7, 1e-6);
    EXPECT_EQ(after.CurCount(), flat.CurCount() + 1);
}

TEST_F(Fixture, PickedCurveWithARefusedWriteRemovesNothing) {
    GObj obj(scene);
    Layer(obj, {Rect02, Rect13});
    scene.refuse = true;
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), e_RTBOOL_Sub, kTol, cs, e_PAxis_Front));
    EXPECT_TRUE(scene.removed.empty());
    EXPECT_EQ(obj.Geom()->curs.CurCount(), 2);
}

}  // namespace GObjCurBoolTest
