// The faces and surfaces of a polygon set that lie in a frame's plane,
// copied into another set.

#include <cmath>

#include "geometry/polys/Polys.h"

namespace {

// Distance along K of p from the frame's I-J plane, in units of |K|^2.
double PopPlaneDist(const CSys<double>& cs, const Vec3<double>& p) {
    const double kk = cs.K.Dot(cs.K);
    return kk == 0 ? 0 : std::fabs((p - cs.O).Dot(cs.K) / kk);
}

}  // namespace

void Polys::ExportSurfOnCS(Polys& target, const CSys<double>& cs, double tol) const {
    for (int i = 0; i < pnts.Count(); ++i)
        target.pnts.AddPoint(pnts[i], pnts.Count());
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* f = pols[i];
        if (!f)
            continue;
        bool on = true;
        for (int k = 0; k < f->Count() && on; ++k)
            on = PopPlaneDist(cs, f->CornerPos(k)) <= tol;
        if (on)
            target.AddPol(*f, 16);  // refuses a face without corners
    }
    VectorArray<Pos3, double> cp;
    for (int i = 0; i < surfs.Count(); ++i) {
        const Surf* s = surfs[i];
        if (!s)
            continue;
        const Bubble3<double> b = s->Bubble(e_PAxis_3D);
        if (PopPlaneDist(cs, b.cent) > b.rad)
            continue;
        cp.Reset();
        if (!s->ExportCP(cp))
            continue;
        bool on = true;
        for (int k = 0; k < cp.Count() && on; ++k)
            on = PopPlaneDist(cs, cp[k]) <= tol;
        if (on)
            target.surfs.Add(s->Clone(target.pnts), 4);
    }
}
