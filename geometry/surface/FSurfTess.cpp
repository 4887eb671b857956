// Flat surface element: extrusion and tessellation into one polygon with
// holes. Neighbours share the points of a common edge through the caller's
// per-edge tables: the first element to reach an edge fixes them.

#include <cmath>
#include <memory>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/Pol.h"
#include "geometry/mesh/SurfTopo.h"
#include "geometry/surface/FSurf.h"

namespace {

using Seg = BaseSeg<double>;
using Idx = DynamicArray<int>;

bool IsFinitePos(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The point indices along one segment at n divisions: an open segment keeps
// its end control points' indices and takes new points between, a closed
// one new points for every sample but the last, which repeats the first.
// False, nothing added to the table, when a sample is not finite or an end
// has no point.
bool SampleSeg(Idx& out, Points<double>& table, const Seg& s, int n) {
    DynamicArray<Vec3<double>> pos;
    s.Calc5IsoDivPoints(pos, 0, n, e_IsoRange(0), 8);
    const int m = pos.Count();
    if (m < 2)
        return false;
    for (int i = 0; i < m; ++i)
        if (!IsFinitePos(pos[i]))
            return false;
    const int first = s.Pnt(0), last = s.Pnt(s.Count() - 1);
    if (!s.closed && (!table.IsPnt(first) || !table.IsPnt(last)))
        return false;
    out.Reset();
    out.ReAllocMem(m);
    if (s.closed) {
        for (int i = 0; i + 1 < m; ++i)
            out.Add(table.AddPoint(pos[i], m), m);
        out.Add(out[0], m);
        return true;
    }
    out.Add(first, m);
    for (int i = 1; i + 1 < m; ++i)
        out.Add(table.AddPoint(pos[i], m), m);
    out.Add(last, m);
    return true;
}

void Reverse(Idx& a) {
    for (int i = 0, j = a.Count() - 1; i < j; ++i, --j) {
        const int t = a[i];
        a[i] = a[j];
        a[j] = t;
    }
}

// ---- one polygon from an outline and holes

// Positions of a loop's points in the plane of cs.
void Loop2d(DynamicArray<Vec2<double>>& out, const Points<double>& table, const Idx& loop,
            const CSys<double>& cs) {
    out.Reset();
    out.ReAllocMem(loop.Count());
    for (int i = 0; i < loop.Count(); ++i) {
        Vec3<double> l;
        cs.CalcPntWorldToIjk(l, table.Pos(loop[i]));
        out.Add(Vec2<double>(l.x, l.y), loop.Count());
    }
}

double Area2d(const DynamicArray<Vec2<double>>& p) {
    double s = 0;
    for (int i = 0; i < p.Count(); ++i)
        s += p[i].Cross(p[(i + 1) % p.Count()]);
    return s;
}

// True when segment a-b crosses an edge of the loop away from its ends.
bool CrossesLoop(const Vec2<double>& a, const Vec2<double>& b, const DynamicArray<Vec2<double>>& loop) {
    const int n = loop.Count();
    for (int i = 0; i < n; ++i) {
        const Vec2<double>& c = loop[i];
        const Vec2<double>& d = loop[(i + 1) % n];
        double s, t;
        if (!plane_detail::SegParams(s, t, a, b, c, d))
            continue;
        const double e = 1e-12;
        if (s > e && s < 1 - e && t > -e && t < 1 + e)
            return true;
    }
    return false;
}

// The outline with every hole joined in through a bridge walked twice: the
// shortest bridge from the chain built so far to a hole corner that crosses
// no loop edge. Holes run against the outline. The least joining of a face
// with holes until the polygon set's own joining takes its place.
bool JoinHoles(Idx& chain, const Points<double>& table, const Container<Idx>& loops, const CSys<double>& cs) {
    chain = *loops[0];
    DynamicArray<Vec2<double>> outer;
    Loop2d(outer, table, chain, cs);
    const bool acw = Area2d(outer) > 0;
    Container<DynamicArray<Vec2<double>>> flat;
    Container<Idx> holes;
    for (int h = 1; h < loops.Count(); ++h) {
        auto* idx = new Idx(*loops[h]);
        holes.Add(idx, loops.Count());
        auto* p = new DynamicArray<Vec2<double>>();
        flat.Add(p, loops.Count());
        Loop2d(*p, table, *idx, cs);
        if ((Area2d(*p) > 0) == acw) {
            Reverse(*idx);
            Loop2d(*p, table, *idx, cs);
        }
    }
    auto crossesAny = [&](const Vec2<double>& a, const Vec2<double>& b) {
        if (CrossesLoop(a, b, outer))
            return true;
        for (int h = 0; h < flat.Count(); ++h)
            if (CrossesLoop(a, b, *flat[h]))
                return true;
        return false;
    };
    DynamicArray<bool> joined;
    joined.ReAlloc(holes.Count());
    for (int h = 0; h < holes.Count(); ++h)
        joined[h] = false;
    for (int round = 0; round < holes.Count(); ++round) {
        DynamicArray<Vec2<double>> cp;
        Loop2d(cp, table, chain, cs);
        int bestH = -1, bestC = -1, bestK = -1;
        double best = 0;
        for (int h = 0; h < holes.Count(); ++h) {
            if (joined[h])
                continue;
            const DynamicArray<Vec2<double>>& hp = *flat[h];
            for (int k = 0; k < hp.Count(); ++k)
                for (int c = 0; c < cp.Count(); ++c) {
                    const double d = (hp[k] - cp[c]).Length();
                    if (bestH >= 0 && d >= best)
                        continue;
                    if (crossesAny(cp[c], hp[k]))
                        continue;
                    best = d;
                    bestH = h;
                    bestC = c;
                    bestK = k;
                }
        }
        if (bestH < 0)
            return false;
        // chain[..c], hole from k round to k, chain[c..]
        const Idx& hole = *holes[bestH];
        Idx next;
        next.ReAllocMem(chain.Count() + hole.Count() + 2);
        for (int i = 0; i <= bestC; ++i)
            next.Add(chain[i], 8);
        for (int i = 0; i <= hole.Count(); ++i)
            next.Add(hole[(bestK + i) % hole.Count()], 8);
        for (int i = bestC; i < chain.Count(); ++i)
            next.Add(chain[i], 8);
        chain = next;
        joined[bestH] = true;
    }
    return true;
}

// Newell normal of a closed list; bridges walked both ways cancel.
Vec3<double> ListNorm(const Points<double>& table, const Idx& list) {
    Vec3<double> n;
    const int m = list.Count();
    for (int i = 0; i < m; ++i) {
        const Vec3<double>& a = table.Pos(list[i]);
        const Vec3<double>& b = table.Pos(list[(i + 1) % m]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

}  // namespace

// ---- tessellation

void FSurf::Freeze(Container<Pol>& out, Pnts& table, Container<DynamicArray<int>>& edgPnts,
                   const SurfTopo& topo, int density) const {
    if (loops.Count() == 0)
        return;
    const int n = density < 3 ? 2 : density;
    if (edgPnts.Count() == 0 && topo.EdgCount() > 0)
        for (int e = 0; e < topo.EdgCount(); ++e)
            edgPnts.Add(new DynamicArray<int>(), topo.EdgCount());
    // A face without a normal has no area to cover: no polygon, and no
    // points left behind in the table.
    Vec3<double> N;
    if (!CalcNorm(N) || !IsFinitePos(N))
        return;
    Container<Idx> lists;
    Idx own;
    for (int b = 0; b < loops.Count(); ++b) {
        const Cur* c = loops[b];
        if (!c)
            continue;
        auto* list = new Idx();
        lists.Add(list, loops.Count());
        for (int i = 0; i < c->SegCount(); ++i) {
            const Seg* s = c->SegAt(i);
            // A collapsed edge adds no corner of its own.
            if (!s || s->Count() < 2 || IsEdgSingular(b, i))
                continue;
            const IdxItem<e_FwdRev> hit = topo.FindEdg(*s);
            const bool rev = int(hit.t) == 1;
            // An edge outside the topology, or past the caller's tables, is
            // sampled for this element alone.
            Idx* edge = hit.i >= 0 && hit.i < edgPnts.Count() ? edgPnts.GetDeferM(hit.i) : &own;
            if (edge == &own || edge->Count() == 0) {
                if (!SampleSeg(*edge, table, *s, n))
                    return;
                if (edge != &own && rev)
                    Reverse(*edge);
            }
            const int from = list->Count();
            for (int k = 0; k < edge->Count(); ++k)
                list->Add((*edge)[k], edge->Count() * c->SegCount());
            if (edge != &own && rev)
                for (int x = from, y = list->Count() - 1; x < y; ++x, --y) {
                    const int t = (*list)[x];
                    (*list)[x] = (*list)[y];
                    (*list)[y] = t;
                }
            list->ReAlloc(list->Count() - 1);  // the next edge's first point
        }
    }
    if (lists.Count() == 0 || !lists[0] || lists[0]->Count() < 3)
        return;
    Idx chain;
    if (lists.Count() == 1) {
        chain = *lists[0];
    } else {
        CSys<double> cs;
        if (!CalcCSys(cs))
            return;
        Container<Idx> kept;
        for (int b = 0; b < lists.Count(); ++b)
            if (lists[b]->Count() >= 3) {
                kept.Add(lists[b], lists.Count());
                lists.items[b] = nullptr;
            } else if (b == 0) {
                return;
            }
        if (!JoinHoles(chain, table, kept, cs))
            return;
    }
    auto pol = std::make_unique<Pol>(table, chain);
    if (ListNorm(table, pol->corners).Dot(N) < 0) {
        // The first corner stays, the rest run backwards.
        Idx& c = pol->corners;
        for (int x = 1, y = c.Count() - 1; x < y; ++x, --y) {
            const int t = c[x];
            c[x] = c[y];
            c[y] = t;
        }
    }
    pol->SetElemSketchMat(elemIndex, sketch, mat, 0);
    out.Add(pol.release(), 1);
}

// ---- extrusion

bool FSurf::Extrude(Container<Surf>& out, Remap<double>& remap, Segs& shared, const SurfTopo& topo,
                    const DynamicArray<bool>& flags, const DynamicArray<BRay3<double>>& rays, double dist,
                    int growth) {
    Pnts& target = remap.target;
    auto* nf = new FSurf(target);
    nf->CopyAttributes(*this);
    out.Add(nf, growth < 1 ? 1 : growth);
    bool ok = true;
    // Every topology edge has its slot, so no lookup reads past the list.
    while (shared.Count() < topo.EdgCount())
        shared.Add(nullptr, topo.EdgCount());
    for (int i = 0; i < loops.Count(); ++i) {
        const Cur* c = loops[i];
        if (!c)
            continue;
        const int o = CalcOrient(i);
        Cur* nl = nf->AddEmptyCurM(loops.Count());
        const bool reverse = i == 0 ? o != 1 : o == 1;
        const int ne = c->SegCount();
        DynamicArray<int> at;
        DynamicArray<IdxItem<e_FwdRev>> hits;
        at.ReAlloc(ne);
        hits.ReAlloc(ne);
        for (int k = 0; k < ne; ++k) {
            at[k] = -1;
            hits[k].i = -1;
            const Seg* s = c->SegAt(k);
            if (!s || !IsEdgOuterNotSing(i, k))
                continue;
            hits[k] = topo.FindEdg(*s);
            const IdxItem<e_FwdRev>& h = hits[k];
            Seg* g = nullptr;
            if (h.i >= 0 && shared[h.i]) {
                if (int(h.t) != 0 && int(h.t) != 1)
                    continue;
                g = shared[h.i]->Clone();
                if (int(h.t) == 1)
                    g->Reverse();
            } else {
                g = s->CloneExtrude(rays, dist);
                if (!g)
                    continue;
            }
            g->RefreshBox();
            at[k] = nl->MoveSegBB(g, ne);
        }
        nl->closed = 1;
        Seg::RefreshNoPntCur(target, nl->SegM(), true);
        nl->RefreshClosed();
        nl->RefreshBoxRecur();
        for (int k = 0; k < ne; ++k) {
            const IdxItem<e_FwdRev>& h = hits[k];
            if (at[k] < 0 || h.i < 0 || shared[h.i] || (int(h.t) != 0 && int(h.t) != 1))
                continue;
            Seg* g = nl->SegAt(at[k])->Clone();
            if (int(h.t) == 1)
                g->Reverse();
            shared.items[h.i] = g;
        }
        // Side walls on the edges only this extrusion reaches.
        for (int k = 0; k < ne; ++k) {
            if (at[k] < 0)
                continue;
            const Seg& old = *c->SegAt(k);
            DynamicArray<SIEO> incid;
            topo.EdgPntIncidNurbs(incid, old);
            int flagged = 0;
            for (int x = 0; x < incid.Count(); ++x)
                if (incid[x].elem >= 0 && incid[x].elem < flags.Count() && flags[incid[x].elem])
                    ++flagged;
            if (flagged != 1)
                continue;
            std::unique_ptr<Seg> a(old.CloneDirtyPnt(e_FwdRev(reverse ? 1 : 0)));
            if (!a)
                continue;
            a->RemapPLegacy(remap);
            a->RefreshBox();
            std::unique_ptr<Seg> b(nl->SegAt(at[k])->Clone());
            if (reverse)
                b->Reverse();
            Surf::CreateExtrude2Seg(out, target, *a, *b);
            if (!topo.IsOpenEdg(old))
                ok = false;
        }
    }
    return ok;
}

void FSurf::Extrude(Container<Surf>& out, Pnts& table, const Container<Segs>& loops, const Vec3<double>& dir,
                    double height, double offset, int material) {
    if (loops.Count() == 0 || !loops[0])
        return;
    const double c = height > 0 ? -1 : (height < 0 ? 1 : 0);
    auto face = [&]() {
        auto f = std::make_unique<FSurf>(table, *loops[0]);
        for (int l = 1; l < loops.Count(); ++l)
            if (loops[l])
                f->AddHole(*loops[l], loops.Count());
        return f;
    };
    std::unique_ptr<FSurf> base = face();
    if (offset != 0)
        base->Move(dir * offset);
    base->RefreshNoPnt(table);
    base->RefreshBoxRecur();
    base->mat = material;
    if (height != 0) {
        std::unique_ptr<FSurf> top = face();
        for (int l = 0; l < top->loops.Count(); ++l)
            top->loops[l]->ClearPnt();
        top->Move(dir * (height + offset));
        top->RefreshNoPnt(table);
        top->RefreshBoxRecur();
        top->mat = material;
        Surf::CreateBridge2Surf(out, table, *base, *top);
        base->AlignSurf(dir * c);
        top->AlignSurf(dir * -c);
        out.Add(top.release(), 1);
    }
    out.Add(base.release(), 2);
}
