// The drag tool's curve set: copies of the picked curves, the drags and
// weight changes applied to them, and writing them in place of their sources.

#include "tools/framework/drag/DragCurs.h"

#include <cmath>

// ---- the copy of one curve

DragCur::DragCur(Remap<double>& remap, const Cur& source)
    : Cur(remap.target, source.sketchCol, source.hostElem), src(&source) {
    hostPol = source.hostPol;
    mat = source.mat;
    sketch = source.sketch;
    elemIndex = source.elemIndex;
    box = source.box;
    closed = source.closed;
    CopyNCur(source);
    DirtyPnt();
    RemapPntLegacy(remap);
    // One slot per segment, so this comes after CopyNCur has filled the chain; MovedM and MovedOf
    // take the count as their index range.
    movedCps.ReAllocNull(SegCount());
}

DragCur::~DragCur() = default;

// Only AddMoved calls this, because a list that exists marks the segment as changed: MovedOf then
// makes DragPos refuse later curve-point picks on it.
DynamicArray<int>* DragCur::MovedM(int s) {
    if (s < 0 || s >= movedCps.Count())
        return nullptr;
    if (!movedCps[s])
        movedCps.Replace(new DynamicArray<int>(), s);
    return movedCps[s];
}

// Repeats are dropped because DrawShift takes a count of exactly 1 to mean that a single weight
// changed on the segment.
void DragCur::AddMoved(int s, int i) {
    DynamicArray<int>* m = MovedM(s);
    if (!m)
        return;
    for (int k = 0; k < m->Count(); ++k)
        if ((*m)[k] == i)
            return;
    m->Add(i, 4);
}

void DragCur::DragPos(Points<double>& pts, const CurPick<double>& pick, const V3& target, e_PAxis view,
                      bool dual) {
    const int s = pick.edge;
    BaseSeg<double>* seg = SegAtM(s);
    if (!seg)
        return;
    if (pick.IsCurSegPntI()) {
        if (!DragCP(pts, s, pick.pnt, target, view))
            return;
        AddMoved(s, pick.pnt);
        KeepPick(pick);
        return;
    }
    // Any earlier change to the segment, a moved control point included, rules out a curve-point
    // drag here; in the reverse order the control point is still tried through DragCP.
    if (!pick.IsCurSegT() || MovedOf(s))
        return;
    // The result is a run of control points, count first and start index second: {2, 1} means
    // points 1 and 2 changed. With a count of 0 or less the pick is not kept.
    const Pair<int32_t, int32_t> moved = seg->DragFootPnt(target, pick.t, view, dual);
    if (moved.first <= 0)
        return;
    for (int j = 0; j < moved.first; ++j) {
        const int i = moved.second + j;
        V3 p;
        seg->CalcCp(p, i);
        if (pts.IsPnt(seg->Pnt(i)))
            pts[seg->Pnt(i)].Drag(p, view);
        AddMoved(s, i);
    }
    // A point that was moved already keeps its place in the table: the
    // segment takes back what will be written.
    seg->RefreshP(pts);
    RefreshBox();
    KeepPick(pick);
}

void DragCur::DragWeight(const CurPick<double>& pick, const V3& target, double w, e_PAxis view) {
    const int s = pick.edge;
    BaseSeg<double>* seg = SegAtM(s);
    if (!seg)
        return;
    int i = -1;
    if (pick.IsCurSegPntI()) {
        // A weight the writers refuse would lose the whole edit.
        if (pick.pnt < 0 || pick.pnt >= seg->Count() || !(w > 0) || !std::isfinite(w))
            return;
        i = pick.pnt;
        // The wrapped twin of a closed segment's control point too.
        const int p = seg->Pnt(i);
        // With point numbers 5, 6, 7, 5 a pick on index 0 sets the weight at 0 and 3. The p >= 0
        // test keeps points with negative numbers from matching one another.
        for (int j = 0; j < seg->Count(); ++j)
            if (j == i || (p >= 0 && seg->Pnt(j) == p))
                seg->ChangeWeight(j, w);
    } else if (pick.IsCurSegT()) {
        i = seg->DragFootPntWght(target, pick.t, view);
    }
    if (i < 0)
        return;
    AddMoved(s, i);
    KeepPick(pick);
}

// ---- the set

DragCurs::DragCurs(Points<double>& table, const Curs& source, const Container<GeomPick<double>>& picks,
                   const V3& target_, double w, e_PAxis view_, bool dual, bool weightMode_)
    : target(target_), view(view_), weightMode(weightMode_) {
    PntStore = &table;
    if (!source.PntStore)
        return;
    Remap<double> remap(table, *source.PntStore, e_RemapMode_Leg);
    // Has to run before the first DragCur is built, since each copy renumbers its points through
    // this remap.
    remap.IniCursLeg(source, picks);
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* g = picks[k];
        const auto* pick = g && g->IsCurPick() ? dynamic_cast<const CurPick<double>*>(g) : nullptr;
        const Cur* c = pick ? source.CurAt(pick->elem) : nullptr;
        if (!c)
            continue;
        // Picks on curves 3, 5, 3 give two copies, and the third pick works on the first copy as
        // the first pick left it.
        DragCur* copy = CopyOf(c);
        if (!copy) {
            copy = new DragCur(remap, *c);
            CurList.Add(copy, 4);
        }
        if (weightMode)
            copy->DragWeight(*pick, target, w, view);
        else
            copy->DragPos(table, *pick, target, view, dual);
    }
}

DragCurs::~DragCurs() = default;

// Matches by address, so the source curves must outlive the set. The cast holds because the
// constructor puts only DragCur objects in the list.
DragCur* DragCurs::CopyOf(const Cur* c) const {
    for (int i = 0; i < CurList.Count(); ++i)
        if (auto* d = static_cast<DragCur*>(CurList[i]); d && d->src == c)
            return d;
    return nullptr;
}

bool DragCurs::WriteRemove(Elements& elems) {
    if (elems.WriteCurs(CurList, *PntStore, nullptr) != 0)
        return false;
    // Curves can share a host element: hosts 7, 7, -1, 4 give the list 7, 4. Negative hosts are
    // left out.
    DynamicArray<int> gone;
    for (int i = 0; i < CurList.Count(); ++i) {
        const auto* d = static_cast<const DragCur*>(CurList[i]);
        const int e = d && d->src ? d->src->hostElem : -1;
        bool seen = e < 0;
        for (int k = 0; !seen && k < gone.Count(); ++k)
            seen = gone[k] == e;
        if (!seen)
            gone.Add(e, 4);
    }
    elems.Remove(gone);
    return true;
}
