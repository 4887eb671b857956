// The older mesh offset: records from picked edges (one shared edge per
// mesh edge with its two polygons, closed bounded rings of shared points
// round every vertex), loops of picked edges and their classes, offset and
// round parameters of loop points, cut records of shared edges, the least
// polygon offsets and the offset vectors of a patch edge. Walks along
// hostile rings of links end.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundCorn.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/BEdge.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/ESurPick.h"
#include "view/HndParam.h"
#include "view/PolPick.h"

namespace SMeshTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
constexpr double kTol = 1e-6;

// A polygon set of flat faces built by hand.
struct Mesh {
    meshtest::NoElems elems;
    Polys polys{elems};

    int P(double x, double y, double z) { return polys.pnts.AddPoint(V3(x, y, z), 64); }
    void Face(std::initializer_list<int> idx) { solidfix::AddFace(polys, idx); }
    Seg* Edge(int a, int b) const { return solidfix::FaceEdge(polys, a, b); }
};

// The unit box, faces outward: bottom 0-3, top 4-7.
struct Box : Mesh {
    Box() {
        P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0);
        P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1);
        Face({0, 3, 2, 1});  // bottom
        Face({4, 5, 6, 7});  // top
        Face({0, 1, 5, 4});  // front
        Face({1, 2, 6, 5});  // right
        Face({2, 3, 7, 6});  // back
        Face({3, 0, 4, 7});  // left
    }
};

// nx by ny unit quads in the z = 0 plane, welded, anticlockwise from +z.
struct Grid : Mesh {
    int nx, ny;
    Grid(int x, int y) : nx(x), ny(y) {
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                P(i, j, 0);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                Face({At(i, j), At(i + 1, j), At(i + 1, j + 1), At(i, j + 1)});
    }
    int At(int i, int j) const { return j * (nx + 1) + i; }
};

// Picks of the edges (a, b) with their values; segments in pick order.
void Pick(Mesh& m, SMesh& sm, const std::vector<std::pair<int, int>>& edges,
          const std::vector<double>& values, DynamicArray<int>& out) {
    Container<Seg> segs;
    Container<HndParam> params;
    for (size_t i = 0; i < edges.size(); ++i) {
        segs.Add(m.Edge(edges[i].first, edges[i].second), 8);
        params.Add(new HndParam(nullptr, i < values.size() ? values[i] : 1.0), 8);
    }
    sm.AllocFromSegs(out, segs, params);
}

int PickedCount(const SMesh& sm) {
    int n = 0;
    for (const SEdg* e : sm.sedgs)
        n += e->picked;
    return n;
}

// The polygon corner at mesh point p in every shared polygon.
std::vector<SPnt*> PntsAt(const SMesh& sm, int p) {
    std::vector<SPnt*> out;
    for (const SPol* s : sm.spols)
        for (const Container<SPnt>* l : s->pnts)
            for (SPnt* q : *l)
                if (q->MeshPnt() == p)
                    out.push_back(q);
    return out;
}

// Twice the signed area in the x-y plane of a flat surface's outline.
double AreaXY(const Surf& s) {
    double a = 0;
    for (const Seg* e : s[0]) {
        const V3 p = e->PC(0).CalcCp(), q = e->PC(e->Count() - 1).CalcCp();
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The x-y area a flat surface covers: its outline's less its holes'.
double CoveredXY(const Surf& s) {
    double a = 0;
    for (int l = 0; l < s.IhCount(); ++l) {
        double al = 0;
        for (const Seg* e : s[l]) {
            const V3 p = e->PC(0).CalcCp(), q = e->PC(e->Count() - 1).CalcCp();
            al += (p.x * q.y - q.x * p.y) / 2;
        }
        a += l == 0 ? std::fabs(al) : -std::fabs(al);
    }
    return a;
}

// How many face edges of res run between each pair of points (the lower
// index first).
std::map<std::pair<int, int>, int> EdgeUses(const Polys& res) {
    std::map<std::pair<int, int>, int> uses;
    for (const Surf* s : res.surfs)
        for (int l = 0; l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l]) {
                const int a = e->Pnt(0), b = e->Pnt(e->Count() - 1);
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
    return uses;
}

// A 3 x 3 patch on new points at (sx u, sy v, 0), its grid idx, added to
// polys' surfaces as ns.
void AddPatch3(Polys& polys, DynamicGrid<int>& idx, double sx, double sy, NSurf*& ns) {
    idx.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            idx.rows[u][v] = polys.pnts.AddPoint(V3(sx * u, sy * v, 0), 16);
    ns = new NSurf(polys.pnts);
    ASSERT_TRUE(ns->surf.GetM()->AllocGrid(idx, nullptr));
    polys.surfs.Add(ns, 2);
}

// Every edge of the result is used by two faces except those on the
// border of the nx by ny block, which add up to its perimeter: no gap and no
// edge ending in the middle of another.
void ExpectWatertight(const Polys& res, int nx, int ny) {
    const std::map<std::pair<int, int>, int> uses = EdgeUses(res);
    double border = 0;
    for (auto [e, n] : uses) {
        const V3 a = res.pnts.Pos(e.first), b = res.pnts.Pos(e.second);
        const bool onBorder =
            (a.x == b.x && (a.x == 0 || a.x == nx)) || (a.y == b.y && (a.y == 0 || a.y == ny));
        EXPECT_EQ(n, onBorder ? 1 : 2) << a.x << "," << a.y << " " << b.x << "," << b.y;
        if (onBorder)
            border += a.Dist(b);
    }
    EXPECT_NEAR(border, 2.0 * (nx + ny), 1e-9);
}

class TestSrc : public CutSrcObj {
public:
    int id;
    explicit TestSrc(int i) : id(i) {}
    CutSrcObj* Clone() const override { return new TestSrc(id); }
    bool IsEqual(const CutSrcObj& o) const override {
        const auto* t = dynamic_cast<const TestSrc*>(&o);
        return t != nullptr && t->id == id;
    }
};

}  // namespace

// ---- records

TEST(SMeshRecords, PickedBoxEdgeGivesOneEdgeWithItsTwoPolygons) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{4, 5}, {5, 4}, {4, 5}}, {0.5, 0.7, 0.9}, out);
    // Picked three times, once in reverse: one picked edge, with the first
    // pick's value.
    ASSERT_EQ(PickedCount(sm), 1);
    const SEdg& e = *sm.sedgs[0];
    ASSERT_FALSE(e.param.IsNull());
    EXPECT_DOUBLE_EQ(e.Value(), 0.5);
    // Its two faces, each loop turned to run anticlockwise in its frame: the
    // front then runs 4 -> 5 (A, side 0), the top 5 -> 4 (B, side 1).
    ASSERT_NE(e.polA.Get(), nullptr);
    ASSERT_NE(e.polB.Get(), nullptr);
    EXPECT_EQ(e.polA->surfI, 2);
    EXPECT_EQ(e.polB->surfI, 1);
    EXPECT_EQ(e.pntS->side, 0);
    EXPECT_EQ(e.pntE->side, 1);
    EXPECT_EQ(e.pntS->MeshPnt(), 4);
    EXPECT_EQ(e.pntE->MeshPnt(), 5);
    EXPECT_EQ(e.pntS->OtherEnd(), e.pntE.Get());
    // Every face of the box shares an edge with the top or the front; the
    // twelve box edges are one shared edge each.
    EXPECT_EQ(out.Count(), 6);
    EXPECT_EQ(sm.spols.Count(), 6);
    EXPECT_EQ(sm.sedgs.Count(), 12);
    for (const SEdg* s : sm.sedgs) {
        ASSERT_NE(s->pntS.Get(), nullptr);
        ASSERT_NE(s->pntE.Get(), nullptr);
        EXPECT_NE(s->polA.Get(), s->polB.Get());
    }
    EXPECT_EQ(sm.PntCount(), 24);
}

