// Conversions between curves, curve groups, faces and flat surfaces, and
// faces cut along polylines: results checked against their inputs (corners
// on the source curves, areas against hand sums), in axis and oblique planes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/spatial/BBtree.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/tests/CursTestUtil.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "objects/gobj/GObj.h"

namespace GObjConvertTest {

using namespace curstest;
using CS = CSys<double>;

constexpr double kFreeze = 0.01;
constexpr double kMerge = 1e-6;

// Frames the shapes are drawn in: the x-y plane and an oblique one.
CS Flat(double scale = 1) {
    return CS(V3(scale, 0, 0), V3(0, scale, 0), V3(0, 0, scale), V3());
}
CS Oblique() {
    const V3 i = V3(1, 0.2, 0.3).Normalized();
    const V3 k = i.Cross(V3(0.1, 1, -0.4)).Normalized();
    return CS(i, k.Cross(i), k, V3(3, -2, 5));
}
V3 W(const CS& cs, const V3& p) {
    V3 out;
    cs.CalcPntIjkToWorld(out, p);
    return out;
}
V3 L(const CS& cs, const V3& p) {
    V3 out;
    cs.CalcPntWorldToIjk(out, p);
    return out;
}
// The plane's view axis: its largest normal component.
e_PAxis AxisOf(const CS& cs) {
    const V3 k = cs.K;
    const double ax = std::fabs(k.x), ay = std::fabs(k.y), az = std::fabs(k.z);
    return az >= ax && az >= ay ? e_PAxis_Back : (ay >= ax ? e_PAxis_Top : e_PAxis_Right);
}

// A rectangle of four lines from (x0, y0) to (x1, y1) in cs.
void AddRect(Curs& s, const CS& cs, double x0, double y0, double x1, double y1) {
    const V3 p[4] = {W(cs, V3(x0, y0, 0)), W(cs, V3(x1, y0, 0)), W(cs, V3(x1, y1, 0)), W(cs, V3(x0, y1, 0))};
    for (int k = 0; k < 4; ++k)
        s.AddLine(p[k], p[(k + 1) % 4], 3, 4);
}
// A circle of radius r about (cx, cy) in cs.
void AddCircle(Curs& s, const CS& cs, double cx, double cy, double r) {
    const int c = s.AddCircle(r, 5, 4);
    ASSERT_GE(c, 0);
    CS at = cs;
    at.O = W(cs, V3(cx, cy, 0));
    s.TransfCurve(at, c);
}

// Distance of p from the segment a-b.
double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 d = b - a;
    const double t = std::clamp((p - a).Dot(d) / d.Dot(d), 0.0, 1.0);
    return (a + d * t - p).Length();
}

// The face's loops in cs's plane coordinates.
std::vector<std::vector<V3>> Loops(const Pol& f, const CS& cs) {
    Container<DynamicArray<int>> loops;
    f.SeparateIh(loops, false, false);
    std::vector<std::vector<V3>> out;
    for (int l = 0; l < loops.Count(); ++l) {
        out.emplace_back();
        for (int k = 0; k < loops[l]->Count(); ++k)
            out.back().push_back(L(cs, f.points->Pos((*loops[l])[k])));
    }
    return out;
}

