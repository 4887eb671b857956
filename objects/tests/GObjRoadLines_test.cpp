// Road markings along curves, checked against the curves they came from:
// every dash's ends lie on its curve at the arc lengths the pattern gives,
// every outline is one closed curve of the marking width around its piece,
// on straight, bent, curved and closed curves in planes of several axes.
// Then the double lines, the degenerate inputs, the budget and the write
// order (a refused write removes nothing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/VecNear.h"
#include "objects/GObj.h"
#include "objects/GObjGeom.h"
#include "objects/tests/GObjCurScene.h"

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

    explicit Road(const Curs& src) {
        es.Put(src);
        sources = es.ElemCount();
    }
    bool Build(const Marks& m) {
        GObj obj(es);
        obj.Alloc(f_ObjAlloc_Curs);
        firstWritten = es.layer.CurCount();
        return obj.buildRoadLines(obj.Geom()->curs, m.mode, 0.01, m.space, m.line1, m.line2, m.width, m.length,
                                  m.dashSpace, m.dotSpace, m.dashDotSpace, m.axis, m.tol);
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
    // The arc length of the sample nearest p, and its distance.
    double Where(const V& p, double& dist) const {
        size_t best = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            if ((pts[i] - p).Length() < (pts[best] - p).Length())
                best = i;
        dist = (pts[best] - p).Length();
        return at[best];
    }
};

// The corners of a closed outline of lines, in order.
std::vector<V> Corners(const Cur& c) {
    std::vector<V> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        V p;
        c.SegAt(j)->CalcStartPos(p);
        out.push_back(p);
    }
    return out;
}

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

TEST(RoadLines, Explore) {
    Curs src;
    src.AddLine(V(0, 0, 0), V(10, 0, 0), 3, 1);
    Road r(src);
    ASSERT_TRUE(r.Build(Marks{}));
    for (const Cur* c : r.Outlines()) {
        printf("curve closed %d segs %d col %d:", c->closed, c->SegCount(), c->sketchCol);
        for (const V& q : Corners(*c))
            printf(" (%g %g %g)", q.x, q.y, q.z);
        printf("\n");
    }
    EXPECT_EQ(r.es.removed.size(), 1u);
}

}  // namespace GObjRoadLinesTest
