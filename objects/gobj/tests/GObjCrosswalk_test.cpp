// Crossing markings checked against the crossing they were asked for: the
// corners half the width from the centre line along the side directions,
// the bar count and widths fitted to the span, every marking inside the
// crossing (bars of the zebra and the ladder inside the side lines), in
// all six styles as curves and as white faces facing the UCS; then the
// degenerate inputs, the budget and a refused write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/mesh/pol/Pol.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCurScene.h"

namespace GObjCrosswalkTest {

using namespace gobjcurtest;

// A curve layer that also records the faces written (corners, material,
// element index).
class WalkScene : public CurScene {
public:
    struct Face {
        std::vector<V> corners;
        int mat, elem;
    };
    std::vector<Face> faces;

    int WritePolys(Container<Pol>& pols, const PolMaps& /*maps*/, const DynamicArray<int>* list) override {
        ++writeCalls;
        const int n = list ? list->Count() : pols.Count();
        if (refuse)
            return n;
        for (int j = 0; j < n; ++j)
            if (const Pol* f = pols[list ? (*list)[j] : j]) {
                Face face{{}, f->mat, f->elem};
                for (int k = 0; k < f->Count(); ++k)
                    face.corners.push_back(f->CornerPos(k));
                faces.push_back(face);
            }
        return 0;
    }
};

// The operation's values; the defaults: a crossing 10 long and 4 wide
// along x, bars 0.5 with spaces 0.5, side lines 0.3 wide in dashes of 1
// with spaces 0.5.
struct Walk {
    int geom = 0;
    V start{0, 0, 0}, end{10, 0, 0};
    V startDir{0, 0, 0}, endDir{0, 0, 0};
    int mode = 0;
    bool fit = false, align = false;
    double width = 4, barWidth = 0.5, barSpace = 0.5, zebra = 0, sideLength = 1, sideWidth = 0.3,
           sideSpace = 0.5;
    CSys<double> ucs{V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0)};
    int colour = 7;
    double tol = 1e-6;
    GObj::MarkingCut cut = GObj::MarkingCut::kNone;

    bool Build(WalkScene& es) {
        GObj obj(es);
        return obj.buildCrossWalk(geom, start, end, startDir, endDir, mode, fit, align, width, barWidth,
                                  barSpace, zebra, sideLength, sideWidth, sideSpace, ucs, colour, tol, &cut);
    }
};

// The outlines written: curve corners, or face corners.
std::vector<std::vector<V>> Outlines(const WalkScene& es, int geom) {
    std::vector<std::vector<V>> out;
    if (geom == 1) {
        for (const WalkScene::Face& f : es.faces)
            out.push_back(f.corners);
        return out;
    }
    for (int e = 0; e < es.layer.CurCount(); ++e)
        out.push_back(Corners(*es.layer.CurAt(e)));
    return out;
}

// Whether x lies in the convex quad (either winding) seen along k.
bool Inside(const V& x, const std::vector<V>& quad, const V& k, double eps) {
    int pos = 0, neg = 0;
    for (size_t i = 0; i < quad.size(); ++i) {
        const V& a = quad[i];
        const V& b = quad[(i + 1) % quad.size()];
        const V e = b - a;
        const double s = e.Cross(x - a).Dot(k) / std::max(e.Length(), 1e-300);
        pos += s > eps;
        neg += s < -eps;
    }
    return pos == 0 || neg == 0;
}

