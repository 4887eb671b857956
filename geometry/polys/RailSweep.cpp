#include "geometry/polys/RailSweep.h"

#include <climits>
#include <cmath>

#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"

namespace railsweep_detail {

using V3 = Vec3<double>;

// One and 179 degrees in radians: a smaller turn counts as straight and gets no mitre, a larger
// one counts as a fold back.
constexpr double kDeg1 = 0.017453292519943295;
constexpr double kDeg179 = 3.12413936106985;

bool SamePnt(const V3& a, const V3& b) {
    return std::abs(a.x - b.x) < RailSweep::kSamePnt && std::abs(a.y - b.y) < RailSweep::kSamePnt &&
           std::abs(a.z - b.z) < RailSweep::kSamePnt;
}

double AngleOf(const V3& a, const V3& b) {
    double c = a.Dot(b);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    // Both inputs must have unit length.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    return std::acos(c);
}

// v turned by angle about the unit axis (Rodrigues).
V3 Turn(const V3& v, const V3& axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1 - c));
}

// The cross frame (I, J) of direction b carried over from (I, J) of
// direction a by the least turn; a fold back turns it half a turn about J.
void Carry(V3& I, V3& J, const V3& a, const V3& b, double part) {
    // part is the share of the turn to make: 1 carries the frame onto b, 0.5 onto the direction
    // halfway.
    const double ang = AngleOf(a, b);
    if (ang > kDeg179) {
        if (part >= 1)
            I = I * -1.0;
        return;
    }
    V3 axis = a.Cross(b);
    // On a straight run there is nothing to turn and no axis, so the frame stays as it is.
    if (!(ang > 1e-12) || !axis.Normalize())
        return;
    I = Turn(I, axis, ang * part);
    J = Turn(J, axis, ang * part);
}

V3 UpOf(e_PAxis axis) {
    switch (axis) {
        case e_PAxis_Right:
        case e_PAxis_Left:
            return V3(1, 0, 0);
        case e_PAxis_Front:
        case e_PAxis_Back:
            return V3(0, 0, 1);
        default:
            return V3(0, 1, 0);
    }
}

}  // namespace railsweep_detail

bool RailSweep::AllocCoordSys(const Cur& rail, e_PAxis axis, bool /*upright*/) {
    using namespace railsweep_detail;
    DynamicArray<Vec3<double>> pts;
    // The frames sit on the control points themselves; a curved segment is followed along its
    // control polygon and not sampled.
    const int ns = rail.SegCount();
    for (int s = 0; s < ns; ++s) {
        const BaseSeg<double>* seg = rail.SegAt(s);
        if (!seg || seg->Count() < 2)
            continue;
        // Every control point but the segment's last, which the next starts on.
        for (int k = 0; k + 1 < seg->Count(); ++k) {
            V3 p;
            seg->CalcCp(p, k);
            pts.Add(p, 16);
        }
        // A closed rail ends where it starts, so only an open one needs the final point.
        if (s == ns - 1 && !rail.closed) {
            V3 p;
            seg->CalcCp(p, seg->Count() - 1);
            pts.Add(p, 16);
        }
    }
    return AllocCoordSys(pts, rail.closed != 0, axis);
}

