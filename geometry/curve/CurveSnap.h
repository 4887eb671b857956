#pragma once
// Curves: snap candidates for a cursor, a rectangle and a lasso.
//
// Candidates are the distinct control points (kind 0x20000), the nearest
// point of a segment or a whole segment (0x1000) and the whole curve (0x80,
// rectangle and lasso only). Every test is made in viewport coordinates;
// the snap engine calls these from several threads at once, so they only
// read the curve and the event and write only into the given container.

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/PlaneGeom.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/SegKindCall.h"
#include "geometry/curve/segments/SegSight.h"
#include "view/Event.h"

namespace curve_snap_detail {

constexpr int kPickGrowth = 8;

template <class T>
void AddPick(Container<GeomEventPick<T>>& picks, const Event<T>& ev, CurPick<T>* pick, f_SnapMask kind,
             const Vec3<T>& p) {
    picks.Add(ev.CalcGeomEventPick(pick, kind, p, nullptr), kPickGrowth);
}

// The control-point walk shared by the three operations: every distinct
// point once, offered when inside (p, v) says so. Returns the picks added.
template <class T, class In>
int SnapCp(const BaseCurve<T>& cur, Container<GeomEventPick<T>>& picks, const Event<T>& ev, int elem,
           In&& inside) {
    if (cur.SegCount() == 0)
        return 0;
    int added = 0;
    PntTopo t;
    t.elem = elem;
    do {
        const BaseSeg<T>& s = *cur.Seg()[t.edge];
        if (t.pnt >= s.Count())
            continue;  // a segment without points
        Vec3<T> p;
        s.CalcCp(p, t.pnt);
        Vec2<T> v;
        ev.CalcPntVpt(v, p);
        if (inside(p, v)) {
            AddPick(picks, ev, new CurPick<T>(elem, t.edge, t.pnt, CurPick<T>::kUnsetT), f_SnapMask_CurCp, p);
            ++added;
        }
    } while (cur.IterElemLpEdgPnt(t));
    return added;
}

// The rectangle and lasso scheme; inside (v) tests a viewport point.
template <class T, class In>
void SnapArea(const BaseCurve<T>& cur, Container<GeomEventPick<T>>& picks, const Event<T>& ev,
              f_SnapMask mask, int elem, In&& inside) {
    if (!ev.EventBoxVpt().set)
        return;
    if (HasSnapBits(mask, f_SnapMask_CurCp)) {
        const int n =
            SnapCp(cur, picks, ev, elem, [&](const Vec3<T>&, const Vec2<T>& v) { return inside(v); });
        if (n > 0)
            return;
    }
    if (!HasSnapBits(mask, f_SnapMask_CurSeg | f_SnapMask_Cur) || cur.SegCount() == 0)
        return;
    const bool wantElem = HasSnapBits(mask, f_SnapMask_Cur);
    bool allInside = true;
    for (int j = 0; j < cur.SegCount(); ++j) {
        const BaseSeg<T>& s = *cur.Seg()[j];
        bool segInside = s.TpCount() > 0;
        for (int i = 0; i < s.TpCount() && segInside; ++i) {
            Vec3<T> p;
            s.CalcPnt(p, s.CalcFastIsoT(i));
            Vec2<T> v;
            ev.CalcPntVpt(v, p);
            if (!inside(v)) {
                segInside = false;
                break;
            }
        }
        if (!segInside)
            allInside = false;
        else if (HasSnapBits(mask, f_SnapMask_CurSeg))
            AddPick(picks, ev, new CurPick<T>(elem, j, -1, CurPick<T>::kUnsetT), f_SnapMask_CurSeg,
                    SegBox(s).Center());
        // Once one segment sticks out the whole curve cannot be inside.
        if (wantElem && !allInside)
            break;
    }
    if (wantElem && allInside)
        AddPick(picks, ev, new CurPick<T>(elem, -1, -1, CurPick<T>::kUnsetT), f_SnapMask_Cur,
                cur.box.Center());
}

}  // namespace curve_snap_detail

template <class T>
Interval BaseCurve<T>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                int elem, double thresh) const {
    using namespace curve_snap_detail;
    const Interval out(picks.Count(), 0);
    const T th = T(thresh);
    if (HasSnapBits(mask, f_SnapMask_CurCp))
        SnapCp(*this, picks, ev, elem,
               [&](const Vec3<T>& p, const Vec2<T>& v) { return ev.IsGeomPntSnapPossible(p, v, th); });
    // The element bit asks for edge candidates too: a cursor never picks a
    // whole curve, only its nearest point.
    if (HasSnapBits(mask, f_SnapMask_CurSeg | f_SnapMask_Cur) && SegCount() > 0) {
        const BRay3<T>& ray = ev.EventRay();
        const bool view3d = ev.axis == e_PAxis_Persp || ev.axis == e_PAxis_3D;
        const bool axisView = IsPAxisView(ev.axis);
        for (int j = 0; j < SegCount() && (view3d || axisView); ++j) {
            const BaseSeg<T>& s = *Seg()[j];
            if (s.Count() < 2)
                continue;
            // The radius at the segment's centre, doubled for the depth the
            // foot may lie at; the screen test below decides.
            const T bound = view3d ? T(2) * ev.CalcScenePointThresh(th, SegBox(s).Center()) : th;
            T t, dist;
            Vec3<T> q;
            if (!SegSightFoot(s, SightLine(ray.o, ray.d, ev.axis), bound, t, q, dist))
                continue;
            Vec2<T> v;
            ev.CalcPntVpt(v, q);
            if (ev.IsGeomPntSnapPossible(q, v, th))
                AddPick(picks, ev, new CurPick<T>(elem, j, -1, t), f_SnapMask_CurSeg, q);
        }
    }
    return Interval(out.start, picks.Count() - out.start);
}

template <class T>
void BaseCurve<T>::CalcSnapRect(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                int elem) const {
    const Box2<T>& r = ev.EventBoxVpt();
    curve_snap_detail::SnapArea(*this, picks, ev, mask, elem, [&](const Vec2<T>& v) {
        return r.min.x <= v.x && v.x <= r.max.x && r.min.y <= v.y && v.y <= r.max.y;
    });
}

template <class T>
void BaseCurve<T>::CalcSnapLasso(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                 int elem) const {
    const DynamicArray<Vec2<T>>& lasso = ev.EventLassoVpt();
    curve_snap_detail::SnapArea(*this, picks, ev, mask, elem, [&](const Vec2<T>& v) {
        return IsPntInPolygonFnc(v, lasso, 0.0) == e_InOutEdge_In;
    });
}