// The crossing's corners as the operation's rule gives them.
struct Corners {
    V A0, A1, B0, B1, a0, a1, b0, b1;
    Corners(const Walk& w, const V& d3, const V& d4) {
        const V u = (w.end - w.start) * (1 / (w.end - w.start).Length());
        const double k1 = 1 / d3.Cross(u).Length(), k2 = 1 / d4.Cross(u).Length();
        const double h = w.width / 2;
        A0 = w.start - d3 * (h * k1);
        A1 = w.start + d3 * (h * k1);
        B0 = w.end - d4 * (h * k2);
        B1 = w.end + d4 * (h * k2);
        a0 = w.start + d3 * ((w.sideWidth - h) * k1);
        a1 = w.start + d3 * ((h - w.sideWidth) * k1);
        b0 = w.end + d4 * ((w.sideWidth - h) * k2);
        b1 = w.end + d4 * ((h - w.sideWidth) * k2);
    }
    std::vector<V> Outer() const { return {A0, A1, B1, B0}; }
    std::vector<V> Inner() const { return {a0, a1, b1, b0}; }
};

// A crossing along x from the origin, 4 wide, ends square: the outer
// corners at y = +-2, the side directions written back as K x u.
TEST(Crosswalk, SquareEndsLieHalfTheWidthOut) {
    WalkScene es;
    Walk w;
    w.startDir = V(0.3, 1, 0);  // not kept: align is off
    ASSERT_TRUE(w.Build(es));
    const auto out = Outlines(es, 0);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 4u);
    for (const V& p : out[0]) {
        EXPECT_NEAR(std::abs(p.y), 2, 1e-12);
        EXPECT_TRUE(std::abs(p.x) < 1e-12 || std::abs(p.x - 10) < 1e-12);
    }
    EXPECT_EQ(es.layer.CurAt(0)->sketchCol, 7);
    EXPECT_TRUE(es.layer.CurAt(0)->closed);
    EXPECT_LT((w.startDir - V(0, 1, 0)).Length(), 1e-12);
    EXPECT_LT((w.endDir - V(0, 1, 0)).Length(), 1e-12);

    // Up a slope: the ends still square, 2 either side, the directions unit.
    WalkScene es2;
    Walk s;
    s.end = V(10, 0, 3);
    ASSERT_TRUE(s.Build(es2));
    const auto up = Outlines(es2, 0);
    ASSERT_EQ(up.size(), 1u);
    for (const V& p : up[0])
        EXPECT_NEAR(std::abs(p.y), 2, 1e-12);
    EXPECT_LT((s.startDir - V(0, 1, 0)).Length(), 1e-12);
    EXPECT_LT((s.endDir - V(0, 1, 0)).Length(), 1e-12);
}

// Sidewalk directions kept (made unit), the end one reversed when more
// than 90 degrees from the start one; the skewed corners still half the
// width from the centre line.
TEST(Crosswalk, SideDirectionsAgreeAndKeepTheWidth) {
    WalkScene es;
    Walk w;
    w.align = true;
    w.startDir = V(2, 2, 0);
    w.endDir = V(0.5, -3, 0);
    ASSERT_TRUE(w.Build(es));
    EXPECT_LT((w.startDir - V(1, 1, 0) * (1 / std::sqrt(2.0))).Length(), 1e-12);
    const V e = V(-0.5, 3, 0) * (1 / std::sqrt(9.25));
    EXPECT_LT((w.endDir - e).Length(), 1e-12);
    const auto out = Outlines(es, 0);
    ASSERT_EQ(out.size(), 1u);
    for (const V& p : out[0])
        EXPECT_NEAR(std::abs(p.y), 2, 1e-12);
    // Zebra ignores the sidewalks.
    WalkScene es2;
    Walk z = w;
    z.mode = 4;
    z.startDir = V(2, 2, 0);
    z.endDir = V(0.5, -3, 0);
    ASSERT_TRUE(z.Build(es2));
    EXPECT_LT((z.startDir - V(0, 1, 0)).Length(), 1e-12);
    EXPECT_LT((z.endDir - V(0, 1, 0)).Length(), 1e-12);
}

