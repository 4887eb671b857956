// Offset vectors along a patch boundary edge.

#include "geometry/surface/BEdge.h"

namespace {

// A line segment's parameter is taken as relative already. Elsewhere StartT to EndT maps to 0..1:
// on a range 2 to 6, t = 3 gives 0.25. An empty range gives 0 instead of dividing by zero.
double BEdgeRelT(const BaseSeg<double>& s, double t) {
    if (s.IsLSEG())
        return t;
    const double d = s.EndT() - s.StartT();
    return d != 0 ? (t - s.StartT()) / d : 0;
}

double BEdgeSegT(const BaseSeg<double>& s, double u) {
    return s.IsLSEG() ? u : s.StartT() + u * (s.EndT() - s.StartT());
}

}  // namespace

Vec3<double> BEdge::CalcVec(double u) const {
    Vec3<double> d;
    if (seg.IsNull() || seg->Count() < 2)
        return d;
    seg->CalcTan(d, seg->CalcValidT(BEdgeSegT(*seg, u)));
    d.Normalize();
    return d;
}

bool BEdge::CalculateD(DynamicArray<Vec3<double>>& out, const BaseSeg<double>& a, const BaseSeg<double>& b,
                       double dist) const {
    out.Reset();
    const int n = a.TpCount();
    if (n < 1 || a.Count() < 2 || b.Count() < 2)
        return false;
    // When a starts at the edge's last control point it runs against the edge, so the vector for u
    // = 0.25 is read at 0.75.
    const bool fromEnd =
        !seg.IsNull() && seg->Count() > 0 && a.PC(0).CalcCp() == seg->PC(seg->Count() - 1).CalcCp();
    DynamicArray<double> us, ds;
    DynamicArray<Vec3<double>> vs;
    for (int j = 0; j < n; ++j) {
        const double t = a.CalcValidT(a.CalcFastIsoT(j));
        const double u = BEdgeRelT(a, t);
        Vec3<double> pa, pb;
        a.CalcPnt(pa, t);
        b.CalcPnt(pb, b.CalcValidT(BEdgeSegT(b, u)));
        us.Add(u, n);
        ds.Add(pa.Dist(pb), n);
        vs.Add(CalcVec(fromEnd ? 1 - u : u), n);
    }
    // The distance at a's middle, linear between the iso parameters.
    const double um = BEdgeRelT(a, a.MidT());
    // Distances 2 and 4 at u = 0 and 1 give dm = 3 at um = 0.5; with dist 6 the scale is 2 and
    // unit tangents become offsets of length 4 and 8.
    double scale = 1;
    for (int j = 0; j + 1 < n; ++j) {
        // us may fall as well as rise, so the bounds are sorted; f still runs from j to j + 1.
        const double lo = us[j] < us[j + 1] ? us[j] : us[j + 1];
        const double hi = us[j] < us[j + 1] ? us[j + 1] : us[j];
        if (um < lo || um > hi)
            continue;
        const double f = hi > lo ? (um - us[j]) / (us[j + 1] - us[j]) : 0;
        const double dm = ds[j] + f * (ds[j + 1] - ds[j]);
        scale = dm > 0 ? dist / dm : 1;
        break;
    }
    for (int j = 0; j < n; ++j)
        out.Add(vs[j] * (ds[j] * scale), n);
    return true;
}
