// A profile stretched along a frame's K through the whole depth of another
// object's volumes, so that a boolean with it cuts right through them.

#include <cmath>

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

void GObj::extrudeCursPolysOnUCStoFitVolumes(Polys* polys, Curs* curs, double freezeTol,
                                             const CSys<double>& cs, const GObj& target, double threshold,
                                             st_UV_OPTIONS* uv) {
    const CVolumes* vols = target.m_geom ? &target.m_geom->vols : nullptr;
    const Vec3<double>& K = cs.K;
    const double kk = K.Dot(K);
    if (!vols || vols->Count() == 0 || !(kk > 0) || !std::isfinite(kk))
        return;
    // The reach of every volume's box along K, in units of K.
    const double kLen = std::sqrt(kk);
    double lo = 0, hi = 0;
    bool any = false;
    for (int j = 0; j < vols->Count(); ++j) {
        const CutEdgLeg* o = vols->objects[j];
        if (!o)
            continue;
        Box3<double> box;
        o->CalcBox(box);
        if (!box.set)
            continue;
        const Vec3<double> c = box.Center();
        const double s = (c - cs.O).Dot(K) / kk;
        const double w = (box.max - box.min).Length() / 2 / kLen;
        lo = any ? std::fmin(lo, s - w) : s - w;
        hi = any ? std::fmax(hi, s + w) : s + w;
        any = true;
    }
    if (!any || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    const Vec3<double> offset = K * lo, v = K * (hi - lo);
    if (polys) {
        polys->MoveVex(offset);
        if (!uv)
            polys->uvMaps.Reset();
        ExtrudeUV(polys, v, 0, threshold, uv);
    }
    if (curs) {
        Points<double>& table = *curs->PntStore;
        for (int i = 0; i < table.Count(); ++i)
            table.PosM(i) += offset;
        curs->RefreshP();
        extrudeCurs_Polys(*curs, freezeTol, v);
    }
}
