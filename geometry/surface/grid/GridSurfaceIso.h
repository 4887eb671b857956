/*
 * Blends rows of weighted control points into curves at one fixed parameter, turns positions
 * counted along an oriented edge into the surface's own U or V order, and looks for sharp bends
 * between neighbouring control points. Both callers of CalcIsoCurve pick a parameter from isoU or
 * isoV and must expect null, its answer to any input it cannot evaluate. The conversions share one
 * mirror rule, IsEtpAgainst, so parameters and knot indices turn round together.
 */
#pragma once
// Iso curves of grid surfaces, parameters and knot indices measured along an
// edge, and sharp bends of the net; included only by GridSurface.cpp.

#include <algorithm>
#include <cmath>

#include "geometry/curve/Basis.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridSurfaceSeg.h"

// At a parameter of full multiplicity the control line of a kinked copy is
// the iso curve; combining the lines across at t gives the same curve
// without building the copy.
template <class T>
BaseSeg<T>* GridSurface<T>::CalcIsoCurve(bool alongU, T t) const {
    const BKnot<T>& K = alongU ? knotV : knotU;
    const int n = alongU ? CountV() : CountU(), m = alongU ? CountU() : CountV(), p = K.p;
    // N holds four basis values, hence degree 3 at most. FindSpan and the reads at span - p + j
    // rely on the knot count matching the n control lines.
    if (p < 0 || p > 3 || K.count != n + p + 1 || n < p + 1 || m < 2)
        return nullptr;
    // Written as a negated range test so that a NaN parameter is turned away too.
    if (!(t >= K.StartT() && t <= K.EndT()))
        return nullptr;
    const int span = K.FindSpan(t);
    T N[4] = {};
    BasisFuns(N, span, t, K);
    ObjectArray<PntPw4<T>> cps;
    cps.Alloc(m);
    for (int i = 0; i < m; ++i) {
        Vec4<T> sum(T(0), T(0), T(0), T(0));
        int whole = -1;
        for (int j = 0; j <= p; ++j) {
            const int k = span - p + j;
            PntPw4<T> q;
            Pw(q, alongU ? GPU{i, k} : GPU{k, i});
            if (N[j] == T(1))
                whole = k;
            sum = sum + q.pw * N[j];
        }
        // A basis value of exactly 1 means the curve passes through this control point, which is
        // taken unblended and skips the weight test below.
        if (whole >= 0) {
            Pw(cps[i], alongU ? GPU{i, whole} : GPU{whole, i});
            continue;
        }
        if (!(sum.w > T(0)) || !std::isfinite(sum.w))
            return nullptr;  // a zero weight sum has no point
        cps[i].pw = sum;
    }
    // The control line of the kinked copy sits at the first knot not below t.
    int at = 0;
    while (at < K.count && K[at] < t)
        ++at;
    int mult = 0;
    for (int i = 0; i < K.count; ++i)
        mult += K[i] == t;
    // Raising t to multiplicity p + 1 adds the missing knots and as many control lines. With p =
    // 3, n = 6 and knots 0 0 0 0 1 2 3 3 3 3, t = 1 gives at = 4 of 9 lines; t = 3 gives at = 6 of
    // 6, so the clamp picks the last line, 5.
    const int copyCount = n + std::max(0, p + 1 - mult);
    return CreateSegFnc(cps, alongU ? knotU : knotV, std::min(at, copyCount - 1),
                        alongU ? kGridSegRowU : kGridSegColV);
}

