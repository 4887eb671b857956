/*
 * Gives a surface its area picks, its frame and centre, a usable normal, cached edge segments and
 * its strip of neighbours, and draws single edges. Both area picks pass their own inside test to
 * one shared walk over the edges. The frame comes from the surface's own normal and ray or,
 * failing that, from its points, and the centre is projected onto its plane. The two normal
 * repairs change the surface itself, moving the start edge of loop 0 until a normal can be
 * computed.
 */
#pragma once
// Bodies of the surface base written over its slots; included only by
// Surface.cpp.

#include <memory>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/Surface.h"
#include "view/Event.h"
#include "view/Vpt.h"

namespace surface_area_detail {

// The box and lasso scheme; inside (v) tests a viewport point. An edge is
// inside when its curve is at its ends and at samples between (two per
// control point).
template <class T, class In>
void SnapArea(const Surface<T>& s, Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
              int elem, In&& inside) {
    // The walk below tests an edge before it steps on, so a surface without edges has to leave
    // here.
    if (!ev.EventBoxVpt().set || s.CalcElemEdgCount() == 0)
        return;
    const uint32_t edgKind = s.Flag() > 31 ? uint32_t(f_SnapMask_SurfEdg) : uint32_t(f_SnapMask_PolEdg);
    const uint32_t elemKind = uint32_t(mask) & s.ElemSNapMask();
    const bool wantEdg = HasSnapBits(mask, edgKind);
    if (!wantEdg && elemKind == 0)
        return;
    auto grow = [&] { return picks.Count() > 0 ? picks.Count() : 8; };
    bool allInside = true;
    EdgTopo e{elem, 0, 0};
    do {
        std::unique_ptr<BaseSeg<T>> seg(s.CalcEtpSeg(e));
        bool in = seg && seg->Count() > 0;
        Vec3<T> mid;
        if (in) {
            // m is even, so the middle sample falls exactly on i = m / 2: 4 control points give m
            // = 6, seven samples and mid at i = 3. A single control point still gives m = 2.
            const int m = 2 * (seg->Count() > 1 ? seg->Count() - 1 : 1);
            const T t0 = seg->StartT(), t1 = seg->EndT();
            for (int i = 0; i <= m && in; ++i) {
                Vec3<T> p;
                seg->CalcPnt(p, t0 + (t1 - t0) * T(i) / T(m));
                if (2 * i == m)
                    mid = p;
                Vec2<T> v;
                in = ev.CalcPntVpt(v, p) && inside(v);
            }
        }
        if (!in)
            allInside = false;
        else if (wantEdg)
            picks.Add(ev.CalcGeomEventPick(s.CalcElemEdgPick(e), f_SnapMask(edgKind), mid, nullptr), grow());
        // With only the element wanted, one edge outside settles the answer. Wanted edges are
        // picked one by one, so then the walk goes on.
        if (!wantEdg && !allInside)
            break;
    } while (s.IterElemEdgFwd(e));
    if (elemKind != 0 && allInside)
        picks.Add(ev.CalcGeomEventPick(s.CalcElemPick(elem), f_SnapMask(elemKind), s.box.Center(), nullptr),
                  grow());
}

}  // namespace surface_area_detail

template <class T>
void Surface<T>::CalcSnapRect(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                              int elem) const {
    const Box2<T>& r = ev.EventBoxVpt();
    surface_area_detail::SnapArea(*this, picks, ev, mask, elem, [&](const Vec2<T>& v) {
        // Points on the border count as inside; the test relies on min not exceeding max.
        return r.min.x <= v.x && v.x <= r.max.x && r.min.y <= v.y && v.y <= r.max.y;
    });
}

template <class T>
void Surface<T>::CalcSnapLasso(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                               int elem) const {
    const DynamicArray<Vec2<T>>& lasso = ev.EventLassoVpt();
    surface_area_detail::SnapArea(*this, picks, ev, mask, elem, [&](const Vec2<T>& v) {
        // Only a clear In counts, so a point reported as lying on the outline is outside.
        return IsPntInPolygonFnc(v, lasso, 0.0) == e_InOutEdge_In;
    });
}

