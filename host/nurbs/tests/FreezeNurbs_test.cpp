// The freeze operation: shared curved edges welded sample by sample, tubes
// without seam duplicates, poles as triangles, one quad per bilinear patch
// at one division, faces of the layer untouched, flat surfaces and curves,
// the adaptive mode; random patch grids stay closed along shared edges and
// their points lie on the surfaces.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/tests/NurbsCloneCheck.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"
#include "host/nurbs/FreezeNurbs.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"
#include "tools/framework/RecordVpt.h"

namespace FreezeNurbsTest {

namespace {

using V = Vec3<double>;
using nurbsmodeltest::AddElem;

struct Model {
    Nurbs<double> m;

    Model() {
        RegisterCellClasses();
        nurbsmodeltest::RegisterKinds();
    }
    int Pnt(const V& p) {
        m.pnts.AddPoint(p, 64);
        return m.pnts.Count() - 1;
    }
    // A NURBS surface over table points, u rows of v columns; a row repeated
    // at the end closes u.
    NurbsSurface<double>* Grid(const std::vector<std::vector<int>>& rows) {
        auto* s = new NurbsSurface<double>(&m.pnts);
        DynamicGrid<int> g;
        g.Alloc(int(rows.size()), int(rows[0].size()));
        for (size_t u = 0; u < rows.size(); ++u)
            for (size_t v = 0; v < rows[0].size(); ++v)
                g[int(u)][int(v)] = rows[u][v];
        EXPECT_TRUE(s->AllocGrid(g, nullptr));
        AddElem(m, s, -1);
        return s;
    }
    // Points of a nu x nv net at (x0 + u, v, z(u, v)).
    std::vector<std::vector<int>> Net(int nu, int nv, double x0, double (*z)(double, double)) {
        std::vector<std::vector<int>> r(size_t(nu), std::vector<int>(size_t(nv), 0));
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                r[size_t(u)][size_t(v)] = Pnt(V(x0 + u, v, z(x0 + u, v)));
        return r;
    }
    std::unique_ptr<FreezeNurbs<double>> Freeze(int d, int workers = 1) {
        m.AllocPntTopo();
        auto f = std::make_unique<FreezeNurbs<double>>(m);
        f->workers = workers;
        f->AllocFixed(m, d, true);
        return f;
    }
};

// Corner point indices of the result's faces (triangles and quads).
std::vector<std::vector<int>> Faces(const Nurbs<double>& r) {
    std::vector<std::vector<int>> out;
    for (const Element<double>* e : r.elems) {
        if (const auto* q = dynamic_cast<const Quad<double>*>(e))
            out.push_back({q->corners[0].pnt, q->corners[1].pnt, q->corners[2].pnt, q->corners[3].pnt});
        else if (const auto* t = dynamic_cast<const Triangle<double>*>(e))
            out.push_back({t->corners[0].pnt, t->corners[1].pnt, t->corners[2].pnt});
    }
    return out;
}

// Uses of every undirected edge; false when a directed edge repeats (the
// faces disagree in orientation) or a corner names no point of the table.
bool EdgeUses(const Nurbs<double>& r, std::map<std::pair<int, int>, int>& uses) {
    std::map<std::pair<int, int>, int> directed;
    for (const auto& f : Faces(r))
        for (size_t k = 0; k < f.size(); ++k) {
            const int a = f[k], b = f[(k + 1) % f.size()];
            if (!r.pnts.IsPnt(a) || !r.pnts.IsPnt(b) || ++directed[{a, b}] > 1)
                return false;
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    return true;
}

int CountUses(const std::map<std::pair<int, int>, int>& uses, int n) {
    int c = 0;
    for (const auto& [e, k] : uses)
        c += k == n ? 1 : 0;
    return c;
}

double Bump(double x, double y) {
    return std::sin(x) * std::cos(0.7 * y);
}

}  // namespace

TEST(FreezeNurbsGrid, TwoPatchesShareEverySampleOfTheirCurvedEdge) {
    Model M;
    auto a = M.Net(3, 3, 0, Bump);
    auto b = M.Net(3, 3, 2, Bump);
    b[0] = a[2];  // the shared edge: three points, not on one line
    M.Grid(a);
    M.Grid(b);
    auto f = M.Freeze(8);
    EXPECT_EQ(f->shaEdgs.Count(), 1);
    const auto* rec = dynamic_cast<const FrezeGridESur<double>*>(f->surfs[0]);
    ASSERT_NE(rec, nullptr);
    // s x s samples each (8 divisions per iso interval), s of them shared.
    const int s = rec->grid.nu, c = s - 1;
    ASSERT_EQ(rec->grid.nv, s);
    EXPECT_EQ(c % 8, 0);
    EXPECT_EQ(f->pnts.Count(), 2 * s * s - s);
    std::map<std::pair<int, int>, int> uses;
    ASSERT_TRUE(EdgeUses(*f, uses));
    EXPECT_EQ(int(Faces(*f).size()), 2 * c * c);
    EXPECT_EQ(CountUses(uses, 2), 2 * 2 * c * (c - 1) + c);
    EXPECT_EQ(CountUses(uses, 1), 2 * 4 * c - 2 * c);
    // Both sides' samples along the edge are the same points.
    const auto* rb = dynamic_cast<const FrezeGridESur<double>*>(f->surfs[1]);
    ASSERT_NE(rb, nullptr);
    for (int v = 0; v < s; ++v) {
        EXPECT_EQ(rec->grid[s - 1][v].pnt, rb->grid[0][v].pnt) << v;
        EXPECT_EQ(rec->grid[s - 1][v].state, rb->grid[0][v].state) << v;
    }
    ASSERT_EQ(f->delSrcElems.Count(), 2);
}

TEST(FreezeNurbsGrid, TubeGivesRowsAroundWithoutSeamDuplicates) {
    Model M;
    std::vector<std::vector<int>> rows;
    for (int u = 0; u < 4; ++u) {
        const double a = 2 * 3.141592653589793 * u / 4;
        rows.push_back({M.Pnt(V(std::cos(a), std::sin(a), 0)), M.Pnt(V(std::cos(a), std::sin(a), 1)),
                        M.Pnt(V(std::cos(a), std::sin(a), 2))});
    }
    rows.push_back(rows[0]);
    NurbsSurface<double>* s = M.Grid(rows);
    ASSERT_TRUE(s->IsClosedU());
    auto f = M.Freeze(4);
    const auto* rec = dynamic_cast<const FrezeGridESur<double>*>(f->surfs[0]);
    ASSERT_NE(rec, nullptr);
    const int nu = rec->grid.nu, nv = rec->grid.nv;
    EXPECT_EQ(nv, 9);
    // nu rows of cells around, the last joining row 0; no point twice.
    EXPECT_EQ(int(Faces(*f).size()), nu * (nv - 1));
    EXPECT_EQ(f->pnts.Count(), nu * nv);
    std::map<std::pair<int, int>, int> uses;
    ASSERT_TRUE(EdgeUses(*f, uses));
    EXPECT_EQ(CountUses(uses, 1), 2 * nu);  // only the two end rings are open
    for (int i = 0; i < f->pnts.Count(); ++i)
        for (int k = i + 1; k < f->pnts.Count(); ++k)
            ASSERT_GT((f->pnts.Pos(i) - f->pnts.Pos(k)).Length(), 1e-9) << i << " " << k;
}

TEST(FreezeNurbsGrid, PoleGivesTrianglesMeetingInItsPoint) {
    Model M;
    const int pole = M.Pnt(V(0, 0, 1));
    std::vector<std::vector<int>> rows;
    for (int u = 0; u < 3; ++u)
        rows.push_back({pole, M.Pnt(V(u - 1, 1, 0.5)), M.Pnt(V(u - 1, 2, 0))});
    M.Grid(rows);
    auto f = M.Freeze(4);
    int tris = 0;
    for (const Element<double>* e : f->elems)
        if (const auto* t = dynamic_cast<const Triangle<double>*>(e)) {
            ++tris;
            int at = 0;
            for (const auto& c : t->corners)
                at += (c.pos - V(0, 0, 1)).Length() < 1e-12 ? 1 : 0;
            EXPECT_EQ(at, 1);
        }
    EXPECT_EQ(tris, 8);  // one per cell along the collapsed edge
    // The pole is one point of the result.
    int poles = 0;
    for (int i = 0; i < f->pnts.Count(); ++i)
        poles += (f->pnts.Pos(i) - V(0, 0, 1)).Length() < 1e-12 ? 1 : 0;
    EXPECT_EQ(poles, 1);
}

TEST(FreezeNurbsGrid, OneDivisionTurnsBilinearPatchIntoOneQuad) {
    Model M;
    const int p0 = M.Pnt(V(0, 0, 0)), p1 = M.Pnt(V(0, 1, 0.3)), p2 = M.Pnt(V(1, 0, 0.1)),
              p3 = M.Pnt(V(1, 1.5, 0));
    M.Grid({{p0, p1}, {p2, p3}});
    auto f = M.Freeze(1);
    ASSERT_EQ(f->elems.Count(), 1);
    const auto* q = dynamic_cast<const Quad<double>*>(f->elems[0]);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(f->pnts.Count(), 4);
    std::vector<V> want{M.m.pnts.Pos(p0), M.m.pnts.Pos(p1), M.m.pnts.Pos(p3), M.m.pnts.Pos(p2)};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((q->corners[k].pos - want[size_t(k)]).Length(), 0.0) << k;
}

TEST(FreezeNurbsModel, FacesOfTheLayerStayUntouched) {
    Model M;
    const int a = M.Pnt(V(0, 0, 0)), b = M.Pnt(V(1, 0, 0)), c = M.Pnt(V(1, 1, 0)), d = M.Pnt(V(0, 1, 0));
    auto at = [&](int i) { return PntPos<double>(M.m.pnts.Pos(i), i); };
    AddElem(M.m, new Quad<double>(M.m.pnts, nullptr, at(a), at(b), at(c), at(d)), -1);
    auto f = M.Freeze(8);
    EXPECT_EQ(f->elems.Count(), 0);
    EXPECT_EQ(f->delSrcElems.Count(), 0);
    // A model without elements gives nothing at all.
    Model E;
    auto g = E.Freeze(8);
    EXPECT_EQ(g->elems.Count(), 0);
    EXPECT_EQ(g->pnts.Count(), 0);
}

TEST(FreezeNurbsModel, FlatSurfacesOnAStraightEdgeShareTheirCorners) {
    Model M;
    const int p0 = M.Pnt(V(0, 0, 0)), p1 = M.Pnt(V(1, 0, 0)), p2 = M.Pnt(V(1, 1, 0)), p3 = M.Pnt(V(0, 1, 0)),
              p4 = M.Pnt(V(2, 0, 0)), p5 = M.Pnt(V(2, 1, 0));
    for (const std::vector<int>& ring :
         {std::vector<int>{p0, p1, p2, p3}, std::vector<int>{p1, p4, p5, p2}}) {
        Container<Container<BaseSeg<double>>> loops;
        loops.Add(nurbsmodeltest::Ring(M.m.pnts, ring), 1);
        AddElem(M.m, new FlatSurface<double>(M.m.pnts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1)), -1);
    }
    auto f = M.Freeze(8);
    EXPECT_EQ(f->shaEdgs.Count(), 0);
    ASSERT_EQ(f->elems.Count(), 2);
    EXPECT_EQ(f->pnts.Count(), 6);
    const auto* i0 = dynamic_cast<const PolygonIsland<double>*>(f->elems[0]);
    const auto* i1 = dynamic_cast<const PolygonIsland<double>*>(f->elems[1]);
    ASSERT_TRUE(i0 && i1);
    int shared = 0;
    for (const auto& x : i0->corners)
        for (const auto& y : i1->corners)
            shared += x.pnt == y.pnt ? 1 : 0;
    EXPECT_EQ(shared, 2);
    EXPECT_EQ(f->delSrcElems.Count(), 2);
}

namespace {

// A closed cubic over table points ring (each repeated three times at the
// end, as a periodic net does).
BaseSeg<double>* Ring3(Points<double>& t, const std::vector<int>& ring) {
    std::vector<V> pos;
    std::vector<int> ids;
    for (int i = 0; i < int(ring.size()) + 3; ++i) {
        ids.push_back(ring[size_t(i) % ring.size()]);
        pos.push_back(t.Pos(ids.back()));
    }
    BKnot<double> k;
    k.AllocDefKnot(3, true, int(ids.size()));
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(pos, k, {}, -1);
    for (int i = 0; i < int(ids.size()); ++i)
        s->PM(i).pnt = ids[size_t(i)];
    return s;
}

// A square with a round hole, and with a disk in the hole when asked, over
// the same closed edge (the model finds a shared closed edge only when both
// list its points alike).
void SquareWithHole(Model& M, bool disk) {
    std::vector<int> sq, c;
    for (const V& p : {V(-3, -3, 0), V(3, -3, 0), V(3, 3, 0), V(-3, 3, 0)})
        sq.push_back(M.Pnt(p));
    for (int i = 0; i < 6; ++i)
        c.push_back(M.Pnt(V(std::cos(i * 1.0471975511965976), std::sin(i * 1.0471975511965976), 0)));
    Container<Container<BaseSeg<double>>> loops;
    loops.Add(nurbsmodeltest::Ring(M.m.pnts, sq), 2);
    auto* hole = new Container<BaseSeg<double>>;
    hole->Add(Ring3(M.m.pnts, {c[0], c[5], c[4], c[3], c[2], c[1]}), 1);
    loops.Add(hole, 2);
    AddElem(M.m, new FlatSurface<double>(M.m.pnts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1)), -1);
    if (!disk)
        return;
    Container<Container<BaseSeg<double>>> in;
    auto* out = new Container<BaseSeg<double>>;
    out->Add(Ring3(M.m.pnts, {c[0], c[5], c[4], c[3], c[2], c[1]}), 1);
    in.Add(out, 1);
    AddElem(M.m, new FlatSurface<double>(M.m.pnts, nullptr, in, e_CwAcw_Acw, V(0, 0, 1)), -1);
}

}  // namespace

