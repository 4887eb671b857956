#pragma once
// The snap candidates of one cursor position: the candidates a snap may take
// and the gizmos that are only shown. Least form: candidates stay in the
// order they came and the best is the nearest to the cursor; ranking by snap
// kind, the threaded evaluation and the projection points come with the snap
// buffers.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "view/EventPick.h"
#include "view/Vpt.h"

template <class T>
class EventSnaps {
public:
    EventSnaps() = default;
    EventSnaps(const EventSnaps&) = delete;
    EventSnaps& operator=(const EventSnaps&) = delete;

    // Keeps the candidate (owned from here on); null adds nothing.
    void AddSnap(GeomEventPick<T>* pick, int /*flag*/) {
        if (pick)
            m_snaps.Add(pick, 16);
    }
    // Keeps a candidate that is shown but never taken.
    void AddSnapGizmo(GeomEventPick<T>* pick, int /*flag*/) {
        if (pick)
            m_gizmos.Add(pick, 4);
    }

    int Count() const { return m_snaps.Count(); }
    GeomEventPick<T>* operator[](int i) const { return m_snaps[i]; }
    int GizmoCount() const { return m_gizmos.Count(); }
    GeomEventPick<T>* Gizmo(int i) const { return m_gizmos[i]; }

    // The nearest candidate to the cursor, of equals the nearer to the
    // camera, of ties the first; null without candidates.
    GeomEventPick<T>* SnapPntBestDefer() const {
        GeomEventPick<T>* best = nullptr;
        for (int i = 0; i < m_snaps.Count(); ++i) {
            GeomEventPick<T>* s = m_snaps[i];
            if (s && (!best || s->dist < best->dist || (s->dist == best->dist && s->depth < best->depth)))
                best = s;
        }
        return best;
    }
    // Projection points come with the snap buffers: none is kept yet.
    bool AddProjPnt() { return false; }
    // The projection points of the process, shared by every event.
    static inline DynamicArray<Vec3<T>> s_proj_pnt;

    // The gizmos and candidates as ordinary markers, the best one as the best.
    void Draw(Vpt<T>& vpt, bool /*flag*/) const {
        const GeomEventPick<T>* best = SnapPntBestDefer();
        for (int i = 0; i < m_gizmos.Count(); ++i)
            if (m_gizmos[i])
                m_gizmos[i]->Draw(vpt, e_EventDraw_Normal);
        for (int i = 0; i < m_snaps.Count(); ++i)
            if (m_snaps[i])
                m_snaps[i]->Draw(vpt, m_snaps[i] == best ? e_EventDraw_Best : e_EventDraw_Normal);
    }

private:
    Container<GeomEventPick<T>> m_snaps;
    Container<GeomEventPick<T>> m_gizmos;
};
