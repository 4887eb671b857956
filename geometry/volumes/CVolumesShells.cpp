// Volume set booleans, after the weld: shells that only touch (two boxes
// along an edge or at a corner) parted again, each with points of its own
// there, so that no edge carries four faces.

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/ArrayHelpers.h"
#include "geometry/mesh/pol/PolsReadAhead.h"
#include "geometry/volumes/CVolumesWeld.h"

namespace {

using ShellV = Vec3<double>;

// Twice the face's area along its normal (Newell's sum).
ShellV ShellNormal(const Pol& f) {
    ShellV n;
    const int m = f.Count();
    for (int k = 0; k < m; ++k)
        n = n + f.CornerPos(k).Cross(f.CornerPos(k + 1 < m ? k + 1 : 0));
    return n;
}

struct ShellGroups {
    std::vector<int> up;
    explicit ShellGroups(size_t n) : up(n) { std::iota(up.begin(), up.end(), 0); }
    int Root(int i) {
        while (up[size_t(i)] != i)
            i = up[size_t(i)] = up[size_t(up[size_t(i)])];
        return i;
    }
    void Join(int a, int b) { up[size_t(Root(a))] = Root(b); }
};

// Per point, the face edges leaving it: their other end and their face.
struct ShellEdges {
    std::vector<int> first;                // row of point a: first[a] .. first[a + 1]
    std::vector<std::pair<int, int>> out;  // (end, face), a row sorted by end

    void Build(const Polys& r) {
        const int n = r.pnts.Count();
        first.assign(size_t(n) + 1, 0);
        for (int f = 0; f < r.pols.Count(); ++f) {
            PolsReadAhead(r.pols, f);
            const Pol* pol = r.pols[f];
            for (int k = 0; pol && pol->Count() >= 3 && k < pol->Count(); ++k)
                if (const int q = pol->corners[k]; q >= 0 && q < n)
                    ++first[size_t(q) + 1];
        }
        for (int i = 0; i < n; ++i)
            first[size_t(i) + 1] += first[size_t(i)];
        out.assign(size_t(first[size_t(n)]), {-1, -1});
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int f = 0; f < r.pols.Count(); ++f) {
            PolsReadAhead(r.pols, f);
            const Pol* pol = r.pols[f];
            const int m = pol ? pol->Count() : 0;
            for (int k = 0; m >= 3 && k < m; ++k)
                if (const int q = pol->corners[k]; q >= 0 && q < n)
                    out[size_t(fill[size_t(q)]++)] = {pol->corners[WrapIndex(k + 1LL, m)], f};
        }
        for (int a = 0; a < n; ++a)
            std::sort(out.begin() + first[size_t(a)], out.begin() + first[size_t(a) + 1]);
    }
    // The entries of row a that end at b.
    std::pair<int, int> Run(int a, int b) const {
        const auto lo = out.begin() + first[size_t(a)], hi = out.begin() + first[size_t(a) + 1];
        const auto s = std::lower_bound(lo, hi, std::pair<int, int>{b, -1});
        auto e = s;
        while (e != hi && e->first == b)
            ++e;
        return {int(s - out.begin()), int(e - out.begin())};
    }
};

// One face along an edge: what it is joined as, the way it runs the edge
// (+1 from a to b, -1 back) and its angle round it.
struct ShellSide {
    int face, id, way;
    double angle;
};

// The faces along edge ab, four or more, paired round it: a face running
// back from b to a closes a wedge of solid with the next face round that
// runs from a to b. Faces that do not take turns so, or two that lie at one
// angle (faces against each other), are joined all.
void ShellPairRound(ShellGroups& g, const Polys& r, int a, int b, std::vector<ShellSide>& sides) {
    ShellV e = r.pnts.Pos(b) - r.pnts.Pos(a);
    const double el = e.Length();
    bool usable = el > 0;
    if (usable) {
        e = e / el;
        ShellV u = std::fabs(e.x) < 0.9 ? ShellV(1, 0, 0) : ShellV(0, 1, 0);
        u = (u - e * u.Dot(e)).Normalized();
        const ShellV v = e.Cross(u);
        for (ShellSide& s : sides) {
            // Into the face from the edge: across the way it runs, in its
            // plane.
            const ShellV d = ShellNormal(*r.pols[s.face]).Cross(e * double(s.way));
            usable = usable && d.Length() > 0;
            s.angle = std::atan2(d.Dot(v), d.Dot(u));
        }
        std::sort(sides.begin(), sides.end(),
                  [](const ShellSide& x, const ShellSide& y) { return x.angle < y.angle; });
        constexpr double kTwoPi = 6.283185307179586;
        const size_t m = sides.size();
        for (size_t k = 0; k < m && usable; ++k) {
            const ShellSide &s = sides[k], &t = sides[(k + 1) % m];
            const double gap = k + 1 < m ? t.angle - s.angle : t.angle + kTwoPi - s.angle;
            usable = s.way != t.way && gap > 1e-9;
        }
    }
    const size_t m = sides.size();
    for (size_t k = 0; k < m; ++k) {
        if (!usable)
            g.Join(sides[0].id, sides[k].id);
        else if (sides[k].way < 0)
            g.Join(sides[k].id, sides[(k + 1) % m].id);
    }
}

