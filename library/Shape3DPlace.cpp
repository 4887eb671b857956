// Placing a 3-D shape: the rigid and stretchable intervals of each axis, the
// mapping of unit points onto a destination size, and the plain, window and
// element placements.

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/HeapGrow.h"
#include "library/Shape3D.h"

namespace {

// Kinds whose unit box always spans 0 to 1 (windows, doors, fences, columns).
bool IsFullUnitKind(int kind) {
    return kind >= 3 && kind <= 6;
}

double Comp(const Vec3<double>& v, int j) {
    return v[j];
}

}  // namespace

const ShapeIntervals& Shape3D::CalculateSrcIntervals() {
    if (m_srcValid)
        return m_src;
    m_src.Reset();
    for (int j = 0; j < 3; ++j) {
        double lo = box.set ? std::min(box.min[j], box.max[j]) : 0.0;
        double hi = box.set ? std::max(box.min[j], box.max[j]) : 1.0;
        if (IsFullUnitKind(id.kind)) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 1.0);
        }
        DynamicArray<Range<double>>& iv = m_src.iv[j];
        DynamicArray<bool>& rigid = m_src.rigid[j];
        const DynamicArray<Range<double>>& piv = srcPivots[j];
        for (int k = 0; k < piv.Count(); ++k) {
            const double s = piv[k].low, e = piv[k].high;
            if (e < lo || s > hi)
                continue;
            // A pivot reaching over the box is clipped to it; one left without length adds no
            // interval.
            const double g = std::max(s, lo), f = std::min(e, hi);
            if (g - f == 0)
                continue;
            // Where the partition ends so far. Pivots have to come in ascending order: one that
            // starts before this point is dropped whole, not trimmed, while one that starts
            // exactly here follows without a stretchable interval between.
            const double h = iv.Count() > 0 ? iv.Last().high : lo;
            // Pivots that overlap or go backwards would break the partition.
            if (g < h || f < g)
                continue;
            if (h < g) {
                iv.Add(Range<double>(h, g), 4);
                rigid.Add(false, 4);
            }
            iv.Add(Range<double>(g, f), 4);
            rigid.Add(true, 4);
        }
        const double h = iv.Count() > 0 ? iv.Last().high : lo;
        if (hi > h) {
            iv.Add(Range<double>(h, hi), 4);
            rigid.Add(false, 4);
        }
    }
    m_srcValid = true;
    return m_src;
}

// For windows and doors the depth range runs from -1 to 0 and its anchor is -1, so the unit depth
// -1 lands on 0 in the destination. Other kinds keep the defaults of ShapeRefRanges.
void Shape3D::DefaultRefRanges(ShapeRefRanges& out) const {
    out = ShapeRefRanges();
    if (id.kind == 3 || id.kind == 4) {
        out.anchor[2] = -1;
        out.lo[2] = -1;
        out.hi[2] = 0;
    }
}

