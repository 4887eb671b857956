// The railing's top rail and sub-rails, and the profiles every rail and post
// is swept with.

#include <cmath>

#include "architecture/stairs/RailingBuilder.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/create/SurfCreate.h"

using namespace railing_detail;

namespace {

// The line lengthened (e > 0) or shortened (e < 0) by e at both ends into
// out; a closed line is copied. False when nothing remains.
bool ExtendOrCrop(Chain& out, const Chain& line, bool closed, double e, double tol) {
    if (e == 0 || closed) {
        CloneChain(out, line);
    } else if (e > 0) {
        Seg::ExtendSeg(out, line, e, e);
    } else {
        const double L = ChainLength(line);
        if (!(-e < L + e - tol))
            return false;
        Seg::CloneCropCur(out, line, -e, L + e, tol);
    }
    return out.Count() > 0;
}

void MoveChain(Chain& c, const V3& v) {
    for (int i = 0; i < c.Count(); ++i)
        if (c[i])
            c[i]->MoveCpBB(v);
}

}  // namespace

Interval RailingBuilder::AllocRail(const Chain& line, bool closed) {
    Chain copy;
    if (!ExtendOrCrop(copy, line, closed, m_prm.railExtend, m_tol))
        return Interval(m_polys.surfs.Count(), 0);
    MoveChain(copy, m_up * m_prm.high);
    Seg::ReduceLinesLeg(copy, nullptr, closed, kDeg1);
    return AddProfile(copy, closed, 0, m_up, m_side, m_prm.railProfile, m_prm.railSize);
}

Interval RailingBuilder::AllocSubRail(DynamicArray<double>& heights, const Chain& line, bool closed) {
    const int first = m_polys.surfs.Count();
    const int n = m_prm.subRailCount;
    if (n <= 0)
        return Interval(first, 0);
    const double a0 = m_prm.low + m_prm.subRailLowDrift, a1 = m_prm.high + m_prm.subRailHighDrift;
    for (int i = 0; i < n; ++i) {
        // The band in n steps; the top step is the top rail's.
        const double h = a0 + i * (a1 - a0) / n;
        // The height is a band edge for the filling even where the rail's
        // crop keeps nothing.
        heights.Add(h, n);
        Chain copy;
        if (!ExtendOrCrop(copy, line, closed, m_prm.subRailExtend, m_tol))
            continue;
        MoveChain(copy, m_up * h);
        Seg::ReduceLinesLeg(copy, nullptr, closed, kDeg1);
        AddProfile(copy, closed, 0, m_up, m_side, m_prm.subRailProfile, m_prm.subRailSize);
    }
    return Interval(first, m_polys.surfs.Count() - first);
}

Interval RailingBuilder::AddProfile(const Chain& lines, bool closed, int mode, const V3& up, const V3& side,
                                    int profile, double size) {
    const int first = m_polys.surfs.Count();
    // Pieces without length would give frames without a direction.
    Chain rail;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] && lines[i]->CalcLength() > m_tol)
            rail.Add(lines[i]->CloneNoPnt(), lines.Count());
    if (rail.Count() == 0)
        return Interval(first, 0);
    if (profile == 1) {
        Room(m_curs.CurList, 1);
        Room(m_curs.PntStore->pnts, 8 * rail.Count());
        Cur* c = m_curs.AddEmptyCurM(64);
        for (int i = 0; i < rail.Count(); ++i) {
            c->SegM().Add(rail.items[i], rail.Count());
            rail.items[i] = nullptr;
        }
        rail.count = 0;
        c->closed = closed ? 1 : 0;
        Seg::RefreshNoPntCur(*m_curs.PntStore, c->SegM(), closed);
        return Interval(first, 0);
    }
    // A profile of no size has no faces to give.
    if ((profile != 2 && profile != 3) || !(size > 1e-10) || !std::isfinite(size))
        return Interval(first, 0);
    Chain shape;
    if (profile == 2)
        RectCS(shape, size);
    else
        NurbsSegment<double>::CircleCS(shape, size / 2);
    LoftProfileAlongChain(m_polys.surfs, m_polys.pnts, rail, closed, up, side, mode, shape);
    return Interval(first, m_polys.surfs.Count() - first);
}
