// Flat surface element: extrusion and tessellation into one polygon with
// holes. Neighbours share the points of a common edge through the caller's
// per-edge tables: the first element to reach an edge fixes them.

#include <cmath>
#include <memory>

#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/SurfTopo.h"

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
        // Holes are joined in through the polygon set's hole joining.
        Polygon2D<double> out2d(table, *kept[0], true, true, false, &cs, false);
        Container<Polygon2D<double>> holes2d;
        for (int h = 1; h < kept.Count(); ++h)
            holes2d.Add(new Polygon2D<double>(table, *kept[h], false, true, false, &cs, out2d.acw),
                        kept.Count());
        const Pol2DIHWrapD wrap{&table, &out2d, &holes2d, cs.K};
        if (!IhToLwPolFnc<double, int>(chain, wrap, false, 1e-10))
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
