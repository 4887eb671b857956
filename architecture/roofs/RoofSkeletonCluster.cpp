// One event point of the roof skeleton: everything of the wavefront that
// meets at a place at one time becomes one skeleton point. Corners there end
// their slopes; runs of corners joined by edges of no length become one
// corner; an edge passing through is split there. The edges that leave the
// point are then paired anew by angle, each leaving edge with the next
// arriving one anticlockwise, since the inside between them is what is left
// of the region. A new corner whose two edges lie on each other (parallel
// eaves met side by side) runs along them to the nearer far end: a level
// ridge.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "architecture/roofs/RoofSkeleton.h"

namespace roof_skel_cluster {

// Directions within this angle (radians) are one direction.
constexpr double kTieAngle = 1e-9;

inline double AngleOf(const Vec2<double>& d) {
    double a = std::atan2(d.y, d.x);
    if (a < 0)
        a += 2 * std::numbers::pi;
    // Just below a full turn is the same as 0.
    if (a > 2 * std::numbers::pi - kTieAngle)
        a -= 2 * std::numbers::pi;
    return a;
}

struct Dir {
    double angle;
    bool leaving;  // the edge leaves the point; else the arriving edge's way back
    int corner;
};

inline bool Has(const DynamicArray<int>& list, int v) {
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == v)
            return true;
    return false;
}

}  // namespace roof_skel_cluster

bool RoofSkeleton::Resolve(double t, const Vec2<double>& p) {
    DynamicArray<Vec2<double>> pending;
    const bool changed = ResolveOne(t, p, pending);
    // Ridges run on to further points; each consumes an edge, so the guard
    // only bounds a damaged state.
    const int guard = 4 * m_edg.Count() + 64;
    for (int k = 0; pending.Count() > 0 && k < guard; ++k) {
        const Vec2<double> q = pending.Last();
        pending.count--;
        ResolveOne(t, q, pending);
    }
    return changed;
}

bool RoofSkeleton::ResolveOne(double t, const Vec2<double>& X, DynamicArray<Vec2<double>>& pending) {
    using namespace roof_skel_cluster;
    const double tol = m_tol;

    // The corners within the tolerance, and the edges passing through (an
    // edge whose end comes within it brings that corner in).
    DynamicArray<int> S;
    for (int v = 0; v < m_vtx.Count(); ++v)
        if (m_vtx[v].alive && (Pos(v, t) - X).Length() <= tol)
            S.Add(v, 8);
    // Two corners of a triangle meeting: the triangle shrinks to one point,
    // so its third corner is there too (wherever its fast motion put it).
    for (int i = 0, n0 = S.Count(); i < n0; ++i) {
        const int v = S[i], nx = m_edg[m_vtx[v].out].b, nn = m_edg[m_vtx[nx].out].b;
        if (m_edg[m_vtx[nn].out].b == v && Has(S, nx) && !Has(S, nn))
            S.Add(nn, 8);
    }
    DynamicArray<int> P;
    for (bool grown = true; grown;) {
        grown = false;
        P.Reset();
        for (int e = 0; e < m_edg.Count() && !grown; ++e) {
            const Edg& E = m_edg[e];
            if (!E.alive || Has(S, E.a) || Has(S, E.b))
                continue;
            const Run& R = m_runs[E.run];
            const Vec2<double> a = Pos(E.a, t), b = Pos(E.b, t), rel = X - a;
            if (std::abs(rel.Dot(R.n)) > tol)
                continue;
            const double s = rel.Dot(R.d), len = (b - a).Dot(R.d);
            if (s < -tol || s > len + tol)
                continue;
            if (s <= tol || s >= len - tol) {
                S.Add(s <= tol ? E.a : E.b, 8);
                grown = true;
                continue;
            }
            P.Add(e, 8);
        }
    }
    if (S.Count() + P.Count() < 2)
        return false;

    // Corners: each run of corners joined by edges of no length is one
    // corner from the first one's arriving edge to the last one's leaving
    // edge; a loop lying wholly at the point vanishes.
    DynamicArray<Corner> corners;
    DynamicArray<int> absorbed;
    DynamicArray<char> seen;
    seen.ReAllocMem(S.Count());
    for (int i = 0; i < S.Count(); ++i)
        seen.Add(0, S.Count());
    auto seenAt = [&](int v) -> char& {
        for (int i = 0; i < S.Count(); ++i)
            if (S[i] == v)
                return seen[i];
        return seen[0];  // not reached: v is in S
    };
    for (int i = 0; i < S.Count(); ++i) {
        const int v = S[i];
        if (Has(S, m_edg[m_vtx[v].in].a))
            continue;
        int c = v;
        seen[i] = 1;
        for (int nx = m_edg[m_vtx[c].out].b; Has(S, nx); nx = m_edg[m_vtx[c].out].b) {
            absorbed.Add(m_vtx[c].out, 8);
            c = nx;
            seenAt(c) = 1;
        }
        Corner k;
        k.in.edge = m_vtx[v].in;
        k.out.edge = m_vtx[c].out;
        corners.Add(k, 8);
    }
    bool vanished = false;
    for (int i = 0; i < S.Count(); ++i) {
        if (seen[i])
            continue;
        vanished = true;
        int c = S[i];
        for (int k = 0; k <= S.Count(); ++k) {
            seenAt(c) = 1;
            absorbed.Add(m_vtx[c].out, 8);
            c = m_edg[m_vtx[c].out].b;
            if (c == S[i])
                break;
        }
    }
    for (int i = 0; i < P.Count(); ++i) {
        Corner k;
        k.in.edge = P[i];
        k.out.edge = P[i];
        k.out.second = true;
        k.split = true;
        corners.Add(k, 8);
    }

    // Pairing: leaving edges and the arriving edges' ways back sorted by
    // angle (a leaving edge first on a tie, so that edges lying on each
    // other pair with no angle between them); each leaving edge takes the
    // arriving edge after it. partner[i]: the corner whose arriving edge
    // follows corner i's leaving edge.
    const int m = corners.Count();
    DynamicArray<int> partner;
    partner.ReAllocMem(m);
    for (int i = 0; i < m; ++i)
        partner.Add(i, m);
    if (m >= 2) {
        DynamicArray<Dir> dirs;
        dirs.ReAllocMem(2 * m);
        for (int i = 0; i < m; ++i) {
            dirs.Add(Dir{AngleOf(m_runs[m_edg[corners[i].out.edge].run].d), true, i}, 2 * m);
            dirs.Add(Dir{AngleOf(-m_runs[m_edg[corners[i].in.edge].run].d), false, i}, 2 * m);
        }
        std::sort(dirs.begin(), dirs.end(), [](const Dir& a, const Dir& b) {
            if (std::abs(a.angle - b.angle) > kTieAngle)
                return a.angle < b.angle;
            if (a.leaving != b.leaving)
                return a.leaving;
            return a.corner < b.corner;
        });
        bool alternate = true;
        for (int k = 0; k < 2 * m && alternate; ++k)
            if (dirs[k].leaving == dirs[(k + 1) % (2 * m)].leaving)
                alternate = false;
        if (alternate)
            for (int k = 0; k < 2 * m; ++k)
                if (dirs[k].leaving)
                    partner[dirs[k].corner] = dirs[(k + 1) % (2 * m)].corner;
    }
    bool same = absorbed.Count() == 0 && !vanished;
    for (int i = 0; i < m && same; ++i)
        if (partner[i] != i)
            same = false;
    if (same)
        return false;  // a touch that changes nothing

    // The point; the corners there end; edges of no length go.
    const int node = PointAt(X, t);
    for (int i = 0; i < S.Count(); ++i)
        KillVertex(S[i], node);
    for (int i = 0; i < absorbed.Count(); ++i)
        KillEdge(absorbed[i]);
    // Split edges whose halves part get a second half.
    for (int i = 0; i < m; ++i) {
        if (!corners[i].split || partner[i] == i)
            continue;
        const int e = corners[i].in.edge;
        const int e2 = NewEdge(m_edg[e].run, -1, m_edg[e].b);
        m_vtx[m_edg[e2].b].in = e2;
        ++m_edg[e2].stamp;
        corners[i].out.edge = e2;
        corners[i].out.second = false;
    }
    // The new corners.
    DynamicArray<int> made;
    for (int i = 0; i < m; ++i) {
        if (corners[i].split && partner[i] == i)
            continue;  // the edge passes straight on
        const int in = corners[partner[i]].in.edge;
        const int out = corners[i].out.edge;
        if (in == out) {
            // One edge from the point back to it: a loop of no length.
            KillEdge(in);
            continue;
        }
        made.Add(NewVertex(X, t, in, out), 8);
    }
    DynamicArray<int> thin;
    for (int i = 0; i < made.Count(); ++i) {
        const int v = made[i];
        if (IsThin(v, t, X)) {
            thin.Add(v, 4);
            continue;
        }
        const Vtx& V = m_vtx[v];
        m_vtx[v].slope = AddSlope(node, RunFace(V.in), RunFace(V.out), X, Unit(V.w), 0);
        AllocHits(v);
        PushHit(v);
    }
    for (int i = 0; i < made.Count(); ++i) {
        PushEdge(m_vtx[made[i]].in);
        PushEdge(m_vtx[made[i]].out);
    }
    for (int i = 0; i < thin.Count(); ++i)
        Zip(thin[i], t, X, pending);
    return true;
}

