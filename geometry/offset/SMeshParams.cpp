// Offset parameters of the loop points: one record per point, shared by the
// points that are handed the same one.

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/offset/SMesh.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

// The surface parameter across edge e at arc length value from the edge
// (from the iso segment's start for edges 0 and 3, its end for 1 and 2),
// taken through the edge's middle; 0 when there is no such segment.
double SMeshNurbsOffsetT(const NSurf& ns, int e, const BaseSeg<double>& edge, double value) {
    const NurbsSurface<double>* s = ns.surf.Get();
    if (s == nullptr || e < 0 || e > 3)
        return 0;
    NurbsSegment<double> iso;
    if (s->CalcIsoSeg(iso, e, edge.MidT()) < 0 || iso.Count() < 2)
        return 0;
    const double len = iso.CalcLength();
    double at = e == 0 || e == 3 ? value : len - value;
    at = at < 0 ? 0 : (at > len ? len : at);
    return iso.CalcLengthT(at);
}

}  // namespace

void SPnt::InitializeOffsetParam(double value, const double* parameter, double dist) {
    auto* rec = new NOffsetParam;
    const SPol* p = pol.Get();
    const auto* ns = p != nullptr ? dynamic_cast<const NSurf*>(p->surf) : nullptr;
    if (ns != nullptr) {
        rec->dist = value;
        rec->thresh = 0;
        rec->side = e_CwAcw(kSPntNurbs);
        const BaseSeg<double>* s = Seg();
        rec->spare =
            parameter != nullptr ? *parameter : (s ? SMeshNurbsOffsetT(*ns, pos.index, *s, value) : 0);
    } else {
        rec->dist = value;
        rec->thresh = dist;
        rec->side = e_CwAcw(kSPntFlat);
        rec->spare = 0;
    }
    param.ReleaseObj();
    param.MoveObj(rec);
}

NOffsetParam& SPnt::GetParamDEFER() {
    if (param.IsNull()) {
        auto* rec = new NOffsetParam;
        rec->side = e_CwAcw(kSPntNurbs);
        param.MoveObj(rec);
    }
    return *param;
}