double Area2d(const std::vector<V3>& loop) {
    double a = 0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const V3& p = loop[k];
        const V3& q = loop[(k + 1) % loop.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

// Corner-triple normal of the face, from the first corner that gives one.
V3 FaceNormal(const Pol& f) {
    for (int i = 0; i < f.Count(); ++i) {
        Pol probe(*f.points, f.corners);
        DynamicArray<int> rot;
        for (int k = 0; k < f.Count(); ++k)
            rot.Add(f.At(i + k), 8);
        probe.AllocPol(rot);
        V3 n;
        if (probe.CalcNorm(n))
            return n;
    }
    return V3();
}

struct Fixture {
    meshtest::NoElems es;
    Curs curs;
    Polys out{es};
};

// ---- groups to faces

class GroupsPolysPlanes : public ::testing::TestWithParam<double> {};

TEST_P(GroupsPolysPlanes, FourLinesOfARectangleGiveOneFaceFacingTheNormal) {
    for (const CS& cs : {Flat(), Oblique()}) {
        Fixture f;
        AddRect(f.curs, cs, 0, 0, 4 * GetParam(), 3 * GetParam());
        CGroups g(f.curs, AxisOf(cs), 1e-10 * GetParam());
        ASSERT_EQ(g.groups.Count(), 1);
        for (const V3& normal : {cs.K, cs.K * -1.0}) {
            Polys out(f.es);
            DynamicArray<int> flags;
            GObj::CONVERT_Groups_Polys(out, g, kFreeze * GetParam(), true, normal, kMerge * GetParam(),
                                       &flags);
            ASSERT_EQ(out.pols.Count(), 1);
            const Pol& face = *out.pols[0];
            ASSERT_EQ(face.Count(), 4);
            EXPECT_GT(FaceNormal(face).Dot(normal), 0.999);
            const auto loops = Loops(face, cs);
            ASSERT_EQ(loops.size(), 1u);
            const double s = GetParam();
            EXPECT_NEAR(Area2d(loops[0]), 12 * s * s, 1e-9 * s * s);
            // Each corner is a corner of the drawn rectangle.
            for (const V3& p : loops[0]) {
                const bool onX = std::fabs(p.x) < 1e-9 * s || std::fabs(p.x - 4 * s) < 1e-9 * s;
                const bool onY = std::fabs(p.y) < 1e-9 * s || std::fabs(p.y - 3 * s) < 1e-9 * s;
                EXPECT_TRUE(onX && onY) << p.x << " " << p.y;
                EXPECT_NEAR(p.z, 0, 1e-9 * s);
            }
            // One flag per vertex of the inner loop and of the outline.
            EXPECT_EQ(flags.Count(), 8);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GroupsPolysPlanes, ::testing::Values(1.0, 1e-3, 1e4));

TEST(GroupsPolys, CircleInARectangleIsAHoleOrAHoleAndADisc) {
    for (const CS& cs : {Flat(), Oblique()}) {
        Fixture f;
        AddRect(f.curs, cs, 0, 0, 10, 10);
        AddCircle(f.curs, cs, 4, 5, 2);
        CGroups g(f.curs, AxisOf(cs), 1e-10);
        ASSERT_EQ(g.groups.Count(), 2);
        const double rect = 100, disc = std::numbers::pi * 4;
        for (const bool removeInner : {true, false}) {
            Polys out(f.es);
            GObj::CONVERT_Groups_Polys(out, g, kFreeze, removeInner, cs.K, kMerge, nullptr);
            ASSERT_EQ(out.pols.Count(), removeInner ? 1 : 2) << removeInner;
            int holed = 0, discs = 0;
            for (int k = 0; k < out.pols.Count(); ++k) {
                const auto loops = Loops(*out.pols[k], cs);
                EXPECT_GT(FaceNormal(*out.pols[k]).Dot(cs.K), 0.999);
                if (loops.size() == 2) {
                    ++holed;
                    EXPECT_NEAR(Area2d(loops[0]) - Area2d(loops[1]), rect - disc, 0.05);
                    // The hole's corners lie on the circle.
                    for (const V3& p : loops[1])
                        EXPECT_NEAR(std::hypot(p.x - 4, p.y - 5), 2, 1e-9);
                } else {
                    ASSERT_EQ(loops.size(), 1u);
                    ++discs;
                    EXPECT_NEAR(Area2d(loops[0]), disc, 0.05);
                    EXPECT_NEAR(out.CalculatePolygonArea(k), disc, 0.05);
                }
            }
            EXPECT_EQ(holed, 1);
            EXPECT_EQ(discs, removeInner ? 0 : 1);
        }
    }
}

TEST(GroupsPolys, NestedRectanglesAlternateWithRemoveInner) {
    // Three nested rectangles: the outer ring, the middle's own region
    // removed, the innermost kept as an island.
    Fixture f;
    AddRect(f.curs, Flat(), 0, 0, 10, 10);
    AddRect(f.curs, Flat(), 2, 2, 8, 8);
    AddRect(f.curs, Flat(), 4, 4, 6, 6);
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    ASSERT_EQ(g.groups.Count(), 3);
    GObj::CONVERT_Groups_Polys(f.out, g, kFreeze, true, V3(0, 0, 1), kMerge, nullptr);
    ASSERT_EQ(f.out.pols.Count(), 2);
    double total = 0;
    for (int k = 0; k < f.out.pols.Count(); ++k)
        total += f.out.CalculatePolygonArea(k);
    EXPECT_NEAR(total, (100 - 36) + 4, 1e-9);
}

// Random circles apart inside a rectangle, in the plane of a random frame:
// one face holed by each, or with remove-inner off the discs beside it; a
// circle in a circle is an island. Areas against the hand sums (frozen
// circles lose at most their sag).
TEST(GroupsPolys, RandomCirclesInARectangleAgainstHandAreas) {
    std::mt19937 rng(54);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 6; ++round) {
        const double scale = std::pow(10.0, -3 + 6 * u(rng));
        const V3 i = V3(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5).Normalized();
        const V3 k = i.Cross(V3(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5)).Normalized();
        const CS cs(i * scale, k.Cross(i) * scale, k * scale, V3(u(rng), u(rng), u(rng)) * scale);
        const CS unit(i, k.Cross(i), k, cs.O);
        Fixture f;
        AddRect(f.curs, cs, 0, 0, 12, 4);
        // Circles in cells of width 3, radius 0.5 to 1.4; every other one
        // holds a smaller one.
        double holes = 0, islands = 0;
        const int n = 1 + round % 4;
        for (int c = 0; c < n; ++c) {
            const double r = 0.5 + 0.9 * u(rng);
            AddCircle(f.curs, cs, 1.5 + 3 * c, 2, r);
            holes += std::numbers::pi * r * r;
            if (c % 2 == 1) {
                AddCircle(f.curs, cs, 1.5 + 3 * c, 2, r / 3);
                islands += std::numbers::pi * r * r / 9;
            }
        }
        CGroups g(f.curs, AxisOf(unit), 1e-10 * scale);
        for (const bool removeInner : {true, false}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " remove-inner " << removeInner);
            Polys out(f.es);
            GObj::CONVERT_Groups_Polys(out, g, 2e-2 * scale, removeInner, unit.K, 1e-7 * scale, nullptr);
            double area = 0;
            int holed = 0;
            for (int p = 0; p < out.pols.Count(); ++p) {
                EXPECT_GT(FaceNormal(*out.pols[p]).Dot(unit.K), 0.999);
                const auto loops = Loops(*out.pols[p], unit);
                double a = Area2d(loops[0]);
                for (size_t l = 1; l < loops.size(); ++l)
                    a -= Area2d(loops[l]);
                area += a / (scale * scale);
                holed += loops.size() > 1 ? 1 : 0;
                for (const auto& loop : loops)
                    for (const V3& q : loop)
                        EXPECT_NEAR(q.z, 0, 1e-9 * scale);
            }
            // Face areas in the frame's units.
            const double sag = 0.03 * (holes + islands);
            if (removeInner) {
                EXPECT_EQ(out.pols.Count(), 1 + n / 2);
                EXPECT_NEAR(area, 48 - holes + islands, sag);
            } else {
                // The rectangle holed by the outer circles, each ring, each island.
                EXPECT_EQ(out.pols.Count(), 1 + n + n / 2);
                EXPECT_NEAR(area, 48, sag);
            }
            EXPECT_GE(holed, 1);
        }
    }
}

TEST(GroupsPolys, TouchingRectanglesGiveTwoFacesAndNoHole) {
    // Two rectangles sharing a side are one group with two inner loops.
    Fixture f;
    AddRect(f.curs, Flat(), 0, 0, 2, 2);
    AddRect(f.curs, Flat(), 2, 0, 5, 2);
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    GObj::CONVERT_Groups_Polys(f.out, g, kFreeze, true, V3(0, 0, 1), kMerge, nullptr);
    ASSERT_EQ(f.out.pols.Count(), 2);
    double total = 0;
    for (int k = 0; k < f.out.pols.Count(); ++k) {
        EXPECT_EQ(Loops(*f.out.pols[k], Flat()).size(), 1u);
        total += f.out.CalculatePolygonArea(k);
    }
    EXPECT_NEAR(total, 10, 1e-9);
}

TEST(GroupsPolys, LoneOpenArcIsOnlyAHoleCandidate) {
    Fixture f;
    const int c = f.curs.AddArc(1.0, std::numbers::pi, 1, 4);
    ASSERT_GE(c, 0);
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    GObj::CONVERT_Groups_Polys(f.out, g, kFreeze, true, V3(0, 0, 1), kMerge, nullptr);
    EXPECT_EQ(f.out.pols.Count(), 0);

    // Inside a rectangle it cuts its half disc out of it.
    Fixture h;
    AddRect(h.curs, Flat(), -3, -3, 3, 3);
    ASSERT_GE(h.curs.AddArc(1.0, std::numbers::pi, 1, 4), 0);
    CGroups g2(h.curs, e_PAxis_Back, 1e-10);
    GObj::CONVERT_Groups_Polys(h.out, g2, kFreeze, true, V3(0, 0, 1), kMerge, nullptr);
    ASSERT_EQ(h.out.pols.Count(), 1);
    EXPECT_NEAR(h.out.CalculatePolygonArea(0), 36 - std::numbers::pi / 2, 0.02);
}

TEST(GroupsPolys, NoGroupsChangeNothing) {
    Fixture f;
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    DynamicArray<int> flags;
    GObj::CONVERT_Groups_Polys(f.out, g, kFreeze, true, V3(0, 0, 1), kMerge, &flags);
    EXPECT_EQ(f.out.pols.Count(), 0);
    EXPECT_EQ(f.out.pnts.Count(), 0);
    EXPECT_EQ(flags.Count(), 0);
}

// ---- polylines to faces

TEST(PolyLinesPolys, VerticesFlagsAndCleanUp) {
    Fixture f;
    // A closed square with segment IDs 1, 2, 4, 8; an open L; a polyline
    // whose points all lie within the merge tolerance; a repeated point.
    const int sq = f.curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 7, 4);
    for (int j = 0; j < 4; ++j)
        f.curs.CurAt(sq)->SegAtM(j)->id = 1 << j;
    f.curs.AddPolyLine(Pts({V3(2, 0, 0), V3(3, 0, 0), V3(3, 1, 0)}), false, 2, 4);
    f.curs.AddPolyLine(Pts({V3(5, 0, 0), V3(5 + 1e-8, 0, 0), V3(5, 1e-8, 0)}), false, 2, 4);
    f.curs.AddPolyLine(Pts({V3(0, 2, 0), V3(1, 2, 0), V3(1, 2, 0), V3(1, 3, 0)}), false, 2, 4);
    DynamicArray<int> flags;
    GObj::CONVERT_PolyLines_Polys(f.out, f.curs, kMerge, &flags);
    ASSERT_EQ(f.out.pols.Count(), 3);
    EXPECT_EQ(f.out.pols[0]->Count(), 4);
    EXPECT_EQ(f.out.pols[0]->sketch, 7);
    EXPECT_EQ(f.out.pols[1]->Count(), 3);
    EXPECT_EQ(f.out.pols[2]->Count(), 3);
    EXPECT_NEAR(f.out.CalculatePolygonArea(0), 1, 1e-12);
    EXPECT_NEAR(f.out.CalculatePolygonArea(1), 0.5, 1e-12);
    // Values for every vertex, the dropped polyline's and the repeated
    // point's included: 4 + 3 + 3 + 4.
    ASSERT_EQ(flags.Count(), 14);
    const int square[4] = {8 | 1, 1 | 2, 2 | 4, 4 | 8};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(flags[k], square[k]) << k;
    for (int k = 4; k < 14; ++k)
        EXPECT_EQ(flags[k], 0) << k;
    // Every corner is a new point at a vertex of its curve.
    for (int k = 0; k < f.out.pols.Count(); ++k)
        for (int c = 0; c < f.out.pols[k]->Count(); ++c)
            EXPECT_EQ(f.out.pnts[f.out.pols[k]->corners[c]].state, e_PntState_New);
}

// ---- groups and curves to flat surfaces

TEST(GroupsNurbs, CircleInARectangleGivesSurfacesWithHoles) {
    for (const CS& cs : {Flat(), Oblique()}) {
        Fixture f;
        AddRect(f.curs, cs, 0, 0, 10, 10);
        AddCircle(f.curs, cs, 4, 5, 2);
        CGroups g(f.curs, AxisOf(cs), 1e-10);
        for (const bool removeInner : {true, false}) {
            for (const V3& normal : {cs.K, cs.K * -1.0}) {
                Polys out(f.es);
                GObj::CONVERT_Groups_Nurbs(out, g, removeInner, normal, 1e-10);
                ASSERT_EQ(out.surfs.Count(), removeInner ? 1 : 2);
                int loops = 0;
                for (int k = 0; k < out.surfs.Count(); ++k) {
                    const auto* s = static_cast<const FSurf*>(out.surfs[k]);
                    ASSERT_TRUE(s->IsFSurf());
                    loops += s->loops.Count();
                    V3 n;
                    ASSERT_TRUE(s->CalcNorm(n));
                    EXPECT_GT(n.Dot(normal), 0.999);
                    // Every control point of the outline lies on the drawn shapes.
                    const NurbsCurve<double>& o = *s->LoopAt(0);
                    for (int j = 0; j < o.SegCount(); ++j)
                        for (int i = 0; i < o.SegAt(j)->Count(); ++i) {
                            V3 p;
                            o.SegAt(j)->CalcPnt(
                                p, o.SegAt(j)->StartT() + (o.SegAt(j)->EndT() - o.SegAt(j)->StartT()) * 0.37);
                            const V3 q = L(cs, p);
                            EXPECT_NEAR(q.z, 0, 1e-9);
                        }
                }
                EXPECT_EQ(loops, 2 + (removeInner ? 0 : 1));
            }
        }
    }
}

TEST(CursNurbs, OnlyClosedCurvesBecomeSurfaces) {
    Fixture f;
    f.curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 2, 4);
    AddCircle(f.curs, Flat(), 5, 5, 1);
    f.curs.AddEmptyCur(1, -1, 4);
    GObj::CONVERT_Curs_Nurbs(f.out, f.curs, 0);
    ASSERT_EQ(f.out.surfs.Count(), 1);
    const auto* s = static_cast<const FSurf*>(f.out.surfs[0]);
    EXPECT_EQ(s->sketch, 5);
    ASSERT_EQ(s->loops.Count(), 1);
    const NurbsCurve<double>& loop = *s->LoopAt(0);
    EXPECT_EQ(loop.SegCount(), f.curs.CurAt(1)->SegCount());
    for (int j = 0; j < loop.SegCount(); ++j) {
        const BaseSeg<double>& a = *loop.SegAt(j);
        for (int i = 0; i < a.Count(); ++i) {
            ASSERT_TRUE(f.out.pnts.IsPnt(a.Pnt(i)));
            EXPECT_TRUE(IsNearEach(CpPos(a, i), CpPos(*f.curs.CurAt(1)->SegAt(j), i), 1e-12));
            EXPECT_NE(a.Weight(i), 0);
        }
        V3 p;
        a.CalcPnt(p, (a.StartT() + a.EndT()) / 2);
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 1, 1e-9);
    }
}