bool RailSweep::AllocCoordSys(const DynamicArray<Vec3<double>>& src, bool closedRail, e_PAxis axis) {
    using namespace railsweep_detail;
    // Emptied first, so after a failure there are no frames and SweepPnts refuses to run.
    frames.Reset();
    closed = false;
    DynamicArray<Vec3<double>> P;
    for (int i = 0; i < src.Count(); ++i) {
        const V3& p = src[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        // A repeated point would make a segment of no length, which has no direction. The test is
        // against the last point kept, so a run of tiny steps yields a new point once they add up.
        if (P.Count() == 0 || !SamePnt(P[P.Count() - 1], p))
            P.Add(p, src.Count());
    }
    // The closing segment is implied, so a start point repeated at the end would give it zero
    // length.
    while (closedRail && P.Count() > 1 && SamePnt(P[P.Count() - 1], P[0]))
        P.ReAlloc(P.Count() - 1);
    const int n = P.Count();
    if (n < 2)
        return false;
    // Two points enclose nothing, so such a rail is treated as open. Four points give four
    // segments when closed and three when open.
    closed = closedRail && n >= 3;
    const int m = closed ? n : n - 1;

    // Segment directions and their cross frames, carried along without twist.
    DynamicArray<Vec3<double>> d, segI, segJ;
    d.ReAlloc(m);
    segI.ReAlloc(m);
    segJ.ReAlloc(m);
    for (int j = 0; j < m; ++j) {
        d[j] = P[(j + 1) % n] - P[j];
        d[j].Normalize();
    }
    V3 up = UpOf(axis);
    // An up direction almost parallel to the first segment would leave nothing for J below. Z
    // replaces it unless the segment itself runs close to Z, in which case X does.
    if (!(AngleOf(up, d[0]) > kDeg1 && AngleOf(up, d[0]) < kDeg179))
        up = std::abs(d[0].z) < 0.9 ? V3(0, 0, 1) : V3(1, 0, 0);
    V3 J = up - d[0] * up.Dot(d[0]);
    J.Normalize();
    V3 I = J.Cross(d[0]);
    segI[0] = I;
    segJ[0] = J;
    for (int j = 1; j < m; ++j) {
        Carry(I, J, d[j - 1], d[j], 1.0);
        segI[j] = I;
        segJ[j] = J;
    }

    frames.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        RailFrame f;
        f.cs.O = P[i];
        const bool end0 = !closed && i == 0, end1 = !closed && i == n - 1;
        if (end0 || end1) {
            const int j = end0 ? 0 : m - 1;
            f.cs.I = segI[j];
            f.cs.J = segJ[j];
            f.cs.K = d[j];
        } else {
            // The segments arriving at and leaving point i. On a closed rail of four points, point
            // 0 has segment 3 arriving and segment 0 leaving.
            const int a = (i - 1 + m) % m, b = i % m;
            const double turn = AngleOf(d[a], d[b]);
            V3 fi = segI[a], fj = segJ[a];
            if (turn > kDeg179) {
                // Folds back: no bisecting plane; square to the incoming run.
                f.cs.K = d[a];
            } else {
                Carry(fi, fj, d[a], d[b], 0.5);
                f.cs.K = fi.Cross(fj);
                // The angle between the segments at the point is pi - turn.
                if (turn > kDeg1) {
                    // The difference of the two directions lies in the bisecting plane and points
                    // to the inside of the bend. Its length carries the stretch that keeps the
                    // swept walls at full width: 1 / cos(45 degrees), about 1.41, for a right
                    // angle. The limit of 179 degrees holds it below about 115.
                    V3 across = d[b] - d[a];
                    if (across.Normalize())
                        f.mitre = across / std::cos(turn / 2);
                }
            }
            f.cs.I = fi;
            f.cs.J = fj;
        }
        frames[i] = f;
    }
    return true;
}

void RailSweep::SetDimAll(const Vec2<double>& size) {
    using namespace railsweep_detail;
    for (int i = 0; i < frames.Count(); ++i) {
        frames[i].size = size;
        frames[i].rot = 0.0;
    }
}

Vec3<double> RailSweep::SectionPnt(const RailFrame& f, const Vec2<double>& q0) const {
    using namespace railsweep_detail;
    // Scaled first, then turned by rot within the cross plane, and only then stretched for the
    // mitre, which depends on the bend and not on the profile's turn.
    const double x = q0.x * f.size.x, y = q0.y * f.size.y;
    const double c = std::cos(f.rot), s = std::sin(f.rot);
    V3 v = f.cs.I * (x * c - y * s) + f.cs.J * (x * s + y * c);
    const double L = f.mitre.Length();
    // Only the part of v along the mitre grows, by the factor L. With v.Dot(u) = 2 and L = 1.41 it
    // gains 0.82 and becomes 2.82. A zero mitre means no stretch.
    if (L > 0) {
        const V3 u = f.mitre / L;
        v += u * (v.Dot(u) * (L - 1));
    }
    return f.cs.O + v;
}

