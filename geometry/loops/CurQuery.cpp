// Sketch curves: where control points are drawn, orientation and plane
// tests, whether a curve lies inside a closed curve, and whether curve ends
// meet.

#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/VecNear.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/loops/Cur.h"

// The first and last control points are drawn inside their segment, moved by len times the tangent
// direction there: onward from the start, back from the end. Where two segments meet smoothly,
// their end points thus show on either side of the joint. Points in between stay in place; a
// missing segment or an index out of range gives a default vector.
Vec3<double> Cur::CalculateCPDrawPosition(int k, int i, double len) const {
    const BaseSeg<double>* s = SegAt(k);
    if (!s || i < 0 || i >= s->Count())
        return V3();
    V3 p;
    s->CalcCp(p, i);
    BRay3<double> r;
    if (i == 0) {
        s->CalcTan(r, s->StartT());
        return p + r.d * len;
    }
    if (i == s->Count() - 1) {
        s->CalcTan(r, s->EndT());
        return p - r.d * len;
    }
    return p;
}

// Orientation is judged on the polygon of control points, not on the curve itself. Each segment
// leaves out its last point, because the next one starts there: a closed triangle of lines gives
// A, B, C without a second A, while an open chain A-B, B-C gives A, B and then C from the step
// after the loop.
int Cur::CalculateCurveACWOrient(const CSys<double>& cs) const {
    DynamicArray<V3> poly;
    const int n = SegCount();
    for (int j = 0; j < n; ++j) {
        const BaseSeg<double>* s = SegAt(j);
        if (!s)
            continue;
        for (int i = 0; i + 1 < s->Count(); ++i) {
            V3 p;
            s->CalcCp(p, i);
            poly.Add(p, 16);
        }
    }
    if (!closed && n > 0 && SegAt(n - 1) && SegAt(n - 1)->Count() > 0) {
        V3 p;
        LastP().CalcCp(p);
        poly.Add(p, 1);
    }
    return cs.CalcAcwWorld(poly);
}

bool Cur::IsCurveOnCS(const CSys<double>& cs, double tol) const {
    const double kk = cs.K.Dot(cs.K);
    for (int j = 0; j < SegCount(); ++j) {
        const BaseSeg<double>* s = SegAt(j);
        if (!s)
            continue;
        for (int i = 0; i < s->Count(); ++i) {
            V3 p;
            s->CalcCp(p, i);
            // Dividing by K.K gives the height as a multiple of K, and tol counts in the same
            // units: with K of length 2, a point 3 above the plane gives 6 / 4 = 1.5. A zero K
            // gives every point height 0.
            const double q = kk == 0 ? 0.0 : std::abs((p - cs.O).Dot(cs.K)) / kk;
            // Written as a negation so that a NaN height fails too.
            if (!(q <= tol))
                return false;
        }
    }
    return true;
}

