// Snap candidates of the flat surface for a cursor: loop points before
// edges, edges before the face, the face only in the 3-D views. The snap
// engine calls this for different elements on several threads at once: it
// only reads the surface and the event, and every scratch value (cut
// records, the frame, the probe curves of the inside test) is local to the
// call, so each thread's answers are those of a single thread.

#include <cmath>

#include "foundation/Container.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/curve/segments/SegKindCall.h"
#include "geometry/intersect/CurveLoops.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "view/ESurPick.h"
#include "view/Event.h"

namespace {

// The list doubles when full (one place when empty).
template <class T>
void AddPick(Container<GeomEventPick<T>>& picks, GeomEventPick<T>* p) {
    picks.Add(p, picks.Count() > 0 ? picks.Count() : 1);
}

// Index of the largest absolute component; on a tie the later one.
template <class T>
int DominantAxis(const Vec3<T>& k) {
    int a = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(k[i]) >= std::fabs(k[a]))
            a = i;
    return a;
}

}  // namespace

template <class T>
Interval FlatSurface<T>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                  int elemIndex, double thresh) const {
    const int before = picks.Count();
    const T th = T(thresh);
    Vec3<T> n;
    if (!CalcSurfNorm(n))
        return Interval(before, 0);
    const bool view3d = (ev.axis & ~1) == e_PAxis_Persp;

    if (HasSnapBits(mask, f_SnapMask_SurfCp) && this->IsPt()) {
        PntTopo t;
        t.elem = elemIndex;
        do {
            const Vec3<T> c = PC(t).CalcCp();
            Vec2<T> v;
            ev.CalcPntVpt(v, c);
            if (ev.IsGeomPntSnapPossible(c, v, th))
                AddPick(picks, ev.CalcGeomEventPick(
                                   new ESurPick<T>(elemIndex, t.loop, t.edge, t.pnt, ESurPick<T>::kUnsetT),
                                   f_SnapMask_SurfCp, c, &n));
        } while (IterElemLpEdgPnt(t));
    }

    if (HasSnapBits(mask, f_SnapMask_SurfEdg) && IhCount() > 0 && (view3d || IsPAxisView(ev.axis))) {
        const BRay3<T>& ray = ev.EventRay();
        EdgTopo e{elemIndex, 0, 0};
        do {
            // An edge of fewer than two points (a damaged block) has no foot to give.
            if (!this->IsEtpValid(e) || SegAt(e.loop, e.edge)->Count() < 2)
                continue;
            const Seg& s = *SegAt(e.loop, e.edge);
            SegCutLeg<T> cut;
            bool found;
            if (view3d) {
                const T r = ev.CalcScenePointThresh(th, SegBox(s).Center());
                found = WithSegKind(s, [&](const auto& k) { return k.IterateRayLeg(cut, ray, r, T(0)); });
            } else {
                found = WithSegKind(s, [&](const auto& k) {
                    return k.IteratePntAxis(cut, ray.o, e_PAxis(ev.axis), th, T(0));
                });
            }
            if (!found || !cut.HasPnt())
                continue;
            const Vec3<T> c = *cut.pnt;
            Vec2<T> v;
            ev.CalcPntVpt(v, c);
            if (ev.IsGeomPntSnapPossible(c, v, th))
                AddPick(picks, ev.CalcGeomEventPick(new ESurPick<T>(elemIndex, e.loop, e.edge, -1, cut.t),
                                                    f_SnapMask_SurfEdg, c, &n));
        } while (IterElemEdgFwd(e));
    }

    // The face only where neither a point nor an edge was near.
    if (HasSnapBits(mask, f_SnapMask_Surf) && view3d && picks.Count() == before) {
        CSys<T> cs;
        Vec3<T> q;
        if (this->CalcSurfRCSys(cs) && cs.IntersectEventCSys(q, ev.EventRay()) &&
            IsPntInsideCurLoopsFnc_leg(q, loopCurs, e_PAxis(DominantAxis(cs.K)), 1e-10)) {
            Vec2<T> v;
            ev.CalcPntVpt(v, q);
            if (ev.IsGeomPntSnapPossible(q, v, th))
                AddPick(picks,
                        ev.CalcGeomEventPick(new FSurPick<T>(elemIndex, -1, -1, -1, FSurPick<T>::kUnsetT, q),
                                             f_SnapMask_Surf, q, &n));
        }
    }
    return Interval(before, picks.Count() - before);
}

template Interval FlatSurface<double>::CalcSnap(Container<GeomEventPick<double>>&, const Event<double>&,
                                                f_SnapMask, int, double) const;