// Writes cs only on success; on false the caller's frame is unchanged.
template <class T>
bool Surface<T>::CalcSurfRCSys(CSys<T>& cs) const {
    Vec3<T> n;
    BRay3<T> r;
    if (CalcSurfNorm(n) && CalcSurfRayI(r)) {
        cs.O = r.o;
        cs.I = r.d;
        cs.K = n;
        cs.J.CrossRightInPlatfNorm(cs.K, cs.I);
        return true;
    }
    if (!this->IsPt())
        return false;
    // The frame is spanned by p0, the point farthest from it (p1) and the point farthest from the
    // edge between them (p2), which keeps short or nearly parallel axes out. For (0,0), (4,0),
    // (4,3), p1 is (4,3) at squared distance 25 and p2 is (4,0) at 5.76.
    PntTopo pt;
    const Vec3<T> p0 = this->PC(pt).CalcCp();
    if (!this->IterElemLpEdgPnt(pt))
        return false;
    Vec3<T> p1 = p0;
    T far = T(-1);
    do {
        const Vec3<T> p = this->PC(pt).CalcCp();
        const T d = (p - p0).LengthSq();
        if (d > far) {
            far = d;
            p1 = p;
        }
    } while (this->IterElemLpEdgPnt(pt));
    // far is 0 when all points coincide with p0: there is no direction for I.
    if (!(far > 0))
        return false;
    // The walk ended back on the first point: start again from the second.
    if (!this->IterElemLpEdgPnt(pt))
        return false;
    Vec3<T> p2 = p0;
    far = T(-1);
    do {
        const Vec3<T> p = this->PC(pt).CalcCp();
        const T d = p.DistEdgSq(p0, p1);
        if (d > far) {
            far = d;
            p2 = p;
        }
    } while (this->IterElemLpEdgPnt(pt));
    // Points all on one line leave far at 0, and no plane is defined.
    if (!(far > 0))
        return false;
    cs.O = p0;
    cs.I.SubNorm(p1, p0);
    Vec3<T> j;
    j.SubNorm(p2, p0);
    cs.K.CrossRightInPlatfNorm(cs.I, j);
    cs.J.CrossRightInPlatfNorm(cs.K, cs.I);
    return true;
}

// Tries the normal from each start edge of loop 0 in turn. The shift that made it work stays on
// the surface, so edge indices held by a caller may no longer fit.
template <class T>
bool Surface<T>::FixDegeneratedNorm(Vec3<T>& n) {
    if (this->IhCount() < 1 || this->EdgCount(0) < 1)
        return false;
    for (int i = 0, n0 = this->EdgCount(0); i < n0; ++i) {
        if (CalcSurfNorm(n))
            return true;
        ShiftEdg(0);
    }
    return false;
}

// Turns the surface until its normal lies within a right angle of dir. At 120 degrees it flips
// once and ends at 60. If no normal can be computed, the start edge of loop 0 moves on, at most
// once per edge; flips and shifts remain even when the result is false.
template <class T>
bool Surface<T>::AlignNorm(const Vec3<T>& dir, bool refresh) {
    if (this->IhCount() < 1 || this->EdgCount(0) < 1)
        return false;
    const T right = T(std::numbers::pi / 2);
    for (int attempt = 0;;) {
        Vec3<T> n;
        if (CalcSurfNorm(n)) {
            if (std::acos(Vec3<T>::AngleCos(n, dir)) <= right)
                return true;
            FlipNorm();
            if (refresh)
                this->RefreshBox();
            if (CalcSurfNorm(n) && std::acos(Vec3<T>::AngleCos(n, dir)) < right)
                return true;
        }
        if (!ShiftEdg(0))
            return false;
        if (refresh)
            this->RefreshBox();
        if (++attempt >= this->EdgCount(0))
            return false;
    }
}

// Leaves pos as it was when the surface has no frame, so the caller should set it beforehand.
template <class T>
void Surface<T>::CalcCenter(Vec3<T>& pos) const {
    CSys<T> cs;
    if (!CalcSurfRCSys(cs))
        return;
    ProjectionPntToPlane(pos, this->box.Center(), cs.O, cs.K);
}

template <class T>
const Container<typename Surface<T>::Seg>& Surface<T>::EdgDefer() const {
    // Rebuilt when the edge count no longer matches (the edges changed).
    const int n = this->CalcElemEdgCount();
    if (edgSegs.Count() != n) {
        edgSegs.Reset();
        edgSegs.ReAllocMem(n);
        // Segments lie loop after loop: with loops of 4 and 3 edges, edge 1 of loop 1 is entry 5.
        for (int l = 0; l < this->IhCount(); ++l)
            for (int e = 0; e < this->EdgCount(l); ++e)
                edgSegs.Add(CalcEtpSeg(EdgTopo{this->elemIndex, l, e}), n);
    }
    return edgSegs;
}

template <class T>
bool Surface<T>::IsValidIhLoops() const {
    if (this->IhCount() < 1)
        return false;
    for (int l = 0; l < this->IhCount(); ++l) {
        const int n = this->EdgCount(l);
        const EdgTopo e0{this->elemIndex, l, 0}, e1{this->elemIndex, l, 1};
        if (n < 1)
            return false;
        // A lone edge bounds an area only if it closes on itself.
        if (n == 1 && !this->IsEdgClosedLocked(e0))
            return false;
        // Two straight edges between the same ends enclose nothing; an arc with its chord passes.
        if (n == 2 && this->EdgDegree(e0) == 1 && this->EdgDegree(e1) == 1)
            return false;
    }
    return true;
}