// Continental bars along x: count, first start and width by the length,
// with and without fitting.
TEST(Crosswalk, BarsFitTheSpan) {
    struct Case {
        const char* name;
        double length;
        bool fit;
        int count;
        double bar, first;  // along the crossing
    };
    const Case cases[] = {
        {"whole periods", 10, false, 10, 0.5, 0.25},
        {"no eleventh bar where it would reach past", 10.6, false, 10, 0.5, 0.25},
        {"an eleventh bar where it fits", 10.8, false, 11, 0.5, 0.25},
        {"fitted: ten periods stretched", 10.6, true, 10, 0.53, 0.265},
        {"fitted, shorter than a period: no bars", 0.6, true, 0, 0, 0},
        {"shorter than a period, not fitted: one bar", 0.9, false, 1, 0.5, 0.25},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WalkScene es;
        Walk w;
        w.mode = 2;
        w.fit = k.fit;
        w.end = V(k.length, 0, 0);
        ASSERT_TRUE(w.Build(es));
        auto out = Outlines(es, 0);
        ASSERT_EQ(int(out.size()), k.count);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a[0].x < b[0].x; });
        for (int j = 0; j < k.count; ++j) {
            double lo = 1e300, hi = -1e300;
            for (const V& p : out[j]) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
                EXPECT_NEAR(std::abs(p.y), 2, 1e-12);
            }
            EXPECT_NEAR(hi - lo, k.bar, 1e-12) << j;
            EXPECT_NEAR(lo, k.first + j * 2 * k.bar, 1e-12) << j;
            EXPECT_LE(hi, k.length + 1e-12);
        }
    }
}

// Every style, as curves and as faces, on a skewed crossing in a tilted
// UCS: the count of markings, each inside the crossing (the bars of zebra
// and ladder inside the side lines); curves closed in the colour, faces
// white "CrossWalk" facing the UCS's K, new.
TEST(Crosswalk, SixStylesLieInsideTheCrossing) {
    const V K = V(0.3, -0.4, 1) * (1 / std::sqrt(1.25));
    const V X = V(1, 0, -0.3).Cross(K).Cross(K) * -1.0;  // across K
    const V Xu = X * (1 / X.Length());
    const V Yu = K.Cross(Xu);
    for (int geom = 0; geom < 2; ++geom)
        for (int mode = 0; mode < 6; ++mode)
            for (double zo : {0.0, 1.3, -0.7}) {
                if (zo != 0 && mode != 4)
                    continue;
                SCOPED_TRACE(testing::Message() << "geom " << geom << " mode " << mode << " zebra " << zo);
                WalkScene es;
                Walk w;
                w.geom = geom;
                w.mode = mode;
                w.zebra = zo;
                w.align = true;
                w.ucs = CSys<double>(Xu, Yu, K, V(5, 6, 7));
                w.start = V(5, 6, 7) + Xu * 1.0;
                w.end = w.start + Xu * 9.3;
                w.startDir = Yu + Xu * 0.4;
                w.endDir = Yu * -1.0 + Xu * 0.2;
                ASSERT_TRUE(w.Build(es));
                const Corners c(w, w.startDir, w.endDir);
                const auto out = Outlines(es, geom);
                const double L = 9.3;
                // Bars without fitting: 9 whole periods, a tenth fits.
                const int n = 9 + (0.25 + 9 + 0.5 < L ? 1 : 0);
                const double inner0 = (c.b0 - c.a0).Length(), inner1 = (c.b1 - c.a1).Length();
                const int dashes = int((inner0 + 1) / 1.5) + int((inner1 + 1) / 1.5);
                size_t want = 0;
                switch (mode) {
                    case 0:
                        want = 1;
                        break;
                    case 1:
                        want = 2;
                        break;
                    case 2:
                        want = n;
                        break;
                    case 3:
                        want = dashes;
                        break;
                    case 5:
                        want = n + 2;
                        break;
                }
                if (mode == 4)
                    EXPECT_GE(out.size(), size_t(n + 2));
                else
                    EXPECT_EQ(out.size(), want);
                int barsInside = 0;
                for (const auto& q : out) {
                    ASSERT_GE(q.size(), 3u);
                    bool inner = true;
                    for (const V& p : q) {
                        EXPECT_NEAR((p - w.ucs.O).Dot(K), 0, 1e-9);
                        EXPECT_TRUE(Inside(p, c.Outer(), K, 1e-9)) << p.x << " " << p.y << " " << p.z;
                        inner = inner && Inside(p, c.Inner(), K, 1e-9);
                    }
                    barsInside += inner;
                }
                // All but the two side lines lie between them.
                if (mode == 4 || mode == 5) {
                    EXPECT_EQ(barsInside, int(out.size()) - 2);
                }
                if (geom == 0) {
                    for (int e = 0; e < es.layer.CurCount(); ++e) {
                        EXPECT_TRUE(es.layer.CurAt(e)->closed);
                        EXPECT_EQ(es.layer.CurAt(e)->sketchCol, 7);
                    }
                    continue;
                }
                ASSERT_EQ(es.materials.Count(), 1);
                EXPECT_STREQ(es.materials[0]->Str().GetString(), "CrossWalk");
                EXPECT_EQ(es.materials[0]->m_color.x, 1.0);
                EXPECT_EQ(es.materials[0]->m_color.y, 1.0);
                EXPECT_EQ(es.materials[0]->m_color.z, 1.0);
                for (const WalkScene::Face& f : es.faces) {
                    EXPECT_EQ(f.mat, 0);
                    EXPECT_EQ(f.elem, -1);
                    V nrm;
                    for (size_t i = 0; i < f.corners.size(); ++i)
                        nrm = nrm + f.corners[i].Cross(f.corners[(i + 1) % f.corners.size()]);
                    EXPECT_GT(nrm.Dot(K), 0);
                }
            }
}

