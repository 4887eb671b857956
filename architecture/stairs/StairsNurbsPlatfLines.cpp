// The step lines of a NURBS stairs flight: both sides divided into equal
// pieces, one line across from piece to piece between the bottom line and
// the top line, blending their shapes, and the corners they share welded.

#include <memory>

#include "architecture/stairs/StairsNurbsPlatf.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/intersect/CutCurve.h"
#include "options/building/StairOpt.h"

namespace stairslines_detail {

using namespace stairsnurbs;

// The side cut into n pieces of equal length, in order; a slot stays empty
// where the division gave none.
template <class T>
void DivideSide(Container<NurbsCurve<T>>& out, Points<T>& table, const NurbsCurve<T>* side, int n, T tol) {
    out.Reset();
    Container<NurbsCurve<T>> pieces;
    if (side) {
        CutCurve<T> cut(*side);
        cut.AddSubdivideCuts(n, tol);
        cut.DivideNew(table, pieces, f_CutCurFlag_NewCur, tol);
    }
    for (int j = 0; j < n; ++j) {
        NurbsCurve<T>* p = j < pieces.Count() ? pieces.items[j] : nullptr;
        if (p)
            pieces.items[j] = nullptr;
        out.Add(p, n);
    }
}

template <class T>
Vec3<T> Lerp(const Vec3<T>& a, const Vec3<T>& b, T f) {
    return a + (b - a) * f;
}

}  // namespace stairslines_detail

template <class T>
void StairsPlatf<T>::AllocStepCurs() {
    using namespace stairslines_detail;
    if (!IsFlight() || frame.K.IsZero())
        return;
    const T m = ((right ? right->CalcLength() : T(0)) + (left ? left->CalcLength() : T(0))) / 2;
    const int c = opt.StepCountForRun(double(m), double(m));
    if (c < 1 || c > kMaxSteps)
        return;
    DivideSide(rightPieces, table, right.get(), c, kDivTol);
    DivideSide(leftPieces, table, left.get(), c, kDivTol);

    const Cur* ref = bottom ? bottom.get() : top.get();
    const bool lines1 = bottom && top && bottom->IsSingleLine() && top->IsSingleLine();
    const bool single = bottom && top && bottom->SegCount() == 1 && top->SegCount() == 1;
    const bool sameCount = bottom && top && bottom->SegCount() == top->SegCount();
    const V3 K = frame.K;
    lines.Reset();
    lines.Add(bottom ? static_cast<Cur*>(bottom->Clone(table)) : nullptr, c + 1);
    for (int j = 1; j < c; ++j) {
        const T f = T(j) / T(c);
        const PRef<T>* sl = FirstRef(leftPieces[j]);
        const PRef<T>* sr = FirstRef(rightPieces[j]);
        const V3 S = sl ? sl->CalcCp() : ref->Seg()[0]->PC(0).CalcCp();
        const V3 E = sr ? sr->CalcCp() : ref->LastP().CalcCp();
        std::unique_ptr<Cur> line;
        if (lines1) {
            line = std::make_unique<Cur>(table, new LineSegment<T>(S, E), false);
        } else if (single) {
            // The two shapes blended on one knot vector.
            Container<Seg> two;
            two.Add(bottom->Seg()[0]->Clone(), 2);
            two.Add(top->Seg()[0]->Clone(), 2);
            Seg::UnifyKnots(two);
            Seg::AverageCP(*two[0], *two[1], T(1) - f, f);
            Seg* s = two.items[0];
            two.items[0] = nullptr;
            s->ClearPnt();
            const bool closedSeg = s->closed != 0;
            line = std::make_unique<Cur>(table, s, false);
            if (!closedSeg)
                line->TransfTo2Pnt(S, E, K, K);
        } else if (sameCount) {
            // Segment by segment between the two lines' joints.
            line.reset(FreeCopy(table, bottom.get()));
            for (int k = 0; k < line->SegCount(); ++k) {
                const Seg& b = *bottom->Seg()[k];
                const Seg& t = *top->Seg()[k];
                const V3 a0 = Lerp(b.PC(0).CalcCp(), t.PC(0).CalcCp(), f);
                const V3 a1 = Lerp(b.PC(b.Count() - 1).CalcCp(), t.PC(t.Count() - 1).CalcCp(), f);
                line->SegM()[k]->TransfTo2Pnt(a0, a1, K, K);
            }
            Seg& s0 = *line->SegM()[0];
            Seg& s1 = *line->SegM().Last();
            s0.ChangeCp(0, S);
            s1.ChangeCp(s1.Count() - 1, E);
            line->RefreshBoxRecur();
        } else {
            line.reset(FreeCopy(table, ref));
            line->TransfTo2Pnt(S, E, K, K);
            if (top && top->IsSingleLine())
                line->ProjectToAxis(BRay3<T>(S, E - S), f);
        }
        lines.Add(line.release(), c + 1);
    }
    lines.Add(top ? static_cast<Cur*>(top->Clone(table)) : nullptr, c + 1);

    // Lines and pieces share their corners: line j starts on left piece j
    // and ends on right piece j, where piece j - 1 ends; the last line on
    // the last pieces' ends.
    for (int j = 0; j <= c; ++j) {
        Cur* line = lines[j];
        if (line)
            line->AllocNewPntNoPnt(cnt);
        const int p = j < c ? j : c - 1;
        Cur* lp = leftPieces[p];
        Cur* rp = rightPieces[p];
        PRef<T>* ls = j < c ? FirstRef(lp) : LastRef(lp);
        PRef<T>* rs = j < c ? FirstRef(rp) : LastRef(rp);
        PRef<T>* lb = j > 0 && j < c ? LastRef(leftPieces[j - 1]) : nullptr;
        PRef<T>* rb = j > 0 && j < c ? LastRef(rightPieces[j - 1]) : nullptr;
        if (line) {
            if (rs)
                PRef<T>::WeldNew(cnt, *LastRef(line), *rs);
            else if (PRef<T>* corner = top ? LastRef(top.get()) : LastRef(bottom.get()))
                LastRef(line)->Copy(*corner);
            if (ls)
                PRef<T>::WeldNew(cnt, *FirstRef(line), *ls);
            else if (PRef<T>* corner = bottom ? FirstRef(bottom.get()) : FirstRef(top.get()))
                FirstRef(line)->Copy(*corner);
            if (rb)
                PRef<T>::WeldNew(cnt, *rb, *LastRef(line));
            if (lb)
                PRef<T>::WeldNew(cnt, *lb, *FirstRef(line));
        } else if (ls && rs) {
            PRef<T>::WeldNew(cnt, *ls, *rs);
        }
    }
    for (Cur* p : rightPieces)
        if (p)
            p->AllocNewPntNoPnt(cnt);
    for (Cur* p : leftPieces)
        if (p)
            p->AllocNewPntNoPnt(cnt);
}

template void StairsPlatf<double>::AllocStepCurs();
