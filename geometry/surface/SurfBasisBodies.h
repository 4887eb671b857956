#pragma once
// Bodies of the surface evaluation records; included only by SurfBasis.cpp
// (tests and surfaces include SurfBasis.h).

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfDerivsBodies.h"

template <class T>
bool SurfN<T>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        nU.p = nV.p = -1;
        return false;
    }
    nU.Alloc(ku, u, ku.IsClosedKnot());
    nV.Alloc(kv, v, kv.IsClosedKnot());
    return true;
}

// Rows outer, columns inner: each row's run of q + 1 items is contiguous.
template <class T>
bool SurfN<T>::CalcPnt(Vec3<T>& out, const ObjectGrid<PntPos<T>>& net) const {
    out = Vec3<T>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const int p = nU.p, q = nV.p, fu = nU.k - p, fv = nV.k - q;
    Vec3<T> s;
    for (int i = 0; i <= p; ++i) {
        const PntPos<T>* row = net.rows[fu + i] + fv;
        Vec3<T> r;
        for (int j = 0; j <= q; ++j)
            r += row[j].pos * nV.N.items[j];
        s += r * nU.N.items[i];
    }
    if (!surfderivs_detail::IsFiniteV3<T>(s))
        return false;
    out = s;
    return true;
}

template <class T>
bool SurfN<T>::CalcPnt(Vec3<T>& out, const ObjectGrid<PntPw4<T>>& net) const {
    out = Vec3<T>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const int p = nU.p, q = nV.p, fu = nU.k - p, fv = nV.k - q;
    Vec4<T> s;
    for (int i = 0; i <= p; ++i) {
        const PntPw4<T>* row = net.rows[fu + i] + fv;
        Vec4<T> r;
        for (int j = 0; j <= q; ++j)
            r += row[j].pw * nV.N.items[j];
        s += r * nU.N.items[i];
    }
    if (!(std::abs(s.w) > T(0)))
        return false;
    const Vec3<T> c = Vec3<T>(s.x, s.y, s.z) / s.w;
    if (!surfderivs_detail::IsFiniteV3<T>(c))
        return false;
    out = c;
    return true;
}

// New positions are formed first and written only when all are finite, so
// a failed move leaves the net as it was.
template <class T>
template <class CP>
double SurfN<T>::CalcReposFP(ObjectGrid<CP>& net, const Vec3<T>& target) const {
    Vec3<T> S;
    if (!CalcPnt(S, net))
        return kSurfReposFailed;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    if (!std::isfinite(dist))
        return kSurfReposFailed;
    if (dist < T(1e-10))
        return 0.0;
    const Vec3<T> dir = D / dist;
    const int p = nU.p, q = nV.p, fu = nU.k - p, fv = nV.k - q;
    T sum = T(0);
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const T b = nU.N.items[i] * nV.N.items[j];
            sum += b * b;
        }
    if (!(sum > T(0)))
        return kSurfReposFailed;
    Vec3<T> moved[4][4];
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const T a = nU.N.items[i] * nV.N.items[j] * dist / sum;
            Vec3<T> c;
            net.rows[fu + i][fv + j].CalcCp(c);
            moved[i][j] = c + dir * a;
            if (!surfderivs_detail::IsFiniteV3<T>(moved[i][j]))
                return kSurfReposFailed;
        }
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j)
            net.rows[fu + i][fv + j].ChangeCpNoPnt(moved[i][j]);
    return double(dist);
}

// The local index wraps by the count of distinct control points, so in a
// closed direction a twin below the span is found too.
template <class T>
template <class CP>
double SurfN<T>::CalcReposIsoPnt(ObjectGrid<CP>& net, const Vec3<T>& target, const GPU& idx) const {
    if (idx.u < 0 || idx.v < 0 || idx.u >= net.nu || idx.v >= net.nv || nU.n <= 0 || nV.n <= 0)
        return kSurfReposFailed;
    const int iu = WrapIndex((long long)idx.u - nU.k + nU.p, nU.n);
    const int iv = WrapIndex((long long)idx.v - nV.k + nV.p, nV.n);
    if (iu > nU.p || iv > nV.p)
        return kSurfReposFailed;
    Vec3<T> S;
    if (!CalcPnt(S, net))
        return kSurfReposFailed;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    const T b = nU.N.items[iu] * nV.N.items[iv];
    if (!std::isfinite(dist) || !(std::abs(b) > T(0)))
        return kSurfReposFailed;
    const Vec3<T> dir = dist > T(0) ? D / dist : Vec3<T>();
    CP& cp = net.rows[idx.u][idx.v];
    Vec3<T> c;
    cp.CalcCp(c);
    const Vec3<T> moved = c + dir * (dist / b);
    if (!surfderivs_detail::IsFiniteV3<T>(moved))
        return kSurfReposFailed;
    cp.ChangeCpNoPnt(moved);
    return double(dist);
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        dU.p = dV.p = -1;
        return false;
    }
    dU.Alloc(ku, u);
    dV.Alloc(kv, v);
    return true;
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::CalcDerivP(StaticGrid<V, K, K>& out, const ObjectGrid<PntPos<T>>& net) const {
    out = StaticGrid<V, K, K>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const int p = dU.p, q = dV.p;
    const int ku = K - 1 < p ? K - 1 : p;
    const int lv = K - 1 < q ? K - 1 : q;
    for (int k = 0; k <= ku; ++k) {
        V temp[4] = {};
        for (int r = 0; r <= p; ++r) {
            const PntPos<T>* row = net.rows[dU.first + r] + dV.first;
            const T b = dU.ders[k].items[r];
            for (int s = 0; s <= q; ++s)
                temp[s] += row[s].pos * b;
        }
        for (int l = 0; l <= lv; ++l) {
            V sum;
            for (int s = 0; s <= q; ++s)
                sum += temp[s] * dV.ders[l].items[s];
            if (!surfderivs_detail::IsFiniteV3<T>(sum)) {
                out = StaticGrid<V, K, K>();
                return false;
            }
            out[k][l] = sum;
        }
    }
    return true;
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::CalcDerivPw(StaticGrid<V, K, K>& out, const ObjectGrid<PntPw4<T>>& net) const {
    out = StaticGrid<V, K, K>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const int p = dU.p, q = dV.p;
    const int ku = K - 1 < p ? K - 1 : p;
    const int lv = K - 1 < q ? K - 1 : q;
    V A[K][K] = {};
    T w[K][K] = {};
    for (int k = 0; k <= ku; ++k) {
        Vec4<T> temp[4] = {};
        for (int r = 0; r <= p; ++r) {
            const PntPw4<T>* row = net.rows[dU.first + r] + dV.first;
            const T b = dU.ders[k].items[r];
            for (int s = 0; s <= q; ++s)
                temp[s] += row[s].pw * b;
        }
        for (int l = 0; l <= lv && k + l <= K - 1; ++l) {
            Vec4<T> sum;
            for (int s = 0; s <= q; ++s)
                sum += temp[s] * dV.ders[l].items[s];
            A[k][l] = V(sum.x, sum.y, sum.z);
            w[k][l] = sum.w;
        }
    }
    return surfderivs_detail::RatDerivs<T>(A, w, K - 1, out.item);
}