// ---- faces and surfaces to curves

// The join drops a duplicated one-segment curve, so the edge two faces
// share comes out once; every other edge once too.
TEST(PolysCurs, AdjacentSquaresGiveEveryEdgeOnce) {
    Fixture f;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(0, 1, 0)})
        f.out.pnts.AddPoint(p, 8);
    f.out.AddPol(meshtest::Ints({0, 1, 4, 5}), 4);
    f.out.AddPol(meshtest::Ints({1, 2, 3, 4}), 4);
    Curs curs;
    GObj::CONVERT_Polys_Curs(curs, f.out);
    ExpectSoundSet(curs);
    EXPECT_EQ(SegTotal(curs), 7);
    int shared = 0;
    for (int c = 0; c < curs.CurCount(); ++c)
        for (int j = 0; j < curs.CurAt(c)->SegCount(); ++j) {
            const BaseSeg<double>& s = *curs.CurAt(c)->SegAt(j);
            const V3 a = CpPos(s, 0), b = CpPos(s, s.Count() - 1);
            if (std::fabs(a.x - 1) < 1e-12 && std::fabs(b.x - 1) < 1e-12)
                ++shared;
            EXPECT_EQ(curs.CurAt(c)->hostElem, -1);
        }
    EXPECT_EQ(shared, 1);
}

