// Flat faces with curved edges in the mesh offset and round: a half-disc
// cap cut back where its arcs move (the straight edge's copy trimmed by
// their offsets cuts its shared edge), still faces bounded by the pieces of
// their edges, ring strips of loops moving all round, the identities and
// lookups of the face curve's pieces, the corner a round takes, and random
// arc-sided prisms that stay closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "view/HndParam.h"

namespace OFlatCurvedTest {

namespace {

using roundfix::kTol;
using roundfix::Seg;
using roundfix::V3;
using OSL = OffsetSegLegacy<double>;

// A prism of height h over an anticlockwise outline whose edge i bulges
// out by the arc of sweep phi[i] (in by a negative one, straight for 0):
// arc sides are patches (linear up, rational quadratic round), straight
// sides flat faces; the caps are bounded by the sides' edges. Bottom
// corner i is B[i], top corner T[i].
struct ArcPrism : solidfix::Solid {
    std::vector<int> B, T;
    FSurf* top = nullptr;
    FSurf* bottom = nullptr;
    double capArea = 0;

    ArcPrism(const std::vector<std::pair<double, double>>& xy, const std::vector<double>& phi, double h) {
        const int n = int(xy.size());
        std::vector<int> mb(n, -1), mt(n, -1);
        std::vector<double> w(n, 1);
        for (int z = 0; z < 2; ++z)
            for (int i = 0; i < n; ++i)
                (z == 0 ? B : T).push_back(polys.pnts.AddPoint(V3(xy[i].first, xy[i].second, z * h), 64));
        for (int i = 0; i < n; ++i) {
            if (phi[i] == 0)
                continue;
            const V3 a(xy[i].first, xy[i].second, 0), b(xy[(i + 1) % n].first, xy[(i + 1) % n].second, 0);
            const V3 d = b - a;
            V3 out(d.y, -d.x, 0);
            out.Normalize();
            const V3 m = (a + b) * 0.5 + out * (0.5 * d.Length() * std::tan(phi[i] / 2));
            mb[i] = polys.pnts.AddPoint(m, 64);
            mt[i] = polys.pnts.AddPoint(m + V3(0, 0, h), 64);
            w[i] = std::cos(phi[i] / 2);
            // The circular segment between the arc and its chord.
            const double r = 0.5 * d.Length() / std::sin(std::fabs(phi[i]) / 2);
            capArea +=
                (phi[i] > 0 ? 1 : -1) * 0.5 * r * r * (std::fabs(phi[i]) - std::sin(std::fabs(phi[i])));
        }
        for (int i = 0; i < n; ++i)
            capArea += 0.5 * (xy[i].first * xy[(i + 1) % n].second - xy[(i + 1) % n].first * xy[i].second);
        Container<Seg> topSegs, bottomSegs;
        std::vector<Seg*> bottomRev;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            if (phi[i] == 0) {
                solidfix::AddFace(polys, {B[i], B[j], T[j], T[i]});
                topSegs.Add(new LineSegment<double>(polys.pnts, T[i], T[j]), n);
                bottomRev.push_back(new LineSegment<double>(polys.pnts, B[j], B[i]));
                continue;
            }
            const std::vector<std::vector<double>> ws = {{1, w[i], 1}, {1, w[i], 1}};
            NSurf* s = solidfix::AddPatch(polys, {{B[i], mb[i], B[j]}, {T[i], mt[i], T[j]}}, &ws);
            topSegs.Add((*s)[0][1]->Clone(), n);
            bottomRev.push_back((*s)[0][3]->Clone());
        }
        for (int i = n - 1; i >= 0; --i)
            bottomSegs.Add(bottomRev[i], n);
        top = new FSurf(polys.pnts, topSegs);
        bottom = new FSurf(polys.pnts, bottomSegs);
        polys.surfs.Add(top, 16);
        polys.surfs.Add(bottom, 16);
    }
};

// The half disc of radius 1: two quarter arcs over the top, the straight
// edge along y = 0 from (-1, 0) back to (1, 0).
std::unique_ptr<ArcPrism> HalfDisc(double h = 1) {
    return std::make_unique<ArcPrism>(std::vector<std::pair<double, double>>{{1, 0}, {0, 1}, {-1, 0}},
                                      std::vector<double>{M_PI / 2, M_PI / 2, 0}, h);
}

// The result with the source faces the run did not take: the number of
// edges not used by exactly two faces, with at least one edge seen.
int OpenEdges(const Polys& res, const Polys& src, const SMesh& sm, const std::string& what) {
    int seen = 0;
    const int bad = roundfix::CountOpenEdges(res, src, sm, what, &seen);
    EXPECT_GT(seen, 0) << what;
    return bad;
}

using solidfix::FlatArea;

// The flat faces of the result lying in z = h: their areas, largest first.
std::vector<double> CapAreas(const Polys& res, double h) {
    std::vector<double> out;
    for (const Surf* s : res.surfs) {
        bool cap = !s->IsNSurf() && s->IhCount() > 0;
        for (int l = 0; cap && l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l])
                for (int k = 0; k < e->Count(); ++k)
                    cap = cap && std::fabs(e->PC(k).CalcCp().z - h) < 1e-9;
        if (cap)
            out.push_back(FlatArea(*s));
    }
    std::sort(out.rbegin(), out.rend());
    return out;
}

