// Picks on a polygon set: positions along picked edges, the picks every face
// and surface sharing an edge gets, edge ends, edge segments and cuts from
// a corner.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysTestUtil.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/ESurPick.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/SnapMask.h"

namespace PolysPickTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;
using PP = PolPick<double>;
using SP = ESurPick<double>;

namespace {

constexpr double kUnset = PP::kUnsetT;

using polystest::AddPnts;

// Two unit squares side by side sharing points 1 and 4: face 0 runs 1 -> 4
// along its edge 1, face 1 runs 4 -> 1 along its edge 3.
void TwoSquares(Polys& s) {
    AddPnts(s, {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(0, 1, 0), V(1, 1, 0), V(2, 1, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 4, 3}), 4));
    ASSERT_TRUE(s.AddPol(Ints({1, 2, 5, 4}), 4));
    s.polTopo.AllocPntPolI();
}

// A cubic sheet on a 4 x 4 grid of new points of the set, x from x0.
NSurf* Sheet(Polys& s, double x0, const DynamicGrid<int>* shareFirstRow = nullptr) {
    DynamicGrid<int> idx;
    idx.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            idx.rows[u][v] =
                u == 0 && shareFirstRow ? shareFirstRow->rows[3][v] : s.pnts.AddPoint(V(x0 + u, v, 0), 64);
    auto* e = new NSurf(s.pnts);
    EXPECT_TRUE(e->surf.GetM()->AllocGrid(idx, nullptr));
    return e;
}

double Dist(const V& a, const V& b) {
    return (a - b).Length();
}

}  // namespace

TEST(PolysPick, PositionAlongThePickedEdge) {
    NoElems elems;
    Polys s(elems);
    AddPnts(s, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2}), 4));
    V p;
    ASSERT_TRUE(s.CalculatePickPos(p, PP(0, 0, 0, -1, 0.25)));
    EXPECT_EQ(p, V(1, 0, 0));
    // The closing edge runs from the last corner to the first.
    ASSERT_TRUE(s.CalculatePickPos(p, PP(0, 0, 2, -1, 0.5)));
    EXPECT_EQ(p, V(2, 2, 0));
    // No parameter, no edge, no face, or a kind the set has no items of.
    EXPECT_FALSE(s.CalculatePickPos(p, PP(0, 0, 0, -1, kUnset)));
    EXPECT_FALSE(s.CalculatePickPos(p, PP(0, 0, 3, -1, 0.5)));
    EXPECT_FALSE(s.CalculatePickPos(p, PP(1, 0, 0, -1, 0.5)));
    EXPECT_FALSE(s.CalculatePickPos(p, PP(-1, 0, 0, -1, 0.5)));
    EXPECT_FALSE(s.CalculatePickPos(p, SP(0, 0, 0, -1, 0.5)));
}

TEST(PolysPick, SharedEdgeGivesOnePickPerFaceNeighbourReversed) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    Container<GeomPick<double>> out;
    s.CalculateEdgIncidPicks(out, PP(0, 0, 1, 0, 0.3), false);
    ASSERT_EQ(out.Count(), 2);
    bool seen[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const GeomPick<double>& q = *out[i];
        ASSERT_TRUE(q.IsPolPick());
        EXPECT_EQ(q.Ih(), 0);
        EXPECT_EQ(q.EdgPntI(), -1);
        EXPECT_EQ(static_cast<const PP&>(q).dist, kUnset);
        if (q.ItemI() == 0) {
            EXPECT_EQ(q.EdgI(), 1);
            EXPECT_DOUBLE_EQ(q.EdgT(), 0.3);
        } else {
            EXPECT_EQ(q.ItemI(), 1);
            EXPECT_EQ(q.EdgI(), 3);
            EXPECT_DOUBLE_EQ(q.EdgT(), 0.7);
        }
        seen[q.ItemI()] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    // An open edge gives the pick itself; surfaces only, or no edge, nothing.
    Container<GeomPick<double>> one, none;
    s.CalculateEdgIncidPicks(one, PP(0, 0, 0, -1, 0.5), false);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one[0]->ItemI(), 0);
    s.CalculateEdgIncidPicks(none, PP(0, 0, 1, -1, 0.5), true);
    s.CalculateEdgIncidPicks(none, PP(0, -1, -1, -1, kUnset), false);
    EXPECT_EQ(none.Count(), 0);
    // Without a parameter the picks carry none.
    Container<GeomPick<double>> noT;
    s.CalculateEdgIncidPicks(noT, PP(1, 0, 3, -1, kUnset), false);
    ASSERT_EQ(noT.Count(), 2);
    EXPECT_EQ(noT[0]->EdgT(), kUnset);
    EXPECT_EQ(noT[1]->EdgT(), kUnset);
}

