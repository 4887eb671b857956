// Road markings along curves, checked against the curves they came from:
// every dash's ends lie on its curve at the arc lengths the pattern gives,
// every outline is one closed curve of the marking width around its piece,
// on straight, bent, curved and closed curves in planes of several axes.
// Then the double lines, the degenerate inputs, the budget and the write
// order (a refused write removes nothing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/VecNear.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCurScene.h"

namespace GObjRoadLinesTest {

using namespace gobjcurtest;
constexpr double kPi = std::numbers::pi;

// Marking values; the defaults draw dashes of 2 with spaces of 1, 0.2 wide.
struct Marks {
    int mode = 0;
    double space = 0.5;
    int line1 = 1, line2 = 0;
    double width = 0.2, length = 2, dashSpace = 1, dotSpace = 0.5, dashDotSpace = 0.5;
    e_PAxis axis = e_PAxis_Front;
    double tol = 1e-6;
};

// A layer holding the source curves, an object reading them, and the
// outlines one build wrote.
struct Road {
    CurScene es;
    int sources = 0;
    int firstWritten = 0;
    GObj::MarkingCut cut = GObj::MarkingCut::kNone;

    explicit Road(const Curs& src) {
        es.Put(src);
        sources = es.ElemCount();
    }
    bool Build(const Marks& m) {
        GObj obj(es);
        obj.Alloc(f_ObjAlloc_Curs);
        firstWritten = es.layer.CurCount();
        return obj.buildRoadLines(obj.Geom()->curs, m.mode, 0.01, m.space, m.line1, m.line2, m.width,
                                  m.length, m.dashSpace, m.dotSpace, m.dashDotSpace, m.axis, m.tol, &cut);
    }
    std::vector<const Cur*> Outlines() const {
        std::vector<const Cur*> out;
        for (int e = firstWritten; e < es.layer.CurCount(); ++e)
            out.push_back(es.layer.CurAt(e));
        return out;
    }
};

// Dense samples of a curve with the arc length at each.
struct Track {
    std::vector<V> pts;
    std::vector<double> at;
    explicit Track(const Cur& c) {
        for (int j = 0; j < c.SegCount(); ++j) {
            const BaseSeg<double>* s = c.SegAt(j);
            for (int k = 0; k <= 4000; ++k) {
                V p;
                s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * k / 4000);
                at.push_back(pts.empty() ? 0 : at.back() + (p - pts.back()).Length());
                pts.push_back(p);
            }
        }
    }
    // The arc length of the point of the sampled polyline nearest p, and
    // its distance.
    double Where(const V& p, double& dist) const {
        double best = 0;
        dist = 1e300;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const V ab = pts[i + 1] - pts[i];
            const double l2 = ab.Dot(ab);
            const double t = l2 > 0 ? std::clamp((p - pts[i]).Dot(ab) / l2, 0.0, 1.0) : 0;
            const double d = (pts[i] + ab * t - p).Length();
            if (d < dist) {
                dist = d;
                best = at[i] + (at[i + 1] - at[i]) * t;
            }
        }
        return best;
    }
};

// A dash outline (a rectangle): its two short sides' middles, the piece's ends.
void PieceEnds(const Cur& c, V& a, V& b) {
    const std::vector<V> q = Corners(c);
    ASSERT_EQ(q.size(), 4u);
    // The short sides are 0-1 and 2-3, or 1-2 and 3-0.
    if ((q[1] - q[0]).Length() < (q[2] - q[1]).Length()) {
        a = (q[0] + q[1]) * 0.5;
        b = (q[2] + q[3]) * 0.5;
    } else {
        a = (q[1] + q[2]) * 0.5;
        b = (q[3] + q[0]) * 0.5;
    }
}

// The source set: one curve, both colour fields set, moved into cs.
Curs& Coloured(Curs& set, int c, int colour) {
    set.CurAt(c)->sketch = colour;
    set.CurAt(c)->sketchCol = colour;
    return set;
}

// The frame of an axis view's plane, moved off the origin.
CSys<double> PlaneFrame(e_PAxis axis) {
    CSys<double> cs;
    cs.AllocRCSysInLeft(axis);
    cs.O = V(3, -2, 7);
    return cs;
}