// Runs op on the picked edges into res: 0-2 the round modes, 3 the offset.
void RunOp(SMesh& sm, Polys& res, int op) {
    Container<Seg> segs;
    if (op == 3)
        sm.Offset(res, 1, 0, kTol);
    else
        sm.Round(res, op, segs, kTol);
}

// The first steps of the offset, with every picked edge's points moved by
// v: the polygon offsets are made and cut their shared edges.
void CutOnly(SMesh& sm, double v) {
    for (SEdg* e : sm.sedgs)
        for (int k = 0; e->picked && k < 2; ++k)
            if (SPnt* p = e->SPntMP(k))
                p->InitializeOffsetParam(v, nullptr, 0);
    for (SPol* p : sm.spols)
        p->opol.MoveObj(OPol::Create(*p, true, kTol));
    for (SPol* p : sm.spols)
        p->opol->CutSharedEdges(kTol);
}

// The next steps after the cuts: the shared edges split and the polygon
// offsets divided.
void DivideCut(SMesh& sm, Remap<double>& remap) {
    for (SEdg* e : sm.sedgs)
        if (!e->leg.IsNull())
            e->leg->SplitToChunkAndRemapPnts(remap, kTol);
    for (SPol* p : sm.spols)
        p->opol->Divide(remap, kTol);
}

// The steps of the offset up to the division, with every picked edge's
// points moved by v: the polygon offsets are made, cut, split and divided.
void DivideOnly(SMesh& sm, Remap<double>& remap, double v) {
    CutOnly(sm, v);
    DivideCut(sm, remap);
}

SPol* PolOf(SMesh& sm, const Surf* s) {
    for (SPol* p : sm.spols)
        if (p->surf == s)
            return p;
    return nullptr;
}

// The loop position of the edge between mesh points a and b (either way).
int PosOf(const SPol& p, int a, int b) {
    for (int k = 0; k < p.segs[0]->Count(); ++k) {
        const Seg& s = *(*p.segs[0])[k];
        const int s0 = s.Pnt(0), s1 = s.Pnt(s.Count() - 1);
        if ((s0 == a && s1 == b) || (s0 == b && s1 == a))
            return k;
    }
    return -1;
}

// A prism with picked edges run up to the division (DivideOnly), and the
// top cap's polygon and flat offset (null where there are none).
struct DividedTop {
    std::unique_ptr<ArcPrism> m;
    SMesh sm;
    Polys res;
    Remap<double> remap;
    SPol* top = nullptr;
    OFlat* f = nullptr;

    explicit DividedTop(std::unique_ptr<ArcPrism> prism)
        : m(std::move(prism)), sm(m->polys), res(m->elems), remap(res.pnts, m->polys.pnts, e_RemapMode_Leg) {}
    void Divide(const std::vector<std::pair<int, int>>& edges, double v) {
        m->Pick(sm, edges, std::vector<double>(edges.size(), v));
        DivideOnly(sm, remap, v);
        top = PolOf(sm, m->top);
        f = top != nullptr ? dynamic_cast<OFlat*>(top->opol.GetM()) : nullptr;
    }
};

// The largest distance from the z axis of points along the curve's
// segments, and the smallest.
std::pair<double, double> RadiusRange(const NurbsCurve<double>& c) {
    double lo = 1e300, hi = 0;
    for (const Seg* e : c.Seg())
        for (int i = 0; i <= 8; ++i) {
            V3 q;
            e->CalcPnt(q, e->StartT() + (e->EndT() - e->StartT()) * i / 8);
            lo = std::min(lo, std::hypot(q.x, q.y));
            hi = std::max(hi, std::hypot(q.x, q.y));
        }
    return {lo, hi};
}

}  // namespace

