#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace ArcsTest {

namespace {

using segtest::Cp;

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Chain = Container<Seg>;
using NSeg = NurbsSegment<double>;
using Pts = VectorArray<V3, double>;

const double kCos45 = std::sqrt(0.5);

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

V3 Start(const Seg& s) {
    V3 p;
    s.CalcPnt(p, s.StartT());
    return p;
}
V3 End(const Seg& s) {
    V3 p;
    s.CalcPnt(p, s.EndT());
    return p;
}

// Every sample of the chain at distance r from the origin, consecutive
// pieces joined.
void ExpectOnCircle(const Chain& c, double r, double tol = 1e-12) {
    for (int j = 0; j < c.Count(); ++j) {
        for (int i = 0; i <= 10; ++i) {
            V3 p;
            c[j]->CalcPnt(p, i / 10.0);
            EXPECT_NEAR(p.Length(), r, tol) << j << " " << i;
        }
        if (j > 0)
            ExpectNear(Start(*c[j]), End(*c[j - 1]));
    }
}

Pts MakePts(std::vector<V3> v) {
    Pts p;
    for (const V3& q : v)
        p.Add(q, 4);
    return p;
}

TEST(ArcsTest, SingleArcs) {
    std::unique_ptr<NSeg> a(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    EXPECT_EQ(a->Weight(0), 1.0);
    EXPECT_NEAR(a->Weight(1), 0.70710678, 1e-8);
    EXPECT_EQ(a->Weight(2), 1.0);
    EXPECT_EQ(a->Pnt(1), -1);
    V3 m;
    a->CalcPnt(m, 0.5);
    EXPECT_NEAR(m.Length(), 1.0, 1e-15);

    // Arc corners in each kind: exact arc, cubic Bezier, chord.
    LineSegment<double> l;
    l.AllocArcCorn(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0));
    ExpectNear(End(l), V3(0, 1, 0));
    BSplineSegment<double> b;
    b.AllocArcCorn(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0));
    ASSERT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Degree(), 3);
    EXPECT_EQ(b.closed, 0);
    const double k = 4.0 / 3.0 * std::tan(M_PI / 8);
    ExpectNear(Cp(b, 1), V3(1, k, 0));
    ExpectNear(Cp(b, 2), V3(k, 1, 0));
    V3 p;
    b.CalcPnt(p, 0.5);
    EXPECT_NEAR(p.Length(), 1.0, 3e-4);

    std::unique_ptr<NSeg> t(NSeg::CreateTanLine(V3(1, 2, 3), V3(0, 0, 1), 4.0));
    ExpectNear(End(*t), V3(1, 2, 7));
    EXPECT_EQ(t->Weight(1), 1.0);
    EXPECT_EQ(t->Pnt(0), -1);
}

TEST(ArcsTest, CircleOfFourQuarterArcs) {
    Chain c;
    NSeg::CircleCS(c, 2.0);
    ASSERT_EQ(c.Count(), 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(c[j]->IsNSEG());
        EXPECT_TRUE(c[j]->IsArc(1e-12));
        EXPECT_NEAR(c[j]->Weight(1), kCos45, 1e-15);
    }
    ExpectNear(Start(*c[0]), V3(0, -2, 0));
    ExpectNear(End(*c[0]), V3(2, 0, 0));
    ExpectNear(End(*c[3]), Start(*c[0]));
    ExpectOnCircle(c, 2.0);
    // Anticlockwise.
    V3 q;
    c[0]->CalcPnt(q, 0.5);
    EXPECT_GT(q.x, 0);
    EXPECT_LT(q.y, 0);
}