TEST(SMeshRecords, RingRoundEveryBoxVertexIsClosedAndBounded) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{0, 1}}, {1}, out);
    const int cap = sm.PntCount() + 1;
    for (int v = 0; v < 8; ++v) {
        const std::vector<SPnt*> at = PntsAt(sm, v);
        ASSERT_EQ(at.size(), 3u) << v;
        for (SPnt* p : at) {
            EXPECT_NEAR(p->angle, M_PI / 2, 1e-12);
            EXPECT_TRUE(p->IsSPntInner(cap));
            ASSERT_NE(p->next.Get(), nullptr);
            EXPECT_EQ(p->next->prev.Get(), p);
            EXPECT_EQ(p->next->MeshPnt(), v);
            EXPECT_EQ(p->next->next->next.Get(), p);
            DynamicArray<SEdg*> ring;
            p->ExportInnerEdgsAcw(ring, cap);
            ASSERT_EQ(ring.Count(), 3);
            EXPECT_EQ(ring[0], p->edge.Get());
            // Each of the three edges at the vertex once.
            std::set<SEdg*> distinct(ring.begin(), ring.begin() + ring.Count());
            EXPECT_EQ(distinct.size(), 3u);
            for (SEdg* e : ring)
                EXPECT_NE(e->SPntMP(*p), nullptr);
        }
        // Anticlockwise seen from outside: the next corner's polygon lies
        // across the edge arriving in this one.
        SPnt* p = at[0];
        const SPnt* q = p->pol->PrevSPnt(p->pos, true);
        EXPECT_EQ(q->OtherEnd(), p->next.Get());
    }
}

TEST(SMeshRecords, OpenGridVertexRingIsAChainNotARing) {
    Grid g(2, 2);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{g.At(1, 0), g.At(1, 1)}}, {1}, out);
    const int cap = sm.PntCount() + 1;
    // The picked edge's own faces and everything sharing an edge with them.
    EXPECT_EQ(sm.spols.Count(), 4);
    // Inner vertex: four corners round it; boundary vertex: two, no ring.
    for (SPnt* p : PntsAt(sm, g.At(1, 1)))
        EXPECT_TRUE(p->IsSPntInner(cap));
    const std::vector<SPnt*> edge = PntsAt(sm, g.At(1, 0));
    ASSERT_EQ(edge.size(), 2u);
    for (SPnt* p : edge) {
        EXPECT_FALSE(p->IsSPntInner(cap));
        DynamicArray<SEdg*> ring;
        p->ExportInnerEdgsAcw(ring, cap);
        EXPECT_EQ(ring.Count(), 0);
    }
    EXPECT_EQ(PntsAt(sm, g.At(1, 1)).size(), 4u);
}

// Growth along a strip of five faces side by side: it reaches the picked
// edge's faces and their neighbours, and goes on only through NURBS
// patches ('N'), never past the first flat face ('F').
TEST(SMeshRecords, GrowthStopsAtTheFirstRingOfFlatFaces) {
    struct Case {
        const char* kinds;
        int left;  // the picked edge lies between faces left and left + 1
        std::set<int> reached;
    };
    const std::vector<Case> cases = {
        {"FFFFF", 0, {0, 1, 2}},       {"FFFFF", 1, {0, 1, 2, 3}}, {"FFFFF", 3, {2, 3, 4}},
        {"FNFFF", 3, {2, 3, 4}},       {"FNNFF", 0, {0, 1, 2, 3}}, {"NFFFN", 1, {0, 1, 2, 3}},
        {"FNNNF", 0, {0, 1, 2, 3, 4}}, {"FFNFF", 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Mesh m;
        int at[2][6];
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 6; ++i)
                at[j][i] = m.P(i, j, 0);
        for (int i = 0; i < 5; ++i) {
            if (c.kinds[i] == 'N')
                solidfix::AddPatch(m.polys, {{at[0][i], at[0][i + 1]}, {at[1][i], at[1][i + 1]}});
            else
                m.Face({at[0][i], at[0][i + 1], at[1][i + 1], at[1][i]});
        }
        SMesh sm(m.polys);
        DynamicArray<int> out;
        Pick(m, sm, {{at[0][c.left + 1], at[1][c.left + 1]}}, {1}, out);
        ASSERT_EQ(PickedCount(sm), 1) << c.kinds << " " << c.left;
        std::set<int> got;
        for (const SPol* p : sm.spols)
            got.insert(p->surfI);
        EXPECT_EQ(got, c.reached) << c.kinds << " " << c.left;
        // The index array names each reached face's polygon, -1 elsewhere.
        for (int i = 0; i < 5; ++i) {
            const int k = sm.surfToSPol[i];
            EXPECT_EQ(k >= 0, c.reached.count(i) == 1) << c.kinds << " " << i;
            if (k >= 0) {
                EXPECT_EQ(sm.spols[k]->surfI, i);
            }
        }
    }
}

TEST(SMeshRecords, DegenerateAndMissingPicksAreSkipped) {
    Grid g(1, 1);
    SMesh sm(g.polys);
    Container<Seg> segs;
    Container<HndParam> params;
    auto* dot = new LineSegment<double>();
    PntPos<double> a(V3(0, 0, 0), 0);
    dot->AllocLine(a, a);
    segs.Add(dot, 4);
    segs.Add(nullptr, 4);
    segs.Add(g.Edge(0, 1), 4);
    for (int i = 0; i < 3; ++i)
        params.Add(new HndParam(nullptr, i + 1.0), 4);
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
    ASSERT_EQ(PickedCount(sm), 1);
    EXPECT_DOUBLE_EQ(sm.sedgs[0]->Value(), 3.0);
    // The used parameter was taken out of the list, the others stay.
    EXPECT_EQ(params[2], nullptr);
    EXPECT_NE(params[0], nullptr);
    EXPECT_EQ(out.Count(), 1);
}

TEST(SMeshRecords, SurfaceEdgePicksBecomeEdgesOtherPicksAreSkipped) {
    Box b;
    SMesh sm(b.polys);
    Container<HndParam> picks;
    picks.Add(new HndParam(new CurPick<double>(0, 0, -1, 0.5), 9), 8);
    picks.Add(new HndParam(new ESurPick<double>(1, 0, -1, -1, 0.5), 8), 8);
    picks.Add(new HndParam(new PolPick<double>(3, 0, 1, 0, 0.5), 7), 8);
    picks.Add(new HndParam(new ESurPick<double>(1, 0, 0, 0, 0.5), 0.3), 8);
    picks.Add(new HndParam(new ESurPick<double>(2, 0, 2, 0, 0.5), 0.4), 8);
    picks.Add(nullptr, 8);
    DynamicArray<int> out;
    sm.AllocFromEdges(out, picks);
    // Top edge 0 runs 4 -> 5 and front edge 2 runs 5 -> 4: one edge, the
    // first pick's value; the curve, face and polygon picks are skipped.
    ASSERT_EQ(PickedCount(sm), 1);
    EXPECT_DOUBLE_EQ(sm.sedgs[0]->Value(), 0.3);
    EXPECT_TRUE(sm.sedgs[0]->IsEdgPnt(*std::unique_ptr<Seg>(b.Edge(4, 5))));
    EXPECT_EQ(picks[3], nullptr);
    EXPECT_NE(picks[0], nullptr);
    EXPECT_NE(picks[4], nullptr);
    EXPECT_EQ(out.Count(), 6);
}

