// The rectangle, chain, arc and spiral layouts of the stair builder.

#include <cmath>
#include <numbers>

#include "architecture/stairs/StairGeom.h"
#include "architecture/walls/ChainMerge.h"
#include "architecture/stairs/Stair.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegLength.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

using namespace stairgeom;

namespace {

using Line = LineSegment<double>;

// Inner angles below this (5 degrees) drop the chain point.
constexpr double kHairpin = 0.08726646259971647;
// Sample points per quarter turn of a layout's arcs.
constexpr int kArcDensity = 8;

// The arc of radius r over angle a about the frame's origin in its I-J
// plane, a cubic fitted by least squares to its samples with
// (samples - 1) / 2 + extra control points; null when it cannot be fitted
// or has fewer than two of them.
Seg* FitArc(double r, double a, int extra, const CSys<double>& cs) {
    ArcAnglePnt<double> samples(a, r, kArcDensity);
    // Nine samples give (9 - 1) / 2 = 4 control points, or 5 with an extra of 1. Three samples or
    // fewer give at most 1 without an extra, and the arc is refused.
    const int cps = (samples.Count() - 1) / 2 + extra;
    if (cps < 2 || samples.Count() < 2)
        return nullptr;
    DynamicArray<V3> pts;
    pts.ReAllocMem(samples.Count());
    for (int i = 0; i < samples.Count(); ++i) {
        V3 w;
        cs.CalcPntIjkToWorld(w, samples[i]);
        pts.Add(w, samples.Count());
    }
    auto* s = new NurbsSegment<double>;
    DynamicArray<double> u;
    // The segment belongs to nobody yet, so a failed fit has to free it here. On success the
    // caller takes ownership.
    if (!s->AllocAprox(u, pts, 3, cps)) {
        delete s;
        return nullptr;
    }
    return s;
}

// Reverses in place and hands back the same pointer, so a call can sit inside a container's Add.
// Null passes through.
Seg* Reversed(Seg* s) {
    if (s)
        s->Reverse();
    return s;
}

// p moved along the frame's K onto its base plane.
V3 OntoBase(const V3& p, const CSys<double>& cs) {
    // Exact only while K has unit length. With O at the origin and K = (0, 0, 1), the point (2, 3,
    // 5) becomes (2, 3, 0).
    return p - cs.K * (p - cs.O).Dot(cs.K);
}

}  // namespace

// Lays out one straight flight inside the rectangle centred on the frame's origin. The signs of
// the sizes choose the walking direction, and a negative height turns it around. A size or height
// that is not finite leaves the layout without edges.
void Stair::AllocRectangle(int mode, int orientHV, double sizeX, double sizeY, double height,
                           const CSys<double>* frame) {
    Reset();
    m_refusal.Reset();
    IniFrame(frame);
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY) || !std::isfinite(height))
        return;
    const double hx = std::abs(sizeX) / 2, hy = std::abs(sizeY) / 2;
    const V3 P[4] = {V3(-hx, -hy, 0), V3(hx, -hy, 0), V3(hx, hy, 0), V3(-hx, hy, 0)};
    int s;
    if (orientHV == 0)
        s = sizeX > 0 ? 1 : 3;
    else if (mode == 2)
        s = sizeY >= 0 ? 0 : 2;
    else
        s = sizeY <= 0 ? 0 : 2;
    LowerForHeight(height);
    if (height < 0)
        s += 2;
    V3 Q[4];
    // Q is P rotated by s places, and the flight walks from edge Q0-Q1 to edge Q3-Q2. With s = 0
    // it walks along +J; with s = 1, Q0 is P[3] and Q1 is P[0], so it walks along +I. Adding 4
    // keeps the index from going negative: s = 5, i = 0 gives P[3].
    for (int i = 0; i < 4; ++i)
        cs->CalcPntIjkToWorld(Q[i], P[((i - s) % 4 + 4) % 4]);
    cross.Add(new Line(Q[0], Q[1]), 2);
    cross.Add(new Line(Q[3], Q[2]), 2);
    lefts.Add(new Line(Q[0], Q[3]), 1);
    rights.Add(new Line(Q[1], Q[2]), 1);
}