// The half disc's arcs offset, filleted, chamfered or blended: the cap's
// straight edge is cut where the arcs' offsets meet it, the cap is cut back
// instead of being copied whole, and the mesh closes.
TEST(OFlatCurved, HalfDiscCapIsCutBackAndClosed) {
    const double v = 0.25, h = 1;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> edges;  // by top corner number
    };
    const std::vector<Case> cases = {
        {"both arcs", {{0, 1}, {1, 2}}}, {"one arc", {{0, 1}}}, {"other arc", {{1, 2}}}};
    for (const Case& c : cases)
        for (int op = 0; op < 4; ++op) {
            auto m = HalfDisc(h);
            std::vector<std::pair<int, int>> edges;
            for (auto [a, b] : c.edges)
                edges.push_back({m->T[a], m->T[b]});
            SMesh sm(m->polys);
            m->Pick(sm, edges, std::vector<double>(edges.size(), v));
            Polys res(m->elems);
            RunOp(sm, res, op);
            const std::string what =
                std::string(c.what) + (op == 3 ? " offset" : " round mode " + std::to_string(op));
            EXPECT_EQ(OpenEdges(res, m->polys, sm, what), 0) << what;
            // Every rounded arc took its cap rail from the face curve's
            // offset of the arc.
            int capRails = 0;
            for (const SEdg* e : sm.sedgs)
                if (op < 3 && e->picked != 0) {
                    ASSERT_FALSE(e->round.IsNull()) << what;
                    EXPECT_EQ(e->round->railA.Count(), 1) << what;
                    EXPECT_EQ(e->round->railB.Count(), 1) << what;
                    // The cap's rail: on the circle the setback leaves.
                    const double want = 1 - (op == 1 ? v / std::sqrt(2.0) : v);
                    for (const Container<Seg>* rail : {&e->round->railA, &e->round->railB}) {
                        const Seg& r = *(*rail)[0];
                        if (std::fabs(r.PC(0).CalcCp().z - h) > 1e-9 ||
                            std::fabs(r.PC(1).CalcCp().z - h) > 1e-9)
                            continue;
                        ++capRails;
                        for (int i = 0; i <= 4; ++i) {
                            V3 q;
                            r.CalcPnt(q, r.StartT() + (r.EndT() - r.StartT()) * i / 4);
                            EXPECT_NEAR(std::hypot(q.x, q.y), want, 1e-6) << what;
                        }
                    }
                }
            EXPECT_EQ(capRails, op < 3 ? int(c.edges.size()) : 0) << what;
            // The straight top edge is cut once per moved arc beside it.
            int cuts = -1;
            for (const SEdg* e : sm.sedgs)
                if (e->IsEdgPnt(LineSegment<double>(m->polys.pnts, m->T[2], m->T[0])) && !e->leg.IsNull())
                    cuts = e->leg->cuts.Count();
            const int arcsAtLine = int(std::count_if(c.edges.begin(), c.edges.end(),
                                                     [](auto e) { return e.first == 0 || e.second == 2; }));
            EXPECT_EQ(cuts, arcsAtLine) << what;
            // The cap is cut back: its largest face is smaller; the offset
            // keeps the strip, so the cap's faces still cover it.
            const std::vector<double> caps = CapAreas(res, h);
            ASSERT_FALSE(caps.empty()) << what;
            EXPECT_LT(caps[0], m->capArea - 0.1 * v) << what;
            if (op == 3) {
                double sum = 0;
                for (double a : caps)
                    sum += a;
                EXPECT_NEAR(sum, m->capArea, 1e-4) << what;
            }
        }
}

// The rails on both caps of the half disc: every spot's side direction J
// points from the arc into what is left of the cap (towards the axis),
// whichever way the cap's frame turns.
TEST(OFlatCurved, CapRailSpotsPointIntoTheCap) {
    for (int top = 0; top < 2; ++top)
        for (int mode = 0; mode < 3; ++mode) {
            auto m = HalfDisc(1);
            const std::vector<int>& ring = top ? m->T : m->B;
            SMesh sm(m->polys);
            m->Pick(sm, {{ring[0], ring[1]}, {ring[1], ring[2]}}, {0.25, 0.25});
            Polys res(m->elems);
            Container<Seg> segs;
            sm.Round(res, mode, segs, kTol);
            int checked = 0;
            for (const SEdg* e : sm.sedgs) {
                if (e->round.IsNull())
                    continue;
                for (const auto* spots : {&e->round->spotsA, &e->round->spotsB})
                    for (const Container<EdgSpot<double>>* list : *spots)
                        for (const EdgSpot<double>* sp : *list) {
                            if (std::fabs(sp->pnt.z - (top ? 1 : 0)) > 1e-9)
                                continue;
                            V3 in(-sp->pnt.x, -sp->pnt.y, 0);
                            in.Normalize();
                            EXPECT_GT(sp->j.Dot(in), 0.99) << top << " " << mode;
                            ++checked;
                        }
            }
            EXPECT_GT(checked, 3) << top << " " << mode;
        }
}

// Two rounded arcs of different values meet where their offsets step
// from one circle to the other: the step goes with the smaller round (its
// rail ends at the step's far end and the face curve closes over it), and
// the mesh closes in every mode and in the offset.
TEST(OFlatCurved, RoundsOfDifferentValuesTakeTheStep) {
    for (int op = 0; op < 4; ++op) {
        auto m = HalfDisc(1);
        SMesh sm(m->polys);
        m->Pick(sm, {{m->T[0], m->T[1]}, {m->T[1], m->T[2]}}, {0.2, 0.3});
        Polys res(m->elems);
        RunOp(sm, res, op);
        EXPECT_EQ(OpenEdges(res, m->polys, sm, "steps"), 0) << op;
        if (op != 0)
            continue;
        // The fillet of 0.2 on the cap: from (0.8, 0) on its own circle to
        // the step's far end (0, 0.7) on the other.
        int found = 0;
        for (const SEdg* e : sm.sedgs)
            for (const Container<Seg>* rail : {e->round.IsNull() ? nullptr : &e->round->railA,
                                               e->round.IsNull() ? nullptr : &e->round->railB})
                for (int i = 0; rail != nullptr && i < rail->Count(); ++i) {
                    const Seg* r = (*rail)[i];
                    const V3 a = r->PC(0).CalcCp(), b = r->PC(r->Count() - 1).CalcCp();
                    if (std::fabs(a.z - 1) > 1e-9 || std::fabs(b.z - 1) > 1e-9 || a.x < 0.5)
                        continue;
                    ++found;
                    EXPECT_LT(a.Dist(V3(0.8, 0, 1)), 1e-9);
                    EXPECT_LT(b.Dist(V3(0, 0.7, 1)), 1e-9);
                }
        EXPECT_EQ(found, 1);
    }
}

