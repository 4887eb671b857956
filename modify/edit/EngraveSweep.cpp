// The engraver's node normals, end spans and the profile sweep over a plate.

#include <cmath>

#include "foundation/SurfNorm.h"
#include "geometry/polys/Polys.h"
#include "modify/edit/EngravePlates.h"

namespace {

// The tolerance of a face's corner normal.
constexpr double kPlateNormTol = 0.001;

// One cross-section: the mesh point index of every profile point.
struct st_SLICE1D {
    DynamicArray<int> pointIdx;
};

// The strip of slice s: node column s (side 1) across the rows, or node
// row s (side 0) across the columns, the first node again when that
// direction closes.
void StripOf(const st_PLATE& pl, int side, int s, DynamicArray<int>& nodes) {
    nodes.ReAlloc(0);
    const int n = side == 1 ? pl.pntRows : pl.pntColumns;
    for (int t = 0; t < n; ++t)
        nodes.Add(side == 1 ? pl.NodeAt(s, t) : pl.NodeAt(t, s), 16);
    if (side == 1 ? pl.closedUp : pl.closedRight)
        nodes.Add(nodes[0], 16);
}

// The profile point indices of one slice (allocSLICE1D): the end points
// take the strip's end nodes, the others are new points at their x along
// the strip's normalised chord, pushed by y * depth along the normal.
void allocSLICE1D(st_SLICE1D& slice, Polys& out, const st_PLATE& pl, const DynamicArray<int>& nodes,
                  const DynamicArray<Vec2<double>>& profile, double depth, DynamicArray<double>& chord) {
    const int m = profile.Count();
    slice.pointIdx.ReAlloc(m);
    chord.ReAlloc(nodes.Count());
    chord[0] = 0;
    for (int t = 1; t < nodes.Count(); ++t)
        chord[t] = chord[t - 1] + pl.positions[nodes[t]].Dist(pl.positions[nodes[t - 1]]);
    const double total = chord.Last();
    slice.pointIdx[0] = pl.pnts[nodes[0]];
    slice.pointIdx[m - 1] = pl.pnts[nodes.Last()];
    int seg = 0;
    for (int j = 1; j + 1 < m; ++j) {
        const double x = profile[j].x;
        const double at = total > 0 ? x * total : 0;
        while (seg + 2 < nodes.Count() && chord[seg + 1] < at)
            ++seg;
        while (seg > 0 && chord[seg] > at)
            --seg;
        const int a = nodes[seg], b = nodes[seg + 1 < nodes.Count() ? seg + 1 : seg];
        const double span = chord[seg + 1 < nodes.Count() ? seg + 1 : seg] - chord[seg];
        const double f = span > 0 ? (at - chord[seg]) / span : 0;
        const Vec3<double> pos = pl.positions[a] + (pl.positions[b] - pl.positions[a]) * f;
        const Vec3<double> nrm = pl.normals[a] + (pl.normals[b] - pl.normals[a]) * f;
        slice.pointIdx[j] = out.pnts.AddPoint(pos + nrm * (profile[j].y * depth), 1024);
    }
}

// The quads between slices s and s + 1 (connectSLICE1DwithPoly); side 1
// turns them the other way.
void connectSLICE1DwithPoly(Polys& out, const st_SLICE1D& s0, const st_SLICE1D& s1, int side) {
    for (int m = 0; m + 1 < s0.pointIdx.Count(); ++m) {
        int q[4];
        if (side == 1) {
            q[0] = s0.pointIdx[m + 1];
            q[1] = s1.pointIdx[m + 1];
            q[2] = s1.pointIdx[m];
            q[3] = s0.pointIdx[m];
        } else {
            q[0] = s0.pointIdx[m + 1];
            q[1] = s0.pointIdx[m];
            q[2] = s1.pointIdx[m];
            q[3] = s1.pointIdx[m + 1];
        }
        out.AddPol(q, 4, 256);
    }
}

// A cap over an end slice: its inner profile points, then its strip in
// reverse, turned away from the neighbouring slice.
void CapSlice(Polys& out, const st_PLATE& pl, const st_SLICE1D& own, const st_SLICE1D& next,
              const DynamicArray<int>& nodes) {
    DynamicArray<int> idx;
    for (int m = 1; m + 1 < own.pointIdx.Count(); ++m)
        idx.Add(own.pointIdx[m], 16);
    for (int t = nodes.Count() - 1; t >= 0; --t)
        idx.Add(pl.pnts[nodes[t]], 16);
    if (idx.Count() < 3 || !out.AddPol(idx, 16))
        return;
    const int face = out.pols.Count() - 1;
    const int k = own.pointIdx.Count() > 2 ? 1 : 0;
    const Vec3<double> away = out.pnts.Pos(own.pointIdx[k]) - out.pnts.Pos(next.pointIdx[k]);
    out.AlignPolygonUV(face, away);
    out.FixPolygonCracksUV(face);
    bool degenerate = false;
    out.FixDegeneratePolyUV(face, degenerate);
}

}  // namespace