// The disk's samples are welded onto the hole's from the sample nearest the
// hole's first: every weld pairs coinciding samples, so no point moves and
// none is made twice.
TEST(FreezeNurbsModel, CircularHoleSharedWithADiskIsWeldedSampleBySample) {
    Model alone;
    SquareWithHole(alone, false);
    auto f0 = alone.Freeze(4);
    ASSERT_EQ(f0->elems.Count(), 1);
    const auto* i0 = dynamic_cast<const PolygonIsland<double>*>(f0->elems[0]);
    ASSERT_TRUE(i0 && i0->loops.Count() == 2);
    const int h = i0->loops[1].count;
    ASSERT_GE(h, 6);

    Model M;
    SquareWithHole(M, true);
    auto f = M.Freeze(4);
    EXPECT_EQ(f->shaEdgs.Count(), 1);
    ASSERT_EQ(f->elems.Count(), 2);
    const auto* a = dynamic_cast<const PolygonIsland<double>*>(f->elems[0]);
    const auto* b = dynamic_cast<const PolygonIsland<double>*>(f->elems[1]);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->corners.Count(), h);
    EXPECT_EQ(f->pnts.Count(), 4 + h);
    std::set<int> hole;
    for (int i = 0; i < h; ++i)
        hole.insert(a->corners[a->loops[1].start + i].pnt);
    for (int i = 0; i < h; ++i)
        EXPECT_TRUE(hole.count(b->corners[i].pnt)) << i;
    // Every hole sample is where the hole alone put it.
    for (int i = 0; i < h; ++i) {
        double best = 1e300;
        for (int k = 0; k < h; ++k)
            best = std::min(
                best,
                (a->corners[a->loops[1].start + i].pos - i0->corners[i0->loops[1].start + k].pos).Length());
        EXPECT_LT(best, 1e-12) << i;
    }
}

