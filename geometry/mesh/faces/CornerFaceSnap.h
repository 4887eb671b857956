#pragma once
// Bodies of the faces of three and four corners that meet the cursor, a
// ray or a point: snapping, ray hits, the inside test and UVs. Included
// only by CornerFace.cpp. The snap engine calls CalcSnap for several
// elements on several threads at once: it reads the face and the event only.

#include <cmath>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/faces/CornerFace.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/TriPredicates.h"
#include "view/Event.h"
#include "view/PolPick.h"

namespace cornerface_detail {

// The list doubles when full (one place when empty).
template <class T>
void AddPick(Container<GeomEventPick<T>>& picks, GeomEventPick<T>* p) {
    picks.Add(p, picks.Count() > 0 ? picks.Count() : 1);
}

}  // namespace cornerface_detail

template <class T, int N>
bool CornerFace<T, N>::IsCursorInFace(const Vec2<T> (&pix)[N], const Vec2<T>& cursor) const {
    if constexpr (N == 3) {
        // Either way round: the picture's orientation depends on the view.
        const bool acw = CalcAcwOrient2dFnc(Vec3<Vec2<T>>(pix[0], pix[1], pix[2]));
        return IsPntInTriangleFnc(cursor, pix[0], pix[1], pix[2], acw);
    } else {
        return IsPntInPolygonFnc(cursor, Vec4<Vec2<T>>(pix[0], pix[1], pix[2], pix[3]), 0.0) ==
               e_InOutEdge_In;
    }
}

template <class T, int N>
Interval CornerFace<T, N>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                    int elemIndex, double thresh) const {
    using cornerface_detail::AddPick;
    const int before = picks.Count();
    const T th = T(thresh);
    Vec3<T> n;
    if (!CalcSurfNorm(n))
        return Interval(before, 0);
    Vec2<T> pix[N];
    for (int k = 0; k < N; ++k)
        ev.CalcPntVpt(pix[k], corners[k].pos);

    if (HasSnapBits(mask, 0x10000))
        for (int k = 0; k < N; ++k) {
            const Vec3<T>& c = corners[k].pos;
            if (ev.IsGeomPntSnapPossible(c, pix[k], th))
                AddPick(picks, ev.CalcGeomEventPick(new PolPick<T>(elemIndex, 0, k, 0, PolPick<T>::kUnsetT),
                                                    f_SnapMask(0x10000), c, &n));
        }

    // Edges only where no corner was taken.
    if (HasSnapBits(mask, f_SnapMask_PolEdg) && picks.Count() == before) {
        const BRay3<T>& ray = ev.EventRay();
        for (int e = 0; e < N; ++e) {
            const Vec3<T>& a = corners[e].pos;
            const Vec3<T>& b = corners[(e + 1) % N].pos;
            T s = ray.ProjectRayToEdge(a, b);
            s = s < 0 ? T(0) : (s > 1 ? T(1) : s);
            const Vec3<T> p = a + (b - a) * s;
            Vec2<T> v;
            ev.CalcPntVpt(v, p);
            if (ev.IsGeomPntSnapPossible(p, v, th))
                AddPick(picks, ev.CalcGeomEventPick(new PolPick<T>(elemIndex, 0, e, -1, s), f_SnapMask_PolEdg,
                                                    p, &n));
        }
    }

    // The face only where neither a corner nor an edge was taken.
    const uint32_t faceBits = N == 3 ? uint32_t(f_SnapMask_Pol) : uint32_t(f_SnapMask_Pol | f_SnapMask_Quad);
    if (HasSnapBits(mask, faceBits) && picks.Count() == before && IsCursorInFace(pix, ev.EventVpt())) {
        Vec3<T> hit;
        Vec2<T> v;
        if (ev.EventRay().IntersectRayPlane(hit, corners[0].pos, n)) {
            ev.CalcPntVpt(v, hit);
            const f_SnapMask flag = HasSnapBits(mask, f_SnapMask_Pol) ? f_SnapMask_Pol : f_SnapMask_Quad;
            if (ev.IsGeomPntSnapPossible(hit, v, th))
                AddPick(picks,
                        ev.CalcGeomEventPick(new PolPick<T>(elemIndex, -1, -1, -1, PolPick<T>::kUnsetT, hit),
                                             flag, hit, &n));
        }
    }
    return Interval(before, picks.Count() - before);
}

