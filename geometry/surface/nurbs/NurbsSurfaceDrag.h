#pragma once
// Feet on iso curves of the NURBS surface, control-point and surface drags,
// the one-point refit and the offset copy built from it. Included once, by
// NurbsSurface.cpp.

#include <cmath>
#include <memory>

#include "foundation/ArrayHelpers.h"
#include "geometry/base/IterPnt.h"
#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfIsoFunctors.h"
#include "view/DragIndexes.h"

namespace nsurfdrag_detail {

// Index of the largest of the p + 1 basis values; the first on ties.
template <class T>
inline int LargestBasis(const SegN<T>& n) {
    int best = 0;
    for (int j = 1; j <= n.p; ++j)
        if (n.N.items[j] > n.N.items[best])
            best = j;
    return best;
}

// The basis value of grid line g in the record's span; 0 for a line the
// span does not reach.
template <class T>
inline T BasisOfLine(const SegN<T>& n, int g) {
    const int i = g - (n.k - n.p);
    return i >= 0 && i <= n.p ? n.N.items[i] : T(0);
}

// Sum of the weighted basis products over the span's control points.
template <class T>
inline T WeightSum(const SurfN<T>& n, const ObjectGrid<PntPw4<T>>& net) {
    T w = T(0);
    for (int j = 0; j <= n.nU.p; ++j)
        for (int k = 0; k <= n.nV.p; ++k)
            w += n.nU.N.items[j] * n.nV.N.items[k] * net[n.nU.k - n.nU.p + j][n.nV.k - n.nV.p + k].Weight();
    return w;
}

// The position of the span's parameter within its knot interval, held to
// [0, 1] (a parameter beyond the domain shares like the nearest end).
template <class T>
inline T SpanShare(const BKnot<T>& k, int span, T t) {
    const T len = k[span + 1] - k[span];
    if (!(len > T(0)))
        return T(0);
    const T f = (t - k[span]) / len;
    return f < T(0) ? T(0) : (f > T(1) ? T(1) : f);
}

// Copies control point (u, v) onto its repeat in a closed direction (or the
// repeat onto its head), so the repeated lines keep following the head.
template <class T>
inline void SyncRepeat(NurbsSurface<T>& s, int u, int v) {
    ObjectGrid<PntPw4<T>>& net = s.NetM();
    if (s.IsClosedU()) {
        const int c = s.TpCountU();
        if (u < s.knotU.p && u + c < net.CountU())
            net[u + c][v].pw = net[u][v].pw;
        else if (u >= c && u - c >= 0)
            net[u - c][v].pw = net[u][v].pw;
    }
    if (s.IsClosedV()) {
        const int c = s.TpCountV();
        if (v < s.knotV.p && v + c < net.CountV())
            net[u][v + c].pw = net[u][v].pw;
        else if (v >= c && v - c >= 0)
            net[u][v - c].pw = net[u][v].pw;
    }
}

// The closed form of a foot on a straight iso line from a to b: the
// fraction s along it, held to [0, 1] and mapped into [t0, t1].
template <class T>
inline void RecordLineFoot(SegCutLeg<T>& out, const Vec3<T>& a, const Vec3<T>& b, T s, T t0, T t1, T dist) {
    out.Set(a + (b - a) * s, t0 + s * (t1 - t0), dist);
}

template <class T>
inline T ClampUnit(T s) {
    return s > T(0) ? (s < T(1) ? s : T(1)) : T(0);
}

// The five-functor search on [t0, t1]. The answer is taken only when it
// settled: a finite distance no farther from the limit than the last
// bracket is long. Else out stays as it was.
template <class T, class F, class Make>
bool RunIsoSearch(SegCutLeg<T>& out, T t0, T t1, T limit, Make make) {
    F f[5] = {make(), make(), make(), make(), make()};
    if (!IterPnt<T>::Iterate5PntMin(f, t0, t1))
        return false;
    const T d = f[2].val, slack = f[0].pnt.Dist(f[4].pnt) + T(kIterTol);
    if (!std::isfinite(d) || !(d <= limit + slack))
        return false;
    out.Set(f[2].pnt, f[2].t, d);
    return true;
}

// The point of the iso curve at iso (u fixed when IsoU, else v) and t.
template <bool IsoU, class T>
inline bool IsoPnt(const NurbsSurface<T>& s, Vec3<T>& p, T iso, T t) {
    return IsoU ? s.CalcPnt(p, iso, t) : s.CalcPnt(p, t, iso);
}

// Lines across the iso curves: two make every iso curve straight.
template <bool IsoU, class T>
inline int LinesAlong(const NurbsSurface<T>& s) {
    return IsoU ? s.net.CountV() : s.net.CountU();
}

template <bool IsoU, class T>
bool RayIsoFoot(const NurbsSurface<T>& s, SegCutLeg<T>& out, const BRay3<T>& ray, T t0, T t1, T iso,
                T limit) {
    Vec3<T> a, b;
    if (!IsoPnt<IsoU>(s, a, iso, t0) || !IsoPnt<IsoU>(s, b, iso, t1))
        return false;
    if (LinesAlong<IsoU>(s) == 2) {
        const T f = ClampUnit(ray.ProjectRayToEdge(a, b));
        const T dist = ray.Dist(a + (b - a) * f);
        RecordLineFoot(out, a, b, f, t0, t1, dist);
        return dist <= limit;
    }
    using F = NSurfIsoRayDistF<T, NurbsSurface<T>, IsoU>;
    return RunIsoSearch<T, F>(out, t0, t1, limit, [&] { return F(s, ray, iso, limit); });
}

// The axis-view foot on the line a-b: the fraction from the projection of
// p in the view plane, as the search measures it (a line seen end-on gives
// a).
template <class T>
bool AxisLineFoot(SegCutLeg<T>& out, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& p, e_PAxis axis, T t0,
                  T t1, T limit) {
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    const Vec2<T> e(b[x] - a[x], b[y] - a[y]), w(p[x] - a[x], p[y] - a[y]);
    const T ee = e.x * e.x + e.y * e.y;
    const T f = ee > T(0) ? ClampUnit((w.x * e.x + w.y * e.y) / ee) : T(0);
    const Vec3<T> q = a + (b - a) * f;
    const T dist = Vec2<T>(q[x] - p[x], q[y] - p[y]).Length();
    RecordLineFoot(out, a, b, f, t0, t1, dist);
    return dist <= limit;
}

template <bool IsoU, class T>
bool AxisIsoFoot(const NurbsSurface<T>& s, SegCutLeg<T>& out, const Vec3<T>& p, e_PAxis axis, T t0, T t1,
                 T iso, T limit) {
    Vec3<T> a, b;
    // The view tables hold the six axis views only.
    if (!IsPAxisView(axis) || !IsoPnt<IsoU>(s, a, iso, t0) || !IsoPnt<IsoU>(s, b, iso, t1))
        return false;
    if (LinesAlong<IsoU>(s) == 2)
        return AxisLineFoot(out, a, b, p, axis, t0, t1, limit);
    using F = NSurfIsoPntDistAxisF<T, NurbsSurface<T>, IsoU>;
    return RunIsoSearch<T, F>(out, t0, t1, limit, [&] { return F(s, p, axis, iso, limit); });
}

}  // namespace nsurfdrag_detail

