// Grid offset surfaces through the whole output pipeline: cuts placed from
// the offset edges' values, shared with the offset edges, spread across the
// surface, the split, the row pass and the welding; random bicubic patches
// keep their shape and domain, and neighbours share their boundary points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/base/SurFoot.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/EdgRail.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/framework/RecordVpt.h"

namespace GOSurOffsetTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Rec = GOSur<double>;

// Bicubic patches side by side along x, each [i, i + 1] x [0, h] with a
// bump of height z[i] (the rows of control points along x shared between
// neighbours through their store points), the net shaken by jitter.
struct Model : edgeop::Model<OffsetEdgNurbs<double>> {
    explicit Model(int cells, double h = 1.0, double jitter = 0.0, unsigned seed = 1) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> r(-jitter, jitter);
        // Store points: 3 * cells + 1 columns of 4.
        const int cols = 3 * cells + 1;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < 4; ++j) {
                const double x = i / 3.0, y = h * j / 3.0;
                const bool edge = i % 3 == 0;
                m.pnts.AddPoint(V(x + (edge ? 0 : r(g)), y + r(g) * 0.5, 0.3 * std::sin(2 * x) * y + r(g)),
                                64);
            }
        for (int c = 0; c < cells; ++c) {
            auto* s = new Sur(&m.pnts);
            s->KnotUM().AllocDefKnot(3, false, 4);
            s->KnotVM().AllocDefKnot(3, false, 4);
            s->NetM().Alloc(4, 4);
            for (int u = 0; u < 4; ++u)
                for (int v = 0; v < 4; ++v) {
                    const int p = (3 * c + u) * 4 + v;
                    const V q = m.pnts.Pos(p);
                    s->NetM()[u][v].pw = Vec4<double>(q.x, q.y, q.z, 1.0);
                    s->NetM()[u][v].pnt = p;
                    s->NetM()[u][v].state = -1;
                }
            s->RefreshBox();
            s->AllocIso(1);
            s->elemIndex = c;
            m.elems.Add(s, 8);
        }
        m.AllocPntTopo();
    }
    // Offsets every picked edge by d into its surface.
    void Offset(const std::vector<EdgTopo>& picks, double d) {
        const auto held = Records(picks);
        const Loops<double>& loops = *held;
        // A grid record reads the positive slice of an edge its entry does
        // not reverse; a branch walked backwards has its run negated.
        std::vector<double> val(loops.BranchCount(), d);
        for (int l = 0; l < loops.LoopCount(); ++l) {
            const Loop<double>& lp = *loops.LoopAt(l);
            for (int k = 0; k < lp.Count(); ++k)
                if (lp.branches[k].index >= 0 && lp.branches[k].index < int(val.size()))
                    val[lp.branches[k].index] = lp.branches[k].reversed ? -d : d;
        }
        // One value per control point of the edge (four on a cubic edge).
        ArrIntrArr<double> values;
        for (double v : val) {
            values.intr.Add(Interval(values.arr.Count(), 4), 4);
            for (int k = 0; k < 4; ++k)
                values.arr.Add(v, 16);
        }
        OEdge<double>::AllocOffsets(op.shaEdgs, loops, values, 0);
        Rebuild(e_OSegExtend(1), true);
    }
    Rec* Grid(int e) { return dynamic_cast<Rec*>(op.records[e]); }
};

// The source's parameters at pos (its foot), with the distance to it.
SurFoot<double> Foot(const GridSurface<double>& s, const V& pos) {
    SurFoot<double> f;
    s.IteratePnt(f, pos, Range<double>(0.0, 1e3));
    return f;
}

// A point reference as read back.
struct Pt {
    int pnt = -1;
    int state = -1;
    V pos;
};

const GridSurface<double>* GridAt(const Container<Element<double>>& out, int i) {
    return i >= 0 && i < out.Count() ? dynamic_cast<const GridSurface<double>*>(out[i]) : nullptr;
}

