// Primitives and segments added to a curve set.

#include <cmath>
#include <memory>
#include <numbers>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/loops/Curs.h"

namespace {

constexpr double kHalfTurn = std::numbers::pi;
// The same bound is used as a length for coordinates and radii, and as radians for sweeps.
constexpr double kCoincide = 1e-10;

template <class A>
bool IsFiniteList(const A& pts) {
    for (int i = 0; i < pts.Count(); ++i)
        if (!pts[i].IsFinite())
            return false;
    return true;
}

// The quarter-turn count the arc and the spiral split by, taken in single
// precision as the pieces have always been counted.
int FloorQuot(double a, double unit) {
    // Rounding to float can lift a quotient onto the next whole number: 1.99999999 becomes 2,
    // which gives one piece more. The sign of a plays no part.
    return int(std::floor(float(std::abs(a) / unit)));
}

}  // namespace

// ---- free functions

bool intersectStraightLinesAxis(Vec3<double>& out, const Vec3<double>& a1, const Vec3<double>& a2,
                                const Vec3<double>& b1, const Vec3<double>& b2, int axis) {
    return intersectStraightLinesNormAxis(out, a1, a2 - a1, b1, b2 - b1, e_PAxis(axis));
}

bool intersectStraightLinesNormAxis(Vec3<double>& out, const Vec3<double>& o1, const Vec3<double>& d1,
                                    const Vec3<double>& o2, const Vec3<double>& d2, e_PAxis axis) {
    if (!IsPAxisView(axis))
        return false;
    const int i = s_xpaxis[axis], j = s_ypaxis[axis];
    // This cross product grows with the lengths of both directions, so short directions can count
    // as parallel at a wide angle. The negated test after it also refuses a NaN.
    const double f = d1[j] * d2[i] - d1[i] * d2[j];
    // The parallel bound is the single-precision constant.
    if (!(std::abs(f) >= double(0.00001f)))
        return false;
    const Vec3<double> w = o1 - o2;
    // Crossing o1 + s d1 = o2 + t d2 with d2 removes t. In x and y, with o1 (0, 0), d1 (1, 0), o2
    // (2, -1) and d2 (0, 1), f is -1, w is (-2, 1) and s is 2, so the lines meet at (2, 0).
    const double s = (w[i] * d2[j] - w[j] * d2[i]) / f;
    out = o1 + d1 * s;
    return true;
}

// ---- helpers

int Curs::LastPnt(const Cur& c) const {
    const int n = c.SegCount();
    const BaseSeg<double>* s = n > 0 ? c.Seg()[n - 1] : nullptr;
    if (!s || s->Count() < 1)
        return -1;
    const int p = s->Pnt(s->Count() - 1);
    // On -1 the appending methods store a start point of their own, as they do for an empty curve.
    return PntStore->IsPnt(p) ? p : -1;
}

// ---- primitives

int Curs::AddLine(const V3& a, const V3& b, int colour, int grow) {
    // Refusing before AddEmptyCur keeps an empty curve out of the list, and leaves AddLineSeg
    // nothing to refuse.
    if (!a.IsFinite() || !b.IsFinite() || IsNearEach(a, b, kCoincide))
        return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    AddLineSeg(c, a, b, grow);
    return c;
}

int Curs::AddPolyLine(const V3Arr& pts, bool closed, int colour, int grow) {
    if (!IsFiniteList(pts))
        return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    Cur& cur = *CurList[c];
    // Read before the points are added: position i then has index n0 + i.
    const int n0 = PntStore->Count();
    PntStore->AddPntPos(pts);
    for (int i = 0; i + 1 < pts.Count(); ++i)
        cur.AddLineSeg(n0 + i, n0 + i + 1, Grow(grow));
    if (closed)
        cur.CloseCurve();
    return c;
}

int Curs::AddPolygon(const V3Arr& pts, const DynamicArray<int>& idx, bool closed, int colour, int grow) {
    const int n = idx.Count();
    if (n < 2)
        return -1;
    for (int i = 0; i < n; ++i)
        if (idx[i] < 0 || idx[i] >= pts.Count() || !pts[idx[i]].IsFinite())
            return -1;
    const int n0 = PntStore->Count();
    // A position listed twice gets two points, so the lines can run over n0 + i without looking at
    // idx again.
    PntStore->AddPntPos(pts, idx);
    const int c = AddEmptyCur(colour, -1, grow);
    Cur& cur = *CurList[c];
    for (int i = 0; i + 1 < n; ++i)
        cur.AddLineSeg(n0 + i, n0 + i + 1, Grow(grow));
    // Added whether or not closed is set; two entries therefore give a line out and a line back.
    cur.AddLineSeg(n0 + n - 1, n0, Grow(grow));
    if (closed)
        cur.LockCurve();
    return c;
}