template <class T, int N>
bool CornerFace<T, N>::IterateRay(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const {
    // The bounding sphere first; a face whose bubble was never set uses its box.
    Vec3<T> cent = this->bubble.cent;
    T rad = this->bubble.rad;
    if (!this->bubble.IsActive()) {
        Box3<T> b;
        for (const PntPos<T>& c : corners)
            b += c.pos;
        cent = b.Center();
        rad = cent.Dist(b.min);
    }
    if (ray.Dist(cent) - rad > tol)
        return false;
    CSys<T> cs;
    if (!this->CalcProjCSys(cs, ray))
        return false;
    Vec2<T> q[N];
    for (int k = 0; k < N; ++k) {
        const Vec3<T> d = corners[k].pos - cs.O;
        q[k] = Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
    }
    // The foot on edge e: the point of the edge nearest to the ray.
    auto onEdge = [&](int e) {
        const Vec3<T>& a = corners[e].pos;
        const Vec3<T>& b = corners[(e + 1) % N].pos;
        T s = ray.ProjectRayToEdge(a, b);
        s = s < 0 ? T(0) : (s > 1 ? T(1) : s);
        foot.pnt = a + (b - a) * s;
        foot.uv = Vec2<T>(T(e), s);
        foot.dist = ray.o.Dist(foot.pnt);
        return true;
    };
    auto onPlane = [&]() {
        Vec3<T> n;
        if (!CalcSurfNorm(n) || !ray.IntersectRayPlane(foot.pnt, corners[0].pos, n))
            return false;
        foot.uv = Vec2<T>(T(-1), T(0));
        foot.dist = ray.o.Dist(foot.pnt);
        return true;
    };
    const Vec2<T> zero;
    if constexpr (N == 3) {
        for (int e = 0; e < N; ++e) {
            Vec2<T> f;
            zero.ProjEdge(f, q[e], q[(e + 1) % N]);
            if (f.Length() < tol)
                return onEdge(e);
        }
        // Either side of the face: its picture runs either way round.
        const bool acw = CalcAcwOrient2dFnc(Vec3<Vec2<T>>(q[0], q[1], q[2]));
        if (!IsPntInTriangleFnc(zero, q[0], q[1], q[2], acw))
            return false;
        return onPlane();
    } else {
        int index = -1, kind = -1;
        if (!IsZeroPntInPol2dFnc(index, kind, Vec4<Vec2<T>>(q[0], q[1], q[2], q[3]), tol * tol))
            return false;
        if (index >= 0)
            return onEdge(index);
        return onPlane();
    }
}

template <class T, int N>
bool CornerFace<T, N>::IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const {
    if (poly2d.Count() < N)
        return false;
    const auto& q = poly2d.pnts;
    if constexpr (N == 3) {
        return IsPntInTriangleFncCw(p, q[0], q[1], q[2]) && !IsPntOnTriangleEdgFnc(p, q[0], q[1], q[2], tol);
    } else {
        return IsPntInPolygonFnc(p, Vec4<Vec2<T>>(q[0], q[1], q[2], q[3]), double(tol)) == e_InOutEdge_In;
    }
}

template <class T, int N>
PntUv<T> CornerFace<T, N>::CalcInterpPntUv(const Vec3<T>& pos, int map) const {
    PntUv<T> uv[N];
    if (!this->points)
        return PntUv<T>();
    for (int k = 0; k < N; ++k)
        if (!uv[k].Alloc(*this->points, corners[k], map))
            return uv[k];
    const Vec3<T>& c0 = corners[0].pos;
    const Vec3<T>& c1 = corners[1].pos;
    const Vec3<T>& c2 = corners[2].pos;
    PntUv<T> out;
    if constexpr (N == 3) {
        out.AllocInTriangle(uv[0], uv[1], uv[2], pos, c0, c1, c2, false);
    } else {
        // Outside the triangle 0, 1, 2 the other half (2, 3, 0) answers.
        if (!out.AllocInTriangle(uv[0], uv[1], uv[2], pos, c0, c1, c2, true))
            out.AllocInTriangle(uv[2], uv[3], uv[0], pos, c2, corners[3].pos, c0, false);
    }
    return out;
}
