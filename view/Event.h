#pragma once
// The record of one mouse interaction in one viewport: the ray through the
// cursor, the boxes and lasso a drag sweeps, and the conversions between
// world points, viewport coordinates and thresholds through which every
// "is the cursor near" test goes. Event is the interface built on virtual
// accessors; BEvent holds the state.
//
// Not here yet: the snapping constraint, the snap list's sorting and
// threaded evaluation (EventSnaps), the threshold and grid operations that
// read the snap options, the legacy snap engine's storage, and drawing.
// They come with the snapping code; the places that will reach them are
// marked below. The snap list so far keeps its candidates in the order they
// came.

#include <cmath>
#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "options/SnapPix.h"
#include "view/EventPick.h"
#include "view/SnapMask.h"
#include "view/Vpt.h"

class BWrap;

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

    // The snap candidates of the current cursor position; null until a
    // collector makes the list (AllocSnaps), deleted by each drag step and
    // release.
    SObject<Container<GeomEventPick<T>>> snaps;

    Event() = default;
    // A copy keeps the phase, keys and selection mode; its view axis is unset
    // until the next mouse-down, and it has no snap list.
    Event(const Event& o) : phase(o.phase), keys(o.keys), axis(-1), selMode(o.selMode) {}
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    bool IsAdjustCloneKey() const { return (keys & 1u) != 0; }
    bool IsConstraintKey() const { return (keys & 2u) != 0; }

    // The viewport of the last mouse-down; null without a live one.
    virtual const Vpt<T>* VptDC() const = 0;
    bool IsVpt() const { return VptDC() != nullptr; }
    // Camera position and ray, and the viewport's reference system.
    virtual V3 CamPnt() const = 0;
    virtual const BRay3<T>& CamRay() const = 0;
    virtual const CSys<T>& RCSysC() const = 0;
    virtual T ScrPixSizeUnits() const = 0;
    virtual T ViewThresh() const = 0;
    virtual const V2& EventVpt() const = 0;
    virtual const Box2<T>& EventBoxVpt() const = 0;
    virtual const DynamicArray<V2>& EventLassoVpt() const = 0;
    virtual const BRay3<T>& EventRay() const = 0;
    virtual const Box3<T>& EventBox() const = 0;
    virtual const V2& DownVpt() const = 0;
    virtual const BRay3<T>& DownRay() const = 0;

    // The coordinate system of the UCS the snapping constraint holds the
    // cursor to, or null when the event holds no UCS constraint. The event
    // gets its constraint with the snapping code; until then it holds none.
    virtual const CSys<T>* UcsConstraintCSys() const { return nullptr; }

    // Viewport coordinates of a world point by the event's view axis: 7
    // parallel, 6 perspective, 0 to 5 the axis views. Any other axis (before
    // the first mouse-down) leaves out as it is.
    void CalcPntVpt(V2& out, const V3& p) const {
        if (axis == e_PAxis_3D)
            CalcParallelPntVpt(out, p);
        else if (axis == e_PAxis_Persp)
            CalcPerspPntVpt(out, p);
        else
            CalcOrthoPntVpt(out, p, e_PAxis(axis));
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
    // Distance in viewport coordinates from the cursor to p's picture.
    T CalcDistVpt(const V3& p) const {
        V2 v;
        CalcPntVpt(v, p);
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
            if (s != 0 && std::fabs(ucs->K.Dot(p - ucs->O) / s) > T(1e-10))
                return false;
            return true;
        }
        const Vpt<T>* vpt = VptDC();
        if (vpt != nullptr && vpt->CalcAlignment(*ucs) == 0)
            return false;
        return true;
    }
    bool IsGeomPntSnapPossible(const V3& p, T thresh) const {
        V2 v;
        CalcPntVpt(v, p);
        return IsGeomPntSnapPossible(p, v, thresh);
    }
    // A new candidate owning pick (which may be null); the caller owns it.
    GeomEventPick<T>* CalcGeomEventPick(GeomPick<T>* pick, f_SnapMask mask, const V3& p,
                                        const V3* second) const {
        return new GeomEventPick<T>(pick, mask, p, second ? *second : V3(), CalcDistVpt(p), CalcDepthZ(p));
    }

    void AllocSnaps() {
        if (snaps.IsNull())
            snaps.MoveObj(new Container<GeomEventPick<T>>);
    }
    // Offers a geometric snap candidate: kept, with a copy of pick, when the
    // event has a snap list and p lies within the snap radius ("SnapPix"
    // pixels) of the cursor. The candidate does not record its wrap yet: the
    // wrap links of event picks come with the object wraps.
    bool AddGeomSnapPnt(const SSlave<BWrap>& /*wrap*/, f_SnapMask mask, const GeomPick<T>& pick, const V3& p,
                        const V3* second) {
        if (snaps.IsNull())
            return false;
        V2 v;
        CalcPntVpt(v, p);
        if (!IsGeomPntSnapPossible(p, v, T(SnapPixOfTree()) * ScrPixSizeUnits()))
            return false;
        snaps->Add(CalcGeomEventPick(pick.Clone(), mask, p, second), 16);
        return true;
    }
};