TEST(SMeshRecords, EndsLookedUpByMeshPoint) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{4, 5}}, {1}, out);
    const SEdg& e = *sm.sedgs[0];
    EXPECT_TRUE(e.IsStartSPnt(4));
    EXPECT_TRUE(e.IsEndSPnt(5));
    EXPECT_FALSE(e.IsStartSPnt(5));
    EXPECT_EQ(e.SPntM(5), e.pntE.Get());
    EXPECT_EQ(e.SPntM(4), e.pntS.Get());
    // An index at neither end gives the start point; a shared point at
    // neither end gives none.
    EXPECT_EQ(e.SPntM(0), e.pntS.Get());
    const SPnt* far = PntsAt(sm, 0)[0];
    EXPECT_EQ(e.SPntMP(*far), nullptr);
    EXPECT_EQ(e.SPntMP(*e.pntE), e.pntE.Get());
    EXPECT_TRUE(e.IsSPnt(e_StartEnd_Start));
    EXPECT_TRUE(e.IsSPnt(e_StartEnd_End));
    EXPECT_FALSE(e.IsSPnt(e_StartEnd(2)));
    EXPECT_FALSE(e.IsSPnt(e_StartEnd(-1)));
    // By mesh point: either end; by shared point: its mesh point at either
    // end, whichever polygon the point belongs to.
    EXPECT_EQ(e.SPntC(5), e.pntE.Get());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e.IsSPnt(i), i == 4 || i == 5) << i;
        for (const SPnt* p : PntsAt(sm, i))
            EXPECT_EQ(e.IsSpnt(*p), i == 4 || i == 5) << i;
    }
    // An edge without links has no ends.
    const SEdg bare(b.Edge(4, 5));
    EXPECT_FALSE(bare.IsSPnt(e_StartEnd_Start));
    EXPECT_FALSE(bare.IsSPnt(e_StartEnd_End));
    EXPECT_FALSE(bare.IsSPnt(4));
    EXPECT_FALSE(bare.IsSpnt(*e.pntS));
}

TEST(SMeshRecords, HoleCornersTakeTheFacesAngle) {
    Mesh m;
    solidfix::AddHoledSquare(m.polys);
    SMesh sm(m.polys);
    DynamicArray<int> out;
    Pick(m, sm, {{0, 1}}, {1}, out);
    ASSERT_EQ(sm.spols.Count(), 1);
    const SPol& p = *sm.spols[0];
    ASSERT_EQ(p.pnts.Count(), 2);
    double sum = 0;
    for (int l = 0; l < 2; ++l)
        for (const SPnt* q : *p.pnts[l]) {
            EXPECT_NEAR(q->angle, l == 0 ? M_PI / 2 : 3 * M_PI / 2, 1e-12) << l;
            sum += q->angle;
        }
    // The angles of a face with one hole add up to (n - 2) pi + 2 pi ... for
    // 8 corners and one hole: 8 pi.
    EXPECT_NEAR(sum, 8 * M_PI, 1e-9);
    // The hole runs with the face on its left: opposite to the outline.
    const Seg& o = *(*p.segs[0])[0];
    const Seg& h = *(*p.segs[1])[0];
    const V3 od = o.PC(1).CalcCp() - o.PC(0).CalcCp(), hd = h.PC(1).CalcCp() - h.PC(0).CalcCp();
    const V3 hn = (*p.segs[1])[1]->PC(1).CalcCp() - (*p.segs[1])[1]->PC(0).CalcCp();
    const V3 on = (*p.segs[0])[1]->PC(1).CalcCp() - (*p.segs[0])[1]->PC(0).CalcCp();
    EXPECT_LT(od.Cross(on).z * hd.Cross(hn).z, 0);
}

// ---- loops and classes

TEST(SMeshLoops, BoxTopEdgesGiveTwoClosedLoopsOneOuterOneInner) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{4, 5}, {5, 6}, {6, 7}, {7, 4}}, {1, 1, 1, 1}, out);
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    sm.CalculateLoops(loops, cls);
    ASSERT_EQ(loops.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(loops[i]->Count(), 4);
        std::set<const SEdg*> edges;
        for (const SPnt* p : *loops[i]) {
            edges.insert(p->edge.Get());
            EXPECT_EQ(p->loopI, i);
        }
        EXPECT_EQ(edges.size(), 4u);
    }
    // The top face's side turns left at every corner: outer; the side faces'
    // loop makes no turn and takes the other class.
    const int top = (*loops[0])[0]->pol->surfI == 1 ? 0 : 1;
    for (const SPnt* p : *loops[top])
        EXPECT_EQ(p->pol->surfI, 1);
    EXPECT_EQ(cls[top], 0);
    EXPECT_EQ(cls[1 - top], 1);
}

TEST(SMeshLoops, PathOfThreeEdgesSplitsIntoTwoOpenLoops) {
    Grid g(5, 4);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{g.At(1, 2), g.At(2, 2)}, {g.At(2, 2), g.At(3, 2)}, {g.At(3, 2), g.At(4, 2)}}, {1, 1, 1},
         out);
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    sm.CalculateLoops(loops, cls);
    ASSERT_EQ(loops.Count(), 2);
    EXPECT_EQ(cls[0], 0);
    EXPECT_EQ(cls[1], 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(loops[i]->Count(), 3);
        // One side each, walked end to end.
        const int side = (*loops[i])[0]->side;
        for (int k = 0; k < 3; ++k) {
            const SPnt* p = (*loops[i])[k];
            EXPECT_EQ(p->side, side);
            if (k > 0) {
                const SPnt* q = (*loops[i])[k - 1];
                EXPECT_EQ(q->pol->NextSPnt(q->pos, true)->MeshPnt(), p->MeshPnt());
            }
        }
    }
    EXPECT_NE((*loops[0])[0]->side, (*loops[1])[0]->side);
}

TEST(SMeshLoops, SquareRoundAQuadTurnsLeftInsideAndRightOutside) {
    Grid g(3, 3);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    const int a = g.At(1, 1), b = g.At(2, 1), c = g.At(2, 2), d = g.At(1, 2);
    Pick(g, sm, {{a, b}, {b, c}, {c, d}, {d, a}}, {1, 1, 1, 1}, out);
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    sm.CalculateLoops(loops, cls);
    ASSERT_EQ(loops.Count(), 2);
    const int cap = sm.PntCount() + 1;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(loops[i]->Count(), 4);
        const bool inside = (*loops[i])[0]->pol->surfI == 4;  // the middle quad
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += (*loops[i])[k]->AngleAcwLoop(*(*loops[i])[(k + 3) % 4], cap);
        EXPECT_NEAR(sum, inside ? 2 * M_PI : -2 * M_PI, 1e-9);
        EXPECT_EQ(cls[i], inside ? 0 : 1);
    }
}

TEST(SMeshLoops, SingleEdgeGivesTwoOnePointLoops) {
    Grid g(2, 2);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{g.At(1, 1), g.At(2, 1)}}, {1}, out);
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    sm.CalculateLoops(loops, cls);
    ASSERT_EQ(loops.Count(), 2);
    EXPECT_EQ(loops[0]->Count(), 1);
    EXPECT_EQ(loops[1]->Count(), 1);
    // The first has no classified neighbour and ends outer; the second is
    // across its edge and takes the other class.
    EXPECT_EQ(cls[0], 0);
    EXPECT_EQ(cls[1], 1);
}