// Every point of the squeezed circle satisfies the ellipse's equation, the
// quarters join and run from the bottom; a semi-axis of 0 gives nothing.
TEST(ArcsTest, EllipseOfFourSqueezedArcs) {
    const double cases[][2] = {{2.0, 0.5}, {1e-6, 3e-6}, {4e6, 1e6}, {1.0, 1.0}};
    for (const auto& k : cases) {
        Chain c;
        NSeg::EllipseCS(c, k[0], k[1]);
        ASSERT_EQ(c.Count(), 4);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i <= 10; ++i) {
                V3 p;
                c[j]->CalcPnt(p, i / 10.0);
                const double u = p.x / k[0], v = p.y / k[1];
                EXPECT_NEAR(u * u + v * v, 1.0, 1e-12) << j << " " << i;
                EXPECT_EQ(p.z, 0.0);
            }
        ExpectNear(Start(*c[0]), V3(0, -k[1], 0));
        ExpectNear(End(*c[0]), V3(k[0], 0, 0));
    }
    for (const auto& k : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{-1.0, 1.0}}) {
        Chain c;
        NSeg::EllipseCS(c, k.first, k.second);
        EXPECT_EQ(c.Count(), 0);
    }
}

TEST(ArcsTest, ArcsOfAnAngle) {
    struct Case {
        double a;
        int pieces;
    } cases[] = {{4.7, 3}, {M_PI / 2 + 0.001, 2}, {-M_PI / 2, 1}, {M_PI / 2, 1}, {2 * M_PI, 4}, {-5.0, 4}};
    for (const Case& k : cases) {
        Chain c;
        CreateArc(c, e_SegType_Nurbs, 1.0, k.a);
        ASSERT_EQ(c.Count(), k.pieces) << k.a;
        ExpectOnCircle(c, 1.0);
        ExpectNear(Start(*c[0]), V3(1, 0, 0));
        ExpectNear(End(*c[k.pieces - 1]), V3(std::cos(k.a), std::sin(k.a), 0));
        // Pieces of equal angle: the middle weight is the cosine of half.
        for (int j = 0; j < k.pieces; ++j)
            EXPECT_NEAR(c[j]->Weight(1), std::cos(std::abs(k.a) / k.pieces / 2), 1e-12) << k.a;
        // The direction of travel follows the sign of the angle.
        V3 m;
        c[0]->CalcPnt(m, 0.5);
        EXPECT_EQ(m.y > 0, k.a > 0) << k.a;
    }
    Chain none;
    CreateArc(none, e_SegType_Nurbs, 1.0, 0.0);
    CreateArc(none, e_SegType(3), 1.0, 1.0);
    EXPECT_EQ(none.Count(), 0);

    // Cubic pieces: inner control points (4/3) tan(b / 4) r along the
    // tangents at the ends.
    Chain b;
    const double r = 2.5, a = 4.7, piece = a / 3;
    CreateArc(b, e_SegType_BSpline, r, a);
    ASSERT_EQ(b.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        ASSERT_TRUE(b[j]->IsBSEG());
        const double h = 4.0 / 3.0 * std::tan(piece / 4) * r;
        EXPECT_NEAR(Cp(*b[j], 1).Dist(Cp(*b[j], 0)), h, 1e-12);
        EXPECT_NEAR(Cp(*b[j], 2).Dist(Cp(*b[j], 3)), h, 1e-12);
        EXPECT_NEAR((Cp(*b[j], 1) - Cp(*b[j], 0)).Dot(Cp(*b[j], 0)), 0.0, 1e-12);
        ExpectNear(Cp(*b[j], 3), V3(r * std::cos((j + 1) * piece), r * std::sin((j + 1) * piece), 0), 1e-12);
    }
    // Chords.
    Chain l;
    CreateArc(l, e_SegType_Line, 1.0, M_PI);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_TRUE(l[1]->IsLSEG());
    ExpectNear(End(*l[0]), V3(0, 1, 0));
}

TEST(ArcsTest, ArcsBetweenDirections) {
    Chain full;
    NSeg::ArcCS(full, V3(0, 2, 0), V3(0, 1, 0));
    ASSERT_EQ(full.Count(), 4);
    ExpectNear(Start(*full[0]), V3(0, 2, 0));
    ExpectNear(End(*full[3]), V3(0, 2, 0));
    ExpectOnCircle(full, 2.0);
    EXPECT_EQ(full[0]->id, -1);
    EXPECT_EQ(full[0]->flags, 0u);

    Chain q;
    NSeg::ArcCS(q, V3(0, 2, 0), V3(-1, 0, 0));
    ASSERT_EQ(q.Count(), 1);
    ExpectNear(End(*q[0]), V3(-2, 0, 0));
    EXPECT_TRUE(q[0]->IsArc(1e-12));

    // From 300 degrees anticlockwise to 30 degrees: a quarter turn.
    Chain w;
    NSeg::ArcCS(w, V3(std::cos(-M_PI / 3), std::sin(-M_PI / 3), 0),
                V3(std::cos(M_PI / 6), std::sin(M_PI / 6), 0));
    ASSERT_EQ(w.Count(), 1);
    ExpectNear(End(*w[0]), V3(std::cos(M_PI / 6), std::sin(M_PI / 6), 0));

    Chain none;
    NSeg::ArcCS(none, V3(0, 0, 0), V3(1, 0, 0));
    NSeg::ArcCS(none, V3(3e8, 0, 0), V3(0, 1, 0));
    EXPECT_EQ(none.Count(), 0);
}

