// The roof skeleton's event search: the next edge to shrink to nothing or
// the next reflex corner to reach an edge, from a queue or by rescanning
// every candidate. Both take events in one total order and test them alike,
// so they find the same events.

#include <algorithm>
#include <cmath>

#include "architecture/roofs/RoofSkeleton.h"

// Supplies the wavefront's events one at a time, earliest first. An edge's event is solved in
// closed form from its two end corners; a reflex corner keeps a time-sorted list of the run lines
// it will cross. With the queue, only the list's current entry is pushed, and the cursor hitNext
// moves on as entries are used up. Outdated entries stay in the heap and are recognised when
// popped, by the edge's stamp or by the corner's cursor. Reject keeps an event that came to
// nothing from being offered again.
bool RoofSkeleton::EventLess(const Event& a, const Event& b) {
    if (a.t != b.t)
        return a.t < b.t;
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.id != b.id)
        return a.id < b.id;
    return a.run < b.run;
}

bool RoofSkeleton::EdgeEvent(Event& ev, int e) const {
    const Edg& E = m_edg[e];
    // noop equal to stamp means Reject has dropped this edge's event; the edge counts again once
    // its stamp changes.
    if (!E.alive || E.noop == E.stamp || E.a < 0 || E.b < 0)
        return false;
    const Vtx& A = m_vtx[E.a];
    const Vtx& B = m_vtx[E.b];
    const Vec2<double>& d = m_runs[E.run].d;
    // The corners may have started at different times, so both are taken at the later start, where
    // both motions hold. With len 6 and rate -2 there, t is tref + 3. A len of zero or less skips
    // the division and the edge falls due at tref itself.
    const double tref = std::max(A.t0, B.t0);
    const double len = (Pos(E.b, tref) - Pos(E.a, tref)).Dot(d);
    const double rate = (B.w - A.w).Dot(d);
    double t = tref;
    if (len > 0) {
        if (!(rate < 0))
            return false;  // not shrinking
        t = tref + len / -rate;
    }
    if (!(t <= m_tMax))
        return false;
    const Vec2<double> p = (Pos(E.a, t) + Pos(E.b, t)) * 0.5;
    ev = Event{t, p.x, p.y, 0, e, -1, E.stamp};
    return true;
}

namespace roof_skel_events {

// The time corner p0 (at t0, moving by w) reaches the line through a along
// unit d moving along unit n; false when it is behind the line by more than
// tol or does not close on it.
inline bool HitTime(double& t, const Vec2<double>& p0, double t0, const Vec2<double>& w,
                    const Vec2<double>& a, const Vec2<double>& n, double tol) {
    // At time t the line has moved to a + n * t, so dist is the gap at t0 and rate is how fast it
    // closes. A dist of 3 with w.Dot(n) = -0.5 closes at 1.5 and gives t0 + 2.
    const double dist = (p0 - a).Dot(n) - t0;
    const double rate = 1 - w.Dot(n);
    if (!(rate > 1e-12) || dist < -tol)
        return false;
    // A corner behind the line by no more than tol counts as on it, so t is never before t0.
    t = t0 + std::max(dist, 0.0) / rate;
    return true;
}

}  // namespace roof_skel_events

bool RoofSkeleton::RunHit(double& t, int v, int r) const {
    const Vtx& V = m_vtx[v];
    // A corner stays on the lines of its own two runs while it moves, so those are no hits.
    if (r == m_edg[V.in].run || r == m_edg[V.out].run || m_runs[r].aliveEdges <= 0)
        return false;
    return roof_skel_events::HitTime(t, V.p0, V.t0, V.w, m_runs[r].a, m_runs[r].n, m_tol) && t <= m_tMax;
}

void RoofSkeleton::AllocHits(int v) {
    Vtx& V = m_vtx[v];
    V.hitFirst = m_hits.Count();
    V.hitCount = 0;
    V.hitNext = 0;
    if (!V.alive || !V.reflex)
        return;
    for (int r = 0; r < m_runs.Count(); ++r) {
        double t;
        if (RunHit(t, v, r))
            m_hits.Add(Hit{t, r}, 256);
    }
    V.hitCount = m_hits.Count() - V.hitFirst;
    // Only the new slice at the end of m_hits is sorted; other corners' slices keep their places.
    // For one corner, equal times mean equal points, so breaking ties by run agrees with
    // EventLess.
    std::sort(m_hits.begin() + V.hitFirst, m_hits.end(),
              [](const Hit& a, const Hit& b) { return a.t != b.t ? a.t < b.t : a.run < b.run; });
}

bool RoofSkeleton::HitEvent(Event& ev, int v, const Hit& h) const {
    const Vec2<double> p = Pos(v, h.t);
    ev = Event{h.t, p.x, p.y, 1, v, h.run, 0};
    return true;
}

