// Surfaces as "QSUR" polygons. A flat surface: every loop's segments'
// control points, "NURB" kind 1 with the loop, segment and point counts,
// "NKNT" degrees and knots as stored, "NWGT" weights. A grid surface: its
// control points u outer, v inner, "NURB" kind 0 with nu and nv, "NKNT" both
// directions' degree and knots, "NWGT" every weight. Both end with "CHCK",
// the point count.

#include <cmath>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"

using lwnurbs_write::HostPnts;

bool lwnurbs_write::CalcFSurPnts(HostPnts& list, const HostPnts& pnts, const FlatSurface<double>& sur,
                                 BKnot<double>& knot) {
    list.Reset();
    const int n = sur.CalcPRefCount();
    list.ReAllocMem(n);
    if (sur.IhCount() < 1)
        return false;
    for (int l = 0; l < sur.IhCount(); ++l) {
        const BaseCurve<double>* loop = sur.loopCurs[l];
        if (!loop || loop->SegCount() < 1)
            return false;
        const int first = list.Count();
        for (int s = 0; s < loop->SegCount(); ++s) {
            const BaseSeg<double>* seg = loop->SegAt(s);
            if (!seg || !lwnurbs_write::AddSegHostPnts(list, pnts, *seg, n) ||
                !lwnurbs_write::IsSegWritable(knot, *seg, false))
                return false;
        }
        // The reader keeps a loop only when it ends on the host point it
        // starts from (or is one closed segment).
        if (list[first] != list.Last() && !(loop->SegCount() == 1 && loop->SegAt(0)->closed))
            return false;
    }
    return list.Count() >= 2;
}

bool lwnurbs_write::CalcGSurPnts(HostPnts& list, const HostPnts& pnts, const GridSurface<double>& sur) {
    list.Reset();
    const int nu = sur.CountU(), nv = sur.CountV();
    if (nu < 1 || nv < 1 || !lwnurbs_write::IsKnotWritable(sur.knotU, nu) ||
        !lwnurbs_write::IsKnotWritable(sur.knotV, nv) || !sur.IsValid())
        return false;
    list.ReAllocMem(nu * nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            if (!lwnurbs_write::AddHostPnt(list, pnts, sur.GridPC(u, v).PntI(), nu * nv) ||
                !std::isfinite(sur.Weight(GPU{u, v})))
                return false;
    return list.Count() >= 2;
}

st_GCorePolygon* LwNurbs::WriteFSUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                    LWChunkString& text, const FlatSurface<double>& sur) {
    using namespace lwnurbs_write;
    BKnot<double> knot;
    if (!CalcFSurPnts(polPnts, pnts, sur, knot))
        return nullptr;
    st_GCorePolygon* pol = AddPoly(edit, HOST_ID_QSUR, sur.hostPol, nullptr, polPnts);
    if (!pol)
        return nullptr;
    const int loops = sur.IhCount();

    ResetText(text, polPnts.Count(), 33);
    text.ChunkWriteInt(1);
    text.ChunkWriteInt(uint32_t(loops));
    for (int l = 0; l < loops; ++l) {
        const BaseCurve<double>& loop = sur.LoopCur(l);
        text.ChunkWriteInt(uint32_t(loop.SegCount()));
        for (int s = 0; s < loop.SegCount(); ++s)
            text.ChunkWriteInt(uint32_t(loop.SegAt(s)->Count()));
    }
    if (!WriteTag(edit, pol, kPolTagNURB, kPolChainNURB, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 33);
    for (int l = 0; l < loops; ++l)
        for (int s = 0; s < sur.LoopCur(l).SegCount(); ++s) {
            CalcSegKnot(knot, *sur.LoopCur(l).SegAt(s), false);
            AddKnotText(text, knot);
        }
    if (!WriteTag(edit, pol, kPolTagNKNT, kPolChainNKNT, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 33);
    for (int l = 0; l < loops; ++l)
        for (int s = 0; s < sur.LoopCur(l).SegCount(); ++s)
            AddSegWeights(text, *sur.LoopCur(l).SegAt(s));
    if (!WriteTag(edit, pol, kPolTagNWGT, kPolChainNWGT, text) ||
        !WriteIntTag(edit, pol, kPolTagCHCK, polPnts.Count()))
        return DropPoly(edit, pol);
    return pol;
}

st_GCorePolygon* LwNurbs::WriteGSUR(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                    LWChunkString& text, const GridSurface<double>& sur) {
    using namespace lwnurbs_write;
    if (!CalcGSurPnts(polPnts, pnts, sur))
        return nullptr;
    st_GCorePolygon* pol = AddPoly(edit, HOST_ID_QSUR, sur.hostPol, nullptr, polPnts);
    if (!pol)
        return nullptr;
    const int nu = sur.CountU(), nv = sur.CountV();

    ResetText(text, polPnts.Count(), 22);
    text.ChunkWriteInt(0);
    text.ChunkWriteInt(uint32_t(nu));
    text.ChunkWriteInt(uint32_t(nv));
    if (!WriteTag(edit, pol, kPolTagNURB, kPolChainNURB, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 22);
    AddKnotText(text, sur.knotU);
    AddKnotText(text, sur.knotV);
    if (!WriteTag(edit, pol, kPolTagNKNT, kPolChainNKNT, text))
        return DropPoly(edit, pol);

    ResetText(text, polPnts.Count(), 22);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            text.ChunkWriteDouble(sur.Weight(GPU{u, v}));
    if (!WriteTag(edit, pol, kPolTagNWGT, kPolChainNWGT, text) ||
        !WriteIntTag(edit, pol, kPolTagCHCK, polPnts.Count()))
        return DropPoly(edit, pol);
    return pol;
}