// An offset that is not a number cuts nothing: the source comes out whole.
TEST(GOSurOffset, AnOffsetThatIsNotANumberCutsNothing) {
    Model md(1);
    md.Offset({EdgTopo{0, 0, 1}}, std::numeric_limits<double>::quiet_NaN());
    Rec* r = md.Grid(0);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < r->isoCutsU.Count(); ++i)
        EXPECT_EQ(r->isoCutsU[i].Count(), 0);
    ASSERT_EQ(md.out.Count(), 1);
    const auto* g = GridAt(md.out, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CountU(), 4);
    EXPECT_EQ(g->CountV(), 4);
}

// Every iso curve leaving the picked edge is cut at the offset measured
// along it from the edge (limited to the curve, and at the edge within the
// tolerance); the cut pieces split the surface in two across the edge.
TEST(GOSurOffset, EachEdgeCutsTheIsosLeavingIt) {
    struct Case {
        int edge;
        double d;
        bool split;  // two surfaces expected
    };
    const Case cases[] = {{0, 0.25, true}, {1, 0.25, true}, {2, 0.3, true},    {3, 0.4, true},
                          {1, 5.0, false}, {3, 5.0, false}, {0, 1e-12, false}, {2, 1e-12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " d " << c.d);
        Model md(1, 1.0, 0.05, 7);
        md.Offset({EdgTopo{0, 0, c.edge}}, c.d);
        Rec* r = md.Grid(0);
        ASSERT_NE(r, nullptr);
        const bool odd = c.edge & 1;
        // Edges 1 and 3 are left by the u isos, 0 and 2 by the v isos; the
        // other direction keeps no cut.
        const ObjectArray<Rec::CutList>& cuts = odd ? r->isoCutsU : r->isoCutsV;
        const ObjectArray<Rec::CutList>& none = odd ? r->isoCutsV : r->isoCutsU;
        const Container<BaseSeg<double>>& isos = odd ? r->isoSegU : r->isoSegV;
        const int orient = c.edge == 0 || c.edge == 3 ? 0 : 1;
        ASSERT_EQ(cuts.Count(), 4);
        for (int i = 0; i < none.Count(); ++i)
            EXPECT_EQ(none[i].Count(), 0);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(cuts[i].Count(), 1) << i;
            const Rec::CutT& cut = cuts[i][0];
            const BaseSeg<double>& iso = *isos[i];
            const double L = iso.CalcLength();
            const double want = c.d > L ? L : (c.d <= 1e-9 ? 0.0 : c.d);
            EXPECT_EQ(cut.orient, orient);
            EXPECT_NEAR(cut.dist, want, 1e-9);
            const double from = orient == 0 ? iso.CalcLength(cut.t) : L - iso.CalcLength(cut.t);
            EXPECT_NEAR(from, want, 1e-6);
            V p;
            iso.CalcPnt(p, cut.t);
            EXPECT_LT(p.Dist(cut.pnt), 1e-9);
            EXPECT_EQ(cut.shaPnt.kind, 3);
        }
        // The boundary isos' cuts went to the offset edges of the two edges
        // beside the picked one.
        for (const int side : {(c.edge + 1) % 4, (c.edge + 3) % 4}) {
            const auto* oe = dynamic_cast<const OEdge<double>*>(md.op.shaEdgs[r->shaEdgI[side].index]);
            ASSERT_NE(oe, nullptr);
            EXPECT_EQ(oe->cuts.Count(), 1) << side;
        }
        if (!c.split)
            continue;
        ASSERT_EQ(md.out.Count(), 2);
        EXPECT_EQ(r->surOutGrid.nu, odd ? 2 : 1);
        EXPECT_EQ(r->surOutGrid.nv, odd ? 1 : 2);
        EXPECT_EQ(r->CalcSurfOut_EdgSegCount((c.edge + 1) % 4), 2);
        EXPECT_EQ(r->CalcSurfOut_EdgSegCount(c.edge), 1);
    }
}

