/*
 * Finds where a round corner leaves its incoming segment A and its outgoing segment B. AllocCuts
 * solves two straight lines in closed form; on curved sides a fillet or chamfer takes feet dropped
 * from crossings of the offset sides, and a blend measures arc length. The chamfer then refines
 * those feet by searching across their chord with IterChamValF. AllocLimits needs the cuts of both
 * neighbouring corners first, because it compares them on the segment they share. A case without
 * an answer writes no cut, so users of the cuts have to ask IsSet.
 */
#pragma once
// Bodies of the setback and limit cuts of a round corner (RCorn.h): closed
// form between two lines, the offset crossing on curved sides, the arc
// length for blends. Included only by RCorn.cpp.

#include <algorithm>
#include <cmath>

#include "geometry/base/IterPnt.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoop.h"
#include "geometry/offset/round/RCorn.h"

namespace rcorn_detail {

// Lengths and directions below this are no line.
inline constexpr double kTiny = 1e-10;

template <class T>
void SetCut(Cut<T, Vec3<T>>& c, const BaseSeg<T>& seg, T t) {
    c.t = t;
    seg.CalcPnt(c.pnt, t);
}

template <class T>
Vec3<T> LastCp(const BaseSeg<T>& s, int back = 0) {
    Vec3<T> p;
    s.CalcCp(p, s.Count() - 1 - back);
    return p;
}

}  // namespace rcorn_detail

template <class T>
void RCorn<T>::AllocCuts(e_RoundMode mode, T v, T minVal) {
    using namespace rcorn_detail;
    // NaN compares false with minVal, so it needs the v == v test of its own.
    if (minVal > v || !(v == v))
        return;
    const Seg* A = SegIn();
    const Seg* B = SegOut();
    if (A == nullptr || B == nullptr)
        return;
    if (A->Count() == 2 && B->Count() == 2) {
        V3 uA, uB;
        A->CalcTan(uA, A->EndT());
        B->CalcTan(uB, B->EndT());
        const T LA = A->CalcLength(), LB = B->CalcLength();
        // A line of no length has no direction and no parameter per length.
        if (!(LA > T(kTiny)) || !(LB > T(kTiny)) || uA.LengthSq() == 0 || uB.LengthSq() == 0)
            return;
        // The angle between the sides as seen from the corner, hence -uA: a right-angled turn
        // gives 90 degrees, and a side running straight on gives 180.
        const T alpha = std::acos(V3::AngleCos(-uA, uB));
        T l;
        switch (mode) {
            case e_RoundMode_Fillet:
                // Distance from the corner to the tangent point of a circle of radius v: at 90
                // degrees tan 45 is 1, so v 2 sets back 2.
                l = v / std::tan(alpha / 2);
                break;
            case e_RoundMode_Chamfer:
                // Two points l from the corner lie 2 l sin(alpha / 2) apart. For v 2 at 90 degrees
                // l is 1.414, and the cuts are 2 apart.
                l = v / (2 * std::sin(alpha / 2));
                break;
            case e_RoundMode_Blend:
                l = v;
                break;
            default:
                return;
        }
        if (l == 0 || !(l == l))
            return;
        // A is measured back from its end, B forward from its start. With l 2, LA 10 and LB 5 the
        // parameters are 0.8 and 0.4.
        SetCut(cutIn, *A, A->CalcValidT((LA - l) / LA));
        SetCut(cutOut, *B, B->CalcValidT(l / LB));
        return;
    }
    if (mode == e_RoundMode_Fillet || mode == e_RoundMode_Chamfer) {
        CSys<T> cs;
        V3 b1;
        B->CalcCp(b1, 1);
        // Three points in a line give the corner no plane.
        if (!cs.AllocPol(LastCp(*A, 1), LastCp(*A), b1))
            return;
        if (mode == e_RoundMode_Fillet)
            CalcFilletCuts(cutIn, cutOut, cs, *A, *B, v);
        else
            CalcChamferCuts(cutIn, cutOut, cs, *A, *B, v);
        return;
    }
    if (mode == e_RoundMode_Blend) {
        // A curve's parameter does not run evenly with length, so the setback is taken as arc
        // length and turned back into a parameter.
        SetCut(cutIn, *A, A->CalcValidT(A->CalcLengthT(A->CalcLength() - v)));
        SetCut(cutOut, *B, B->CalcValidT(B->CalcLengthT(v)));
    }
}

