#pragma once
// Rounded strips between two polygons along their shared edge: where the
// fillet, chamfer or blend begins inside each polygon. On a flat polygon the
// answer is the setback (the contact line's distance from the edge); on a
// NURBS polygon it is the (u, v) of a contact point, found by a search across
// its edge e (0: v start, along +u; 1: u end, along +v; 2: v end, along -u;
// 3: u start, along -v). The point walked across edge e is (umid, t) for an
// even e and (t, vmid) for an odd one.
//
// Bodies by pairing: RoundSurfaceFlat.cpp (two flat polygons),
// RoundSurfaceIsoFlat.cpp (NURBS against flat), RoundSurfaceIsoNurbs.cpp
// (NURBS against NURBS), RoundSurface.cpp (the crossing helpers and the
// blend). Built for double.
//
// Degenerate edges give no strip: an edge of (nearly) zero length, or
// neighbours whose normals (in-surface directions) are parallel within
// 0.001 rad, make the searches fail and the setbacks 0, never non-finite.

#include <cmath>
#include <utility>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/IterPnt.h"

template <class T>
class NurbsSurface;
template <class T>
class BaseSeg;
template <class T>
class BKnot;

// NURBS surface against a plane, chamfer: the value at t is the length of
// the chord from the surface point along the chord direction to the plane
// (0 when the chord runs parallel to it).
template <class T>
class IterChamFlatF : public IterVal<T> {
public:
    IterChamFlatF(const NurbsSurface<T>& surf_, int edge_, const BRay3<T>& plane_, T width_);
    void Copy(const IterVal<T>& v) override;
    std::pair<bool, T> CalcVal(T t) override;

    const NurbsSurface<T>* surf;
    int edge;
    const BRay3<T>* plane;  // origin and normal
    T width;
    Vec3<T> chord;  // unit (plane normal - surface normal), zero when they agree
    Vec2<T> uv;     // contact of the last evaluation
};

// NURBS surface against a plane, fillet: the value at t is the distance of
// the fillet centre (r under the surface point) from the plane.
template <class T>
class IterFilletFlatF : public IterVal<T> {
public:
    IterFilletFlatF(const NurbsSurface<T>& surf_, int edge_, const BRay3<T>& plane_, T radius_);
    void Copy(const IterVal<T>& v) override;
    std::pair<bool, T> CalcVal(T t) override;

    const NurbsSurface<T>* surf;
    int edge;
    const BRay3<T>* plane;
    T radius;
    Vec2<T> uv;
    Vec3<T> centre;
};

// NURBS surface A against NURBS surface B, fillet: the value at t is the
// distance of the fillet centre under A's point from B (its nearest foot over
// B's cells); not valid when no cell gives a foot.
template <class T>
class IterFilletUVF : public IterVal<T> {
public:
    IterFilletUVF(const NurbsSurface<T>& a, const NurbsSurface<T>& b, int edge_, T radius_, T tol_);
    void Copy(const IterVal<T>& v) override;
    std::pair<bool, T> CalcVal(T t) override;

    const NurbsSurface<T>* surfA;
    const NurbsSurface<T>* surfB;
    int edge;
    T radius, tol;
    DynamicArray<T> gridU, gridV;  // B's cell boundaries
    Vec3<T> centre;
    Vec2<T> uv;   // on A
    Vec2<T> uvB;  // foot on B
};

// NURBS surface A against NURBS surface B, chamfer: the value at t is the
// distance from A's point along the chord direction to where the chord meets
// B (the nearest crossing ahead); not valid without a crossing.
template <class T>
class IterChamUVF : public IterVal<T> {
public:
    IterChamUVF(const NurbsSurface<T>& a, const NurbsSurface<T>& b, int edgeA, int edgeB, T width_, T tol_);
    void Copy(const IterVal<T>& v) override;
    std::pair<bool, T> CalcVal(T t) override;

    const NurbsSurface<T>* surfA;
    const NurbsSurface<T>* surfB;
    int edge;
    T width, tol;
    Vec3<T> chord;  // unit (JB - JA), zero when they agree
    DynamicArray<T> gridU, gridV;
    Vec2<T> uv;
    Vec2<T> uvB;
};

template <class T>
class RoundSurface {
public:
    // ---- two flat polygons (RoundSurfaceFlat.cpp)