bool RailSweep::SweepPnts(Polys& polys, DynamicGrid<int>& grid,
                          const VectorArray<Vec2<double>, double>& profile, bool closeProfile,
                          const Vec2<double>& anchor) const {
    const int nf = frames.Count(), np = profile.Count();
    // This also keeps np above zero for the division that follows.
    if (nf < 2 || np < (closeProfile ? 3 : 2))
        return false;
    // Checked by division: the product could pass the int range.
    if (nf > kMaxPnts / np || polys.pnts.Count() > INT_MAX - nf * np)
        return false;
    // Closing adds a row or column of repeated indices, not points. Ten frames and four profile
    // points, both closed, give an 11 by 5 grid over 40 points, so the seams are joined.
    const int rows = nf + (closed ? 1 : 0), cols = np + (closeProfile ? 1 : 0);
    grid.Alloc(rows, cols);
    polys.pnts.ReAllocMem(polys.pnts.Count() + nf * np);
    for (int r = 0; r < nf; ++r) {
        for (int k = 0; k < np; ++k) {
            const Vec2<double> q(profile[k].x - anchor.x, profile[k].y - anchor.y);
            grid[r][k] = polys.pnts.AddPoint(SectionPnt(frames[r], q), nf * np);
        }
        if (closeProfile)
            grid[r][np] = grid[r][0];
    }
    // Runs after every row is complete, as it copies the closing column too.
    if (closed)
        for (int k = 0; k < cols; ++k)
            grid[nf][k] = grid[0][k];
    return true;
}

void RailSweep::SweepQuads(Polys& polys, const DynamicGrid<int>& grid, bool reversed, bool kind8) const {
    const int rows = grid.CountU(), edges = grid.CountV() - 1;
    const int kind = kind8 ? 8 : 1;
    // The extra two leave room for the end faces.
    const int reserve = (rows - 1) * edges + 2;
    for (int r = 0; r + 1 < rows; ++r)
        for (int k = 0; k < edges; ++k) {
            const int a = grid[r][k], b = grid[r + 1][k], c = grid[r + 1][k + 1], d = grid[r][k + 1];
            // Both orders start at the same corner; the reversed one runs the other way round and
            // so faces the opposite side.
            const int fwd[4] = {a, b, c, d}, rev[4] = {a, d, c, b};
            // The kind is set only after a successful add, otherwise it would land on whichever
            // polygon was last before.
            if (polys.AddPol(reversed ? rev : fwd, 4, reserve))
                polys.pols[polys.pols.Count() - 1]->fourth = kind;
        }
}

bool RailSweep::ExtrudeShapePnts(Polys& polys, DynamicGrid<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                                 VectorArray<Vec2<double>, double>& profile, bool closeProfile,
                                 const Vec2<double>& anchor, bool addCaps, bool kind8) {
    using namespace railsweep_detail;
    if (!SweepPnts(polys, grid, profile, closeProfile, anchor))
        return false;
    SweepQuads(polys, grid, false, kind8);
    const int nf = frames.Count(), np = profile.Count();
    const int reserve = 2;
    // End faces need an open rail and a profile that encloses an area. Without them the sweep
    // still counts as done.
    if (!addCaps || closed || !closeProfile)
        return true;
    DynamicArray<int> cap;
    cap.ReAlloc(np);
    for (int k = 0; k < np; ++k)
        cap[k] = grid[0][k];
    if (polys.AddPol(cap, reserve)) {
        const RailFrame& f = frames[0];
        PlanarUVCS<double> uv;
        uv.o = f.cs.O;
        // u and v are stored as points, not as directions from o. The start face looks back along
        // the rail, so its u runs along -I, while the end face uses +I.
        uv.u = f.cs.O - f.cs.I * f.size.x;
        uv.v = f.cs.O + f.cs.J * f.size.y;
        uv.index = polys.pols.Count() - 1;
        caps.Add(uv, 2);
    }
    // Reversed with its first corner kept, so it faces on along the rail.
    cap[0] = grid[nf - 1][0];
    // For four points the order is 0, 3, 2, 1.
    for (int k = 1; k < np; ++k)
        cap[k] = grid[nf - 1][np - k];
    if (polys.AddPol(cap, reserve)) {
        const RailFrame& f = frames[nf - 1];
        PlanarUVCS<double> uv;
        uv.o = f.cs.O;
        uv.u = f.cs.O + f.cs.I * f.size.x;
        uv.v = f.cs.O + f.cs.J * f.size.y;
        uv.index = polys.pols.Count() - 1;
        caps.Add(uv, 2);
    }
    return true;
}
