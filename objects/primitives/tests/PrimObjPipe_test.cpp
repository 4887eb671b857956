// The pipe generator against its input: sections of the given size centred
// on the rail (square sides, ring points at the radius), kind marks, caps
// only on open rails, rounded corners on their fillet arcs, a weighted curve
// rail through the curve's own points, NURBS sweeps whose surface points
// keep the radius, and the refusals (sizes, sides, short value lists, the
// point budget) that build nothing. Folded corners and repeated points give
// finite geometry in every mode and form.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "options/OptLeg.h"

namespace PrimObjPipeTest {

using V = Vec3<double>;
using V3Arr = VectorArray<V, double>;

V3Arr Pts(std::initializer_list<V> l) {
    V3Arr a;
    for (const V& p : l)
        a.Add(p, 8);
    return a;
}

DynamicArray<double> Vals(std::initializer_list<double> l) {
    DynamicArray<double> a;
    for (double v : l)
        a.Add(v, 8);
    return a;
}

DynamicArray<double> Ones(int n) {
    DynamicArray<double> a;
    for (int i = 0; i < n; ++i)
        a.Add(1.0, n);
    return a;
}

// One pipe built from its arguments, kept alive together with its result. obj is constructed from
// es, so es must stay declared before it: members are initialised in the order of declaration.
struct Pipe {
    meshtest::NoElems es;
    _PrimObj obj{es};
    st_UV_OPTIONS uv;
    bool made = false;