// An even-odd test: a probe line runs from one point of this curve to a point beyond the loop, and
// an odd number of cuts with the loop means inside. That one point answers for the whole curve, so
// the result describes all of it only if the curve does not cross the loop.
bool Cur::IsCurveInsideLoop(Cur& loop, double tol, e_PAxis axis) {
    const int n = SegCount();
    // Only an axis view has a plane to count crossings in.
    if (n == 0 || !IsPAxisView(axis) || loop.SegCount() == 0)
        return false;
    if (!box.set)
        RefreshBox();
    if (!loop.box.set)
        loop.RefreshBox();
    const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
    const Box3<double>& lb = loop.box;
    if (lb.min[X] - tol > box.max[X] || box.min[X] - tol > lb.max[X] || lb.min[Y] - tol > box.max[Y] ||
        box.min[Y] - tol > lb.max[Y])
        return false;
    if (bubble.axis != axis)
        RefreshBubble(axis);
    // The test point: the middle of the segment with the largest view circle.
    int best = -1;
    for (int j = 0; j < n; ++j)
        if (const BaseSeg<double>* s = SegAt(j); s && (best < 0 || s->bubble.rad > SegAt(best)->bubble.rad))
            best = j;
    if (best < 0)
        return false;
    const BaseSeg<double>* s = SegAt(best);
    V3 P;
    s->CalcPnt(P, (s->StartT() + s->EndT()) / 2);
    Box3<double> both = box;
    both.AddBoxFast(lb);
    V3 Q = P;
    // P lies within the joint box, so twice its width carries Q past the far side: with X from 0
    // to 10 and P at 4, Q lands at 24. The rise in Y keeps the probe from running parallel to
    // edges along X.
    Q[X] += 2 * (both.max[X] - both.min[X]);
    Q[Y] += std::numbers::pi;
    // The probe and its line refer to points in this table, so it has to outlive both.
    Points<double> tmp;
    const int a = tmp.AddPoint(P, 2), b = tmp.AddPoint(Q, 2);
    std::unique_ptr<Cur> probe(loop.CloneEmpty(tmp));
    auto* line = new LineSegment<double>(tmp, a, b);
    line->RefreshBox();
    probe->MoveSegBB(line, 1);
    Container<Index> shared;
    CutCurveBB(shared, loop, *probe, axis, tol);
    int count = 0;
    if (const CutList* cl = probe->cutCur.Get())
        for (int i = 0; i < cl->records.Count(); ++i)
            if (const CutSegLeg<double>* r = cl->records[i])
                count += r->cuts.Count();
    // The loop took part in the cutting as well; its cuts are dropped so that they do not reach a
    // later division.
    loop.ResetCuts();
    probe.reset();
    return count % 2 != 0;
}

// Bit 1 is set when this curve's start meets a segment end of the other curve, bit 2 when its end
// does, so 3 means both. The other curve's inner joints count as well as its two outer ends.
uint32_t Cur::IsCurEndsConnectBB(const Cur& other, double dist) const {
    uint32_t flags = 0;
    const int n = SegCount();
    if (n == 0 || !SegAt(0) || !SegAt(n - 1) || !box.IsBoxOverlap(other.box, dist))
        return 0;
    V3 s, e;
    SegAt(0)->CalcStartPos(s);
    SegAt(n - 1)->CalcEndPos(e);
    for (int j = 0; j < other.SegCount(); ++j) {
        const BaseSeg<double>* o = other.SegAt(j);
        if (!o || o->Count() == 0)
            continue;
        const Box3<double> ob = SegBox(*o);
        V3 os, oe;
        o->CalcStartPos(os);
        o->CalcEndPos(oe);
        if (ob.IsPntInsideB(s, dist) && (IsNearEach(s, os, dist) || IsNearEach(s, oe, dist)))
            flags |= 1;
        if (ob.IsPntInsideB(e, dist) && (IsNearEach(e, os, dist) || IsNearEach(e, oe, dist)))
            flags |= 2;
    }
    return flags;
}

// Here inner joints count on both sides: one pair of near segment ends is enough. A closed curve
// on either side gives false at once.
bool Cur::IsCurSegEndsConnectBB(const Cur& other, double dist) const {
    if (!box.IsBoxOverlap(other.box, dist) || closed || other.closed)
        return false;
    for (int i = 0; i < SegCount(); ++i) {
        const BaseSeg<double>* a = SegAt(i);
        if (!a || a->Count() == 0)
            continue;
        const Box3<double> ab = SegBox(*a);
        V3 as, ae;
        a->CalcStartPos(as);
        a->CalcEndPos(ae);
        for (int j = 0; j < other.SegCount(); ++j) {
            const BaseSeg<double>* b = other.SegAt(j);
            if (!b || b->Count() == 0 || !ab.IsBoxOverlap(SegBox(*b), dist))
                continue;
            V3 bs, be;
            b->CalcStartPos(bs);
            b->CalcEndPos(be);
            if (IsNearEach(as, bs, dist) || IsNearEach(as, be, dist) || IsNearEach(ae, bs, dist) ||
                IsNearEach(ae, be, dist))
                return true;
        }
    }
    return false;
}