V Local(const CSys<double>& cs, const V& p) {
    const V d = p - cs.O;
    return V(d.Dot(cs.I), d.Dot(cs.J), d.Dot(cs.K));
}

// Source shapes in a frame's plane.
enum class Shape { Straight, Bent, Arc, Circle };

Curs& MakeShape(Curs& set, Shape shape, const CSys<double>& cs, double k) {
    int c = -1;
    switch (shape) {
        case Shape::Straight:
            c = set.AddLine(V(0, 0, 0), V(10 * k, 0, 0), 5, 1);
            break;
        case Shape::Bent: {
            // A zigzag with a repeated corner in the middle.
            VectorArray<V, double> pts;
            for (const V& p : {V(0, 0, 0), V(4, 3, 0), V(8, 0, 0), V(8, 0, 0), V(12, 5, 0), V(13, 5, 0)})
                pts.Add(p * k, 6);
            c = set.AddPolyLine(pts, false, 5, 1);
            break;
        }
        case Shape::Arc:
            c = set.AddArc(5 * k, kPi * 0.75, 5, 1);
            break;
        case Shape::Circle:
            c = set.AddCircle(4 * k, 5, 1);
            break;
    }
    set.TransfPointsCsToWorld(cs);
    return Coloured(set, c, 5);
}

TEST(RoadLines, PointAtAnArcLength) {
    Curs set;
    VectorArray<V, double> pts;
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 3, 0), V(7, 3, 0)})
        pts.Add(p, 4);
    const Cur& c = *set.CurAt(set.AddPolyLine(pts, false, -1, 1));
    DynamicArray<double> cum;
    for (double v : {0.0, 2.0, 5.0, 10.0})
        cum.Add(v, 4);
    const struct {
        double s;
        V at;
    } cases[] = {{0, V(0, 0, 0)},  {1, V(1, 0, 0)},  {3.5, V(2, 1.5, 0)}, {7, V(4, 3, 0)},
                 {10, V(7, 3, 0)}, {-4, V(0, 0, 0)}, {25, V(7, 3, 0)}};
    for (const auto& k : cases)
        for (const DynamicArray<double>* lengths : {static_cast<const DynamicArray<double>*>(nullptr),
                                                    static_cast<const DynamicArray<double>*>(&cum)}) {
            SCOPED_TRACE(testing::Message() << k.s << (lengths ? " with" : " without") << " lengths");
            V p(9, 9, 9);
            ASSERT_TRUE(c.CalcLengthPnt(p, k.s, lengths));
            EXPECT_LT((p - k.at).Length(), 1e-9);
        }
    Cur empty(*set.PntStore, -1, -1);
    V p(9, 9, 9);
    EXPECT_FALSE(empty.CalcLengthPnt(p, 1));
    EXPECT_EQ(p.x, 9);
}