// Gives each source interval its counterpart as a fraction of the destination size, index for
// index. CalculateSrcIntervals must have run. With dim 2, size 4, a range of 0 to 1 and a rigid
// 0.2 to 0.4, the rigid share E is 0.1 and the stretch factor 0.9 / 0.8 = 1.125, giving 0 to
// 0.225, 0.225 to 0.325 and 0.325 to 1: the rigid piece is still 0.4 long.
void Shape3D::CalculateDestIntervals(ShapeDestIntervals& out, const Vec3<double>& size,
                                     const ShapeRefRanges* ranges) const {
    ShapeRefRanges def;
    if (!ranges) {
        DefaultRefRanges(def);
        ranges = &def;
    }
    for (int j = 0; j < 3; ++j) {
        const DynamicArray<Range<double>>& iv = m_src.iv[j];
        const DynamicArray<bool>& rigid = m_src.rigid[j];
        DynamicArray<Range<double>>& dst = out.iv[j];
        dst.Reset();
        const double a = ranges->anchor[j];
        const double lo = std::min(ranges->lo[j], ranges->hi[j]), hi = std::max(ranges->lo[j], ranges->hi[j]);
        const double D = Comp(size, j), d = Comp(dim, j);
        double R = 0;
        // Only the portion inside the reference range counts, so a fence part is fitted by its own
        // rigid pieces and not by those of its neighbours.
        for (int k = 0; k < iv.Count(); ++k)
            if (rigid[k] && iv[k].high > lo && iv[k].low < hi)
                R += std::min(iv[k].high, hi) - std::max(iv[k].low, lo);
        double E = 0, rigidScale = 0;
        if (D != 0) {
            // The cap applies when the size is smaller than the rigid pieces together: they then
            // shrink in proportion and the stretchable intervals drop to no length.
            E = std::min(1.0, R * d / D);
            rigidScale = R != 0 ? E / R : d / D;
        }
        const double free = hi - lo - R;
        // An axis that is rigid over its whole range has nothing to stretch and does not fill a
        // larger size: dim 2 in size 4 ends at 0.5.
        const double stretchScale = free != 0 ? (1 - E) / free : 0;
        double at = 0;
        for (int k = 0; k < iv.Count(); ++k) {
            const double len = (iv[k].high - iv[k].low) * (rigid[k] ? rigidScale : stretchScale);
            dst.Add(Range<double>(at, at + len), iv.Count());
            at += len;
        }
        for (int k = 0; k < iv.Count(); ++k) {
            if (iv[k].low <= a && a <= iv[k].high) {
                const double w = iv[k].high - iv[k].low;
                // Where the anchor landed; all intervals are then shifted to bring it to 0. An
                // anchor outside every interval causes no shift, and the first interval keeps
                // starting at 0.
                const double m =
                    w != 0 ? dst[k].low + (dst[k].high - dst[k].low) * (a - iv[k].low) / w : dst[k].low;
                if (m != 0)
                    for (int q = 0; q < dst.Count(); ++q)
                        dst[q] = Range<double>(dst[q].low - m, dst[q].high - m);
                break;
            }
        }
    }
}

// Pairs source and destination intervals by index, so dst must have been computed from the current
// source intervals. A coordinate on a shared border gives the same result from either side, and
// one outside every interval is left unchanged.
void Shape3D::TransfPntsSrcDest(Vec3<double>& p, const ShapeDestIntervals& dst) const {
    for (int j = 0; j < 3; ++j) {
        const DynamicArray<Range<double>>& iv = m_src.iv[j];
        const double x = p[j];
        for (int k = 0; k < iv.Count() && k < dst.iv[j].Count(); ++k) {
            if (iv[k].low <= x && x <= iv[k].high) {
                const double w = iv[k].high - iv[k].low;
                const Range<double>& r = dst.iv[j][k];
                p[j] = w != 0 ? r.low + (r.high - r.low) * (x - iv[k].low) / w : r.low;
                break;
            }
        }
    }
}