bool Stair::AllocChain(const VectorArray<V3, double>& pnts, int side, double width, double height,
                       const CSys<double>* frame, double tol) {
    Reset();
    m_refusal.Reset();
    IniFrame(frame);
    // Written as a negated comparison so that a NaN width is refused as well.
    if (!(width >= tol) || pnts.Count() < 2 || !std::isfinite(height))
        return false;
    LowerForHeight(height);
    VectorArray<V3, double> p;
    for (int i = 0; i < pnts.Count(); ++i)
        p.Add(height < 0 ? OntoBase(pnts[i], *cs) : pnts[i], pnts.Count());
    // ChainFlights calls Reset and still uses cs afterwards, as does the merge below, so Reset
    // must leave the frame in place.
    if (ChainFlights(p, side, width, tol))
        return true;
    // A jog or a turn shorter than the stair is wide gives sides that do not
    // pair up: the chain with such pieces merged, when that lays out.
    if (chain_merge::MergeTinyPieces(p, cs->K, width, tol) && ChainFlights(p, side, width, tol))
        return true;
    Reset();
    // The count is taken after any merging. The refusal is set after Reset, and a chain left with
    // two points fails without a message.
    if (p.Count() >= 3)
        SetRefusal("The chain turns back within the stair's width: nothing is built");
    return false;
}

bool Stair::ChainFlights(const VectorArray<V3, double>& pnts, int side, double width, double tol) {
    // AllocChain may call this twice, so the second attempt must not find the first one's sides.
    Reset();
    DynamicArray<V3> p;
    for (int i = 0; i < pnts.Count(); ++i)
        p.Add(pnts[i], pnts.Count());
    // Sharp turns back (and repeated points, which have no angle) go.
    for (int i = 1; i + 1 < p.Count();) {
        // Going straight on measures pi, a full turn back 0. After a deletion i stays put, so the
        // next point is tested against the same predecessor.
        const double a = (p[i - 1] - p[i]).Angle(p[i + 1] - p[i]);
        if (a < kHairpin)
            p.Delete(i);
        else
            ++i;
    }
    if (p.Count() < 2)
        return false;
    Container<Seg> line;
    for (int i = 0; i + 1 < p.Count(); ++i)
        line.Add(new Line(p[i], p[i + 1]), p.Count());
    auto offset = [&](Container<Seg>& out, double d, e_CwAcw dir) {
        NOffsetParam prm;
        prm.dist = d;
        prm.side = dir;
        OffsetSegLegacy<double>::OffsetLegacy(true, out, line, prm, false, cs.get(), tol);
    };
    auto copy = [&](Container<Seg>& out) {
        for (int i = 0; i < line.Count(); ++i)
            out.Add(line[i]->CloneNoPnt(), line.Count());
    };
    // The chain is the right side for 0, the left side for 1 and the centre line for 2, where a
    // width of 3 puts each side 1.5 away. Other values fill neither side and fail the check below.
    if (side == 0) {
        offset(lefts, width, e_CwAcw_Acw);
        copy(rights);
    } else if (side == 1) {
        copy(lefts);
        offset(rights, width, e_CwAcw_Cw);
    } else if (side == 2) {
        offset(lefts, width / 2, e_CwAcw_Acw);
        offset(rights, width / 2, e_CwAcw_Cw);
    }
    const int n = lefts.Count();
    // Flight k is made of lefts[k] and rights[k], so the offset must return as many segments as
    // the chain has. The first pair must also be usable, since the first cross edge starts from
    // it.
    if (n == 0 || n != rights.Count() || !lefts[0] || !rights[0] || lefts[0]->Count() < 2 ||
        rights[0]->Count() < 2) {
        Reset();
        return false;
    }
    for (int k = 0; k < n; ++k) {
        if (lefts[k])
            lefts[k]->ClearPnt();
        if (rights[k])
            rights[k]->ClearPnt();
    }
    // Cross edges run from left to right, and n flights have n + 1 of them: flight k lies between
    // cross[k] and cross[k + 1].
    V3 l = FirstCp(*lefts[0]), r = FirstCp(*rights[0]);
    cross.Add(new Line(l, r), n + 1);
    for (int k = 0; k < n; ++k) {
        // A segment that came out empty keeps the previous end.
        if (lefts[k] && lefts[k]->Count() >= 2)
            l = LastCp(*lefts[k]);
        if (rights[k] && rights[k]->Count() >= 2)
            r = LastCp(*rights[k]);
        cross.Add(new Line(l, r), n + 1);
    }
    return true;
}

