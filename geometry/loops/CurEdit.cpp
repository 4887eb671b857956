// Sketch curves: appending segments, moving and extending the ends, joining
// two curves at a shared point, and freezing a curve into lines.

#include <memory>

#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"

namespace {

// The segments of c moved into dest in order; c is left without any.
void MoveAllSegs(Cur& dest, Cur& c) {
    // The chain is walked in place, and Reset comes only after the loop, so chain.Count() stays
    // the full count and gives dest the same growth step for each segment.
    Container<BaseSeg<double>>& chain = c.SegM();
    for (int i = 0; i < chain.Count(); ++i) {
        BaseSeg<double>* s = chain.items[i];
        // The slot is emptied before dest takes the segment, so the two curves never hold the same
        // pointer and the later Reset finds nothing left to drop.
        chain.items[i] = nullptr;
        if (s)
            dest.MoveSegBB(s, chain.Count());
    }
    chain.Reset();
    c.closed = 0;
}

// Control point i of segment k re-pointed to stored point pnt, its segment
// and the curve's box refreshed. False when the point is not in the store.
bool RepointCp(Cur& c, BaseSeg<double>& s, int i, int pnt, const Points<double>& store) {
    // Checked before anything is touched, so a false return leaves the segment and the curve as
    // they were.
    if (pnt < 0 || pnt >= store.Count())
        return false;
    PRef<double>& r = s.PM(i);
    r.pnt = pnt;
    if (r.state < 0)
        r.state = 0;
    // The order matters: the control point is read again from the store first, then results cached
    // for the old shape are dropped, and the box is taken last from the new geometry.
    s.RefreshP(store, i);
    s.DropQueryCache();
    s.RefreshBox();
    c.box += s.box;
    return true;
}

}  // namespace

// ---- appending segments

int Cur::AddCurSegBB(const DynamicArray<int>& indices, const DynamicArray<double>* weights, e_p degree,
                     bool closedSeg, int growth) {
    if (!points || indices.Count() < 1)
        return -1;
    auto* s = new NurbsSegment<double>(*points, indices, weights, degree, closedSeg);
    const int i = MoveSegBB(s, growth);
    RefreshClosed();
    return i;
}

// Returns the number of segment slots in other, not an index like the overload below. The count is
// read once up front, so appending a curve to itself copies just the segments it had at the start.
int Cur::AddExCurSeg(const Cur& other) {
    const int n = other.SegCount();
    for (int k = 0; k < n; ++k)
        if (const BaseSeg<double>* s = other.SegAt(k)) {
            MoveSegBB(s->Clone(), n);
            RefreshClosed();
        }
    return n;
}

int Cur::AddExCurSeg(const Cur& other, int k, int growth) {
    const BaseSeg<double>* s = other.SegAt(k);
    if (!s)
        return -1;
    const int i = MoveSegBB(s->Clone(), growth);
    RefreshClosed();
    return i;
}

// ---- ends

void Cur::ExtendCurve(int pnt, bool atStart, bool atEnd) {
    // With a single segment, both branches work on that same segment, on its first and its last
    // control point.
    const int n = SegCount();
    if (n == 0 || !points)
        return;
    if (atStart)
        if (BaseSeg<double>* s = SegAtM(0); s && s->Count() > 0)
            RepointCp(*this, *s, 0, pnt, *points);
    if (atEnd)
        if (BaseSeg<double>* s = SegAtM(n - 1); s && s->Count() > 0)
            RepointCp(*this, *s, s->Count() - 1, pnt, *points);
}

// No segment is added: the end control point itself is replaced by a new stored point, so a line
// gets longer while a curved segment changes shape near that end.
void Cur::ExtendCurve(Points<double>& store, double len, bool atStart, bool atEnd) {
    const int n = SegCount();
    if (n == 0)
        return;
    if (atStart)
        if (BaseSeg<double>* s = SegAtM(0)) {
            BRay3<double> r;
            s->CalcTan(r, s->StartT());
            // The start moves against the tangent and the end along it. With direction (1, 0, 0)
            // and len 5, a start at (0, 0, 0) goes to (-5, 0, 0) and an end at (10, 0, 0) to (15,
            // 0, 0).
            const int k = store.AddPoint(r.o - r.d * len, 16);
            RepointCp(*this, *s, 0, k, store);
        }
    if (atEnd)
        if (BaseSeg<double>* s = SegAtM(n - 1)) {
            BRay3<double> r;
            s->CalcTan(r, s->EndT());
            const int k = store.AddPoint(r.o + r.d * len, 16);
            RepointCp(*this, *s, s->Count() - 1, k, store);
        }
}

