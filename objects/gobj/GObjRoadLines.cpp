// Road markings along curves: each curve gives one line or two parallel
// ones, solid or in a pattern of dashes, dots or dash-dots laid by arc
// length, and every piece becomes a closed outline of the marking width.
// Pieces are widened one by one (their own group each), so the work stays
// linear in the pieces; pieces that touch (a zero gap) abut, they do not
// merge.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"
#include "foundation/VecNear.h"
#include "objects/gobj/GObjGeom.h"

namespace {
// Named apart: unity batches put several operations in one unit.
namespace gobjroadlines {

constexpr double kSame = 1e-10;

enum LineType { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3 };

struct RoadValues {
    double width, length, dashSpace, dotSpace, dashDotSpace, tol;
};

bool IsSize(double v) {
    return std::isfinite(v) && v >= 0;
}

// A curve the pieces can be measured along: segments, none missing.
bool IsWhole(const Cur& c) {
    if (c.SegCount() == 0)
        return false;
    for (int j = 0; j < c.SegCount(); ++j)
        if (!c.SegAt(j))
            return false;
    return true;
}

// Both colour fields: offsets and copies take the element's, writes the curve's.
void Colour(Cur* c, int colour) {
    if (!c)
        return;
    c->sketch = colour;
    c->sketchCol = colour;
}

// Room for more curves and points in set, growing geometrically: pieces
// are appended one by one.
void Reserve(Curs& set, int curves, int pnts) {
    const int64_t need = int64_t(set.CurList.Count()) + curves;
    const int cap = set.CurList.Capacity();
    if (need > cap)
        set.CurList.ReAllocMem(int(std::min<int64_t>(std::max<int64_t>(need, 2 * int64_t(cap)), INT32_MAX)));
    CurGroup::ReservePnts(*set.PntStore, pnts);
}

// One curve measured once: the points at arc lengths along it.
class Walk {
public:
    explicit Walk(const Cur& c) : m_cur(c) {
        m_cum.Add(0.0, c.SegCount() + 1);
        for (int j = 0; j < c.SegCount(); ++j)
            m_cum.Add(m_cum.Last() + c.SegAt(j)->CalcLength(), c.SegCount() + 1);
    }
    double Length() const { return m_cum.Last(); }
    Vec3<double> At(double s) const {
        Vec3<double> p;
        m_cur.CalcLengthPnt(p, s, &m_cum);
        return p;
    }

private:
    const Cur& m_cur;
    DynamicArray<double> m_cum;
};

// The pieces of one line type along walk, appended to out with colour.
// False when they would pass the budget (left counts down).
bool AddPattern(Curs& out, const Cur& src, const Walk& walk, int type, const RoadValues& v, int& left,
                bool& noStep) {
    const double L = walk.Length();
    const int colour = src.sketchCol;
    if (type == kSolid) {
        Colour(out.CurAt(out.AddCurEx(*out.PntStore, src, 1)), colour);
        return true;
    }
    // Pieces of length on, the first gap after the start, then on and the
    // gaps repeating with the period.
    double on = v.length, gap = v.dashSpace, period = v.length + v.dashSpace;
    int perPeriod = 1;
    if (type == kDot) {
        on = v.width;
        gap = v.dotSpace;
        period = v.width + v.dotSpace;
    } else if (type == kDashDot) {
        on = v.length;
        gap = v.dashDotSpace;
        period = v.width + v.length + 2 * v.dashDotSpace;
        perPeriod = 2;
    }
    // A zero step would never end.
    if (!(period > v.tol)) {
        noStep = true;
        return true;
    }
    if (!(L - on > gap))
        return true;
    // Checked by division: the periods that start before the end.
    if ((L - on - gap) / period + 1 > double(left) / perPeriod)
        return false;
    const int most = int((L - on - gap) / period + 1) * perPeriod;
    Reserve(out, most, 3 * most);
    auto chord = [&](double a, double b) {
        Colour(out.CurAt(out.AddLine(walk.At(a), walk.At(b), colour, 16)), colour);
        --left;
    };
    for (int k = 0;; ++k) {
        const double a = gap + k * period;
        if (!(a < L - on))
            break;
        if (type != kDashDot) {
            if (a + on <= L)
                chord(a, a + on);
            continue;
        }
        if (a + v.width <= L)
            chord(a, a + v.width);
        // The dash follows the curve through its middle.
        const double e = a + v.width + v.dashDotSpace;
        if (!(e + v.length < L))
            continue;
        VectorArray<Vec3<double>, double> pts;
        for (double s : {e, e + v.length / 2, e + v.length})
            pts.Add(walk.At(s), 3);
        if (IsNearEach(pts[0], pts[2], kSame) && IsNearEach(pts[0], pts[1], kSame))
            continue;
        Colour(out.CurAt(out.AddGICur2(pts, 2, false, colour, 16)), colour);
        --left;
    }
    return true;
}

// Every curve of from offset by d to side, into to.
void OffsetAll(Curs& to, Curs& src, double d, e_CwAcw side, const CSys<double>& cs, double shapeTol,
               double tol) {
    for (int k = 0; k < src.CurCount(); ++k)
        if (Cur* c = src.CurAt(k); c && IsWhole(*c))
            c->OffsetCurve(to.CurList, *to.PntStore, d, nullptr, side, cs, shapeTol, tol);
}

// The closed outline of one centre line, width w, appended to out; false
// when the offset gave nothing.
bool AddOutline(Curs& out, const Cur& centre, e_PAxis axis, double w, double shapeTol, double tol) {
    Curs one;
    one.AddCurEx(*one.PntStore, centre, 1);
    Curs ring;
    {
        CGroups groups(one, axis, tol);
        DynamicArray<double> offsets;
        offsets.ReAlloc(groups.segCur.Count());
        for (int i = 0; i < offsets.Count(); ++i)
            offsets[i] = w / 2;
        groups.MassOffset(ring, nullptr, e_OffsetMode_Both, true, offsets, shapeTol, tol);
    }
    bool open = false;
    for (int k = 0; k < ring.CurCount(); ++k)
        open = open || (ring.CurAt(k) && !ring.CurAt(k)->closed);
    // The two sides and their end caps: one closed curve.
    if (open)
        ring.Join(kSame);
    bool any = false;
    for (int k = 0; k < ring.CurCount(); ++k)
        if (Cur* c = ring.CurAt(k)) {
            Colour(c, centre.sketchCol);
            any = true;
        }
    if (any) {
        Reserve(out, ring.CurCount(), ring.PntStore->Count());
        out.AddCurs(*out.PntStore, ring);
    }
    return any;
}

}  // namespace gobjroadlines
}  // namespace