    // The up vector (0, 0, 1) and the sketch 3, which the tests look for on faces and surfaces,
    // are fixed here. The result goes into made without being asserted, so that refusals can use
    // the same type.
    Pipe(int type, int shape, double size, int sides, int mode, int railDiv, V3Arr pts,
         DynamicArray<double> vals, bool closed) {
        made = obj.AllocPipe(type, shape, size, sides, mode, railDiv, pts, vals, V(0, 0, 1), closed, 3,
                             nullptr, uv, 1e-6);
    }
    // Dereferences the geometry without a check. After a refusal ask Faces() or Surfaces(), which
    // test Geom() first and give 0.
    Polys& M() { return obj.GeomM()->polys; }
    int Faces() { return obj.Geom() ? M().pols.Count() : 0; }
    int Surfaces() { return obj.Geom() ? M().surfs.Count() : 0; }
    // With f below zero this counts the faces marked kind; otherwise it returns the mark of face f
    // and ignores kind. The mark is 1 on a square pipe's sides, 8 on a round one's and -1 on caps.
    int Kind(int f, int kind) {
        int n = 0;
        for (int i = 0; i < M().pols.Count(); ++i)
            n += M().pols[i]->fourth == kind ? 1 : 0;
        return f < 0 ? n : M().pols[f]->fourth;
    }
    // Also true when there is no geometry at all, so a test that needs a body must assert made as
    // well. Patches are sampled at nine parameter pairs; surfaces that are not NSurf, or whose
    // surf is null, are passed over.
    bool AllFinite() {
        if (!obj.Geom())
            return true;
        for (int i = 0; i < M().pnts.Count(); ++i)
            if (!M().pnts.Pos(i).IsFinite())
                return false;
        for (int s = 0; s < M().surfs.Count(); ++s) {
            const auto* n = dynamic_cast<const NSurf*>(M().surfs[s]);
            if (!n || n->surf.IsNull())
                continue;
            for (double u : {0.0, 0.5, 1.0})
                for (double v : {0.0, 0.5, 1.0}) {
                    V p;
                    n->surf->CalcPnt(p, u, v);
                    if (!p.IsFinite())
                        return false;
                }
        }
        return true;
    }
    // The mean of every section's points: the rail point it stands on (the
    // profiles are symmetric about the anchor).
    std::vector<V> Centres(int cols) {
        std::vector<V> c;
        const int n = M().pnts.Count();
        // Points lie section after section, cols to each: with 8 points and cols 4 the sections
        // start at 0 and 4. An incomplete last group is dropped, and the sum relies on a default V
        // being zero.
        for (int r = 0; r + cols <= n; r += cols) {
            V s;
            for (int k = 0; k < cols; ++k)
                s += M().pnts.Pos(r + k);
            c.push_back(s / double(cols));
        }
        return c;
    }
};

// Removes from p - a its part along the line and measures what is left. The line has no ends, so
// ring points that a mitre pushes past a corner still give the radius. a and b must differ, or
// there is no direction to normalise.
double LineDist(const V& p, const V& a, const V& b) {
    V d = b - a;
    d.Normalize();
    const V w = p - a;
    return (w - d * w.Dot(d)).Length();
}

// Two sections of four points give 8 points, and four side quads plus two caps give 6 faces. Sides
// is 4 here, yet the square has one quad to each of its sides.
TEST(PrimObjPipe, SquareAlongTwoPointsIsACappedBoxOfTheWidth) {
    Pipe p(0, 0, 0.1, 4, 0, 4, Pts({V(0, 0, 0), V(0, 0, 3)}), Ones(2), false);
    ASSERT_TRUE(p.made);
    EXPECT_FALSE(p.obj.m_is2d);
    ASSERT_EQ(p.M().pnts.Count(), 8);
    ASSERT_EQ(p.Faces(), 6);
    EXPECT_EQ(p.Kind(-1, 1), 4);
    EXPECT_EQ(p.Kind(-1, -1), 2);
    Box3<double> b;
    p.M().CalcBox(b);
    EXPECT_NEAR(b.max.x - b.min.x, 0.1, 1e-12);
    EXPECT_NEAR(b.max.y - b.min.y, 0.1, 1e-12);
    EXPECT_NEAR(b.max.z - b.min.z, 3.0, 1e-12);
    EXPECT_NEAR(b.max.x + b.min.x, 0.0, 1e-12);
    for (int i = 0; i < p.Faces(); ++i)
        EXPECT_EQ(p.M().pols[i]->sketch, 3);
}

TEST(PrimObjPipe, RoundSectionsHaveTheirRadiusOnStraightAndBentRails) {
    struct Case {
        const char* name;
        V3Arr pts;
        double size;
    };
    const Case cases[] = {
        {"straight", Pts({V(0, 0, 0), V(5, 1, 2)}), 0.4},
        {"bent", Pts({V(0, 0, 0), V(2, 0, 0), V(2, 3, 1), V(-1, 2, 4)}), 0.4},
        {"tiny", Pts({V(0, 0, 0), V(1e-3, 0, 0), V(1e-3, 1e-3, 0)}), 1e-5},
        {"huge", Pts({V(0, 0, 0), V(1e6, 0, 0), V(1e6, 1e6, 0)}), 1e5},
    };
    for (const Case& c : cases) {
        const int n = c.pts.Count();
        Pipe p(0, 1, c.size, 4, 0, 4, c.pts, Ones(n), false);
        ASSERT_TRUE(p.made) << c.name;
        // Sides 4 means 4 to each quarter, 16 points a ring. The bent rail has n = 4: 64 points, 3
        // * 16 = 48 side quads and, with the two caps, 50 faces.
        ASSERT_EQ(p.M().pnts.Count(), 16 * n) << c.name;
        EXPECT_EQ(p.Kind(-1, 8), 16 * (n - 1)) << c.name;
        EXPECT_EQ(p.Faces(), 16 * (n - 1) + 2) << c.name;
        for (int r = 0; r < n; ++r)
            for (int k = 0; k < 16; ++k) {
                const V& q = p.M().pnts.Pos(16 * r + k);
                // A ring at a bend lies on both tubes at once, so it is measured against the
                // segment before it and the one after. The first ring has none before and the last
                // none after. The tolerance grows with the size, which lets one factor serve 1e-5
                // and 1e5.
                if (r > 0) {
                    EXPECT_NEAR(LineDist(q, c.pts[r - 1], c.pts[r]), c.size / 2, 1e-9 * c.size) << c.name;
                }
                if (r + 1 < n) {
                    EXPECT_NEAR(LineDist(q, c.pts[r], c.pts[r + 1]), c.size / 2, 1e-9 * c.size) << c.name;
                }
            }
    }
}

TEST(PrimObjPipe, ClosedRailsHaveNoCapsAndJoinTheFirstSection) {
    const V3Arr sq = Pts({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)});
    Pipe line(0, 0, 0.2, 4, 0, 4, sq, Ones(4), true);
    ASSERT_TRUE(line.made);
    // A fourth segment runs from the last section back to the first: 4 segments of 4 quads, with
    // no repeated closing section among the 16 points.
    EXPECT_EQ(line.Faces(), 4 * 4);
    EXPECT_EQ(line.Kind(-1, -1), 0);
    EXPECT_EQ(line.M().pnts.Count(), 16);
    // Rounded: every corner an arc of radius 1 divided in 4.
    Pipe round(0, 0, 0.2, 4, 2, 4, sq, Vals({1, 1, 1, 1}), true);
    ASSERT_TRUE(round.made);
    EXPECT_EQ(round.Kind(-1, -1), 0);
    // 16 is the count with sharp corners, so more points show that the arcs added sections.
    EXPECT_GT(round.M().pnts.Count(), 16);
    // A closed curve rail: periodic, no caps, every section a full ring.
    Pipe curve(0, 1, 0.2, 2, 1, 3, sq, Vals({1, 2, 0.5, 1}), true);
    ASSERT_TRUE(curve.made);
    EXPECT_EQ(curve.Kind(-1, -1), 0);
    EXPECT_EQ(curve.Kind(-1, 8), curve.M().pnts.Count());  // one quad per point: the rows wrap
    // The NURBS forms close too, without cap surfaces beyond the open one's.
    Pipe open(1, 0, 0.2, 0, 0, 4, sq, Ones(4), false), shut(1, 0, 0.2, 0, 0, 4, sq, Ones(4), true);
    // Sides is 0 in both: the NURBS form builds without them, while a round polygon pipe with 0
    // sides is refused.
    ASSERT_TRUE(open.made && shut.made);
    EXPECT_TRUE(shut.AllFinite());
    EXPECT_GT(shut.Surfaces(), 0);
}

