/*
 * Finds what an event hits on a model in two passes and holds the resulting picks. The first pass
 * tests element bounds and collects element indices in m_res; the second asks just those elements
 * for exact picks, so it has to run after the first. In both, AllocTR makes one list per worker,
 * EvalTR fills the calling worker's list for a range, and EndTR joins the lists. The SnapNurbs
 * constructor runs both passes, after which the picks can be thinned by depth or copied out.
 */
#include "geometry/mesh/SnapNurbs.h"

#include "foundation/PAxis.h"

template <class T>
DynamicArray<int>& BBSnapNurbs<T>::OutIdx() {
    // Without a list for g_trI, results go straight into the shared m_res.
    return g_trI >= 0 && g_trI < m_trRes.Count() ? *m_trRes[g_trI] : m_res;
}

template <class T>
void BBSnapNurbs<T>::AllocTR(int cnt) {
    m_trRes.Reset();
    for (int j = 0; j < cnt; ++j)
        m_trRes.Add(new DynamicArray<int>, cnt);
}

template <class T>
void BBSnapNurbs<T>::EvalTR(const Interval& r) {
    DynamicArray<int>& out = OutIdx();
    const Event<T>& ev = *m_event;
    // Axis values from e_PAxis_Persp upwards take the perspective test, which also uses the
    // bubble.
    const bool view3d = ev.axis >= e_PAxis_Persp;
    for (int i = r.start; i < r.start + r.count; ++i) {
        const Element<T>* e = m_model->elems[i];
        if (!e)
            continue;
        const bool hit = view3d ? ev.IsIntersectInPersp(e->bubble, &e->box, m_thresh)
                                : ev.IsIntersectInOrtho(e->box, m_thresh);
        if (hit)
            out.Add(i, out.Count() > 0 ? out.Count() : 16);
    }
}

template <class T>
void BBSnapNurbs<T>::EndTR() {
    if (g_tr_cnt < 2)
        return;
    // Joined by list number, whichever worker finished first.
    for (int j = 0; j < m_trRes.Count(); ++j)
        m_res.AddArray(*m_trRes[j]);
    m_trRes.Reset();
}

template <class T>
Container<GeomEventPick<T>>& EventSnapNurbs<T>::OutPicks() {
    return g_trI >= 0 && g_trI < m_trPicks.Count() ? *m_trPicks[g_trI] : m_resPicks;
}

template <class T>
void EventSnapNurbs<T>::AllocTR(int cnt) {
    m_trPicks.Reset();
    for (int j = 0; j < cnt; ++j)
        m_trPicks.Add(new Container<GeomEventPick<T>>, cnt);
}

template <class T>
void EventSnapNurbs<T>::EvalTR(const Interval& r) {
    Container<GeomEventPick<T>>& out = OutPicks();
    const Event<T>& ev = *this->m_event;
    for (int k = r.start; k < r.start + r.count; ++k) {
        // The range counts candidates in m_res, not elements; the first pass left null elements
        // out, so i can be dereferenced.
        const int i = this->m_res[k];
        const Element<T>& e = *this->m_model->elems[i];
        if (ev.selMode == e_MouseSelect_Box)
            e.CalcSnapRect(out, ev, this->m_mask, i);
        else if (ev.selMode == e_MouseSelect_Lasso)
            e.CalcSnapLasso(out, ev, this->m_mask, i);
        else
            e.CalcSnap(out, ev, this->m_mask, i, double(this->m_thresh));
    }
}

template <class T>
void EventSnapNurbs<T>::EndTR() {
    if (g_tr_cnt < 2)
        return;
    for (int j = 0; j < m_trPicks.Count(); ++j)
        MoveContToCont(m_resPicks, *m_trPicks[j]);
    m_trPicks.Reset();
}

template <class T>
SnapNurbs<T>::SnapNurbs(const Nurbs<T>& model, const Event<T>& event, f_SnapMask mask, bool freePoints,
                        T pixels)
    : EventSnapNurbs<T>(model, event, mask, event.ScrPixSizeUnits() * pixels) {
    TrEvalClass<BBSnapNurbs<T>>(*this, -1);
    TrEvalClass<EventSnapNurbs<T>>(*this, -1);
    if (freePoints && HasSnapBits(mask, f_SnapMask_PntKinds))
        model.pnts.CalcSnapPntNoElem(this->m_resPicks, event);
}

template <class T>
void SnapNurbs<T>::ExportGPick(Container<GeomPick<T>>& out) const {
    const Container<GeomEventPick<T>>& picks = this->m_resPicks;
    // Clones are handed out, so the stored picks stay with this object.
    for (int i = 0; i < picks.Count(); ++i)
        if (picks[i] && picks[i]->GPick())
            out.Add(picks[i]->GPick()->Clone(), out.Count() > 0 ? out.Count() : 4);
}

// Other modes change nothing. If no pick faces the viewer, the list ends up empty.
template <class T>
void SnapNurbs<T>::NearClipping(e_SnapClippingMode mode, T depthRange) {
    if (mode != e_SnapClipping_Nearest && mode != e_SnapClipping_DepthRange)
        return;
    Container<GeomEventPick<T>>& picks = this->m_resPicks;
    const Vec3<T>& dir = this->m_event->EventRay().d;
    int best = -1;
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomEventPick<T>* p = picks[i];
        if (!p)
            continue;
        const Vec3<T>& n = p->second;
        // A zero normal counts as facing, since it has no direction to reject. On equal depth the
        // earlier pick wins.
        const bool facing = (n.x == 0 && n.y == 0 && n.z == 0) || n.Dot(dir) < 0;
        if (facing && (best < 0 || p->depth < picks[best]->depth))
            best = i;
    }
    Container<GeomEventPick<T>> kept;
    if (best >= 0) {
        // Read before the nearest pick is moved to kept, where it comes first.
        const T z = picks[best]->depth;
        picks.ExcludeIntr(kept, Interval(best, 1));
        if (mode == e_SnapClipping_DepthRange)
            for (int i = 0; i < picks.Count(); ++i) {
                // Facing is not tested here, so a pick turned away may lie in front of the nearest
                // one; hence the check on both sides. With z 5 and depthRange 2, depths 3 to 7
                // stay.
                const GeomEventPick<T>* p = picks[i];
                if (p && p->depth - z <= depthRange && z - p->depth <= depthRange)
                    picks.ExcludeIntr(kept, Interval(i, 1));
            }
    }
    picks.Reset();
    MoveContToCont(picks, kept);
}

template class BBSnapNurbs<double>;
template class EventSnapNurbs<double>;
template class SnapNurbs<double>;