// ---- feet on iso curves

template <class T>
bool NurbsSurface<T>::IterateFootPntIsoU(SegCutLeg<T>& out, const BRay3<T>& ray, T t0, T t1, T u,
                                         T limit) const {
    return nsurfdrag_detail::RayIsoFoot<true>(*this, out, ray, t0, t1, u, limit);
}

template <class T>
bool NurbsSurface<T>::IterateFootPntIsoV(SegCutLeg<T>& out, const BRay3<T>& ray, T t0, T t1, T v,
                                         T limit) const {
    return nsurfdrag_detail::RayIsoFoot<false>(*this, out, ray, t0, t1, v, limit);
}

template <class T>
bool NurbsSurface<T>::IterateFootPntAxisIsoU(SegCutLeg<T>& out, const Vec3<T>& p, e_PAxis axis, T t0, T t1,
                                             T u, T limit) const {
    return nsurfdrag_detail::AxisIsoFoot<true>(*this, out, p, axis, t0, t1, u, limit);
}

template <class T>
bool NurbsSurface<T>::IterateFootPntAxisIsoV(SegCutLeg<T>& out, const Vec3<T>& p, e_PAxis axis, T t0, T t1,
                                             T v, T limit) const {
    return nsurfdrag_detail::AxisIsoFoot<false>(*this, out, p, axis, t0, t1, v, limit);
}

// ---- drags

