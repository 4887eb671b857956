// Curve groups: the curve ends meeting at each junction in anticlockwise
// order, and the end the outline leaves from.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/ArrayHelpers.h"
#include "foundation/Sort.h"
#include "geometry/loops/CurGroup.h"
#include "foundation/system/ThreadScratch.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneDegree = 0.017453292519943295;

// Unit length, or (0, 0) for a vector without direction.
Vec2<double> Unit2d(const Vec2<double>& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(l > 1e-10) || !std::isfinite(l))
        return Vec2<double>(0, 0);
    return Vec2<double>(v.x / l, v.y / l);
}

// Equal within one degree on the circle, either way round.
bool IsNearAngle(double a, double b) {
    return Val<double>(a).IsEqualThreshLoop(Val<double>(b), kTwoPi, kOneDegree) ||
           Val<double>(b).IsEqualThreshLoop(Val<double>(a), kTwoPi, kOneDegree);
}

// A curve end with its sort key. Equal keys are ordered by curve and end,
// so the order around a junction never depends on the sort's placement of
// ties (two curves folded onto each other, lines leaving along one tangent).
struct Norm {
    double key = 0;
    st_CURPNT ce{-1, 0};

    bool operator<(const Norm& o) const {
        if (key != o.key)
            return key < o.key;
        return ce.cur != o.ce.cur ? ce.cur < o.ce.cur : ce.end < o.ce.end;
    }
    bool operator>(const Norm& o) const { return o < *this; }
};

// A direction made unit once, with its length as the angle reads it: each
// end's direction is read at every junction of the ends that meet it.
struct UnitDir {
    Vec2<double> u;
    double len = 0;

    explicit UnitDir(const Vec2<double>& v) : u(Unit2d(v)), len(std::sqrt(u.x * u.x + u.y * u.y)) {}
    UnitDir() = default;
};

// CalcAcwAngle2d of two directions made unit.
double AcwAngle(const UnitDir& r, const UnitDir& v) {
    const Vec2<double>&a = r.u, &b = v.u;
    const double la = r.len, lb = v.len;
    if (la * lb == 0)
        return -1;
    double q = (a.x * b.x + a.y * b.y) / (la * lb);
    q = q < -1 ? -1 : (q > 1 ? 1 : q);
    const double alpha = std::acos(q);
    return a.x * b.y - a.y * b.x < 0 ? kTwoPi - alpha : alpha;
}

}  // namespace

double CalcAcwAngle2d(const Vec2<double>& r, const Vec2<double>& v) {
    return AcwAngle(UnitDir(r), UnitDir(v));
}

double CalcAcwAngleSigned2d(const Vec2<double>& r, const Vec2<double>& v) {
    const double a = CalcAcwAngle2d(r, v);
    if (a == -1)
        return -1;
    return a > std::numbers::pi ? a - kTwoPi : a;
}

Vec2<double> CurGroup::EndDir(int i, int e) const {
    if (i < 0 || i >= ends.Count() || (e != 0 && e != 1))
        return Vec2<double>(0, 0);
    const Vec2<double> d = Unit2d(PlaneVec(ends[i].Ray(e).d));
    return d.x != 0 || d.y != 0 ? d : Unit2d(PlaneVec(ends[i].Bend(e)));
}

// The working arrays of the sort, made once for every list.
struct CurGroup::SortWork {
    DynamicArray<Norm> P, lost, members;
    DynamicArray<st_CURPNT> order;
    DynamicArray<int> cluster;
    DynamicArray<uint8_t> inCluster;
    // Every end's direction (at 2 i + e), found once: each is read at every
    // junction of the ends that meet it.
    DynamicArray<Vec2<double>> dirs;
    DynamicArray<UnitDir> units;
    // The junction tried last that took the end in, and the end whose list
    // read it last; stamps, so that nothing is cleared between junctions.
    DynamicArray<int> mark, seen;
    DynamicArray<uint8_t> done;
    struct At {
        double angle;
        int code;
    };
    DynamicArray<At> at;
    int stamp = 0;
};

namespace {

bool IsEndOf(const st_CURPNT& o, int n) {
    return o.cur >= 0 && o.cur < n && (o.end == 0 || o.end == 1);
}

}  // namespace

