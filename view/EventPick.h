#pragma once
// A snap candidate of one cursor position: the snapped point, a second
// point, its distance from the cursor in viewport coordinates, its depth and
// its snap kind; a geometry candidate also owns the geometry pick and keeps
// weak links to the object wrap it came from and to that wrap's snap model.

#include <cstdint>

#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/GeomPick.h"
#include "view/PickModel.h"
#include "view/SnapMask.h"
#include "view/Vpt.h"
#include "view/Wrap.h"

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
    // A plain candidate draws nothing.
    virtual void Draw(Vpt<T>& /*vpt*/, e_EventDraw /*mode*/) const {}
    virtual SSlave<Wrap<T>> WrapSL() const { return SSlave<Wrap<T>>(); }
    virtual SSlave<PickModel<T>> WrapSnapNurbs() const { return SSlave<PickModel<T>>(); }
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
    // The copy shares the two links and owns a clone of the geometry pick.
    GeomEventPick(const GeomEventPick& o) : EventPick<T>(o), m_wrap(o.m_wrap), m_nurbs(o.m_nurbs) {
        if (!o.m_pick.IsNull())
            m_pick.MoveObj(o.m_pick->Clone());
    }

    GeomEventPick* Clone() const override { return new GeomEventPick(*this); }
    bool IsGPick() const override { return !m_pick.IsNull(); }
    const GeomPick<T>* GPick() const override { return m_pick.Get(); }
    SSlave<Wrap<T>> WrapSL() const override { return m_wrap; }
    SSlave<PickModel<T>> WrapSnapNurbs() const override { return m_nurbs; }

    // Binds the candidate to a wrap and to the wrap's snap model (none for a
    // wrap that is gone); a link that names the same block stays.
    GeomEventPick& AllocWrap(const SSlave<Wrap<T>>& wrap) {
        if (!(m_wrap == wrap))
            m_wrap = wrap;
        Wrap<T>* w = m_wrap.Get();
        const SSlave<PickModel<T>> model = w ? w->SnapNurbsDefer() : SSlave<PickModel<T>>();
        if (!(m_nurbs == model))
            m_nurbs = model;
        return *this;
    }
    bool IsWrap() const { return m_wrap.Get() != nullptr; }
    // A live model and a geometry pick with an edge parameter.
    bool IsEdgSegT() const { return m_nurbs.Get() != nullptr && !m_pick.IsNull() && m_pick->IsEdgT(); }
    // The segment of the picked edge; null without a live model, without an
    // edge pick or when the model lacks the edge.
    const BaseSeg<T>* CalcEdgSeg() const {
        const PickModel<T>* m = m_nurbs.Get();
        if (!m || m_pick.IsNull() || !m_pick->IsEdgI())
            return nullptr;
        return m->PickEdgSeg(m_pick->ItemI(), m_pick->Ih(), m_pick->EdgI());
    }
    // The picked edge's unit tangent (PickModel::CalcPickEdgTan); false
    // without a live model or an edge pick.
    bool CalcEdgTan(Vec3<T>& tan) const {
        const PickModel<T>* m = m_nurbs.Get();
        if (!m || m_pick.IsNull() || !m_pick->IsEdgI())
            return false;
        return m->CalcPickEdgTan(tan, *m_pick);
    }
    // A unit vector in cs's plane across the picked edge: the tangent without
    // its part along K, turned by K; false without a tangent or for one along
    // K.
    bool CalcEdgPerp(Vec3<T>& perp, const CSys<T>& cs) const {
        Vec3<T> t;
        if (!CalcEdgTan(t))
            return false;
        const Vec3<T>& k = cs.K;
        const T kk = k.Dot(k);
        if (kk != T(0))
            t = t - k * (k.Dot(t) / kk);
        const T len = t.Length();
        if (!(len > T(1e-10)))
            return false;
        perp.CrossRightInPlatfNorm(k, t / len);
        return true;
    }

    // The snap marker and its labels at the point's pixel position; nothing
    // without a live wrap. A first label by kind ("int", "perp", "tan", "rul")
    // with its marker, or the pivot's cross (labelled as the best); then,
    // with a geometry pick on a live model, a second label by what was hit
    // ("pnt", "edg" with the edge's tangent, "pol", "sur").
    void Draw(Vpt<T>& vpt, e_EventDraw mode) const override {
        Wrap<T>* w = m_wrap.Get();
        if (!w)
            return;
        const Vec2<T> at = vpt.CalcPntWorldToPix(this->p);
        const Vec2<T> label(at.x, at.y - T(6));
        const e_Col c = e_Col(mode == e_EventDraw_Best ? 10 : 9);
        const uint32_t m = uint32_t(this->mask);
        const char* first = (m & 0x1000000u)  ? "int"
                            : (m & 0x400000u) ? "perp"
                            : (m & 0x800000u) ? "tan"
                            : (m & 0x2000u)   ? "rul"
                                              : nullptr;
        if (first) {
            vpt.DRAW_TEXT_PIX(label, e_Cage9(4), first, 0, e_Col(4));
            vpt.DRAW_PNT_PIX(at, e_BrushSize(4), c);
        } else if (m & uint32_t(f_SnapMask_Pivot)) {
            const CSys<T> top = w->GetPlatfObjTopRCSys();
            vpt.DRAW_CROSS(this->p, 10u, c, &top);
            if (mode == e_EventDraw_Best)
                vpt.DRAW_TEXT_PIX(label, e_Cage9(4), "pivot", 0, e_Col(4));
        }
        const PickModel<T>* model = m_nurbs.Get();
        if (m_pick.IsNull() || !model)
            return;
        const char* second = nullptr;
        int brush = 4;
        if (m & uint32_t(f_SnapMask_PntKinds)) {
            second = "pnt";
            brush = 3;
        } else if (m & uint32_t(f_SnapMask_EdgKinds)) {
            second = "edg";
            brush = 3;
            if (m_pick->IsEdgT())
                model->DrawPickEdgTan(vpt, *m_pick, 10, c);
        } else if (m & uint32_t(f_SnapMask_Pol)) {
            second = "pol";
        } else if (m & uint32_t(f_SnapMask_Surf)) {
            second = "sur";
        } else {
            return;
        }
        vpt.DRAW_TEXT_PIX(label, e_Cage9(4), second, 0, e_Col(4));
        vpt.DRAW_PNT_PIX(at, e_BrushSize(brush), c);
    }

private:
    SSlave<Wrap<T>> m_wrap;
    SSlave<PickModel<T>> m_nurbs;
    SObject<GeomPick<T>> m_pick;
};
