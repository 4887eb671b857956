// The strip between two NURBS polygons: the contact (u, v) on A by a target
// search across its edge, with the fillet centre's foot or the chord's
// crossing on B found cell by cell.

#include <cmath>

#include "geometry/offset/round/RoundSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfGridSearch.h"

template <class T>
IterFilletUVF<T>::IterFilletUVF(const NurbsSurface<T>& a, const NurbsSurface<T>& b, int edge_, T radius_,
                                T tol_)
    : surfA(&a), surfB(&b), edge(edge_), radius(radius_), tol(tol_) {
    this->t = IterMax<T>();
    RoundSurface<T>::CalcCellGrid(gridU, b.knotU);
    RoundSurface<T>::CalcCellGrid(gridV, b.knotV);
}

template <class T>
void IterFilletUVF<T>::Copy(const IterVal<T>& v) {
    IterVal<T>::Copy(v);
    const auto& o = static_cast<const IterFilletUVF&>(v);
    centre = o.centre;
    uv = o.uv;
    uvB = o.uvB;
}

// The value is the centre's distance from B, the nearest foot over all
// cells: a foot sought only within [r - tol, r + tol] exists on a sliver of
// the crossing too thin for the target search to find, and the first cell
// with a foot need not hold the nearest one.
template <class T>
std::pair<bool, T> IterFilletUVF<T>::CalcVal(T t) {
    uv = RoundSurface<T>::CrossUV(*surfA, edge, t);
    BRay3<T> ray;
    if (!surfA->CalcRayNorm(ray, uv.x, uv.y))
        return {false, IterMax<T>()};
    centre = ray.o - ray.d * radius;
    // Later cells only accept nearer feet.
    Range<T> range(T(0), IterMax<T>());
    T best = IterMax<T>();
    for (int i = 0; i + 1 < gridU.Count(); ++i)
        for (int k = 0; k + 1 < gridV.Count(); ++k) {
            SurFoot<T> f;
            if (!IterateSurfPntFnc(f, centre, *surfB, Vec2<T>(gridU[i], gridV[k]),
                                   Vec2<T>(gridU[i + 1], gridV[k + 1]), range) ||
                !(f.dist < best))
                continue;
            best = f.dist;
            uvB = f.uv;
            range.high = f.dist;
        }
    if (!(best < IterMax<T>()))
        return {false, IterMax<T>()};
    return {true, best};
}

template <class T>
IterChamUVF<T>::IterChamUVF(const NurbsSurface<T>& a, const NurbsSurface<T>& b, int edgeA, int edgeB,
                            T width_, T tol_)
    : surfA(&a), surfB(&b), edge(edgeA), width(width_), tol(tol_) {
    this->t = IterMax<T>();
    CSys<T> ca, cb;
    if (RoundSurface<T>::CalcEdgMidCSys(ca, a, edgeA) && RoundSurface<T>::CalcEdgMidCSys(cb, b, edgeB)) {
        chord = cb.J - ca.J;
        chord.Normalize();
    }
    RoundSurface<T>::CalcCellGrid(gridU, b.knotU);
    RoundSurface<T>::CalcCellGrid(gridV, b.knotV);
}

template <class T>
void IterChamUVF<T>::Copy(const IterVal<T>& v) {
    IterVal<T>::Copy(v);
    const auto& o = static_cast<const IterChamUVF&>(v);
    uv = o.uv;
    uvB = o.uvB;
}

// The chord's line may cross B behind A's point too; only crossings ahead
// count, the nearest of them.
template <class T>
std::pair<bool, T> IterChamUVF<T>::CalcVal(T t) {
    uv = RoundSurface<T>::CrossUV(*surfA, edge, t);
    Vec3<T> p;
    if (chord.IsZero() || !surfA->CalcPnt(p, uv.x, uv.y))
        return {false, IterMax<T>()};
    const BRay3<T> ray(p, chord);
    T best = IterMax<T>();
    for (int i = 0; i + 1 < gridU.Count(); ++i)
        for (int k = 0; k + 1 < gridV.Count(); ++k) {
            SurFoot<T> f;
            if (!IterateSurfRayFnc(f, ray, *surfB, Vec2<T>(gridU[i], gridV[k]),
                                   Vec2<T>(gridU[i + 1], gridV[k + 1]), tol) ||
                !(f.dist <= tol))
                continue;
            const T g = (f.pnt - p).Dot(chord);
            const T d = f.pnt.Dist(p);
            if (!(g >= -tol) || !(d < best))
                continue;
            best = d;
            uvB = f.uv;
        }
    if (!(best < IterMax<T>()))
        return {false, IterMax<T>()};
    return {true, best};
}

namespace {

template <class T>
bool RSurfIsoNurbsUsable(const NurbsSurface<T>& a, int e, T value, T tol) {
    return value >= tol && std::isfinite(value) && tol >= 0 && !RoundSurface<T>::IsEdgDegenerate(a, e, tol);
}

}  // namespace

template <class T>
bool RoundSurface<T>::CalculateFilletIsoNurbs(Vec2<T>& uv, const NurbsSurface<T>& a, int e,
                                              const NurbsSurface<T>& b, T r, T tol) {
    if (!RSurfIsoNurbsUsable(a, e, r, tol))
        return false;
    using F = IterFilletUVF<T>;
    Container<F> fs;
    for (int i = 0; i < 3; ++i)
        fs.Add(new F(a, b, e, r, tol), 3);
    DynamicArray<Range<T>> spans;
    CrossKnot(a, e).LegacyIsoRangesT(spans, false);
    // Only a centre at the radius from B is a contact.
    return SearchSpans(fs, spans, r, tol, [&](const F& f) {
        if (!f.valid || !(std::abs(f.val - r) < tol))
            return false;
        uv = f.uv;
        return true;
    });
}

template <class T>
bool RoundSurface<T>::CalculateChamferIsoNurbs(Vec2<T>& uvA, Vec2<T>& uvB, const NurbsSurface<T>& a,
                                               const NurbsSurface<T>& b, int eA, int eB, T w, T tol) {
    if (!RSurfIsoNurbsUsable(a, eA, w, tol) || IsEdgDegenerate(b, eB, tol))
        return false;
    // Neighbours whose in-surface directions are parallel (folded onto each
    // other, or one continuing the other) have no chamfer.
    CSys<T> ca, cb;
    if (!CalcEdgMidCSys(ca, a, eA) || !CalcEdgMidCSys(cb, b, eB) || IsNearParallel(ca.J, cb.J))
        return false;
    using F = IterChamUVF<T>;
    Container<F> fs;
    for (int i = 0; i < 3; ++i)
        fs.Add(new F(a, b, eA, eB, w, tol), 3);
    DynamicArray<Range<T>> spans;
    CrossKnot(a, eA).LegacyIsoRangesT(spans, false);
    return SearchSpans(fs, spans, w, tol, [&](const F& f) {
        if (!f.valid || !(std::abs(f.val - w) < tol))
            return false;
        uvA = f.uv;
        uvB = f.uvB;
        return true;
    });
}

template class IterFilletUVF<double>;
template class IterChamUVF<double>;
template bool RoundSurface<double>::CalculateFilletIsoNurbs(Vec2<double>&, const NurbsSurface<double>&, int,
                                                            const NurbsSurface<double>&, double, double);
template bool RoundSurface<double>::CalculateChamferIsoNurbs(Vec2<double>&, Vec2<double>&,
                                                             const NurbsSurface<double>&,
                                                             const NurbsSurface<double>&, int, int, double,
                                                             double);