TEST(FreezeNurbsModel, CurveBecomesAChainOfLines) {
    Model M;
    for (int i = 0; i < 4; ++i)
        M.Pnt(V(i, i % 2, 0));
    AddElem(M.m, new NurbsCurve<double>(M.m.pnts, curvetest::Cubic(M.m.pnts, {0, 1, 2, 3}), false), -1);
    auto f = M.Freeze(6);
    ASSERT_EQ(f->elems.Count(), 1);
    const auto* c = dynamic_cast<const NurbsCurve<double>*>(f->elems[0]);
    ASSERT_NE(c, nullptr);
    // 6 divisions per iso interval; the chain's ends are the curve's ends.
    EXPECT_EQ(c->SegCount() % 6, 0);
    EXPECT_EQ(f->pnts.Count(), c->SegCount() + 1);
    for (int i = 0; i < c->SegCount(); ++i)
        EXPECT_EQ(c->SegAt(i)->Count(), 2);
    ASSERT_EQ(f->delSrcElems.Count(), 1);
    EXPECT_EQ(f->delSrcElems[0], 0);
}

TEST(FreezeNurbsModel, OptionsChooseFixedOrAdaptive) {
    Model M;
    auto a = M.Net(4, 4, 0, Bump);
    M.Grid(a);
    M.m.AllocPntTopo();
    FreezeOpt opt;
    opt.AllocTags();
    opt.At<IntCell>(FreezeOpt::kDiv)->m_val = 3;
    FreezeNurbs<double> fixed(M.m);
    fixed.ProcessObj(opt);
    ASSERT_EQ(fixed.Opt(), &opt);
    fixed.Alloc();
    // 3 divisions per iso interval.
    const auto* rec = dynamic_cast<const FrezeGridESur<double>*>(fixed.surfs[0]);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ((rec->grid.nu - 1) % 3, 0);
    EXPECT_EQ(Faces(fixed).size(), size_t((rec->grid.nu - 1) * (rec->grid.nv - 1)));

    opt.At<EnumICell>(FreezeOpt::kMode)->m_val = 1;
    opt.At<DblCell>(FreezeOpt::kAngle)->m_val = 0.08726646259971647;
    FreezeNurbs<double> fine(M.m);
    fine.ProcessObj(opt);
    fine.Alloc();
    opt.At<DblCell>(FreezeOpt::kAngle)->m_val = 3.141592653589793;
    FreezeNurbs<double> coarse(M.m);
    coarse.ProcessObj(opt);
    coarse.Alloc();
    // A smaller angle cuts finer; both replace the surface.
    EXPECT_GT(Faces(fine).size(), Faces(coarse).size());
    EXPECT_GE(Faces(coarse).size(), 1u);
    ASSERT_EQ(fine.delSrcElems.Count(), 1);
    EXPECT_EQ(fine.delSrcElems[0], 0);
    std::map<std::pair<int, int>, int> uses;
    EXPECT_TRUE(EdgeUses(fine, uses));

    // The vault record holds copies: the options, the source and the result.
    std::unique_ptr<const Cell> vault(fine.Vault());
    const auto* v = dynamic_cast<const VaultObj*>(vault.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->classKey, FreezeNurbs<double>::kCellKey);
    EXPECT_EQ(v->optKey, FreezeOpt::kCellKey);
    EXPECT_NE(v->opt.Get(), &opt);
    EXPECT_EQ(v->sel.Get(), nullptr);
    const auto* in = dynamic_cast<const Nurbs<double>*>(v->sceneIn.Get());
    const auto* out = dynamic_cast<const Nurbs<double>*>(v->sceneOut.Get());
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->elems.Count(), M.m.elems.Count());
    EXPECT_EQ(out->elems.Count(), fine.elems.Count());
}

