// Curve sets: trimming a picked curve back to the curves crossing it, and
// extending a picked end to the first curve ahead.

#include <algorithm>

#include "foundation/VecNear.h"
#include "geometry/loops/Curs.h"

namespace {

// The curve of out (from first on) with the segment nearest to p; -1 when
// none has a foot of p.
int NearestPiece(const Curs& out, int first, const Vec3<double>& p, double bound) {
    int best = -1;
    double bestDist = 0;
    for (int k = first; k < out.CurCount(); ++k) {
        const Cur* c = out.CurAt(k);
        for (int j = 0; c && j < c->SegCount(); ++j) {
            const BaseSeg<double>* s = c->SegAt(j);
            BaseSeg<double>::CutT foot;
            if (!s || !s->IteratePnt(foot, p, bound, 0))
                continue;
            // A line's foot runs on along its infinite line.
            Vec3<double> q;
            s->CalcPnt(q, std::clamp(foot.t, s->StartT(), s->EndT()));
            const double d = (q - p).Length();
            if (best < 0 || d < bestDist) {
                best = k;
                bestDist = d;
            }
        }
    }
    return best;
}

}  // namespace

void Curs::Trim(Curs& out, const CurPick<double>& pick, e_PAxis axis, double tol) {
    Cur* picked = CurAt(pick.elem);
    // The pieces go into out while this set's cut lists are read.
    if (!picked || &out == this)
        return;
    picked->SetSegId123(0);
    Container<Index> scratch;
    for (int j = 0; j < CurList.Count(); ++j)
        if (Cur* c = CurList[j])
            Cur::CutCurveBB(scratch, *c, *picked, axis, tol);
    const int first = out.CurCount();
    {
        Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
        picked->DivideFromCuts(remap, out.CurList, f_CutCurFlag_NewCur, tol);
    }
    // The pieces keep neither their source segment's id nor its parameters:
    // the piece under the pick is the one through the picked point.
    const BaseSeg<double>* s = picked->SegAt(pick.edge);
    if (s && s->StartT() <= pick.t && pick.t <= s->EndT()) {
        V3 p;
        s->CalcPnt(p, pick.t);
        if (!picked->box.set)
            picked->RefreshBox();
        const double bound = (picked->box.max - picked->box.min).Length() + tol;
        const int k = NearestPiece(out, first, p, bound);
        if (k >= 0) {
            DynamicArray<int> underPick;
            underPick.Add(k, 1);
            out.CurList.Delete(underPick);
        }
    }
    out.Join(tol);
    ResetCuts();
}

bool Curs::Extend(Curs& out, bool extendCurve, const CurPick<double>& pick, const CSys<double>& cs,
                  double tol) {
    if (!pick.IsCurPick() || &out == this)
        return false;
    const Cur* picked = CurAt(pick.elem);
    const BaseSeg<double>* seg = picked ? picked->SegAt(pick.edge) : nullptr;
    if (!seg)
        return false;
    Box3<double> box;
    CalcBox(box);
    const double len = (box.max - box.min).Length();
    // The ray leaves the curve at the picked end.
    BRay3<double> ray;
    const bool atStart = IsSegStartPick(pick);
    if (atStart) {
        seg->CalcTan(ray, seg->StartT());
        ray.d = -ray.d;
    } else if (IsSegEndPick(pick)) {
        seg->CalcTan(ray, seg->EndT());
    } else {
        return false;
    }
    Curs line;
    const int l = line.AddLine(ray.o, ray.o + ray.d * len, picked->sketch, 2);
    if (l < 0)
        return false;
    Container<Index> scratch;
    const e_PAxis axis = CalcCSysPlaneAxis(cs);
    for (int j = 0; j < CurList.Count(); ++j)
        if (Cur* c = CurList[j])
            Cur::CutCurveBB(scratch, *c, *line.CurAt(l), axis, tol);
    ResetCuts();
    Curs pieces;
    line.DivideCutCurs(pieces, true, f_CutCurFlag_NewCur, tol);
    if (pieces.CurCount() < 2)
        return false;
    if (!extendCurve) {
        Remap<double> remap(*out.PntStore, *pieces.PntStore, e_RemapMode_Leg);
        out.AddCurEx(remap, *pieces.CurAt(0), 2);
        return true;
    }
    Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
    Cur* copy = out.CurAt(out.AddCurEx(remap, *picked, 2));
    if (!copy || copy->SegCount() == 0)
        return false;
    const int p = atStart ? copy->Seg()[0]->Pnt(0) : copy->LastP().pnt;
    if (!out.PntStore->IsPnt(p))
        return false;
    const V3 at = out.PntStore->Pos(p);
    for (int i = 0; i + 1 < pieces.CurCount(); ++i) {
        const Cur* c = pieces.CurAt(i);
        if (!c || c->SegCount() == 0)
            continue;
        V3 a, b;
        c->Seg()[0]->CalcStartPos(a);
        c->Seg()[c->SegCount() - 1]->CalcEndPos(b);
        if (IsNearEach(a, b, tol) || !IsNearEach(a, at, tol))
            continue;
        Pnt<double>& q = (*out.PntStore)[p];
        q.pos = b;
        q.state = e_PntState_Moved;
        out.RefreshP();
        return true;
    }
    return false;
}
