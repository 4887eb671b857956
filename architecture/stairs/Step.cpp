#include "architecture/stairs/Step.h"

#include <cmath>

#include "architecture/stairs/StairGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"
#include "options/building/StepOpt.h"

using namespace stairgeom;

namespace {

// The last piece's end, else the front edge's first or last control point.
bool SideLastCP(V3& out, const Container<Seg>& pieces, const Seg* front, bool left) {
    const Seg* last = pieces.Count() > 0 ? pieces.Last() : nullptr;
    if (last && last->Count() > 0) {
        out = LastCp(*last);
        return true;
    }
    if (!front || front->Count() == 0)
        return false;
    out = left ? FirstCp(*front) : LastCp(*front);
    return true;
}

Seg* CloneOrNull(const Seg* s) {
    return s ? s->CloneNoPnt() : nullptr;
}

// The part of side between the lengths l0 and l1 (l1 may pass the side's
// end: the piece is then lengthened along the end tangent); null when the
// range is empty.
Seg* CropLength(const Seg& side, double l0, double l1, double tol) {
    const double L = side.CalcLength();
    if (!(l1 > l0 + tol) || l0 >= L - tol)
        return nullptr;
    const double t0 = l0 <= 0 ? side.StartT() : side.CalcLengthT(l0);
    const double t1 = l1 >= L ? side.EndT() : side.CalcLengthT(l1);
    Seg* piece = side.CloneCrop(t0, t1, nullptr, nullptr, tol);
    if (!piece)
        return nullptr;
    piece->ClearPnt();
    const double short_ = (l1 - l0) - piece->CalcLength();
    if (short_ > tol)
        piece->ExtendEnd(short_, e_StartEnd_End);
    return piece;
}

// The i-th extended piece of a side cut into pieces of length d: the piece
// lengthened by the offset o; for a missing side with a positive offset a
// line of length o from the front edge's end on that side along the other
// side's end tangent. Nothing (no entry) when that comes out empty.
void ExtendSide(Container<Seg>& ext, const Seg* side, double d, int i, double o, const Seg* other,
                const Seg* front, bool left, double tol) {
    Seg* piece = nullptr;
    if (side) {
        piece = CropLength(*side, i * d, (i + 1) * d + o, tol);
    } else if (o > 0 && front && other) {
        V3 t;
        other->CalcTan(t, other->EndT());
        piece = NurbsSegment<double>::CreateTanLine(left ? FirstCp(*front) : LastCp(*front), t, o);
    }
    if (piece)
        ext.Add(piece, 1);
}

// The template's copy from a to b (the blend target's copy weighted by w
// when there is one); a straight line when the template cannot be carried,
// null when a and b meet.
Seg* EdgeBetween(const Seg* tmpl, const Seg* target, double w, const V3& a, const V3& b, const V3& up,
                 double tol) {
    if (a.Dist(b) <= tol)
        return nullptr;
    SegPtr e(tmpl ? tmpl->CloneNoPnt() : nullptr);
    if (!e || !e->TransfTo2Pnt(a, b, up, up))
        return new LineSegment<double>(a, b);
    if (target && w > 0) {
        SegPtr t(target->CloneNoPnt());
        if (!t->TransfTo2Pnt(a, b, up, up))
            return e.release();
        if (e->Count() != t->Count() || e->Degree() != t->Degree()) {
            // Paired control point by control point on one knot vector.
            Container<Seg> two;
            two.Add(e.release(), 2);
            two.Add(t.release(), 2);
            Seg::UnifyKnots(two);
            e.reset(two.ExcludeItem(0));
            t.reset(two.ExcludeItem(1));
            if (!e || !t)
                return e ? e.release() : new LineSegment<double>(a, b);
        }
        Seg::AverageCP(*e, *t, 1 - w, w);
    }
    return e.release();
}

}  // namespace

Step::Step(bool isPlatform, Seg* leftPiece, Seg* rightPiece) : platform(isPlatform ? 1 : 0) {
    left.Add(leftPiece, 1);
    right.Add(rightPiece, 1);
}

bool Step::LeftLastCP(V3& out) const {
    return SideLastCP(out, left, front.get(), true);
}

bool Step::RightLastCP(V3& out) const {
    return SideLastCP(out, right, front.get(), false);
}

bool Step::LeftExtLastCP(V3& out) const {
    return SideLastCP(out, leftExt, front.get(), true);
}

bool Step::RightExtLastCP(V3& out) const {
    return SideLastCP(out, rightExt, front.get(), false);
}