// Two picked edges meeting at a corner: a 2 x 2 split whose four surfaces
// share one new point at the inner vertex.
TEST(GOSurOffset, TwoByTwoSplitSharesOneInnerPoint) {
    for (const int e : {0, 1, 2, 3}) {
        Model md(1, 1.3, 0.05, 11);
        md.Offset({EdgTopo{0, 0, e}, EdgTopo{0, 0, (e + 1) % 4}}, 0.3);
        Rec* r = md.Grid(0);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(md.out.Count(), 4) << e;
        ASSERT_EQ(r->surOutGridFit.nu, 2);
        ASSERT_EQ(r->surOutGridFit.nv, 2);
        // Cells (r, c), (r + 1, c), (r, c + 1), (r + 1, c + 1) meet with
        // their corners 2, 3, 1, 0.
        const int cells[4] = {r->surOutGridFit[0][0], r->surOutGridFit[1][0], r->surOutGridFit[0][1],
                              r->surOutGridFit[1][1]};
        const int corn[4] = {2, 3, 1, 0};
        const GridSurface<double>* g0 = GridAt(md.out, cells[0]);
        ASSERT_NE(g0, nullptr);
        const PRef<double>& p0 = g0->CornPC(e_AcwCorn4(corn[0]));
        EXPECT_EQ(p0.state, e_PRefState_NewPnt);
        EXPECT_GE(p0.pnt, 0);
        for (int k = 1; k < 4; ++k) {
            const GridSurface<double>* g = GridAt(md.out, cells[k]);
            ASSERT_NE(g, nullptr);
            const PRef<double>& p = g->CornPC(e_AcwCorn4(corn[k]));
            EXPECT_EQ(p.pnt, p0.pnt) << e << " " << k;
            EXPECT_EQ(p.state, p0.state);
            EXPECT_LT(p.CalcCp().Dist(p0.CalcCp()), 1e-3);
        }
    }
}

// Area of a surface by a fine sampled triangulation.
double SampledArea(const GridSurface<double>& s) {
    const int n = 24;
    const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT(), v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
    std::vector<V> p((n + 1) * (n + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            s.CalcPnt(p[i * (n + 1) + j], u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n);
    double a = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const V& q00 = p[i * (n + 1) + j];
            const V& q10 = p[(i + 1) * (n + 1) + j];
            const V& q01 = p[i * (n + 1) + j + 1];
            const V& q11 = p[(i + 1) * (n + 1) + j + 1];
            a += 0.5 * ((q10 - q00).Cross(q11 - q00).Length() + (q11 - q00).Cross(q01 - q00).Length());
        }
    return a;
}

// Random bicubic patches offset along a random edge: every output surface
// lies on the source (the cut pieces follow reshaped iso curves, so within
// a small fraction of the box), and the two pieces tile the source's
// parameter domain: together they reach both ends of it across the cut and
// the whole of it along the cut, they meet without a gap, and their areas
// add up to the source's.
TEST(GOSurOffset, RandomPatchesKeepTheirShapeAndTileTheDomain) {
    std::mt19937 g(2026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 16; ++trial) {
        const unsigned seed = unsigned(trial * 31 + 5);
        const int e = trial % 4;
        const double h = 0.8 + 0.6 * unit(g), d = 0.1 + 0.3 * unit(g);
        Model md(1, h, 0.08, seed);
        md.Offset({EdgTopo{0, 0, e}}, d);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " edge " << e << " d " << d);
        const auto& src = *dynamic_cast<const GridSurface<double>*>(md.m.elems[0]);
        ASSERT_EQ(md.out.Count(), 2);
        const double diag = src.box.Size().Length();
        double worst = 0, area = 0;
        // Across the cut: u for a u split (odd edges), v otherwise.
        const bool odd = e & 1;
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9}, alongLo = 1e9, alongHi = -1e9;
        for (int k = 0; k < 2; ++k) {
            const auto* piece = GridAt(md.out, k);
            ASSERT_NE(piece, nullptr);
            area += SampledArea(*piece);
            const double u0 = piece->knotU.StartT(), u1 = piece->knotU.EndT();
            const double v0 = piece->knotV.StartT(), v1 = piece->knotV.EndT();
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j <= 6; ++j) {
                    V p;
                    ASSERT_TRUE(piece->CalcPnt(p, u0 + (u1 - u0) * i / 6, v0 + (v1 - v0) * j / 6));
                    const SurFoot<double> f = Foot(src, p);
                    ASSERT_FALSE(f.IsEmpty());
                    worst = std::max(worst, f.pnt.Dist(p));
                    const double across = odd ? f.uv.x : f.uv.y, along = odd ? f.uv.y : f.uv.x;
                    lo[k] = std::min(lo[k], across);
                    hi[k] = std::max(hi[k], across);
                    alongLo = std::min(alongLo, along);
                    alongHi = std::max(alongHi, along);
                }
        }
        EXPECT_LT(worst, 2e-3 * diag);
        const double srcArea = SampledArea(src);
        EXPECT_NEAR(area, srcArea, 5e-3 * srcArea);
        const double dom0 = odd ? src.knotU.StartT() : src.knotV.StartT();
        const double dom1 = odd ? src.knotU.EndT() : src.knotV.EndT();
        const int first = lo[0] < lo[1] ? 0 : 1;
        EXPECT_NEAR(lo[first], dom0, 1e-6);
        EXPECT_NEAR(hi[1 - first], dom1, 1e-6);
        // The cut line runs across the iso lines: the pieces' ranges meet or
        // overlap by about the cut's own spread (the cut curve bends a little
        // beyond its values at the iso curves).
        Rec* r = md.Grid(0);
        const Range<double>& cut = odd ? r->cutRangeU[0] : r->cutRangeV[0];
        EXPECT_GE(hi[first], lo[1 - first] - 1e-6);
        EXPECT_LE(hi[first] - lo[1 - first], 2 * (cut.high - cut.low) + 1e-3);
        EXPECT_NEAR(alongLo, odd ? src.knotV.StartT() : src.knotU.StartT(), 1e-6);
        EXPECT_NEAR(alongHi, odd ? src.knotV.EndT() : src.knotU.EndT(), 1e-6);
    }
}

