// The strip between a NURBS polygon and a flat one: the contact (u, v) on
// the NURBS side by a target search across its edge, the setback on the flat
// side from the contact's image on the plane.

#include <cmath>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/round/RoundSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

template <class T>
IterChamFlatF<T>::IterChamFlatF(const NurbsSurface<T>& surf_, int edge_, const BRay3<T>& plane_, T width_)
    : surf(&surf_), edge(edge_), plane(&plane_), width(width_) {
    this->t = IterMax<T>();
    CSys<T> cs;
    if (RoundSurface<T>::CalcEdgMidCSys(cs, surf_, edge_)) {
        // With both normals of unit length the difference is inclined equally to the two faces.
        // For a plane normal (1, 0, 0) and K = (0, 0, 1) it is (1, 0, -1) before it is normalized.
        chord = plane_.d - cs.K;
        chord.Normalize();
    }
}

// Only the contact travels with the value. Chord, surface and plane are not copied, so both
// functors must have been built from the same arguments, and v must really be of this type.
template <class T>
void IterChamFlatF<T>::Copy(const IterVal<T>& v) {
    IterVal<T>::Copy(v);
    uv = static_cast<const IterChamFlatF&>(v).uv;
}

template <class T>
std::pair<bool, T> IterChamFlatF<T>::CalcVal(T t) {
    uv = RoundSurface<T>::CrossUV(*surf, edge, t);
    Vec3<T> p;
    if (!surf->CalcPnt(p, uv.x, uv.y))
        return {false, T(0)};
    // The chord has unit length, so the ray parameter is a distance. A result that is not finite
    // becomes a valid 0, which the search can step over but never accept: the width is at least
    // tol, so |0 - w| < tol cannot hold.
    const T g = BRay3<T>(p, chord).IntersectRayPlane(*plane);
    return {true, std::isfinite(g) ? g : T(0)};
}

// The surface and the plane are kept by pointer and must outlive the functor.
template <class T>
IterFilletFlatF<T>::IterFilletFlatF(const NurbsSurface<T>& surf_, int edge_, const BRay3<T>& plane_,
                                    T radius_)
    : surf(&surf_), edge(edge_), plane(&plane_), radius(radius_) {
    this->t = IterMax<T>();
}

template <class T>
void IterFilletFlatF<T>::Copy(const IterVal<T>& v) {
    IterVal<T>::Copy(v);
    const auto& o = static_cast<const IterFilletFlatF&>(v);
    uv = o.uv;
    centre = o.centre;
}

template <class T>
std::pair<bool, T> IterFilletFlatF<T>::CalcVal(T t) {
    uv = RoundSurface<T>::CrossUV(*surf, edge, t);
    BRay3<T> ray;
    if (!surf->CalcRayNorm(ray, uv.x, uv.y))
        return {false, T(0)};
    // The centre lies against the normal: from the point (0, 0, 5) with normal (0, 0, 1) and
    // radius 2 it is (0, 0, 3).
    centre = ray.o - ray.d * radius;
    const Vec3<T>& n = plane->d;
    const T nn = n.Dot(n);
    if (!(nn > 0))
        return {true, T(0)};
    // The distance to the plane whatever the length of its normal.
    const T val = std::abs((centre - plane->o).Dot(n)) / std::sqrt(nn);
    // The distance is unsigned, equal on either side of the plane. With n = (0, 0, 2) through the
    // origin and a centre at height 3, the dot product 6 over the length 2 gives 3.
    return {std::isfinite(val), std::isfinite(val) ? val : T(0)};
}

namespace {

// The strip needs an edge on both sides and faces that meet at an angle.
template <class T>
bool RSurfIsoFlatUsable(const NurbsSurface<T>& surf, int e, const BRay3<T>& plane, const BaseSeg<T>& seg,
                        T value, T tol) {
    using RS = RoundSurface<T>;
    // The negated tests also turn down NaN; infinity needs its own check. The lower bound tol is
    // what keeps the functors' fallback value 0 from passing as a hit.
    if (!(value >= tol) || !std::isfinite(value) || !(tol >= 0))
        return false;
    if (RS::IsEdgDegenerate(surf, e, tol) || RS::IsSegDegenerate(seg, tol))
        return false;
    CSys<T> cs;
    // Nearly parallel normals would leave the chamfer's chord with almost no length to normalize,
    // and the fillet without a bounded contact.
    return RS::CalcEdgMidCSys(cs, surf, e) && !RS::IsNearParallel(cs.K, plane.d);
}

}  // namespace