// Works on a temporary copy, so neither the shape's own points nor those already in the output are
// moved. The returned range starts at the first new face and includes the faces of nested
// instances. Source intervals have to be ready.
Interval Shape3D::FreezeShapePolys(Polys& out, const CSys<double>& cs, const ShapeDestIntervals& dst,
                                   int mode, const DynamicArray<int>* polSel,
                                   const DynamicArray<int>* instSel) {
    PlaceScope scope(*this);
    const int before = out.pols.Count();
    Polys tmp(*polys.elements);
    // With a selection only the points its faces use, so that a part brings
    // no points of the other parts along.
    if (polSel)
        tmp.AddPolysUsedPntsUV(polys, polSel);
    else
        tmp.AddPolysNurbsUV(polys, true, true, false);
    // The intervals are in unit coordinates, so this mapping has to come before the points are
    // carried into the destination system.
    for (int i = 0; i < tmp.pnts.Count(); ++i)
        TransfPntsSrcDest(tmp.pnts.PosM(i), dst);
    tmp.TransfRightCStoPlatfCS(cs);
    // Nested placements append many small sets to one: its tables grow by
    // half again, not by each set (an exact growth copies them every time).
    const auto roomy = [](long long n) { return int(std::min<long long>(n + n / 2, INT_MAX)); };
    // The sums are 64-bit because two int counts can overflow an int. A need of 1000 points
    // reserves 1500.
    const long long np = (long long)out.pnts.Count() + tmp.pnts.Count();
    const long long nf = (long long)out.pols.Count() + tmp.pols.Count();
    if (np > HeapRoom(out.pnts.pnts.capacity)) {
        out.pnts.ReAllocMem(roomy(np));
        // A built point-to-face table gains a list a point.
        if (out.polTopo.pntPolI.Count() > 0)
            out.polTopo.pntPolI.ReAllocMem(roomy(np), 0);
    }
    if (nf > HeapRoom(out.pols.capacity))
        out.pols.ReAllocMem(roomy(nf));
    out.AddPolysNurbsUV(tmp, true, true, false);
    // Gets the same dst, so nested instances shift with the stretched faces around them.
    PlaceNested(out, cs, dst, mode, instSel);
    return Interval(before, out.pols.Count() - before);
}

Interval Shape3D::_TransfShape(Polys& out, const CSys<double>& cs, const Vec3<double>& size, int mode) {
    return _TransfWinDoor(out, cs, nullptr, size, mode, 0.0);
}

namespace {

// The mitre correction of one side of a window or door opening.
void AdjustSide(Polys& out, int first, const Vec3<double>& P, const Vec3<double>& t, const Vec3<double>& K,
                double angle, double tol) {
    // The normal of the mitre plane through P: K turned towards t by half the
    // corner angle (a straight continuation gives t itself).
    const Vec3<double> n = K * std::cos(angle / 2) + t * std::sin(angle / 2);
    const double tt = t.Dot(t), B = t.Dot(n);
    for (int i = first; i < out.pnts.Count(); ++i) {
        Vec3<double>& p = out.pnts.PosM(i);
        const double u = tt != 0 ? (P - p).Dot(t) / tt : std::numeric_limits<double>::lowest();
        // The multiple of t that brings p onto the mitre plane. With P at the origin, t along X, K
        // along Y and an angle of 90 degrees, a point at (0, 0.1) gives c = -0.1 and moves to
        // (-0.1, 0.1), which is on the plane x + y = 0.
        const double c = B != 0 ? (P - p).Dot(n) / B : std::numeric_limits<double>::lowest();
        // Moves points that reach the side's edge or the mitre plane, within tol, and those
        // beyond; points further inside the opening stay. When B is 0, sliding along t can never
        // meet the plane.
        if (B != 0 && (u < tol || c < tol))
            p += t * c;
    }
}

}  // namespace

// Null cornAngles means a plain placement, which is how _TransfShape uses it. The instance record
// takes the unscaled system with the size beside it, while the faces need a copy with scaled legs.
Interval Shape3D::_TransfWinDoor(Polys& out, const CSys<double>& cs, const double* cornAngles,
                                 const Vec3<double>& size, int mode, double tol) {
    // Taken before anything is appended, so that the corner correction touches the new points
    // only, nested ones included.
    const int firstPnt = out.pnts.Count();
    if (mode < 0 || mode > 3)
        return Interval(out.pols.Count(), 0);
    const bool winDoor = id.kind == 3 || id.kind == 4;
    if (mode == 1 || mode == 3)
        out.shpInsts.Add(new ShpInst(cs, size, nullptr, winDoor ? cornAngles : nullptr, id.kind,
                                     id.folder.GetString(), id.name.GetString()),
                         16);
    Interval added(out.pols.Count(), 0);
    if (mode != 1) {
        CalculateSrcIntervals();
        ShapeDestIntervals dst;
        CalculateDestIntervals(dst, size, nullptr);
        CSys<double> s = cs;
        s.ScaleLeg(size);
        added = FreezeShapePolys(out, s, dst, mode, nullptr, nullptr);
    }
    if (cornAngles) {
        CSys<double> s = cs;
        s.ScaleLeg(size);
        // The order of the sides, which cornAngles must follow: the edge through the origin facing
        // -J, then the ones facing I, J and -I. The corners come from the scaled legs, the
        // directions from the unscaled ones.
        const Vec3<double> P[4] = {s.O, s.O + s.I, s.O + s.I + s.J, s.O + s.J};
        const Vec3<double> t[4] = {-cs.J, cs.I, cs.J, -cs.I};
        for (int side = 0; side < 4; ++side)
            if (cornAngles[side] != 0)
                AdjustSide(out, firstPnt, P[side], t[side], cs.K, cornAngles[side], tol);
    }
    return added;
}