// A flat face none of whose edges is picked: copies only, no strip, and a
// face curve of the pieces its neighbours' cuts leave on its edges.
TEST(OFlatCurved, StillFaceTakesThePiecesOfItsEdges) {
    DividedTop d(HalfDisc());
    ArcPrism* m = d.m.get();
    SMesh& sm = d.sm;
    Polys& res = d.res;
    // The seam between the first arc's patch and the straight side.
    d.Divide({{m->B[0], m->T[0]}}, 0.25);
    SPol* cap = d.top;
    ASSERT_NE(cap, nullptr);
    OFlat* f = d.f;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->osegs.Count(), 1);
    for (const OSL* o : *f->osegs[0])
        EXPECT_EQ(o->kind, OSL::kCopy);
    EXPECT_EQ(f->sideCurs.Count(), 0);
    DynamicArray<OFlatRun> runs;
    f->LocateSidePolBoundaryBaseOsegI(runs, 0);
    EXPECT_EQ(runs.Count(), 0);
    ASSERT_EQ(f->faceCurs.Count(), 1);
    // Every piece of every shared edge, in order, each a copy's piece.
    int pieces = 0;
    for (const SPnt* q : *cap->pnts[0]) {
        ASSERT_FALSE(q->edge->leg.IsNull());
        pieces += q->edge->leg->pieces.Count();
    }
    const NurbsCurve<double>& face = *f->faceCurs[0];
    EXPECT_EQ(face.SegCount(), pieces);
    EXPECT_GT(pieces, 3);
    for (const Seg* s : face.Seg()) {
        ASSERT_GE(s->id, 0);
        ASSERT_LT(s->id, f->ids.Count());
        EXPECT_EQ(f->ids[s->id].kind, OSL::kCopy);
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f->LocateFSurSegI(OSL::kOffset, IhPntI{0, k}).loop, -1);
    for (SPol* p : sm.spols)
        p->opol->DrawExclude(res);
    EXPECT_EQ(OpenEdges(res, m->polys, sm, "seam"), 0);
}

// A ring face (radius 2 with a hole of radius 1) whose loops all move: one
// ring strip per loop, the outline's listing the edges first, the hole's
// the offset curve first.
TEST(OFlatCurved, LoopsMovingAllRoundGiveOneRingEach) {
    meshtest::NoElems elems;
    Polys polys(elems);
    const double c = std::cos(M_PI / 4);
    auto circle = [&](double r, bool acw, std::vector<int>& idx, Container<Seg>& arcs) {
        for (int k = 0; k < 8; ++k) {
            const double a = M_PI / 4 * k, rr = k % 2 ? r / c : r;
            idx.push_back(polys.pnts.AddPoint(V3(rr * std::cos(a), rr * std::sin(a), 0), 16));
        }
        for (int q = 0; q < 4; ++q) {
            DynamicArray<int> a;
            DynamicArray<double> w;
            for (int k = 0; k < 3; ++k) {
                a.Add(idx[(2 * q + k) % 8], 3);
                w.Add(k == 1 ? c : 1.0, 3);
            }
            auto* s = new NurbsSegment<double>(polys.pnts, a, &w, e_p(2), false);
            if (!acw)
                s->Reverse();
            arcs.Add(s, 4);
        }
        if (!acw)
            for (int i = 0; i < 2; ++i)
                std::swap(arcs.items[i], arcs.items[3 - i]);
    };
    std::vector<int> outerIdx, holeIdx;
    Container<Seg> outerArcs, holeArcs;
    circle(2, true, outerIdx, outerArcs);
    circle(1, false, holeIdx, holeArcs);
    auto* f = new FSurf(polys.pnts, outerArcs);
    f->AddHole(holeArcs, 2);
    polys.surfs.Add(f, 1);
    f->RefreshNoPnt(polys.pnts);
    SMesh sm(polys);
    std::vector<std::pair<int, int>> edges;
    for (const auto* l : {&outerIdx, &holeIdx})
        for (int q = 0; q < 4; ++q)
            edges.push_back({(*l)[2 * q], (*l)[(2 * q + 2) % 8]});
    solidfix::PickEdges(polys, sm, edges, std::vector<double>(edges.size(), 0.3));
    ASSERT_EQ(sm.spols.Count(), 1);
    Polys res(elems);
    Remap<double> remap(res.pnts, polys.pnts, e_RemapMode_Leg);
    DivideOnly(sm, remap, 0.3);
    auto* of = dynamic_cast<OFlat*>(sm.spols[0]->opol.GetM());
    ASSERT_NE(of, nullptr);
    ASSERT_EQ(of->osegs.Count(), 2);
    ASSERT_EQ(of->sideCurs.Count(), 2);
    // Loop 0 is the outline: its edges lie at radius 2.
    const V3 first = (*sm.spols[0]->segs[0])[0]->PC(0).CalcCp();
    EXPECT_NEAR(std::hypot(first.x, first.y), 2, 1e-12);
    const Container<NurbsCurve<double>>& ringOut = *of->sideCurs[0];
    const Container<NurbsCurve<double>>& ringHole = *of->sideCurs[1];
    ASSERT_EQ(ringOut.Count(), 2);
    ASSERT_EQ(ringHole.Count(), 2);
    auto at = [](std::pair<double, double> r, double want) {
        return std::fabs(r.first - want) < 1e-6 && std::fabs(r.second - want) < 1e-6;
    };
    EXPECT_TRUE(at(RadiusRange(*ringOut[0]), 2));
    EXPECT_TRUE(at(RadiusRange(*ringOut[1]), 1.7));
    EXPECT_TRUE(at(RadiusRange(*ringHole[0]), 1.3));
    EXPECT_TRUE(at(RadiusRange(*ringHole[1]), 1));
    // Each moved edge's true offset is found by its identity.
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 4; ++k) {
            const IhPntI loc = of->LocateFSurSegI(OSL::kOffset, IhPntI{j, k});
            ASSERT_GE(loc.loop, 0) << j << " " << k;
            const Seg* s = of->faceCurs[loc.loop]->SegAt(loc.index);
            ASSERT_NE(s, nullptr);
            const OPolFSurSegIdData& d = of->ids[s->id];
            EXPECT_EQ(d.kind, OSL::kOffset);
            EXPECT_EQ(d.loop, j);
            EXPECT_EQ(d.pos, k);
        }
        DynamicArray<OFlatRun> runs;
        of->LocateSidePolBoundaryBaseOsegI(runs, j);
        EXPECT_EQ(runs.Count(), 0);
    }
    for (SPol* p : sm.spols)
        EXPECT_EQ(p->opol->DrawExclude(res), 3);
}

