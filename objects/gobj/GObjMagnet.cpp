/*
 * Pulls points of the element set onto a plane when they lie closer to it than a threshold, moving
 * them along its normal. One overload uses the plane through the frame's origin across K, the
 * other the plane that holds a, b and the direction K. Both empty the caller's array before any
 * check, so a rejected call leaves nothing stale.
 */
#include <cmath>

#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"

int GObj::Magnet(DynamicArray<Vec3<double>>& moved, const CSys<double>& cs, double threshold) {
    moved.Reset();
    Elements* set = m_geomSet;
    const double len = cs.K.Length();
    if (!set || !(threshold > 0) || !std::isfinite(threshold) || !(len > 0) || !std::isfinite(len))
        return 0;
    // Unit length makes d a true distance: with K = (0,0,2), a point 0.3 above O gives 0.3, not
    // 0.6.
    const Vec3<double> k = cs.K / len;
    for (int i = 0; i < set->points.Count(); ++i) {
        const Vec3<double> p = set->points[i];
        const double d = (p - cs.O).Dot(k);
        // A point exactly at the threshold stays; the negated test also skips a NaN distance.
        if (!(std::fabs(d) < threshold))
            continue;
        const Vec3<double> onPlane = p - k * d;
        set->MovePnt(i, onPlane);
        set->points[i] = onPlane;
        moved.Add(onPlane, 64);
    }
    return moved.Count();
}

int GObj::Magnet(DynamicArray<Vec3<double>>& moved, const Vec3<double>& a, const Vec3<double>& b,
                 double threshold, const CSys<double>& cs) {
    moved.Reset();
    Elements* set = m_geomSet;
    Vec3<double> n = cs.K.Cross(b - a);
    const double len = n.Length();
    // A line along K (or of no length) spans no plane with it.
    if (!set || !(threshold > 0) || !std::isfinite(threshold) || !(len > 0) || !std::isfinite(len))
        return 0;
    n = n / len;
    for (int i = 0; i < set->points.Count(); ++i) {
        const Vec3<double> p = set->points[i];
        const double d = (p - a).Dot(n);
        if (!(std::fabs(d) < threshold))
            continue;
        const Vec3<double> onPlane = p - n * d;
        set->MovePnt(i, onPlane);
        set->points[i] = onPlane;
        moved.Add(p, 64);
    }
    return moved.Count();
}