TEST(PolysCurs, HoledFaceAndSurfaceGiveEveryLoop) {
    // The circle-in-rectangle face and the same as a flat surface: the
    // curves lie on the face's loops and the surface's edges.
    Fixture f;
    AddRect(f.curs, Flat(), 0, 0, 10, 10);
    AddCircle(f.curs, Flat(), 4, 5, 2);
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    GObj::CONVERT_Groups_Polys(f.out, g, kFreeze, true, V3(0, 0, 1), kMerge, nullptr);
    ASSERT_EQ(f.out.pols.Count(), 1);
    const int corners = f.out.pols[0]->Count();
    Curs fromFace;
    GObj::CONVERT_Polys_Curs(fromFace, f.out);
    ExpectSoundSet(fromFace);
    // The bridge is no edge: outline 4 and the hole's corners.
    const auto loops = Loops(*f.out.pols[0], Flat());
    EXPECT_EQ(SegTotal(fromFace), int(loops[0].size() + loops[1].size()));
    EXPECT_LT(SegTotal(fromFace), corners);
    EXPECT_EQ(fromFace.CurCount(), 2);
    for (int c = 0; c < fromFace.CurCount(); ++c)
        EXPECT_TRUE(fromFace.CurAt(c)->closed);

    Polys surf(f.es);
    GObj::CONVERT_Groups_Nurbs(surf, g, true, V3(0, 0, 1), 1e-10);
    Curs fromSurf;
    GObj::CONVERT_Polys_Curs(fromSurf, surf);
    ExpectSoundSet(fromSurf);
    EXPECT_EQ(fromSurf.CurCount(), 2);
    for (int c = 0; c < fromSurf.CurCount(); ++c) {
        const Cur& cur = *fromSurf.CurAt(c);
        for (int j = 0; j < cur.SegCount(); ++j) {
            V3 p;
            cur.SegAt(j)->CalcPnt(p, (cur.SegAt(j)->StartT() + cur.SegAt(j)->EndT()) / 2);
            const double onRect =
                std::min({std::fabs(p.x), std::fabs(p.x - 10), std::fabs(p.y), std::fabs(p.y - 10)});
            const double onCircle = std::fabs(std::hypot(p.x - 4, p.y - 5) - 2);
            EXPECT_LT(std::min(onRect, onCircle), 1e-9);
        }
    }
}