// RunHit knows only the endless line; this checks that a live edge of the run covers the point at
// time t, its ends included within the tolerance.
bool RoofSkeleton::IsHitOnEdge(int v, int run, double t) const {
    const Run& R = m_runs[run];
    const Vec2<double> p = Pos(v, t);
    for (int e = R.firstEdge; e >= 0; e = m_edg[e].nextInRun) {
        const Edg& E = m_edg[e];
        if (!E.alive || E.a < 0 || E.b < 0)
            continue;
        const Vec2<double> a = Pos(E.a, t), b = Pos(E.b, t);
        const Vec2<double> rel = p - a;
        if (std::abs(rel.Dot(R.n)) > m_tol)
            continue;
        const double s = rel.Dot(R.d);
        if (s >= -m_tol && s <= (b - a).Dot(R.d) + m_tol)
            return true;
    }
    return false;
}

void RoofSkeleton::PushEdge(int e) {
    if (m_search != kQueued)
        return;
    Event ev;
    if (EdgeEvent(ev, e)) {
        m_queue.Add(ev, 256);
        std::push_heap(m_queue.begin(), m_queue.end(), Later());
    }
}

void RoofSkeleton::PushHit(int v) {
    if (m_search != kQueued)
        return;
    Vtx& V = m_vtx[v];
    while (V.hitNext < V.hitCount && m_runs[m_hits[V.hitFirst + V.hitNext].run].aliveEdges <= 0)
        ++V.hitNext;
    if (V.hitNext >= V.hitCount)
        return;
    Event ev;
    HitEvent(ev, v, m_hits[V.hitFirst + V.hitNext]);
    m_queue.Add(ev, 256);
    std::push_heap(m_queue.begin(), m_queue.end(), Later());
}

bool RoofSkeleton::NextEvent(Event& ev) {
    return m_search == kQueued ? NextQueued(ev) : NextRescan(ev);
}

bool RoofSkeleton::NextQueued(Event& ev) {
    while (m_queue.Count() > 0) {
        std::pop_heap(m_queue.begin(), m_queue.end(), Later());
        ev = m_queue.Last();
        m_queue.count--;
        if (ev.kind == 0) {
            const Edg& E = m_edg[ev.id];
            if (E.alive && E.stamp == ev.stamp && E.noop != E.stamp)
                return true;
            continue;
        }
        Vtx& V = m_vtx[ev.id];
        if (!V.alive || V.hitNext >= V.hitCount)
            continue;
        const Hit& h = m_hits[V.hitFirst + V.hitNext];
        // The cursor has moved on since this entry was pushed.
        if (h.run != ev.run || h.t != ev.t)
            continue;  // stale
        // The edge test waits until the hit is due, because earlier events may split or remove the
        // run's edges. On success the cursor stays put, and Reject steps it on if needed.
        if (m_runs[h.run].aliveEdges > 0 && IsHitOnEdge(ev.id, h.run, h.t))
            return true;
        ++V.hitNext;
        PushHit(ev.id);
    }
    return false;
}

bool RoofSkeleton::IsRejected(int v, int run) const {
    for (int i = 0; i < m_rejected.Count(); ++i)
        if (m_rejected[i].v == v && m_rejected[i].run == run)
            return true;
    return false;
}

bool RoofSkeleton::NextRescan(Event& ev) {
    bool found = false;
    Event cand;
    for (int e = 0; e < m_edg.Count(); ++e)
        if (EdgeEvent(cand, e) && (!found || EventLess(cand, ev))) {
            ev = cand;
            found = true;
        }
    // Every corner against every line, every time: the reference search.
    for (int v = 0; v < m_vtx.Count(); ++v) {
        if (!m_vtx[v].alive || !m_vtx[v].reflex)
            continue;
        for (int r = 0; r < m_runs.Count(); ++r) {
            double t;
            if (!RunHit(t, v, r) || t < m_now)
                continue;
            HitEvent(cand, v, Hit{t, r});
            // The cheap order test comes first, so the list and edge scans run only for a hit that
            // would win.
            if ((found && !EventLess(cand, ev)) || IsRejected(v, r) || !IsHitOnEdge(v, r, t))
                continue;
            ev = cand;
            found = true;
        }
    }
    return found;
}

void RoofSkeleton::Reject(const Event& ev) {
    if (ev.kind == 0) {
        m_edg[ev.id].noop = m_edg[ev.id].stamp;
        return;
    }
    // The rescan uses no cursor, so the corner and run are remembered as a pair.
    if (m_search == kRescan) {
        m_rejected.Add(Rejected{ev.id, ev.run}, 16);
        return;
    }
    Vtx& V = m_vtx[ev.id];
    ++V.hitNext;
    PushHit(ev.id);
}