int Curs::AddNCur2(const V3Arr& pts, const DynamicArray<double>* w, e_p degree, bool closed, int colour,
                   int grow) {
    if (pts.Count() < 2 || (w && w->Count() < pts.Count()) || !IsFiniteList(pts))
        return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    // The curve has to exist before its segment can be tried. On failure it is still the last in
    // the list, since AddNCur2Seg adds no curve.
    if (AddNCur2Seg(c, pts, w, degree, closed, grow) < 0) {
        CurList.DeleteLast();
        return -1;
    }
    return c;
}

int Curs::AddGICur2(const V3Arr& pts, int degree, bool closed, int colour, int /*grow*/) {
    Touch();
    if (pts.Count() < 2 || !IsFiniteList(pts))
        return -1;
    // Degrees are held to 1 to 3: a request for 5 is fitted as a cubic.
    const e_p p = degree < 1 ? 1 : (degree > 3 ? 3 : degree);
    std::unique_ptr<BSplineSegment<double>> s(new BSplineSegment<double>(pts, closed, p, nullptr));
    if (s->Count() < 2)
        return -1;
    auto* c = new Cur(*PntStore, s.release(), colour);
    // The fitted control points get points of the table like every other
    // curve of the set, so that its ends can meet others by index.
    BaseSeg<double>::RefreshNoPntCur(*PntStore, c->SegM(), c->closed != 0);
    c->RefreshBoxRecur();
    CurList.Add(c, 16);
    return CurList.Count() - 1;
}

int Curs::AddArc(const V3& a, const V3& corner, const V3& b, int colour, int grow) {
    // These tests cover what AddArcSeg refuses on an empty curve, so its result is not needed
    // below.
    if (!a.IsFinite() || !corner.IsFinite() || !b.IsFinite() || IsNearEach(a, corner, kCoincide))
        return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    AddArcSeg(c, a, corner, b, grow);
    return c;
}

void Curs::AddRadiusArcPiece(int c, double r, double t0, double t1, const V3& P0, const V3& P1) {
    V3 X;
    // Each tangent is the radius turned by a quarter, so its length is r and the cross product of
    // the two is r squared times the sine of the sweep. A half turn gives 0, and a quarter turn at
    // r = 0.001 gives 1e-6; both fall below the parallel bound.
    const V3 D0(P0.y, -P0.x, P0.z), D1(P1.y, -P1.x, P1.z);
    if (!intersectStraightLinesAxis(X, P0, P0 + D0, P1, P1 + D1, e_PAxis_Front)) {
        // Tangents reported parallel: a piece of more than a quarter turn is
        // halved; a smaller one (a small radius) takes its corner on the
        // bisector, r / cos(half the sweep) from the centre.
        const double tm = 0.5 * (t0 + t1);
        if (std::abs(t1 - t0) > 0.5 * kHalfTurn) {
            const V3 Pm(r * std::cos(tm), r * std::sin(tm), 0);
            AddRadiusArcPiece(c, r, t0, tm, P0, Pm);
            AddRadiusArcPiece(c, r, tm, t1, Pm, P1);
            return;
        }
        // For r = 1 and a quarter turn this is 1 / cos 45 degrees, about 1.414, which puts the
        // corner of a piece from angle 0 at (1, 1).
        const double d = r / std::cos(0.5 * (t1 - t0));
        X = V3(d * std::cos(tm), d * std::sin(tm), 0);
    }
    V3Arr cps;
    cps.Add(P0, 3);
    cps.Add(X, 3);
    cps.Add(P1, 3);
    DynamicArray<double> w;
    w.Add(1.0, 3);
    // The angle between chord and tangent is half the sweep, and its cosine is the middle weight
    // that makes a rational quadratic a circular arc. A quarter turn gives about 0.7071.
    w.Add(std::cos((X - P0).Angle(P1 - P0)), 3);
    w.Add(1.0, 3);
    AddNCur2Seg(c, cps, &w, 2, false, 4);
}

int Curs::AddArc(double r, double angle, int colour, int grow) {
    if (!std::isfinite(r) || !std::isfinite(angle) || r < kCoincide || std::abs(angle) < kCoincide ||
        std::abs(angle) > kMaxTurns * 2 * kHalfTurn)
        return -1;
    // A full turn either way becomes the closed anticlockwise circle, which starts at (0, -r, 0)
    // instead of (r, 0, 0).
    if (std::abs(std::abs(angle) - 2 * kHalfTurn) < kCoincide)
        return AddCircle(r, colour, grow);
    // One piece more than the whole half turns keeps each sweep below a half turn, where the end
    // tangents would be parallel. An angle of exactly pi gives k = 1 and two quarter turns.
    const int k = FloorQuot(angle, kHalfTurn);
    const double s = angle / (k + 1);
    const int c = AddEmptyCur(colour, -1, grow);
    V3 P0(r, 0, 0);
    for (int j = 0; j <= k; ++j) {
        // The last piece ends on angle itself, so rounding in the multiples of s does not move the
        // arc's end.
        const double t1 = j == k ? angle : (j + 1) * s;
        const V3 P1(r * std::cos(t1), r * std::sin(t1), 0);
        AddRadiusArcPiece(c, r, j * s, t1, P0, P1);
        P0 = P1;
    }
    return c;
}

