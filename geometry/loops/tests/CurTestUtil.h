#pragma once
// Sketch curves for the curve tests: polylines and circles on table points,
// dense samples and brute-force distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"

namespace curtest {

using V3 = Vec3<double>;
using CurP = std::unique_ptr<Cur>;

inline void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Lines through new table points at the positions, back to the first when
// closed.
inline CurP Poly(Points<double>& table, const std::vector<V3>& pos, bool closed, int colour = 3,
                 int elem = 7) {
    const int first = table.Count();
    for (const V3& p : pos)
        table.AddPoint(p, 8);
    const int n = int(pos.size());
    CurP c(new Cur(table, colour, elem));
    for (int i = 0; i + 1 < n; ++i)
        c->AddLineSeg(first + i, first + i + 1, 8);
    if (closed)
        c->AddLineSeg(first + n - 1, first, 8);
    c->SetSegId123(0);
    return c;
}

// Four quarter arcs of radius r about centre in the x-y plane, on table
// points, closed.
inline CurP Circle(Points<double>& table, const V3& centre, double r, int colour = 3) {
    Container<BaseSeg<double>> chain;
    NurbsSegment<double>::CircleCS(chain, r);
    for (int j = 0; j < chain.Count(); ++j)
        chain[j]->MoveCpBB(centre);
    BaseSeg<double>::RefreshNoPntCur(table, chain, true);
    CurP c(new Cur(table, colour, -1));
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<double>* s = chain.items[j];
        chain.items[j] = nullptr;
        s->RefreshBox();
        c->MoveSegBB(s, 4);
    }
    c->RefreshClosed();
    c->SetSegId123(0);
    return c;
}

// per + 1 samples of every segment.
inline std::vector<V3> Samples(const BaseCurve<double>& c, int per) {
    std::vector<V3> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        if (!s)
            continue;
        for (int i = 0; i <= per; ++i) {
            V3 p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / per);
            out.push_back(p);
        }
    }
    return out;
}

// Distance of p from segment a-b.
inline double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 d = b - a;
    const double l = d.Dot(d);
    double t = l > 0 ? (p - a).Dot(d) / l : 0;
    t = std::clamp(t, 0.0, 1.0);
    return (p - (a + d * t)).Length();
}

// Distance of p from the closed polygon through pts.
inline double PolyDist(const V3& p, const std::vector<V3>& pts) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < pts.size(); ++i)
        best = std::min(best, SegDist(p, pts[i], pts[(i + 1) % pts.size()]));
    return best;
}

inline V3 Start(const BaseSeg<double>& s) {
    V3 p;
    s.CalcStartPos(p);
    return p;
}
inline V3 End(const BaseSeg<double>& s) {
    V3 p;
    s.CalcEndPos(p);
    return p;
}

}  // namespace curtest