template <class T>
void RCorn<T>::AllocCuts() {
    const Seg* A = SegIn();
    const Seg* B = SegOut();
    if (A == nullptr || B == nullptr)
        return;
    // Without a value the cuts go to the ends farthest from the corner.
    cutIn.t = A->StartT();
    A->CalcCp(cutIn.pnt, 0);
    cutOut.t = B->EndT();
    B->CalcCp(cutOut.pnt, B->Count() - 1);
}

template <class T>
void RCorn<T>::AllocLimits(e_RoundLimit limit, RCorn& a, RCorn& b) {
    // S must also be b's incoming segment, since b.cutIn.t is compared with and limited on it.
    const Seg* S = a.SegOut();
    if (S == nullptr)
        return;
    if (limit == e_RoundLimit_Weighted) {
        // The cuts overlap once a's passes b's. With 0.7 and 0.5 both corners are limited at 0.6.
        if (IsSet(a.cutOut) && IsSet(b.cutIn) && a.cutOut.t > b.cutIn.t) {
            const T m = (a.cutOut.t + b.cutIn.t) / 2;
            rcorn_detail::SetCut(a.limitOut, *S, m);
            rcorn_detail::SetCut(b.limitIn, *S, m);
        }
    } else if (limit == e_RoundLimit_Center) {
        const T m = S->MidT();
        V3 P;
        S->CalcPnt(P, m);
        // Each corner is limited on its own, only if its cut passes the middle, and a limit set
        // earlier is kept.
        if (IsSet(a.cutOut) && !IsSet(a.limitOut) && a.cutOut.t > m) {
            a.limitOut.t = m;
            a.limitOut.pnt = P;
        }
        if (IsSet(b.cutIn) && !IsSet(b.limitIn) && m > b.cutIn.t) {
            b.limitIn.t = m;
            b.limitIn.pnt = P;
        }
    }
}

template <class T>
void RCorn<T>::CalcOffsetCentres(DynamicArray<V3>& out, const CSys<T>& cs, const Seg& A, const Seg& B, T d) {
    const T tol = T(rcorn_detail::kTiny);
    OffsetLoop<T> loop(cs, false);
    // A crossing of the two offset sides lies d from both, so it can serve as a centre. There may
    // be several; the caller chooses.
    loop.AllocFrom2Seg(A, B, d, d, T(0), tol);
    NewPntCnt cnt;
    loop.ConnectOSeg(cnt, e_OSegExtend_Line, tol);
    loop.IntersectOSeg(cnt, tol);
    for (const OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
        const SegCutEdg<T>* rec = o->cutRec.Get();
        if (rec == nullptr)
            continue;
        for (int c = 0; c < rec->cuts.Count(); ++c) {
            V3 X;
            cs.CalcPntIjkToWorld(X, rec->cuts[c]->pnt);
            out.Add(X, 4);
        }
    }
}

template <class T>
bool RCorn<T>::CalcCentreCuts(CutT& in, CutT& out, V3* X, const CSys<T>& cs, const Seg& A, const Seg& B, T d,
                              T radius, T accept) {
    DynamicArray<V3> centres;
    CalcOffsetCentres(centres, cs, A, B, d);
    T best = std::numeric_limits<T>::max();
    bool found = false;
    for (int k = 0; k < centres.Count(); ++k) {
        const V3& c = centres[k];
        CutT fB, fA;
        // B starts at the corner, so the smallest parameter on B marks the centre nearest to it.
        // best moves only after A has passed too, so a centre that fails on A cannot shut out a
        // later one.
        if (!B.IteratePnt(fB, c, radius, T(0)) || !(fB.dist > accept) || !(fB.t < best))
            continue;
        if (!A.IteratePnt(fA, c, radius, T(0)) || !(fA.dist > accept))
            continue;
        in.t = fA.t;
        in.pnt = fA.pnt;
        out.t = fB.t;
        out.pnt = fB.pnt;
        best = fB.t;
        if (X != nullptr)
            *X = c;
        found = true;
    }
    return found;
}