// One arc of the half disc moves: the kind-0 piece of that arc is found by
// identity, the run between the two copies beside it is found, and a corner
// segment fits only between the face pieces it joins.
TEST(OFlatCurved, IdentitiesRunsAndCorners) {
    DividedTop d(HalfDisc());
    ArcPrism* m = d.m.get();
    Polys& res = d.res;
    Remap<double>& remap = d.remap;
    d.Divide({{m->T[0], m->T[1]}}, 0.25);
    SPol* cap = d.top;
    ASSERT_NE(cap, nullptr);
    OFlat* f = d.f;
    ASSERT_NE(f, nullptr);
    const int arc = PosOf(*cap, m->T[0], m->T[1]), other = PosOf(*cap, m->T[1], m->T[2]),
              line = PosOf(*cap, m->T[2], m->T[0]);
    ASSERT_GE(arc, 0);
    const IhPntI at = f->LocateFSurSegI(OSL::kOffset, IhPntI{0, arc});
    ASSERT_EQ(at.loop, 0);
    const Seg& off = *f->faceCurs[0]->SegAt(at.index);
    // On the circle of radius 0.75.
    for (int i = 0; i <= 4; ++i) {
        V3 q;
        off.CalcPnt(q, off.StartT() + (off.EndT() - off.StartT()) * i / 4);
        EXPECT_NEAR(std::hypot(q.x, q.y), 0.75, 1e-9);
    }
    EXPECT_EQ(f->LocateFSurSegI(OSL::kOffset, IhPntI{0, other}).loop, -1);
    EXPECT_EQ(f->LocateFSurSegI(OSL::kOffset, IhPntI{0, line}).loop, -1);
    EXPECT_EQ(f->LocateFSurSegI(OSL::kOffset, IhPntI{1, arc}).loop, -1);
    // One run: from a copy to a copy, round the moved arc.
    DynamicArray<OFlatRun> runs;
    f->LocateSidePolBoundaryBaseOsegI(runs, 0);
    ASSERT_EQ(runs.Count(), 1);
    const int n = f->osegs[0]->Count();
    const std::set<int> ends = {f->OSegSPolSPntI(0, runs[0].before), f->OSegSPolSPntI(0, runs[0].after)};
    EXPECT_EQ(ends, (std::set<int>{other, line}));
    bool hasOffset = false;
    for (int k = (runs[0].before + 1) % n, s = 0; k != runs[0].after && s < n; k = (k + 1) % n, ++s) {
        EXPECT_NE((*f->osegs[0])[k]->kind, OSL::kCopy);
        hasOffset = hasOffset || (f->OSegSPolSPntI(0, k) == arc && (*f->osegs[0])[k]->kind == OSL::kOffset);
    }
    EXPECT_TRUE(hasOffset);
    // The copies beside the run have their edges' cut records.
    for (int k : {runs[0].before, runs[0].after}) {
        EXPECT_TRUE(f->IsOSegShaEdg(0, k));
        EXPECT_EQ(f->OSegSPolSPntMP(0, k)->pos.index, f->OSegSPolSPntI(0, k));
        EXPECT_EQ(f->OSegShaEdg(0, k), f->OSegSPolSPntMP(0, k)->edge->leg.Get());
    }
    EXPECT_EQ(f->OSegSPolSPntI(0, n), -1);
    EXPECT_EQ(f->OSegSPolSPntMP(5, 0), nullptr);
    EXPECT_FALSE(f->IsOSegShaEdg(0, -1));
    // A corner at a face joint that is a source point: the face segment
    // starting there and the one before it.
    NurbsCurve<double>& face = *f->faceCurs[0];
    const int count = face.SegCount();
    ASSERT_GE(count, 3);
    int src = -1, q = -1, ti = -1;
    for (int k = 0; k < count && src < 0; ++k)
        for (int i = 0; i < m->polys.pnts.Count() && src < 0; ++i) {
            DynamicArray<int> one;
            one.Add(i, 1);
            if (remap.RemapPntLegacy(one) && one[0] >= 0 && one[0] == face.SegAt(k)->Pnt(0)) {
                src = i;
                q = k;
                ti = one[0];
            }
        }
    ASSERT_GE(src, 0);
    const Seg& found = *face.SegAt(q);
    const Seg& prev = *face.SegAt(WrapIndex(q - 1, count));
    const int a = prev.Pnt(0), b = found.Pnt(found.Count() - 1);
    Container<NurbsCurve<double>> curves;
    // Neither way round: refused, the face unchanged.
    EXPECT_FALSE(f->RoundCorner(remap, curves, src, LineSegment<double>(res.pnts, a, ti)));
    EXPECT_EQ(face.SegCount(), count);
    // Backwards: taken reversed, two pieces become one.
    ASSERT_TRUE(f->RoundCorner(remap, curves, src, LineSegment<double>(res.pnts, b, a)));
    EXPECT_EQ(curves.Count(), 0);
    ASSERT_EQ(face.SegCount(), count - 1);
    bool joined = false;
    for (const Seg* s : face.Seg())
        joined = joined || (s->Pnt(0) == a && s->Pnt(s->Count() - 1) == b);
    EXPECT_TRUE(joined);
}

