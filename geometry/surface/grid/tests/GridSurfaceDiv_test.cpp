// Division of grid surfaces at divided edges: the pieces cover the source
// and tile its parameter domain, neighbouring pieces share the points of
// their inner edges, new points come from the operation's counter; bad
// count lists are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/grid/GridSurfaceDiv.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfSecantFoot.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace GridSurfaceDivTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Grid = GridSurface<double>;
using Elems = Container<Element<double>>;

DynamicArray<unsigned> Counts(std::vector<unsigned> c) {
    DynamicArray<unsigned> out;
    for (unsigned x : c)
        out.Add(x, 4);
    return out;
}

// Every control point of the net on a store point of its own.
void AddStorePoints(Sur& s, Points<double>& pts) {
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            PntPw4<double>& r = s.NetM()[u][v];
            r.pnt = pts.AddPoint(r.CalcCp(), s.CountU() * s.CountV());
            r.state = -1;
        }
    s.RefreshBox();
}

// A bicubic Bezier patch whose net is a separable sum (x of u, y of v, z
// of both): opposite edges have the same arc-length parametrisation, so
// the cut lines are iso curves and the pieces are exact crops.
void MakeSeparable(Sur& s, Points<double>& pts, int nu, int nv) {
    s.KnotUM().AllocDefKnot(3, false, nu);
    s.KnotVM().AllocDefKnot(3, false, nv);
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const double x = u + 0.3 * (u % 2), y = v + 0.2 * ((v * 7) % 3);
            const double z = 0.6 * std::sin(1.3 * u) + 0.4 * std::cos(0.9 * v);
            s.NetM()[u][v].pw = Vec4<double>(x, y, z, 1.0);
        }
    AddStorePoints(s, pts);
}

// A random net over a bent sheet: rows and columns a unit apart, jittered,
// random clamped knots, weights when rational.
void MakeRandom(Sur& s, Points<double>& pts, std::mt19937& g, int p, int q, bool rational) {
    const int nu = p + 2 + int(g() % 3), nv = q + 2 + int(g() % 3);
    s.KnotUM() = surftest::RandomKnot(g, p, nu, false);
    s.KnotVM() = surftest::RandomKnot(g, q, nv, false);
    s.NetM().Alloc(nu, nv);
    std::uniform_real_distribution<double> j(-0.2, 0.2), w(0.6, 1.6);
    const double a = 0.3 + 0.2 * j(g), b = 0.4 + 0.2 * j(g);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const V pos(u + j(g), v + j(g), std::sin(a * u) * std::cos(b * v) + j(g));
            const double wt = rational ? w(g) : 1.0;
            s.NetM()[u][v].pw = Vec4<double>(pos.x * wt, pos.y * wt, pos.z * wt, wt);
        }
    AddStorePoints(s, pts);
}

struct Foot {
    double dist = 1e300;
    double u = 0, v = 0;
};

Foot FootOn(const Grid& s, const V& p) {
    SurFoot<double> f;
    const double reach = 10.0 * (s.box.Size().Length() + 1.0);
    Foot out;
    if (IterateSecantSurfPnt<double, V>(f, s, SecantSurfPos<double>(p), Range<double>(0.0, reach), nullptr)) {
        out.dist = f.dist;
        out.u = f.uv.x;
        out.v = f.uv.y;
    }
    return out;
}

const Grid& GridAt(const Elems& out, int i) {
    return *static_cast<const Grid*>(out[i]);
}

// Largest distance of a piece's 5 x 5 samples from the source.
double PieceOffSource(const Grid& piece, const Grid& src) {
    double worst = 0;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const double u = piece.knotU.StartT() + (piece.knotU.EndT() - piece.knotU.StartT()) * i / 4.0;
            const double v = piece.knotV.StartT() + (piece.knotV.EndT() - piece.knotV.StartT()) * j / 4.0;
            V p;
            EXPECT_TRUE(piece.CalcPnt(p, u, v));
            worst = std::max(worst, FootOn(src, p).dist);
        }
    return worst;
}