template <class T>
void Surface<T>::CalcIncidGridSurfRow(DynamicArray<int>& row, const Container<Base>& elems, int s, int k) {
    row.Reset();
    const int count = elems.Count();
    // Gives null for an index out of range, an empty slot or an element that is no surface, so a
    // walk simply ends there.
    const auto surf = [&](int i) -> const Surface* {
        return i >= 0 && i < count ? dynamic_cast<const Surface*>(elems[i]) : nullptr;
    };
    const auto isGrid = [](const Base* e) {
        return e && (e->Type() == e_ElemType_BezierSurface || e->Type() == e_ElemType_NurbsSurface);
    };
    if (!isGrid(surf(s)))
        return;
    row.ReAllocMem(count);
    // False when the walk came back to s: the strip is a ring.
    const auto walk = [&](int edge) {
        SurfEtp e{s, 0, edge, -1};
        const Surface* cur = surf(s);
        // Each step reaches another surface; a corner table older than the
        // elements could cycle without s, so the steps are bounded.
        for (int guard = count; cur && guard > 0; --guard) {
            SurfEtp f;
            if (!cur->CalcIncidSEtp(f, elems, e))
                break;
            if (f.elem == s)
                return false;
            const Surface* o = surf(f.elem);
            if (!o)
                break;
            // A surface that is no grid has no opposite side to leave by: it may close the row as
            // its last entry, but the walk stops.
            if (!isGrid(o)) {
                if (o->Type() >= e_ElemType_Triangle && o->Type() <= e_ElemType_NurbsSurface)
                    row.Add(f.elem, count);
                break;
            }
            row.Add(f.elem, count);
            // Sets e to the side of o across from the entered one, where the next step starts.
            if (!o->CalcOpositeSEtp(e, f))
                break;
            cur = o;
        }
        return true;
    };
    // In a ring the first walk has met the other surfaces already; walking the other way would add
    // them twice.
    if (!walk(WrapIndex(k, 4)))
        return;
    // The first walk lists the nearest first. Found 4, 3 from s = 5 becomes 3, 4, then 5 follows
    // and the second walk adds 6, giving the row in strip order.
    for (int a = 0, b = row.Count() - 1; a < b; ++a, --b)
        std::swap(row[a], row[b]);
    row.Add(s, count);
    // Sides pair up as 0 with 2 and 1 with 3, which ^ 2 swaps; k = 5 wraps to 1, so this walk
    // leaves by side 3.
    walk(WrapIndex(k, 4) ^ 2);
}

// With cs the ends are taken as local to that frame; a null label draws the line alone.
template <class T>
void LinearSurface<T>::DrawEdgLine(Vpt<T>& vpt, const Vec3<T>& pa, const Vec3<T>& pb, e_Col col,
                                   const char* label, const CSys<T>* cs) {
    Vec3<T> a = pa, b = pb;
    if (cs) {
        cs->CalcPntIjkToWorld(a, pa);
        cs->CalcPntIjkToWorld(b, pb);
    }
    vpt.DRAW_LINE(a, b, col);
    if (!label)
        return;
    Vec3<T> at;
    vpt.CalcEdgSidePos(at, BRay3<T>((a + b) * T(0.5), b - a), 20);
    vpt.DRAW_TEXT(at, label, col);
}

// Joins the edge's two end points by a straight line, even for a curved edge.
template <class T>
void LinearSurface<T>::DrawEdgDots(Vpt<T>& vpt, const EdgTopo& edge, int spacing, e_DashDot dash, e_Col col,
                                   const CSys<T>* cs) const {
    if (!this->IsEtpValid(edge) || this->EdgPntCount(edge) < 1)
        return;
    Vec3<T> a = this->PC(this->EdgPT(edge, 0)).CalcCp(), b = this->EtpEndP(edge).CalcCp();
    if (cs) {
        // The ends are copied because a and b receive the converted points.
        const Vec3<T> la = a, lb = b;
        cs->CalcPntIjkToWorld(a, la);
        cs->CalcPntIjkToWorld(b, lb);
    }
    // Dashes are laid out in pixels, so their spacing does not change with the zoom.
    const Vec2<T> pa = vpt.CalcPntWorldToPix(a), pb = vpt.CalcPntWorldToPix(b);
    if (int(dash) == 0)
        vpt.DRAW_LINE_DASH_PIX(pa, pb, spacing, spacing, col);
    else if (int(dash) == 1)
        vpt.DRAW_LINE_DOT_PIX(pa, pb, spacing, e_BrushSize(0), col);
}
