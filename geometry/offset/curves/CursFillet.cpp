// Corner pieces between two picked open curve ends: the fillet or chamfer
// where their outward rays meet, and a cubic blend between them.

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "geometry/offset/curves/CursRoundCorn.h"

namespace {

using V3 = Vec3<double>;

// A pick at the first control point of the first segment names the curve's
// start; any other names an end.
bool IsStartPick(const CurPick<double>& pick) {
    return pick.edge == 0 && pick.pnt == 0;
}

// The ray pointing away from the curve at its picked end: from the start
// against the first segment's tangent, else from the last segment's end
// along its tangent. False for a curve without segments.
bool EndRay(BRay3<double>& ray, const Cur& c, const CurPick<double>& pick) {
    if (IsStartPick(pick)) {
        const BaseSeg<double>* s = c.SegAt(0);
        if (!s)
            return false;
        s->CalcTan(ray, s->StartT());
        ray.d = -ray.d;
        return true;
    }
    const BaseSeg<double>* s = c.SegAt(c.SegCount() - 1);
    if (!s)
        return false;
    s->CalcTan(ray, s->EndT());
    return true;
}

}  // namespace

bool Curs::Fillet(Curs& out, V3& corner, double& tA, double& tB, CurPick<double>& pickA,
                  CurPick<double>& pickB, double value, const ec_RoundMode& mode) const {
    using namespace cursround;
    const Cur* a = CurAt(pickA.elem);
    const Cur* b = CurAt(pickB.elem);
    BRay3<double> rA, rB;
    if (!a || !b || !EndRay(rA, *a, pickA) || !EndRay(rB, *b, pickB) || !std::isfinite(value))
        return false;
    double gA = 0, gB = 0;
    if (!CalcSlopeIntersect(gA, rA.o, rA.d, rB.o, rB.d) || !CalcSlopeIntersect(gB, rB.o, rB.d, rA.o, rA.d))
        return false;
    // The rays must meet ahead of both ends.
    if (!(gA >= 0) || !(gB >= 0))
        return false;
    const V3 X = ((rA.o + rA.d * gA) + (rB.o + rB.d * gB)) * 0.5;
    const double angle = (-rA.d).Angle(-rB.d);
    const int m = mode.Int();
    const double l = Setback(m == 0 ? e_RoundMode_Fillet : e_RoundMode_Chamfer, value, angle);
    const V3 KA = X - rA.d * l, KB = X - rB.d * l;
    if (!std::isfinite(l) || !KA.IsFinite() || !KB.IsFinite())
        return false;
    corner = X;
    if (m == 0)
        out.AddArc(KA, X, KB, a->sketch, 4);
    else
        out.AddLine(KA, KB, a->sketch, 4);
    if (l >= 0) {
        if (l < gA)
            out.AddLine(KA, rA.o, a->sketch, 4);
        if (l < gB)
            out.AddLine(KB, rB.o, b->sketch, 4);
    }
    const double aa = rA.d.Dot(rA.d), bb = rB.d.Dot(rB.d);
    tA = aa == 0 ? 0 : (KA - rA.o).Dot(rA.d) / aa;
    tB = bb == 0 ? 0 : (KB - rB.o).Dot(rB.d) / bb;
    return true;
}

bool Curs::Blend(Curs& out, CurPick<double>& pickA, CurPick<double>& pickB, const V3& c1,
                 const V3& c2) const {
    const Cur* a = CurAt(pickA.elem);
    const Cur* b = CurAt(pickB.elem);
    // The end used on each curve: its start for a start pick, else the end
    // of the picked segment.
    auto end = [](V3& p, const Cur& c, const CurPick<double>& pick) {
        const BaseSeg<double>* s = c.SegAt(pick.edge);
        if (!s || s->Count() < 1)
            return false;
        s->CalcCp(p, IsStartPick(pick) ? 0 : s->Count() - 1);
        return true;
    };
    V3 pA, pB;
    if (!a || !b || !end(pA, *a, pickA) || !end(pB, *b, pickB))
        return false;
    V3Arr pts;
    pts.Add(pA, 4);
    pts.Add(c1, 4);
    pts.Add(c2, 4);
    pts.Add(pB, 4);
    if (!c1.IsFinite() || !c2.IsFinite())
        return false;
    DynamicArray<double> w;
    for (int i = 0; i < 4; ++i)
        w.Add(1.0, 4);
    const int c = out.AddEmptyCur(a->sketch, -1, 4);
    if (out.AddNCur2Seg(c, pts, &w, 3, false, 4) < 0) {
        out.CurList.DeleteLast();
        return false;
    }
    return true;
}
