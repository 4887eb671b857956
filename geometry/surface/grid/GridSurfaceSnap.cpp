// Snap candidates and pick records of grid surfaces, built once for double.

#include "geometry/surface/grid/GridSurfaceSnap.h"

#include <memory>

#include "geometry/base/SegCutLeg.h"
#include "geometry/base/SurFoot.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/curve/segments/SegKindCall.h"
#include "view/Event.h"
#include "view/GSurPick.h"

namespace gridsnap_detail {

// The four boundary curves one snap reads: the surface's cached curves when
// its cache is complete, else copies made for this call. Filling the shared
// cache here would be a write to the surface, racing with other threads
// that snap the same surface.
template <class T>
class SnapEdges {
public:
    explicit SnapEdges(const GridSurface<T>& s) {
        const Container<BaseSeg<T>>& cache = s.edgSegs;
        const bool cached = cache.Count() == 4;
        for (int e = 0; e < 4; ++e) {
            if (cached) {
                m_seg[e] = cache[e];
            } else {
                m_own[e].reset(s.CalcEtpSeg(EdgTopo{s.elemIndex, 0, e}));
                m_seg[e] = m_own[e].get();
            }
        }
    }
    const BaseSeg<T>* operator[](int e) const { return m_seg[e]; }

private:
    const BaseSeg<T>* m_seg[4] = {};
    std::unique_ptr<BaseSeg<T>> m_own[4];
};

// Points edge e offers to the boundary loop: its curve's loop count (a
// closed curve without its repeats, an open one without its last point),
// none for an inner edge or one without a curve. This is the count of the
// loop walk (IterElemLpEdgPnt), read from the snap's own curves.
template <class T>
int LoopPntCount(const GridSurface<T>& s, const SnapEdges<T>& edges, int e) {
    if (s.IsEdgInner(e))
        return 0;
    const BaseSeg<T>* seg = edges[e];
    return seg ? seg->LoopCount(false) : 0;
}

template <class T>
void AddPick(Container<GeomEventPick<T>>& picks, GeomEventPick<T>* pick) {
    // Doubling, from one.
    picks.Add(pick, picks.Count() > 0 ? picks.Count() : 1);
}

// Control points of the boundary loop, each corner once: the walk starts at
// edge 0 point 0 and passes over inner edges. When edge 0 is inner (a closed
// V), its point 0 is not a loop point of its own (edge 3 reports it), so
// the walk starts at the first edge that has points.
template <class T>
void SnapCp(const GridSurface<T>& s, const SnapEdges<T>& edges, Container<GeomEventPick<T>>& picks,
            const Event<T>& ev, f_SnapMask mask, int elem, T th) {
    for (int e = 0; e < 4; ++e) {
        const int n = LoopPntCount(s, edges, e);
        for (int i = 0; i < n; ++i) {
            int u = 0, v = 0;
            GridEdgPntToUV(u, v, s, e_AcwEdg4(e), i);
            Vec3<T> p;
            s.Cp(p, GPU{u, v});
            Vec2<T> vp;
            ev.CalcPntVpt(vp, p);
            if (!ev.IsGeomPntSnapPossible(p, vp, th))
                continue;
            auto* pick = new GSurPick<T>(elem, u, v, -1, -1, GSurPick<T>::kUnsetT, GSurPick<T>::kUnsetT);
            AddPick(picks, ev.CalcGeomEventPick(pick, mask, p, nullptr));
        }
    }
}

// The nearest point of each boundary edge that is neither inner nor
// collapsed, with the surface normal there.
template <class T>
void SnapEdg(const GridSurface<T>& s, const SnapEdges<T>& edges, Container<GeomEventPick<T>>& picks,
             const Event<T>& ev, f_SnapMask mask, int elem, T th) {
    const bool view3d = (ev.axis & ~1) == e_PAxis_Persp;
    if (!view3d && !IsPAxisView(ev.axis))
        return;
    const BRay3<T>& ray = ev.EventRay();
    for (int j = 0; j < 4; ++j) {
        const BaseSeg<T>* seg = edges[j];
        if (!seg || s.IsEdgNone(EdgTopo{elem, 0, j}))
            continue;
        SegCutLeg<T> cut;
        bool found;
        if (view3d) {
            const T r = ev.CalcScenePointThresh(th, SegBox(*seg).Center());
            found = WithSegKind(*seg, [&](const auto& k) { return k.IterateRayLeg(cut, ray, r, T(0)); });
        } else {
            found = WithSegKind(*seg, [&](const auto& k) {
                return k.IteratePntAxis(cut, ray.o, e_PAxis(ev.axis), th, T(1e-10));
            });
        }
        if (!found || !cut.HasPnt())
            continue;
        const Vec3<T> q = *cut.pnt;
        Vec2<T> vp;
        ev.CalcPntVpt(vp, q);
        if (!ev.IsGeomPntSnapPossible(q, vp, th))
            continue;
        T u = 0, v = 0;
        s.CalcEdgTtUV(u, v, j, cut.t);
        BRay3<T> nr;
        const bool hasNorm = s.CalcRayNorm(nr, u, v);
        auto* pick = new ESurPick<T>(elem, 0, j, -1, cut.t);
        AddPick(picks, ev.CalcGeomEventPick(pick, mask, q, hasNorm ? &nr.d : nullptr));
    }
}

// Every crossing of the cursor ray with the surface.
template <class T>
void SnapSurf(const GridSurface<T>& s, Container<GeomEventPick<T>>& picks, const Event<T>& ev,
              f_SnapMask mask, int elem, T th) {
    DynamicArray<SurFoot<T>> feet;
    if (!s.IterateRay25(feet, ev.EventRay(), T(1e-10)))
        return;
    for (int i = 0; i < feet.Count(); ++i) {
        const SurFoot<T>& f = feet[i];
        Vec2<T> vp;
        ev.CalcPntVpt(vp, f.pnt);
        if (!ev.IsGeomPntSnapPossible(f.pnt, vp, th))
            continue;
        BRay3<T> nr;
        const bool hasNorm = s.CalcRayNorm(nr, f.uv.x, f.uv.y);
        auto* pick = new GSurPick<T>(elem, -1, -1, -1, -1, f.uv.x, f.uv.y);
        AddPick(picks, ev.CalcGeomEventPick(pick, mask, f.pnt, hasNorm ? &nr.d : nullptr));
    }
}

}  // namespace gridsnap_detail