// A cap with an edge of no length (two points at one place) beside its
// moved arcs: the edge is never offset, and nothing written is
// other than finite, in the offset and every round mode.
TEST(OFlatCurved, EdgeWithoutLengthIsCopied) {
    for (int op = 0; op < 4; ++op) {
        ArcPrism m({{1, 0}, {0, 1}, {-1, 0}, {-1, 0}}, {M_PI / 2, M_PI / 2, 0, 0}, 1);
        SMesh sm(m.polys);
        m.Pick(sm, {{m.T[0], m.T[1]}, {m.T[1], m.T[2]}}, {0.25, 0.25});
        Polys res(m.elems);
        RunOp(sm, res, op);
        EXPECT_GT(res.surfs.Count(), 0) << op;
        for (int i = 0; i < res.pnts.Count(); ++i) {
            const V3 q = res.pnts.Pos(i);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << op;
        }
        const SPol* cap = PolOf(sm, m.top);
        ASSERT_NE(cap, nullptr);
        const auto* f = dynamic_cast<const OFlat*>(cap->opol.Get());
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < f->osegs[0]->Count(); ++k) {
            const int pos = f->OSegSPolSPntI(0, k);
            const Seg* base = pos >= 0 ? (*cap->segs[0])[pos] : nullptr;
            if (base != nullptr && base->PC(0).CalcCp() == base->PC(base->Count() - 1).CalcCp()) {
                EXPECT_NE((*f->osegs[0])[k]->kind, OSL::kOffset) << op;
            }
        }
        const std::vector<double> caps = CapAreas(res, 1);
        ASSERT_FALSE(caps.empty());
        EXPECT_LT(caps[0], m.capArea - 0.1) << op;
    }
}

