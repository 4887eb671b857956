#pragma once
// Edges, iteration, picks and the edge error check of the flat surface:
// loop l is loopCurs[l], edge e of loop l is segment e of that curve, point p
// of an edge is control point p of the segment. Included once by
// FlatSurface.cpp; snapping is FlatSurfaceSnap.cpp, drawing FlatSurfaceDraw.h.

#include "geometry/surface/flat/FlatSurface.h"
#include "view/ESurPick.h"

// ---- queries

template <class T>
int FlatSurface<T>::CalcPRefCount() const {
    int n = 0;
    for (int l = 0; l < IhCount(); ++l)
        n += LoopCur(l).CalcPRefCount();
    return n;
}

template <class T>
void FlatSurface<T>::CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const {
    LoopCur(topo.loop).CalcIsoPnt(pos, topo);
}

template <class T>
T FlatSurface<T>::CalcEdgIsoT(const PntTopo& topo) const {
    return LoopCur(topo.loop).CalcEdgIsoT(topo);
}

template <class T>
Range<T> FlatSurface<T>::CalcEdgRangeT(const EdgTopo& edge) const {
    const Seg* s = SegAt(edge.loop, edge.edge);
    return Range<T>(s->StartT(), s->EndT());
}

template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcEtpSeg(const EdgTopo& edge) const {
    return SegAt(edge.loop, edge.edge)->Clone();
}

// A pick comes from outside the surface's own walks: one naming no edge of
// this surface gives none.
template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcEtpSeg(const GeomPick<T>& pick) const {
    const EdgTopo e{pick.ItemI(), pick.Ih(), pick.EdgI()};
    return this->IsEtpValid(e) ? SegAt(e.loop, e.edge)->Clone() : nullptr;
}

template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcSEtpSeg(const SurfEtp& etp) const {
    Seg* s = SegAt(etp.loop, etp.edge)->Clone();
    if (etp.orient != Orient())
        s->Reverse();
    return s;
}

template <class T>
bool FlatSurface<T>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const {
    SegAt(edge.loop, edge.edge)->CalcTan(ray, where);
    return true;
}

// Read against the surface's orientation, the edge runs backwards: the
// parameter is mirrored in the segment's range and the tangent negated.
template <class T>
bool FlatSurface<T>::CalcEdgTan(BRay3<T>& ray, const SurfEtp& etp, T t) const {
    SegAt(etp.loop, etp.edge)->CalcTanDir(ray, t, etp.orient == Orient());
    return true;
}

template <class T>
bool FlatSurface<T>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const {
    const Seg* s = SegAt(topo.loop, topo.edge);
    s->CalcTan(ray, CalcEdgIsoT(topo));
    return true;
}

template <class T>
bool FlatSurface<T>::IsEdgClosed(const EdgTopo& edge) const {
    return SegAt(edge.loop, edge.edge)->closed != 0;
}

template <class T>
bool FlatSurface<T>::IsEdgClosedLocked(const EdgTopo& edge) const {
    const Seg* s = SegAt(edge.loop, edge.edge);
    return s->IsLocked() || s->closed;
}

template <class T>
bool FlatSurface<T>::IsEdgKnot(const EdgTopo& edge) const {
    return !SegAt(edge.loop, edge.edge)->IsLSEG();
}

template <class T>
bool FlatSurface<T>::IsPtOverlap(const PntTopo& topo) const {
    return topo.pnt >= SegAt(topo.loop, topo.edge)->TpCount();
}

template <class T>
bool FlatSurface<T>::IsValidShaP() const {
    for (int l = 0; l < IhCount(); ++l)
        if (!LoopCur(l).IsValidShaP())
            return false;
    return true;
}

template <class T>
bool FlatSurface<T>::IsRefInTable(int nPnt, int nUv) const {
    for (const Cur* c : loopCurs)
        if (c && !c->IsRefInTable(nPnt, nUv))
            return false;
    return true;
}

// ---- edge error check