// A clone keeps the result, the deleted sources and the options, and
// converts alike again. Before, it was an empty model without options.
TEST(FreezeNurbsModel, ACloneKeepsTheConversion) {
    RegisterCellClasses();
    Model M;
    M.Grid(M.Net(4, 4, 0, Bump));
    M.m.AllocPntTopo();
    FreezeOpt opt;
    opt.AllocTags();
    opt.At<IntCell>(FreezeOpt::kDiv)->m_val = 3;
    FreezeNurbs<double> frozen(M.m);
    frozen.tol = 1e-7;
    frozen.ProcessObj(opt);
    ExpectCloneBuildsAlike(frozen);
    ASSERT_EQ(frozen.delSrcElems.Count(), 1);
    std::unique_ptr<Cell> c(static_cast<const Cell&>(frozen).Clone());
    const auto& clone = static_cast<const FreezeNurbs<double>&>(*c);
    EXPECT_EQ(clone.Opt(), &opt);
    EXPECT_EQ(clone.tol, frozen.tol);
}

// The result draws the source's iso display only with "ShowIso" set.
TEST(FreezeNurbsModel, DrawShowsIsoLinesOnlyWhenAsked) {
    Model M;
    M.Grid(M.Net(3, 3, 0, Bump))->AllocIso(1);
    M.m.AllocPntTopo();
    FreezeOpt opt;
    FreezeNurbs<double> f(M.m);
    f.ProcessObj(opt);
    f.Alloc();
    RecordVpt off;
    f.Draw(off, nullptr);
    EXPECT_TRUE(off.prims.empty());
    opt.At<IntCell>(FreezeOpt::kShowIso)->m_val = 1;
    RecordVpt on;
    f.Draw(on, nullptr);
    EXPECT_FALSE(on.prims.empty());
    for (const VptPrim& p : on.prims)
        EXPECT_EQ(p.col, 3);
}