void Shape3D::_TransfElement1P(Polys& out, const Vec3<double>& p, const CSys<double>& cs, int mode) {
    if (mode < 0 || mode > 3)
        return;
    CSys<double> s = cs;
    s.O = p;
    s.ScaleLeg(dim);
    if (refPoints.Count() > 0) {
        const Vec3<double>& r = refPoints[0];
        // Steps back from p so that the first reference point lands on it. The legs already carry
        // the size: a reference x of 0.5 with dim.x 2 moves the origin back by 1.
        s.O -= s.I * r.x + s.J * r.y + s.K * r.z;
    }
    if (mode == 1 || mode == 3) {
        CSys<double> u = s;
        u.Normalize();
        VectorArray<Vec3<double>, double> pts;
        pts.Add(p, 1);
        out.shpInsts.Add(
            new ShpInst(u, dim, &pts, nullptr, id.kind, id.folder.GetString(), id.name.GetString()), 16);
    }
    if (mode != 1) {
        CalculateSrcIntervals();
        ShapeDestIntervals dst;
        CalculateDestIntervals(dst, dim, nullptr);
        FreezeShapePolys(out, s, dst, mode, nullptr, nullptr);
    }
}

// Finds the size at which the two reference points lie as far apart as p1 and p2. The distance is
// shared between X and Y in proportion to the points' unit offsets, and Z keeps its natural size.
// Without exactly two reference points the size is zero.
void Shape3D::CalculateDestDim2Pivots(Vec3<double>& out, const Vec3<double>& p1, const Vec3<double>& p2) {
    out = Vec3<double>();
    if (refPoints.Count() != 2)
        return;
    CalculateSrcIntervals();
    const Vec3<double> r0 = refPoints[0], r1 = refPoints[1];
    const double L = (p1 - p2).Length();
    const double dl = (r0 - r1).Length();
    const double delta[2] = {std::fabs(r0.x - r1.x), std::fabs(r0.y - r1.y)};
    for (int j = 0; j < 2; ++j) {
        const double d = Comp(dim, j);
        // The points do not differ along this axis, so the distance says nothing about it and the
        // natural size stays.
        if (delta[j] < 1e-10 || dl == 0) {
            out[j] = d;
            continue;
        }
        const double wanted = L * delta[j] / dl;
        const double lo = std::min(r0[j], r1[j]), hi = std::max(r0[j], r1[j]);
        double Ri = 0, Ro = 0, Fi = 0, Fo = 0;
        for (int k = 0; k < m_src.iv[j].Count(); ++k) {
            if (m_src.rigid[j][k])
                m_src.iv[j][k].CalculatePivotsIntervals(Ri, Ro, lo, hi);
            else
                m_src.iv[j][k].CalculatePivotsIntervals(Fi, Fo, lo, hi);
        }
        // What the stretchable stretch between the points must cover; outside them it grows at the
        // same rate. With points at 0.1 and 0.9, no rigid piece and a wanted 3.2, Fi is 0.8 and Fo
        // 0.2, so the size is 3.2 + 0.25 * 3.2 = 4.
        const double F = wanted - Ri * d;
        out[j] = Ro * d + Ri * d + F + (Fi != 0 ? (Fo / Fi) * F : 0.0);
    }
    out.z = dim.z;
}