// ---- inner loops

TEST(ExportIloops, AppendsEveryGroupsInnerLoops) {
    Fixture f;
    AddRect(f.curs, Flat(), 0, 0, 2, 2);
    AddRect(f.curs, Flat(), 2, 0, 5, 2);
    AddCircle(f.curs, Flat(), 10, 10, 1);
    CGroups g(f.curs, e_PAxis_Back, 1e-10);
    Curs out;
    out.AddLine(V3(-5, -5, 0), V3(-6, -5, 0), 1, 4);
    g.ExportIloops(out);
    EXPECT_EQ(out.CurCount(), 1 + 3);
    ExpectSoundSet(out);
}

// ---- cutting faces along polylines

struct CutScene {
    meshtest::NoElems es;
    CutEdgLeg set{es};
    CutEdgLeg::FaceTree tree;
    Curs lines;

    // The unit square scaled by s in cs.
    void Square(const CS& cs, double s) {
        for (const V3& p : {V3(0, 0, 0), V3(s, 0, 0), V3(s, s, 0), V3(0, s, 0)})
            set.pnts.AddPoint(W(cs, p), 4);
        set.AddPol(meshtest::Ints({0, 1, 2, 3}), 4);
        set.pols[0]->SetBox();
        set.ReAllocEdgesMem();
        tree.AllocVolumesBBtree(set.pols);
    }
};