TEST(PrimObjPipe, RoundedCornerSectionsLieOnTheFilletArc) {
    // A right angle at (4, 0, 0) with radius 1: centre (3, 1, 0).
    const V3Arr pts = Pts({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)});
    // In mode 2 the values are radii, one to a point. At a right angle a fillet takes its own
    // radius off each leg, so the first leg runs straight to x = 3 and the second starts at y = 1.
    Pipe p(0, 0, 0.1, 4, 2, 8, pts, Vals({0, 1, 0}), false);
    ASSERT_TRUE(p.made);
    const std::vector<V> c = p.Centres(4);
    ASSERT_GE(c.size(), 10u);
    int onArc = 0;
    for (const V& q : c) {
        const bool first = std::abs(q.y) < 1e-9 && q.x <= 3 + 1e-9;
        const bool second = std::abs(q.x - 4) < 1e-9 && q.y >= 1 - 1e-9;
        // The bounds on x and y pick the quarter between the two tangent points; the distance
        // alone would accept the whole circle.
        const bool arc = std::abs((q - V(3, 1, 0)).Length() - 1) < 1e-9 && q.x >= 3 - 1e-9 && q.y <= 1 + 1e-9;
        EXPECT_TRUE(first || second || arc) << q.x << " " << q.y;
        // An arc cut in 8 has 9 points. The two tangent points lie on the legs as well and are
        // left out, which leaves the 7 asked for below.
        onArc += arc && !first && !second ? 1 : 0;
    }
    EXPECT_GE(onArc, 7);
}

