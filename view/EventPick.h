#pragma once
// A snap candidate of one cursor position: the snapped point, a second
// point, its distance from the cursor in viewport coordinates, its depth and
// its snap kind; a geometry candidate also owns the geometry pick.
//
// The links to the scene object and its snap model, the marker drawing and
// the edge tangent queries come with the object wraps.

#include <cstdint>

#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/GeomPick.h"
#include "view/SnapMask.h"

// How a candidate is drawn: 0 an ordinary candidate or gizmo, 1 the best.
enum e_EventDraw : int32_t {
    e_EventDraw_Normal = 0,
    e_EventDraw_Best = 1,
};

template <class T>
class EventPick {
public:
    f_SnapMask mask = f_SnapMask_None;
    Vec3<T> p;       // the candidate point
    Vec3<T> second;  // zero when the creator gives none
    T dist = 0;      // distance from the cursor, viewport coordinates
    T depth = 0;     // distance from the camera; 0 on a UCS constraint

    EventPick() : m_this(kThisLink, this) {}
    EventPick(f_SnapMask m, const Vec3<T>& pnt, const Vec3<T>& sec, T d, T z)
        : mask(m), p(pnt), second(sec), dist(d), depth(z), m_this(kThisLink, this) {}
    // A copy has its own link: weak links to the source never follow it.
    EventPick(const EventPick& o)
        : mask(o.mask), p(o.p), second(o.second), dist(o.dist), depth(o.depth), m_this(kThisLink, this) {}
    EventPick& operator=(const EventPick&) = delete;
    virtual ~EventPick() { m_this.ReleaseFromRef(); }

    const SMaster<EventPick>* ThisSLC() const { return &m_this; }
    SMaster<EventPick>* ThisSL() { return &m_this; }

    virtual EventPick* Clone() const { return new EventPick(*this); }
    virtual bool IsGPick() const { return false; }
    virtual const GeomPick<T>* GPick() const { return nullptr; }

private:
    SMaster<EventPick> m_this;
};

template <class T>
class GeomEventPick : public EventPick<T> {
public:
    // Takes ownership of pick, which may be null (a pivot has none).
    GeomEventPick(GeomPick<T>* pick, f_SnapMask m, const Vec3<T>& pnt, const Vec3<T>& sec, T d, T z)
        : EventPick<T>(m, pnt, sec, d, z), m_pick(pick) {}
    // The copy owns a clone of the geometry pick.
    GeomEventPick(const GeomEventPick& o) : EventPick<T>(o) {
        if (!o.m_pick.IsNull())
            m_pick.MoveObj(o.m_pick->Clone());
    }

    GeomEventPick* Clone() const override { return new GeomEventPick(*this); }
    bool IsGPick() const override { return !m_pick.IsNull(); }
    const GeomPick<T>* GPick() const override { return m_pick.Get(); }

private:
    SObject<GeomPick<T>> m_pick;
};