bool Shape3D::_TransfElement2P(Polys& out, const Vec3<double>& p1, const Vec3<double>& p2,
                               const CSys<double>& cs, int mode) {
    if (refPoints.Count() != 2 || mode < 0 || mode > 3)
        return false;
    Vec3<double> size;
    // Comes first also because it prepares the source intervals that the next steps read.
    CalculateDestDim2Pivots(size, p1, p2);
    ShapeDestIntervals dst;
    CalculateDestIntervals(dst, size, nullptr);
    Vec3<double> r0 = refPoints[0], r1 = refPoints[1];
    TransfPntsSrcDest(r0, dst);
    TransfPntsSrcDest(r1, dst);
    const Vec3<double> delta = r1 - r0;
    const double phi = (delta.x == 0 && delta.y == 0) ? 0.0 : Vec2<double>(delta.x, delta.y).AngleAcw();
    CSys<double> c;
    c.O = p1;
    c.I = (p2 - p1).Normalized();
    c.K = cs.K.Normalized();
    // The order of the cross product keeps the handedness of cs, so the shape is not mirrored in a
    // left-handed system.
    c.J = (cs.IsRCSysInRight() ? c.K.Cross(c.I) : c.I.Cross(c.K)).Normalized();
    c._RotateCSys(-phi);
    c.ScaleLeg(size);
    // Uses the mapped reference point, not the stored one, since stretching may have moved it; it
    // then falls exactly on p1.
    c.O = p1 - (c.I * r0.x + c.J * r0.y + c.K * r0.z);
    if (mode == 1 || mode == 3) {
        CSys<double> u = c;
        u.Normalize();
        VectorArray<Vec3<double>, double> pts;
        pts.Add(p1, 2);
        pts.Add(p2, 2);
        out.shpInsts.Add(
            new ShpInst(u, size, &pts, nullptr, id.kind, id.folder.GetString(), id.name.GetString()), 16);
    }
    if (mode != 1)
        FreezeShapePolys(out, c, dst, mode, nullptr, nullptr);
    return true;
}

// Chooses by the shape's own kind, not the instance's. An element is placed by its number of
// pivots: none fits it to the size, one keeps its natural size, two stretch it between them, and
// more place nothing.
void Shape3D::_TransfShpInstPolysOut(Polys& out, const ShpInst& inst, int mode) {
    PlaceScope scope(*this);
    // Windows and doors take their corners at the tolerance of one single-
    // precision 1e-5.
    constexpr double kCornerTol = 9.999999747378752e-6;
    switch (id.kind) {
        case 3:
        case 4:
            _TransfWinDoor(out, inst.cs, inst.cornAngles, inst.size, mode, kCornerTol);
            break;
        case 5:
            _TransfFence(out, inst.cs, inst.size, mode);
            break;
        case 8:
            if (inst.points.Count() == 0)
                _TransfShape(out, inst.cs, inst.size, mode);
            else if (inst.points.Count() == 1)
                _TransfElement1P(out, inst.points[0], inst.cs, mode);
            else if (inst.points.Count() == 2)
                _TransfElement2P(out, inst.points[0], inst.points[1], inst.cs, mode);
            break;
        default:
            _TransfShape(out, inst.cs, inst.size, mode);
            break;
    }
}

// The caller should pass an empty array, because the mapping runs over all of it and would also
// move points already there. The results are fractions of the size, not lengths.
void Shape3D::CalculatePolyLineInt(VectorArray<Vec3<double>, double>& out, const Vec3<double>& size) {
    for (int i = 0; i < outline.Count(); ++i)
        out.Add(outline[i], outline.Count());
    CalculateSrcIntervals();
    ShapeDestIntervals dst;
    CalculateDestIntervals(dst, size, nullptr);
    for (int i = 0; i < out.Count(); ++i)
        TransfPntsSrcDest(out[i], dst);
}