// Random K x L grids of patches over shared boundary rows: the result is
// closed along every shared edge and its points lie on the patches.
TEST(FreezeNurbsRandom, PatchGridsStayClosedAndOnTheirSurfaces) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> h(-1, 1);
    for (int trial = 0; trial < 12; ++trial) {
        const int K = 1 + trial % 3, L = 1 + (trial / 3) % 2, n = 3 + trial % 2;
        const int d = std::uniform_int_distribution<int>(1, 5)(rng);
        Model M;
        // One net of (K (n - 1) + 1) x (L (n - 1) + 1) points.
        const int NU = K * (n - 1) + 1, NV = L * (n - 1) + 1;
        std::vector<std::vector<int>> net(size_t(NU), std::vector<int>(size_t(NV), 0));
        for (int u = 0; u < NU; ++u)
            for (int v = 0; v < NV; ++v)
                net[size_t(u)][size_t(v)] = M.Pnt(V(u, v, h(rng)));
        std::vector<NurbsSurface<double>*> patches;
        for (int i = 0; i < K; ++i)
            for (int j = 0; j < L; ++j) {
                std::vector<std::vector<int>> rows;
                for (int u = 0; u < n; ++u) {
                    rows.emplace_back();
                    for (int v = 0; v < n; ++v)
                        rows.back().push_back(net[size_t(i * (n - 1) + u)][size_t(j * (n - 1) + v)]);
                }
                patches.push_back(M.Grid(rows));
            }
        auto f = M.Freeze(d);
        const auto* rec = dynamic_cast<const FrezeGridESur<double>*>(f->surfs[0]);
        ASSERT_NE(rec, nullptr);
        const int s = rec->grid.nu;  // samples per patch side
        std::map<std::pair<int, int>, int> uses;
        ASSERT_TRUE(EdgeUses(*f, uses)) << trial;
        const int SU = K * (s - 1) + 1, SV = L * (s - 1) + 1;
        EXPECT_EQ(f->pnts.Count(), SU * SV) << trial;
        // Boundary edges once, every other edge twice.
        EXPECT_EQ(CountUses(uses, 1), 2 * (SU - 1) + 2 * (SV - 1)) << trial;
        EXPECT_EQ(int(uses.size()), (SU - 1) * SV + SU * (SV - 1)) << trial;
        // Each point is a patch point at the iso parameters of a brute-force
        // subdivision of its knot intervals.
        for (int p = 0; p < f->pnts.Count(); ++p) {
            const V q = f->pnts.Pos(p);
            double best = 1e300;
            for (const NurbsSurface<double>* g : patches)
                for (int a = 0; a < s; ++a)
                    for (int b = 0; b < s; ++b) {
                        const double u =
                            g->knotU.StartT() + (g->knotU.EndT() - g->knotU.StartT()) * a / (s - 1);
                        const double v =
                            g->knotV.StartT() + (g->knotV.EndT() - g->knotV.StartT()) * b / (s - 1);
                        V x;
                        ASSERT_TRUE(g->CalcPnt(x, u, v));
                        best = std::min(best, (x - q).Length());
                    }
            ASSERT_LT(best, 1e-9) << trial << " point " << p;
        }
        // Sampling on several workers gives the same result.
        auto g = M.Freeze(d, 3);
        ASSERT_EQ(g->pnts.Count(), f->pnts.Count());
        for (int p = 0; p < f->pnts.Count(); ++p)
            ASSERT_EQ(g->pnts.Pos(p), f->pnts.Pos(p)) << trial;
        EXPECT_EQ(Faces(*g), Faces(*f)) << trial;
    }
}