// Fault: a fillet larger than its legs overshot them (radius 5 on legs of
// 2 reached x = -3). Held to its legs as the NURBS fillet rule holds it, the
// rail stays within its points' hull, in both bodies.
TEST(PrimObjPipe, RoundFilletsStayOnTheirLegs) {
    struct Row {
        const char* name;
        V3Arr pts;
        DynamicArray<double> radii;
        bool closed;
    };
    // What the right-angled corners ask of edges of length 2: 5 from each leg in the first row,
    // 1.5 + 1.5 = 3 from the shared edge in the second, 3 + 3 = 6 from every edge in the closed
    // one.
    const Row rows[] = {
        {"radius 5 on legs of 2", Pts({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0)}), Vals({0, 5, 0}), false},
        {"fillets meeting on an edge", Pts({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)}),
         Vals({0, 1.5, 1.5, 0}), false},
        {"closed, every corner too large", Pts({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)}),
         Vals({3, 3, 3, 3}), true},
    };
    constexpr double kWidth = 0.1;
    for (const Row& r : rows)
        for (int type : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << r.name << ", type " << type);
            Pipe p(type, 1, kWidth, 4, 2, 8, r.pts, r.radii, r.closed);
            ASSERT_TRUE(p.made);
            EXPECT_TRUE(p.AllFinite());
            // Half the width, and a little for the mitres where the frozen
            // arcs' pieces turn.
            const double reach = kWidth / 2 * 1.05, lo = -reach, hi = 2 + reach;
            const auto inHull = [&](const V& q) {
                return q.x > lo && q.x < hi && q.y > lo && q.y < hi && std::abs(q.z) < reach;
            };
            // The type stands in the loop condition, so stored points are held to the hull only
            // for the polygon body; the NURBS body is judged by sampling its surfaces below.
            for (int i = 0; type == 0 && i < p.M().pnts.Count(); ++i)
                EXPECT_TRUE(inHull(p.M().pnts.Pos(i))) << p.M().pnts.Pos(i).x << " " << p.M().pnts.Pos(i).y;
            for (int i = 0; i < p.Surfaces(); ++i) {
                const auto* n = dynamic_cast<const NSurf*>(p.M().surfs[i]);
                // A step of 0.125 is exact in binary, so u and v reach 1.0 itself and the far edge
                // of the patch is sampled. A step such as 0.1 would gather rounding error.
                for (double u = 0; n && !n->surf.IsNull() && u <= 1.0; u += 0.125)
                    for (double v = 0; v <= 1.0; v += 0.125) {
                        V q;
                        n->surf->CalcPnt(q, u, v);
                        EXPECT_TRUE(inHull(q)) << q.x << " " << q.y;
                    }
            }
        }
}

// Fault: a rail that folds back, (0, 0), (2, 0), (1, 0), wrote bowtie quads
// at the fold. "Line" and "Round" rails that fold back are refused in both
// bodies; a curve through such control points turns smoothly and is built.
TEST(PrimObjPipe, RailsFoldingBackAreRefused) {
    // The second rail repeats a point before it turns back, and misses an exact reversal by 0.01
    // over a length of 2, so neither a repeated point nor a slight slant may hide the fold. The
    // third folds at its last corner, after a proper right angle.
    const V3Arr folds[] = {
        Pts({V(0, 0, 0), V(2, 0, 0), V(1, 0, 0)}),
        Pts({V(0, 0, 0), V(2, 0, 0), V(2, 0, 0), V(0, 0.01, 0)}),
        Pts({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(1, 0.5, 0)}),
    };
    for (const V3Arr& r : folds)
        for (int type : {0, 1})
            for (int mode : {0, 1, 2}) {
                SCOPED_TRACE(::testing::Message()
                             << r.Count() << " points, type " << type << ", mode " << mode);
                // Four values serve rails of three and four points, since only a list that is too
                // short is refused. Mode 1 reads them as weights, mode 2 as radii.
                Pipe p(type, 0, 0.1, 2, mode, 4, r, Vals({0.2, 0.2, 0.2, 0.2}), false);
                EXPECT_EQ(p.made, mode == 1);
                if (mode != 1) {
                    EXPECT_EQ(p.Faces() + p.Surfaces(), 0);
                }
            }
}

