#pragma once
// The snap candidates of one cursor position: the candidates a snap may take,
// the near candidates (perpendicular and tangent feet), the gizmos that are
// only shown, the edge candidates (candidates on an edge at a parameter, on
// the work plane in a 3-D view) and the best candidate. The remembered
// projection points live for the process, beside the lists.

#include <cmath>
#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/Constr.h"
#include "view/EventPick.h"
#include "view/Vpt.h"

// A remembered projection origin and the directions a projection ray may take
// from it (each absent when not known).
template <class T>
struct ProjPnt {
    Vec3<T> pos;
    SObject<Vec3<T>> axisI, axisJ, axisK, perp, tan;

    explicit ProjPnt(const Vec3<T>& p) : pos(p) {}
    ProjPnt(const ProjPnt& o) : pos(o.pos) {
        CopyOpt(axisI, o.axisI);
        CopyOpt(axisJ, o.axisJ);
        CopyOpt(axisK, o.axisK);
        CopyOpt(perp, o.perp);
        CopyOpt(tan, o.tan);
    }
    ProjPnt& operator=(const ProjPnt&) = delete;
    ProjPnt* Clone() const { return new ProjPnt(*this); }

    static void Set(SObject<Vec3<T>>& slot, const Vec3<T>& v) { slot.MoveObj(new Vec3<T>(v)); }

private:
    static void CopyOpt(SObject<Vec3<T>>& dst, const SObject<Vec3<T>>& src) {
        if (!src.IsNull())
            Set(dst, *src);
    }
};

template <class T>
class EventSnaps {
public:
    // Depths closer than this are equal for the ranking.
    static constexpr double kDepthEq = 1e-10;
    // Largest distance (over |K|) of an edge candidate from the work plane in
    // a 3-D view: 1e-5 as a float.
    static constexpr double kOnPlane = double(1e-5f);

    // The view kind the ranking reads (e_PAxis: above 5 a 3-D view), the one
    // the edge list reads, and the work-plane system of the edge list.
    int32_t viewKind = -1;
    int32_t viewKind2 = -1;
    CSys<T> workCs;

    EventSnaps() = default;
    EventSnaps(const EventSnaps&) = delete;
    EventSnaps& operator=(const EventSnaps&) = delete;

    // Keeps the candidate (owned from here on); null adds nothing. The best
    // is chosen again at the next ask.
    void AddSnap(GeomEventPick<T>* pick, int grow) {
        if (!pick)
            return;
        m_snaps.Add(pick, Grow(m_snaps, grow));
        m_best = SSlave<EventPick<T>>();
    }
    // Keeps a near candidate (a foot on an edge), offered apart.
    void AddSnapNear(GeomEventPick<T>* pick, int grow) {
        if (pick)
            m_near.Add(pick, Grow(m_near, grow));
    }
    // Keeps a candidate that is shown but never taken.
    void AddSnapGizmo(GeomEventPick<T>* pick, int grow) {
        if (pick)
            m_gizmos.Add(pick, Grow(m_gizmos, grow));
    }
    // Records a kept candidate as an edge candidate when it lies on an edge
    // at a parameter and, in a 3-D view but the UCS grid frame, on the work
    // plane. False when skipped.
    bool AddSnapEdg(const GeomEventPick<T>& pick, int grow) {
        if (!pick.IsEdgSegT())
            return false;
        if (viewKind2 > 5 && viewKind2 != 7) {
            const Vec3<T>& k = workCs.K;
            const T kk = k.Dot(k);
            if (!(kk > 0) || !(std::fabs((pick.p - workCs.O).Dot(k)) / kk < T(kOnPlane)))
                return false;
        }
        m_edgs.Add(new SSlave<EventPick<T>>(pick), Grow(m_edgs, grow));
        return true;
    }

    int Count() const { return m_snaps.Count(); }
    GeomEventPick<T>* operator[](int i) const { return m_snaps[i]; }
    int NearCount() const { return m_near.Count(); }
    GeomEventPick<T>* Near(int i) const { return m_near[i]; }
    int GizmoCount() const { return m_gizmos.Count(); }
    GeomEventPick<T>* Gizmo(int i) const { return m_gizmos[i]; }
    // Edge candidates: links into the candidates (empty once one is gone).
    // Their 2-D segment is the pick's CalcEdgSeg in workCs.
    int EdgCount() const { return m_edgs.Count(); }
    const GeomEventPick<T>* Edg(int i) const {
        return static_cast<const GeomEventPick<T>*>(m_edgs[i]->Get());
    }