template <class T>
bool NurbsSurface<T>::DragCP(Points<T>& table, const GPU& g, const Vec3<T>& target, e_PAxis axis) {
    if (g.u < 0 || g.v < 0 || g.u >= net.CountU() || g.v >= net.CountV())
        return false;
    Pw4& cp = NetM()[g.u][g.v];
    if (!table.IsPnt(cp.pnt))
        return false;
    ::Pnt<T>& pt = table[cp.pnt];
    if (pt.state != e_PntState_Host && pt.state != e_PntState_New)
        return false;
    Vec3<T> pos = pt.pos;
    if (IsPAxisView(axis)) {
        pos[s_xpaxis[axis]] = target[s_xpaxis[axis]];
        pos[s_ypaxis[axis]] = target[s_ypaxis[axis]];
    } else {
        pos = target;
    }
    pt.pos = pos;
    if (pt.state == e_PntState_Host)
        pt.state = e_PntState_Moved;
    cp.ChangeCpRaw(pos);
    this->ResetEdgSegs();
    return true;
}

template <class T>
bool NurbsSurface<T>::DragFootPnt(DynamicArray<GPU>& moved, const Vec3<T>& target, T u, T v, bool oneU,
                                  bool oneV) {
    namespace d = nsurfdrag_detail;
    SurfN<T> n;
    if (!n.Alloc(this->knotU, u, this->knotV, v) || !n.IsSpanInGrid(net.CountU(), net.CountV()))
        return false;
    int iu = d::LargestBasis(n.nU), iv = d::LargestBasis(n.nV);
    int gu = n.nU.k - n.nU.p + iu, gv = n.nV.k - n.nV.p + iv;
    int gu2 = gu, iu2 = iu, gv2 = gv, iv2 = iv;
    FindRepositionP12bestIndexes_legacy(gu, iu, gu2, iu2, net.CountU(), oneU);
    FindRepositionP12bestIndexes_legacy(gv, iv, gv2, iv2, net.CountV(), oneV);

    Vec3<T> S;
    if (!CalcPnt(S, u, v))
        return false;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    if (!std::isfinite(dist))
        return false;
    const Vec3<T> e = dist > T(0) ? D / dist : Vec3<T>();
    const T W = d::WeightSum(n, net);
    if (!(std::abs(W) > T(0)) || !std::isfinite(W))
        return false;
    // The rational basis value of a control point; 0 off the span.
    auto R = [&](int a, int b) {
        return d::BasisOfLine(n.nU, a) * d::BasisOfLine(n.nV, b) * net[a][b].Weight() / W;
    };
    const T fu = d::SpanShare(this->knotU, n.nU.k, u), fv = d::SpanShare(this->knotV, n.nV.k, v);
    const T b00 = (1 - fu) * (1 - fv), b10 = fu * (1 - fv), b01 = (1 - fu) * fv, b11 = fu * fv;
    const T den = R(gu, gv) * b00 + R(gu2, gv) * b10 + R(gu, gv2) * b01 + R(gu2, gv2) * b11;
    // A block that does not pull on the point cannot carry it.
    if (!(std::abs(den) > T(0)))
        return false;
    const T L = dist / den;
    if (!std::isfinite(L))
        return false;
    const GPU places[4] = {{gu, gv}, {gu2, gv}, {gu, gv2}, {gu2, gv2}};
    const T shares[4] = {b00, b10, b01, b11};
    for (int k = 0; k < 4; ++k)
        NetM()[places[k].u][places[k].v].MoveCpLegacy(e * (shares[k] * L));
    for (int k = 0; k < 4; ++k) {
        d::SyncRepeat(*this, places[k].u, places[k].v);
        moved.Add(places[k], 4);
    }
    this->ResetEdgSegs();
    return true;
}

// ---- refits

