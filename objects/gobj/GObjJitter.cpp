// Jitter: every point, or every volume as one island, moved by its own
// random (or fixed) offset, and islands also turned and scaled about their
// pivots, all in UCS terms. Draws come from the seeded process generator,
// so one seed gives one result.

#include <cmath>

#include "foundation/Rand.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// Per axis x, y, z: a ranged draw, or max with fixed.
Vec3<double> JitterDraw(bool fixed, const Vec3<double>& max, const Vec3<double>& min) {
    if (fixed)
        return max;
    const double x = Rand::Range(min.x, max.x);
    const double y = Rand::Range(min.y, max.y);
    const double z = Rand::Range(min.z, max.z);
    return Vec3<double>(x, y, z);
}

}  // namespace

bool GObj::Jitter(int mode, bool fixed, const Vec3<double>& posMax, const Vec3<double>& posMin,
                  const Vec3<double>& rotMax, const Vec3<double>& rotMin, double scaleMax, double scaleMin,
                  int pivotHeight, bool singleAxis, int axis, uint64_t seed, const CSys<double>& ucs,
                  DynamicArray<Vec3<double>>& pivots) {
    pivots.Reset();
    Elements* set = m_geomSet;
    if (!set || (mode != 0 && mode != 1))
        return false;
    // Unbounded ranges would move points to no position.
    if (!posMax.IsFinite() || !posMin.IsFinite() || !rotMax.IsFinite() || !rotMin.IsFinite() ||
        !std::isfinite(scaleMax) || !std::isfinite(scaleMin) || !ucs.I.IsFinite() || !ucs.J.IsFinite() ||
        !ucs.K.IsFinite() || !ucs.O.IsFinite())
        return false;
    Rand::Seed(seed);
    if (mode == 0) {
        for (int i = 0; i < set->points.Count(); ++i) {
            Vec3<double> v;
            ucs.CalcVectorIjkToWorld(v, JitterDraw(fixed, posMax, posMin));
            set->MovePnt(i, set->points[i] + v);
        }
        return true;
    }
    const CVolumes* vols = m_geom ? &m_geom->vols : nullptr;
    for (int j = 0; vols && j < vols->Count(); ++j) {
        const CutEdgLeg* obj = vols->objects[j];
        if (!obj)
            continue;
        const Vec3<double> offset = JitterDraw(fixed, posMax, posMin);
        const Vec3<double> rot = JitterDraw(fixed, rotMax, rotMin);
        double scale = scaleMin;
        if (fixed)
            scale = scaleMax;
        else if (scaleMax - scaleMin > 1e-10)
            scale = scaleMin + (scaleMax - scaleMin) * Rand::Draw();

        Box3<double> box;
        ucs.CalcBoxWorldToCs(box, obj->pnts);
        Vec3<double> pivot;  // in ucs terms; the origin for another height
        if (box.set && pivotHeight >= 0 && pivotHeight <= 2) {
            const double k[3] = {box.min.z, (box.min.z + box.max.z) / 2, box.max.z};
            pivot = Vec3<double>((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, k[pivotHeight]);
        }
        CSys<double> e = ucs;
        ucs.CalcPntIjkToWorld(e.O, pivot);
        CSys<double> r;
        ucs.RotateCSysXYZ_LEG(r, rot);
        ucs.CalcPntIjkToWorld(r.O, pivot + offset);
        if (!singleAxis) {
            r.I = r.I * scale;
            r.J = r.J * scale;
            r.K = r.K * scale;
        } else if (axis == 0) {
            r.I = r.I * scale;
        } else if (axis == 1) {
            r.J = r.J * scale;
        } else if (axis == 2) {
            r.K = r.K * scale;
        }
        pivots.Add(r.O, 16);
        for (int i = 0; i < obj->pnts.Count(); ++i) {
            const Pnt<double>& p = obj->pnts[i];
            if (p.srcIndex < 0 || p.srcIndex >= set->points.Count())
                continue;
            Vec3<double> local, to;
            e.CalcPntWorldToIjk(local, p.pos);
            r.CalcPntIjkToWorld(to, local);
            set->MovePnt(p.srcIndex, to);
        }
    }
    return true;
}
