// Fence placement: the shape's connected pieces sorted by the pattern range
// into start, repeated pattern, end and whole-length groups; the pattern is
// repeated along the fence's length and every part scaled to fill it.

#include <algorithm>
#include <cmath>

#include "library/Shape3D.h"

namespace {

// Slack in unit X coordinates, so that a piece whose edge misses the border of the pattern range
// by rounding alone still joins the group it touches.
constexpr double kFenceTol = 9.999999747378752e-6;

// The group an X range belongs to, first rule that holds: within the
// pattern range, before it, after it, else the whole length.
DynamicArray<int>& Group(double lo, double hi, double r0, double r1, double tol, DynamicArray<int>& pattern,
                         DynamicArray<int>& start, DynamicArray<int>& end, DynamicArray<int>& whole) {
    // With a range of 0.25 to 0.75, a piece spanning 0.25 to 0.5 is pattern, 0 to 0.25 is start,
    // 0.75 to 1 is end, and 0.2 to 0.5 crosses a border and so is whole-length.
    return (lo > r0 - tol && hi < r1 + tol) ? pattern : hi < r0 + tol ? start : lo > r1 - tol ? end : whole;
}

}  // namespace

// Runs once per shape: the lists hold indices into polys.pols and polys.shpInsts, so whoever
// changes those tables or patternRange must clear patternSorted. The tolerance of the first call
// stays in force for later ones.
void Shape3D::SortPatternGroups(double tol) {
    if (patternSorted)
        return;
    startPolys.Reset();
    endPolys.Reset();
    patternPolys.Reset();
    wholePolys.Reset();
    startInsts.Reset();
    endInsts.Reset();
    patternInsts.Reset();
    wholeInsts.Reset();
    polys.polTopo.AllocPntPolI();
    DynamicArray<int> all;
    // Empty slots are left out here because the loops below dereference the faces of a group
    // without a check.
    for (int i = 0; i < polys.pols.Count(); ++i)
        if (polys.pols[i])
            all.Add(i, polys.pols.Count());
    Container<DynamicArray<int>> groups;
    polys.CalculateConnectedGroups(groups, all);
    const double r0 = patternRange.low, r1 = patternRange.high;
    for (int g = 0; g < groups.Count(); ++g) {
        const DynamicArray<int>& grp = *groups[g];
        double lo = 0, hi = 0;
        bool first = true;
        for (int k = 0; k < grp.Count(); ++k) {
            const Pol* p = polys.pols[grp[k]];
            for (int c = 0; c < p->Count(); ++c) {
                const double x = polys.pnts.Pos(p->corners[c]).x;
                lo = first ? x : std::min(lo, x);
                hi = first ? x : std::max(hi, x);
                first = false;
            }
        }
        DynamicArray<int>& to = Group(lo, hi, r0, r1, tol, patternPolys, startPolys, endPolys, wholePolys);
        // The faces of a connected piece go to one group together, so a piece is never torn
        // between two parts.
        for (int k = 0; k < grp.Count(); ++k)
            to.Add(grp[k], grp.Count());
    }
    // Instances by the X range of their pivots, or of their box without.
    for (int i = 0; i < polys.shpInsts.Count(); ++i) {
        const ShpInst* s = polys.shpInsts[i];
        if (!s)
            continue;
        double lo = s->box.min.x, hi = s->box.max.x;
        if (s->points.Count() > 0) {
            lo = hi = s->points[0].x;
            for (int k = 1; k < s->points.Count(); ++k) {
                lo = std::min(lo, s->points[k].x);
                hi = std::max(hi, s->points[k].x);
            }
        }
        Group(lo, hi, r0, r1, tol, patternInsts, startInsts, endInsts, wholeInsts).Add(i, 4);
    }
    patternSorted = true;
}