// A face's corner at a point, with the corners before and after it.
struct ShellCorner {
    int face, prev, next;
};

// Scratch of the fan test, kept over the listed points.
struct ShellFan {
    std::vector<int> up;
    std::vector<std::tuple<int, int, int>> ends;  // (other end, corner, way)
    std::vector<ShellSide> sides;
};

// Whether the faces round point p (their corners there, cs[0] .. cs[n - 1])
// fall into more than one group joined by the edges at p, by the rules of
// the whole pass.
bool ShellFanParts(const Polys& r, int p, const ShellCorner* cs, size_t n, ShellFan& w) {
    ShellGroups g(0);
    g.up.swap(w.up);
    g.up.resize(n);
    std::iota(g.up.begin(), g.up.end(), 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (cs[i].face == cs[j].face)
                g.Join(int(i), int(j));
    w.ends.clear();
    for (size_t i = 0; i < n; ++i) {
        w.ends.push_back({cs[i].next, int(i), 1});
        w.ends.push_back({cs[i].prev, int(i), -1});
    }
    std::sort(w.ends.begin(), w.ends.end());
    for (size_t a = 0; a < w.ends.size();) {
        size_t b = a;
        int outs = 0, ins = 0;
        w.sides.clear();
        for (; b < w.ends.size() && std::get<0>(w.ends[b]) == std::get<0>(w.ends[a]); ++b) {
            const int c = std::get<1>(w.ends[b]), way = std::get<2>(w.ends[b]);
            w.sides.push_back({cs[size_t(c)].face, c, way, 0});
            (way > 0 ? outs : ins) += 1;
        }
        const int q = std::get<0>(w.ends[a]);
        a = b;
        if (outs == 0 || ins == 0 || q == p || q < 0 || q >= r.pnts.Count())
            continue;
        if (outs == 1 && ins == 1)
            g.Join(w.sides[0].id, w.sides[1].id);
        else
            ShellPairRound(g, r, p, q, w.sides);
    }
    bool parts = false;
    for (size_t i = 1; i < n && !parts; ++i)
        parts = g.Root(int(i)) != g.Root(0);
    g.up.swap(w.up);
    return parts;
}

// Whether the corners round p (cs[0] .. cs[n - 1]) make one ring by joins
// the full test makes too: from each corner on along the edge it leaves by,
// which exactly one corner leaves by and exactly one comes back along,
// round every corner. False leaves it to the full test.
bool ShellFanOneRing(int p, int np, const ShellCorner* cs, size_t n) {
    if (n > 64)
        return false;
    unsigned long long seen = 0;
    size_t at = 0;
    for (size_t step = 0; step < n; ++step) {
        seen |= 1ULL << at;
        const int q = cs[at].next;
        if (q == p || q < 0 || q >= np)
            return false;
        size_t to = n;
        int outs = 0;
        for (size_t i = 0; i < n; ++i) {
            outs += cs[i].next == q;
            if (cs[i].prev == q) {
                if (to != n)
                    return false;
                to = i;
            }
        }
        if (outs != 1 || to == n)
            return false;
        at = to;
    }
    return seen == (n == 64 ? ~0ULL : (1ULL << n) - 1);
}

}  // namespace