// The meets list of end e of input j ordered by its angle from the end's own
// direction: ties within a degree by the bends, ends without a direction last.
void CurGroup::SortEndMeets(SortWork& w, int j, int e) {
    // Read whole before the list is written anew below.
    const RunSpan<const st_CURPNT> L = Meets(j, e);
    const int m = L.Count();
    const UnitDir& r = w.units[2 * j + e];
    DynamicArray<Norm>& P = w.P;
    P.Reset();
    w.lost.Reset();
    for (int i = 0; i < m; ++i) {
        const st_CURPNT o = L[i];
        const double a = IsEndOf(o, ends.Count()) ? AcwAngle(r, w.units[2 * o.cur + o.end]) : -1;
        // Ends without a direction in the plane go last, whatever
        // angle they would be near.
        (a == -1 ? w.lost : P).Add(Norm{a == -1 ? 0.0 : a, o}, m + 1);
    }
    P.Add(Norm{0.0, st_CURPNT{j, e}}, m + 1);
    const int n = P.Count();
    SortArray(P.Data(), 0, n - 1);

    // Ends leaving along one tangent (within a degree) are ordered by
    // how their curves bend away from it: clockwise first.
    w.inCluster.ReAlloc(n);
    for (int k = 0; k < n; ++k)
        w.inCluster[k] = 0;
    DynamicArray<int>& cluster = w.cluster;
    for (int k = 0; k < n; ++k) {
        if (w.inCluster[k])
            continue;
        cluster.Reset();
        cluster.Add(k, n);
        for (int l = k + 1; l < n; ++l)
            if (!w.inCluster[l] && IsNearAngle(P[k].key, P[l].key))
                cluster.Add(l, n);
        const int c = cluster.Count();
        if (c < 2)
            continue;
        for (int q = 0; q < c; ++q)
            w.inCluster[cluster[q]] = 1;
        // A cluster across the zero angle starts after its gap.
        for (int q = 1; q < c; ++q)
            if ((cluster[q - 1] + 1) % n != cluster[q]) {
                ArrayShiftFnc(cluster.Data(), c, -q);
                break;
            }
        DynamicArray<Norm>& members = w.members;
        members.Reset();
        for (int q = 0; q < c; ++q) {
            Norm nm = P[cluster[q]];
            const st_CGCUR& rec = ends[nm.ce.cur];
            // A line has no bend: it runs straight on.
            const Vec2<double> bend = PlaneVec(rec.Bend(nm.ce.end));
            const Vec2<double> u = Unit2d(bend);
            nm.key =
                u.x == 0 && u.y == 0 ? 0.0 : CalcAcwAngleSigned2d(w.dirs[2 * nm.ce.cur + nm.ce.end], bend);
            members.Add(nm, c);
        }
        SortArray(members.Data(), 0, c - 1);
        for (int q = 0; q < c; ++q)
            P[cluster[q]] = members[q];
    }

    int d = 0;
    for (int k = 0; k < n; ++k)
        if (IsSame(P[k].ce, st_CURPNT{j, e})) {
            d = k;
            break;
        }
    DynamicArray<st_CURPNT>& order = w.order;
    order.Reset();
    for (int t = 1; t < n; ++t)
        order.Add(P[WrapIndex((long long)d + t, n)].ce, m);
    if (w.lost.Count() > 1)
        SortArray(w.lost.Data(), 0, w.lost.Count() - 1);
    for (const Norm& x : w.lost)
        order.Add(x.ce, m);
    meets.Assign(2 * j + e, order.Data(), order.Count());
}

// Where the ends meeting end e of input j all meet each other and no other
// (a clean junction: every member's list holds the others once), each
// leaves in a direction and no two lie within a degree (with a margin far
// above the angles' rounding), every member's sorted list is the members
// after it anticlockwise: the junction is sorted once by plane angle
// instead of once per member. False, changing nothing, for any other.
bool CurGroup::SortJunction(SortWork& w, int j, int e) {
    const int n = ends.Count();
    const int x = 2 * j + e;
    const RunSpan<const st_CURPNT> L = Meets(j, e);
    const int m = L.Count();
    const int st = ++w.stamp;
    w.mark[x] = st;
    for (int i = 0; i < m; ++i) {
        if (!IsEndOf(L[i], n))
            return false;
        const int c = 2 * L[i].cur + L[i].end;
        if (w.mark[c] == st || w.done[c])
            return false;
        w.mark[c] = st;
    }
    for (int i = 0; i < m; ++i) {
        const int y = 2 * L[i].cur + L[i].end;
        const RunSpan<const st_CURPNT> Ly = Meets(L[i].cur, L[i].end);
        if (Ly.Count() != m)
            return false;
        const int ys = ++w.stamp;
        for (int k = 0; k < m; ++k) {
            if (!IsEndOf(Ly[k], n))
                return false;
            const int z = 2 * Ly[k].cur + Ly[k].end;
            if (z == y || w.mark[z] != st || w.seen[z] == ys)
                return false;
            w.seen[z] = ys;
        }
    }
    w.at.ReAlloc(m + 1);
    for (int i = -1; i < m; ++i) {
        const int c = i < 0 ? x : 2 * L[i].cur + L[i].end;
        const UnitDir& u = w.units[c];
        if (!(u.len > 0))
            return false;
        w.at[i + 1] = SortWork::At{std::atan2(u.u.y, u.u.x), c};
    }
    std::sort(w.at.begin(), w.at.end(),
              [](const SortWork::At& a, const SortWork::At& b) { return a.angle < b.angle; });
    constexpr double kApart = kOneDegree + 1e-6;
    const int k = w.at.Count();
    if (!(kTwoPi - (w.at[k - 1].angle - w.at[0].angle) > kApart))
        return false;
    for (int i = 1; i < k; ++i)
        if (!(w.at[i].angle - w.at[i - 1].angle > kApart))
            return false;
    DynamicArray<st_CURPNT>& order = w.order;
    for (int s = 0; s < k; ++s) {
        order.ReAlloc(k - 1);
        for (int t = 1; t < k; ++t) {
            const int c = w.at[(s + t) % k].code;
            order[t - 1] = st_CURPNT{c >> 1, c & 1};
        }
        const int c = w.at[s].code;
        meets.Assign(c, order.Data(), order.Count());
        w.done[c] = 1;
    }
    return true;
}

