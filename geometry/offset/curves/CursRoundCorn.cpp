// Corner rounding of curve sets: the cut-back of one corner between lines or
// curved sides, and the piece that replaces it.

#include "geometry/offset/curves/CursRoundCorn.h"

#include <cmath>

namespace cursround {

namespace {

// The parameter a fraction f of a straight segment's length from its start,
// held to the segment.
double LineT(const BaseSeg<double>& s, double f) {
    const double t0 = s.StartT(), t1 = s.EndT();
    const double t = t0 + f * (t1 - t0);
    return t < t0 ? t0 : (t > t1 ? t1 : t);
}

// The offsets of spline sides are fits, so their crossing is only near the
// centre: O is moved to where the lines v from the sides' tangents at the
// feet cross (in cs's plane) and the feet taken again, until O stays within
// tol. Feet that cannot be found again keep the last ones.
void RefineCentre(Cut<double, V3>& fA, Cut<double, V3>& fB, V3& O, const CSys<double>& cs,
                  const BaseSeg<double>& A, const BaseSeg<double>& B, double v, double bound, double tol) {
    for (int pass = 0; pass < 8; ++pass) {
        const V3 nA = (O - fA.pnt).Normalized(), nB = (O - fB.pnt).Normalized();
        const double a11 = cs.I.Dot(nA), a12 = cs.J.Dot(nA), a21 = cs.I.Dot(nB), a22 = cs.J.Dot(nB);
        const double det = a11 * a22 - a12 * a21;
        if (!(std::abs(det) > 1e-9))
            return;
        const double b1 = v + (fA.pnt - cs.O).Dot(nA), b2 = v + (fB.pnt - cs.O).Dot(nB);
        const V3 next = cs.O + cs.I * ((b1 * a22 - a12 * b2) / det) + cs.J * ((a11 * b2 - b1 * a21) / det);
        Cut<double, V3> gA, gB;
        if (!next.IsFinite() || !A.IteratePnt(gA, next, bound, 0) || !B.IteratePnt(gB, next, bound, 0))
            return;
        const bool settled = IsNearEach(next, O, tol);
        O = next;
        fA = gA;
        fB = gB;
        if (settled)
            return;
    }
}

}  // namespace

double Setback(e_RoundMode mode, double v, double angle) {
    switch (mode) {
        case e_RoundMode_Fillet:
            return v / std::tan(angle / 2);
        case e_RoundMode_Chamfer:
            return v / (2 * std::sin(angle / 2));
        case e_RoundMode_Blend:
            return v;
        default:
            return 0;
    }
}

double LineCornSetback(const BaseSeg<double>& A, const BaseSeg<double>& B, e_RoundMode mode, double v) {
    if (!(v > 0) || !std::isfinite(v))
        return 0;
    V3 C, A0, B1;
    B.CalcCp(C, 0);
    A.CalcCp(A0, 0);
    B.CalcCp(B1, 1);
    // A side of no length has no direction to cut back along.
    if (!((C - A0).Length() > kNoLength) || !((B1 - C).Length() > kNoLength))
        return 0;
    V3 dA, dB;
    A.CalcTan(dA, A.EndT());
    B.CalcTan(dB, B.StartT());
    // -1 for a missing tangent; near 0 the sides double back and the
    // setback has no bound.
    const double angle = (-dA).Angle(dB);
    if (!(angle > kFoldAngle))
        return 0;
    const double l = Setback(mode, v, angle);
    // Sides in line give a fillet nothing to round.
    return l > kNoLength && std::isfinite(l) ? l : 0;
}

bool LineCorn(CornCut& cut, const BaseSeg<double>& A, const BaseSeg<double>& B, e_RoundMode mode, double v,
              double most) {
    double l = LineCornSetback(A, B, mode, v);
    if (most < l)
        l = most;
    if (!(l > kNoLength))
        return false;
    V3 C, A0, B1;
    B.CalcCp(C, 0);
    A.CalcCp(A0, 0);
    B.CalcCp(B1, 1);
    const double LA = (C - A0).Length(), LB = (B1 - C).Length();
    V3 dA, dB;
    A.CalcTan(dA, A.EndT());
    B.CalcTan(dB, B.StartT());
    dA = -dA;
    cut.x = C;
    cut.a = C + dA * l;
    cut.b = C + dB * l;
    cut.tA = LineT(A, (LA - l) / LA);
    cut.tB = LineT(B, l / LB);
    A.CalcPnt(cut.pA, cut.tA);
    B.CalcPnt(cut.pB, cut.tB);
    return cut.a.IsFinite() && cut.b.IsFinite();
}

bool CurvedCorn(CornCut& cut, const Curs& set, int cur, int j, int k, double v, double tol) {
    if (!(v > 0) || !std::isfinite(v))
        return false;
    const Cur* c = set.CurAt(cur);
    const BaseSeg<double>* A = c ? c->SegAt(j) : nullptr;
    const BaseSeg<double>* B = c ? c->SegAt(k) : nullptr;
    if (!A || !B || A->Count() < 2 || B->Count() < 2)
        return false;
    if (!(A->CalcLength() > kNoLength) || !(B->CalcLength() > kNoLength))
        return false;
    V3 aLast, aPrev, b1;
    A->CalcCp(aLast, A->Count() - 1);
    A->CalcCp(aPrev, A->Count() - 2);
    B->CalcCp(b1, 1);
    // Sides in line or folded span no plane to offset in.
    CSys<double> cs;
    if (!cs.AllocPol(aLast, b1, aPrev))
        return false;
    const e_PAxis axis = CalcCSysPlaneAxis(cs);
    V3 uA, uB;
    A->CalcTan(uA, A->EndT());
    B->CalcTan(uB, B->StartT());
    const int turn = cs.CalcAcwWorld(uA, uB);
    if (turn == 0)
        return false;
    // Both sides on points of their own, offset towards the inside of the
    // turn: the offsets cross at the centre of the round.
    Curs W;
    W.AddEmptyCur(-1, -1, 1);
    if (W.AddCurSeg(0, set, cur, j, false, 2) < 0 || W.AddCurSeg(0, set, cur, k, false, 2) < 0)
        return false;
    const e_CwAcw side = turn > 0 ? e_CwAcw_Acw : e_CwAcw_Cw;
    if (W.CurList[0]->OffsetCurve(W.CurList, *W.PntStore, v, nullptr, side, cs, tol, tol) < 1)
        return false;
    const Cur* o = W.CurList.Last();
    if (!o || o->SegCount() != 2 || !o->SegAt(0))
        return false;
    const BaseSeg<double>& o0 = *o->SegAt(0);
    V3 O;
    o0.CalcCp(O, o0.Count() - 1);
    Cut<double, V3> fA, fB;
    const double bound = 2 * v + tol;
    if (!A->IteratePnt(fA, O, bound, 0) || !B->IteratePnt(fB, O, bound, 0))
        return false;
    RefineCentre(fA, fB, O, cs, *A, *B, v, bound, tol);
    BRay3<double> rA, rB;
    A->CalcTan(rA, fA.t);
    B->CalcTan(rB, fB.t);
    V3 X;
    if (!intersectStraightLinesNormAxis(X, fA.pnt, rA.d, fB.pnt, rB.d, axis))
        return false;
    cut.a = fA.pnt;
    cut.x = X;
    cut.b = fB.pnt;
    cut.tA = fA.t;
    cut.tB = fB.t;
    cut.pA = fA.pnt;
    cut.pB = fB.pnt;
    return cut.a.IsFinite() && cut.x.IsFinite() && cut.b.IsFinite();
}

void CutTakes(double& in, double& out, const CornCut& cut, const BaseSeg<double>& A,
              const BaseSeg<double>& B) {
    in = A.CalcLength() - A.CalcLength(cut.tA);
    out = B.CalcLength(cut.tB);
}

bool HeldCurvedCorn(CornCut& cut, const Curs& set, int cur, int j, int k, double v, double mostIn,
                    double mostOut, double tol) {
    const Cur* c = set.CurAt(cur);
    const BaseSeg<double>* A = c ? c->SegAt(j) : nullptr;
    const BaseSeg<double>* B = c ? c->SegAt(k) : nullptr;
    if (!A || !B || !(v > 0) || !std::isfinite(v))
        return false;
    const auto fits = [&](CornCut& at, double r) {
        if (!CurvedCorn(at, set, cur, j, k, r, tol))
            return false;
        double in = 0, out = 0;
        CutTakes(in, out, at, *A, *B);
        return in <= mostIn + tol && out <= mostOut + tol;
    };
    // The cut grows with the value: it fits at lo and not at hi.
    double lo = v, hi = v;
    CornCut best;
    do {
        hi = lo;
        lo /= 4;
        if (!(lo > kNoLength))
            return false;
    } while (!fits(best, lo));
    for (int i = 0; i < 40 && hi - lo > tol; ++i) {
        const double mid = (lo + hi) / 2;
        CornCut at;
        if (fits(at, mid)) {
            lo = mid;
            best = at;
        } else {
            hi = mid;
        }
    }
    cut = best;
    return true;
}

namespace {

int AddCornPieceOnly(Curs& set, const CornCut& cut, e_RoundMode mode, int colour) {
    switch (mode) {
        case e_RoundMode_Fillet:
            // An arc needs both tangents: neither end may sit on the corner.
            if (IsNearEach(cut.b, cut.x, kNoLength))
                return -1;
            return set.AddArc(cut.a, cut.x, cut.b, colour, 4);
        case e_RoundMode_Chamfer:
            return set.AddLine(cut.a, cut.b, colour, 4);
        case e_RoundMode_Blend: {
            if (IsNearEach(cut.a, cut.x, kNoLength) || IsNearEach(cut.b, cut.x, kNoLength))
                return -1;
            Curs::V3Arr pts;
            pts.Add(cut.a, 3);
            pts.Add(cut.x, 3);
            pts.Add(cut.b, 3);
            DynamicArray<double> w;
            for (int i = 0; i < 3; ++i)
                w.Add(1.0, 3);
            return set.AddNCur2(pts, &w, 2, false, colour, 4);
        }
        default:
            return -1;
    }
}

}  // namespace

int AddCornPiece(Curs& set, const CornCut& cut, e_RoundMode mode, int colour) {
    const int c = AddCornPieceOnly(set, cut, mode, colour);
    const Cur* piece = set.CurAt(c);
    if (!piece)
        return -1;
    for (int j = 0; j < piece->SegCount(); ++j)
        for (int i = 0; piece->SegAt(j) && i < piece->SegAt(j)->Count(); ++i) {
            const Vec4<double> pw = piece->SegAt(j)->PC(i).CalcPw4();
            if (!std::isfinite(pw.x) || !std::isfinite(pw.y) || !std::isfinite(pw.z) || !(pw.w > 0) ||
                !std::isfinite(pw.w)) {
                // Added last: taken back, the set as it was.
                set.CurList.DeleteLast();
                return -1;
            }
        }
    return c;
}

}  // namespace cursround
