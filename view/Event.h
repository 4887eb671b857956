#pragma once
// The record of one mouse interaction in one viewport: the ray through the
// cursor, the boxes and lasso a drag sweeps, the snap candidates of the
// cursor position, and the conversions between world points, viewport
// coordinates and thresholds through which every "is the cursor near" test
// goes. Event is the interface built on virtual accessors; BEvent holds the
// state.
//
// The snapping constraint is one seam, UcsConstraintCSys: the system of the
// UCS of the constraint the event holds (none in this system so far, but
// tests and the snap engine set one). The snap list is made by the first candidate
// of a cursor position (AddGeomSnapPnt, AddWrapSnapPivot) and deleted by the
// next drag step or the release.

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/GridRound.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "view/Constr.h"
#include "view/EventPick.h"
#include "view/EventSnaps.h"
#include "view/SnapGridDist.h"
#include "view/SnapMask.h"
#include "view/Vpt.h"
#include "view/Wrap.h"

// Selection modes of a drag (the items of the enumeration cell e_MouseSelect).
inline constexpr int32_t e_MouseSelect_Single = 0;
inline constexpr int32_t e_MouseSelect_Box = 1;
inline constexpr int32_t e_MouseSelect_Lasso = 2;

template <class T>
class Event {
public:
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;

    int32_t phase = -1;   // -1 none yet, 0 down, 1 released, 2 drag, 3 hover
    uint32_t keys = 0;    // bit 0 adjust-clone key, bit 1 constrain flag
    int32_t axis = -1;    // e_PAxis of the view; -1 before the first mouse-down
    int32_t selMode = 0;  // e_MouseSelect: 0 single pick, 1 box, 2 lasso

    // The snap candidates of the current cursor position; null until the
    // first candidate of the position, deleted by each drag step and release.
    SObject<EventSnaps<T>> snaps;
    // The constraint the event holds the cursor to; empty by default.
    SObject<Constr<T>> constr;

    Event() = default;
    // A copy keeps the phase, keys and selection mode; its view axis is unset
    // until the next mouse-down, and it has no snap list.
    Event(const Event& o) : phase(o.phase), keys(o.keys), axis(-1), selMode(o.selMode) {}
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    // ---- thresholds

    // The snap radius ("SnapPix") and the selection radius ("SelPix") of the
    // snap options, in scene units.
    virtual T CalcVptSnapThresh() const {
        return ScrPixSizeUnits() * T(SnapOptOfTree().Int(SnapOpt::kSnapPix));
    }
    virtual T CalcVptSelThresh() const {
        return ScrPixSizeUnits() * T(SnapOptOfTree().Int(SnapOpt::kSelPix));
    }
    // The grid step on csys from the snap options ("GridMode", "GridAutoPix",
    // "GridFixDist") and the viewport of the last mouse-down; 0 without one.
    virtual T CalcGridSnapDist(const CSys<T>& csys) const {
        const Vpt<T>* v = VptDC();
        if (!v)
            return T(0);
        const SnapOpt& o = SnapOptOfTree();
        return SnapOpt::CalcGridDist<T>(*v, csys, o.Int(SnapOpt::kGridMode), o.Int(SnapOpt::kGridAutoPix),
                                        T(o.Dist(SnapOpt::kGridFixDist)));
    }
    // With the legacy grid mode 2 (the work plane's grid) and a positive
    // step, value becomes the nearest multiple of the step (RoundToGridStep);
    // otherwise it stays. The system is not used.
    virtual void CalcGridSnap(T& value, const CSys<T>& /*csys*/) const {
        const SNAP_OPTIONS& o = LegSnapOptions();
        if (o.GRID_MODE != 2)
            return;
        double v = double(value);
        if (RoundToGridStep(v, o.GRID_VALUE))
            value = T(v);
    }

    // ---- the viewport and keys