TEST(ArcsTest, SquaresAndPolylines) {
    Chain s;
    RectCS(s, 4.0);
    ASSERT_EQ(s.Count(), 4);
    const V3 corners[4] = {V3(-2, -2, 0), V3(2, -2, 0), V3(2, 2, 0), V3(-2, 2, 0)};
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(s[j]->IsLSEG());
        ExpectNear(Cp(*s[j], 0), corners[j], 0);
        ExpectNear(Cp(*s[j], 1), corners[(j + 1) % 4], 0);
    }

    Chain p;
    const Pts three = MakePts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    PolyLine(p, three, true);
    ASSERT_EQ(p.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(p[j]->id, j);
        ExpectNear(Cp(*p[j], 0), three[j], 0);
        ExpectNear(Cp(*p[j], 1), three[(j + 1) % 3], 0);
    }
    // Appended to a chain that holds segments: ids are chain positions.
    PolyLine(p, three, false);
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(p[3]->id, 3);
    EXPECT_EQ(p[4]->id, 4);
    PolyLine(p, MakePts({V3(1, 1, 1)}), true);
    EXPECT_EQ(p.Count(), 5);
}

TEST(ArcsTest, PipesRoundTheirCorners) {
    DynamicArray<double> R;
    for (double r : {0.0, 2.0, 0.0})
        R.Add(r, 4);
    Chain c;
    NSeg::Pipe(c, MakePts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}), R, false, 1e-6);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c[0]->Count(), 2);
    ExpectNear(Start(*c[0]), V3(0, 0, 0));
    ExpectNear(End(*c[0]), V3(8, 0, 0), 1e-12);
    ASSERT_TRUE(c[1]->IsArc(1e-12));
    ExpectNear(Cp(*c[1], 1), V3(10, 0, 0));
    ExpectNear(End(*c[1]), V3(10, 2, 0), 1e-12);
    EXPECT_NEAR(c[1]->Weight(1), kCos45, 1e-12);
    ExpectNear(Start(*c[2]), V3(10, 2, 0), 1e-12);
    ExpectNear(End(*c[2]), V3(10, 10, 0));

    // A closed square: a straight piece and an arc per corner; the last
    // arc joins the final piece to the first.
    DynamicArray<double> R4;
    for (int i = 0; i < 4; ++i)
        R4.Add(1.0, 4);
    Chain sq;
    NSeg::Pipe(sq, MakePts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}), R4, true, 1e-6);
    ASSERT_EQ(sq.Count(), 8);
    for (int j = 0; j < 8; ++j)
        ExpectNear(Start(*sq[(j + 1) % 8]), End(*sq[j]), 1e-12);
    ExpectNear(Start(*sq[0]), V3(1, 0, 0), 1e-12);

    // Set-backs longer than a piece: no line there, the arcs meet at the
    // point dividing it in the ratio of the set-backs.
    DynamicArray<double> Rb;
    for (double r : {0.0, 3.0, 1.0, 0.0})
        Rb.Add(r, 4);
    Chain o;
    NSeg::Pipe(o, MakePts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 2, 0), V3(0, 2, 0)}), Rb, false, 1e-6);
    ASSERT_EQ(o.Count(), 4);  // line, arc, arc, line
    EXPECT_TRUE(o[1]->IsNSEG() && o[1]->Count() == 3);
    EXPECT_TRUE(o[2]->IsNSEG() && o[2]->Count() == 3);
    ExpectNear(End(*o[1]), V3(10, 1.5, 0), 1e-12);
    ExpectNear(Start(*o[2]), V3(10, 1.5, 0), 1e-12);

    // A point on its neighbour gives no set-back rather than an unbounded
    // one.
    DynamicArray<double> Rz;
    for (double r : {0.0, 1.0, 0.0})
        Rz.Add(r, 4);
    Chain z;
    NSeg::Pipe(z, MakePts({V3(0, 0, 0), V3(0, 0, 0), V3(5, 0, 0)}), Rz, false, 1e-6);
    for (int j = 0; j < z.Count(); ++j)
        EXPECT_FALSE(z[j]->IsNaN());
}