template <class T>
Interval CalcGridSnapFnc(const GridSurface<T>& s, Container<GeomEventPick<T>>& picks, const Event<T>& ev,
                         f_SnapMask mask, int elem, double thresh) {
    using namespace gridsnap_detail;
    const int before = picks.Count();
    const T th = T(thresh);
    // A net without rows or knots that fit it has no points to offer.
    if (s.CountU() < 1 || s.CountV() < 1 || !s.IsKnotCountValid())
        return Interval(before, 0);
    const bool view3d = (ev.axis & ~1) == e_PAxis_Persp;
    const bool wantSurf = HasSnapBits(mask, f_SnapMask_NurbsSurf | f_SnapMask_Surf) && view3d;
    if (HasSnapBits(mask, f_SnapMask_SurfCp | f_SnapMask_SurfEdg)) {
        const SnapEdges<T> edges(s);
        if (HasSnapBits(mask, f_SnapMask_SurfCp))
            SnapCp(s, edges, picks, ev, mask, elem, th);
        if (picks.Count() == before && HasSnapBits(mask, f_SnapMask_SurfEdg))
            SnapEdg(s, edges, picks, ev, mask, elem, th);
    }
    if (picks.Count() == before && wantSurf)
        SnapSurf(s, picks, ev, mask, elem, th);
    return Interval(before, picks.Count() - before);
}

template <class T>
GeomPick<T>* CalcGridElemPickFnc(int elem) {
    return new ESurPick<T>(elem, -1, -1, -1, ESurPick<T>::kUnsetT);
}

template <class T>
GeomPick<T>* CalcGridElemEdgPickFnc(const EdgTopo& e) {
    return new ESurPick<T>(e.elem, e.loop, e.edge, -1, ESurPick<T>::kUnsetT);
}

template Interval CalcGridSnapFnc(const GridSurface<double>&, Container<GeomEventPick<double>>&,
                                  const Event<double>&, f_SnapMask, int, double);
template GeomPick<double>* CalcGridElemPickFnc<double>(int);
template GeomPick<double>* CalcGridElemEdgPickFnc<double>(const EdgTopo&);
template Interval CalcGridSnapFnc(const GridSurface<float>&, Container<GeomEventPick<float>>&,
                                  const Event<float>&, f_SnapMask, int, double);
template GeomPick<float>* CalcGridElemPickFnc<float>(int);
template GeomPick<float>* CalcGridElemEdgPickFnc<float>(const EdgTopo&);