    // The viewport of the last mouse-down; null without a live one.
    virtual const Vpt<T>* VptDC() const = 0;
    // The focused viewport: none in this system.
    virtual const Vpt<T>* VptFC() const { return nullptr; }
    bool IsVpt() const { return VptDC() != nullptr; }
    virtual bool IsVpt(const Vpt<T>& v) const { return VptDC() != nullptr && VptDC() == &v; }
    virtual bool IsConstraintKey() const { return (keys & 2u) != 0; }
    virtual bool IsAdjustCloneKey() const { return (keys & 1u) != 0; }
    // Camera position and ray, and the viewport's reference system.
    virtual V3 CamPnt() const = 0;
    virtual const BRay3<T>& CamRay() const = 0;
    virtual const CSys<T>& RCSysC() const = 0;
    virtual T ScrPixSizeUnits() const = 0;
    virtual T ViewThresh() const = 0;
    // The cursor's pixel position, when the back end gives one (else zero).
    virtual const V2& EventPix() const = 0;
    virtual const V2& EventVpt() const = 0;
    virtual const Box2<T>& EventBoxVpt() const = 0;
    virtual const DynamicArray<V2>& EventLassoVpt() const = 0;
    virtual const BRay3<T>& EventRay() const = 0;
    virtual const Box3<T>& EventBox() const = 0;
    virtual const V2& DownVpt() const = 0;
    virtual const BRay3<T>& DownRay() const = 0;
    // The grid index the legacy snap engine keeps.
    virtual const int32_t& SnapGridI() const = 0;

    // The coordinate system of the UCS the snapping constraint holds the
    // cursor to, or null when the event holds no UCS constraint.
    virtual const CSys<T>* UcsConstraintCSys() const {
        const Constr<T>* c = constr.Get();
        const Ucs<T>* u = c && c->IsUcs() ? c->UcsC() : nullptr;
        return u ? &u->RCSysC() : nullptr;
    }

    // ---- projections

    // Viewport coordinates of a world point by the event's view axis: 7
    // parallel, 6 perspective, 0 to 5 the axis views. Any other axis (before
    // the first mouse-down, or in a copy) projects nothing: out stays and the
    // answer is false.
    bool CalcPntVpt(V2& out, const V3& p) const {
        if (axis == e_PAxis_3D)
            CalcParallelPntVpt(out, p);
        else if (axis == e_PAxis_Persp)
            CalcPerspPntVpt(out, p);
        else if (IsAxisView(axis))
            CalcOrthoPntVpt(out, p, e_PAxis(axis));
        else
            return false;
        return true;
    }
    void CalcParallelPntVpt(V2& out, const V3& p) const {
        const CSys<T>& r = RCSysC();
        const V3 d = p - r.O;
        out = V2(r.I.Dot(d), r.J.Dot(d));
    }
    // The ray from the camera through p meets the reference plane; a ray
    // parallel to the plane leaves p where it is.
    void CalcPerspPntVpt(V2& out, const V3& p) const {
        const CSys<T>& r = RCSysC();
        const V3 c = CamPnt();
        const V3 dir = p - c;
        const T den = r.K.Dot(dir);
        V3 h = p;
        if (den != 0)
            h = c + dir * ((r.O - c).Dot(r.K) / den);
        const V3 d = h - r.O;
        out = V2(r.I.Dot(d), r.J.Dot(d));
    }
    void CalcOrthoPntVpt(V2& out, const V3& p, e_PAxis a) const {
        if (!IsAxisView(a))
            return;
        const CSys<T>& r = RCSysC();
        const AxisViewMap& m = kAxisViewMap[a];
        out = V2(T(m.xs) * (p[m.xa] - r.O[m.xa]), T(m.ys) * (p[m.ya] - r.O[m.ya]));
    }
    // Distance from the camera; 0 for points held to a UCS.
    T CalcDepthZ(const V3& p) const {
        if (UcsConstraintCSys() != nullptr)
            return T(0);
        return (CamPnt() - p).Length();
    }
    // Distance in viewport coordinates from the cursor to p's picture; the
    // largest finite value when nothing is projected.
    T CalcDistVpt(const V3& p) const {
        V2 v;
        if (!CalcPntVpt(v, p))
            return std::numeric_limits<T>::max();
        return (EventVpt() - v).Length();
    }
    // A threshold measured at the depth of the event ray's origin, carried to
    // the depth of p. With the cursor at the camera there is no depth to
    // scale by and the threshold stays as it is.
    T CalcScenePointThresh(T thresh, const V3& p) const {
        const V3 c = CamPnt();
        const T e = (c - EventRay().o).Length();
        if (!(e > 0))
            return thresh;
        return thresh * (c - p).Length() / e;
    }