void CvbPartShells(Polys& r, const DynamicArray<int>& at) {
    const int n = r.pnts.Count(), nf = r.pols.Count();
    if (n == 0 || nf == 0 || at.Count() == 0)
        return;
    // Shells meet only at the listed points: where none of them parts its
    // faces, nothing is read further.
    std::vector<int> slot(size_t(n), -1);
    int listed = 0;
    for (int i = 0; i < at.Count(); ++i)
        if (at[i] >= 0 && at[i] < n && slot[size_t(at[i])] < 0)
            slot[size_t(at[i])] = listed++;
    // The corners at the listed points in one block, by point: gathered by
    // one read of the faces (the faces are most of the pass), then put in
    // rows, each in face order.
    std::vector<std::pair<int, ShellCorner>> got;
    std::vector<int> point(size_t(listed), -1);
    for (int f = 0; f < nf; ++f) {
        PolsReadAhead(r.pols, f);
        const Pol* pol = r.pols[f];
        const int m = pol ? pol->Count() : 0;
        for (int k = 0; m >= 3 && k < m; ++k) {
            const int q = pol->corners[k];
            if (q < 0 || q >= n || slot[size_t(q)] < 0)
                continue;
            point[size_t(slot[size_t(q)])] = q;
            got.push_back({slot[size_t(q)], ShellCorner{f, pol->corners[WrapIndex(k - 1LL, m)],
                                                        pol->corners[WrapIndex(k + 1LL, m)]}});
        }
    }
    std::vector<int> first(static_cast<size_t>(listed) + 1, 0);
    for (const auto& g : got)
        ++first[size_t(g.first) + 1];
    for (int i = 0; i < listed; ++i)
        first[size_t(i) + 1] += first[size_t(i)];
    std::vector<ShellCorner> fans(got.size());
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (const auto& g : got)
        fans[size_t(fill[size_t(g.first)]++)] = g.second;
    ShellFan scratch;
    bool parts = false;
    for (int i = 0; i < listed && !parts; ++i) {
        const size_t count = size_t(first[size_t(i) + 1] - first[size_t(i)]);
        const ShellCorner* cs = fans.data() + first[size_t(i)];
        parts = count > 1 && !ShellFanOneRing(point[size_t(i)], n, cs, count) &&
                ShellFanParts(r, point[size_t(i)], cs, count, scratch);
    }
    if (!parts)
        return;
    ShellEdges edges;
    edges.Build(r);
    // Faces joined across their edges: one face each way, or paired round
    // an edge of more.
    ShellGroups g(static_cast<size_t>(nf));
    std::vector<ShellSide> sides;
    for (int a = 0; a < n; ++a)
        for (int i = edges.first[size_t(a)]; i < edges.first[size_t(a) + 1];) {
            const int b = edges.out[size_t(i)].first;
            const auto [s, e] = edges.Run(a, b);
            i = e;
            if (b < 0 || b == a || b >= n)
                continue;
            const auto [bs, be] = edges.Run(b, a);
            if (bs == be)
                continue;  // open within r
            if (e - s == 1 && be - bs == 1) {
                g.Join(edges.out[size_t(s)].second, edges.out[size_t(bs)].second);
                continue;
            }
            if (a > b)
                continue;  // paired from the other end
            sides.clear();
            for (int k = s; k < e; ++k)
                sides.push_back({edges.out[size_t(k)].second, edges.out[size_t(k)].second, 1, 0});
            for (int k = bs; k < be; ++k)
                sides.push_back({edges.out[size_t(k)].second, edges.out[size_t(k)].second, -1, 0});
            ShellPairRound(g, r, a, b, sides);
        }
    // A point the faces of several shells use keeps its index in the first
    // shell met; each other shell takes a point of its own at its place.
    std::vector<int> owner(size_t(n), -1);
    std::map<std::pair<int, int>, int> made;  // (point, shell): its point
    bool any = false;
    for (int f = 0; f < nf; ++f) {
        Pol* pol = r.pols[f];
        if (!pol || pol->Count() < 3)
            continue;
        const int shell = g.Root(f);
        bool changed = false;
        for (int k = 0; k < pol->Count(); ++k) {
            const int p = pol->corners[k];
            if (p < 0 || p >= n)
                continue;
            int& own = owner[size_t(p)];
            if (own < 0)
                own = shell;
            if (own == shell)
                continue;
            const auto [it, fresh] = made.insert({{p, shell}, -1});
            if (fresh)
                it->second = r.pnts.AddPoint(r.pnts.Pos(p), 16);
            pol->corners[k] = it->second;
            changed = true;
        }
        if (changed) {
            pol->Reset2D();
            any = true;
        }
    }
    if (any)
        r.ResetTopo();
}
