// Curve groups: the curve ends meeting at each junction in anticlockwise
// order, and the end the outline leaves from.

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/ArrayHelpers.h"
#include "foundation/Sort.h"
#include "geometry/loops/CurGroup.h"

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

void CurGroup::sortSEGnormsACW() {
    DynamicArray<Norm> P, lost;
    DynamicArray<st_CURPNT> order;
    DynamicArray<int> cluster;
    DynamicArray<uint8_t> inCluster;
    // Every end's direction, found once: each is read at every junction of
    // the ends that meet it.
    DynamicArray<Vec2<double>> dirs;
    DynamicArray<UnitDir> units;
    dirs.ReAlloc(2 * ends.Count());
    units.ReAlloc(2 * ends.Count());
    for (int j = 0; j < ends.Count(); ++j)
        for (int e = 0; e < 2; ++e) {
            dirs[2 * j + e] = EndDir(j, e);
            units[2 * j + e] = UnitDir(dirs[2 * j + e]);
        }
    for (int j = 0; j < ends.Count(); ++j) {
        for (int e = 0; e < 2; ++e) {
            // Read whole before the list is written anew below.
            const RunSpan<const st_CURPNT> L = Meets(j, e);
            const int m = L.Count();
            if (m == 0)
                continue;
            const UnitDir& r = units[2 * j + e];
            P.Reset();
            lost.Reset();
            for (int i = 0; i < m; ++i) {
                const st_CURPNT o = L[i];
                const bool ok = o.cur >= 0 && o.cur < ends.Count() && (o.end == 0 || o.end == 1);
                const double a = ok ? AcwAngle(r, units[2 * o.cur + o.end]) : -1;
                // Ends without a direction in the plane go last, whatever
                // angle they would be near.
                (a == -1 ? lost : P).Add(Norm{a == -1 ? 0.0 : a, o}, m + 1);
            }
            P.Add(Norm{0.0, st_CURPNT{j, e}}, m + 1);
            const int n = P.Count();
            SortArray(P.Data(), 0, n - 1);

            // Ends leaving along one tangent (within a degree) are ordered by
            // how their curves bend away from it: clockwise first.
            inCluster.ReAlloc(n);
            for (int k = 0; k < n; ++k)
                inCluster[k] = 0;
            for (int k = 0; k < n; ++k) {
                if (inCluster[k])
                    continue;
                cluster.Reset();
                cluster.Add(k, n);
                for (int l = k + 1; l < n; ++l)
                    if (!inCluster[l] && IsNearAngle(P[k].key, P[l].key))
                        cluster.Add(l, n);
                const int c = cluster.Count();
                if (c < 2)
                    continue;
                for (int q = 0; q < c; ++q)
                    inCluster[cluster[q]] = 1;
                // A cluster across the zero angle starts after its gap.
                for (int q = 1; q < c; ++q)
                    if ((cluster[q - 1] + 1) % n != cluster[q]) {
                        ArrayShiftFnc(cluster.Data(), c, -q);
                        break;
                    }
                DynamicArray<Norm> members;
                for (int q = 0; q < c; ++q) {
                    Norm nm = P[cluster[q]];
                    const st_CGCUR& rec = ends[nm.ce.cur];
                    // A line has no bend: it runs straight on.
                    const Vec2<double> bend = PlaneVec(rec.Bend(nm.ce.end));
                    const Vec2<double> u = Unit2d(bend);
                    nm.key = u.x == 0 && u.y == 0
                                 ? 0.0
                                 : CalcAcwAngleSigned2d(dirs[2 * nm.ce.cur + nm.ce.end], bend);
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
            order.Reset();
            for (int t = 1; t < n; ++t)
                order.Add(P[WrapIndex((long long)d + t, n)].ce, m);
            if (lost.Count() > 1)
                SortArray(lost.Data(), 0, lost.Count() - 1);
            for (const Norm& x : lost)
                order.Add(x.ce, m);
            meets.Assign(2 * j + e, order.Data(), order.Count());
        }
    }
}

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
    // leaving along it walks the outer boundary anticlockwise. Tangents
    // decide, bends break ties within a degree; a line end's tangent is its
    // direction, so lines alone cannot start the walk clockwise.
    const Vec2<double> ref(1, 0);
    auto keys = [&](const st_CURPNT& ce, double& ray, double& bend) {
        const st_CGCUR& r = ends[ce.cur];
        ray = CalcAcwAngle2d(ref, EndDir(ce.cur, ce.end));
        bend = CalcAcwAngle2d(ref, PlaneVec(r.Bend(ce.end)));
        if (ray == -1)
            ray = std::numeric_limits<double>::infinity();
        if (bend == -1)
            bend = ray;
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
        const bool tie = std::abs(cRay - sRay) <= kOneDegree;
        if ((!tie && cRay < sRay) || (tie && cBend < sBend)) {
            start = ce;
            sRay = cRay;
            sBend = cBend;
        }
    }
}