TEST(PrimObjPipe, WeightedCurveRailRunsThroughTheCurvesPoints) {
    const V3Arr pts = Pts({V(0, 0, 0), V(2, 3, 0), V(4, -1, 1), V(6, 2, 0), V(8, 0, 0)});
    const DynamicArray<double> w = Vals({1, 4, 0.3, 2.5, 1});
    Pipe p(0, 1, 0.05, 2, 1, 6, pts, w, false);
    ASSERT_TRUE(p.made);
    Curs ref;
    const int c = ref.AddNCur2(pts, &w, 3, false, -1, 1);
    ASSERT_GE(c, 0);
    std::vector<V> samples;
    const BaseSeg<double>& seg = *ref.CurAt(c)->SegAt(0);
    // Samples this dense let the distance to the nearest one stand for the distance to the curve;
    // the limit of 2e-3 leaves room for the gaps between them.
    for (int i = 0; i <= 20000; ++i) {
        V q;
        seg.CalcPnt(q, i / 20000.0);
        samples.push_back(q);
    }
    const std::vector<V> centres = p.Centres(8);
    ASSERT_GT(centres.size(), 10u);
    for (const V& q : centres) {
        double best = 1e9;
        for (const V& s : samples)
            best = std::min(best, (s - q).Length());
        EXPECT_LT(best, 2e-3);
    }
    // The end sections stand on the end points themselves, so they are held to 1e-9 with no
    // sampling in between.
    EXPECT_NEAR((centres.front() - pts[0]).Length(), 0, 1e-9);
    EXPECT_NEAR((centres.back() - pts[4]).Length(), 0, 1e-9);
}

TEST(PrimObjPipe, NurbsSweepsKeepTheRadiusAndTheirRationalArcs) {
    // A round section along a straight rail: surface points at the radius.
    Pipe p(1, 1, 0.6, 0, 0, 4, Pts({V(0, 0, 0), V(0, 0, 2), V(0, 0, 5)}), Ones(3), false);
    ASSERT_TRUE(p.made);
    EXPECT_EQ(p.Faces(), 0);
    ASSERT_GT(p.Surfaces(), 0);
    int rational = 0, checked = 0;
    for (int s = 0; s < p.Surfaces(); ++s) {
        const auto* n = dynamic_cast<const NSurf*>(p.M().surfs[s]);
        if (!n || n->surf.IsNull())
            continue;
        EXPECT_EQ(n->sketch, 3);
        for (double u = 0; u <= 1.0; u += 0.125)
            for (double v = 0; v <= 1.0; v += 0.125) {
                V q;
                n->surf->CalcPnt(q, u, v);
                const double r = std::hypot(q.x, q.y);
                // Side patches at the radius, caps inside it.
                EXPECT_LE(r, 0.3 + 1e-9);
                // Leaves out z = 0 and z = 5, where the caps lie and r may be anything up to the
                // radius.
                if (q.z > 1e-9 && q.z < 5 - 1e-9) {
                    EXPECT_NEAR(r, 0.3, 1e-9);
                    ++checked;
                }
            }
        // A polynomial patch cannot follow a circle exactly, so a section at the radius needs
        // weights other than 1 among its control points.
        for (int i = 0; i < n->surf->CountU(); ++i)
            for (int j = 0; j < n->surf->CountV(); ++j)
                rational += std::abs(n->surf->net[i][j].Weight() - 1) > 1e-9 ? 1 : 0;
    }
    // Keeps the radius check from passing on no samples at all.
    EXPECT_GT(checked, 50);
    EXPECT_GT(rational, 0);
    EXPECT_TRUE(p.AllFinite());
}

