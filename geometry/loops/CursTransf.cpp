// Curve sets: single curves moved in place, out of a frame or onto a chord.

#include <cmath>

#include "geometry/loops/Curs.h"

namespace {

// The table points curve c names, each once: joints, closing points and the
// repeated points of closed segments are converted a single time even when
// a chain does not share them as it should.
void CollectCurPnts(DynamicArray<int>& out, const Cur& c, const Points<double>& store) {
    DynamicArray<uint8_t> seen;
    seen.ReAlloc(store.Count());
    for (int i = 0; i < seen.Count(); ++i)
        seen[i] = 0;
    out.Reset();
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        for (int i = 0; s && i < s->Count(); ++i) {
            const int p = s->Pnt(i);
            if (!store.IsPnt(p) || seen[p])
                continue;
            seen[p] = 1;
            out.Add(p, 16);
        }
    }
}

}  // namespace

void Curs::TransfCurve(const CSys<double>& cs, int cur) {
    Touch();
    Cur* c = CurAt(cur);
    if (!c)
        return;
    DynamicArray<int> pts;
    CollectCurPnts(pts, *c, *PntStore);
    for (int p : pts) {
        const V3 local = PntStore->Pos(p);
        cs.CalcPntIjkToWorld(PntStore->PosM(p), local);
    }
    c->RefreshSegsP(*PntStore);
}

bool Curs::FitCurveToLine(const CSys<double>& cs, int cur, const V3& a, const V3& b) {
    Touch();
    Cur* c = CurAt(cur);
    if (!c || c->SegCount() == 0 || !c->SegAt(0) || !c->SegAt(c->SegCount() - 1))
        return false;
    const BaseSeg<double>& first = *c->SegAt(0);
    const BaseSeg<double>& last = *c->SegAt(c->SegCount() - 1);
    if (first.Count() < 1 || last.Count() < 1)
        return false;
    V3 S, E;
    first.CalcCp(S, 0);
    last.CalcCp(E, last.Count() - 1);
    // Chord and target are read in the frame's plane, like the points: a
    // curve off the plane is not turned or scaled by its depth.
    const V3 u = b - a, v = E - S;
    const Vec2<double> u2(u.Dot(cs.I), u.Dot(cs.J)), v2(v.Dot(cs.I), v.Dot(cs.J));
    const double lu = u2.Length(), lv = v2.Length();
    // A curve whose ends meet in the plane has no chord to turn or scale.
    if (!(lv > 0) || !std::isfinite(lv) || !std::isfinite(lu))
        return false;
    // The turn that takes the chord onto the target.
    const double theta = std::atan2(v2.Cross(u2), v2.Dot(u2));
    const double k = lu / lv;
    const double co = std::cos(theta), si = std::sin(theta);
    DynamicArray<int> pts;
    CollectCurPnts(pts, *c, *PntStore);
    for (int p : pts) {
        // Moved by a - S, then read in the frame's plane through a.
        const V3 d = PntStore->Pos(p) - S;
        const double x = d.Dot(cs.I), y = d.Dot(cs.J);
        PntStore->PosM(p) = a + cs.I * (k * (x * co - y * si)) + cs.J * (k * (x * si + y * co));
    }
    const int end = last.Pnt(last.Count() - 1);
    if (PntStore->IsPnt(end))
        PntStore->PosM(end) = b;
    c->RefreshSegsP(*PntStore);
    return true;
}
