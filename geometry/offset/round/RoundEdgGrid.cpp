// Rails of edge rounds on NURBS polygons: the edges of the grid cells just
// beyond the polygon's own offset cut along the rounded edge.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/surface/CutSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

// The point of s nearest to q: a coarse scan refined by halving steps.
Vec3<double> RoundGridFoot(const BaseSeg<double>& s, const Vec3<double>& q) {
    const double t0 = s.StartT(), t1 = s.EndT();
    constexpr int kScan = 32;
    double best = t0, bestD = -1, step = (t1 - t0) / kScan;
    for (int i = 0; i <= kScan; ++i) {
        Vec3<double> p;
        const double t = t0 + step * i;
        s.CalcPnt(p, t);
        const double d = p.Dist(q);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = t;
        }
    }
    for (int it = 0; it < 40; ++it) {
        step *= 0.5;
        for (double t : {best - step, best + step}) {
            if (t < t0 || t > t1)
                continue;
            Vec3<double> p;
            s.CalcPnt(p, t);
            const double d = p.Dist(q);
            if (d < bestD) {
                bestD = d;
                best = t;
            }
        }
    }
    Vec3<double> p;
    s.CalcPnt(p, best);
    return p;
}

// Spots at each rail piece's ends: I along the piece, J away from the edge
// s across the face, K = I x J; the rail's first and last spots carry the
// cross tangent back to the edge. False when a frame is not finite.
bool RoundGridSpots(RoundEdg::Spots& made, const Container<BaseSeg<double>>& pieces,
                    const BaseSeg<double>& s) {
    for (int k = 0; k < pieces.Count(); ++k) {
        const BaseSeg<double>& r = *pieces[k];
        auto list = std::make_unique<Container<EdgSpot<double>>>();
        for (int end = 0; end < 2; ++end) {
            auto sp = std::make_unique<EdgSpot<double>>();
            sp->t = end == 0 ? r.StartT() : r.EndT();
            r.CalcPnt(sp->pnt, sp->t);
            r.CalcTan(sp->i, sp->t);
            const Vec3<double> foot = RoundGridFoot(s, sp->pnt);
            Vec3<double> away = sp->pnt - foot;
            if (!sp->pnt.IsFinite() || !sp->i.Normalize() || !(away.Length() > 0))
                return false;
            sp->tan = away * -1.0;
            sp->tan.Normalize();
            sp->hasTan = (k == 0 && end == 0) || (k == pieces.Count() - 1 && end == 1);
            away = away - sp->i * away.Dot(sp->i);
            if (!away.Normalize())
                return false;
            sp->j = away;
            sp->k = sp->i.Cross(sp->j);
            list->Add(sp.release(), 2);
        }
        made.Add(list.release(), pieces.Count());
    }
    return made.Count() > 0;
}

// Rail ends beside another rounded edge are projected on the edge's end
// tangent, so the two rounds share one end section.
bool RoundGridProject(RoundEdg::Spots& made, int side, const SPnt& p, const SPol& pol,
                      const BaseSeg<double>& s) {
    const SPnt* before = pol.PrevSPnt(p.pos, true);
    const SPnt* after = pol.NextSPnt(p.pos, true);
    const SPnt* atEnd[2] = {side == 2 ? before : after, side == 2 ? after : before};
    for (int k = 0; k < 2; ++k) {
        if (atEnd[k] == nullptr || !RoundEdgIsRounded(atEnd[k]->edge.Get()))
            continue;
        Container<EdgSpot<double>>& l = *made[k == 0 ? 0 : made.Count() - 1];
        EdgSpot<double>& sp = *l[k == 0 ? 0 : l.Count() - 1];
        BRay3<double> t;
        s.CalcTan(t, k == 0 ? s.StartT() : s.EndT());
        if (k == 1)
            t.d = t.d * -1.0;
        const double dd = t.d.Dot(t.d);
        sp.projected = true;
        sp.proj = dd > 0 ? (sp.pnt - t.o).Dot(t.d) / dd : 0.0;
    }
    return true;
}