TEST(SMeshLoops, RandomPicksOnRandomGridsGiveEveryPickedSideOnce) {
    std::mt19937 rng(151);
    for (int round = 0; round < 40; ++round) {
        const int nx = 1 + int(rng() % 5), ny = 1 + int(rng() % 5);
        Grid g(nx, ny);
        // Every grid edge once, a random half picked.
        std::vector<std::pair<int, int>> all, picked;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                if (i < nx)
                    all.push_back({g.At(i, j), g.At(i + 1, j)});
                if (j < ny)
                    all.push_back({g.At(i, j), g.At(i, j + 1)});
            }
        for (auto e : all)
            if (rng() % 2)
                picked.push_back(e);
        if (picked.empty())
            picked.push_back(all[0]);
        SMesh sm(g.polys);
        DynamicArray<int> out;
        Pick(g, sm, picked, {}, out);
        ASSERT_EQ(PickedCount(sm), int(picked.size()));
        Container<DynamicArray<SPnt*>> loops;
        DynamicArray<int> cls;
        sm.CalculateLoops(loops, cls);
        std::map<const SPnt*, int> seen;
        for (int i = 0; i < loops.Count(); ++i) {
            EXPECT_GE(cls[i], 0);
            EXPECT_LE(cls[i], 1);
            const DynamicArray<SPnt*>& l = *loops[i];
            for (int k = 0; k < l.Count(); ++k) {
                ++seen[l[k]];
                ASSERT_TRUE(l[k]->IsPicked());
                EXPECT_EQ(l[k]->loopI, i);
                // A loop is a path: each point starts where the one before
                // it ends.
                if (k > 0) {
                    const SPnt* q = l[k - 1];
                    EXPECT_EQ(q->pol->NextSPnt(q->pos, true)->MeshPnt(), l[k]->MeshPnt());
                }
            }
        }
        // Exactly the sides of the picked edges, each once.
        size_t sides = 0;
        for (const SEdg* e : sm.sedgs) {
            if (e->picked == 0)
                continue;
            for (int k = 0; k < 2; ++k) {
                const SPnt* p = e->SPntMP(k);
                if (p == nullptr)
                    continue;
                ++sides;
                EXPECT_EQ(seen[p], 1);
            }
        }
        EXPECT_EQ(seen.size(), sides);
    }
}

TEST(SMeshLoops, WalksAlongAHostileRingEnd) {
    Grid g(2, 2);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{g.At(1, 0), g.At(1, 1)}, {g.At(1, 1), g.At(1, 2)}}, {1, 1}, out);
    const int cap = sm.PntCount() + 1;
    std::vector<SPnt*> at = PntsAt(sm, g.At(1, 1));
    ASSERT_EQ(at.size(), 4u);
    // A ring of the other three that never comes back to the first point.
    SPnt* p = at[0];
    SPnt* q = at[1];
    SPnt* r = at[2];
    SPnt* s = at[3];
    for (SPnt* x : at) {
        x->next = nullptr;
        x->prev = nullptr;
    }
    p->next = *q;
    p->prev = *q;
    q->next = *r;
    q->prev = *s;
    r->next = *s;
    r->prev = *q;
    s->next = *q;
    s->prev = *r;
    EXPECT_FALSE(p->IsSPntInner(cap));
    DynamicArray<SEdg*> ring;
    p->ExportInnerEdgsAcw(ring, cap);
    EXPECT_EQ(ring.Count(), 0);
    for (SPnt* x : at) {
        (void)x->NextLoopSPntMP(cap);
        (void)x->PrevLoopSPntMP(cap);
        (void)x->AngleAcwLoop(*p, cap);
    }
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    sm.CalculateLoops(loops, cls);
    EXPECT_GT(loops.Count(), 0);
}

// ---- parameters

TEST(SMeshParams, FlatPointsTakeValueDistanceAndKind) {
    Grid g(1, 1);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{1, 0}}, {2}, out);
    ASSERT_NE(sm.sedgs[0]->pntS.Get(), nullptr);
    SPnt& p = *sm.sedgs[0]->pntS;
    EXPECT_TRUE(p.param.IsNull());
    const NOffsetParam& z = p.GetParamDEFER();
    EXPECT_EQ(z.dist, 0);
    EXPECT_EQ(int(z.side), kSPntNurbs);
    p.InitializeOffsetParam(2, nullptr, 0.5);
    EXPECT_EQ(p.param->dist, 2);
    EXPECT_EQ(p.param->thresh, 0.5);
    EXPECT_EQ(int(p.param->side), kSPntFlat);
    EXPECT_EQ(p.param->spare, 0);
}

TEST(SMeshParams, NurbsPointsTakeTheParameterAtTheArcLength) {
    meshtest::NoElems elems;
    Polys polys(elems);
    DynamicGrid<int> idx;
    NSurf* ns = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddPatch3(polys, idx, 2, 1, ns));
    SMesh sm(polys);
    Container<Seg> segs;
    Container<HndParam> params;
    segs.Add((*ns)[0][0]->Clone(), 1);
    params.Add(new HndParam(nullptr, 1), 1);
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
    ASSERT_EQ(sm.spols.Count(), 1);
    const SPol& sp = *sm.spols[0];
    // Edges 0 and 2 lie at v = start and v = end, 2 units apart.
    for (int e : {0, 2}) {
        SPnt& p = *(*sp.pnts[0])[e];
        p.InitializeOffsetParam(0.5, nullptr, 7);
        EXPECT_EQ(int(p.param->side), kSPntNurbs);
        EXPECT_EQ(p.param->thresh, 0);
        NurbsSegment<double> iso;
        ASSERT_GE(ns->surf->CalcIsoSeg(iso, e, p.Seg()->MidT()), 0);
        V3 at;
        iso.CalcPnt(at, p.param->spare);
        EXPECT_NEAR(at.y, e == 0 ? 0.5 : 1.5, 1e-6) << e;
        const double given = 0.25;
        p.InitializeOffsetParam(0.5, &given, 7);
        EXPECT_EQ(p.param->spare, 0.25);
    }
}

TEST(SMeshParams, RoundSetbacksOfFlatFaces) {
    struct Case {
        int mode;
        double value, tol, expect;
        bool coplanar, untouched;
    };
    const double r2 = 1 / (2 * std::cos(M_PI / 4));
    const std::vector<Case> cases = {
        {0, 1, kTol, 1, false, false},   {1, 1, kTol, r2, false, false}, {2, 1, kTol, 1, false, false},
        {0, 1, kTol, 0, true, false},    {1, 1, kTol, 0, true, false},   {2, 1, kTol, 1, true, false},
        {0, 1e-7, kTol, 0, false, true}, {7, 1, kTol, 0, false, false},
    };
    for (const Case& c : cases) {
        Grid g(2, 1);
        Box b;
        Mesh& m = c.coplanar ? static_cast<Mesh&>(g) : static_cast<Mesh&>(b);
        SMesh sm(m.polys);
        DynamicArray<int> out;
        if (c.coplanar)
            Pick(m, sm, {{g.At(1, 0), g.At(1, 1)}}, {c.value}, out);
        else
            Pick(m, sm, {{4, 5}}, {c.value}, out);
        SEdg& e = *sm.sedgs[0];
        e.InitializeOffsetParams(c.mode, c.tol);
        for (int k = 0; k < 2; ++k) {
            const SPnt& p = *e.SPntMP(k);
            if (c.untouched) {
                EXPECT_TRUE(p.param.IsNull());
                continue;
            }
            ASSERT_FALSE(p.param.IsNull()) << c.mode;
            EXPECT_NEAR(p.param->dist, c.expect, 1e-12) << c.mode << " " << c.coplanar;
        }
    }
}