int Curs::AddCircle(double r, int colour, int grow) {
    if (!std::isfinite(r) || r < kCoincide)
        return -1;
    Container<BaseSeg<double>> chain;
    NurbsSegment<double>::CircleCS(chain, r);
    const int c = AddEmptyCur(colour, -1, grow);
    Cur& cur = *CurList[c];
    cur.MoveSegsBB(chain, true);
    // Passing true makes the four arcs share their joints and the seam, so the circle's ends are
    // one point.
    BaseSeg<double>::RefreshNoPntCur(*PntStore, cur.SegM(), true);
    cur.RefreshBoxRecur();
    cur.LockCurve();
    cur.closed = 1;
    return c;
}

int Curs::AddEllipse(double a, double b, int colour, int grow) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return -1;
    // Even entries lie on the ellipse and odd ones are corners of its bounding rectangle. Quarter
    // j uses entries 2j to 2j + 2, and the last wraps from 6 and 7 to 0.
    const V3 Q[8] = {V3(0, -b, 0), V3(a, -b, 0), V3(a, 0, 0),  V3(a, b, 0),
                     V3(0, b, 0),  V3(-a, b, 0), V3(-a, 0, 0), V3(-a, -b, 0)};
    DynamicArray<double> w;
    w.Add(1.0, 3);
    w.Add(std::numbers::sqrt2 / 2, 3);
    w.Add(1.0, 3);
    const int c = AddEmptyCur(colour, -1, grow);
    for (int j = 0; j < 4; ++j) {
        V3Arr cps;
        cps.Add(Q[2 * j], 3);
        cps.Add(Q[2 * j + 1], 3);
        cps.Add(Q[(2 * j + 2) % 8], 3);
        AddNCur2Seg(c, cps, &w, 2, false, 4);
    }
    Cur& cur = *CurList[c];
    // The first quarter stores three points and the others two each, so the ninth repeats the
    // position of the first; locking ties these ends together.
    cur.LockCurve();
    cur.RefreshBox();
    return c;
}

int Curs::AddEllipseSection(double a, double b, double /*start*/, double /*end*/, int colour, int grow) {
    return AddEllipse(a, b, colour, grow);
}

int Curs::AddSpiral(double r0, double r1, double angle, double height, int colour, int grow) {
    if (!std::isfinite(r0) || !std::isfinite(r1) || !std::isfinite(angle) || !std::isfinite(height) ||
        r0 < kCoincide || std::abs(angle) < kCoincide || std::abs(angle) > kMaxTurns * 2 * kHalfTurn)
        return -1;
    // One full turn gives k = 4, so n = 40 steps and 41 samples. As n is a multiple of 8, its half
    // is even and the last argument of AllocAprox is n / 2 + 1, here 21.
    const int k = FloorQuot(angle, 0.5 * kHalfTurn);
    const int n = 8 * k + 8;
    DynamicArray<V3> q;
    q.ReAlloc(n + 1);
    for (int j = 0; j <= n; ++j) {
        const double rad = r0 + j * (r1 - r0) / n, t = j * angle / n;
        q[j] = V3(rad * std::cos(t), rad * std::sin(t), j * height / n);
    }
    std::unique_ptr<NurbsSegment<double>> s(new NurbsSegment<double>);
    DynamicArray<double> u;
    // The fit is tried before a curve is added, so a failure leaves the set's list as it was.
    if (!s->AllocAprox(u, q, 3, (n >> 1) | 1))
        return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    Cur& cur = *CurList[c];
    cur.MoveSegBB(s.release(), 1);
    cur.closed = 0;
    BaseSeg<double>::RefreshNoPntCur(*PntStore, cur.SegM(), false);
    cur.RefreshBoxRecur();
    return c;
}

// ---- segments

int Curs::AddLineSeg(int cur, const V3& a, const V3& b, int grow) {
    Touch();
    Cur* c = CurAt(cur);
    if (!c || !b.IsFinite())
        return -1;
    // With a last point in the table, a is ignored, even if it lies elsewhere or is not finite.
    int s = LastPnt(*c);
    if (s < 0) {
        if (!a.IsFinite())
            return -1;
        s = PntStore->AddPoint(a, Grow(grow));
    }
    const int e = PntStore->AddPoint(b, Grow(grow));
    return c->AddLineSeg(s, e, Grow(grow));
}