namespace rcorn_detail {

// The offset that lies on the inside of the turn from A's end to B's start,
// seen in cs: positive offsets lie to the left there.
template <class T>
T InsideOffset(const CSys<T>& cs, const BaseSeg<T>& A, const BaseSeg<T>& B, T r) {
    Vec3<T> uA, uB;
    A.CalcTan(uA, A.EndT());
    B.CalcTan(uB, B.StartT());
    const T s = cs.I.Dot(uA) * cs.J.Dot(uB) - cs.I.Dot(uB) * cs.J.Dot(uA);
    return s < 0 ? -r : r;
}

}  // namespace rcorn_detail

template <class T>
void RCorn<T>::CalcFilletCuts(CutT& in, CutT& out, const CSys<T>& cs, const Seg& A, const Seg& B, T r) const {
    const T d = rcorn_detail::InsideOffset(cs, A, B, r);
    CalcCentreCuts(in, out, nullptr, cs, A, B, d, 2 * r, r / 2);
}

template <class T>
void RCorn<T>::CalcChamferCuts(CutT& in, CutT& out, const CSys<T>& cs, const Seg& A, const Seg& B,
                               T v) const {
    // The rough cuts are feet of a circle of diameter v. For v 2 the offset is 1, and feet must
    // lie more than 0.8 from the centre.
    const T d = rcorn_detail::InsideOffset(cs, A, B, v / 2);
    V3 X;
    if (!CalcCentreCuts(in, out, &X, cs, A, B, d, T(0.6) * v, T(0.4) * v))
        return;
    // Search across the rough chord for the plane whose cuts lie v apart.
    const V3 n = (in.pnt - out.pnt).Normalized();
    const V3 w = n.Cross(cs.K).Normalized();
    const BRay3<T> ray(X, w);
    const T ww = w.Dot(w);
    // The position along w of the plane through the rough cuts; 0 is the plane through X. At a
    // right angle with v 2 these planes cut the sides 1.41 and 2.83 apart, so the wanted 2 lies
    // between them.
    const T s0 = ww == 0 ? T(0) : (in.pnt - X).Dot(w) / ww;
    Container<IterChamValF<T>> fs;
    // CalcVal stores its cuts in the functor, so three of them keep three trials apart.
    for (int k = 0; k < 3; ++k)
        fs.Add(new IterChamValF<T>(ray, A, B), 3);
    const IterChamValF<T>& f = IterPnt<T>::Iterate3Value(fs, std::min(T(0), s0), std::max(T(0), s0), v,
                                                         T(rcorn_detail::kTiny), T(0));
    // A result more than 5 percent off v is dropped and the rough cuts stand.
    if (f.valid && std::abs(f.val - v) < T(0.05) * v) {
        in = f.cutIn;
        out = f.cutOut;
    }
}

template <class T>
std::pair<bool, T> IterChamValF<T>::CalcVal(T s) {
    const T tol = T(rcorn_detail::kTiny);
    const BRay3<T> plane(ray->o + ray->d * s, ray->d);
    // Cleared first, so a plane that misses a side cannot report the cuts of the trial before.
    cutIn = CutT();
    cutOut = CutT();
    const bool a = segIn->IteratePlane(cutIn, plane, tol, tol);
    const bool b = segOut->IteratePlane(cutOut, plane, tol, tol);
    if (!a || !b || !RCorn<T>::IsSet(cutIn) || !RCorn<T>::IsSet(cutOut))
        return {false, std::numeric_limits<T>::max()};
    return {true, cutIn.pnt.Dist(cutOut.pnt)};
}