bool pntNormOnPoly(const Polys& polys, int pnt, const DynamicArray<uint8_t>& inPlate, Vec3<double>& out) {
    out = Vec3<double>();
    DynamicArray<int> around;
    polys.polTopo.PntIncidPolys(pnt, around);
    DynamicArray<Vec3<double>> normals;
    Vec3<double> sum;
    for (int n = 0; n < around.Count(); ++n) {
        const int j = around[n];
        const Pol* p = j >= 0 && j < polys.pols.Count() ? polys.pols[j] : nullptr;
        if (!p || j >= inPlate.Count() || !inPlate[j] || p->Count() < 3)
            continue;
        Vec3<double> nm;
        const Vec3<double> first = polys.pnts.Pos(p->At(0)), second = polys.pnts.Pos(p->At(1)),
                           last = polys.pnts.Pos(p->At(-1));
        if (!CalcSurfNormFnc(nm, first, second, last, kPlateNormTol))
            continue;
        normals.Add(nm, 8);
        sum += nm;
    }
    if (normals.Count() == 0 || !sum.Normalize())
        return false;
    double best = -1;
    for (int n = 0; n < normals.Count(); ++n)
        best = std::fmax(best, sum.Dot(normals[n]));
    const double factor = normals.Count() > 1 && best > 1e-6 ? 1 / best : 1;
    out = sum * factor;
    return true;
}

double countFixedShapeHeightOnPlate(const st_PLATE& pl, int side, double ratio, int count) {
    if (pl.pntColumns <= 0 || pl.pntRows <= 0)
        return 0;
    double ends[2] = {0, 0};
    const int last = side == 1 ? pl.pntColumns - 1 : pl.pntRows - 1;
    DynamicArray<int> nodes;
    for (int e = 0; e < 2; ++e) {
        StripOf(pl, side, e == 0 ? 0 : last, nodes);
        for (int t = 1; t < nodes.Count(); ++t)
            ends[e] += pl.positions[nodes[t]].Dist(pl.positions[nodes[t - 1]]);
    }
    return std::fmin(ends[0], ends[1]) * ratio / (count < 1 ? 1 : count);
}

bool extrudePat1DwithPLATE(Polys& out, const Polys& source, const st_PLATE& pl,
                           const DynamicArray<Vec2<double>>& profile, double depth, int side,
                           bool closedEnds) {
    const int m = profile.Count();
    if (!std::isfinite(depth) || m < 2 || pl.pntColumns <= 0 || pl.pntRows <= 0 ||
        pl.pnts.Count() != pl.pntColumns * pl.pntRows)
        return false;
    for (int j = 0; j < m; ++j)
        if (!std::isfinite(profile[j].x) || !std::isfinite(profile[j].y))
            return false;
    side = side == 1 ? 1 : 0;
    const int slices = side == 1 ? pl.pntColumns : pl.pntRows;
    // Checked by division: slices * (m - 2) new points.
    if (m > 2 && slices > kMaxSweepPoints / (m - 2))
        return false;
    out.pnts.Copy(source.pnts);
    const bool closed = side == 1 ? pl.closedRight : pl.closedUp;
    DynamicArray<st_SLICE1D*> made;
    DynamicArray<int> nodes;
    DynamicArray<double> chord;
    for (int s = 0; s < slices; ++s) {
        StripOf(pl, side, s, nodes);
        st_SLICE1D* slice = new st_SLICE1D;
        allocSLICE1D(*slice, out, pl, nodes, profile, depth, chord);
        made.Add(slice, 16);
    }
    const int links = closed ? slices : slices - 1;
    for (int s = 0; s < links; ++s)
        connectSLICE1DwithPoly(out, *made[s], *made[(s + 1) % slices], side);
    if (!closed && closedEnds && slices > 1) {
        StripOf(pl, side, 0, nodes);
        CapSlice(out, pl, *made[0], *made[1], nodes);
        StripOf(pl, side, slices - 1, nodes);
        CapSlice(out, pl, *made[slices - 1], *made[slices - 2], nodes);
    }
    for (int s = 0; s < made.Count(); ++s)
        delete made[s];
    return true;
}