int Curs::AddLineSeg(int cur, const V3& p, int grow) {
    Touch();
    Cur* c = CurAt(cur);
    if (!c || !p.IsFinite())
        return -1;
    const int q = PntStore->AddPoint(p, Grow(grow));
    int s = LastPnt(*c);
    if (s < 0)
        s = q;
    // The one-point line of the first call gives way to the first true line.
    if (c->SegCount() == 1 && c->Seg()[0] && IsSingularPntFnc(*c->Seg()[0]))
        c->SegM().DeleteLast();
    return c->AddLineSeg(s, q, Grow(grow));
}

bool Curs::AddArcSeg(int cur, const V3& a, const V3& corner, const V3& b, int grow) {
    Touch();
    Cur* c = CurAt(cur);
    if (!c || !corner.IsFinite() || !b.IsFinite())
        return false;
    int s = LastPnt(*c);
    if (s < 0 && !a.IsFinite())
        return false;
    // The stored position wins over a, so the arc's shape agrees with the point index it starts
    // from.
    const V3 start = s >= 0 ? PntStore->Pos(s) : a;
    // A corner on the start leaves the arc without a tangent.
    if (IsNearEach(start, corner, kCoincide))
        return false;
    // Points are added only after the last refusal, so a refused arc leaves none behind.
    if (s < 0)
        s = PntStore->AddPoint(a, Grow(grow));
    const int ic = PntStore->AddPoint(corner, Grow(grow));
    const int ie = PntStore->AddPoint(b, Grow(grow));
    auto* seg = new NurbsSegment<double>;
    seg->AllocArc(start, corner, b, s, ic, ie);
    c->MoveSegBB(seg, Grow(grow));
    // A segment appended to a closed curve opens it.
    c->RefreshClosed();
    return true;
}

int Curs::AddNCur2Seg(int cur, const V3Arr& pts, const DynamicArray<double>* w, e_p degree, bool closed,
                      int grow) {
    Touch();
    Cur* c = CurAt(cur);
    const int n = pts.Count();
    if (!c || n < 2 || (w && w->Count() < n) || !IsFiniteList(pts))
        return -1;
    const int last = LastPnt(*c);
    DynamicArray<int> idx;
    idx.ReAlloc(n);
    // On a curve whose last point is 7, three positions added to a table of 12 points give the
    // indices 7, 12 and 13.
    for (int i = 0; i < n; ++i)
        idx[i] = i == 0 && last >= 0 ? last : PntStore->AddPoint(pts[i], n);
    return c->AddCurSegBB(idx, w, degree, closed, Grow(grow));
}

int Curs::AddCurSeg(int cur, int srcCur, int seg, int grow) {
    Touch();
    Cur* c = CurAt(cur);
    const Cur* s = CurAt(srcCur);
    if (!c || !s || !s->SegAt(seg))
        return -1;
    return c->AddExCurSeg(*s, seg, Grow(grow));
}

int Curs::AddCurSeg(int cur, const Curs& src, int srcCur, int seg, bool reverse, int grow) {
    const Cur* sc = src.CurAt(srcCur);
    if (!sc) {
        // The overload called below does its own Touch, so the revision rises by one on either
        // path.
        Touch();
        return -1;
    }
    return AddCurSeg(cur, *sc, *src.PntStore, seg, reverse, grow);
}

int Curs::AddCurSeg(int cur, const Cur& sc, const Points<double>& srcPnts, int seg, bool reverse, int grow) {
    Touch();
    Cur* c = CurAt(cur);
    const BaseSeg<double>* ss = sc.SegAt(seg);
    if (!c || !ss || ss->Count() < 1)
        return -1;
    std::unique_ptr<BaseSeg<double>> k(Cur::CopySeg(*ss, blocks));
    // Reversed before joining, so that control point 0 is the end that meets the curve.
    if (reverse)
        k->Reverse();
    // Positions as the source's table holds them.
    k->RefreshP(srcPnts);
    const int last = LastPnt(*c);
    // The old indices name the source's table, so they are dropped, but only after the positions
    // have been read through them.
    for (int i = 0; i < k->Count(); ++i)
        k->PM(i).ResetId();
    // With its first reference set here, RefreshNoPnt makes new points only for the remaining
    // control points.
    if (last >= 0)
        k->PM(0).CopyId(c->LastP());
    k->RefreshNoPnt(*PntStore);
    // The shared point may lie away from the source segment's start; reloading it moves that
    // control point onto the curve's end. The box follows, so that it includes the moved point.
    if (last >= 0)
        k->RefreshP(*PntStore, 0);
    k->RefreshBox();
    const int i = c->MoveSegBB(k.release(), Grow(grow));
    c->RefreshClosed();
    return i;
}