TEST(SMeshParams, FoldedFacesGetNoFilletOrChamfer) {
    for (int mode : {0, 1, 2}) {
        Mesh m;
        m.P(0, 0, 0), m.P(1, 0, 0), m.P(1, 1, 0), m.P(0, 1, 0);
        m.Face({0, 1, 2, 3});
        m.Face({1, 0, 3, 2});
        SMesh sm(m.polys);
        DynamicArray<int> out;
        Pick(m, sm, {{0, 1}}, {1}, out);
        SEdg& e = *sm.sedgs[0];
        e.InitializeOffsetParams(mode, kTol);
        for (int k = 0; k < 2; ++k) {
            ASSERT_FALSE(e.SPntMP(k)->param.IsNull());
            const double d = e.SPntMP(k)->param->dist;
            EXPECT_TRUE(std::isfinite(d));
            EXPECT_EQ(d, mode == 2 ? 1.0 : 0.0);
        }
    }
}

TEST(SMeshParams, OffsetModeZeroKeepsEachLoopToItsSide) {
    for (double v : {-0.25, 0.25}) {
        Grid g(3, 3);
        SMesh sm(g.polys);
        DynamicArray<int> out;
        const int a = g.At(1, 1), b = g.At(2, 1), c = g.At(2, 2), d = g.At(1, 2);
        Pick(g, sm, {{a, b}, {b, c}, {c, d}, {d, a}}, {v, v, v, v}, out);
        Polys res(g.elems);
        sm.Offset(res, 0, 0.1, kTol);
        Container<DynamicArray<SPnt*>> loops;
        DynamicArray<int> cls;
        sm.CalculateLoops(loops, cls);
        ASSERT_EQ(loops.Count(), 2);
        for (int i = 0; i < 2; ++i)
            for (const SPnt* p : *loops[i]) {
                ASSERT_FALSE(p->param.IsNull());
                // The outer loop (round the middle quad) takes positive
                // values, the inner one negative; the other gets 0.
                const bool own = (cls[i] == 0) == (v > 0);
                EXPECT_EQ(p->param->dist, own ? 0.25 : 0.0) << v;
                EXPECT_EQ(p->param->thresh, 0.1);
            }
        // Mode 1 takes the size on both sides.
        SMesh both(g.polys);
        DynamicArray<int> out2;
        Pick(g, both, {{a, b}, {b, c}, {c, d}, {d, a}}, {v, v, v, v}, out2);
        Polys res2(g.elems);
        both.Offset(res2, 1, 0, kTol);
        for (const SEdg* e : both.sedgs) {
            if (e->picked == 0)
                continue;
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(e->SPntMP(k)->param->dist, 0.25);
        }
    }
}

// ---- output

TEST(SMeshOutput, OffsetShrinksTheFacesAndFillsTheStrips) {
    Grid g(3, 3);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    const int a = g.At(1, 1), b = g.At(2, 1), c = g.At(2, 2), d = g.At(1, 2);
    Pick(g, sm, {{a, b}, {b, c}, {c, d}, {d, a}}, {-0.25, -0.25, -0.25, -0.25}, out);
    Polys res(g.elems);
    sm.Offset(res, 0, 0, kTol);
    // All nine quads were reached; the middle one keeps its size, its four
    // edge neighbours lose a strip of 0.25 that becomes a face of its own,
    // the corners keep theirs.
    ASSERT_EQ(sm.spols.Count(), 9);
    ASSERT_EQ(res.surfs.Count(), 13);
    std::map<long, int> sizes;
    for (const Surf* s : res.surfs)
        ++sizes[std::lround(std::fabs(AreaXY(*s)) * 100)];
    EXPECT_EQ(sizes[100], 5);
    EXPECT_EQ(sizes[75], 4);
    EXPECT_EQ(sizes[25], 4);
    ExpectWatertight(res, 3, 3);
}

TEST(SMeshOutput, OffsetHoleEdgesWidenTheHole) {
    Mesh m;
    solidfix::AddHoledSquare(m.polys);
    SMesh sm(m.polys);
    DynamicArray<int> out;
    Pick(m, sm, {{4, 5}, {5, 6}, {6, 7}, {7, 4}}, {0.25, 0.25, 0.25, 0.25}, out);
    Polys res(m.elems);
    sm.Offset(res, 1, 0, kTol);
    // The face with a hole of 1.5 and one ring round the old hole, its
    // offset loop first: the area stays 8.
    ASSERT_EQ(res.surfs.Count(), 2);
    double area = 0;
    for (const Surf* s : res.surfs)
        area += CoveredXY(*s);
    EXPECT_NEAR(area, 8, 1e-9);
    EXPECT_NEAR(CoveredXY(*res.surfs[1]), 1.5 * 1.5 - 1, 1e-9);
    // Loop, its half width about (1.5, 1.5): the face's hole, the ring's
    // outline, the ring's hole.
    const std::pair<int, int> loops[3] = {{0, 1}, {1, 0}, {1, 1}};
    const double half[3] = {0.75, 0.75, 0.5};
    for (int i = 0; i < 3; ++i) {
        const Surf& s = *res.surfs[loops[i].first];
        ASSERT_EQ(s.IhCount(), 2) << i;
        for (const Seg* e : s[loops[i].second]) {
            const V3 p = e->PC(0).CalcCp();
            EXPECT_NEAR(std::max(std::fabs(p.x - 1.5), std::fabs(p.y - 1.5)), half[i], 1e-12) << i;
        }
    }
    // No gap: every edge is used twice but those of the outer square and
    // of the old hole, once.
    const std::map<std::pair<int, int>, int> uses = EdgeUses(res);
    double border = 0;
    for (auto [e, n] : uses) {
        const V3 a = res.pnts.Pos(e.first), b = res.pnts.Pos(e.second);
        auto on = [&](double lo, double hi) {
            return (a.x == b.x && (a.x == lo || a.x == hi)) || (a.y == b.y && (a.y == lo || a.y == hi));
        };
        const bool once = on(0, 3) || on(1, 2);
        EXPECT_EQ(n, once ? 1 : 2) << a.x << "," << a.y << " " << b.x << "," << b.y;
        border += once ? a.Dist(b) : 0;
    }
    EXPECT_NEAR(border, 16, 1e-9);
}

TEST(SMeshOutput, RandomOffsetsKeepTheAreaAndLeaveNoGaps) {
    std::mt19937 rng(9151);
    for (int round = 0; round < 30; ++round) {
        const int nx = 1 + int(rng() % 4), ny = 1 + int(rng() % 4);
        Grid g(nx, ny);
        std::vector<std::pair<int, int>> picked;
        std::vector<double> values;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                for (int dir = 0; dir < 2; ++dir) {
                    if ((dir == 0 && i == nx) || (dir == 1 && j == ny) || rng() % 3 != 0)
                        continue;
                    picked.push_back({g.At(i, j), dir == 0 ? g.At(i + 1, j) : g.At(i, j + 1)});
                    const double v = 0.05 + 0.25 * double(rng() % 1000) / 1000;
                    values.push_back(rng() % 2 ? v : -v);
                }
            }
        if (picked.empty())
            continue;
        SMesh sm(g.polys);
        DynamicArray<int> out;
        Pick(g, sm, picked, values, out);
        Polys res(g.elems);
        sm.Offset(res, int(rng() % 2), 0, kTol);
        // The faces reached cover what they covered before (a face moving
        // all round leaves a ring, its hole counted out).
        double area = 0;
        for (const Surf* s : res.surfs)
            area += CoveredXY(*s);
        EXPECT_NEAR(area, double(sm.spols.Count()), 1e-9) << round;
        if (sm.spols.Count() == nx * ny)
            ExpectWatertight(res, nx, ny);
    }
}