// Sum over the pieces of the area of the quad their corners' feet span in
// the source's parameters: pieces meeting at shared corners tile the domain.
double CornerQuadArea(const Elems& out, const Grid& src) {
    double sum = 0;
    for (int k = 0; k < out.Count(); ++k) {
        const Grid& g = GridAt(out, k);
        double us[4], vs[4];
        for (int c = 0; c < 4; ++c) {
            const Foot f = FootOn(src, g.CornPC(e_AcwCorn4(c)).CalcCp());
            us[c] = f.u;
            vs[c] = f.v;
        }
        double a = 0;
        for (int c = 0; c < 4; ++c)
            a += us[c] * vs[(c + 1) % 4] - us[(c + 1) % 4] * vs[c];
        sum += 0.5 * a;
    }
    return sum;
}

// Largest distance of a sample of the source from the nearest piece.
double SourceOffPieces(const Elems& out, const Grid& src) {
    double worst = 0;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            const double u = src.knotU.StartT() + (src.knotU.EndT() - src.knotU.StartT()) * i / 6.0;
            const double v = src.knotV.StartT() + (src.knotV.EndT() - src.knotV.StartT()) * j / 6.0;
            V p;
            EXPECT_TRUE(src.CalcPnt(p, u, v));
            double best = 1e300;
            for (int k = 0; k < out.Count(); ++k)
                best = std::min(best, FootOn(GridAt(out, k), p).dist);
            worst = std::max(worst, best);
        }
    return worst;
}

// Cells are appended column by column: piece (r, c) of R rows is c * R + r.
// Each inner edge pair holds the same points, new ones of the counter; the
// points between the corners at one position, the corners (placed cell by
// cell where the cut lines cross) within cornTol.
void ExpectWelded(const Elems& out, int R, int C, int first, int last, double cornTol) {
    const auto check = [&](const Grid& a, int ea, const Grid& b, int eb) {
        const int n = a.EdgPntCount(EdgTopo{-1, 0, ea});
        ASSERT_EQ(n, b.EdgPntCount(EdgTopo{-1, 0, eb}));
        for (int k = 0; k < n; ++k) {
            const PRef<double>& ra = a.EdgUvPC(e_AcwEdg4(ea), k, 0);
            const PRef<double>& rb = b.EdgUvPC(e_AcwEdg4(eb), n - 1 - k, 0);
            EXPECT_EQ(ra.pnt, rb.pnt) << "edge point " << k;
            EXPECT_EQ(ra.state, rb.state) << "edge point " << k;
            const bool corner = k == 0 || k == n - 1;
            EXPECT_LT((ra.CalcCp() - rb.CalcCp()).Length(), corner ? cornTol : 1e-12)
                << "edge point " << k << " of " << n;
            if (ra.state == e_PRefState_NewPnt) {
                EXPECT_GE(ra.pnt, first);
                EXPECT_LT(ra.pnt, last);
            } else {
                // Only a corner on the source's boundary keeps a source point.
                EXPECT_TRUE(k == 0 || k == n - 1) << "edge point " << k << " state " << ra.state;
            }
        }
    };
    for (int c = 0; c < C; ++c)
        for (int r = 0; r + 1 < R; ++r)
            check(GridAt(out, c * R + r), 1, GridAt(out, c * R + r + 1), 3);
    for (int c = 0; c + 1 < C; ++c)
        for (int r = 0; r < R; ++r)
            check(GridAt(out, c * R + r), 2, GridAt(out, (c + 1) * R + r), 0);
}

struct DivCase {
    std::vector<unsigned> counts;
    int rows, cols;
};