bool GObj::buildRoadLines(const Curs& curs, int mode, double offsetErr, double lineSpace, int line1,
                          int line2, double width, double length, double dashSpace, double dotSpace,
                          double dashDotSpace, e_PAxis axis, double tol, MarkingCut* cut) {
    using namespace gobjroadlines;
    if (cut)
        *cut = MarkingCut::kNone;
    if (!m_geomSet || (mode != 0 && mode != 1) || !(std::isfinite(tol) && tol >= 0) ||
        !(std::isfinite(width) && width > kSame))
        return false;
    const bool twin = mode == 1;
    int types[2] = {line1, twin ? line2 : kSolid};
    bool want[4] = {false, false, false, false};
    for (int i = 0; i < (twin ? 2 : 1); ++i) {
        if (types[i] < kSolid || types[i] > kDashDot)
            return false;
        want[types[i]] = true;
    }
    if (((want[kDash] || want[kDashDot]) && !IsSize(length)) || (want[kDash] && !IsSize(dashSpace)) ||
        (want[kDot] && !IsSize(dotSpace)) || (want[kDashDot] && !IsSize(dashDotSpace)) ||
        (twin && !std::isfinite(lineSpace)))
        return false;
    if (!IsPAxisView(axis))
        axis = e_PAxis(curs.CheckAxis());
    if (!IsPAxisView(axis))
        return true;
    CSys<double> cs;
    cs.AllocRCSysInLeft(axis);
    const double shapeTol = std::isfinite(offsetErr) && offsetErr > 0 ? offsetErr : 0.0;
    const double h = std::abs((lineSpace + width) / 2);
    const RoadValues v{width, length, dashSpace, dotSpace, dashDotSpace, tol};

    // The centre lines, each with the curve it came from.
    Curs centre;
    DynamicArray<int> from;
    int left = kMaxMarkingPieces;
    bool noStep = false;
    auto tooMany = [&] {
        if (cut)
            *cut = MarkingCut::kTooMany;
        return false;
    };
    for (int j = 0; j < curs.CurCount(); ++j) {
        const Cur* c = curs.CurAt(j);
        if (!c || !IsWhole(*c) || (twin && !(h > tol)))
            continue;
        const Walk walk(*c);
        if (!(walk.Length() > kSame) || !std::isfinite(walk.Length()))
            continue;
        const int had = centre.CurCount();
        if (!twin) {
            if (!AddPattern(centre, *c, walk, types[0], v, left, noStep))
                return tooMany();
        } else {
            for (int i = 0; i < 2; ++i) {
                Curs pieces;
                if (!AddPattern(pieces, *c, walk, types[i], v, left, noStep))
                    return tooMany();
                Reserve(centre, pieces.CurCount(), 2 * pieces.PntStore->Count());
                OffsetAll(centre, pieces, h, i == 0 ? e_CwAcw_Acw : e_CwAcw_Cw, cs, shapeTol, tol);
            }
        }
        for (int k = had; k < centre.CurCount(); ++k)
            from.Add(j, from.Count() + 1);
    }

    if (noStep && cut)
        *cut = MarkingCut::kNoStep;
    Curs outlines;
    DynamicArray<int> gone;
    for (int k = 0; k < centre.CurCount(); ++k) {
        const Cur* c = centre.CurAt(k);
        if (!c || !IsWhole(*c) || !AddOutline(outlines, *c, axis, width, shapeTol, tol))
            continue;
        if (const Cur* src = curs.CurAt(from[k]); src && src->hostElem >= 0)
            gone.Add(src->hostElem, gone.Count() + 1);
    }
    if (outlines.CurCount() == 0)
        return true;
    const int refused = m_geomSet->WriteCurs(outlines.CurList, *outlines.PntStore, nullptr);
    if (refused != 0 && cut)
        *cut = MarkingCut::kRefused;
    return RemoveWhenWritten(*m_geomSet, refused, gone);
}