// Mode 1 records only an instance, 3 records it and places faces, 0 and 2 place faces alone. The
// result is false only when the repeat count was held at kMaxFenceRepeats; an unknown mode places
// nothing and still gives true.
bool Shape3D::_TransfFence(Polys& out, const CSys<double>& cs, const Vec3<double>& size, int mode) {
    if (mode < 0 || mode > 3)
        return true;
    // Held over all parts, so that the scopes opened inside FreezeShapePolys nest in this one and
    // the limit on nested placements counts for the whole fence, not afresh for each part.
    PlaceScope scope(*this);
    if (mode == 1 || mode == 3)
        out.shpInsts.Add(
            new ShpInst(cs, size, nullptr, nullptr, id.kind, id.folder.GetString(), id.name.GetString()), 16);
    if (mode == 1)
        return true;
    // Must precede CalculateDestIntervals, which reads the source intervals without computing
    // them.
    CalculateSrcIntervals();
    SortPatternGroups(kFenceTol);
    ShapeDestIntervals dst;
    CalculateDestIntervals(dst, size, nullptr);
    CSys<double> whole = cs;
    whole.ScaleLeg(size);
    if (wholePolys.Count() > 0 || wholeInsts.Count() > 0)
        FreezeShapePolys(out, whole, dst, mode, &wholePolys, &wholeInsts);

    const double W = dim.x, r0 = patternRange.low, r1 = patternRange.high, L = size.x;
    const double S = W * r0, Pl = W * (r1 - r0), E = W * (1 - r1);
    int n = 0;
    bool held = false;
    if (Pl > 0) {
        // The repeats that fit at natural size. With dim.x 2, a range of 0.25 to 0.75 and L 5.3, S
        // and E are 0.5 and Pl is 1, so q is 4.3 and n is 4. A negative q means the two ends alone
        // are too long, and n stays 0.
        const double q = (L - S - E) / Pl;
        if (q >= 0) {
            held = q + 0.5 >= double(kMaxFenceRepeats) + 1;
            // The limit is compared as a double before the conversion, since a huge q would not
            // fit an int.
            n = q + 0.5 >= double(kMaxFenceRepeats) ? kMaxFenceRepeats : int(std::floor(q + 0.5));
        }
    }
    // Room for every part at once: the appends would otherwise grow the
    // tables by each part's size, a quadratic copy over many repeats.
    const auto corners = [&](const DynamicArray<int>& g) {
        long long c = 0;
        for (int i = 0; i < g.Count(); ++i)
            c += polys.pols[g[i]]->Count();
        return c;
    };
    const long long faces =
        out.pols.Count() + startPolys.Count() + endPolys.Count() + (long long)n * patternPolys.Count();
    // Corners are an upper bound for points, as faces may share them. The whole-length group is
    // already in the output and so in its counts.
    const long long pnts =
        out.pnts.Count() + corners(startPolys) + corners(endPolys) + (long long)n * corners(patternPolys);
    if (faces < (1LL << 30) && pnts < (1LL << 30)) {
        out.pols.ReAllocMem(int(faces));
        out.pnts.ReAllocMem(int(pnts));
    }
    const double total = n * Pl + S + E;
    // One factor for all parts closes the rounding gap: for the 5.3 above, total is 5 and k is
    // 1.06, so four patterns of 1.06 and two ends of 0.53 fill the length exactly.
    const double k = total != 0 ? L / total : 0;
    const double S1 = S * k, P1 = n > 0 ? Pl * k : 0, E1 = E * k;
    const Vec3<double> I = cs.I.Normalized();

    // One part: the group's X range onto [origin, origin + length].
    const auto part = [&](const DynamicArray<int>& group, const DynamicArray<int>& insts, double origin,
                          double length, double a, double b) {
        if (group.Count() == 0 && insts.Count() == 0)
            return;
        CSys<double> s = whole;
        s.O = cs.O + I * origin;
        s.I = I * length;
        ShapeRefRanges ranges;
        // Anchoring at the low end of the range makes that end land on the part's origin.
        ranges.anchor[0] = std::min(a, b);
        ranges.lo[0] = std::min(a, b);
        ranges.hi[0] = std::max(a, b);
        ShapeDestIntervals d;
        // The part's own length is passed, not the fence's, so rigid intervals are sized against
        // the leg they are drawn on.
        CalculateDestIntervals(d, Vec3<double>(length, size.y, size.z), &ranges);
        FreezeShapePolys(out, s, d, mode, &group, &insts);
    };
    if (S1 != 0)
        part(startPolys, startInsts, 0, S1, 0, r0);
    if (E1 != 0)
        part(endPolys, endInsts, S1 + n * P1, E1, r1, 1);
    for (int i = 0; i < n; ++i)
        part(patternPolys, patternInsts, S1 + i * P1, P1, r0, r1);
    return !held;
}

// The offset is the pattern's length; the distance is the column's width plus both fence ends. A
// column 0.3 wide and a fence 2 wide with a range of 0.25 to 0.75 give an offset of 1 and a
// distance of 1.3. A shape that is not ready adds nothing.
void Shape3D::FenceSteps(const Shape3D* fence, const Shape3D* column, double& stepDist, double& stepOffset) {
    stepDist = 0;
    stepOffset = 0;
    if (Ready(column))
        stepDist = column->dim.x;
    if (Ready(fence)) {
        const double w = fence->dim.x, a = fence->patternRange.low, b = fence->patternRange.high;
        stepOffset = w * (b - a);
        stepDist += w * a + w * (1 - b);
    }
}