TEST(PolysPick, EdgeEndsPointsAndSegments) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    PP p(1, 0, 3, 0, kUnset);
    EXPECT_EQ(s.PickPnt(p), 4);
    s.FlipEndSegPntI(p);
    EXPECT_EQ(p.EdgPntIdx, 1);
    EXPECT_EQ(s.PickPnt(p), 1);
    s.FlipEndSegPntI(p);
    EXPECT_EQ(p.EdgPntIdx, 0);
    PP none(1, 0, 3, -1, 0.5);
    EXPECT_EQ(s.PickPnt(none), -1);
    s.FlipEndSegPntI(none);
    EXPECT_EQ(none.EdgPntIdx, 1);
    PP other(1, 0, 3, 5, 0.5);
    s.FlipEndSegPntI(other);
    EXPECT_EQ(other.EdgPntIdx, 5);
    // Surface-only alignment leaves a face pick alone.
    s.AlignToEndSegPntI(other);
    EXPECT_EQ(other.EdgPntIdx, 5);

    std::unique_ptr<BaseSeg<double>> fwd(s.ClonePickEdgSeg(PP(0, 0, 1, 0, 0.5)));
    std::unique_ptr<BaseSeg<double>> back(s.ClonePickEdgSeg(PP(0, 0, 1, 1, 0.5)));
    std::unique_ptr<BaseSeg<double>> noEnd(s.ClonePickEdgSeg(PP(0, 0, 1, -1, 0.5)));
    ASSERT_TRUE(fwd && back && noEnd);
    EXPECT_EQ(fwd->PC(0).PntI(), 1);
    EXPECT_EQ(fwd->PC(fwd->Count() - 1).PntI(), 4);
    EXPECT_EQ(back->PC(0).PntI(), 4);
    EXPECT_EQ(back->PC(back->Count() - 1).PntI(), 1);
    EXPECT_EQ(noEnd->PC(0).PntI(), 1);
    EXPECT_EQ(std::unique_ptr<BaseSeg<double>>(s.ClonePickEdgSeg(PP(0, -1, 1, 0, 0.5))), nullptr);
    EXPECT_EQ(std::unique_ptr<BaseSeg<double>>(s.ClonePickEdgSeg(PP(0, 0, -1, 0, 0.5))), nullptr);
    EXPECT_EQ(std::unique_ptr<BaseSeg<double>>(s.ClonePickEdgSeg(PP(7, 0, 1, 0, 0.5))), nullptr);
}