bool RoofSkeleton::IsThin(int v, double t, const Vec2<double>& p) const {
    using namespace roof_skel_cluster;
    const Vtx& V = m_vtx[v];
    // A loop of two corners has no area whatever its edges' angle: both
    // edges join the same two points.
    if (m_edg[V.in].a == m_edg[V.out].b)
        return true;
    const Vec2<double>& d1 = m_runs[m_edg[V.in].run].d;
    const Vec2<double>& d2 = m_runs[m_edg[V.out].run].d;
    // The inside's angle: from the leaving edge anticlockwise to the way back
    // along the arriving one.
    const Vec2<double> back = -d1;
    const double theta = AngleOf(Vec2<double>(d2.Dot(back), d2.Cross(back)));
    if (theta <= kTieAngle)
        return true;
    if (theta >= std::numbers::pi / 2)
        return false;
    const double du = (Pos(m_edg[V.in].a, t) - p).Length();
    const double dw = (Pos(m_edg[V.out].b, t) - p).Length();
    return std::sin(theta) * std::min(du, dw) <= m_tol;
}

void RoofSkeleton::Zip(int v, double t, const Vec2<double>& p, DynamicArray<Vec2<double>>& pending) {
    Vtx& V = m_vtx[v];
    const Vec2<double> pu = Pos(m_edg[V.in].a, t), pw = Pos(m_edg[V.out].b, t);
    const Vec2<double> q = (pu - p).Length() <= (pw - p).Length() ? pu : pw;
    const int from = PointAt(p, t), to = PointAt(q, t);
    if (from != to) {
        // Seen from p towards q the arriving edge's face is on the left.
        const int s = AddSlope(from, RunFace(V.in), RunFace(V.out), p, Unit(q - p), 2);
        CloseSlope(s, to);
    }
    // The corner waits at the far end, where the next resolve takes it in.
    V.p0 = q;
    V.t0 = t;
    V.w = Vec2<double>();
    pending.Add(q, 8);
}