// A face with straight edges goes the same way: the unit box's top with
// some edges moved by v. Each moved edge's true offset is found by its
// identity, parallel to it at v; the still edges give kind-1 pieces and are
// cut once per moved neighbour; the face shrinks to the rectangle the
// offsets leave; each run of moved edges gives one strip (a loop moving all
// round one ring); face and strips cover the top; the offset closes.
TEST(OFlatCurved, StraightFacesTakeTheFaceCurve) {
    const double v = 0.2;
    struct Case {
        const char* what;
        std::vector<int> moved;  // top edges, edge i from corner i to i + 1
        int strips;
    };
    const std::vector<Case> cases = {{"one edge", {0}, 1},
                                     {"two at a corner", {0, 1}, 1},
                                     {"opposite", {0, 2}, 2},
                                     {"three", {0, 1, 2}, 1},
                                     {"all round", {0, 1, 2, 3}, 1}};
    const std::vector<std::pair<double, double>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        DividedTop d(std::make_unique<ArcPrism>(square, std::vector<double>{0, 0, 0, 0}, 1));
        ArcPrism& m = *d.m;
        std::vector<bool> isMoved(4, false);
        std::vector<std::pair<int, int>> edges;
        for (int k : c.moved) {
            isMoved[k] = true;
            edges.push_back({m.T[k], m.T[(k + 1) % 4]});
        }
        d.Divide(edges, v);
        SMesh& sm = d.sm;
        Polys& res = d.res;
        SPol* top = d.top;
        ASSERT_NE(top, nullptr) << c.what;
        OFlat* f = d.f;
        ASSERT_NE(f, nullptr) << c.what;
        ASSERT_EQ(f->faceCurs.Count(), 1) << c.what;
        for (int k = 0; k < 4; ++k) {
            const V3 a(square[k].first, square[k].second, 1);
            const V3 b(square[(k + 1) % 4].first, square[(k + 1) % 4].second, 1);
            const int pos = PosOf(*top, m.T[k], m.T[(k + 1) % 4]);
            ASSERT_GE(pos, 0) << c.what;
            const IhPntI at = f->LocateFSurSegI(OSL::kOffset, IhPntI{0, pos});
            if (!isMoved[k]) {
                EXPECT_EQ(at.loop, -1) << c.what << " " << k;
                EXPECT_EQ(f->LocateFSurSegI(OSL::kCopy, IhPntI{0, pos}).loop, 0) << c.what << " " << k;
            } else {
                ASSERT_EQ(at.loop, 0) << c.what << " " << k;
                const Seg& off = *f->faceCurs[0]->SegAt(at.index);
                EXPECT_EQ(f->ids[off.id].pos, pos) << c.what;
                for (int e = 0; e < 2; ++e) {
                    V3 q = off.PC(e == 0 ? 0 : off.Count() - 1).CalcCp(), foot;
                    q.ProjEdge(foot, a, b);
                    EXPECT_NEAR(q.Dist(foot), v, 1e-9) << c.what << " " << k;
                    EXPECT_NEAR(q.z, 1, 1e-12) << c.what;
                }
            }
            int cuts = -1;
            for (const SEdg* e : sm.sedgs)
                if (e->IsEdgPnt(LineSegment<double>(m.polys.pnts, m.T[k], m.T[(k + 1) % 4])) &&
                    !e->leg.IsNull())
                    cuts = e->leg->cuts.Count();
            if (!isMoved[k]) {
                EXPECT_EQ(cuts, int(isMoved[(k + 3) % 4]) + int(isMoved[(k + 1) % 4])) << c.what << " " << k;
            }
        }
        ASSERT_EQ(f->sideCurs.Count(), c.strips) << c.what;
        const bool ring = c.moved.size() == 4;
        for (const Container<NurbsCurve<double>>* side : f->sideCurs)
            EXPECT_EQ(side->Count(), ring ? 2 : 1) << c.what;
        const double w = 1 - v * (isMoved[1] + isMoved[3]), h = 1 - v * (isMoved[0] + isMoved[2]);
        EXPECT_EQ(f->DrawExclude(res), 1 + c.strips) << c.what;
        const std::vector<double> caps = CapAreas(res, 1);
        ASSERT_EQ(int(caps.size()), 1 + c.strips) << c.what;
        double sum = 0;
        for (double a : caps)
            sum += a;
        EXPECT_NEAR(sum, 1, 1e-9) << c.what;
        // One of them is the shrunk face.
        EXPECT_TRUE(std::any_of(caps.begin(), caps.end(), [&](double a) {
            return std::fabs(a - w * h) < 1e-9;
        })) << c.what;

        // The whole offset, with the values as picked, closes.
        ArcPrism m2(square, {0, 0, 0, 0}, 1);
        edges.clear();
        for (int k : c.moved)
            edges.push_back({m2.T[k], m2.T[(k + 1) % 4]});
        SMesh sm2(m2.polys);
        m2.Pick(sm2, edges, std::vector<double>(edges.size(), v));
        Polys res2(m2.elems);
        sm2.Offset(res2, 1, 0, kTol);
        EXPECT_EQ(OpenEdges(res2, m2.polys, sm2, c.what), 0) << c.what;
    }
}

// A cut carried onto an edge between a corner and a round's end (as a
// round of another value beyond a patch makes) splits the edge there: the
// corner still goes, with both pieces of that edge.
TEST(OFlatCurved, CornerTakesTheEdgePiecesACarriedCutLeaves) {
    const double v = 0.2;
    ArcPrism m({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 0}, 1);
    SMesh sm(m.polys);
    m.Pick(sm, {{m.T[0], m.T[1]}}, {v});
    Polys res(m.elems);
    Remap<double> remap(res.pnts, m.polys.pnts, e_RemapMode_Leg);
    CutOnly(sm, v);
    // The top's right edge (x = 1) cut once more, half way, by a point of
    // the bottom.
    SPol* top = PolOf(sm, m.top);
    SPol* bottom = PolOf(sm, m.bottom);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    const int right = PosOf(*top, m.T[1], m.T[2]);
    ASSERT_GE(right, 0);
    SPnt& rp = *(*top->pnts[0])[right];
    ASSERT_FALSE(OPol::AddShaEdgUCut(0.5, OPolSrcObj((*bottom->pnts[0])[0]), rp, kTol).IsNull());
    DivideCut(sm, remap);
    auto* f = dynamic_cast<OFlat*>(top->opol.GetM());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->faceCurs.Count(), 1);
    NurbsCurve<double>& face = *f->faceCurs[0];
    // Offset line, two pieces of the right edge, top edge, left piece.
    ASSERT_EQ(face.SegCount(), 5);
    auto pnt = [&](const V3& q) {
        for (const Seg* s : face.Seg())
            if (s->PC(0).CalcCp().Dist(q) < 1e-9)
                return s->Pnt(0);
        return -1;
    };
    const int low = pnt(V3(1, v, 1)), corner = pnt(V3(1, 1, 1)), far = pnt(V3(0, 1, 1));
    ASSERT_GE(low, 0);
    ASSERT_GE(corner, 0);
    ASSERT_GE(far, 0);
    int src = -1;
    for (int i = 0; i < m.polys.pnts.Count() && src < 0; ++i) {
        DynamicArray<int> one;
        one.Add(i, 1);
        if (remap.RemapPntLegacy(one) && one[0] == corner)
            src = i;
    }
    ASSERT_GE(src, 0);
    Container<NurbsCurve<double>> curves;
    // Which way the loop runs, the corner joins low and far in its own
    // direction; the other way round is taken reversed.
    ASSERT_TRUE(f->RoundCorner(remap, curves, src, LineSegment<double>(res.pnts, far, low)));
    ASSERT_EQ(face.SegCount(), 3);
    bool joined = false;
    for (const Seg* s : face.Seg()) {
        const int a = s->Pnt(0), b = s->Pnt(s->Count() - 1);
        joined = joined || (a == low && b == far) || (a == far && b == low);
        EXPECT_NE(a, corner);
    }
    EXPECT_TRUE(joined);
    // The face curve still follows on round.
    for (int i = 0; i < face.SegCount(); ++i)
        EXPECT_EQ(face.SegAt(i)->Pnt(face.SegAt(i)->Count() - 1),
                  face.SegAt((i + 1) % face.SegCount())->Pnt(0));
    // The moved edge's offset is still found.
    EXPECT_EQ(f->LocateFSurSegI(OSL::kOffset, IhPntI{0, PosOf(*top, m.T[0], m.T[1])}).loop, 0);
}