TEST(PolysPick, SurfaceEdgesAcrossTwoSheets) {
    NoElems elems;
    Polys s(elems);
    s.surfs.Add(Sheet(s, 0), 4);
    DynamicGrid<int> first;
    first.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            first.rows[u][v] = 4 * u + v;
    s.surfs.Add(Sheet(s, 3, &first), 4);
    s.surfTopo.AllocPntSurfI();
    s.surfTopo.AllocEdges();

    // The shared edge: the one of sheet 0 that sheet 1 also has.
    int shared = -1;
    for (int e = 0; e < 4 && shared < 0; ++e) {
        DynamicArray<SIEO> on;
        s.surfTopo.EdgPntIncidNurbs(on, *(*s.surfs[0])[0][e]);
        if (on.Count() == 2)
            shared = e;
    }
    ASSERT_GE(shared, 0);
    const BaseSeg<double>& seg = *(*s.surfs[0])[0][shared];
    ASSERT_EQ(seg.Count(), 4);
    const double t = seg.StartT() + 0.3 * (seg.EndT() - seg.StartT());
    Container<GeomPick<double>> out;
    s.CalculateEdgIncidPicks(out, SP(0, 0, shared, -1, t), false);
    ASSERT_EQ(out.Count(), 2);
    V p0;
    ASSERT_TRUE(s.CalculatePickPos(p0, SP(0, 0, shared, -1, t)));
    for (int i = 0; i < out.Count(); ++i) {
        ASSERT_TRUE(out[i]->IsESurfPick());
        V p;
        ASSERT_TRUE(s.CalculatePickPos(p, *out[i]));
        EXPECT_LT(Dist(p, p0), 1e-9) << i;
    }
    // A face-only question about a surface pick finds the surfaces too.
    Container<GeomPick<double>> only;
    s.CalculateEdgIncidPicks(only, SP(0, 0, shared, -1, kUnset), true);
    ASSERT_EQ(only.Count(), 2);
    EXPECT_EQ(only[0]->EdgT(), kUnset);

    // Ends of a four-point segment toggle between 0 and 3.
    SP e(0, 0, shared, 0, t);
    s.FlipEndSegPntI(e);
    EXPECT_EQ(e.EdgPntIdx, 3);
    s.FlipEndSegPntI(e);
    EXPECT_EQ(e.EdgPntIdx, 0);
    SP n(0, 0, shared, -1, t);
    s.FlipEndSegPntI(n);
    EXPECT_EQ(n.EdgPntIdx, 3);
    SP mid(0, 0, shared, 2, t);
    s.FlipEndSegPntI(mid);
    EXPECT_EQ(mid.EdgPntIdx, 2);
    // Alignment by the middle parameter; no parameter means the start.
    SP early(0, 0, shared, 2, t), late(0, 0, shared, 2, seg.EndT()), unset(0, 0, shared, 2, kUnset);
    s.AlignToEndSegPntI(early);
    s.AlignToEndSegPntI(late);
    s.AlignToEndSegPntI(unset);
    EXPECT_EQ(early.EdgPntIdx, 0);
    EXPECT_EQ(late.EdgPntIdx, 3);
    EXPECT_EQ(unset.EdgPntIdx, 0);

    // The segment copy runs backwards from a pick at its end.
    std::unique_ptr<BaseSeg<double>> fwd(s.ClonePickEdgSeg(SP(0, 0, shared, 0, t)));
    std::unique_ptr<BaseSeg<double>> back(s.ClonePickEdgSeg(SP(0, 0, shared, 3, t)));
    ASSERT_TRUE(fwd && back);
    EXPECT_EQ(fwd->PC(0).PntI(), seg.PC(0).PntI());
    EXPECT_EQ(back->PC(0).PntI(), seg.PC(3).PntI());

    EXPECT_TRUE(s.IsSurfPicksConnected(SP(0, -1, -1, -1, kUnset), SP(1, -1, -1, -1, kUnset)));
    EXPECT_TRUE(s.IsSurfPicksConnected(SP(1, -1, -1, -1, kUnset), SP(0, -1, -1, -1, kUnset)));
    EXPECT_FALSE(s.IsSurfPicksConnected(SP(0, -1, -1, -1, kUnset), SP(5, -1, -1, -1, kUnset)));
}

TEST(PolysPick, SeparateSheetsAreNotConnected) {
    NoElems elems;
    Polys s(elems);
    s.surfs.Add(Sheet(s, 0), 4);
    s.surfs.Add(Sheet(s, 10), 4);
    s.surfTopo.AllocPntSurfI();
    EXPECT_FALSE(s.IsSurfPicksConnected(SP(0, -1, -1, -1, kUnset), SP(1, -1, -1, -1, kUnset)));
}

TEST(PolysPick, CutFromACornerTriesEveryCornerAtThePoint) {
    NoElems elems;
    Polys s(elems);
    // A square: a cut from corner 0 across to the middle of edge 1 runs
    // inside, one along the outside does not.
    AddPnts(s, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2, 3}), 4));
    PNTEDGPARAMPARAM a{0, -1, V(0, 0, 0), -1, -1, 0};
    PNTEDGPARAMPARAM b{-1, -1, V(2, 1, 0), 1, 0.5, 1};
    EXPECT_TRUE(s.IsCutEdgInsidePolygon(0, a, b, 1e-9));
    PNTEDGPARAMPARAM outside{-1, -1, V(-1, -1, 0), -1, -1, 1};
    EXPECT_FALSE(s.IsCutEdgInsidePolygon(0, a, outside, 1e-9));
    EXPECT_FALSE(s.IsCutEdgInsidePolygon(3, a, b, 1e-9));
    // A point the face does not use gives no corner to try.
    PNTEDGPARAMPARAM stranger{9, -1, V(0, 0, 0), -1, -1, 0};
    EXPECT_FALSE(s.IsCutEdgInsidePolygon(0, stranger, b, 1e-9));
}

