// Scaling the element set's points about a pivot: along an axis, across
// the UCS normal, or in space with the normal's part never mirrored.

#include <cmath>

#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"

bool GObj::Scale(const Vec3<double>& p, const Vec3<double>& q, int type, double f, const CSys<double>& ucs) {
    Elements* set = m_geomSet;
    if (!set || type < 0 || type > 2 || !std::isfinite(f) || !p.IsFinite() || !q.IsFinite())
        return false;
    if (type == 0) {
        const Vec3<double> d = q - p;
        const double dd = d.Dot(d);
        if (!std::isfinite(dd))
            return false;
        if (dd == 0)
            return true;  // no axis: every point stays
        for (int i = 0; i < set->points.Count(); ++i) {
            const Vec3<double> x = set->points[i];
            const Vec3<double> foot = p + d * ((x - p).Dot(d) / dd);
            set->MovePnt(i, x - foot + p + (foot - p) * f);
        }
        return true;
    }
    // The part along K split off with a unit K, so that a frame whose axes
    // are not of unit length scales as one whose axes are.
    const double kLen = ucs.K.Length();
    if (!(kLen > 0) || !std::isfinite(kLen))
        return false;
    const Vec3<double> k = ucs.K / kLen;
    const double fk = type == 1 ? 1.0 : std::fabs(f);
    for (int i = 0; i < set->points.Count(); ++i) {
        const Vec3<double> d = set->points[i] - p;
        const Vec3<double> along = k * d.Dot(k);
        set->MovePnt(i, p + (d - along) * f + along * fk);
    }
    return true;
}