// A dashed line of 10 with dashes of 2 and spaces of 1: dashes at 1-3, 4-6,
// 7-9, each a rectangle of the width around its chord, in the source's
// colour; the source is replaced. Dots and dash-dots likewise.
TEST(RoadLines, PatternsStartWithTheirSpace) {
    struct Case {
        const char* name;
        int type;
        std::vector<std::pair<double, double>> pieces;  // along x
    };
    const Case cases[] = {
        {"solid", 0, {{0, 10}}},
        {"dash", 1, {{1, 3}, {4, 6}, {7, 9}}},
        {"dot", 2, {}},
        {"dash-dot", 3, {{0.5, 0.7}, {1.2, 3.2}, {3.7, 3.9}, {4.4, 6.4}, {6.9, 7.1}, {7.6, 9.6}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::pair<double, double>> want = k.pieces;
        if (k.type == 2)
            for (int j = 0; 0.5 + 0.7 * j < 9.8; ++j)
                want.push_back({0.5 + 0.7 * j, 0.7 + 0.7 * j});
        Curs src;
        Coloured(src, src.AddLine(V(0, 0, 0), V(10, 0, 0), 3, 1), 3);
        Road r(src);
        Marks m;
        m.line1 = k.type;
        ASSERT_TRUE(r.Build(m));
        const std::vector<const Cur*> out = r.Outlines();
        ASSERT_EQ(out.size(), want.size());
        std::vector<std::pair<double, double>> got;
        for (const Cur* c : out) {
            EXPECT_TRUE(c->closed);
            EXPECT_EQ(c->sketchCol, 3);
            Box3<double> box;
            box.SetInverted();
            for (const V& q : Corners(*c))
                box.AddPntFast(q);
            EXPECT_NEAR(box.min.y, -0.1, 1e-9);
            EXPECT_NEAR(box.max.y, 0.1, 1e-9);
            got.push_back({box.min.x, box.max.x});
        }
        std::sort(got.begin(), got.end());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
        }
        EXPECT_EQ(r.es.removed, std::vector<int>{0});
    }
}

// Dashes on straight, bent, curved and closed curves, in the planes of three
// axis views, at tiny, plain and huge sizes: one rectangle of the width per
// dash, its ends on the source curve at the arc lengths sd + j (l + sd)
// and l further on, as many as start before L - l.
TEST(RoadLines, DashesLieOnTheirCurveAtThePattern) {
    for (e_PAxis axis : {e_PAxis_Front, e_PAxis_Top, e_PAxis_Right})
        for (Shape shape : {Shape::Straight, Shape::Bent, Shape::Arc, Shape::Circle})
            for (double k : {1e-3, 1.0, 1e4}) {
                SCOPED_TRACE(testing::Message()
                             << "axis " << axis << " shape " << int(shape) << " scale " << k);
                const CSys<double> cs = PlaneFrame(axis);
                Curs src;
                MakeShape(src, shape, cs, k);
                const Track track(*src.CurAt(0));
                const double L = src.CurAt(0)->CalcLength();
                Road r(src);
                Marks m;
                m.width = 0.2 * k;
                m.length = 1.5 * k;
                m.dashSpace = 0.7 * k;
                m.tol = 1e-6 * k;
                m.axis = axis;
                ASSERT_TRUE(r.Build(m));
                int want = 0;
                while (m.dashSpace + want * (m.length + m.dashSpace) < L - m.length)
                    ++want;
                const std::vector<const Cur*> out = r.Outlines();
                ASSERT_EQ(int(out.size()), want);
                std::vector<double> starts;
                const double slack = 1e-5 * k;  // the samples' chords
                for (const Cur* c : out) {
                    ASSERT_TRUE(c->closed);
                    V a, b;
                    PieceEnds(*c, a, b);
                    double da = 0, db = 0;
                    double sa = track.Where(a, da), sb = track.Where(b, db);
                    EXPECT_LT(da, slack);
                    EXPECT_LT(db, slack);
                    if (sa > sb)
                        std::swap(sa, sb);
                    EXPECT_NEAR(sb - sa, m.length, slack);
                    starts.push_back(sa);
                    for (const V& q : Corners(*c))
                        EXPECT_NEAR(Local(cs, q).z, 0, 1e-9 * k);
                    // The chord's rectangle: the width across.
                    const std::vector<V> q = Corners(*c);
                    const double s01 = (q[1] - q[0]).Length(), s12 = (q[2] - q[1]).Length();
                    EXPECT_NEAR(std::min(s01, s12), m.width, 1e-9 * k);
                    EXPECT_NEAR(std::max(s01, s12), (b - a).Length(), 1e-9 * k);
                }
                std::sort(starts.begin(), starts.end());
                for (int j = 0; j < want; ++j)
                    EXPECT_NEAR(starts[j], m.dashSpace + j * (m.length + m.dashSpace), slack) << j;
            }
}

// A solid line follows the curve: the band around an arc, and the ring
// around a circle, bound the width times the length.
TEST(RoadLines, SolidLinesFollowTheCurve) {
    for (Shape shape : {Shape::Arc, Shape::Circle, Shape::Bent}) {
        SCOPED_TRACE(int(shape));
        const CSys<double> cs = PlaneFrame(e_PAxis_Top);
        Curs src;
        MakeShape(src, shape, cs, 1);
        const double L = src.CurAt(0)->CalcLength();
        const std::vector<V> along = Samples(*src.CurAt(0), cs, 256);
        Road r(src);
        Marks m;
        m.line1 = 0;
        m.axis = e_PAxis_Top;
        ASSERT_TRUE(r.Build(m));
        const std::vector<const Cur*> out = r.Outlines();
        ASSERT_EQ(out.size(), shape == Shape::Circle ? 2u : 1u);
        double area = 0;
        for (const Cur* c : out) {
            EXPECT_TRUE(c->closed);
            area += (shape == Shape::Circle && c != out[0] ? -1 : 1) * LoopArea(*c, cs);
            // Every point of the outline lies within half the width of the
            // curve, the bent line's mitred corners a little further.
            for (const V& q : Samples(*c, cs, 64)) {
                double d = 1e300;
                for (size_t i = 0; i + 1 < along.size(); ++i)
                    d = std::min(d, (q - along[i]).Length());
                EXPECT_LT(d, m.width / 2 * (shape == Shape::Bent ? 1.5 : 1.0) + 0.02);
            }
        }
        if (shape == Shape::Circle)
            area = std::abs(area);
        // The bent line's mitred corners add a little.
        EXPECT_NEAR(area, L * m.width, shape == Shape::Bent ? 0.05 : 1e-3);
        EXPECT_EQ(r.es.removed, std::vector<int>{0});
    }
}

// A dash-dot line on an arc: the dots are chords, the dashes follow the
// curve through their middles (a chord would sit its sagitta inside).
TEST(RoadLines, DashDotDashesFollowTheCurve) {
    const CSys<double> cs = PlaneFrame(e_PAxis_Front);
    Curs src;
    Coloured(src, src.AddArc(3, kPi, 4, 1), 4);
    src.TransfPointsCsToWorld(cs);
    const std::vector<V> along = Samples(*src.CurAt(0), cs, 2000);
    Road r(src);
    Marks m;
    m.line1 = 3;
    m.axis = e_PAxis_Front;
    ASSERT_TRUE(r.Build(m));
    // Length 3 pi: periods of 0.2 + 2 + 1 from 0.5 while before 3 pi - 2;
    // the third dash would end past the curve.
    const std::vector<const Cur*> out = r.Outlines();
    ASSERT_EQ(out.size(), 5u);
    int dashes = 0;
    for (const Cur* c : out) {
        EXPECT_TRUE(c->closed);
        EXPECT_EQ(c->sketchCol, 4);
        if (c->IsPolyLine())
            continue;
        double hi = 0;
        for (const V& q : Samples(*c, cs, 200)) {
            double d = 1e300;
            for (const V& p : along)
                d = std::min(d, (q - p).Length());
            hi = std::max(hi, d);
        }
        ++dashes;
        // Half the width from the curve on both sides, the caps inside.
        EXPECT_LT(hi, m.width / 2 + 0.005);
    }
    EXPECT_EQ(dashes, 2);
}

// Double lines: line 1 and line 2 on either side at |space + width| / 2;
// touching at a space of 0; nothing (the source kept) when that is not
// above the tolerance. In single mode line 2 changes nothing.
TEST(RoadLines, DoubleLinesSitEitherSide) {
    struct Case {
        double space;
        int line2;
        double h;  // half spacing, 0: nothing drawn
    };
    for (const Case& k : {Case{0.5, 1, 0.35}, Case{0, 0, 0.1}, Case{-0.2, 0, 0}, Case{-0.8, 2, 0.3}}) {
        SCOPED_TRACE(k.space);
        Curs src;
        Coloured(src, src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1), 2);
        Road r(src);
        Marks m;
        m.mode = 1;
        m.line1 = 0;
        m.line2 = k.line2;
        m.space = k.space;
        ASSERT_TRUE(r.Build(m));
        const std::vector<const Cur*> out = r.Outlines();
        if (k.h == 0) {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(r.es.removed.empty());
            continue;
        }
        // The solid line 1 on one side, line 2's pieces on the other.
        int above = 0, below = 0;
        for (const Cur* c : out) {
            Box3<double> box;
            box.SetInverted();
            for (const V& q : Corners(*c))
                box.AddPntFast(q);
            const double mid = (box.min.y + box.max.y) / 2;
            EXPECT_NEAR(box.max.y - box.min.y, m.width, 1e-9);
            EXPECT_NEAR(std::abs(mid), k.h, 1e-9);
            (mid > 0 ? above : below)++;
        }
        const int line2Pieces = k.line2 == 0 ? 1 : (k.line2 == 1 ? 3 : 14);
        EXPECT_TRUE((above == 1 && below == line2Pieces) || (below == 1 && above == line2Pieces))
            << above << " " << below;
        EXPECT_EQ(r.es.removed, std::vector<int>{0});
    }
    // Two solid lines along a circle: rings at r + h and r - h, each the
    // width wide.
    {
        const CSys<double> cs = PlaneFrame(e_PAxis_Front);
        Curs src;
        MakeShape(src, Shape::Circle, cs, 1);
        Road r(src);
        Marks m;
        m.mode = 1;
        m.line1 = 0;
        m.line2 = 0;
        ASSERT_TRUE(r.Build(m));
        const std::vector<const Cur*> out = r.Outlines();
        ASSERT_EQ(out.size(), 4u);
        std::vector<double> radii;
        for (const Cur* c : out) {
            EXPECT_TRUE(c->closed);
            const std::vector<V> q = Samples(*c, cs, 64);
            double lo = 1e300, hi = 0;
            for (const V& p : q) {
                const double rad = std::hypot(p.x, p.y);
                lo = std::min(lo, rad);
                hi = std::max(hi, rad);
            }
            EXPECT_LT(hi - lo, 1e-3);
            radii.push_back((lo + hi) / 2);
        }
        std::sort(radii.begin(), radii.end());
        const double want[4] = {4 - 0.45, 4 - 0.25, 4 + 0.25, 4 + 0.45};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(radii[i], want[i], 1e-3) << i;
    }
    // Single mode reads line 1 only.
    std::vector<size_t> counts;
    for (int line2 : {0, 1, 3}) {
        Curs src;
        src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1);
        Road r(src);
        Marks m;
        m.line2 = line2;
        ASSERT_TRUE(r.Build(m));
        counts.push_back(r.Outlines().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 3}));
}

