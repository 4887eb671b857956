/*
 * Answers questions about a pick, which names a curve, a segment and a control point or parameter
 * on it: which end of the segment it means, whether it sits on an open end or a corner, and which
 * way the curve runs there. The corner tests build on the open-end tests, and the in and out picks
 * of a corner build on the segment-end test. The last method works on many picks at once and
 * copies the unpicked segments of picked curves into another set.
 */
#include <limits>

#include "geometry/loops/Curs.h"

namespace {

// Stands for "no parameter" in a pick. It is compared exactly, so a pick without a parameter has
// to carry this very value.
constexpr double kNoT = std::numeric_limits<double>::max();

bool HasT(const CurPick<double>& pick) {
    return pick.t != kNoT;
}

}  // namespace

// Picks come from tools and may be stale: each query checks the curve and
// segment it names before reading them.

int Curs::CalcNearestEndSegPntI(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s || !HasT(pick))
        return -1;
    // A parameter exactly at the middle goes to the end: with a middle of 0.5 and 4 control
    // points, 0.2 gives 0 and 0.5 gives 3.
    return s->MidT() > pick.t ? 0 : s->Count() - 1;
}

// Without a parameter only the control point tells: a pick at control point
// 0 and no parameter is a start, never also an end.
bool Curs::IsSegEndPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s)
        return false;
    return pick.pnt == s->Count() - 1 || (HasT(pick) && pick.t > s->MidT());
}

bool Curs::IsSegStartPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s)
        return false;
    return pick.pnt == 0 || (HasT(pick) && s->MidT() > pick.t);
}

bool Curs::IsOpenSegStartPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    return c && c->SegAt(pick.edge) && pick.edge == 0 && pick.pnt == 0;
}

bool Curs::IsOpenSegEndPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    return s && pick.edge == c->SegCount() - 1 && pick.pnt == s->Count() - 1;
}

// The closed test comes first because the two open-end tests look only at segment and control
// point, not at whether the curve is closed.
bool Curs::IsOpenCurPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    if (!c || c->closed)
        return false;
    return IsOpenSegStartPick(pick) || IsOpenSegEndPick(pick);
}

bool Curs::IsCornPick(const CurPick<double>& pick) const {
    const Cur* c = CurAt(pick.elem);
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s)
        return false;
    if (c->closed)
        // A closed B-spline or rational loop of one segment has no corner.
        return !(c->SegCount() == 1 && s->closed);
    return !IsOpenSegStartPick(pick) && !IsOpenSegEndPick(pick);
}

void Curs::CalcCornPicks(CurPick<double>& in, CurPick<double>& out, const CurPick<double>& pick) const {
    in = pick;
    out = pick;
    const Cur* c = CurAt(pick.elem);
    if (!c || !c->SegAt(pick.edge))
        return;
    const int n = c->SegCount(), s = pick.edge;
    // The end test decides alone: a pick that is not at the end is taken as one at the start, also
    // when it lies between.
    if (IsSegEndPick(pick)) {
        // The new pick carries no parameter, so its control point alone tells which end it means.
        // With 4 segments, an end pick on segment 3 leads out to (3 + 1) % 4 = 0.
        out = CurPick<double>(pick.elem, (s + 1) % n, 0, kNoT);
        return;
    }
    // Adding n keeps the remainder from going negative: segment 0 of 4 gives (0 + 4 - 1) % 4 = 3.
    const int prev = (s + n - 1) % n;
    const BaseSeg<double>* p = c->SegAt(prev);
    in = CurPick<double>(pick.elem, prev, p ? p->Count() - 1 : -1, kNoT);
}

// On false, dir is left as the caller passed it.
bool Curs::PickSegTanStart(Vec3<double>& dir, const CurPick<double>& pick) const {
    const Cur* c = pick.IsCurSegI() ? CurAt(pick.elem) : nullptr;
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s)
        return false;
    s->CalcTan(dir, s->StartT());
    return true;
}

bool Curs::PickSegTanEnd(Vec3<double>& dir, const CurPick<double>& pick) const {
    const Cur* c = pick.IsCurSegI() ? CurAt(pick.elem) : nullptr;
    const BaseSeg<double>* s = c ? c->SegAt(pick.edge) : nullptr;
    if (!s)
        return false;
    s->CalcTan(dir, s->EndT());
    return true;
}

void Curs::RemoveUsedPicks(Curs& out, DynamicArray<int>& used,
                           const Container<GeomPick<double>>& picks) const {
    const int n = CurList.Count();
    // A set splitting into itself would read the table it appends to.
    if (n == 0 || &out == this)
        return;
    // Per curve, made on first pick: one flag per segment.
    Container<DynamicArray<bool>> flags;
    flags.ReAllocNull(n);
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<double>* p = picks[i];
        if (!p || !p->IsCurSegI())
            continue;
        // The range test on seg matters beyond the lookup, because seg indexes the flag table
        // below.
        const int k = p->ItemI(), seg = p->EdgI();
        const Cur* c = CurAt(k);
        if (!c || seg < 0 || seg >= c->SegCount())
            continue;
        if (!flags[k]) {
            DynamicArray<bool>* f = flags.GetDeferM(k);
            f->ReAlloc(c->SegCount());
            for (int j = 0; j < c->SegCount(); ++j)
                (*f)[j] = false;
        }
        (*flags[k])[seg] = true;
    }
    Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
    for (int k = 0; k < n; ++k) {
        if (!flags[k])
            continue;
        // A flag table is made only for a curve found above, so c needs no null test here.
        const Cur* c = CurList[k];
        // The curve is listed even when its segments were all picked and no piece follows. This
        // set is not changed here.
        used.Add(k, n);
        for (int j = 0; j < c->SegCount(); ++j) {
            if ((*flags[k])[j] || !c->SegAt(j))
                continue;
            // The colour of the source's element, as clones take it.
            auto* piece = new Cur(*out.PntStore, c->sketch, c->hostElem);
            piece->sketch = c->sketch;
            piece->AddExCurSeg(*c, j, 1);
            piece->RemapPntLegacy(remap);
            out.CurList.Add(piece, Grow(c->SegCount()));
        }
    }
}