    // ---- tests

    // The viewport point v of p lies within thresh of the cursor, and a UCS
    // constraint takes p: in a 3-D view p lies on the UCS plane, in an axis
    // view the UCS is not seen edge-on.
    bool IsGeomPntSnapPossible(const V3& p, const V2& v, T thresh) const {
        if ((EventVpt() - v).Length() > thresh)
            return false;
        const CSys<T>* ucs = UcsConstraintCSys();
        if (ucs == nullptr)
            return true;
        if (axis == e_PAxis_Persp || axis == e_PAxis_3D) {
            const T s = ucs->K.Dot(ucs->K);
            // On the plane to rounding, at any distance from the origin.
            if (s != 0 && std::fabs(ucs->K.Dot(p - ucs->O) / s) > T(1e-10) + RoundingOf(p, ucs->O, T(64)))
                return false;
            return true;
        }
        const Vpt<T>* vpt = VptDC();
        if (vpt != nullptr && vpt->CalcAlignment(*ucs) == 0)
            return false;
        return true;
    }
    // The same after projecting p; false when nothing is projected.
    bool IsGeomPntSnapPossible(const V3& p, T thresh) const {
        V2 v;
        if (!CalcPntVpt(v, p))
            return false;
        return IsGeomPntSnapPossible(p, v, thresh);
    }

    // Whether a bounding volume lies under the cursor, thresh (scene units)
    // around it. Box and lasso drags test the box's picture against the
    // swept viewport box (false while that is unset, or without a box); a
    // single pick tests the sphere against the event ray, then the sphere's
    // point nearest the ray against the cursor.
    bool IsIntersectInPersp(const Bubble3<T>& bubble, const Box3<T>* box, T thresh) const {
        if (selMode == e_MouseSelect_Box || selMode == e_MouseSelect_Lasso) {
            const Vpt<T>* vpt = VptDC();
            if (!box || !vpt || !EventBox().set)
                return false;
            const Box2<T> b = vpt->CalcBoxVpt(*box);
            const Box2<T>& v = EventBoxVpt();
            if (b.min.x - thresh > v.max.x || v.min.x - thresh > b.max.x || b.min.y - thresh > v.max.y)
                return false;
            return v.min.y - thresh <= b.max.y;
        }
        V3 foot;
        EventRay().ProjPntToRay(foot, bubble.cent);
        const V3 toFoot = foot - bubble.cent;
        const T d2 = toFoot.Dot(toFoot);
        if (bubble.rad * bubble.rad >= d2)
            return true;
        if (thresh == 0 || !(bubble.rad > 0))
            return false;
        const V3 q = bubble.cent + toFoot * (bubble.rad / std::sqrt(d2));
        V2 v;
        if (!CalcPntVpt(v, q))
            return false;
        const V2 d = v - EventVpt();
        return d.Dot(d) <= thresh * thresh;
    }
    // The same for an axis view, on the view's two world axes: box and lasso
    // drags overlap the swept world box (no margin), a single pick holds the
    // cursor within thresh of the box.
    bool IsIntersectInOrtho(const Box3<T>& box, T thresh) const {
        const int xa = IsAxisView(axis) ? kAxisViewMap[axis].xa : 0;
        const int ya = IsAxisView(axis) ? kAxisViewMap[axis].ya : 0;
        if (selMode == e_MouseSelect_Box || selMode == e_MouseSelect_Lasso) {
            const Box3<T>& e = EventBox();
            if (!e.set)
                return false;
            return box.min[xa] <= e.max[xa] && e.min[xa] <= box.max[xa] && box.min[ya] <= e.max[ya] &&
                   e.min[ya] <= box.max[ya];
        }
        const V3& o = EventRay().o;
        return o[xa] - thresh <= box.max[xa] && box.min[xa] - thresh <= o[xa] &&
               o[ya] - thresh <= box.max[ya] && box.min[ya] - thresh <= o[ya];
    }
    // The single-pick test against a box of the view's two world axes.
    bool IsIntersectBox2D(const Box2<T>& box, T thresh) const {
        const int xa = IsAxisView(axis) ? kAxisViewMap[axis].xa : 0;
        const int ya = IsAxisView(axis) ? kAxisViewMap[axis].ya : 0;
        const V3& o = EventRay().o;
        return o[xa] - thresh <= box.max.x && box.min.x - thresh <= o[xa] && o[ya] - thresh <= box.max.y &&
               box.min.y - thresh <= o[ya];
    }