// What gives no marking: a curve shorter than a dash and its space, a
// curve of no length (repeated points), patterns whose period is not above
// the tolerance (a zero step would never end). Nothing is written and the
// source stays.
TEST(RoadLines, NothingToMarkKeepsTheSource) {
    struct Case {
        const char* name;
        double length, dashSpace, curve;
        int type;
    };
    const Case cases[] = {
        {"shorter than a period", 2, 1, 2.9, 1},
        {"just a dash and its space", 2, 1, 3, 1},
        {"zero period", 0, 0, 10, 1},
        {"period below the tolerance", 1e-9, 0, 10, 1},
        {"zero dash-dot period", 0, 0, 10, 3},
        {"no length", 2, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs src;
        if (k.curve > 0) {
            src.AddLine(V(0, 0, 0), V(k.curve, 0, 0), 2, 1);
        } else {
            // Three references to one position.
            DynamicArray<int> idx;
            for (int i = 0; i < 3; ++i)
                idx.Add(src.PntStore->AddPoint(V(1, 1, 0), 4), 4);
            Cur* c = src.CurAt(src.AddEmptyCur(2, -1, 1));
            c->AllocPolyLine(idx, false);
        }
        Road r(src);
        Marks m;
        m.line1 = k.type;
        m.length = k.length;
        m.dashSpace = k.dashSpace;
        m.dashDotSpace = k.dashSpace;
        if (k.type == 3)
            m.width = 1e-7;  // with the zero spaces, a period below the tolerance
        m.tol = 1e-6;
        ASSERT_TRUE(r.Build(m));
        EXPECT_TRUE(r.Outlines().empty());
        EXPECT_TRUE(r.es.removed.empty());
    }
}

// Refused values, a refused write and the piece budget: false, nothing
// written, nothing removed.
TEST(RoadLines, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        void (*edit)(Marks&);
    };
    const Case cases[] = {
        {"zero width", [](Marks& m) { m.width = 0; }},
        {"width not a number", [](Marks& m) { m.width = std::nan(""); }},
        {"negative dash", [](Marks& m) { m.length = -1; }},
        {"infinite space", [](Marks& m) { m.dashSpace = INFINITY; }},
        {"mode 2", [](Marks& m) { m.mode = 2; }},
        {"line type 4", [](Marks& m) { m.line1 = 4; }},
        {"double line type -1",
         [](Marks& m) {
             m.mode = 1;
             m.line2 = -1;
         }},
        {"negative tolerance", [](Marks& m) { m.tol = -1; }},
        {"a million dashes",
         [](Marks& m) {
             m.length = 1e-3;
             m.dashSpace = 1e-3;
         }},
        {"dots past the budget in double mode",
         [](Marks& m) {
             m.mode = 1;
             m.line2 = 2;
             m.width = 0.02;
             m.dotSpace = 0.03;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs src;
        src.AddLine(V(0, 0, 0), V(1000, 0, 0), 2, 1);
        Road r(src);
        Marks m;
        k.edit(m);
        EXPECT_FALSE(r.Build(m));
        EXPECT_EQ(r.es.written, 0);
        EXPECT_TRUE(r.es.removed.empty());
    }
    // The budget counts over all curves: each alone would pass.
    {
        Curs src;
        for (int i = 0; i < 30; ++i)
            src.AddLine(V(0, i, 0), V(2000, i, 0), 2, 1);
        Road r(src);
        Marks m;
        m.length = 1;
        m.dashSpace = 1;
        EXPECT_FALSE(r.Build(m));
        EXPECT_EQ(r.es.written, 0);
        EXPECT_TRUE(r.es.removed.empty());
    }
    // A refused write.
    {
        Curs src;
        src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1);
        Road r(src);
        r.es.refuse = true;
        EXPECT_FALSE(r.Build(Marks{}));
        EXPECT_EQ(r.es.writeCalls, 1);
        EXPECT_EQ(r.cut, GObj::MarkingCut::kRefused);
        EXPECT_TRUE(r.es.removed.empty());
    }
    // Without an element set.
    {
        GObj bare;
        Curs src;
        src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1);
        EXPECT_FALSE(bare.buildRoadLines(src, 0, 0, 0, 1, 0, 0.2, 2, 1, 1, 1, e_PAxis_Front, 1e-6));
    }
}

