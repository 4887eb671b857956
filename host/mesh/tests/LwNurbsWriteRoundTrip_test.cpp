#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/surface/grid/GridSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"

namespace LwNurbsWriteRoundTripTest {

using namespace lwwritetest;

namespace {

using Rng = std::mt19937;

double Uni(Rng& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}
int Int(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A clamped vector of n points and degree p on [a, a + len], inner knots
// random (a repeat now and then).
BKnot<double> RandomKnot(Rng& rng, int n, int p, double a, double len) {
    std::vector<double> inner;
    for (int i = 0; i < n - p - 1; ++i)
        inner.push_back(!inner.empty() && Int(rng, 0, 4) == 0 ? inner.back() : Uni(rng, a, a + len));
    std::sort(inner.begin(), inner.end());
    std::vector<double> k(size_t(p + 1), a);
    k.insert(k.end(), inner.begin(), inner.end());
    k.insert(k.end(), size_t(p + 1), a + len);
    return segtest::MakeKnot(p, k);
}

// A curve of 1 to 4 segments (lines, B-splines and rational ones) on knot
// ranges anywhere, each starting at the previous one's end point.
void AddRandomCurve(Model& m, Rng& rng, const V3& at) {
    std::vector<BaseSeg<double>*> segs;
    int prev = NewPnt(m, at);
    for (int s = Int(rng, 1, 4); s > 0; --s) {
        const int kind = Int(rng, 0, 2);
        const int n = kind == 0 ? 2 : Int(rng, 3, 7);
        std::vector<int> idx{prev};
        for (int i = 1; i < n; ++i)
            idx.push_back(NewPnt(m, m.pnts.Pos(prev) + V3(i, Uni(rng, -2, 2), Uni(rng, -2, 2))));
        if (kind == 0) {
            segs.push_back(Line(m, idx[0], idx[1]));
        } else {
            const int p = Int(rng, 1, std::min(3, n - 1));
            const BKnot<double> k = RandomKnot(rng, n, p, Uni(rng, -5, 5), Uni(rng, 0.5, 4));
            std::vector<double> w;
            if (kind == 2)
                for (int i = 0; i < n; ++i)
                    w.push_back(Uni(rng, 0.5, 2));
            segs.push_back(kind == 2 ? static_cast<BaseSeg<double>*>(Seg<NurbsSegment<double>>(m, idx, k, w))
                                     : Seg<BSplineSegment<double>>(m, idx, k));
        }
        prev = idx.back();
    }
    Curve(m, segs);
}

// A grid of 2 to 6 by 2 to 6 points, Bezier kind or rational.
void AddRandomGrid(Model& m, Rng& rng, const V3& at) {
    const int nu = Int(rng, 2, 6), nv = Int(rng, 2, 6);
    const bool rational = Int(rng, 0, 1) == 1;
    std::vector<int> idx;
    std::vector<double> w;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            idx.push_back(NewPnt(m, at + V3(u, v, Uni(rng, -1, 1))));
            w.push_back(rational ? Uni(rng, 0.5, 2) : 1.0);
        }
    const BKnot<double> ku = RandomKnot(rng, nu, Int(rng, 1, std::min(3, nu - 1)), 0, 1);
    const BKnot<double> kv = RandomKnot(rng, nv, Int(rng, 1, std::min(3, nv - 1)), Uni(rng, -3, 3), 2);
    Grid(m, nu, nv, idx, ku, kv, rational ? w : std::vector<double>{});
}

// Corners of a star-shaped loop about c in the plane z = c.z.
std::vector<int> Star(Model& m, Rng& rng, const V3& c, int n, double rLo, double rHi, bool cw) {
    std::vector<int> idx;
    for (int k = 0; k < n; ++k) {
        const double a = (k + Uni(rng, -0.3, 0.3)) * 2 * std::numbers::pi / n * (cw ? -1 : 1);
        const double r = Uni(rng, rLo, rHi);
        idx.push_back(NewPnt(m, c + V3(r * std::cos(a), r * std::sin(a), 0)));
    }
    return idx;
}

// Faces: a triangle, a quad, an island of 5 to 9 corners with 0 to 3
// holes, and a flat surface of lines with a hole.
void AddRandomFaces(Model& m, Rng& rng, const V3& at) {
    Tri(m, NewPnt(m, at), NewPnt(m, at + V3(2, Uni(rng, -1, 1), 0)), NewPnt(m, at + V3(0, 2, 0)));
    Quad4(m, NewPnt(m, at + V3(3, 0, 0)), NewPnt(m, at + V3(5, 0, 0)), NewPnt(m, at + V3(5, 2, 0)),
          NewPnt(m, at + V3(3, Uni(rng, 1.5, 2.5), 0)));
    std::vector<std::vector<int>> loops{Star(m, rng, at + V3(20, 0, 0), Int(rng, 5, 9), 8, 10, false)};
    const std::array<V3, 3> cells = {V3(-3, -3, 0), V3(3, -3, 0), V3(0, 3, 0)};
    for (int h = Int(rng, 0, 3); h > 0; --h)
        loops.push_back(Star(m, rng, at + V3(20, 0, 0) + cells[size_t(h - 1)], Int(rng, 3, 6), 1, 2, true));
    Island(m, loops);
    Flat(m, {Star(m, rng, at + V3(40, 0, 0), Int(rng, 3, 7), 6, 8, false),
             Star(m, rng, at + V3(40, 0, 0), Int(rng, 3, 5), 1, 2, true)});
}

// What must survive a write and a read, as numbers: the kind, the counts
// and, in order, positions, weights and knots taken to 0..1. Islands and
// flat surfaces may start their loops anywhere and turn their holes, so
// their loops count as sorted positions.
using Print = std::vector<double>;

void PutPos(Print& out, const V3& p) {
    out.insert(out.end(), {p.x, p.y, p.z});
}

void PutKnot(Print& out, BKnot<double> k) {
    const int n = k.Count() - k.p - 1;
    if (n > k.p && k[n] > k[k.p])
        k.ScaleParamRange(0.0, 1.0, false);
    out.push_back(k.p);
    out.insert(out.end(), k.data, k.data + k.Count());
}

void PutLoopSet(Print& out, std::vector<std::array<double, 3>> pos) {
    std::sort(pos.begin(), pos.end());
    out.push_back(double(pos.size()));
    for (const auto& p : pos)
        out.insert(out.end(), p.begin(), p.end());
}

Print PrintOf(const Element<double>& e) {
    Print out{double(e.Type())};
    const Points<double>& t = *e.points;
    auto at = [&](int p) { return std::array<double, 3>{t.Pos(p).x, t.Pos(p).y, t.Pos(p).z}; };
    if (const auto* c = dynamic_cast<const BaseCurve<double>*>(&e)) {
        for (int s = 0; s < c->SegCount(); ++s) {
            const BaseSeg<double>& seg = *c->SegAt(s);
            BKnot<double> k;
            seg.CalcKnot(k);
            out.push_back(seg.Count());
            PutKnot(out, k);
            for (int i = 0; i < seg.Count(); ++i) {
                PutPos(out, t.Pos(seg.Pnt(i)));
                out.push_back(seg.Weight(i));
            }
        }
    } else if (const auto* g = dynamic_cast<const GridSurface<double>*>(&e)) {
        out.insert(out.end(), {double(g->CountU()), double(g->CountV())});
        PutKnot(out, g->knotU);
        PutKnot(out, g->knotV);
        for (int u = 0; u < g->CountU(); ++u)
            for (int v = 0; v < g->CountV(); ++v) {
                PutPos(out, t.Pos(g->GridPC(u, v).PntI()));
                out.push_back(g->Weight(GPU{u, v}));
            }
    } else if (e.Type() == e_ElemType_Triangle || e.Type() == e_ElemType_Quad) {
        for (int k = 0; k < e.EdgCount(0); ++k)
            PutPos(out, t.Pos(e.Pnt(PntTopo{e.elemIndex, 0, k, 0})));
    } else {
        // Islands and flat surfaces: the outline, then the holes in order of
        // their sorted positions.
        std::vector<Print> holes;
        for (int l = 0; l < e.IhCount(); ++l) {
            std::vector<std::array<double, 3>> pos;
            for (int k = 0; k < e.EdgCount(l); ++k)
                for (int i = 0; i < e.EdgPntCount(EdgTopo{e.elemIndex, l, k}); ++i)
                    pos.push_back(at(e.Pnt(e.EdgPT(EdgTopo{e.elemIndex, l, k}, i))));
            Print loop;
            PutLoopSet(loop, pos);
            if (l == 0)
                out.insert(out.end(), loop.begin(), loop.end());
            else
                holes.push_back(loop);
        }
        std::sort(holes.begin(), holes.end());
        for (const Print& h : holes)
            out.insert(out.end(), h.begin(), h.end());
    }
    return out;
}

void ExpectSameModel(const Model& a, const Model& b, const char* what) {
    ASSERT_EQ(a.elems.Count(), b.elems.Count()) << what;
    for (int i = 0; i < a.elems.Count(); ++i) {
        const Print pa = PrintOf(*a.elems[i]), pb = PrintOf(*b.elems[i]);
        ASSERT_EQ(pa.size(), pb.size()) << what << " element " << i << " kind " << pa[0];
        for (size_t k = 0; k < pa.size(); ++k)
            ASSERT_NEAR(pa[k], pb[k], 1e-12 * (1 + std::abs(pa[k])))
                << what << " element " << i << " at " << k;
    }
}

}  // namespace

// A layer of random faces, islands with holes, flat surfaces, curves and
// grids written into the host and read back is the model written; read,
// detached, written into another mesh and read again, it is the same again.
TEST(LwNurbsWriteRoundTrip, RandomLayersReadBackAsWritten) {
    Rng rng(10122);
    for (int trial = 0; trial < 12; ++trial) {
        Model m;
        const int n = Int(rng, 1, 4);
        for (int i = 0; i < n; ++i) {
            AddRandomFaces(m, rng, V3(0, 30.0 * i, 0));
            AddRandomCurve(m, rng, V3(60, 30.0 * i, 0));
            AddRandomGrid(m, rng, V3(80, 30.0 * i, 0));
        }
        FakeMeshEdit first;
        first.MakeCurrent();
        ASSERT_EQ(LwNurbs::Write(first.Op(), m), 0) << trial;
        LwNurbs a(first.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        ExpectSameModel(m, a, "written then read");

        // Every element of the read model stands on host points: written
        // again into the same mesh it makes no point.
        const size_t pnts = first.Pnts().size();
        ASSERT_EQ(LwNurbs::Write(first.Op(), a), 0);
        EXPECT_EQ(first.Pnts().size(), pnts);

        a.ClearPlatf();
        FakeMeshEdit second;
        second.MakeCurrent();
        ASSERT_EQ(LwNurbs::Write(second.Op(), a), 0) << trial;
        LwNurbs b(second.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false);
        ExpectSameModel(a, b, "read, written and read");
    }
}

}  // namespace LwNurbsWriteRoundTripTest