// Area of a flat surface's outline, from its corners.
double Area3D(const Surf& s) {
    V3 sum;
    for (const Seg* e : s[0])
        sum = sum + e->PC(0).CalcCp().Cross(e->PC(e->Count() - 1).CalcCp());
    return sum.Length() / 2;
}

// Every edge of the result is used by exactly two faces (collapsed edges
// left out).
void ExpectClosed(const Polys& res) {
    std::map<std::pair<int, int>, int> uses;
    for (const Surf* s : res.surfs)
        for (int l = 0; l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l]) {
                const int a = e->Pnt(0), b = e->Pnt(e->Count() - 1);
                if (a != b)
                    ++uses[{std::min(a, b), std::max(a, b)}];
            }
    for (auto [e, n] : uses)
        EXPECT_EQ(n, 2) << e.first << "-" << e.second;
}

TEST(SMeshOutput, FilletOfABoxEdgeIsAQuarterCircleAndClosesTheBox) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{4, 5}}, {0.25}, out);
    Polys res(b.elems);
    Container<Seg> segs;
    segs.Add(new LineSegment<double>(), 1);
    sm.Round(res, 0, segs, kTol);
    EXPECT_EQ(segs.Count(), 0);
    const SEdg& e = *sm.sedgs[0];
    ASSERT_FALSE(e.round.IsNull());
    ASSERT_FALSE(e.leg.IsNull());
    // Its patch went into the result.
    EXPECT_FALSE(e.round->IsBuilt());
    // The corners lived for the operation only: their links read null.
    for (int k = 0; k < 2; ++k) {
        SPnt& p = *e.SPntMP(k);
        for (SPnt* q : PntsAt(sm, p.MeshPnt()))
            EXPECT_EQ(q->corn.Get(), nullptr);
        BRay3<double> tan;
        ASSERT_TRUE(e.round->CalcAlignTan(tan, p));
        EXPECT_NEAR(tan.d.x, k == 0 ? 1 : -1, 1e-12);
        // A corner is linked from every corner of its vertex; with the faces
        // written there is no face to take the round's end and a curved end
        // is not capped.
        Remap<double> remap(res.pnts, b.polys.pnts, e_RemapMode_Leg);
        auto corner = std::make_unique<RoundCorn>(remap, p, kTol, 0);
        for (SPnt* q : PntsAt(sm, p.MeshPnt()))
            EXPECT_EQ(q->corn.Get(), corner.get());
        EXPECT_EQ(corner->PatchEdgEnd(remap, *e.round, p), -1);
        EXPECT_EQ(corner->Draw(res), 0);
        corner.reset();
        EXPECT_EQ(p.corn.Get(), nullptr);
    }
    EXPECT_EQ(e.round->Draw(res), 0);
    // The six faces, the two at the edge cut back by the radius (a right
    // angle), and one patch, a quarter circle of the radius round the line
    // 0.25 in from both faces; the end faces take its arcs, so the box is
    // closed.
    ASSERT_EQ(res.surfs.Count(), 7);
    int tops = 0, patches = 0;
    for (const Surf* s : res.surfs) {
        if (s->IsNSurf()) {
            ++patches;
            const NurbsSurface<double>& ns = *static_cast<const NSurf*>(s)->surf;
            const BKnot<double>&ku = ns.knotU, &kv = ns.knotV;
            const double u0 = ku[ku.p], u1 = ku[ku.Count() - 1 - ku.p];
            const double v0 = kv[kv.p], v1 = kv[kv.Count() - 1 - kv.p];
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 8; ++j) {
                    V3 q;
                    ASSERT_TRUE(ns.CalcPnt(q, u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 8));
                    EXPECT_NEAR(std::hypot(q.y - 0.25, q.z - 0.75), 0.25, 1e-9);
                    EXPECT_LE(q.y, 0.25 + 1e-12);
                    EXPECT_GE(q.z, 0.75 - 1e-12);
                }
            continue;
        }
        bool top = true;
        for (const Seg* q : (*s)[0])
            top = top && std::fabs(q->PC(0).CalcCp().z - 1) < 1e-12;
        if (top) {
            ++tops;
            EXPECT_NEAR(std::fabs(AreaXY(*s)), 0.75, 1e-9);
        }
    }
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(patches, 1);
    ExpectClosed(res);
}

TEST(SMeshOutput, ThreeFilletsAtABoxCornerMeetInAPatch) {
    Box b;
    SMesh sm(b.polys);
    DynamicArray<int> out;
    Pick(b, sm, {{4, 5}, {4, 7}, {0, 4}}, {0.25, 0.25, 0.25}, out);
    Polys res(b.elems);
    Container<Seg> segs;
    sm.Round(res, 0, segs, kTol);
    // Six faces, three fillets and the corner patch between their ends.
    int patches = 0;
    for (const Surf* s : res.surfs)
        patches += s->IsNSurf();
    EXPECT_EQ(res.surfs.Count(), 10);
    EXPECT_EQ(patches, 4);
    ExpectClosed(res);
    // The corner patch lies between the three arcs, near the sphere of the
    // radius round (0.25, 0.25, 0.75).
    const NSurf& corner = *static_cast<const NSurf*>(res.surfs[res.surfs.Count() - 1]);
    ASSERT_TRUE(corner.IsNSurf());
    const NurbsSurface<double>& ns = *corner.surf;
    const BKnot<double>&ku = ns.knotU, &kv = ns.knotV;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            V3 q;
            ASSERT_TRUE(ns.CalcPnt(q, ku[ku.p] + (ku[ku.Count() - 1 - ku.p] - ku[ku.p]) * i / 4,
                                   kv[kv.p] + (kv[kv.Count() - 1 - kv.p] - kv[kv.p]) * j / 4));
            EXPECT_NEAR(q.Dist(V3(0.25, 0.25, 0.75)), 0.25, 0.02);
        }
}

TEST(SMeshOutput, ChamferedBoxEdgesCloseTheBox) {
    struct Case {
        std::vector<std::pair<int, int>> edges;
        int faces;
        double area;
    };
    const double v = 0.25, d = v / std::sqrt(2.0);
    const std::vector<Case> cases = {
        // One edge: two faces cut back, the two end faces lose their corner,
        // one chamfer.
        {{{4, 5}}, 7, 6 - 2 * d + v - d * d},
        // Three edges at corner 4: three faces lose two strips each, three
        // lose a corner at the far ends; three chamfers of length 1 - d and
        // the equilateral corner triangle of side v.
        {{{4, 5}, {4, 7}, {0, 4}},
         10,
         6 - 6 * d + 1.5 * d * d + 3 * v * (1 - d) + std::sqrt(3.0) / 4 * v * v},
    };
    for (const Case& c : cases) {
        Box b;
        SMesh sm(b.polys);
        DynamicArray<int> out;
        Pick(b, sm, c.edges, std::vector<double>(c.edges.size(), v), out);
        Polys res(b.elems);
        Container<Seg> segs;
        sm.Round(res, 1, segs, kTol);
        EXPECT_EQ(res.surfs.Count(), c.faces);
        double area = 0;
        for (const Surf* s : res.surfs)
            area += Area3D(*s);
        EXPECT_NEAR(area, c.area, 1e-9);
        ExpectClosed(res);
    }
}