template <class T>
bool FlatSurface<T>::CalcElemEdgErr(DynamicArray<bool>& flags) const {
    // An output array: a caller's leftover entries would be read as flags
    // of this surface's edges.
    flags.Reset();
    Base::CalcElemEdgErr(flags);
    auto twoStraight = [](const Seg& a, const Seg& b, bool exactlyTwo) {
        return exactlyTwo ? a.Count() == 2 && b.Count() == 2 : a.Count() <= 2 && b.Count() <= 2;
    };
    int pos = 0;
    for (int l = 0; l < IhCount(); ++l) {
        const int n = EdgCount(l);
        bool bad;
        if (flags.Count() == 0) {
            if (n == 1)
                bad = !IsEdgClosedLocked(EdgTopo{this->elemIndex, l, 0});
            else if (n == 2)
                bad = twoStraight(*SegAt(l, 0), *SegAt(l, 1), false);
            else
                bad = n == 0;
        } else {
            // The edges of this loop the degenerate check left standing.
            int left[2] = {-1, -1}, k = 0;
            for (int e = 0; e < n; ++e)
                if (!flags[pos + e]) {
                    if (k < 2)
                        left[k] = e;
                    ++k;
                }
            if (k > 2)
                bad = false;
            else if (k == 0)
                bad = true;
            else if (k == 1)
                bad = !IsEdgClosedLocked(EdgTopo{this->elemIndex, l, left[0]});
            else
                bad = twoStraight(*SegAt(l, left[0]), *SegAt(l, left[1]), true);
        }
        if (bad) {
            if (flags.Count() == 0) {
                const int total = this->CalcElemEdgCount();
                flags.ReAlloc(total);
                for (int i = 0; i < total; ++i)
                    flags[i] = false;
            }
            for (int e = 0; e < n; ++e)
                flags[pos + e] = true;
        }
        pos += n;
    }
    return flags.Count() > 0;
}

// ---- walks. The point index advances first, then the edge, then the loop;
// a forward walk that passes the end stands on loop 0, edge 0, point 0, a
// backward one on the last point of the last loop. Loops without edges and
// edges without positions to visit are passed over.

namespace fsur_detail {

// The next (loop, edge) at or after t's with a positive bound; false when
// none is left.
template <class S, class F>
bool SeekEdgFwd(const S& s, PntTopo& t, F&& cnt) {
    for (; t.loop < s.IhCount(); ++t.loop, t.edge = 0)
        for (; t.edge < s.EdgCount(t.loop); ++t.edge)
            if (cnt(t.loop, t.edge) > 0)
                return true;
    return false;
}

template <class S, class F>
bool StepElemFwd(const S& s, PntTopo& t, F&& cnt) {
    const bool inside = t.loop >= 0 && t.loop < s.IhCount() && t.edge >= 0 && t.edge < s.EdgCount(t.loop);
    if (inside && ++t.pnt < cnt(t.loop, t.edge))
        return true;
    t.pnt = 0;
    if (inside) {
        ++t.edge;
        if (SeekEdgFwd(s, t, cnt))
            return true;
    }
    t.loop = 0;
    t.edge = 0;
    return false;
}

// The last edge with points of the last loop that has one; (0, 0) when the
// surface has none.
template <class S>
void LastEdg(const S& s, int32_t& loop, int32_t& edge) {
    for (int l = s.IhCount() - 1; l >= 0; --l)
        if (s.EdgCount(l) > 0) {
            loop = l;
            edge = s.EdgCount(l) - 1;
            return;
        }
    loop = 0;
    edge = 0;
}

}  // namespace fsur_detail

template <class T>
bool FlatSurface<T>::IterElemP(PntTopo& topo) const {
    return IterElemEdgPnt(topo);
}

template <class T>
bool FlatSurface<T>::IterElemEdgPnt(PntTopo& topo) const {
    return fsur_detail::StepElemFwd(*this, topo, [this](int l, int e) { return SegAt(l, e)->Count(); });
}

template <class T>
bool FlatSurface<T>::IterElemTpEdgPnt(PntTopo& topo) const {
    return fsur_detail::StepElemFwd(*this, topo, [this](int l, int e) { return SegAt(l, e)->TpCount(); });
}

// Every loop point once: an edge's last point is the next edge's first, and
// a closed segment (a loop of one closed curve) has no repeated end.
template <class T>
bool FlatSurface<T>::IterElemLpEdgPnt(PntTopo& topo) const {
    return fsur_detail::StepElemFwd(*this, topo, [this](int l, int e) {
        const Seg* s = SegAt(l, e);
        return s->closed ? s->TpCount() : s->TpCount() - 1;
    });
}

template <class T>
bool FlatSurface<T>::IterElemShaP(PntTopo& topo) const {
    return IterElemLpEdgPnt(topo);
}

template <class T>
bool FlatSurface<T>::IterElemUV(PntTopo& topo) const {
    return IterElemLpEdgPnt(topo);
}