TEST(CutPolysPolyLines, ALineAcrossASquareCutsItInItsPlaneOnly) {
    for (const double s : {1.0, 1e-3, 1e4}) {
        for (const CS& cs : {Flat(), Oblique()}) {
            const double tol = 1e-6 * s;
            {
                CutScene c;
                c.Square(cs, s);
                c.lines.AddLine(W(cs, V3(-0.5 * s, 0.3 * s, 0)), W(cs, V3(1.5 * s, 0.6 * s, 0)), 1, 4);
                GObj::CUT_Polys_PolyLines(c.set, c.tree, c.lines, tol);
                EXPECT_GE(c.set.EdgCount(), 1) << s;
                // The cut's points lie on the line and on the square's sides.
                for (int e = 0; e < c.set.EdgCount(); ++e)
                    for (const int id : {c.set.edgPnt0[e], c.set.edgPnt1[e]}) {
                        const V3 q = L(cs, c.set.cutPnts[id]);
                        EXPECT_LT(SegDist(q, V3(-0.5 * s, 0.3 * s, 0), V3(1.5 * s, 0.6 * s, 0)), 1e-9 * s);
                    }
            }
            {
                // One end off the plane by ten tolerances: no cut.
                CutScene c;
                c.Square(cs, s);
                c.lines.AddLine(W(cs, V3(-0.5 * s, 0.3 * s, 0)), W(cs, V3(1.5 * s, 0.6 * s, 10 * tol)), 1, 4);
                GObj::CUT_Polys_PolyLines(c.set, c.tree, c.lines, tol);
                EXPECT_EQ(c.set.EdgCount(), 0) << s;
            }
        }
    }
}