TEST(PrimObjPipe, RefusalsBuildNothing) {
    struct Case {
        const char* name;
        int type, shape;
        double size;
        int sides, mode, railDiv;
        V3Arr pts;
        DynamicArray<double> vals;
    };
    const V3Arr two = Pts({V(0, 0, 0), V(1, 0, 0)});
    const V3Arr three = Pts({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
    // 1 << 29 sides at four points each make 2^31 points a ring, one more than an int holds, and 1
    // << 30 rail divisions of four points make 2^32: the budget has to be tested before int
    // arithmetic can wrap. With 100000 sides it is the product with the rail's sections that
    // counts.
    const Case cases[] = {
        {"size below 1e-5", 0, 0, 9e-6, 4, 0, 4, two, Ones(2)},
        {"size not a number", 0, 0, NAN, 4, 0, 4, two, Ones(2)},
        {"one point", 0, 0, 0.1, 4, 0, 4, Pts({V(0, 0, 0)}), Ones(1)},
        {"no sides", 0, 1, 0.1, 0, 0, 4, two, Ones(2)},
        {"negative sides", 0, 1, 0.1, -3, 0, 4, two, Ones(2)},
        {"sides past the budget", 0, 1, 0.1, 1 << 29, 0, 4, two, Ones(2)},
        {"sides times rail past the budget", 0, 1, 0.1, 100000, 1, 100, three, Ones(3)},
        {"rail divisions past the budget", 0, 0, 0.1, 4, 1, 1 << 30, three, Ones(3)},
        {"nurbs rail divisions past the budget", 1, 0, 0.1, 4, 1, 1 << 30, three, Ones(3)},
        {"short weights", 0, 0, 0.1, 4, 1, 4, three, Ones(2)},
        {"short radii", 0, 0, 0.1, 4, 2, 4, three, Ones(2)},
        {"short radii nurbs", 1, 0, 0.1, 4, 2, 4, three, Ones(2)},
        {"unknown type", 2, 0, 0.1, 4, 0, 4, two, Ones(2)},
        {"unknown shape", 0, 2, 0.1, 4, 0, 4, two, Ones(2)},
        {"unknown mode", 0, 0, 0.1, 4, 3, 4, two, Ones(2)},
        {"point not finite", 0, 0, 0.1, 4, 0, 4, Pts({V(0, 0, 0), V(NAN, 1, 0), V(2, 0, 0)}), Ones(3)},
        {"point not finite nurbs", 1, 0, 0.1, 4, 0, 4, Pts({V(0, 0, 0), V(1, INFINITY, 0), V(2, 0, 0)}),
         Ones(3)},
    };
    for (const Case& c : cases) {
        Pipe p(c.type, c.shape, c.size, c.sides, c.mode, c.railDiv, c.pts, c.vals, false);
        EXPECT_FALSE(p.made) << c.name;
        EXPECT_EQ(p.Faces(), 0) << c.name;
        EXPECT_EQ(p.Surfaces(), 0) << c.name;
    }
    // A line rail reads no values: none are needed.
    Pipe line(0, 0, 0.1, 4, 0, 4, two, DynamicArray<double>(), false);
    EXPECT_TRUE(line.made);
    // The flat flag stays as it was when nothing is built.
    Pipe none(0, 0, 0.0, 4, 0, 4, two, Ones(2), false);
    // So a new object starts with m_is2d true, and the false in the first test comes from the
    // build.
    EXPECT_TRUE(none.obj.m_is2d);
}

TEST(PrimObjPipe, FoldsAndRepeatsStayFiniteInEveryModeAndForm) {
    // A full reversal, a return to within 1e-8 of the start, a point given three times, and a rail
    // of no length, whose direction cannot be found from its points.
    const V3Arr rails[] = {
        Pts({V(0, 0, 0), V(2, 0, 0), V(0, 0, 0)}),
        Pts({V(0, 0, 0), V(2, 0, 0), V(0, 1e-8, 0), V(0, 2, 0)}),
        Pts({V(0, 0, 0), V(1, 0, 0), V(1, 0, 0), V(1, 0, 0), V(1, 1, 0)}),
        Pts({V(1, 1, 1), V(1, 1, 1)}),
    };
    for (const V3Arr& r : rails)
        for (int type : {0, 1})
            for (int mode : {0, 1, 2})
                for (bool closed : {false, true}) {
                    // Whether the pipe is built is not asserted, because the answer depends on the
                    // mode: open line and round rails that fold back are refused, curves are not.
                    // Five values cover the longest rail.
                    Pipe p(type, 1, 0.2, 3, mode, 3, r, Vals({0.5, 0.5, 0.5, 0.5, 0.5}), closed);
                    EXPECT_TRUE(p.AllFinite()) << type << mode << closed << r.Count();
                    if (!p.obj.Geom())
                        continue;
                    Box3<double> b;
                    p.M().CalcBoxPrecise(b);
                    if (p.M().pnts.Count() > 0) {
                        // The rails span at most 2 along an axis, so 10 is generous; a mitre
                        // running off at a fold would pass it.
                        EXPECT_LT((b.max - b.min).Length(), 10.0) << type << mode << closed << r.Count();
                    }
                }
}

TEST(PrimObjPipe, UvsCoverEveryFaceWithStretchModeTwo) {
    meshtest::NoElems es;
    _PrimObj o(es);
    st_UV_OPTIONS uv;
    uv.Active = 1;
    uv.StretchMode = 5;
    V3Arr pts = Pts({V(0, 0, 0), V(3, 0, 0), V(3, 2, 0)});
    DynamicArray<double> vals = Ones(3);
    ASSERT_TRUE(o.AllocPipe(0, 1, 0.5, 2, 0, 4, pts, vals, V(0, 1, 0), false, -1, nullptr, uv, 1e-6));
    // AllocPipe writes to the caller's uv: 5 has become 2.
    EXPECT_EQ(uv.StretchMode, 2);
    Polys& m = o.GeomM()->polys;
    ASSERT_EQ(m.uvMaps.Count(), 1);
    EXPECT_STREQ(m.uvMaps[0]->Name(), "1");
    for (int f = 0; f < m.pols.Count(); ++f) {
        // A map holds one list to a face, with one entry to a corner, so caps are covered as well
        // as sides.
        const DynamicArray<int>* l = m.uvMaps[0]->List(f);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->Count(), m.pols[f]->Count());
        for (int k = 0; k < l->Count(); ++k)
            EXPECT_GE((*l)[k], 0) << f;
    }
}

TEST(PrimObjPipe, UpIsNotReadAndWeightsNotAboveZeroCountAsOne) {
    const V3Arr pts = Pts({V(0, 0, 0), V(2, 3, 0), V(4, -1, 1), V(6, 2, 0)});
    for (int type : {0, 1}) {
        meshtest::NoElems es;
        _PrimObj a(es), b(es);
        st_UV_OPTIONS uv;
        V3Arr pa = pts, pb = pts;
        // Two claims meet in one comparison: 0 and -2 must act as the weight 1, and the up vector
        // must change nothing. If it fails, make the weights or the vectors equal to tell which.
        DynamicArray<double> wa = Vals({1, 0, -2, 1}), wb = Ones(4);
        ASSERT_TRUE(a.AllocPipe(type, 1, 0.2, 3, 1, 5, pa, wa, V(0, 0, 1), false, -1, nullptr, uv, 1e-6));
        ASSERT_TRUE(b.AllocPipe(type, 1, 0.2, 3, 1, 5, pb, wb, V(7, -2, 3), false, -1, nullptr, uv, 1e-6));
        const Polys &ma = a.GeomM()->polys, &mb = b.GeomM()->polys;
        ASSERT_EQ(ma.pnts.Count(), mb.pnts.Count()) << type;
        ASSERT_EQ(ma.surfs.Count(), mb.surfs.Count()) << type;
        for (int i = 0; i < ma.pnts.Count(); ++i)
            EXPECT_NEAR((ma.pnts.Pos(i) - mb.pnts.Pos(i)).Length(), 0.0, 1e-12) << type;
    }
}

TEST(PrimObjPipe, NurbsFilletsThatMeetOnAnEdgeStayFinite) {
    // Radii 1.5 at both right-angled corners of an edge of length 2: the
    // fillets meet at its middle.
    const V3Arr pts = Pts({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)});
    Pipe p(1, 1, 0.1, 0, 2, 4, pts, Vals({0, 1.5, 1.5, 0}), false);
    ASSERT_TRUE(p.made);
    EXPECT_TRUE(p.AllFinite());
    // The surfaces (not their control points) stay within the section's
    // radius of the rail's box.
    for (int i = 0; i < p.Surfaces(); ++i) {
        const auto* n = dynamic_cast<const NSurf*>(p.M().surfs[i]);
        if (!n || n->surf.IsNull())
            continue;
        for (double u = 0; u <= 1.0; u += 0.0625)
            for (double v = 0; v <= 1.0; v += 0.0625) {
                V q;
                n->surf->CalcPnt(q, u, v);
                // 0.05 is half the size of 0.1. Evaluated points are tested because some control
                // points of a circular section lie outside its circle.
                EXPECT_LT(q.x, 2.05 + 1e-9);
                EXPECT_GT(q.y, -0.05 - 1e-9);
                EXPECT_LT(std::abs(q.z), 0.05 + 1e-9);
            }
    }
}

}  // namespace PrimObjPipeTest