void CurGroup::sortSEGnormsACW(bool byJunction) {
    // The thread's arrays: a group's directions take some hundred kilobytes,
    // which taken anew every call would fault their pages in again.
    ThreadScratch<SortWork> kept;
    SortWork& w = *kept;
    const int n2 = 2 * ends.Count();
    kept.Keep(n2 <= kThreadKeptItems);
    w.stamp = 0;
    w.dirs.ReAlloc(n2);
    w.units.ReAlloc(n2);
    for (int j = 0; j < ends.Count(); ++j)
        for (int e = 0; e < 2; ++e) {
            w.dirs[2 * j + e] = EndDir(j, e);
            w.units[2 * j + e] = UnitDir(w.dirs[2 * j + e]);
        }
    if (byJunction) {
        w.mark.ReAlloc(n2);
        w.seen.ReAlloc(n2);
        w.done.ReAlloc(n2);
        std::fill(w.mark.begin(), w.mark.end(), 0);
        std::fill(w.seen.begin(), w.seen.end(), 0);
        std::fill(w.done.begin(), w.done.end(), 0);
    }
    for (int j = 0; j < ends.Count(); ++j)
        for (int e = 0; e < 2; ++e) {
            const int m = Meets(j, e).Count();
            // One other end is its own order.
            if (m < 2 || (byJunction && w.done[2 * j + e]))
                continue;
            if (byJunction && SortJunction(w, j, e))
                continue;
            SortEndMeets(w, j, e);
        }
}

namespace {

// The outline's start keys of an end: its tangent's angle from the first
// plane axis (infinite without a direction) and its bend's (the tangent's
// without a bend).
void StartKeys(const Vec2<double>& dir, const Vec2<double>& bend, double& ray, double& bendKey) {
    const Vec2<double> ref(1, 0);
    ray = CalcAcwAngle2d(ref, dir);
    bendKey = CalcAcwAngle2d(ref, bend);
    if (ray == -1)
        ray = std::numeric_limits<double>::infinity();
    if (bendKey == -1)
        bendKey = ray;
}

// Of the ends at the outline's corner, c goes before s: tangents decide,
// bends break ties within a degree.
bool IsBeforeStart(double cRay, double cBend, double sRay, double sBend) {
    const bool tie = std::abs(cRay - sRay) <= kOneDegree;
    return (!tie && cRay < sRay) || (tie && cBend < sBend);
}

// -1 when the ray of plane direction c (of the 3D direction c3) has the
// smaller start key (anticlockwise angle from the first plane axis), 1 when
// s's has, 0 when the directions lie too close (or one has none) to tell
// without the angles. The angle rises with 1 - cos in the upper half and
// with 3 + cos in the lower; a margin far above the angles' rounding keeps
// the answer the angles'.
int RayOrder(const Vec2<double>& c, const Vec3<double>& c3, const Vec2<double>& s, const Vec3<double>& s3) {
    const double lc3 = std::sqrt(c3.x * c3.x + c3.y * c3.y + c3.z * c3.z);
    const double ls3 = std::sqrt(s3.x * s3.x + s3.y * s3.y + s3.z * s3.z);
    const double lc = std::sqrt(c.x * c.x + c.y * c.y), ls = std::sqrt(s.x * s.x + s.y * s.y);
    // Unit2d's limit is 1e-10 of the unit direction; a side coordinate
    // that the unit direction would lose to underflow leaves the half open.
    if (!std::isfinite(lc3) || !std::isfinite(ls3) || !(lc > 1e-9 * lc3) || !(ls > 1e-9 * ls3))
        return 0;
    if ((c.y != 0 && std::abs(c.y) < 1e-280 * lc) || (s.y != 0 && std::abs(s.y) < 1e-280 * ls))
        return 0;
    const double qc = c.x / lc, qs = s.x / ls;
    const double pc = c.y < 0 ? 3 + qc : 1 - qc, ps = s.y < 0 ? 3 + qs : 1 - qs;
    if (!(std::abs(pc - ps) > 1e-9))
        return 0;
    return pc < ps ? -1 : 1;
}

}  // namespace