TEST(ArcsTest, RailFrames) {
    Chain one;
    one += new NSeg(V3(0, 0, 0), V3(5, 0, 0));
    Container<DynamicArray<CSys<double>>> frames;
    NSeg::CreateRail_legacy(frames, one, false, V3(0, 0, 1), V3(0, 1, 0), false, 0);
    ASSERT_EQ(frames.Count(), 1);
    ASSERT_EQ(frames[0]->Count(), 2);
    const CSys<double>& f0 = (*frames[0])[0];
    const CSys<double>& f1 = (*frames[0])[1];
    ExpectNear(f0.O, V3(0, 0, 0));
    ExpectNear(f1.O, V3(5, 0, 0));
    ExpectNear(f0.K, V3(-1, 0, 0));
    ExpectNear(f1.K, V3(-1, 0, 0));
    // Orthonormal and the same orientation along a straight run.
    EXPECT_NEAR(f0.I.Length(), 1.0, 1e-12);
    EXPECT_NEAR(f0.I.Dot(f0.K), 0.0, 1e-12);
    EXPECT_NEAR(f0.J.Dot(f0.K), 0.0, 1e-12);
    ExpectNear(f1.I, f0.I, 1e-12);
    ExpectNear(f1.J, f0.J, 1e-12);

    // Upright: J is the up vector, K the tangent across it.
    Chain up;
    up += new NSeg(V3(0, 0, 0), V3(3, 0, 4));
    Container<DynamicArray<CSys<double>>> fu;
    NSeg::CreateRail_legacy(fu, up, false, V3(0, 0, 1), V3(0, 1, 0), true, 0);
    const CSys<double>& u0 = (*fu[0])[0];
    ExpectNear(u0.J, V3(0, 0, 1));
    ExpectNear(u0.K, V3(-1, 0, 0), 1e-12);

    // A corner: both frames at the joint share one mitred frame.
    Chain l;
    l += new NSeg(V3(0, 0, 0), V3(5, 0, 0));
    l += new NSeg(V3(5, 0, 0), V3(5, 5, 0));
    Container<DynamicArray<CSys<double>>> fl;
    NSeg::CreateRail_legacy(fl, l, false, V3(0, 0, 1), V3(0, 1, 0), false, 0);
    ASSERT_EQ(fl.Count(), 2);
    const CSys<double>& L = (*fl[0])[1];
    const CSys<double>& N = (*fl[1])[0];
    ExpectNear(L.K, N.K);
    ExpectNear(L.I, N.I);
    EXPECT_NEAR(L.K.Length(), std::sqrt(2.0), 1e-12);  // mitre of a right angle

    Container<DynamicArray<CSys<double>>> fe;
    Chain empty;
    NSeg::CreateRail_legacy(fe, empty, false, V3(0, 0, 1), V3(0, 1, 0), false, 0);
    EXPECT_EQ(fe.Count(), 0);
}

}  // namespace

// Guards the reading of radii past the end of a short list: a pipe needs a
// radius for every point and is refused, appending nothing, without one.
TEST(ArcsTest, PipeWithFewerRadiiThanPointsIsRefused) {
    DynamicArray<double> R;
    for (double r : {0.0, 2.0})
        R.Add(r, 4);
    for (bool closed : {false, true}) {
        Chain c;
        NSeg::Pipe(c, MakePts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}), R, closed, 1e-6);
        EXPECT_EQ(c.Count(), 0);
    }
}

}  // namespace ArcsTest