// Only the sources that got a marking go: of a long and a short curve,
// only the long one is replaced.
TEST(RoadLines, OnlyMarkedSourcesAreRemoved) {
    Curs src;
    src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1);
    src.AddLine(V(0, 5, 0), V(2, 5, 0), 2, 1);
    Road r(src);
    ASSERT_TRUE(r.Build(Marks{}));
    EXPECT_EQ(r.Outlines().size(), 3u);
    EXPECT_EQ(r.es.removed, std::vector<int>{0});
}

// A used pattern of no step makes no pieces and says so (the other line
// is still drawn); a budget passed says so; unused patterns tell nothing.
TEST(RoadLines, CutsAreTold) {
    using Cut = GObj::MarkingCut;
    struct Case {
        const char* name;
        void (*edit)(Marks&);
        Cut cut;
        size_t outlines;
    };
    const Case cases[] = {
        {"dashes of no step",
         [](Marks& m) {
             m.length = 0;
             m.dashSpace = 0;
         },
         Cut::kNoStep, 0},
        {"dots of a step below tol",
         [](Marks& m) {
             m.line1 = 2;
             m.width = 1e-7;
             m.dotSpace = 1e-7;
         },
         Cut::kNoStep, 0},
        {"a solid line beside dashes of no step",
         [](Marks& m) {
             m.mode = 1;
             m.line1 = 0;
             m.line2 = 1;
             m.length = 0;
             m.dashSpace = 0;
         },
         Cut::kNoStep, 1},
        {"unused dash values of no step",
         [](Marks& m) {
             m.line1 = 0;
             m.length = 0;
             m.dashSpace = 0;
         },
         Cut::kNone, 1},
        {"dashes past the budget",
         [](Marks& m) {
             m.length = 1e-4;
             m.dashSpace = 1e-4;
         },
         Cut::kTooMany, 0},
        {"dashes that fit", [](Marks&) {}, Cut::kNone, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs src;
        src.AddLine(V(0, 0, 0), V(10, 0, 0), 2, 1);
        Road r(src);
        Marks m;
        k.edit(m);
        r.cut = Cut::kTooMany;
        EXPECT_EQ(r.Build(m), k.cut != Cut::kTooMany);
        EXPECT_EQ(r.cut, k.cut);
        EXPECT_EQ(r.Outlines().size(), k.outlines);
    }
}

}  // namespace GObjRoadLinesTest