    // ---- snap candidates

    // A new candidate owning pick (which may be null); the caller owns it.
    GeomEventPick<T>* CalcGeomEventPick(GeomPick<T>* pick, f_SnapMask mask, const V3& p,
                                        const V3* second) const {
        return new GeomEventPick<T>(pick, mask, p, second ? *second : V3(), CalcDistVpt(p), CalcDepthZ(p));
    }

    // The snap list of the current cursor position, made when missing: it
    // ranks by the event's view axis and keeps edge candidates on the work
    // plane, the UCS of the constraint or else the viewport's reference plane.
    EventSnaps<T>& AllocSnaps() {
        if (snaps.IsNull()) {
            EventSnaps<T>* s = new EventSnaps<T>;
            s->viewKind = axis;
            s->viewKind2 = axis;
            const CSys<T>* ucs = UcsConstraintCSys();
            s->workCs = ucs ? *ucs : RCSysC();
            snaps.MoveObj(s);
        }
        return *snaps.GetM();
    }
    // Offers a geometric snap candidate: kept, with a copy of pick bound to
    // the wrap and its snap model, when p lies within the snap radius of the
    // cursor and a UCS constraint takes it. The first candidate makes the
    // snap list. True when kept.
    bool AddGeomSnapPnt(const SSlave<Wrap<T>>& wrap, f_SnapMask mask, const GeomPick<T>& pick, const V3& p,
                        const V3* second) {
        V2 v;
        if (!CalcPntVpt(v, p) || !IsGeomPntSnapPossible(p, v, CalcVptSnapThresh()))
            return false;
        GeomEventPick<T>* e = CalcGeomEventPick(pick.Clone(), mask, p, second);
        e->AllocWrap(wrap);
        AllocSnaps().AddSnap(e, 0);
        return true;
    }
    // The pivot of an object (the origin of its top system) as a candidate
    // when it is near the cursor, else as a gizmo, so that it is always
    // shown. Nothing for a wrap that is gone.
    void AddWrapSnapPivot(const SSlave<Wrap<T>>& wrap) {
        const Wrap<T>* w = wrap.Get();
        if (!w)
            return;
        const V3 pivot = w->GetPlatfObjTopRCSys().O;
        GeomEventPick<T>* e = CalcGeomEventPick(nullptr, f_SnapMask_Pivot, pivot, nullptr);
        e->AllocWrap(wrap);
        if (IsGeomPntSnapPossible(pivot, CalcVptSnapThresh()))
            AllocSnaps().AddSnap(e, 0);
        else
            AllocSnaps().AddSnapGizmo(e, 0);
    }
    // Records the best candidate as a projection point, with the axes of the
    // constraint's UCS; nothing without candidates.
    bool AddProjPnt() {
        if (snaps.IsNull())
            return false;
        return snaps.GetM()->AddProjPnt(constr.Get());
    }

    // ---- drawing

    // The snap candidates.
    virtual void Draw(Vpt<T>& vpt, bool flag) {
        if (!snaps.IsNull())
            snaps->Draw(vpt, flag);
    }
    virtual void DrawDebug(Vpt<T>& /*vpt*/) const {}
};
