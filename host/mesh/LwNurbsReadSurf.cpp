// Flat and grid surfaces rebuilt from a polygon record's tags.

#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsReadText.h"

using lwnurbs_detail::HasKnotRange;
using lwnurbs_detail::ReadDegree;
using lwnurbs_detail::ReadKnots;
using lwnurbs_detail::TagRun;

namespace {

// Kind word of a flat surface in "NURB"; any other is a grid.

// The net filled from the polygon's points, u outer and v inner: plain
// positions, or weighted ones read from run. False on a handle the layer
// lacks or a weight that cannot be read.
template <class S, class F>
bool FillNet(S& sur, int nu, int nv, F&& pointAt, const TagRun* weights, const Points<double>& table) {
    auto& net = sur.NetM();
    net.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int k = pointAt(u * nv + v);
            if (k < 0)
                return false;
            auto& c = net[u][v];
            c.AllocCpPnt(table[k].pos, k);
            if constexpr (S::kRational) {
                double w = 0;
                if (!weights || !weights->Double(w))
                    return false;
                c.pw = Vec4<double>(table[k].pos * w, w);
            }
        }
    return true;
}

}  // namespace

LwNurbs::Elem* LwNurbs::CalcSurf(int i) const {
    const LwPol& r = polRecs[i];
    if (r.count < 2)
        return nullptr;
    int chck = r.chck, check = 0;
    if (!TagRun{chckTxt, chck, polEnds[i].chck}.Int(check) || check != r.count)
        return nullptr;
    int nurb = r.nurb, kind = 0;
    if (!TagRun{nurbTxt, nurb, polEnds[i].nurb}.Int(kind))
        return nullptr;
    return kind == kNurbKindFlat ? CalcFSur(i, nurb) : CalcGSur(i, nurb);
}

LwNurbs::Elem* LwNurbs::CalcFSur(int i, int nurb) const {
    const LwPol& r = polRecs[i];
    Points<double>* table = const_cast<Points<double>*>(&pnts);
    const TagRun nurbRun{nurbTxt, nurb, polEnds[i].nurb};
    int nLoops = 0;
    // A surface needs an outline, and each loop at least one point.
    if (!nurbRun.Int(nLoops) || nLoops < 1 || nLoops > r.count)
        return nullptr;
    auto sur = std::make_unique<FlatSurface<double>>(table);
    sur->hostPol = hostPols[i];
    sur->loopCurs.ReAllocMem(nLoops);
    int nknt = r.nknt, nwgt = r.nwgt, pnt = 0;
    for (int l = 0; l < nLoops; ++l) {
        auto* cur = new NurbsCurve<double>(table);
        sur->loopCurs.Add(cur, nLoops);
        int nSegs = 0;
        if (!nurbRun.Int(nSegs) || nSegs < 1 || nSegs > r.count - pnt)
            return nullptr;
        for (int k = 0; k < nSegs; ++k) {
            Seg* seg = ReadSeg(i, nurb, nknt, nwgt, pnt);
            if (!seg)
                return nullptr;
            cur->MoveSegBB(seg, nSegs);
        }
        cur->RefreshClosed();
        if (!cur->closed)
            return nullptr;
    }

    // Holes run against the outline.
    CSys<double> cs;
    if (!sur->CalcSurfRCSys(cs)) {
        sur->loopOrient = 0;
    } else {
        DynamicArray<Vec2<double>>& buff = Surface<double>::Pnt2dBuffM_Reset();
        sur->loopCurs[0]->CalcLoopCp2dBuff(buff, &cs);
        const bool outline = CalcAcwOrient2dFnc(buff);
        sur->loopOrient = outline ? 1 : 0;
        for (int l = 1; l < nLoops; ++l) {
            DynamicArray<Vec2<double>>& hole = Surface<double>::Pnt2dBuffM_Reset();
            sur->loopCurs[l]->CalcLoopCp2dBuff(hole, &cs);
            if (CalcAcwOrient2dFnc(hole) == outline)
                sur->loopCurs[l]->Reverse();
        }
    }
    sur->NormalizeKnot();
    sur->RefreshBox();
    sur->RefreshBubble(e_PAxis_Persp);
    return sur.release();
}

LwNurbs::Elem* LwNurbs::CalcGSur(int i, int nurb) const {
    const LwPol& r = polRecs[i];
    const LwPolEnds& e = polEnds[i];
    const TagRun nurbRun{nurbTxt, nurb, e.nurb};
    int nu = 0, nv = 0;
    if (!nurbRun.Int(nu) || !nurbRun.Int(nv) || nu < 1 || nv < 1 || int64_t(nu) * nv > r.count)
        return nullptr;
    const int nPnt = nu * nv;

    // The weights are read ahead first: they decide the kind.
    int nwgt = r.nwgt;
    bool rational = false;
    {
        int ahead = nwgt;
        const TagRun look{nwgtTxt, ahead, e.nwgt};
        for (int k = 0; k < nPnt; ++k) {
            double w = 0;
            // The surface readers of stored models take any finite weight.
            if (!look.Double(w) || !std::isfinite(w))
                return nullptr;
            rational = rational || w != 1;
        }
    }

    Points<double>* table = const_cast<Points<double>*>(&pnts);
    std::unique_ptr<GridSurface<double>> sur;
    if (rational)
        sur = std::make_unique<NurbsSurface<double>>(table);
    else
        sur = std::make_unique<BezierSurface<double>>(table);

    int nknt = r.nknt;
    const TagRun nkntRun{nkntTxt, nknt, e.nknt};
    int du = 0, dv = 0;
    if (!nkntRun.Int(du))
        return nullptr;
    const int pu = ReadDegree(du, nu);
    if (pu < 0 || !ReadKnots(sur->KnotUM(), nkntRun, nu, pu) || !HasKnotRange(sur->knotU, nu) ||
        !nkntRun.Int(dv))
        return nullptr;
    const int pv = ReadDegree(dv, nv);
    if (pv < 0 || !ReadKnots(sur->KnotVM(), nkntRun, nv, pv) || !HasKnotRange(sur->knotV, nv))
        return nullptr;

    auto pointAt = [&](int k) { return PntIndexOfHost(polPnts[r.first + k]); };
    const TagRun nwgtRun{nwgtTxt, nwgt, e.nwgt};
    const bool filled =
        rational ? FillNet(static_cast<NurbsSurface<double>&>(*sur), nu, nv, pointAt, &nwgtRun, pnts)
                 : FillNet(static_cast<BezierSurface<double>&>(*sur), nu, nv, pointAt, nullptr, pnts);
    if (!filled)
        return nullptr;
    sur->hostPol = hostPols[i];
    sur->RefreshClosed();
    // What the surface reader of stored models refuses (closed both ways,
    // three collapsed edges) is no element here either.
    if (!sur->IsValid())
        return nullptr;
    sur->RefreshBox();
    sur->RefreshBubble(e_PAxis_Persp);
    sur->NormalizeKnot();
    sur->AllocIso(1);
    return sur.release();
}