// Turns a list of rail pieces, and each piece, round when it runs against
// the edge from e0 to e1.
void RoundGridAlong(Container<BaseSeg<double>>& pieces, const Vec3<double>& e0, const Vec3<double>& e1) {
    if (pieces.Count() == 0)
        return;
    const Vec3<double> r0 = pieces[0]->PC(0).CalcCp();
    if (!(r0.Dist(e1) < r0.Dist(e0)))
        return;
    const int n = pieces.Count();
    for (int k = 0; k < n / 2; ++k)
        std::swap(pieces.items[k], pieces.items[n - 1 - k]);
    for (BaseSeg<double>* q : pieces)
        q->Reverse();
}

// Moves the pieces and their spots onto the rail.
void RoundGridMove(Container<BaseSeg<double>>& rail, RoundEdg::Spots& spots,
                   Container<BaseSeg<double>>& pieces, RoundEdg::Spots& made) {
    for (int k = 0; k < pieces.Count(); ++k) {
        rail.Add(pieces.items[k], 1);
        pieces.items[k] = nullptr;
        spots.Add(made.items[k], 1);
        made.items[k] = nullptr;
    }
}

// The position, counted from the start of the edge (back: the edge runs
// against the parameter), of the cut that q's offset made in list: the
// number of cuts before it, or -1 when q made none or the list does not
// divide the grid into n pieces.
int RoundGridCutPos(const Container<UniCut<double>>& list, const SPnt* q, bool back, int n) {
    if (list.Count() + 1 != n)
        return -1;
    const OPolSrcObj src(q);
    for (const UniCut<double>* c : list) {
        if (c == nullptr || !c->HasSrc(src))
            continue;
        int before = 0;
        for (const UniCut<double>* o : list)
            before += o != nullptr && o != c && o->t < c->t;
        return back ? n - 2 - before : before;
    }
    return -1;
}

}  // namespace