TEST(CutPolysPolyLines, AFarCurveAndAnEmptySetCutNothing) {
    CutScene c;
    c.Square(Flat(), 1);
    c.lines.AddLine(V3(5, 5, 0), V3(6, 6, 0), 1, 4);
    c.lines.AddEmptyCur(1, -1, 4);
    GObj::CUT_Polys_PolyLines(c.set, c.tree, c.lines, 1e-6);
    EXPECT_EQ(c.set.EdgCount(), 0);
}

// ---- distance of points from a face's plane

TEST(PolPnt2PolDist, MeasuresFromThePlaneEvenWithAStraightFirstCorner) {
    meshtest::NoElems es;
    Polys s(es);
    const CS cs = Oblique();
    // Corner 0 sits on the straight bottom side.
    for (const V3& p : {V3(1, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(0, 0, 0)})
        s.pnts.AddPoint(W(cs, p), 8);
    s.AddPol(meshtest::Ints({0, 1, 2, 3, 4}), 4);
    double da = -1, db = -1;
    ASSERT_TRUE(s.pols[0]->CalculatePnt2PolDist(da, db, W(cs, V3(5, 5, 0.25)), W(cs, V3(-3, 1, -2))));
    EXPECT_NEAR(da, 0.25, 1e-12);
    EXPECT_NEAR(db, 2, 1e-12);

    // A face without any normal answers false.
    s.AddPol(meshtest::Ints({0, 1, 4}), 4);
    EXPECT_FALSE(s.pols[1]->CalculatePnt2PolDist(da, db, V3(), V3()));
}

}  // namespace GObjConvertTest