// Random convex and star-shaped prisms with arc sides (bulging out or in),
// then prisms with straight sides only:
// random picked edges and values give closed meshes without non-finite
// points, and the top cap shrinks exactly when one of its arcs moves (the
// offset keeps its area in the strips). Rounds take one value and the top
// arcs only: a cut carried across a patch onto another rounded edge splits
// the patch's rail but not the face's, and flat/patch rails are not paired.
TEST(OFlatCurved, RandomArcPrismsStayClosed) {
    std::mt19937 rng(8116);
    std::uniform_real_distribution<double> unit(0, 1);
    int shrunk = 0;
    // Rounds 24 on have straight sides only.
    for (int round = 0; round < 36; ++round) {
        const int n = 3 + int(rng() % 4);
        std::vector<std::pair<double, double>> xy;
        const double r = 1 + unit(rng);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * (i + 0.3 * unit(rng)) / n;
            xy.push_back({r * std::cos(a), r * std::sin(a)});
        }
        std::vector<double> phi;
        double shortest = 1e9;
        for (int i = 0; i < n; ++i) {
            const auto [x0, y0] = xy[i];
            const auto [x1, y1] = xy[(i + 1) % n];
            shortest = std::min(shortest, std::hypot(x1 - x0, y1 - y0));
            // Star-shaped rounds bulge some sides in.
            const double sign = round % 2 == 1 && rng() % 2 == 0 ? -1 : 1;
            const double bulge = rng() % 5 == 0 ? 0 : sign * (0.3 + 0.6 * unit(rng));
            phi.push_back(round >= 24 ? 0 : bulge);
        }
        const double h = 0.8 + unit(rng);
        const int op = int(rng() % 4);  // 0-2 round modes, 3 offset
        const double value = std::min(0.25, shortest / 5) * (0.3 + 0.7 * unit(rng));
        auto m = std::make_unique<ArcPrism>(xy, phi, h);
        std::vector<std::pair<int, int>> edges;
        std::vector<double> values;
        bool topMoves = false;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            std::vector<std::pair<int, int>> cand = {{m->T[i], m->T[j]}};
            if (op == 3) {
                cand.push_back({m->B[i], m->B[j]});
                cand.push_back({m->B[i], m->T[i]});
            }
            for (size_t c = 0; c < cand.size(); ++c)
                if (rng() % 3 == 0) {
                    edges.push_back(cand[c]);
                    values.push_back(op == 3 ? std::min(0.25, shortest / 5) * (0.3 + 0.7 * unit(rng))
                                             : value);
                    topMoves = topMoves || c == 0;
                }
        }
        if (edges.empty())
            continue;
        SMesh sm(m->polys);
        m->Pick(sm, edges, values);
        Polys res(m->elems);
        RunOp(sm, res, op);
        const std::string what = "round " + std::to_string(round) + " op " + std::to_string(op);
        EXPECT_EQ(OpenEdges(res, m->polys, sm, what), 0) << what;
        const std::vector<double> caps = CapAreas(res, h);
        if (PolOf(sm, m->top) == nullptr)
            continue;
        ASSERT_FALSE(caps.empty()) << what;
        if (topMoves) {
            EXPECT_LT(caps[0], m->capArea - 1e-3) << what;
            ++shrunk;
        } else {
            EXPECT_NEAR(caps[0], m->capArea, 1e-4) << what;
        }
        if (op == 3) {
            double sum = 0;
            for (double a : caps)
                sum += a;
            EXPECT_NEAR(sum, m->capArea, 1e-4) << what;
        }
    }
    EXPECT_GT(shrunk, 5);
}

}  // namespace OFlatCurvedTest