// Random crossings (tilted UCS, skewed and opposed sidewalks, sizes from
// tiny to huge, bars wider than the crossing, offsets either way, fitted or
// not): every marking of every style lies inside the crossing, the bars of
// zebra and ladder between the side lines, faces facing the UCS.
TEST(Crosswalk, RandomCrossingsStayInside) {
    std::mt19937 rng(126);
    std::uniform_real_distribution<double> unit(-1, 1), pos(0.05, 1);
    size_t total = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const double k = std::pow(10.0, 4 * unit(rng));
        V K(unit(rng), unit(rng), unit(rng));
        if (K.Length() < 0.1)
            K = V(0, 0, 1);
        K = K * (1 / K.Length());
        const V a = std::fabs(K.x) < 0.9 ? V(1, 0, 0) : V(0, 1, 0);
        const V X = (a - K * a.Dot(K)) * (1 / (a - K * a.Dot(K)).Length());
        const V Y = K.Cross(X);
        const V O = V(unit(rng), unit(rng), unit(rng)) * (100 * k);
        Walk base;
        base.ucs = CSys<double>(X, Y, K, O);
        base.start = O + (X * unit(rng) + Y * unit(rng)) * k;
        const double ang = unit(rng) * 3.14159, len = 20 * pos(rng) * k;
        const V u = X * std::cos(ang) + Y * std::sin(ang);
        base.end = base.start + u * len;
        const V across = K.Cross(u);
        base.startDir = across + u * (0.8 * unit(rng));
        base.endDir = (across + u * (0.8 * unit(rng))) * (trial % 2 ? -1.0 : 1.0);
        base.align = trial % 3 != 0;
        base.fit = trial % 4 < 2;
        base.width = 6 * pos(rng) * k;
        base.sideWidth = base.width * 0.3 * pos(rng);
        base.barWidth = 2 * pos(rng) * k * (trial == 7 ? 40 : 1);
        base.barSpace = 2 * pos(rng) * k;
        base.sideLength = 2 * pos(rng) * k;
        base.sideSpace = pos(rng) * k;
        base.zebra = 3 * unit(rng) * k;
        base.tol = 1e-9 * k;
        for (int geom = 0; geom < 2; ++geom)
            for (int mode = 0; mode < 6; ++mode) {
                SCOPED_TRACE(testing::Message() << "trial " << trial << " geom " << geom << " mode " << mode);
                WalkScene es;
                Walk w = base;
                w.geom = geom;
                w.mode = mode;
                ASSERT_TRUE(w.Build(es));
                const Corners c(w, w.startDir, w.endDir);
                const double eps = 1e-9 * k;
                int between = 0;
                const auto out = Outlines(es, geom);
                total += out.size();
                for (const auto& q : out) {
                    bool inner = true;
                    for (const V& p : q) {
                        EXPECT_NEAR((p - O).Dot(K), (w.start - O).Dot(K), eps * 100);
                        EXPECT_TRUE(Inside(p, c.Outer(), K, eps));
                        inner = inner && Inside(p, c.Inner(), K, eps);
                    }
                    between += inner;
                }
                if (mode == 4 || mode == 5) {
                    EXPECT_GE(out.size(), 2u);
                    EXPECT_EQ(between, int(out.size()) - 2);
                }
                for (const WalkScene::Face& f : es.faces) {
                    V nrm;
                    for (size_t i = 0; i < f.corners.size(); ++i)
                        nrm = nrm + (f.corners[i] - O).Cross(f.corners[(i + 1) % f.corners.size()] - O);
                    EXPECT_GT(nrm.Dot(K), 0);
                }
            }
    }
    // The trials drew plenty.
    EXPECT_GT(total, 2000u);
}