    // The best candidate: kept until it expires or a candidate is added.
    // In a 3-D view the nearer to the camera; at equal depth, or in an axis
    // view, the larger snap kind; of equal kinds, with dir in a 3-D view the
    // direction nearer dir (both exact: the nearer to the cursor), else the
    // nearer to the cursor. Null without candidates.
    GeomEventPick<T>* SnapPntBestDefer(const Vec3<T>* dir = nullptr) const {
        if (EventPick<T>* b = m_best.Get())
            return static_cast<GeomEventPick<T>*>(b);
        GeomEventPick<T>* best = nullptr;
        for (int i = 0; i < m_snaps.Count(); ++i) {
            GeomEventPick<T>* s = m_snaps[i];
            if (s && (!best || IsBetter(*s, *best, dir)))
                best = s;
        }
        if (best)
            m_best = SSlave<EventPick<T>>(static_cast<const EventPick<T>&>(*best));
        return best;
    }

    // Remembers the best candidate as a projection point: with a UCS
    // constraint its axes I and J, the tangent of the best's edge and its
    // perpendicular in the UCS; without one the world axes. False without a
    // best candidate. Host thread only.
    bool AddProjPnt(const Constr<T>* constr) {
        const GeomEventPick<T>* best = SnapPntBestDefer();
        if (!best)
            return false;
        ProjPnt<T>* pp = new ProjPnt<T>(best->p);
        const Ucs<T>* ucs = constr && constr->IsUcs() ? constr->UcsC() : nullptr;
        if (ucs) {
            const CSys<T>& cs = ucs->RCSysC();
            ProjPnt<T>::Set(pp->axisI, cs.I);
            ProjPnt<T>::Set(pp->axisJ, cs.J);
            Vec3<T> t;
            if (best->CalcEdgTan(t))
                ProjPnt<T>::Set(pp->tan, t);
            if (best->CalcEdgPerp(t, cs))
                ProjPnt<T>::Set(pp->perp, t);
        } else {
            ProjPnt<T>::Set(pp->axisI, Vec3<T>(1, 0, 0));
            ProjPnt<T>::Set(pp->axisJ, Vec3<T>(0, 1, 0));
            ProjPnt<T>::Set(pp->axisK, Vec3<T>(0, 0, 1));
        }
        Container<ProjPnt<T>>& list = ProjPnts();
        list.Add(pp, list.Count() > 0 ? 2 * list.Count() : 1);
        return true;
    }
    // The projection points of the process (host thread only).
    static Container<ProjPnt<T>>& ProjPnts() {
        static Container<ProjPnt<T>> s_proj_pnt;
        return s_proj_pnt;
    }

    // Every live gizmo as an ordinary marker, then the best as the best.
    void Draw(Vpt<T>& vpt, bool /*flag*/) const {
        for (int i = 0; i < m_gizmos.Count(); ++i)
            if (m_gizmos[i])
                m_gizmos[i]->Draw(vpt, e_EventDraw_Normal);
        if (const GeomEventPick<T>* best = SnapPntBestDefer())
            best->Draw(vpt, e_EventDraw_Best);
    }

    // Whether a replaces b as the best (the ranking above).
    bool IsBetter(const EventPick<T>& a, const EventPick<T>& b, const Vec3<T>* dir) const {
        const bool view3d = viewKind > 5;
        if (view3d && std::fabs(double(a.depth) - double(b.depth)) > kDepthEq)
            return a.depth < b.depth;
        if (a.mask != b.mask)
            return uint32_t(a.mask) > uint32_t(b.mask);
        if (view3d && dir) {
            const double aa = Angle(a.second, *dir);
            const double ab = Angle(b.second, *dir);
            if (!(aa == 0 && ab == 0))
                return aa < ab;
        }
        return a.dist < b.dist;
    }

private:
    template <class C>
    static int Grow(const C& c, int hint) {
        return hint > 0 ? hint : (c.Count() > 0 ? c.Count() : 4);
    }
    // Angle between two directions; a right angle when either has none.
    static double Angle(const Vec3<T>& a, const Vec3<T>& b) {
        const double la = double(a.Length());
        const double lb = double(b.Length());
        if (!(la > 0) || !(lb > 0))
            return 1.5707963267948966;
        double c = double(a.Dot(b)) / (la * lb);
        c = c > 1 ? 1 : (c < -1 ? -1 : c);
        return std::acos(c);
    }

    Container<GeomEventPick<T>> m_snaps;
    Container<GeomEventPick<T>> m_near;
    Container<GeomEventPick<T>> m_gizmos;
    Container<SSlave<EventPick<T>>> m_edgs;
    mutable SSlave<EventPick<T>> m_best;
};