template <class T>
bool FlatSurface<T>::IterElemEdgPntRev(PntTopo& topo) const {
    if (this->IsEtpValid(EdgTopo{topo.elem, topo.loop, topo.edge})) {
        if (topo.pnt > 0) {
            --topo.pnt;
            return true;
        }
        int l = topo.loop, e = topo.edge - 1;
        while (l >= 0) {
            for (; e >= 0; --e)
                if (SegAt(l, e)->Count() > 0) {
                    topo.loop = l;
                    topo.edge = e;
                    topo.pnt = SegAt(l, e)->Count() - 1;
                    return true;
                }
            if (--l >= 0)
                e = EdgCount(l) - 1;
        }
    }
    fsur_detail::LastEdg(*this, topo.loop, topo.edge);
    const int n = this->IsEtpValid(EdgTopo{topo.elem, topo.loop, topo.edge})
                      ? EdgPntCount(EdgTopo{topo.elem, topo.loop, topo.edge})
                      : 0;
    topo.pnt = n > 0 ? n - 1 : 0;
    return false;
}

template <class T>
bool FlatSurface<T>::IterEdgPnt(PntTopo& topo) const {
    if (++topo.pnt < SegAt(topo.loop, topo.edge)->Count())
        return true;
    topo.pnt = 0;
    return false;
}

template <class T>
bool FlatSurface<T>::IterTpEdgPnt(PntTopo& topo) const {
    if (++topo.pnt < SegAt(topo.loop, topo.edge)->TpCount())
        return true;
    topo.pnt = 0;
    return false;
}

template <class T>
bool FlatSurface<T>::IterEdgPntRev(PntTopo& topo) const {
    if (topo.pnt > 0) {
        --topo.pnt;
        return true;
    }
    topo.pnt = SegAt(topo.loop, topo.edge)->Count() - 1;
    return false;
}

template <class T>
bool FlatSurface<T>::IterElemEdgFwd(EdgTopo& edge) const {
    if (edge.loop >= 0 && edge.loop < IhCount()) {
        if (++edge.edge < EdgCount(edge.loop) && edge.edge >= 1)
            return true;
        for (int l = edge.loop + 1; l < IhCount(); ++l)
            if (EdgCount(l) > 0) {
                edge.loop = l;
                edge.edge = 0;
                return true;
            }
    }
    edge.loop = 0;
    edge.edge = 0;
    return false;
}

template <class T>
bool FlatSurface<T>::IterElemEdgRev(EdgTopo& edge) const {
    if (edge.loop >= 0 && edge.loop < IhCount()) {
        if (edge.edge > 0 && edge.edge <= EdgCount(edge.loop)) {
            --edge.edge;
            return true;
        }
        for (int l = edge.loop - 1; l >= 0; --l)
            if (EdgCount(l) > 0) {
                edge.loop = l;
                edge.edge = EdgCount(l) - 1;
                return true;
            }
    }
    fsur_detail::LastEdg(*this, edge.loop, edge.edge);
    return false;
}

template <class T>
bool FlatSurface<T>::IterIhEdgFwd(EdgTopo& edge) const {
    if (++edge.edge < EdgCount(edge.loop) && edge.edge >= 1)
        return true;
    edge.edge = 0;
    return false;
}

template <class T>
bool FlatSurface<T>::IterIhEdgRev(EdgTopo& edge) const {
    const int n = EdgCount(edge.loop);
    if (edge.edge > 0 && edge.edge <= n) {
        --edge.edge;
        return true;
    }
    edge.edge = n > 0 ? n - 1 : 0;
    return false;
}

// ---- picks, owned by the caller

template <class T>
GeomPick<T>* FlatSurface<T>::CalcElemPick(int elemIndex) const {
    return new ESurPick<T>(elemIndex, -1, -1, -1, ESurPick<T>::kUnsetT);
}

template <class T>
GeomPick<T>* FlatSurface<T>::CalcElemEdgPick(const EdgTopo& edge) const {
    return new ESurPick<T>(edge.elem, edge.loop, edge.edge, -1, ESurPick<T>::kUnsetT);
}

// The planar-polygon test of the faces has no flat-surface form.
template <class T>
bool FlatSurface<T>::IsPntInSurface(const Polygon2D<T>& /*poly2d*/, const Vec2<T>& /*p*/, T /*tol*/) const {
    return false;
}