TEST(GridSurfaceDiv, ExactPiecesOfASeparablePatch) {
    const DivCase cases[] = {
        {{1, 1, 1, 1}, 1, 1}, {{2, 1, 2, 1}, 2, 1}, {{1, 2, 1, 2}, 1, 2},
        {{3, 2, 3, 2}, 3, 2}, {{3, 1, 1, 1}, 3, 1},  // the larger count of two opposite edges
    };
    for (const DivCase& dc : cases) {
        SCOPED_TRACE(testing::Message() << dc.counts[0] << dc.counts[1] << dc.counts[2] << dc.counts[3]);
        Points<double> pts;
        Sur s(&pts);
        MakeSeparable(s, pts, 4, 4);
        NewPntCnt cnt(1000);
        std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts(dc.counts)));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Count(), dc.rows * dc.cols);
        for (int k = 0; k < out->Count(); ++k) {
            ASSERT_EQ(out->Get(k)->Type(), e_ElemType_NurbsSurface);
            EXPECT_EQ(out->Get(k)->points, &pts);
            EXPECT_LT(PieceOffSource(GridAt(*out, k), s), 1e-8) << "piece " << k;
        }
        const double area = (s.knotU.EndT() - s.knotU.StartT()) * (s.knotV.EndT() - s.knotV.StartT());
        EXPECT_NEAR(CornerQuadArea(*out, s), area, 1e-7 * area);
        EXPECT_LT(SourceOffPieces(*out, s), 1e-8);
        ExpectWelded(*out, dc.rows, dc.cols, 1000, cnt.Count(), 1e-9);
        if (dc.rows * dc.cols == 1) {
            // Nothing divides: the source's copy with its points dirty.
            EXPECT_EQ(cnt.Count(), 1000);
            const Grid& g = GridAt(*out, 0);
            for (int u = 0; u < g.CountU(); ++u)
                for (int v = 0; v < g.CountV(); ++v) {
                    EXPECT_EQ(g.GridPC(u, v).pnt, s.GridPC(u, v).pnt);
                    EXPECT_EQ(g.GridPC(u, v).state, e_PRefState_Dirty);
                }
        } else {
            EXPECT_GT(cnt.Count(), 1000);
        }
    }
}

TEST(GridSurfaceDiv, InnerVertexIsOneNewPoint) {
    Points<double> pts;
    Sur s(&pts);
    MakeSeparable(s, pts, 5, 4);
    NewPntCnt cnt(50);
    std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts({2, 2, 2, 2})));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Count(), 4);
    // Cells (0,0), (1,0), (0,1), (1,1) meet with corners 2, 3, 1, 0.
    const PRef<double>& a = GridAt(*out, 0).CornPC(e_AcwCorn4(2));
    EXPECT_EQ(a.state, e_PRefState_NewPnt);
    EXPECT_GE(a.pnt, 50);
    EXPECT_LT(a.pnt, cnt.Count());
    const int corn[4] = {2, 3, 1, 0};
    for (int k = 1; k < 4; ++k) {
        const PRef<double>& b = GridAt(*out, k).CornPC(e_AcwCorn4(corn[k]));
        EXPECT_EQ(b.pnt, a.pnt) << k;
        EXPECT_EQ(b.state, a.state) << k;
    }
    // The source's corners stay on the outer pieces.
    EXPECT_EQ(GridAt(*out, 0).CornPC(e_AcwCorn4(0)).pnt, s.CornPC(e_AcwCorn4(0)).pnt);
    EXPECT_EQ(GridAt(*out, 3).CornPC(e_AcwCorn4(2)).pnt, s.CornPC(e_AcwCorn4(2)).pnt);
}

TEST(GridSurfaceDiv, SourceStaysAsItWas) {
    Points<double> pts;
    Sur s(&pts);
    MakeSeparable(s, pts, 4, 5);
    s.AllocIso(4);  // denser iso lists than the division reads
    Sur before(s);
    NewPntCnt cnt;
    std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts({2, 3, 2, 3})));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Count(), 6);
    EXPECT_EQ(s.isoU.Count(), before.isoU.Count());
    EXPECT_TRUE(s.knotU.IsEqualKnot(before.knotU));
    EXPECT_TRUE(s.knotV.IsEqualKnot(before.knotV));
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            EXPECT_EQ(s.net[u][v].pw, before.net[u][v].pw);
            EXPECT_EQ(s.net[u][v].pnt, before.net[u][v].pnt);
            EXPECT_EQ(s.net[u][v].state, before.net[u][v].state);
        }
}