// In an axis view every face whose sphere comes near the cursor offers its
// candidates, naming the face's slot (not its host element); a far face and
// a mask without face bits offer none.
TEST(PolysPick, NearSnapAsksOnlyFacesNearTheCursor) {
    NoElems elems;
    Polys s(elems);
    AddPnts(s, {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0), V(100, 0, 0), V(110, 0, 0), V(110, 10, 0),
                V(100, 10, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2, 3}), 4));
    ASSERT_TRUE(s.AddPol(Ints({4, 5, 6, 7}), 4));
    s.pols[0]->elem = 7;
    s.pols[1]->elem = 8;
    RecordVpt vpt;
    vpt.SetView(5, 0.01, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()));
    BEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = 5;
    SSlave<Wrap<double>> wrap;
    const f_SnapMask all = f_SnapMask(0x10000u | f_SnapMask_PolEdg | f_SnapMask_Pol);
    auto at = [&](double x, double y, f_SnapMask mask) {
        ev.phase = 0;
        ev.eventVpt = Vec2<double>(x, y);
        ev.eventRay = BRay3<double>(V(x, y, 10), V(0, 0, -1));
        ev.RefreshdSystem();
        ev.snaps.ResetObj();
        ev.AllocSnaps();
        s.CalcNearSnap(ev, wrap, nullptr, mask);
        std::vector<int> items;
        for (int i = 0; i < ev.snaps->Count(); ++i)
            items.push_back((*ev.snaps)[i]->GPick()->ItemI());
        return items;
    };
    EXPECT_EQ(at(0.01, 0.02, all), std::vector<int>({0}));
    EXPECT_EQ(at(110, 10.02, all), std::vector<int>({1}));
    EXPECT_TRUE(at(0.01, 0.02, f_SnapMask(0x1)).empty());
    EXPECT_TRUE(at(50, 50, all).empty());
}

// Random convex faces: the picked position lies on the picked edge at its
// parameter, a brute-force nearest search over every edge finds it there,
// and every pick carried across the edge gives the same position.
TEST(PolysPick, RandomFacesAgreeWithBruteForce) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(0, 1);
    NoElems elems;
    for (int round = 0; round < 40; ++round) {
        Polys s(elems);
        const int n = 3 + static_cast<int>(d(rng) * 6);
        const V c(d(rng) * 10, d(rng) * 10, d(rng) * 10);
        DynamicArray<int> idx;
        for (int k = 0; k < n; ++k) {
            const double a = 6.283185307179586 * (k + 0.4 * d(rng)) / n;
            idx.Add(s.pnts.AddPoint(c + V(std::cos(a), std::sin(a), 0.2 * d(rng)) * (1 + d(rng)), 8), 8);
        }
        ASSERT_TRUE(s.AddPol(idx, 4));
        // A fan neighbour on every edge, running the other way.
        for (int k = 0; k < n; ++k) {
            const int apex = s.pnts.AddPoint(c + V(0, 0, 5 + k), 8);
            ASSERT_TRUE(s.AddPol(Ints({idx[(k + 1) % n], idx[k], apex}), 4));
        }
        s.polTopo.AllocPntPolI();
        const int e = static_cast<int>(d(rng) * n) % n;
        const double t = d(rng);
        V p;
        ASSERT_TRUE(s.CalculatePickPos(p, PP(0, 0, e, -1, t)));
        const Pol& f = *s.pols[0];
        // Brute force: the nearest of dense samples along every edge.
        double best = 1e300;
        int bestE = -1;
        for (int k = 0; k < n; ++k) {
            const V a = f.CornerPos(k), b = f.CornerPos((k + 1) % n);
            for (int i = 0; i <= 2000; ++i) {
                const double dd = Dist(a + (b - a) * (i / 2000.0), p);
                if (dd < best) {
                    best = dd;
                    bestE = k;
                }
            }
        }
        if (t > 1e-3 && t < 1 - 1e-3) {
            EXPECT_EQ(bestE, e);
        }
        EXPECT_LT(best, (f.CornerPos(e) - f.CornerPos((e + 1) % n)).Length() / 1000);
        EXPECT_NEAR(f.CalculateEdg_t(e, p), t, 1e-9);

        Container<GeomPick<double>> out;
        s.CalculateEdgIncidPicks(out, PP(0, 0, e, -1, t), false);
        ASSERT_EQ(out.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            V q;
            ASSERT_TRUE(s.CalculatePickPos(q, *out[i]));
            EXPECT_LT(Dist(p, q), 1e-9);
        }
    }
}

}  // namespace PolysPickTest