template <class T>
bool RoundSurface<T>::CalculateChamferIsoFlat(Vec2<T>& uv, T& d, const NurbsSurface<T>& surf, int e,
                                              const BRay3<T>& plane, const BaseSeg<T>& seg, T w, T tol) {
    if (!RSurfIsoFlatUsable(surf, e, plane, seg, w, tol))
        return false;
    using F = IterChamFlatF<T>;
    Container<F> fs;
    // Iterate3Value works on three functors, set up alike so that Copy between them stays
    // meaningful.
    for (int i = 0; i < 3; ++i)
        fs.Add(new F(surf, e, plane, w), 3);
    DynamicArray<Range<T>> spans;
    // Edges 1 and 2 lie at the end of the crossing domain, so the flag has their spans counted
    // from that end and the contact nearest the edge is tried first.
    CrossKnot(surf, e).LegacyIsoRangesT(spans, e == 1 || e == 2);
    return SearchSpans(fs, spans, w, tol, [&](const F& f) {
        if (!f.valid)
            return false;
        // Stored before the hit is tested, so after a false return uv may hold a rejected
        // candidate. Use it only when the result is true.
        uv = f.uv;
        if (!(std::abs(f.val - w) < tol))
            return false;
        Vec3<T> p, q;
        // The contact is carried along the chord onto the plane; q is the strip's other border,
        // and its distance from the loop edge is the setback. A failure here rejects the candidate
        // and the search goes on to the next span.
        if (!surf.CalcPnt(p, f.uv.x, f.uv.y) || !BRay3<T>(p, f.chord).IntersectRayPlane(q, plane.o, plane.d))
            return false;
        return CalcEdgDist(d, seg, q, tol);
    });
}

template <class T>
bool RoundSurface<T>::CalculateFilletIsoFlat(Vec3<T>& centre, Vec2<T>& uv, T& d, const NurbsSurface<T>& surf,
                                             int e, const BRay3<T>& plane, const BaseSeg<T>& seg, T r,
                                             T tol) {
    if (!RSurfIsoFlatUsable(surf, e, plane, seg, r, tol))
        return false;
    using F = IterFilletFlatF<T>;
    Container<F> fs;
    for (int i = 0; i < 3; ++i)
        fs.Add(new F(surf, e, plane, r), 3);
    DynamicArray<Range<T>> spans;
    CrossKnot(surf, e).LegacyIsoRangesT(spans, e == 1 || e == 2);
    const Vec3<T>& n = plane.d;
    const T nn = n.Dot(n);
    return SearchSpans(fs, spans, r, tol, [&](const F& f) {
        if (!f.valid)
            return false;
        // As with the chamfer, uv and centre can hold a rejected candidate after a false return.
        uv = f.uv;
        centre = f.centre;
        if (!(std::abs(f.val - r) < tol))
            return false;
        // The centre is dropped perpendicularly onto the plane. Dividing by nn allows a normal of
        // any length: n = (0, 0, 2) through the origin and centre (1, 0, 3) give 6 / 4 = 1.5 and
        // the foot (1, 0, 0). A zero normal does not get this far, as its value 0 fails the radius
        // test.
        const Vec3<T> foot = f.centre - n * ((f.centre - plane.o).Dot(n) / nn);
        return CalcEdgDist(d, seg, foot, tol);
    });
}

// The header declares these two classes as extern templates, so users of the double versions link
// against the ones built here.
template class IterChamFlatF<double>;
template class IterFilletFlatF<double>;
template bool RoundSurface<double>::CalculateChamferIsoFlat(Vec2<double>&, double&,
                                                            const NurbsSurface<double>&, int,
                                                            const BRay3<double>&, const BaseSeg<double>&,
                                                            double, double);
template bool RoundSurface<double>::CalculateFilletIsoFlat(Vec3<double>&, Vec2<double>&, double&,
                                                           const NurbsSurface<double>&, int,
                                                           const BRay3<double>&, const BaseSeg<double>&,
                                                           double, double);