// The plain-net kind divides alike and its pieces are of its kind.
TEST(GridSurfaceDiv, BezierSurfacePieces) {
    Points<double> pts;
    Sur n(&pts);
    MakeSeparable(n, pts, 4, 4);
    BezierSurface<double> b(&pts);
    b.KnotUM() = n.knotU;
    b.KnotVM() = n.knotV;
    b.NetM().Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            b.NetM()[u][v].ChangeCpNoPnt(n.net[u][v].CalcCp());
            b.NetM()[u][v].pnt = n.net[u][v].pnt;
        }
    b.RefreshBox();
    NewPntCnt cnt(20);
    std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(b, pts, cnt, Counts({3, 2, 3, 2})));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Count(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(out->Get(k)->Type(), e_ElemType_BezierSurface);
        EXPECT_LT(PieceOffSource(GridAt(*out, k), b), 1e-8);
    }
    ExpectWelded(*out, 3, 2, 20, cnt.Count(), 1e-9);
}

// A direction closed in v is not cut across (its edges 0 and 2 are one
// seam); its edges 1 and 3 still cut it along, at their divisions.
TEST(GridSurfaceDiv, ClosedDirection) {
    std::mt19937 g(31);
    const surftest::Net net = surftest::RandomNet(g, 3, 3, false, true, false);
    Points<double> pts;
    Sur s(&pts);
    s.NetM() = net.rat;
    s.KnotUM() = net.ku;
    s.KnotVM() = net.kv;
    s.RefreshBox();
    ASSERT_TRUE(s.IsClosedV());
    NewPntCnt cnt;
    std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts({3, 2, 3, 2})));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Count(), 2);
    const double size = s.box.Size().Length();
    for (int k = 0; k < 2; ++k)
        EXPECT_LT(PieceOffSource(GridAt(*out, k), s), 0.01 * size) << k;
    ExpectWelded(*out, 1, 2, 0, cnt.Count(), 0.01 * size);
}

TEST(GridSurfaceDiv, RefusedCountLists) {
    struct Bad {
        const char* what;
        std::vector<unsigned> counts;
    };
    const Bad bad[] = {
        {"no counts", {}},
        {"three counts", {2, 2, 2}},
        {"five counts", {2, 2, 2, 2, 2}},
        {"zero on edge 0", {0, 1, 1, 1}},
        {"zero on edge 3", {2, 2, 2, 0}},
        {"all zero", {0, 0, 0, 0}},
    };
    for (const Bad& b : bad) {
        Points<double> pts;
        Sur s(&pts);
        MakeSeparable(s, pts, 4, 4);
        const int stored = pts.Count();
        NewPntCnt cnt(7);
        std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts(b.counts)));
        EXPECT_FALSE(out) << b.what;
        EXPECT_EQ(cnt.Count(), 7) << b.what;
        EXPECT_EQ(pts.Count(), stored) << b.what;
    }
}

TEST(GridSurfaceDiv, RefusedNets) {
    Points<double> pts;
    NewPntCnt cnt;
    Sur empty(&pts);
    EXPECT_FALSE(std::unique_ptr<Elems>(CloneDivDirtyPnt<double>(empty, pts, cnt, Counts({2, 2, 2, 2}))));
    Sur s(&pts);
    MakeSeparable(s, pts, 4, 4);
    s.KnotUM().ReAlloc(s.knotU.Count() - 1);  // one knot short of the net
    EXPECT_FALSE(std::unique_ptr<Elems>(CloneDivDirtyPnt<double>(s, pts, cnt, Counts({2, 2, 2, 2}))));
    EXPECT_EQ(cnt.Count(), 0);
}

// Random bicubic and mixed-degree surfaces with random counts: as many
// pieces as the larger counts of opposite edges, close to the source, the
// domain tiled, the inner edges welded.
TEST(GridSurfaceDiv, RandomSurfacesAndCounts) {
    std::mt19937 g(125);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Points<double> pts;
        Sur s(&pts);
        const int p = round < 6 ? 3 : 1 + int(g() % 3), q = round < 6 ? 3 : 1 + int(g() % 3);
        MakeRandom(s, pts, g, p, q, round % 3 == 2);
        const std::vector<unsigned> c = {1 + unsigned(g() % 3), 1 + unsigned(g() % 3), 1 + unsigned(g() % 3),
                                         1 + unsigned(g() % 3)};
        const int R = int(std::max(c[0], c[2])), C = int(std::max(c[1], c[3]));
        NewPntCnt cnt(300);
        std::unique_ptr<Elems> out(CloneDivDirtyPnt<double>(s, pts, cnt, Counts(c)));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Count(), R * C);
        const double size = s.box.Size().Length();
        for (int k = 0; k < out->Count(); ++k)
            EXPECT_LT(PieceOffSource(GridAt(*out, k), s), 0.01 * size) << "piece " << k;
        const double area = (s.knotU.EndT() - s.knotU.StartT()) * (s.knotV.EndT() - s.knotV.StartT());
        EXPECT_NEAR(CornerQuadArea(*out, s), area, 1e-3 * area);
        EXPECT_LT(SourceOffPieces(*out, s), 0.01 * size);
        ExpectWelded(*out, R, C, 300, cnt.Count(), 0.01 * size);
    }
}

