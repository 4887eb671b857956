// Curves and segments rebuilt from a polygon record's tags.

#include <memory>
#include <type_traits>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsReadText.h"

using lwnurbs_detail::HasKnotRange;
using lwnurbs_detail::IsWeightSound;
using lwnurbs_detail::ReadDegree;
using lwnurbs_detail::ReadKnots;
using lwnurbs_detail::TagRun;

LwNurbs::Seg* LwNurbs::ReadSeg(int rec, int& nurb, int& nknt, int& nwgt, int& pnt) const {
    const LwPol& r = polRecs[rec];
    const LwPolEnds& e = polEnds[rec];
    const TagRun nurbRun{nurbTxt, nurb, e.nurb};
    const TagRun nkntRun{nkntTxt, nknt, e.nknt};
    const TagRun nwgtRun{nwgtTxt, nwgt, e.nwgt};

    int n = 0;
    // Every count is held against the polygon's points before anything is
    // made of it.
    if (!nurbRun.Int(n) || n < 1 || pnt < 0 || n > r.count - pnt)
        return nullptr;
    int d = 0;
    if (!nkntRun.Int(d))
        return nullptr;
    const int p = ReadDegree(d, n);
    if (p < 0)
        return nullptr;

    // The weights are read ahead first: they decide the kind. A spline
    // takes only the weights a stored segment may hold, so that whatever is
    // read here can be saved and loaded again; a line drops its weights.
    bool rational = false;
    {
        int ahead = nwgt;
        const TagRun look{nwgtTxt, ahead, e.nwgt};
        for (int j = 0; j < n; ++j) {
            double w = 0;
            if (!look.Double(w) || (n != 2 && !IsWeightSound(w)))
                return nullptr;
            rational = rational || w != 1;
        }
    }

    // Model point of the segment's point j; -1 for a handle the layer lacks.
    auto pointAt = [&](int j) { return PntIndexOfHost(polPnts[r.first + pnt + j]); };
    double w = 0;

    std::unique_ptr<Seg> seg;
    // A spline's knots and points; a rational one weights its points.
    auto readSpline = [&](auto s) {
        if (!ReadKnots(s->knot, nkntRun, n, p) || !HasKnotRange(s->knot, n))
            return false;
        s->cp.ReAlloc(n);
        for (int j = 0; j < n; ++j) {
            const int k = pointAt(j);
            if (k < 0 || !nwgtRun.Double(w))
                return false;
            const Vec3<double>& v = pnts[k].pos;
            s->cp[j].AllocCpPnt(v, k);
            if constexpr (std::is_same_v<decltype(s), std::unique_ptr<NurbsSegment<double>>>)
                s->cp[j].pw = Vec4<double>(v * w, w);
        }
        seg = std::move(s);
        return true;
    };
    if (n == 2) {
        // A line whatever its weights; its knots are read and dropped.
        BKnot<double> knot;
        const int a = pointAt(0), b = pointAt(1);
        if (a < 0 || b < 0 || !ReadKnots(knot, nkntRun, n, p))
            return nullptr;
        PntPos<double> pa, pb;
        pa.AllocCpPnt(pnts[a].pos, a);
        pb.AllocCpPnt(pnts[b].pos, b);
        seg = std::make_unique<LineSegment<double>>(pa, pb);
        for (int j = 0; j < n; ++j)
            nwgtRun.Double(w);
    } else if (!(rational ? readSpline(std::make_unique<NurbsSegment<double>>())
                          : readSpline(std::make_unique<BSplineSegment<double>>()))) {
        return nullptr;
    }
    pnt += n;
    seg->RefreshClosed();
    seg->RefreshBox();
    return seg.release();
}

LwNurbs::Elem* LwNurbs::CalcNCur2(int i) const {
    const LwPol& r = polRecs[i];
    if (r.count < 2)
        return nullptr;
    int nurb = r.nurb, nknt = r.nknt, nwgt = r.nwgt, pnt = 0;
    int s = 0;
    // Each segment takes at least one point.
    if (!TagRun{nurbTxt, nurb, polEnds[i].nurb}.Int(s) || s < 1 || s > r.count)
        return nullptr;
    auto cur = std::make_unique<NurbsCurve<double>>(const_cast<Points<double>*>(&pnts));
    cur->hostPol = hostPols[i];
    for (int k = 0; k < s; ++k) {
        Seg* seg = ReadSeg(i, nurb, nknt, nwgt, pnt);
        if (!seg)
            return nullptr;
        cur->MoveSegBB(seg, s);
    }
    cur->RefreshClosed();
    cur->RefreshBubble(e_PAxis_Persp);
    cur->NormalizeKnot();
    return cur.release();
}
