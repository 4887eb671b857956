// A curve as a "CUR2" polygon: every segment's control points in order,
// "NURB" the segment and point counts, "NKNT" each segment's degree and its
// knots on 0 to 1, "NWGT" the weights.

#include "geometry/curve/NurbsCurve.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"

namespace {

// The surface every curve polygon carries.
constexpr const char* kCurveSurface = "Nurbs Curve";

}  // namespace

bool lwnurbs_write::CalcCurPnts(HostPnts& list, const HostPnts& pnts, const BaseCurve<double>& cur,
                                BKnot<double>& knot) {
    list.Reset();
    const int n = cur.CalcPRefCount();
    list.ReAllocMem(n);
    if (cur.SegCount() < 1)
        return false;
    for (int s = 0; s < cur.SegCount(); ++s) {
        const BaseSeg<double>* seg = cur.SegAt(s);
        if (!seg || !lwnurbs_write::AddSegHostPnts(list, pnts, *seg, n) ||
            !lwnurbs_write::IsSegWritable(knot, *seg, true))
            return false;
    }
    return list.Count() >= 2;
}

st_GCorePolygon* LwNurbs::WriteNCUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                    LWChunkString& text, const BaseCurve<double>& cur) {
    using namespace lwnurbs_write;
    BKnot<double> knot;
    if (!CalcCurPnts(polPnts, pnts, cur, knot))
        return nullptr;
    st_GCorePolygon* pol = AddPoly(edit, HOST_ID_CUR2, cur.hostPol, kCurveSurface, polPnts);
    if (!pol)
        return nullptr;
    const int segs = cur.SegCount();

    ResetText(text, polPnts.Count(), 33);
    text.ChunkWriteInt(uint32_t(segs));
    for (int s = 0; s < segs; ++s)
        text.ChunkWriteInt(uint32_t(cur.SegAt(s)->Count()));
    if (!WriteTag(edit, pol, kPolTagNURB, kPolChainNURB, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 33);
    for (int s = 0; s < segs; ++s) {
        CalcSegKnot(knot, *cur.SegAt(s), true);
        AddKnotText(text, knot);
    }
    if (!WriteTag(edit, pol, kPolTagNKNT, kPolChainNKNT, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 33);
    for (int s = 0; s < segs; ++s)
        AddSegWeights(text, *cur.SegAt(s));
    if (!WriteTag(edit, pol, kPolTagNWGT, kPolChainNWGT, text))
        return DropPoly(edit, pol);
    return pol;
}
