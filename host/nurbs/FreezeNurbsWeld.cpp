// Surfaces that share a curved edge keep sharing their samples along it: one
// freeze edge per pair of coinciding edges, then both sides' samples welded
// point by point.

#include "geometry/mesh/nurbs/Nurbs.h"
#include "host/nurbs/FreezeNurbs.h"

template <class T>
void FrezeESur<T>::CreateFEdge(Container<ShaEdg<T>>& edges, Container<FrezeESur<T>>& records,
                               const Nurbs<T>& src) {
    const int reserve = src.CalcSurEdgCount() > 0 ? src.CalcSurEdgCount() : 1;
    auto recOf = [&](int elem) -> FrezeESur<T>* {
        return elem >= 0 && elem < records.Count() ? records[elem] : nullptr;
    };
    for (int r = 0; r < records.Count(); ++r) {
        FrezeESur<T>* rec = records[r];
        const Element<T>* el = rec ? rec->srcElem : nullptr;
        if (!el || !el->IsOrient())
            continue;
        const int n = el->CalcElemEdgCount();
        for (int k = 0; k < n && k < rec->shaEdgI.Count(); ++k) {
            if (rec->shaEdgI[k].index >= 0)
                continue;
            SurfEtp own = el->CalcElemEdgEtp(k);
            own.orient = el->Orient();
            const EdgTopo et{own.elem, own.loop, own.edge};
            // Straight edges share their corner points already.
            if (!el->IsEtpValid(et) || el->IsEdgNone(et) || el->EdgPntCount(et) < 3)
                continue;
            SurfEtp other{-1, 0, 0, -1};
            if (!src.CalcEdgIncidSEtp(other, own))
                continue;
            auto* e = new FEdge<T>();
            const int idx = edges.Count();
            edges.Add(e, reserve);
            const SurfEtp& a = own.orient == 1 ? own : other;
            const SurfEtp& b = own.orient == 1 ? other : own;
            e->AllocSrcShaSur(a, b, recOf(a.elem), recOf(b.elem), idx);
        }
    }
}

namespace freezeweld_detail {

// A side of a shared edge: its record, loop, flat edge and direction.
template <class T>
struct Side {
    FrezeESur<T>* rec = nullptr;
    int loop = 0;
    int edge = -1;
    bool reversed = false;

    Side(const SurfEtp& s, SrcShaElem<T>* r) : rec(dynamic_cast<FrezeESur<T>*>(r)), loop(s.loop) {
        if (!rec || !rec->srcElem)
            return;
        edge = rec->FlatEdgI(s);
        reversed = s.orient != rec->srcElem->Orient();
    }
    bool Ok() const { return rec && edge >= 0; }
    int Count() const { return rec->ElemEdgFPntCount(edge); }
    PntPos<T>* At(int i) const { return rec->ElemEdgFPntPM(loop, edge, i, reversed); }
};

}  // namespace freezeweld_detail

template <class T>
void FrezeESur<T>::Merge(NewPntCnt& cnt, Container<FrezeESur<T>>& records, Container<ShaEdg<T>>& edges) {
    using freezeweld_detail::Side;
    for (int k = 0; k < edges.Count(); ++k) {
        const ShaEdg<T>* e = edges[k];
        if (!e)
            continue;
        const Side<T> A(e->sideA, e->srcA), B(e->sideB, e->srcB);
        if (!A.Ok() || !B.Ok())
            continue;
        const int f = A.Count();
        // Sides sampled differently cannot be paired point by point.
        if (f == 0 || B.Count() != f)
            continue;
        int offset = 0;
        const Element<T>* ea = A.rec->srcElem;
        if (f >= 2 && ea->IsEdgClosed(EdgTopo{e->sideA.elem, e->sideA.loop, e->sideA.edge})) {
            // A closed edge may start anywhere on the other side: start B
            // at its sample nearest A's first.
            const PntPos<T>* a0 = A.At(0);
            T best = T(-1);
            for (int l = 0; a0 && l < f; ++l) {
                const PntPos<T>* b = B.At(l);
                if (!b)
                    continue;
                const T d = (b->pos - a0->pos).Length();
                if (best < T(0) || d < best) {
                    best = d;
                    offset = l;
                }
            }
        }
        for (int l = 0; l < f; ++l) {
            PntPos<T>* pa = A.At(l);
            PntPos<T>* pb = B.At((l + offset) % f);
            if (pa && pb)
                PRef<T>::WeldNew(cnt, *pa, *pb);
        }
    }
    for (int r = 0; r < records.Count(); ++r)
        if (records[r])
            records[r]->Merge(cnt);
}

template class FrezeESur<double>;