TEST(SMeshOutput, HostileValuesNeverCrash) {
    // Offsets past the faces, zero, negative, NaN and infinite values in every
    // mode of both operations: whatever comes out, the run ends cleanly.
    std::mt19937 rng(4);
    const double odd[] = {0, -0.4, 0.4, 5, -5, 1e300, std::nan(""), std::numeric_limits<double>::infinity()};
    for (int round = 0; round < 24; ++round) {
        Box b;
        Grid g(2, 2);
        Mesh& m = round % 2 ? static_cast<Mesh&>(b) : static_cast<Mesh&>(g);
        std::vector<std::pair<int, int>> picked;
        std::vector<double> values;
        for (const Surf* s : m.polys.surfs)
            for (const Seg* e : (*s)[0])
                if (rng() % 3 == 0) {
                    picked.push_back({e->Pnt(0), e->Pnt(1)});
                    values.push_back(odd[rng() % 8]);
                }
        if (picked.empty())
            continue;
        for (int op = 0; op < 2; ++op)
            for (int mode = 0; mode < 3; ++mode) {
                SMesh sm(m.polys);
                DynamicArray<int> out;
                Pick(m, sm, picked, values, out);
                Polys res(m.elems);
                Container<Seg> segs;
                if (op == 0)
                    sm.Offset(res, mode, 0.1, kTol);
                else
                    sm.Round(res, mode, segs, kTol);
                EXPECT_GE(res.surfs.Count(), 0);
            }
    }
}

// ---- shared-edge cuts

TEST(ShaEdgLeg, CutsFromBothSidesMeetAndSplitTheEdge) {
    Grid g(2, 1);
    SMesh sm(g.polys);
    DynamicArray<int> out;
    Pick(g, sm, {{g.At(1, 0), g.At(1, 1)}}, {1}, out);
    SEdg& e = *sm.sedgs[0];
    auto* legp = new ShaEdgLeg(e);
    e.leg.MoveObj(legp);
    ShaEdgLeg& leg = *legp;
    const SPnt& s = *e.pntS;
    const SPnt& t = *e.pntE;
    // At the start (either side's view of it) nothing is added.
    EXPECT_TRUE(leg.AddUniCutT(0, TestSrc(1), s, kTol).IsNull());
    EXPECT_TRUE(leg.AddUniCutT(1, TestSrc(1), t, kTol).IsNull());
    EXPECT_EQ(leg.cuts.Count(), 0);
    // 0.25 from the start side is 0.75 from the end side: one cut, two
    // sources; the same source again is not repeated.
    SSlave<UniCut<double>> c1 = leg.AddUniCutT(0.25, TestSrc(1), s, kTol);
    SSlave<UniCut<double>> c2 = leg.AddUniCutT(0.75, TestSrc(2), t, kTol);
    leg.AddUniCutT(0.75, TestSrc(2), t, kTol);
    ASSERT_FALSE(c1.IsNull());
    EXPECT_EQ(c1.Get(), c2.Get());
    EXPECT_EQ(leg.cuts.Count(), 1);
    EXPECT_EQ(c1->srcs.Count(), 2);
    leg.AddUniCutT(0.5, TestSrc(3), s, kTol);
    ASSERT_EQ(leg.cuts.Count(), 2);
    EXPECT_EQ(leg.CheckOrder(s), 0);
    EXPECT_EQ(leg.CheckOrder(t), 1);
    EXPECT_EQ(leg.CheckOrder(*(*sm.spols[0]->pnts[0])[0]), -1);
    const int a = s.MeshPnt(), b = t.MeshPnt();
    EXPECT_EQ(leg.CheckOrder(a, b), 0);
    EXPECT_EQ(leg.CheckOrder(b, a), 1);
    EXPECT_EQ(leg.CheckOrder(-5, -6), -1);

    Polys res(g.elems);
    Remap<double> remap(res.pnts, g.polys.pnts, e_RemapMode_Leg);
    leg.SplitToChunkAndRemapPnts(remap, kTol);
    ASSERT_EQ(leg.pieces.Count(), 3);
    // Sorted: the cut at 0.25 first; from the end side it is the last.
    EXPECT_EQ(leg.FindOrientedCutI(TestSrc(2), a, b), 0);
    EXPECT_EQ(leg.FindOrientedCutI(TestSrc(2), b, a), 1);
    EXPECT_EQ(leg.FindOrientedCutI(TestSrc(3), a, b), 1);
    EXPECT_EQ(leg.FindOrientedCutI(TestSrc(9), a, b), -1);
    for (int k = 0; k + 1 < 3; ++k) {
        const Seg& p = *leg.pieces[k];
        const Seg& q = *leg.pieces[k + 1];
        EXPECT_GE(p.Pnt(1), 0);
        EXPECT_EQ(p.Pnt(1), q.Pnt(0));
        EXPECT_NEAR(res.pnts.Pos(q.Pnt(0)).y, k == 0 ? 0.25 : 0.5, 1e-12);
    }
    // From the end point: the same pieces last first, each reversed.
    Container<Seg> fwd, rev, start, mid, end;
    leg.ExportAllBaseChunks(fwd, s);
    leg.ExportAllBaseChunks(rev, t);
    ASSERT_EQ(rev.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rev[k]->Pnt(0), fwd[2 - k]->Pnt(1));
        EXPECT_EQ(rev[k]->Pnt(1), fwd[2 - k]->Pnt(0));
    }
    leg.ExportStartPartBaseChunk(start, leg.cuts[0], s);
    leg.ExportMidPartsBaseChunks(mid, leg.cuts[0], leg.cuts[1], s);
    leg.ExportEndPartBaseChunk(end, leg.cuts[1], s);
    EXPECT_EQ(start.Count(), 1);
    EXPECT_EQ(mid.Count(), 1);
    EXPECT_EQ(end.Count(), 1);
    std::unique_ptr<UniCut<double>> o(leg.ExportUniCutOrient(0, t));
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->t, 0.75, 1e-12);
    EXPECT_EQ(o->srcs.Count(), 2);
    EXPECT_EQ(leg.ExportUniCutOrient(5, t), nullptr);
    BRay3<double> ray;
    ASSERT_TRUE(leg.CalcTanEndRev(ray));
    EXPECT_NEAR(ray.d.y, -1, 1e-12);
}

// Four 3 x 3 patches round the sides of a unit box: u up, v along the ring,
// so that each patch's edge 2 is the next one's edge 0.
struct Ring {
    meshtest::NoElems elems;
    Polys polys{elems};
    Ring() {
        const V3 corner[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
        int col[8][3];
        for (int c = 0; c < 8; ++c) {
            const V3 a = corner[c / 2], b = corner[(c / 2 + 1) % 4];
            const V3 at = c % 2 == 0 ? a : (a + b) * 0.5;
            for (int u = 0; u < 3; ++u)
                col[c][u] = polys.pnts.AddPoint(V3(at.x, at.y, 0.5 * u), 64);
        }
        for (int k = 0; k < 4; ++k) {
            DynamicGrid<int> idx;
            idx.Alloc(3, 3);
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v)
                    idx.rows[u][v] = col[(2 * k + v) % 8][u];
            auto* ns = new NSurf(polys.pnts);
            EXPECT_TRUE(ns->surf.GetM()->AllocGrid(idx, nullptr));
            polys.surfs.Add(ns, 4);
        }
    }
};