// Through the surface slot both kinds divide as the free function does:
// missing counts, 0 and 1 leave an edge whole, and the slot's shared cut
// lists are not read.
TEST(GridSurfaceDiv, BothKindsAnswerThroughTheSurfaceSlot) {
    // Set at start-up by the host; grid division lives in the offset layer.
    RegisterGridSurfaceDivision();
    struct Case {
        const char* what;
        std::vector<int> counts;
        std::vector<unsigned> same;
    };
    const Case cases[] = {
        {"four counts", {2, 1, 2, 3}, {2, 1, 2, 3}},
        {"zero and one", {0, 3, 1, 0}, {1, 3, 1, 1}},
        {"missing counts", {2}, {2, 1, 1, 1}},
        {"negative count", {-4, 2, 2, 2}, {1, 2, 2, 2}},
    };
    for (const Case& c : cases)
        for (bool plain : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (plain ? " plain" : " weighted"));
            Points<double> pts;
            Sur s(&pts);
            MakeSeparable(s, pts, 4, 5);
            std::unique_ptr<Grid> g;
            if (plain) {
                auto* b = new BezierSurface<double>(&pts);
                b->KnotUM() = s.knotU;
                b->KnotVM() = s.knotV;
                b->NetM().Alloc(s.CountU(), s.CountV());
                for (int u = 0; u < s.CountU(); ++u)
                    for (int v = 0; v < s.CountV(); ++v) {
                        b->NetM()[u][v].pos = s.net[u][v].Pos();
                        b->NetM()[u][v].pnt = s.net[u][v].pnt;
                    }
                b->RefreshBox();
                g.reset(b);
            } else {
                g.reset(s.Clone(pts));
            }
            const Surface<double>& base = *g;
            DynamicArray<int> counts;
            for (int k : c.counts)
                counts.Add(k, 4);
            Container<Container<BaseSeg<double>>> cuts;
            DynamicArray<ShaEtpI> sha;
            NewPntCnt viaSlot(100), viaFree(100);
            std::unique_ptr<Elems> a(base.CloneDivDirtyPnt(pts, viaSlot, cuts, sha, counts));
            std::unique_ptr<Elems> b(CloneDivDirtyPnt<double>(*g, pts, viaFree, Counts(c.same)));
            ASSERT_TRUE(a);
            ASSERT_TRUE(b);
            ASSERT_EQ(a->Count(), b->Count());
            EXPECT_EQ(cuts.Count(), 0);
            EXPECT_EQ(viaSlot.Count(), viaFree.Count());
            // The same pieces (their new points numbered apart).
            for (int k = 0; k < a->Count(); ++k) {
                const auto* x = dynamic_cast<const Grid*>((*a)[k]);
                const auto* y = dynamic_cast<const Grid*>((*b)[k]);
                ASSERT_TRUE(x && y);
                EXPECT_EQ(x->Type(), g->Type());
                ASSERT_EQ(x->CountU(), y->CountU());
                ASSERT_EQ(x->CountV(), y->CountV());
                EXPECT_TRUE(x->knotU.IsEqualKnot(y->knotU));
                EXPECT_TRUE(x->knotV.IsEqualKnot(y->knotV));
                for (int u = 0; u < x->CountU(); ++u)
                    for (int v = 0; v < x->CountV(); ++v) {
                        V p, q;
                        x->Cp(p, GPU{u, v});
                        y->Cp(q, GPU{u, v});
                        EXPECT_EQ(p, q) << k << " " << u << " " << v;
                    }
            }
        }
}

}  // namespace

}  // namespace GridSurfaceDivTest