// Zebra bars: straight across without an offset (as many as the ladder's
// rungs, each the bar width); with one, slanted and cut at the end edges.
TEST(Crosswalk, ZebraBarsAreCutAtTheEnds) {
    WalkScene es;
    Walk w;
    w.mode = 4;
    ASSERT_TRUE(w.Build(es));
    auto out = Outlines(es, 0);
    ASSERT_EQ(out.size(), 12u);  // ten bars and the side lines
    int bars = 0;
    for (const auto& q : out) {
        double lo = 1e300, hi = -1e300;
        for (const V& p : q) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        if (hi - lo < 1) {
            EXPECT_NEAR(hi - lo, 0.5, 1e-12);
            ++bars;
        }
    }
    EXPECT_EQ(bars, 10);

    WalkScene es2;
    w.zebra = 2.2;
    ASSERT_TRUE(w.Build(es2));
    out = Outlines(es2, 0);
    // The far ends of the first bars and the near ends of the last ones
    // reach past the ends: cut there, the crossing's whole length covered.
    double covered = 0;
    for (const auto& q : out) {
        double lo = 1e300, hi = -1e300;
        for (const V& p : q) {
            EXPECT_GE(p.x, -1e-12);
            EXPECT_LE(p.x, 10 + 1e-12);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        // Side lines span the whole length.
        if (hi - lo < 9.9) {
            // A bar's area over its height: its width along x.
            double a = 0;
            for (size_t i = 0; i < q.size(); ++i)
                a += q[i].x * q[(i + 1) % q.size()].y - q[(i + 1) % q.size()].x * q[i].y;
            covered += std::abs(a) / 2 / 3.4;
        }
    }
    // The bars cover half of the length between the side lines.
    EXPECT_NEAR(covered, 5, 1e-9);
}

// Nothing to draw: no length, another mode. True, nothing written.
TEST(Crosswalk, NothingToDraw) {
    for (int mode : {2, 6, -1}) {
        WalkScene es;
        Walk w;
        w.mode = mode;
        if (mode == 2)
            w.end = w.start;
        EXPECT_TRUE(w.Build(es));
        EXPECT_EQ(es.writeCalls, 0);
    }
}

// Refused values, the budget and a refused write: false, nothing written.
TEST(Crosswalk, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        void (*edit)(Walk&);
    };
    const Case cases[] = {
        {"geometry type 2", [](Walk& w) { w.geom = 2; }},
        {"negative width", [](Walk& w) { w.width = -1; }},
        {"bar width not a number", [](Walk& w) { w.barWidth = std::nan(""); }},
        {"infinite zebra offset", [](Walk& w) { w.zebra = INFINITY; }},
        {"end not finite", [](Walk& w) { w.end.x = INFINITY; }},
        {"no up axis", [](Walk& w) { w.ucs.K = V(0, 0, 0); }},
        {"crossing along the up axis", [](Walk& w) { w.end = V(0, 0, 10); }},
        {"side along the crossing",
         [](Walk& w) {
             w.align = true;
             w.startDir = V(1, 0, 0);
         }},
        {"negative tolerance for faces",
         [](Walk& w) {
             w.geom = 1;
             w.tol = -1;
         }},
        {"a hundred thousand bars",
         [](Walk& w) {
             w.mode = 2;
             w.barWidth = 5e-5;
             w.barSpace = 5e-5;
         }},
        {"a hundred thousand side dashes",
         [](Walk& w) {
             w.mode = 3;
             w.sideLength = 5e-5;
             w.sideSpace = 5e-5;
         }},
        {"zebra offset of a million periods",
         [](Walk& w) {
             w.mode = 4;
             w.zebra = 1e6;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WalkScene es;
        Walk w;
        w.mode = 2;
        k.edit(w);
        EXPECT_FALSE(w.Build(es));
        EXPECT_EQ(es.writeCalls, 0);
    }
    for (int geom : {0, 1}) {
        WalkScene es;
        es.refuse = true;
        Walk w;
        w.geom = geom;
        w.mode = 5;
        EXPECT_FALSE(w.Build(es));
        EXPECT_GE(es.writeCalls, 1);
        EXPECT_EQ(w.cut, GObj::MarkingCut::kRefused);
    }
    GObj bare;
    V a, b;
    EXPECT_FALSE(bare.buildCrossWalk(0, V(0, 0, 0), V(1, 0, 0), a, b, 0, false, false, 1, 0.5, 0.5, 0, 1, 0.1,
                                     0.5, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()), 1, 0));
}

// Bars or side dashes of no step make none and say so; a budget passed
// says so and writes nothing; styles without them tell nothing.
TEST(Crosswalk, CutsAreTold) {
    using Cut = GObj::MarkingCut;
    struct Case {
        const char* name;
        int mode;
        double bar, barGap, dash, dashGap;
        bool built;
        Cut cut;
    };
    const Case cases[] = {
        {"continental bars of no step", 2, 0, 0, 1, 0.5, true, Cut::kNoStep},
        {"ladder bars of no step, side lines kept", 5, 0, 0, 1, 0.5, true, Cut::kNoStep},
        {"dashes of no step", 3, 0.5, 0.5, 0, 0, true, Cut::kNoStep},
        {"solid ignores the steps", 0, 0, 0, 0, 0, true, Cut::kNone},
        {"continental bars past the budget", 2, 1e-4, 0, 1, 0.5, false, Cut::kTooMany},
        {"side dashes past the budget", 3, 0.5, 0.5, 1e-4, 0, false, Cut::kTooMany},
        {"standard ignores tiny dashes", 1, 1e-9, 0, 1e-9, 0, true, Cut::kNone},
        {"bars that fit", 2, 0.5, 0.5, 1, 0.5, true, Cut::kNone},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WalkScene es;
        Walk w;
        w.mode = k.mode;
        w.barWidth = k.bar;
        w.barSpace = k.barGap;
        w.sideLength = k.dash;
        w.sideSpace = k.dashGap;
        w.cut = Cut::kTooMany;
        EXPECT_EQ(w.Build(es), k.built);
        EXPECT_EQ(w.cut, k.cut);
        if (!k.built) {
            EXPECT_EQ(es.writeCalls, 0);
        }
    }
    // The ladder's side lines stay without bars.
    WalkScene es;
    Walk w;
    w.mode = 5;
    w.barWidth = w.barSpace = 0;
    ASSERT_TRUE(w.Build(es));
    EXPECT_EQ(Outlines(es, 0).size(), 2u);
}

}  // namespace GObjCrosswalkTest