TEST(OPolCuts, CutCarriedRoundARingOfPatchesStopsOnceRound) {
    Ring ring;
    Polys& polys = ring.polys;
    SMesh sm(polys);
    Container<Seg> segs;
    Container<HndParam> params;
    segs.Add((*polys.surfs[0])[0][0]->Clone(), 1);
    params.Add(new HndParam(nullptr, 1), 1);
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
    ASSERT_EQ(sm.spols.Count(), 4);
    SPnt& p = *(*sm.spols[0]->pnts[0])[0];
    const BaseSeg<double>& ps = *p.Seg();
    const double t = ps.StartT() + 0.3 * (ps.EndT() - ps.StartT());
    SSlave<UniCut<double>> c = OPol::AddShaEdgUCut(t, TestSrc(1), p, kTol);
    ASSERT_FALSE(c.IsNull());
    // One cut on each of the four vertical edges, all at the same height.
    V3 at0;
    ps.CalcPnt(at0, t);
    int cut = 0;
    for (const SEdg* e : sm.sedgs) {
        if (e->leg.IsNull() || e->leg->cuts.Count() == 0)
            continue;
        ++cut;
        ASSERT_EQ(e->leg->cuts.Count(), 1);
        const Seg& ls = *e->leg->seg;
        V3 at;
        ls.CalcPnt(at, ls.StartT() + e->leg->cuts[0]->t * (ls.EndT() - ls.StartT()));
        EXPECT_NEAR(at.z, at0.z, 1e-6);
        EXPECT_NEAR(std::fabs(at.x - 0.5) + std::fabs(at.y - 0.5), 1.0, 1e-9);
    }
    EXPECT_EQ(cut, 4);
    // Carrying it again adds the source nowhere twice.
    OPol::AddShaEdgUCut(t, TestSrc(1), p, kTol);
    EXPECT_EQ(c->srcs.Count(), 1);
}

TEST(OPolCuts, PatchesCutAtTheOffsetShareTheirNewPoints) {
    Ring ring;
    SMesh sm(ring.polys);
    Container<Seg> segs;
    Container<HndParam> params;
    // The vertical edge at corner 1: patch 0's edge 2, patch 1's edge 0.
    segs.Add((*ring.polys.surfs[1])[0][0]->Clone(), 1);
    params.Add(new HndParam(nullptr, 0.25), 1);
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
    Polys res(ring.elems);
    sm.Offset(res, 1, 0, kTol);
    // Patches 0 and 1 split in two along the offset lines, 2 and 3 whole.
    ASSERT_EQ(res.surfs.Count(), 6);
    // Pieces meeting share their points: no two points of the result lie
    // at one place.
    std::set<std::tuple<long, long, long>> at;
    for (int i = 0; i < res.pnts.Count(); ++i) {
        const V3 p = res.pnts.Pos(i) * 1e6;
        EXPECT_TRUE(at.insert({std::lround(p.x), std::lround(p.y), std::lround(p.z)}).second) << i;
    }
    int atCut = 0;
    for (int i = 0; i < res.pnts.Count(); ++i) {
        const V3 p = res.pnts.Pos(i);
        // The cut columns lie 0.25 from corner 1 (1, 0) along both sides.
        if ((std::fabs(p.x - 0.75) < 1e-9 && std::fabs(p.y) < 1e-9) ||
            (std::fabs(p.x - 1) < 1e-9 && std::fabs(p.y - 0.25) < 1e-9))
            ++atCut;
    }
    EXPECT_EQ(atCut, 6);
    for (const Surf* s : res.surfs) {
        EXPECT_TRUE(s->IsNSurf());
        DynamicArray<int> pts;
        s->ExportPnt(pts, 0);
        for (int q : pts)
            EXPECT_GE(q, 0);
    }
}

TEST(OPolCuts, FlatNeighbourOfACutPatchTakesTheCutPoint) {
    // A 3 x 3 patch over x 0..2, y 0..1 and a flat face over x 2..3 whose
    // edge on x = 2 is the patch's edge 1.
    meshtest::NoElems elems;
    Polys polys(elems);
    DynamicGrid<int> idx;
    NSurf* ns = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddPatch3(polys, idx, 1, 0.5, ns));
    const int a = polys.pnts.AddPoint(V3(3, 0, 0), 16), b = polys.pnts.AddPoint(V3(3, 1, 0), 16);
    auto* fs = new FSurf(polys.pnts);
    NurbsCurve<double>* loop = fs->AddEmptyCurM(1);
    const int c0 = idx.rows[2][0], c2 = idx.rows[2][2];
    // Facing the patch's way: the shared edge run as the patch runs it (a
    // face of this set keeps the host's clockwise order).
    loop->MoveSegBB((*ns)[0][1]->Clone(), 4);
    loop->MoveSegBB(new LineSegment<double>(polys.pnts, c2, b), 4);
    loop->MoveSegBB(new LineSegment<double>(polys.pnts, b, a), 4);
    loop->MoveSegBB(new LineSegment<double>(polys.pnts, a, c0), 4);
    loop->RefreshClosed();
    polys.surfs.Add(fs, 2);
    SMesh sm(polys);
    Container<Seg> segs;
    Container<HndParam> params;
    segs.Add((*ns)[0][0]->Clone(), 1);
    params.Add(new HndParam(nullptr, 0.25), 1);
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
    ASSERT_EQ(sm.spols.Count(), 2);
    Polys res(elems);
    sm.Offset(res, 1, 0, kTol);
    // Two patch pieces and the flat face, which now has a corner at the cut.
    ASSERT_EQ(res.surfs.Count(), 3);
    int cutPnt = -1;
    for (int i = 0; i < res.pnts.Count(); ++i)
        if (res.pnts.Pos(i).Dist(V3(2, 0.25, 0)) < 1e-9)
            cutPnt = i;
    ASSERT_GE(cutPnt, 0);
    int users = 0;
    for (const Surf* s : res.surfs) {
        DynamicArray<int> pts;
        s->ExportPnt(pts, 0);
        for (int q : pts)
            users += q == cutPnt;
    }
    EXPECT_EQ(users, 3);
    ExpectWatertight(res, 3, 1);
}

// ---- offset vectors

TEST(BEdgeOffset, VectorsScaleToTheDistanceAtTheMiddle) {
    BEdge e;
    e.seg.MoveObj(new LineSegment<double>());
    e.seg->AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    LineSegment<double> a, b;
    a.AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    b.AllocLine(V3(0, 1, 0), V3(2, 3, 0));
    DynamicArray<Vec3<double>> out;
    // Distances 1 and 3, 2 at the middle: scale 2 for a distance of 4.
    ASSERT_TRUE(e.CalculateD(out, a, b, 4));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_NEAR(out[0].x, 2, 1e-12);
    EXPECT_NEAR(out[1].x, 6, 1e-12);
    // A segment starting at the edge's end reads the edge from its end; a
    // zero distance at the middle keeps scale 1.
    LineSegment<double> back, same;
    back.AllocLine(V3(2, 0, 0), V3(0, 0, 0));
    same.AllocLine(V3(2, 0, 0), V3(0, 0, 0));
    ASSERT_TRUE(e.CalculateD(out, back, same, 4));
    EXPECT_NEAR(out[0].Length(), 0, 1e-12);
}

}  // namespace SMeshTest