// The count the bound reads is the count a build makes: one polygon per
// grid cell (a triangle where a cell meets a pole, the last row of a closed
// direction joining the first), one per curve and flat surface.
TEST(FreezeNurbsBound, CountIsWhatABuildMakes) {
    for (int d : {1, 2, 3, 5, 8}) {
        Model M;
        M.Grid(M.Net(4, 5, 0, Bump));
        std::vector<std::vector<int>> tube;
        for (int u = 0; u < 5; ++u) {
            const double a = 2 * 3.141592653589793 * u / 5;
            tube.push_back({M.Pnt(V(10 + std::cos(a), std::sin(a), 0)),
                            M.Pnt(V(10 + std::cos(a), std::sin(a), 1)),
                            M.Pnt(V(10 + std::cos(a), std::sin(a), 2))});
        }
        tube.push_back(tube[0]);
        M.Grid(tube);
        const int pole = M.Pnt(V(20, 0, 1));
        std::vector<std::vector<int>> fan;
        for (int u = 0; u < 3; ++u)
            fan.push_back({pole, M.Pnt(V(19 + u, 1, 0.5)), M.Pnt(V(19 + u, 2, 0))});
        M.Grid(fan);
        std::vector<int> c;
        for (int i = 0; i < 4; ++i)
            c.push_back(M.Pnt(V(i, -3, i % 2)));
        AddElem(M.m, new NurbsCurve<double>(M.m.pnts, curvetest::Cubic(M.m.pnts, c), false), -1);
        SquareWithHole(M, false);
        const int64_t want = FreezeNurbs<double>::CalcOutPolyCount(M.m, d);
        auto f = M.Freeze(d);
        EXPECT_EQ(f->overPolys, 0) << d;
        EXPECT_EQ(int64_t(f->elems.Count()), want) << d;
    }
}

