#include "architecture/walls/ChainMerge.h"

#include <cmath>
#include <vector>

namespace chain_merge {

namespace {

// The turn at b between a -> b and b -> c, seen along up (0 for a piece of
// no length).
double TurnAt(const V3& a, const V3& b, const V3& c, const V3& up) {
    V3 d0 = b - a, d1 = c - b;
    d0 -= up * d0.Dot(up);
    d1 -= up * d1.Dot(up);
    const double l0 = d0.Length(), l1 = d1.Length();
    if (!(l0 > 0) || !(l1 > 0))
        return 0;
    const double s = d0.Cross(d1).Dot(up) / (l0 * l1), c2 = d0.Dot(d1) / (l0 * l1);
    return std::abs(std::atan2(s, c2));
}

// One pass over an open chain; whether it changed anything.
bool MergePass(std::vector<V3>& p, const V3& up, double minPiece, double tol) {
    bool changed = false;
    std::vector<V3> q;
    for (const V3& v : p)
        if (q.empty() || !(q.back().Dist(v) <= tol))
            q.push_back(v);
        else
            changed = true;
    // The shortest piece below minPiece goes first: merging it may lengthen
    // its neighbours.
    for (;;) {
        size_t at = q.size();
        double best = minPiece;
        for (size_t k = 0; k + 1 < q.size(); ++k) {
            const double l = q[k].Dist(q[k + 1]);
            if (l < best) {
                best = l;
                at = k;
            }
        }
        if (at == q.size() || q.size() <= 2)
            break;
        if (at == 0)
            q.erase(q.begin() + 1);
        else if (at + 2 == q.size())
            q.erase(q.begin() + long(at));
        else {
            q[at] = (q[at] + q[at + 1]) * 0.5;
            q.erase(q.begin() + long(at) + 1);
        }
        changed = true;
    }
    for (size_t k = 1; k + 1 < q.size();)
        if (TurnAt(q[k - 1], q[k], q[k + 1], up) < kStraightTurn) {
            q.erase(q.begin() + long(k));
            changed = true;
        } else {
            ++k;
        }
    p.swap(q);
    return changed;
}

}  // namespace

bool MergeTinyPieces(V3Arr& pts, const V3& up, double minPiece, double tol) {
    const int n = pts.Count();
    if (n < 3)
        return false;
    V3 k = up;
    k.Normalize();
    const bool closed = pts[0] == pts[n - 1];
    std::vector<V3> p;
    for (int i = 0; i < (closed ? n - 1 : n); ++i)
        p.push_back(pts[i]);
    bool changed = false;
    while (MergePass(p, k, minPiece, tol))
        changed = true;
    if (closed) {
        // The seam of a ring is no end: its piece and its turn merge as any.
        if (p.size() >= 3 && p.back().Dist(p[0]) < minPiece) {
            p.back() = (p.back() + p[0]) * 0.5;
            p.erase(p.begin());
            changed = true;
        }
        if (p.size() >= 3 && TurnAt(p.back(), p[0], p[1], k) < kStraightTurn) {
            p.erase(p.begin());
            changed = true;
        }
        if (p.size() < 3)
            return false;
        p.push_back(p[0]);
    }
    if (!changed)
        return false;
    pts.Reset();
    for (const V3& v : p)
        pts.Add(v, 8);
    return true;
}

}  // namespace chain_merge