// The iso list is copied: the surface's own may change under the caller.
template <class T>
void GridSurface<T>::AddIsoCurves(Container<Seg>& out, bool alongU) const {
    const KnotIso<T> ts = alongU ? isoV : isoU;
    const bool closed = alongU ? IsClosedV() : IsClosedU();
    // On a closed surface the last parameter would give the first curve again.
    const int n = closed && ts.Count() > 0 ? ts.Count() - 1 : ts.Count();
    for (int i = 0; i < n; ++i)
        if (Seg* c = CalcIsoCurve(alongU, ts[i]))
            out.Add(c, n);
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcIsoSeg(int e, int i, e_FwdRev d) const {
    if (e < 0 || e > 3)
        return nullptr;
    // Edges 0 and 2 cross U iso lines (curves along V), 1 and 3 V iso lines.
    const bool alongU = (e & 1) != 0;
    const KnotIso<T>& iso = alongU ? isoV : isoU;
    const int n = iso.Count();
    if (n < 1)
        return nullptr;
    const int along = alongU ? CountV() : CountU();
    // Edges 2 and 3 count against the rising parameter: with along = 5, point 1 of edge 2 is index
    // 3.
    const int k = e < 2 ? i : along - 1 - i;
    Seg* c = CalcIsoCurve(alongU, iso[WrapIndex((long long)k, n)]);
    const bool fwd = int(d) == 0;
    // The curve comes with its parameter rising; forward keeps that for edges 0 and 3 and turns it
    // for 1 and 2.
    const bool rev = (e == 0 || e == 3) ? !fwd : fwd;
    if (c && rev)
        c->Reverse();
    return c;
}

template <class T>
static bool IsEtpAgainst(const SurfEtp& etp, int orient) {
    // Two reversals cancel: edge 2 with an orientation unlike the surface's needs no mirroring.
    return (WrapIndex(etp.edge, 4) > 1) != (etp.orient != orient);
}

template <class T>
e_UV GridSurface<T>::ConvertEtpToSurT(DynamicArray<T>& out, const SurfEtp& etp, const IntrArr<T>& ts) const {
    const e_UV dir = e_UV(WrapIndex(etp.edge, 2));
    const BKnot<T>& K = dir == e_UV_U ? knotU : knotV;
    const int n = ts.Count();
    out.ReAlloc(n);
    const bool mirror = IsEtpAgainst<T>(etp, Orient()) && K.IsValidKnot();
    // In a domain 2 to 6, parameter 3 mirrors to 5. Mirroring reverses the order, so the list is
    // sorted afterwards.
    for (int i = 0; i < n; ++i)
        out[i] = mirror ? K.EndT() - (ts[i] - K.StartT()) : ts[i];
    if (n > 1)
        std::sort(out.data, out.data + n);
    return dir;
}

template <class T>
e_UV GridSurface<T>::ConvertEtpToSurT(DynamicArray<T>& out, const SurfEtp& etp,
                                      const DynamicArray<T>& ts) const {
    return ConvertEtpToSurT(out, etp, IntrArr<T>(ts, Interval(0, ts.Count())));
}

template <class T>
e_UV GridSurface<T>::ConvertEtpToSurKnotI(DynamicArray<int>& out, const SurfEtp& etp,
                                          const IntrArr<int>& ks) const {
    const e_UV dir = e_UV(WrapIndex(etp.edge, 2));
    const int m = (dir == e_UV_U ? knotU : knotV).Count();
    const int n = ks.Count();
    out.ReAlloc(n);
    const bool mirror = IsEtpAgainst<T>(etp, Orient());
    // With a Count() of 10, index 4 mirrors to 5.
    for (int i = 0; i < n; ++i)
        out[i] = mirror ? m - 1 - ks[i] : ks[i];
    if (n > 1)
        std::sort(out.data, out.data + n);
    return dir;
}

template <class T>
bool GridSurface<T>::CalcCpMaxAngleIsoI(DynamicArray<int>& out, const SurfEtp& etp, T limit) const {
    const int e = WrapIndex(etp.edge, 4);
    const int along = (e & 1) ? CountV() : CountU(), across = (e & 1) ? CountU() : CountV();
    const int last = EdgClosedU(e_AcwEdg4(e)) ? ((e & 1) ? TpCountV() : TpCountU()) : along - 2;
    if (last < 1 || across < 1 || along < 2)
        return false;
    const auto differ = [](const Vec3<T>& a, const Vec3<T>& b) {
        return std::abs(a.x - b.x) >= T(1e-10) || std::abs(a.y - b.y) >= T(1e-10) ||
               std::abs(a.z - b.z) >= T(1e-10);
    };
    // Coincident points give a zero vector; the test below skips both angles touching such a leg,
    // so none is measured from a missing direction.
    const auto unit = [&](const Vec3<T>& a, const Vec3<T>& b) {
        return differ(a, b) ? (b - a).Normalized() : Vec3<T>();
    };
    // Only the orientation matters here, as EdgUvPC already counts along the edge.
    const bool against = etp.orient != Orient();
    bool found = false;
    for (int r = 0; r < across; ++r) {
        Vec3<T> p0 = EdgUvPC(e_AcwEdg4(e), 0, r).CalcCp(), p1 = EdgUvPC(e_AcwEdg4(e), 1, r).CalcCp();
        Vec3<T> d0 = unit(p0, p1);
        for (int t = 1; t <= last; ++t) {
            const Vec3<T> p2 = EdgUvPC(e_AcwEdg4(e), (t + 1) % along, r).CalcCp();
            const Vec3<T> d1 = unit(p1, p2);
            if (differ(p0, p1) && differ(p1, p2) && std::acos(Vec3<T>::AngleCos(d0, d1)) > limit) {
                // Several rows may bend at one index, which is listed once. With along = 5 and
                // opposite orientation, t = 1 is reported as 3. Entries already in out are kept.
                out.AddUnique(against ? along - 1 - t : t, 4);
                found = true;
            }
            p0 = p1;
            p1 = p2;
            d0 = d1;
        }
    }
    return found;
}