// Past the bound nothing is made and no source goes; the count tells how
// far past. 512 divisions of one bicubic span: 1536 x 1536 cells.
TEST(FreezeNurbsBound, PastTheBoundNothingIsMade) {
    Model M;
    M.Grid(M.Net(4, 4, 0, Bump));
    EXPECT_EQ(FreezeNurbs<double>::CalcOutPolyCount(M.m, 341), 1023 * 1023);
    EXPECT_LE(FreezeNurbs<double>::CalcOutPolyCount(M.m, 341), FreezeNurbs<double>::kMaxOutPolys);
    auto f = M.Freeze(512);
    EXPECT_EQ(f->overPolys, 1536 * 1536);
    EXPECT_GT(f->overPolys, FreezeNurbs<double>::kMaxOutPolys);
    EXPECT_EQ(f->elems.Count(), 0);
    EXPECT_EQ(f->delSrcElems.Count(), 0);
    EXPECT_EQ(f->pnts.Count(), 0);
    EXPECT_FALSE(f->AllocFixed(M.m, 100000, true));
    EXPECT_TRUE(f->AllocFixed(M.m, 8, true));
    EXPECT_EQ(f->overPolys, 0);
    EXPECT_EQ(f->elems.Count(), 24 * 24);
}

// Sources that give no finite sample stay: they are neither frozen nor
// listed for removal, and the result counts them. Here a curve and a
// surface whose weighted points overflow.
TEST(FreezeNurbsModel, SourcesWithoutFiniteSamplesStay) {
    Model M;
    std::vector<int> c, far;
    for (int i = 0; i < 4; ++i) {
        c.push_back(M.Pnt(V(i, 0, i % 2)));
        far.push_back(M.Pnt(V(i * 1e307, 9e307, 0)));
    }
    AddElem(M.m, new NurbsCurve<double>(M.m.pnts, curvetest::Cubic(M.m.pnts, c), false), -1);
    std::vector<V> pos;
    for (int i : far)
        pos.push_back(M.m.pnts.Pos(i));
    auto* seg = segtest::MakeSeg<NurbsSegment<double>>(pos, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}),
                                                       {1, 2, 2, 1}, -1);
    for (int i = 0; i < 4; ++i)
        seg->PM(i).pnt = far[size_t(i)];
    AddElem(M.m, new NurbsCurve<double>(M.m.pnts, seg, false), -1);
    std::vector<std::vector<int>> rows(3, std::vector<int>(3, 0));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            rows[size_t(u)][size_t(v)] = M.Pnt(V(u * 4e307, v * 4e307, u == 1 && v == 1 ? 9e307 : 0));
    NurbsSurface<double>* g = M.Grid(rows);
    g->NetM()[1][1].pw = Vec4<double>(g->net[1][1].Pos() * 2.0, 2.0);
    auto f = M.Freeze(4);
    EXPECT_EQ(f->keptSrcs, 2);
    ASSERT_EQ(f->delSrcElems.Count(), 1);
    EXPECT_EQ(f->delSrcElems[0], 0);
    ASSERT_EQ(f->elems.Count(), 1);
    EXPECT_NE(dynamic_cast<const NurbsCurve<double>*>(f->elems[0]), nullptr);
}

}  // namespace FreezeNurbsTest