template <class T>
double NurbsSurface<T>::ReposCP(const Vec3<T>& target, const IdxItem<T>& a, const IdxItem<T>& b,
                                const Vec2<int>& counts) {
    namespace d = nsurfdrag_detail;
    const int nu = net.CountU(), nv = net.CountV();
    if (counts.x <= 0 || counts.y <= 0 || a.i < 0 || b.i < 0 || a.i >= nu || b.i >= nv)
        return kSurfReposFailed;
    SurfN<T> n;
    if (!n.Alloc(this->knotU, a.t, this->knotV, b.t) || !n.IsSpanInGrid(nu, nv))
        return kSurfReposFailed;
    const int iu = d::LargestBasis(n.nU), iv = d::LargestBasis(n.nV);
    Vec3<T> S;
    if (!CalcPnt(S, a.t, b.t))
        return kSurfReposFailed;
    const Vec3<T> C = net[a.i][b.i].Pos();
    // A zero sum or value would make the move infinite.
    const T W = d::WeightSum(n, net);
    if (!(std::abs(W) > T(0)))
        return kSurfReposFailed;
    const T R =
        n.nU.N.items[iu] * n.nV.N.items[iv] * net[n.nU.k - n.nU.p + iu][n.nV.k - n.nV.p + iv].Weight() / W;
    if (!(std::abs(R) > T(0)))
        return kSurfReposFailed;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    const Vec3<T> e = dist > T(0) ? D / dist : Vec3<T>();
    const Vec3<T> F = C + e * (dist / R);
    if (!std::isfinite(dist) || !std::isfinite(F.x) || !std::isfinite(F.y) || !std::isfinite(F.z))
        return kSurfReposFailed;
    const int i = WrapIndex(a.i, counts.x), j = WrapIndex(b.i, counts.y);
    NetM()[i][j].ChangeCpNoPnt(F);
    if (counts.x != nu && i < this->knotU.p && i + counts.x < nu)
        NetM()[i + counts.x][j].ChangeCpNoPnt(F);
    if (counts.y != nv && j < this->knotV.p && j + counts.y < nv)
        NetM()[i][j + counts.y].ChangeCpNoPnt(F);
    this->ResetEdgSegs();
    return dist;
}

template <class T>
bool NurbsSurface<T>::AddExtruded(const DynamicArray<BRay3<T>>& rays, const NurbsSurface& src, T dist) {
    DynamicArray<IdxItem<T>> iu, iv;
    src.knotU.LegacyIsoIdxT(iu, src.IsClosedU(), true);
    src.knotV.LegacyIsoIdxT(iv, src.IsClosedV(), true);
    const int cu = iu.Count(), cv = iv.Count();
    if (cu < 1 || cv < 1)
        return false;
    // Every target first: a point without a ray refuses the whole copy.
    DynamicArray<Vec3<T>> targets;
    targets.ReAlloc(cu * cv);
    for (int j = 0; j < cu; ++j)
        for (int k = 0; k < cv; ++k) {
            const int a = iu[j].i, b = iv[k].i;
            if (a >= src.net.CountU() || b >= src.net.CountV())
                return false;
            const int q = src.net[a][b].pnt;
            if (q < 0 || q >= rays.Count())
                return false;
            targets[j * cv + k] = rays[q].o + rays[q].d * dist;
        }

    if (this != &src)
        this->Copy(src);
    this->ClearPnt();
    const Vec2<int> counts(cu, cv);
    for (int sweep = 0; sweep < kIterMaxSteps; ++sweep) {
        double worst = 0;
        for (int j = 0; j < cu; ++j)
            for (int k = 0; k < cv; ++k) {
                const double d = ReposCP(targets[j * cv + k], iu[j], iv[k], counts);
                if (d > worst)
                    worst = d;
            }
        if (worst <= 1e-10)
            break;
    }

    // Open boundary edges keep the source's end tangents.
    for (int e = 0; e < 4; ++e) {
        const int count = (e & 1) ? src.net.CountV() : src.net.CountU();
        if (count < 3 || !src.IsEdgOuterNotSing(e))
            continue;
        const Seg* se = src.EdgSeg(EdgTopo{-1, 0, e});
        std::unique_ptr<Seg> mine(this->CalcGridEdg(e_AcwEdg4(e)));
        if (!se || !mine || mine->closed)
            continue;
        BRay3<T> r0, r1;
        se->CalcTan(r0, se->StartT());
        se->CalcTan(r1, se->EndT());
        mine->CalcPnt(r0.o, mine->StartT());
        mine->CalcPnt(r1.o, mine->EndT());
        mine->FixEndTangents(r0, r1);
        MergeEdg(e, *mine);
    }
    this->ResetEdgSegs();
    return true;
}

template <class T>
void NurbsSurface<T>::RefreshP_leg() {
    if (!this->points)
        return;
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            if (this->points->IsPnt(net[u][v].pnt))
                NetM()[u][v].ChangeCpRaw(this->points->Pos(NetM()[u][v].pnt));
    this->ResetEdgSegs();
}