bool Stair::AllocArc(double radius, double angle, double height, const CSys<double>* frame, double tol) {
    Reset();
    m_refusal.Reset();
    IniFrame(frame);
    SetRefusalIfTurns(angle);
    // The negated comparisons also refuse NaN. A full turn is refused because its two ends would
    // coincide.
    if (!(std::abs(radius) >= tol) || !(std::abs(angle) >= tol) ||
        !(std::abs(angle - 2 * std::numbers::pi) >= tol) || !std::isfinite(height) || Refusal()[0] != 0)
        return false;
    LowerForHeight(height);
    Seg* arc = FitArc(radius, angle, 0, *cs);
    if (!arc)
        return false;
    // The end points are copied out before the arc may be reversed, so a and b keep their meaning
    // in both branches.
    const V3 a = FirstCp(*arc), b = LastCp(*arc), o = cs->O;
    if (height >= 0) {
        cross.Add(arc, 2);
        // The sides meet at the centre, so the far cross edge has no length and is stored as null.
        // Code that walks the cross edges has to allow for it.
        cross.Add(nullptr, 2);
        lefts.Add(new Line(a, o), 1);
        rights.Add(new Line(b, o), 1);
    } else {
        // Descending, the walk starts at the centre. The arc is reversed to run from b to a,
        // matching the left side that ends at b and the right one that ends at a.
        cross.Add(nullptr, 2);
        cross.Add(Reversed(arc), 2);
        lefts.Add(new Line(o, b), 1);
        rights.Add(new Line(o, a), 1);
    }
    return true;
}

bool Stair::AllocSpiral(double outer, double inner, double angle, double height, const CSys<double>* frame,
                        double tol) {
    Reset();
    m_refusal.Reset();
    IniFrame(frame);
    SetRefusalIfTurns(angle);
    if (!(std::abs(outer) >= tol) || !(std::abs(angle) >= tol) || !(std::abs(outer - inner) >= tol) ||
        !std::isfinite(inner) || !std::isfinite(height) || Refusal()[0] != 0)
        return false;
    // An inner radius of about zero would shrink the inner arc to a point, so it is raised to tol.
    if (std::abs(inner) < tol)
        inner = tol;
    LowerForHeight(height);
    std::unique_ptr<Seg> in(FitArc(inner, angle, 1, *cs)), out(FitArc(outer, angle, 1, *cs));
    if (!in || !out || in->Count() < 2 || out->Count() < 2)
        return false;
    Seg* c0 = new Line(FirstCp(*in), FirstCp(*out));
    Seg* c1 = new Line(LastCp(*in), LastCp(*out));
    if (height >= 0) {
        cross.Add(c0, 2);
        cross.Add(c1, 2);
        lefts.Add(in.release(), 1);
        rights.Add(out.release(), 1);
    } else {
        // Descending, the walk starts at the arcs' far ends. The outer arc becomes the left side,
        // so the cross edges are reversed too and still run from left to right.
        cross.Add(Reversed(c1), 2);
        cross.Add(Reversed(c0), 2);
        lefts.Add(Reversed(out.release()), 1);
        rights.Add(Reversed(in.release()), 1);
    }
    return true;
}