// Two patches side by side, their bottom edges offset: the cut line runs on
// across the edge they share, and the pieces on both sides of it have the
// same points there (welded in the row pass), position for position.
TEST(GOSurOffset, NeighboursAcrossAnEdgeShareTheirBoundaryPoints) {
    for (unsigned seed : {3u, 9u, 21u}) {
        Model md(2, 1.0, 0.06, seed);
        md.Offset({EdgTopo{0, 0, 0}, EdgTopo{1, 0, 0}}, 0.3);
        Rec* a = md.Grid(0);
        Rec* b = md.Grid(1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(md.out.Count(), 4);
        ASSERT_EQ(a->CalcSurfOut_EdgSegCount(1), 2);
        ASSERT_EQ(b->CalcSurfOut_EdgSegCount(3), 2);
        // The points of one record's edge e, and of the other's edge f.
        const auto edgePts = [&](Rec& rec, int edge) {
            std::vector<Pt> pts;
            for (int k = 0; k < rec.CalcSurfOut_EdgSegCount(edge); ++k) {
                int r = 0, c = 0;
                if (edge == 1)
                    r = rec.surOutGrid.nu - 1, c = k;
                else
                    r = 0, c = rec.surOutGrid.nv - 1 - k;
                const auto* s = GridAt(md.out, rec.surOutGrid[r][c]);
                if (!s)
                    continue;
                const EdgTopo et{s->elemIndex, 0, edge};
                for (int j = 0; j < s->EdgPntCount(et); ++j) {
                    const PRef<double>& ref = s->PC(s->EdgPT(et, j));
                    pts.push_back(Pt{ref.pnt, ref.state, ref.CalcCp()});
                }
            }
            return pts;
        };
        const std::vector<Pt> pa = edgePts(*a, 1), pb = edgePts(*b, 3);
        ASSERT_EQ(pa.size(), pb.size());
        ASSERT_FALSE(pa.empty());
        for (const Pt& p : pa) {
            const Pt* near = nullptr;
            for (const Pt& q : pb)
                if (!near || q.pos.Dist(p.pos) < near->pos.Dist(p.pos))
                    near = &q;
            EXPECT_LT(near->pos.Dist(p.pos), 1e-9) << seed;
            EXPECT_EQ(near->pnt, p.pnt) << seed;
            EXPECT_EQ(near->state, p.state) << seed;
            EXPECT_GE(p.pnt, 0);
        }
    }
}

// What the rounding reads: the iso curves leaving an edge for the rails on
// either side, the cut line as the rail of the first cells along the edge,
// and the side strip removed along the offset edge.
TEST(GOSurOffset, RoundingQueries) {
    Model md(1, 1.0, 0.05, 17);
    md.Offset({EdgTopo{0, 0, 1}}, 0.25);
    Rec* r = md.Grid(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(md.out.Count(), 2);
    const auto& src = *dynamic_cast<const GridSurface<double>*>(md.m.elems[0]);
    struct Case {
        int edge;
        bool left;
        bool fromEnd, rev;
    };
    const Case cases[] = {{0, true, false, false}, {0, false, true, true}, {1, true, false, true},
                          {1, false, true, false}, {2, true, true, true},  {2, false, false, false},
                          {3, true, true, false},  {3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << (c.left ? " left" : " right"));
        std::unique_ptr<BaseSeg<double>> edg(src.CalcGridEdg(e_AcwEdg4(c.edge)));
        // A left side reads the edge along the surface, a right side
        // against it; read the other way, the order turns round too.
        for (int flip : {0, 1}) {
            Container<BaseSeg<double>> out;
            const SurfEtp etp{0, 0, c.edge, (c.left ? 1 : 0) ^ flip};
            const Interval got =
                c.left ? r->CalcREdgIsoSegLeft(out, etp, *edg) : r->CalcREdgIsoSegRight(out, etp, *edg);
            ASSERT_EQ(got.start, 0);
            ASSERT_EQ(got.count, 4);
            const Container<BaseSeg<double>>& isos = (c.edge & 1) ? r->isoSegU : r->isoSegV;
            for (int j = 0; j < 4; ++j) {
                const BaseSeg<double>& want = *isos[c.fromEnd != (flip == 1) ? 3 - j : j];
                V a, b;
                out[j]->CalcPnt(a, out[j]->StartT());
                want.CalcPnt(b, c.rev ? want.EndT() : want.StartT());
                EXPECT_LT(a.Dist(b), 1e-12) << j << " flip " << flip;
            }
        }
    }
    Container<BaseSeg<double>> none;
    std::unique_ptr<BaseSeg<double>> e0(src.CalcGridEdg(e_AcwEdg4(0)));
    EXPECT_EQ(r->CalcREdgIsoSegLeft(none, SurfEtp{0, 0, 5, 1}, *e0).start, -1);
    EXPECT_EQ(none.Count(), 0);

    // Along edge 1 one cell, two across it: the rail is that cell's edge 3,
    // the cut line, at the offset from edge 1.
    Container<BaseSeg<double>> segs;
    DynamicArray<EdgRail> rails;
    EXPECT_TRUE(r->CalcRailSeg(segs, rails, md.out, SurfEtp{0, 0, 1, 1}));
    ASSERT_EQ(segs.Count(), 1);
    ASSERT_EQ(rails.Count(), 1);
    EXPECT_EQ(rails[0].segI, 0);
    EXPECT_EQ(rails[0].etp.edge, 3);
    EXPECT_EQ(rails[0].etp.orient, 0);
    EXPECT_EQ(rails[0].onFlat, 0);
    EXPECT_EQ(rails[0].etp.elem, r->surOutGrid[1][0]);
    for (int k = 0; k < segs[0]->Count(); ++k)
        EXPECT_NEAR(segs[0]->PC(k).CalcCp().x, 0.75, 0.05);
    // Along edge 0 there is no second cell across: nothing.
    EXPECT_FALSE(r->CalcRailSeg(segs, rails, md.out, SurfEtp{0, 0, 0, 1}));
    EXPECT_EQ(segs.Count(), 1);

    // The strip along the offset edge goes; the inner surface stays.
    EXPECT_EQ(r->CalcSideSurfFlag(), 2);
    Container<SrcShaElem<double>>& recs = md.op.records;
    Rec::RemoveSideSurf(md.out, recs);
    EXPECT_EQ(r->sideFlags, 2);
    EXPECT_EQ(md.out[r->surOutGrid[1][0]], nullptr);
    EXPECT_NE(md.out[r->surOutGrid[0][0]], nullptr);
}

// The knot rows the row pass reads and refines: the knot vector of the line
// of cells at a position along an edge, refined with one more knot, keeps
// every cell of the line in shape with one more control line.
TEST(GOSurOffset, KnotRowsAlongAnEdgeRefineTheirLine) {
    Model md(1, 1.0, 0.05, 23);
    md.Offset({EdgTopo{0, 0, 0}}, 0.3);
    Rec* r = md.Grid(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(md.out.Count(), 2);
    ASSERT_EQ(r->surOutGrid.nv, 2);
    GridSurface<double>* cells[2] = {dynamic_cast<GridSurface<double>*>(md.out[r->surOutGrid[0][0]]),
                                     dynamic_cast<GridSurface<double>*>(md.out[r->surOutGrid[0][1]])};
    ASSERT_TRUE(cells[0] && cells[1]);
    const auto samples = [&](const GridSurface<double>& g) {
        std::vector<V> out;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                V p;
                g.CalcPnt(p, g.knotU.StartT() + (g.knotU.EndT() - g.knotU.StartT()) * 0.25 * i,
                          g.knotV.StartT() + (g.knotV.EndT() - g.knotV.StartT()) * 0.25 * j);
                out.push_back(p);
            }
        return out;
    };
    const std::vector<V> was[2] = {samples(*cells[0]), samples(*cells[1])};
    const int count0 = cells[0]->CountV() + cells[1]->CountV();
    for (int pos = 0; pos < 2; ++pos) {
        BKnot<double> k;
        ASSERT_TRUE(r->ExportSurOutRowKnot(k, 1, pos));
        k.Add(0.5 * (k.StartT() + k.EndT()), 4);
        SortArray(k.data, 0, k.count - 1);
        r->RefineSurOutRowKnot(1, pos, k);
        // One cell more per position, every cell in shape.
        EXPECT_EQ(cells[0]->CountV() + cells[1]->CountV(), count0 + pos + 1);
        for (int c = 0; c < 2; ++c) {
            const std::vector<V> now = samples(*cells[c]);
            for (size_t n = 0; n < now.size(); ++n)
                EXPECT_LT(now[n].Dist(was[c][n]), 1e-9) << pos << " " << c;
        }
        EXPECT_EQ(r->CalcSurfOut_EdgSegCount(1), 2);
    }
    // Positions and edges outside the split answer nothing.
    BKnot<double> k;
    EXPECT_FALSE(r->ExportSurOutRowKnot(k, 1, 2));
    EXPECT_FALSE(r->ExportSurOutRowKnot(k, 4, 0));
}

// The preview dots every iso curve from its cut to the picked edge only.
TEST(GOSurOffset, PreviewDotsTheIsoCurvesBeyondTheirCuts) {
    Model md(1, 1.0, 0.0, 1);
    md.Offset({EdgTopo{0, 0, 1}}, 0.25);
    Rec* r = md.Grid(0);
    ASSERT_NE(r, nullptr);
    RecordVpt vpt;
    r->Draw(vpt, nullptr);
    const auto dots = vpt.Of(e_VptPrim::Pnt);
    ASSERT_FALSE(dots.empty());
    for (const VptPrim& d : dots) {
        EXPECT_GE(d.a.x, 0.75 - 1e-6);
        EXPECT_EQ(d.col, 3);
    }
}

// The offset edges' cuts spread over the u iso curves: edge 2 runs against
// the u iso curves, so its cuts pair from its end; a direction that is not
// clamped at both ends (a closed one) gets nothing.
TEST(GOSurOffset, CutsFromTheOffsetEdgesPairAcrossTheSurface) {
    for (const bool clamped : {true, false}) {
        SCOPED_TRACE(clamped ? "clamped" : "unclamped");
        Model md(1);
        auto& s = *dynamic_cast<Sur*>(md.m.elems[0]);
        if (!clamped) {
            for (int i = 0; i < s.knotV.count; ++i)
                s.KnotVM()[i] = double(i);
            s.AllocIso(1);
        }
        Container<ShaEdg<double>> edgs;
        Rec r(&edgs, s);
        const double ts[4][2] = {{0.2, 0.7}, {}, {0.3, 0.8}, {}};
        for (int e = 0; e < 4; ++e) {
            auto* oe = new OEdge<double>();
            for (int k = 0; e % 2 == 0 && k < 2; ++k) {
                Rec::CutT c;
                c.t = ts[e][k];
                c.shaPnt = ShaPnt{3, 100 + 2 * e + k};
                oe->cuts.Add(c, 4);
            }
            edgs.Add(oe, 4);
            r.shaEdgI[e] = FwdEdgI{e, 0};
        }
        NewPntCnt cnt(200);
        EXPECT_TRUE(r.AllocISoCutsFromOEdg(cnt));
        ASSERT_EQ(r.isoCutsU.Count(), r.isoSegU.Count());
        ASSERT_EQ(r.isoCutsV.Count(), r.isoSegV.Count());
        for (int i = 0; i < r.isoCutsV.Count(); ++i)
            EXPECT_EQ(r.isoCutsV[i].Count(), 0);
        for (int i = 0; !clamped && i < r.isoCutsU.Count(); ++i)
            EXPECT_EQ(r.isoCutsU[i].Count(), 0);
        if (!clamped)
            continue;
        ASSERT_EQ(r.isoCutsU.Count(), 4);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(r.isoCutsU[i].Count(), 2) << i;
            EXPECT_NEAR(r.isoCutsU[i][0].t, 0.2, 1e-12);
            EXPECT_NEAR(r.isoCutsU[i][1].t, 0.7, 1e-12);
        }
        EXPECT_EQ(r.isoCutsU[0][0].shaPnt.index, 100);
        EXPECT_EQ(r.isoCutsU[0][1].shaPnt.index, 101);
        EXPECT_EQ(r.isoCutsU[3][0].shaPnt.index, 105);
        EXPECT_EQ(r.isoCutsU[3][1].shaPnt.index, 104);
        // The inner curves' cuts are new points.
        EXPECT_EQ(cnt.Count(), 204);
    }
}

// The outer edge along a source edge, exported for the offset edge: one
// piece per cell along it, chained in the offset edge's direction from its
// start to its end, every point numbered.
TEST(GOSurOffset, OuterEdgeExportFollowsTheOffsetEdge) {
    Model md(1, 1.0, 0.05, 29);
    md.Offset({EdgTopo{0, 0, 0}}, 0.3);
    Rec* r = md.Grid(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(md.out.Count(), 2);
    for (const int e : {1, 3}) {
        SCOPED_TRACE(e);
        const auto* oe = dynamic_cast<const OEdge<double>*>(md.op.shaEdgs[r->shaEdgI[e].index]);
        ASSERT_NE(oe, nullptr);
        ASSERT_NE(oe->base.Get(), nullptr);
        const BaseSeg<double>& base = *oe->base.Get();
        V b0, b1;
        base.CalcPnt(b0, base.StartT());
        base.CalcPnt(b1, base.EndT());
        NewPntCnt cnt(500);
        r->RefreshNoPntSurOutOuterEdg(cnt, md.out, e);
        Container<BaseSeg<double>> segs;
        r->ExportSurfOutOuterEdg(segs, md.out, e);
        ASSERT_EQ(segs.Count(), 2);
        V p0, p1, q0, q1;
        segs[0]->CalcPnt(p0, segs[0]->StartT());
        segs[0]->CalcPnt(p1, segs[0]->EndT());
        segs[1]->CalcPnt(q0, segs[1]->StartT());
        segs[1]->CalcPnt(q1, segs[1]->EndT());
        EXPECT_LT(p0.Dist(b0), 1e-9);
        EXPECT_LT(p1.Dist(q0), 1e-9);
        EXPECT_LT(q1.Dist(b1), 1e-9);
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < segs[k]->Count(); ++j)
                EXPECT_GE(segs[k]->PC(j).pnt, 0) << k << " " << j;
        // The joint of the two pieces is one point.
        EXPECT_EQ(segs[0]->PC(segs[0]->Count() - 1).pnt, segs[1]->PC(0).pnt);
    }
    // An edge with one cell along it gives one piece; an edge number
    // outside the surface none (the list is kept).
    Container<BaseSeg<double>> one;
    r->ExportSurfOutOuterEdg(one, md.out, 0);
    EXPECT_EQ(one.Count(), 1);
    r->ExportSurfOutOuterEdg(one, md.out, 7);
    EXPECT_EQ(one.Count(), 1);
}

}  // namespace

}  // namespace GOSurOffsetTest