void Cur::ExtendCurve(Points<double>& store, const BRay3<double>& ray, bool atStart, bool atEnd,
                      e_PAxis axis) {
    const int n = SegCount();
    if (n == 0 || !IsPAxisView(axis))
        return;
    if (atStart)
        if (BaseSeg<double>* s = SegAtM(0)) {
            BRay3<double> r;
            s->CalcTan(r, s->StartT());
            V3 p;
            // The point is stored only when the tangent line meets the ray in the view of axis;
            // otherwise this end stays put and the store does not grow.
            if (r.IntersectRayRayAxis(p, ray, axis))
                RepointCp(*this, *s, 0, store.AddPoint(p, 16), store);
        }
    if (atEnd)
        if (BaseSeg<double>* s = SegAtM(n - 1)) {
            BRay3<double> r;
            s->CalcTan(r, s->EndT());
            V3 p;
            if (r.IntersectRayRayAxis(p, ray, axis))
                RepointCp(*this, *s, s->Count() - 1, store.AddPoint(p, 16), store);
        }
}

// ---- joining

int Cur::JoinCurveExclude(Points<double>& store, Container<Cur>& dest, Cur& other, const CSP& at,
                          const CSP& /*second*/, int growth) {
    const BaseSeg<double>* s = SegAt(at.seg);
    if (!s || at.pnt < 0 || at.pnt >= s->Count() || &other == this)
        return -1;
    // Read before any reversal or move, as both change where this point sits. Ends are matched by
    // stored point index, not by position.
    const int p = s->Pnt(at.pnt);
    Cur* joined = CloneEmpty(store);
    dest.Add(joined, growth < 1 ? 1 : growth);
    // The joint lies between the two chains: this curve ends on it, the
    // other starts from it.
    if (SegAt(0) && SegAt(0)->Count() > 0 && SegAt(0)->Pnt(0) == p)
        Reverse();
    cutCur.ResetObj();
    other.cutCur.ResetObj();
    MoveAllSegs(*joined, *this);
    const int m = other.SegCount();
    // Example with p = 7: this runs 7 to 3 and has been reversed to 3 to 7; other runs 9 to 7 and
    // is reversed here, giving 3, 7, 9. If other already starts at p, it is left as it is.
    if (m > 0 && other.SegAt(0) && other.SegAt(m - 1)) {
        const BaseSeg<double>* last = other.SegAt(m - 1);
        if (other.SegAt(0)->Pnt(0) != p && last->Pnt(last->Count() - 1) == p)
            other.Reverse();
    }
    MoveAllSegs(*joined, other);
    joined->RefreshClosed();
    return dest.Count() - 1;
}

// ---- freezing

bool Cur::Freeze(Container<Cur>& dest, Points<double>& store, int n, int growth) {
    if (SegCount() == 0 || IsPolyLine())
        return false;
    // Looked at before sampling, which is handed the whole segment list at once.
    for (int i = 0; i < SegCount(); ++i)
        if (!SegAt(i))
            return false;
    DynamicArray<V3> pos;
    BaseSeg<double>::Calc5IsoDivPoints(pos, Seg(), n, closed != 0, true);
    Container<BaseSeg<double>> lines;
    PolyLine(lines, pos, closed != 0);
    if (lines.Count() == 0)
        return false;
    // Room for the new points at once: one at a time, the table would be
    // copied once per line.
    store.ReAllocMem(store.Count() + lines.Count() + 1);
    BaseSeg<double>::RefreshNoPntCur(store, lines, closed != 0);
    auto* c = new Cur(store, sketch, hostElem);
    for (int i = 0; i < lines.Count(); ++i) {
        BaseSeg<double>* s = lines.items[i];
        // Ownership passes to c, so the slot is cleared before lines goes out of scope.
        lines.items[i] = nullptr;
        s->RefreshBox();
        c->MoveSegBB(s, lines.Count());
    }
    c->RefreshClosed();
    // The frozen copy goes to dest; this curve keeps its own segments.
    dest.Add(c, growth < 1 ? 1 : growth);
    return true;
}
