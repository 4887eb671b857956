// The roof skeleton's set-up, the wavefront's motion and the skeleton's
// records.

#include "architecture/roofs/RoofSkeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/ArrayHelpers.h"

namespace roof_skel_setup {

bool IsFiniteVec(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Directions this close (sine of the angle) count as one line.
constexpr double kRunSine = 1e-9;

}  // namespace roof_skel_setup

bool RoofSkeleton::SetUp(const Points<double>& table, const DynamicArray<int>& loop,
                         const CSys<double>& frame, double slope, double tol) {
    using namespace roof_skel_setup;
    faces.Reset();
    slopes.Reset();
    pnts.Reset();
    connects.Reset();
    m_runs.Reset();
    m_vtx.Reset();
    m_edg.Reset();
    m_hits.Reset();
    m_queue.Reset();
    m_rejected.Reset();
    m_now = 0;

    const int n = loop.Count();
    if (n < 3 || !(tol >= 0) || !std::isfinite(tol))
        return false;
    if (!(slope > 0))
        slope = 0;  // a flat roof (also for a slope that is not a number)
    if (slope >= std::numbers::pi / 2 - kSteepSlope)
        return false;
    m_tanSlope = std::tan(slope);
    m_frame = frame;
    m_jPlan = frame.I.Cross(frame.K);
    if (!m_jPlan.Normalize() || !IsFiniteVec(frame.O) || !IsFiniteVec(frame.K))
        return false;

    // The plan positions, and the outline's height.
    DynamicArray<Vec2<double>> q;
    q.ReAllocMem(n);
    double base = 0;
    Box2<double> box;
    for (int j = 0; j < n; ++j) {
        if (!table.IsPnt(loop[j]) || !IsFiniteVec(table.Pos(loop[j])))
            return false;
        const Vec3<double> d = table.Pos(loop[j]) - frame.O;
        const Vec2<double> p(d.Dot(frame.I), d.Dot(m_jPlan));
        q.Add(p, n);
        box += p;
        base += d.Dot(frame.K);
    }
    m_base = base / n;
    const double extent = (box.max - box.min).Length();
    m_tol = std::max(tol, extent * 1e-12);
    m_tMax = extent + 1;
    double area = 0;
    for (int j = 0; j < n; ++j)
        area += q[j].Cross(q[WrapIndex(j + 1, n)]);
    if (!(std::abs(area) > m_tol * extent))
        return false;

    // The solver takes the outline anticlockwise in the plan (the inside on
    // the left of every segment); a clockwise one is walked backwards, each
    // face keeping its stored segment's position.
    const bool rev = area < 0;
    DynamicArray<int> order;
    order.ReAllocMem(n);
    for (int j = 0; j < n; ++j)
        order.Add(rev ? n - 1 - j : j, n);
    pnts.ReAllocMem(2 * n + 8);
    for (int j = 0; j < n; ++j) {
        RoofPntLeg p;
        p.pos = table.Pos(loop[order[j]]);
        p.local = q[order[j]];
        p.index = loop[order[j]];
        pnts.Add(p, n);
    }
    const double cs = std::cos(slope), sn = std::sin(slope);
    for (int j = 0; j < n; ++j) {
        auto* f = new RoofSurfLeg();
        f->index = rev ? WrapIndex(n - 2 - j, n) : j;
        f->startPnt = j;
        f->endPnt = WrapIndex(j + 1, n);
        f->planeOrigin = pnts[j].pos;
        Vec2<double> d = pnts[f->endPnt].local - pnts[j].local;
        if (d.Length() > m_tol) {
            d.Normalize();
            const Vec2<double> m2(-d.y, d.x);
            f->m = frame.I * m2.x + m_jPlan * m2.y;
            f->m.Normalize();
            Vec3<double> nrm = frame.K * cs - f->m * sn;
            nrm.Normalize();
            f->planeNormal = nrm;
        }
        faces.Add(f, n);
    }

    // Runs: neighbours along one line move as one wavefront edge; segments
    // of no length join the run after them.
    auto hasLen = [&](int j) { return faces[j]->m.LengthSq() > 0; };
    auto dirOf = [&](int j) {
        Vec2<double> d = pnts[faces[j]->endPnt].local - pnts[faces[j]->startPnt].local;
        d.Normalize();
        return d;
    };
    auto sameLine = [&](int a, int b) {
        const Vec2<double> da = dirOf(a), db = dirOf(b);
        return da.Dot(db) > 0 && std::abs(da.Cross(db)) <= kRunSine;
    };
    // The face before j that has a length.
    auto prevLen = [&](int j) {
        for (int k = 1; k <= n; ++k) {
            const int i = WrapIndex(j - k, n);
            if (hasLen(i))
                return i;
        }
        return -1;
    };
    int first = -1;  // a face with length that starts a run
    for (int j = 0; j < n && first < 0; ++j)
        if (hasLen(j) && !sameLine(prevLen(j), j))
            first = j;
    if (first < 0)
        return false;
    // Walk back over the segments of no length before it: they open its run.
    int start = first;
    while (!hasLen(WrapIndex(start - 1, n)))
        start = WrapIndex(start - 1, n);
    DynamicArray<int> runFirst, runCount;
    for (int k = 0; k < n;) {
        const int j0 = WrapIndex(start + k, n);
        int real = -1, cnt = 0;
        while (k < n) {
            const int j = WrapIndex(start + k, n);
            if (hasLen(j)) {
                if (real >= 0 && !sameLine(real, j))
                    break;
                if (real < 0)
                    real = j;
            } else if (real >= 0) {
                // A segment of no length ends the run unless the next one with
                // length goes on along it.
                int nx = -1;
                for (int s = k + 1; s < n; ++s)
                    if (hasLen(WrapIndex(start + s, n))) {
                        nx = WrapIndex(start + s, n);
                        break;
                    }
                if (nx < 0 || !sameLine(real, nx))
                    break;
            }
            ++cnt;
            ++k;
        }
        if (real < 0) {
            // Only segments of no length are left: the last run takes them.
            if (runCount.Count() == 0)
                return false;
            runCount.Last() += cnt;
            break;
        }
        runFirst.Add(j0, 8);
        runCount.Add(cnt, 8);
    }
    const int nr = runFirst.Count();
    if (nr < 3)
        return false;
    m_runs.ReAllocMem(nr);
    for (int r = 0; r < nr; ++r) {
        Run run;
        const int a = runFirst[r], last = WrapIndex(a + runCount[r] - 1, n);
        run.a = pnts[faces[a]->startPnt].local;
        Vec2<double> d = pnts[faces[last]->endPnt].local - run.a;
        d.Normalize();
        run.d = d;
        run.n = Vec2<double>(-d.y, d.x);
        for (int k = 0; k < runCount[r]; ++k) {
            const int j = WrapIndex(a + k, n);
            faces[j]->run = r;
            if (run.face < 0 && hasLen(j))
                run.face = j;
        }
        run.firstFace = a;
        run.faceCount = runCount[r];
        m_runs.Add(run, nr);
    }

    // The wavefront: one edge per run, one corner where a run ends and the
    // next begins, each corner tracing its first slope.
    m_edg.ReAllocMem(2 * nr + 8);
    m_vtx.ReAllocMem(2 * nr + 8);
    for (int r = 0; r < nr; ++r) {
        Edg e;
        e.run = r;
        e.a = WrapIndex(r - 1, nr);
        e.b = r;
        e.nextInRun = -1;
        m_edg.Add(e, nr);
        m_runs[r].firstEdge = r;
        m_runs[r].aliveEdges = 1;
    }
    for (int r = 0; r < nr; ++r) {
        const int next = WrapIndex(r + 1, nr);
        const int corner = faces[m_runs[next].firstFace]->startPnt;
        Vtx v;
        v.p0 = pnts[corner].local;
        v.t0 = 0;
        m_vtx.Add(v, nr);
        SetMotion(r, r, next);
        m_vtx[r].slope = AddSlope(corner, m_runs[r].face, m_runs[next].face, v.p0, Unit(m_vtx[r].w), 0);
    }
    for (int r = 0; r < nr; ++r) {
        AllocHits(r);
        PushHit(r);
        PushEdge(r);
    }
    return true;
}

Vec2<double> RoofSkeleton::Unit(const Vec2<double>& v) {
    Vec2<double> u = v;
    if (!(u.Length() > 1e-10))
        return Vec2<double>();
    u.Normalize();
    return u;
}

void RoofSkeleton::SetMotion(int v, int in, int out) {
    Vtx& V = m_vtx[v];
    V.in = in;
    V.out = out;
    const Run& ri = m_runs[m_edg[in].run];
    const Run& ro = m_runs[m_edg[out].run];
    // Along the bisector of the inside's angle a (from the leaving edge
    // anticlockwise to the way back along the arriving one) at 1 / sin(a/2),
    // so that it stays on both moving lines. Taken from the angle itself:
    // (n1 + n2) / (1 + n1 . n2) loses its digits for edges nearly on each
    // other, and the corner runs fast there.
    const Vec2<double> back = -ri.d;
    const double a = std::atan2(ro.d.Cross(back), ro.d.Dot(back));
    const double half = (a < 0 ? a + 2 * std::numbers::pi : a) / 2;
    const double c = std::cos(half), sn = std::sin(half);
    const Vec2<double> b(ro.d.x * c - ro.d.y * sn, ro.d.x * sn + ro.d.y * c);
    V.w = b / std::max(sn, 1e-12);
    // Turning right or going straight on: such a corner may reach edges.
    V.reflex = ri.d.Cross(ro.d) <= 1e-12;
}

int RoofSkeleton::PointAt(const Vec2<double>& p, double t) {
    for (int i = pnts.Count() - 1; i >= 0; --i) {
        const RoofPntLeg& q = pnts[i];
        if (std::abs(q.time - t) <= m_tol && (q.local - p).Length() <= m_tol)
            return i;
    }
    RoofPntLeg q;
    q.local = p;
    q.time = t;
    q.pos = m_frame.O + m_frame.I * p.x + m_jPlan * p.y + m_frame.K * (m_base + t * m_tanSlope);
    pnts.Add(q, 64);
    return pnts.Count() - 1;
}

int RoofSkeleton::NewVertex(const Vec2<double>& p, double t, int in, int out) {
    Vtx v;
    v.p0 = p;
    v.t0 = t;
    m_vtx.Add(v, 64);
    const int id = m_vtx.Count() - 1;
    SetMotion(id, in, out);
    m_edg[in].b = id;
    ++m_edg[in].stamp;
    m_edg[out].a = id;
    ++m_edg[out].stamp;
    return id;
}

int RoofSkeleton::AddSlope(int start, int left, int right, const Vec2<double>& origin,
                           const Vec2<double>& dir, int kind) {
    RoofSlopeLeg s;
    s.kind = kind;
    s.left = left;
    s.right = right;
    s.origin = origin;
    s.dir = dir;
    s.start = start;
    slopes.Add(s, 64);
    return slopes.Count() - 1;
}

void RoofSkeleton::CloseSlope(int s, int end) {
    RoofSlopeLeg& S = slopes[s];
    if (S.start == end) {
        S.live = false;  // no length: the slot stays empty
        return;
    }
    S.end = end;
    const double dt = pnts[end].time - pnts[S.start].time;
    S.kind = dt > m_tol ? 0 : (dt < -m_tol ? 1 : 2);
    S.dir = Unit(pnts[end].local - pnts[S.start].local);
}

void RoofSkeleton::KillVertex(int v, int p) {
    Vtx& V = m_vtx[v];
    V.alive = false;
    if (V.slope >= 0)
        CloseSlope(V.slope, p);
    V.slope = -1;
}

void RoofSkeleton::KillEdge(int e) {
    if (!m_edg[e].alive)
        return;
    m_edg[e].alive = false;
    --m_runs[m_edg[e].run].aliveEdges;
}

int RoofSkeleton::NewEdge(int run, int a, int b) {
    Edg e;
    e.run = run;
    e.a = a;
    e.b = b;
    e.nextInRun = m_runs[run].firstEdge;
    m_edg.Add(e, 64);
    const int id = m_edg.Count() - 1;
    m_runs[run].firstEdge = id;
    ++m_runs[run].aliveEdges;
    return id;
}

bool RoofSkeleton::Eliminate() {
    // Every event either changes the wavefront or is not found again, and
    // there are finitely many of them; the guard only bounds a damaged state.
    const int guard = 4 * (m_vtx.Count() + m_edg.Count()) * (m_runs.Count() + 1) + 64;
    for (int k = 0; k < guard; ++k) {
        Event ev;
        if (!NextEvent(ev))
            return false;
        double t = ev.t;
        Vec2<double> p(ev.x, ev.y);
        if (t < m_now) {
            // An edge found already inverted: taken now.
            t = m_now;
            if (ev.kind == 0)
                p = (Pos(m_edg[ev.id].a, t) + Pos(m_edg[ev.id].b, t)) * 0.5;
            else
                p = Pos(ev.id, t);
        }
        m_now = t;
        if (Resolve(t, p))
            return true;
        Reject(ev);
    }
    return false;
}

int RoofSkeleton::Solve(int limit) {
    int steps = 0;
    while (steps < limit && Eliminate())
        ++steps;
    return steps;
}

int RoofSkeleton::OpenSlopeCount() const {
    int n = 0;
    for (int i = 0; i < slopes.Count(); ++i)
        if (slopes[i].live && slopes[i].end < 0)
            ++n;
    return n;
}

void RoofSkeleton::NumberPoints(Points<double>& table) {
    for (int i = 0; i < pnts.Count(); ++i)
        if (pnts[i].index < 0)
            pnts[i].index = table.AddPoint(pnts[i].pos, pnts.Count());
}