bool RoundEdg::AllocGridRail(Container<Seg>& rail, Spots& spots, int side, Points<double>& /*target*/) {
    SPnt* p = side == 2 ? edge->pntS.Get() : edge->pntE.Get();
    SPol* pol = p != nullptr ? p->pol.Get() : nullptr;
    const Seg* s = edge->seg.Get();
    auto* grid = pol != nullptr ? dynamic_cast<ONurb*>(pol->opol.GetM()) : nullptr;
    const int j = p != nullptr ? p->pos.index : -1;
    if (grid == nullptr || grid->cut.IsNull() || s == nullptr || s->Count() < 2 || j < 0 || j > 3)
        return false;
    const int nu = grid->pieces.CountU(), nv = grid->pieces.CountV();
    const int cells = j % 2 == 0 ? nu : nv, rows = j % 2 == 0 ? nv : nu;
    // Without a cut across the edge there is no strip to take.
    if (nu < 1 || nv < 1 || rows < 2)
        return false;
    const CutSurface<double>& cut = *grid->cut;
    const Container<UniCut<double>>& along = j % 2 == 0 ? cut.uCuts : cut.vCuts;
    // Edges 2 and 3 run against their parameter.
    const bool back = j >= 2;
    // The strip runs from the edge to the patch's own offset cut across it:
    // rows 0 to c3, where other polygons' cuts carried across the patch may
    // split it. The rail is the far edge of row c3, so it lies at the offset
    // whatever falls inside the strip.
    const Container<UniCut<double>>& across = j % 2 == 0 ? cut.vCuts : cut.uCuts;
    // A cut that fell on another one kept that one's source: the first row.
    const int c3 = std::max(0, RoundGridCutPos(across, p, j == 1 || j == 2, rows));
    // Along the edge the rail runs between the cuts of the neighbouring
    // rounded edges of this patch (the corner cells lie in both strips and
    // give way to both rounds); a neighbour that made no cut leaves the
    // whole edge.
    const SPnt* before = pol->PrevSPnt(p->pos, true);
    const SPnt* after = pol->NextSPnt(p->pos, true);
    const int c1 = before != nullptr ? RoundGridCutPos(along, before, back, cells) : -1;
    const int c2 = after != nullptr ? RoundGridCutPos(along, after, back, cells) : -1;
    const int k0 = c1 + 1, k1 = c2 < 0 ? cells : c2 + 1;
    if (k0 >= k1)
        return false;
    // The cell at position k along edge j and row r away from it.
    auto at = [&](int k, int r) {
        const int i = j == 0 ? k : (j == 1 ? nu - 1 - r : (j == 2 ? nu - 1 - k : r));
        const int v = j == 0 ? r : (j == 1 ? k : (j == 2 ? nv - 1 - r : nv - 1 - k));
        return std::pair<int, int>(i, v);
    };
    // A neighbouring edge that is not rounded may be cut deeper than this
    // strip by the round beyond it (the point before it across the edge made
    // that cut, c5 at the start, c6 at the end): the end cells of rows c3 + 1
    // to that cut lose their side on that edge to the cut's point, so the
    // rail starts where the deeper round ends.
    auto deeper = [&](const SPnt* nb, bool start) {
        const SPnt* o = nb != nullptr ? nb->OtherEnd() : nullptr;
        const SPol* op = o != nullptr ? o->pol.Get() : nullptr;
        if (op == nullptr)
            return -1;
        const SPnt* src = start ? op->PrevSPnt(o->pos, true) : op->NextSPnt(o->pos, true);
        return src != nullptr ? RoundGridCutPos(across, src, j == 1 || j == 2, rows) : -1;
    };
    const int c5 = c1 < 0 ? deeper(before, true) : -1;
    const int c6 = c2 < 0 ? deeper(after, false) : -1;
    for (int end = 0; end < 2; ++end) {
        const int c = end == 0 ? c5 : c6;
        if (c <= c3 || c >= rows)
            continue;
        const int k = end == 0 ? 0 : cells - 1;
        const e_AcwEdg4 side = e_AcwEdg4(end == 0 ? (j + 3) % 4 : (j + 1) % 4);
        const auto [qi, qv] = at(k, c);
        NurbsSurface<double>* qc = grid->pieces[qi][qv].GetM();
        if (qc == nullptr)
            continue;
        int qu = 0, qw = 0;
        GridEdgPntToUV(qu, qw, *qc, e_AcwEdg4(end == 0 ? (j + 3) % 4 : (j + 2) % 4), 0);
        const auto q = qc->net[qu][qw];
        for (int r = c3 + 1; r <= c; ++r) {
            const auto [i, v] = at(k, r);
            NurbsSurface<double>* cell = grid->pieces[i][v].GetM();
            if (cell == nullptr)
                continue;
            const int n = int(side) % 2 == 0 ? cell->CountU() : cell->CountV();
            for (int m = 0; m < n; ++m) {
                int u = 0, w = 0;
                GridEdgPntToUV(u, w, *cell, side, m);
                cell->NetM()[u][w] = q;
            }
            // Q comes with its target point and state: the cell stays remapped.
            cell->edgSegs.Reset();
        }
    }
    Container<Seg> pieces;
    for (int k = k0; k < k1; ++k) {
        // The near edge of the row past the strip.
        const auto [i, v] = at(k, c3 + 1);
        const NurbsSurface<double>* c = grid->pieces[i][v].Get();
        Seg* near = c != nullptr ? c->CalcGridEdg(e_AcwEdg4(j)) : nullptr;
        if (near == nullptr || near->Count() < 2) {
            delete near;
            return false;
        }
        pieces.Add(near, k1 - k0);
    }
    // In the edge's direction.
    RoundGridAlong(pieces, s->PC(0).CalcCp(), s->PC(s->Count() - 1).CalcCp());
    Spots made;
    if (!RoundGridSpots(made, pieces, *s) || !RoundGridProject(made, side, *p, *pol, *s))
        return false;
    // The strip cells give way to the round.
    for (int k = 0; k < cells; ++k)
        for (int r = 0; r <= c3; ++r) {
            const auto [i, v] = at(k, r);
            delete grid->pieces[i][v].ExcludeObj();
        }
    RoundGridMove(rail, spots, pieces, made);
    return true;
}