bool Step::AllocSteps(Container<Step>& steps, const Flight& f, bool isPlatform, const StepsOpt& opt,
                      const V3& up, double tol, e_Refusal* refusal) {
    e_Refusal dummy;
    e_Refusal& why = refusal ? *refusal : dummy;
    why = e_Refusal_Shape;
    const Seg* front = f[0];
    const Seg* rightSide = f[1];
    const Seg* backEdge = f[2];
    const Seg* leftSide = f[3];
    if ((front ? 1 : 0) + (rightSide ? 1 : 0) + (backEdge ? 1 : 0) + (leftSide ? 1 : 0) < 3)
        return false;
    const double L = leftSide ? leftSide->CalcLength() : 0.0;
    const double R = rightSide ? rightSide->CalcLength() : 0.0;
    const double S = L + R;
    const double depth = DistOf(opt, StepsOpt::kStepDepth);
    if (!(S > 0) || !std::isfinite(S) || !(depth > 0) || !std::isfinite(depth))
        return false;
    const double mean = S / 2;
    const double o = IntOf(opt, StepsOpt::kType) == 2 ? DistOf(opt, StepsOpt::kStepOffset) : 0.0;

    // The count is checked before it becomes an integer.
    const double wanted = mean / depth + 0.5;
    if (!(wanted < double(kMaxSteps - steps.Count() + 1))) {
        why = e_Refusal_TooMany;
        return false;
    }
    const int n = int(wanted) > 0 ? int(wanted) : 1;

    Container<Seg> lp, rp;
    if (leftSide)
        leftSide->SubDivideLeg(lp, n, e_SegDivLeg_Bezier);
    if (rightSide)
        rightSide->SubDivideLeg(rp, n, e_SegDivLeg_Bezier);
    if (leftSide && lp.Count() != n && (rp.Count() == 0 || rp.Count() == n))
        return false;
    for (int i = 0; i < lp.Count(); ++i)
        if (lp[i])
            lp[i]->ClearPnt();
    for (int i = 0; i < rp.Count(); ++i)
        if (rp[i])
            rp[i]->ClearPnt();

    const int first = steps.Count();
    for (int i = 0; i < n; ++i) {
        Seg* l = i < lp.Count() ? lp.ExcludeItem(i) : nullptr;
        Seg* r = i < rp.Count() ? rp.ExcludeItem(i) : nullptr;
        // ExcludeItem leaves the slot; the containers keep nulls until reset.
        auto* s = new Step(isPlatform, l, r);
        if (o != 0) {
            ExtendSide(s->leftExt, leftSide, L / n, i, o, rightSide, front, true, tol);
            ExtendSide(s->rightExt, rightSide, R / n, i, o, leftSide, front, false, tol);
        }
        steps.Add(s, n);
    }

    // Front and back edges: every back edge but the last is the template
    // carried onto the step's side ends, blended towards the flight's back.
    const Seg* tmpl = front ? front : backEdge;
    const Seg* target = (tmpl == backEdge || (front && front->Count() == 2)) ? nullptr : backEdge;
    for (int k = 1; k <= n; ++k) {
        Step& s = *steps[first + k - 1];
        const double w = double(k) / n;
        if (k == 1)
            s.front.reset(CloneOrNull(front));
        else
            s.front.reset(CloneOrNull(steps[first + k - 2]->back.get()));
        if (k == n) {
            s.back.reset(CloneOrNull(backEdge));
        } else {
            V3 a, b;
            if (s.LeftLastCP(a) && s.RightLastCP(b))
                s.back.reset(EdgeBetween(tmpl, target, w, a, b, up, tol));
        }
        // A tread without a back edge keeps to its plain pieces: extended
        // ones would leave its outline open.
        if (!s.back) {
            s.leftExt.Reset();
            s.rightExt.Reset();
        }
        if (s.leftExt.Count() > 0 && s.rightExt.Count() > 0) {
            V3 a, b;
            if (s.LeftExtLastCP(a) && s.RightExtLastCP(b))
                s.backExt.reset(EdgeBetween(tmpl, target, w, a, b, up, tol));
        }
    }
    why = e_Refusal_None;
    return true;
}

int Step::ReducePlatformSteps(Container<Step>& steps) {
    // The extended side of a merged landing is the earlier plain pieces
    // followed by the later extended ones, so it never overlaps itself.
    auto mergeSide = [](Container<Seg>& plain, Container<Seg>& ext, Container<Seg>& laterPlain,
                        Container<Seg>& laterExt) {
        if (laterExt.Count() > 0) {
            Container<Seg> merged;
            for (int j = 0; j < plain.Count(); ++j)
                if (plain[j])
                    merged.Add(plain[j]->CloneNoPnt(), plain.Count() + laterExt.Count());
            for (int j = 0; j < laterExt.Count(); ++j)
                merged.Add(laterExt.ExcludeItem(j), plain.Count() + laterExt.Count());
            ext.Reset();
            for (int j = 0; j < merged.Count(); ++j)
                ext.Add(merged.ExcludeItem(j), merged.Count());
        } else {
            ext.Reset();
        }
        for (int j = 0; j < laterPlain.Count(); ++j)
            plain.Add(laterPlain.ExcludeItem(j), laterPlain.Count());
    };
    int i = 1;
    while (i < steps.Count()) {
        Step& prev = *steps[i - 1];
        Step& cur = *steps[i];
        if (!prev.platform || !cur.platform) {
            ++i;
            continue;
        }
        prev.back = std::move(cur.back);
        prev.backExt = std::move(cur.backExt);
        mergeSide(prev.left, prev.leftExt, cur.left, cur.leftExt);
        mergeSide(prev.right, prev.rightExt, cur.right, cur.rightExt);
        DynamicArray<int> gone;
        gone.Add(i, 1);
        steps.Delete(gone);
    }
    return steps.Count();
}

void Step::ExportCurs2D(Curs& curs) const {
    auto add = [&](const Seg* s) {
        if (!s || s->Count() < 2)
            return;
        Cur* c = curs.AddEmptyCurM(512);
        c->MoveSegBB(s->CloneNoPnt(), 1);
        Seg::RefreshNoPntCur(*curs.PntStore, c->SegM(), false);
        c->RefreshBoxRecur();
    };
    add(front.get());
    add(back.get());
    for (int j = 0; j < left.Count(); ++j)
        add(left[j]);
    for (int j = 0; j < right.Count(); ++j)
        add(right[j]);
}