    // Setback of mode (0 fillet, 1 chamfer, 2 blend, else 0) for value v
    // between two flat polygons whose normals make the angle a (0 to pi):
    // fillet v / tan(pi/2 - a/2), chamfer (v/2) / sin(pi/2 - a/2), blend v.
    // Fillet and chamfer are 0 for normals within 0.001 rad of parallel
    // (coplanar or folded); anything not finite gives 0.
    static T CalculateSetbackAngle(int mode, T a, T v);
    // The same from the two normals; a zero normal gives 0 in every mode.
    static T CalculateSetbackFlat(int mode, const Vec3<T>& nA, const Vec3<T>& nB, T v);

    // ---- NURBS against flat (RoundSurfaceIsoFlat.cpp). plane is the flat
    // polygon's origin and normal, seg its loop edge at the shared point.

    // Chamfer of width w: the contact (u, v) on the surface and the setback d
    // on the flat polygon. False when w < tol or no span of the crossing
    // direction (counted from the edge) reaches the width.
    static bool CalculateChamferIsoFlat(Vec2<T>& uv, T& d, const NurbsSurface<T>& surf, int e,
                                        const BRay3<T>& plane, const BaseSeg<T>& seg, T w, T tol);
    // Fillet of radius r: also the fillet centre.
    static bool CalculateFilletIsoFlat(Vec3<T>& centre, Vec2<T>& uv, T& d, const NurbsSurface<T>& surf, int e,
                                       const BRay3<T>& plane, const BaseSeg<T>& seg, T r, T tol);

    // ---- NURBS against NURBS (RoundSurfaceIsoNurbs.cpp); spans are counted
    // from the start of A's crossing domain.

    // Fillet of radius r: the contact (u, v) on A across its edge e.
    static bool CalculateFilletIsoNurbs(Vec2<T>& uv, const NurbsSurface<T>& a, int e,
                                        const NurbsSurface<T>& b, T r, T tol);
    // Chamfer of width w: the contact on A and the foot on B.
    static bool CalculateChamferIsoNurbs(Vec2<T>& uvA, Vec2<T>& uvB, const NurbsSurface<T>& a,
                                         const NurbsSurface<T>& b, int eA, int eB, T w, T tol);

    // ---- blend and the crossing helpers (RoundSurface.cpp)

    // The crossing parameter, measured from edge e, at arc length v along the
    // iso curve through the middle of the edge (v held to [0, length]); the
    // start of the crossing domain for another edge number, a degenerate iso
    // curve or a value that is not finite.
    static T CalculateBlend(const NurbsSurface<T>& surf, int e, T v);

    // The knot vector crossed by edge e: v for even edges, u for odd ones.
    static const BKnot<T>& CrossKnot(const NurbsSurface<T>& surf, int e);
    // The middle of a knot vector's domain.
    static T MidT(const BKnot<T>& k);
    // The surface parameters of crossing parameter t across edge e.
    static Vec2<T> CrossUV(const NurbsSurface<T>& surf, int e, T t);
    // The frame at the middle of edge e (I along it, J into the surface, K the
    // normal); false for another edge number or no frame.
    static bool CalcEdgMidCSys(CSys<T>& cs, const NurbsSurface<T>& surf, int e);
    // Edge e is no edge: another number, or its length (by samples) at most
    // tol.
    static bool IsEdgDegenerate(const NurbsSurface<T>& surf, int e, T tol);
    // A loop edge segment whose control points (and length) stay within tol.
    static bool IsSegDegenerate(const BaseSeg<T>& seg, T tol);
    // Unit vectors within 0.001 rad of parallel or antiparallel (or zero).
    static bool IsNearParallel(const Vec3<T>& a, const Vec3<T>& b);
    // The cell boundaries of one direction of B: its control points' peak
    // parameters, sorted, each once.
    static void CalcCellGrid(DynamicArray<T>& out, const BKnot<T>& k);
    // Distance from p to the loop edge (its foot with no distance limit);
    // false when the foot search fails or gives no finite distance.
    static bool CalcEdgDist(T& d, const BaseSeg<T>& seg, const Vec3<T>& p, T tol);

    // Runs the target search over each span in turn; accept (functor) says
    // whether the functor the search returns is the answer.
    template <class F, class A>
    static bool SearchSpans(Container<F>& fs, const DynamicArray<Range<T>>& spans, T target, T tol,
                            A accept) {
        for (int i = 0; i < spans.Count(); ++i) {
            const Range<T>& s = spans[i];
            F& f = IterPnt<T>::Iterate3Value(fs, s.low, s.high, target, tol, T(0));
            if (accept(f))
                return true;
        }
        return false;
    }
};

extern template class IterChamFlatF<double>;
extern template class IterFilletFlatF<double>;
extern template class IterFilletUVF<double>;
extern template class IterChamUVF<double>;