void CurGroup::findStartSegPnt() {
    const int n = InputCount();
    start = st_CURPNT{-1, 0};
    if (n == 0 || ends.Count() != n)
        return;
    // The end of largest first plane coordinate; ties keep the earlier.
    // The end records' positions serve while they belong to these inputs.
    const bool read = endAt.Count() == 2 * n;
    auto pos = [&](int i, int e) { return read ? endAt[2 * i + e] : EndPos(i, e); };
    st_CURPNT best{0, 0};
    double bx = PlaneVec(pos(0, 0)).x;
    for (int i = 0; i < n; ++i)
        for (int e = 0; e < 2; ++e) {
            const double x = PlaneVec(pos(i, e)).x;
            if (x > bx) {
                bx = x;
                best = st_CURPNT{i, e};
            }
        }
    // Of the ends there, the first anticlockwise from the first plane axis:
    // leaving along it walks the outer boundary anticlockwise. A line end's
    // tangent is its direction, so lines alone cannot start the walk
    // clockwise.
    auto keys = [&](const st_CURPNT& ce, double& ray, double& bend) {
        StartKeys(EndDir(ce.cur, ce.end), PlaneVec(ends[ce.cur].Bend(ce.end)), ray, bend);
    };
    start = best;
    double sRay, sBend;
    keys(best, sRay, sBend);
    const RunSpan<const st_CURPNT> L = Meets(best.cur, best.end);
    for (int i = 0; i < L.Count(); ++i) {
        const st_CURPNT ce = L[i];
        if (ce.cur < 0 || ce.cur >= n || (ce.end != 0 && ce.end != 1))
            continue;
        double cRay, cBend;
        keys(ce, cRay, cBend);
        if (IsBeforeStart(cRay, cBend, sRay, sBend)) {
            start = ce;
            sRay = cRay;
            sBend = cBend;
        }
    }
}

st_CURPNT CurGroup::LoneStart(e_PAxis ax, const Vec3<double>* corner, int m) {
    auto plane = [ax](const Vec3<double>& v) { return PlaneVec(ax, v); };
    // Segment k runs from corner k to corner k + 1; the corners in the order
    // the end records list them (start, end of each segment).
    // The records list corner 0 first and corner j > 0 first as the end of
    // segment j - 1: the first corner of largest coordinate names the best.
    int at = 0;
    double bx = plane(corner[0]).x;
    for (int j = 1; j < m; ++j)
        if (const double x = plane(corner[j]).x; x > bx) {
            bx = x;
            at = j;
        }
    const st_CURPNT best = at == 0 ? st_CURPNT{0, 0} : st_CURPNT{at - 1, 1};
    // A line's end record: the ray into the line, no bend.
    auto keys = [&](const st_CURPNT& ce, double& ray, double& bend) {
        const Vec3<double>& a = corner[ce.end == 0 ? ce.cur : (ce.cur + 1) % m];
        const Vec3<double>& b = corner[ce.end == 0 ? (ce.cur + 1) % m : ce.cur];
        Vec3<double> d;
        d.AllocNorm(a, b);
        StartKeys(Unit2d(plane(d)), Vec2<double>(0, 0), ray, bend);
    };
    // The one end meeting the best: the neighbouring segment's.
    const st_CURPNT other =
        best.end == 0 ? st_CURPNT{(best.cur + m - 1) % m, 1} : st_CURPNT{(best.cur + 1) % m, 0};
    // A line's bend key is its ray's, so the order is the rays' angles'
    // alone: read from the directions where they are clearly apart.
    auto dir = [&](const st_CURPNT& ce) {
        const Vec3<double>& a = corner[ce.end == 0 ? ce.cur : (ce.cur + 1) % m];
        const Vec3<double>& b = corner[ce.end == 0 ? (ce.cur + 1) % m : ce.cur];
        return b - a;
    };
    const int order = RayOrder(plane(dir(other)), dir(other), plane(dir(best)), dir(best));
    if (order != 0)
        return order < 0 ? other : best;
    double sRay, sBend, cRay, cBend;
    keys(best, sRay, sBend);
    keys(other, cRay, cBend);
    return IsBeforeStart(cRay, cBend, sRay, sBend) ? other : best;
}
