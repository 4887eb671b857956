/*
 * Implements a face held as a closed ring of N corner references, where edge k runs from corner k
 * to corner (k + 1) % N. The box is computed from the corner positions by RefreshBox, while Copy,
 * Import, FlipNorm and ShiftEdg call ResetEdgSegs once they have changed the ring. The walks
 * advance a caller's cursor in place and, when they run out, return false with the cursor back at
 * the start, so a do-while loop from the start covers the whole ring. Segments, picks and clones
 * are returned as raw pointers that the caller must own.
 */
#pragma once
// Bodies of the faces of three and four corners: making and copying,
// walks, edges, the stored form and drawing. Included only by
// CornerFace.cpp.

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/SurfNorm.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/faces/CornerFace.h"
#include "geometry/mesh/faces/CornerRecord.h"
#include "view/PolPick.h"
#include "view/Vpt.h"

// Each of the N pointers in src is dereferenced without a test, so none may be null. Only the box
// is computed here; the constructor from indices also refreshes the bubble.
template <class T, int N>
CornerFace<T, N>::CornerFace(Points<T>* table, st_GCorePolygon* host, const Ref* const src[N]) : Base(table) {
    this->hostPol = host;
    for (int k = 0; k < N; ++k)
        corners[k].Copy(*src[k]);
    RefreshBox();
}

// Delegates first, so the corners, host and box are in place before material, sketch and element
// index are taken from the other face.
template <class T, int N>
CornerFace<T, N>::CornerFace(Points<T>* table, const Elem& from, const Ref* const src[N])
    : CornerFace(table, from.hostPol, src) {
    this->mat = from.mat;
    this->sketch = from.sketch;
    this->elemIndex = from.elemIndex;
}

template <class T, int N>
CornerFace<T, N>::CornerFace(Points<T>& table, st_GCorePolygon* host, const int idx[N]) : Base(&table) {
    this->hostPol = host;
    // An index the table does not hold still goes into the corner; only its position falls back to
    // a default vector, so the table is not read out of range.
    for (int k = 0; k < N; ++k)
        corners[k].AllocCpPnt(table.IsPnt(idx[k]) ? table[idx[k]].pos : Vec3<T>(), idx[k]);
    RefreshBox();
    this->RefreshBubble(e_PAxis_Persp);
}

template <class T, int N>
Element<T>* CornerFace<T, N>::CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const {
    // On this face's own table, as the model's transformed copies expect.
    std::unique_ptr<Elem> e(this->Clone(table));
    // The cast is unchecked and relies on Clone returning this same instance of the template. The
    // unique_ptr keeps ownership until the release at the end.
    auto* f = static_cast<CornerFace*>(e.get());
    f->points = this->points;
    for (int k = 0; k < N; ++k)
        f->corners[k].AllocCsToWorld(corners[k], cs, mode);
    f->RefreshBox();
    return e.release();
}

template <class T, int N>
void CornerFace<T, N>::Copy(const Elem& other) {
    // The cast admits only the same T and N, and the Type test then refuses another kind built on
    // the same base. On a mismatch the face stays as it is.
    const auto* o = dynamic_cast<const CornerFace*>(&other);
    if (!o || o->Type() != this->Type())
        return;
    this->CopyHeader(*o);
    for (int k = 0; k < N; ++k)
        corners[k] = o->corners[k];
    this->ResetEdgSegs();
}

template <class T, int N>
void CornerFace<T, N>::AllocNewPntNoPnt(NewPntCnt& counter) {
    for (PntPos<T>& c : corners)
        counter.TakeFor(c);
}

template <class T, int N>
void CornerFace<T, N>::RefreshBox() {
    // Clearing the flag lets the first corner start a new box. Without it the old extent would
    // remain and the box could grow but not shrink.
    this->box.set = false;
    for (const PntPos<T>& c : corners)
        this->box += c.pos;
}

template <class T, int N>
void CornerFace<T, N>::RemapPntLegacy(Remap<T>& remap) {
    for (PntPos<T>& c : corners)
        remap.RemapP_Leg(c, N);
}

// ---- walks

namespace cornerface_detail {

// The walk on to the first point of the next of n edges; false, back at
// edge 0, past the last.
inline bool NextEdge(PntTopo& t, int n) {
    t.pnt = 0;
    // With n = 3, edge 0 goes to 1 and then 2 with true; the next step reaches 3, fails and resets
    // to 0. A negative edge skips the increment and also ends at 0 with false.
    if (t.edge >= 0 && ++t.edge < n && t.edge >= 1)
        return true;
    t.edge = 0;
    return false;
}

}  // namespace cornerface_detail

template <class T, int N>
bool CornerFace<T, N>::IterElemP(PntTopo& t) const {
    t.loop = 0;
    return cornerface_detail::NextEdge(t, N);
}

template <class T, int N>
bool CornerFace<T, N>::IterEdgPnt(PntTopo& t) const {
    if (t.pnt == 0) {
        t.pnt = 1;
        return true;
    }
    t.pnt = 0;
    return false;
}

template <class T, int N>
bool CornerFace<T, N>::IterEdgPntRev(PntTopo& t) const {
    // The backward walk starts at the far end, so its rest position is 1, not 0.
    if (t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    t.pnt = 1;
    return false;
}

template <class T, int N>
bool CornerFace<T, N>::IterElemEdgPnt(PntTopo& t) const {
    t.loop = 0;
    // For N = 3 the (edge, pnt) stops are (0,0), (0,1), (1,0), (1,1), (2,0), (2,1), then false at
    // (0,0). Each corner is therefore met twice, as the end of one edge and the start of the next.
    if (t.edge >= 0 && t.edge < N && t.pnt == 0) {
        t.pnt = 1;
        return true;
    }
    return cornerface_detail::NextEdge(t, N);
}

template <class T, int N>
bool CornerFace<T, N>::IterElemEdgPntRev(PntTopo& t) const {
    t.loop = 0;
    if (t.edge >= 0 && t.edge < N && t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    if (t.edge > 0 && t.edge < N) {
        --t.edge;
        t.pnt = 1;
        return true;
    }
    // The start of the backward walk is the far end of the last edge. A cursor outside the ring is
    // also put here, with false.
    t.edge = N - 1;
    t.pnt = 1;
    return false;
}

template <class T, int N>
bool CornerFace<T, N>::IterElemEdgFwd(EdgTopo& e) const {
    if (e.edge >= 0 && ++e.edge < N && e.edge >= 1)
        return true;
    e.edge = 0;
    return false;
}

template <class T, int N>
bool CornerFace<T, N>::IterElemEdgRev(EdgTopo& e) const {
    if (e.edge > 0 && e.edge < N) {
        --e.edge;
        return true;
    }
    e.edge = N - 1;
    return false;
}

// ---- edges, picks, comparison

template <class T, int N>
BaseSeg<T>* CornerFace<T, N>::CalcEtpSeg(const EdgTopo& edge) const {
    if (!this->IsEtpValid(edge))
        return nullptr;
    return new LineSegment<T>(corners[edge.edge], corners[(edge.edge + 1) % N]);
}

template <class T, int N>
BaseSeg<T>* CornerFace<T, N>::CalcSEtpSeg(const SurfEtp& etp) const {
    Seg* s = CalcEtpSeg(EdgTopo{etp.elem, etp.loop, etp.edge});
    // An orient of -1 asks for the edge's own direction; any other value that differs from the
    // face's orientation turns the segment round.
    if (s && etp.orient != -1 && etp.orient != Orient())
        s->Reverse();
    return s;
}

template <class T, int N>
BaseSeg<T>* CornerFace<T, N>::CalcEtpSeg(const GeomPick<T>& pick) const {
    return CalcEtpSeg(EdgTopo{pick.ItemI(), pick.Ih(), pick.EdgI()});
}

template <class T, int N>
bool CornerFace<T, N>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const {
    if (!this->IsEtpValid(edge) || int(where) < 0 || int(where) > 6)
        return false;
    const Vec3<T>& a = corners[edge.edge].pos;
    const Vec3<T>& b = corners[(edge.edge + 1) % N].pos;
    ray.AlocEdgeTan(a, b, where);
    // A zero direction counts as failure, but the ray has already been written by then.
    return !(ray.d == Vec3<T>());
}

template <class T, int N>
bool CornerFace<T, N>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const {
    // The edge is wrapped into the ring here instead of being refused as in CalcEdgTan. The
    // direction follows that edge whichever corner CornerOf picks as origin.
    const int e = WrapIndex(topo.edge, N);
    ray.o = corners[CornerOf(topo)].pos;
    ray.d = corners[(e + 1) % N].pos - corners[e].pos;
    ray.d.Normalize();
    return true;
}

template <class T, int N>
void CornerFace<T, N>::CalcCenter(Vec3<T>& pos) const {
    Vec3<T> s;
    for (const PntPos<T>& c : corners)
        s += c.pos;
    // This is the mean of the corners, which for a quad need not be the centroid of its area.
    pos = s * (T(1) / T(N));
}

template <class T, int N>
GeomPick<T>* CornerFace<T, N>::CalcElemPick(int elemIndex) const {
    // The three -1 values name no loop, edge or point, so the pick stands for the face as a whole.
    return new PolPick<T>(elemIndex, -1, -1, -1, PolPick<T>::kUnsetT);
}

template <class T, int N>
GeomPick<T>* CornerFace<T, N>::CalcElemEdgPick(const EdgTopo& edge) const {
    return new PolPick<T>(edge.elem, edge.loop, edge.edge, 0, PolPick<T>::kUnsetT);
}

template <class T, int N>
bool CornerFace<T, N>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const CornerFace*>(&other);
    if (!o || o->Type() != this->Type() || this->mat != o->mat)
        return false;
    // Corners are compared place by place, so the same ring begun at another corner, such as 1, 2,
    // 0 against 0, 1, 2, is not equal.
    for (int k = 0; k < N; ++k)
        if (!corners[k].IsEqual(o->corners[k]))
            return false;
    return true;
}

// ---- stored form

template <class T, int N>
bool CornerFace<T, N>::Import(MemBlockR& r, double version) {
    // Read aside: a refused block leaves the face as it was.
    const int32_t oldMat = this->mat, oldSketch = this->sketch;
    PntPos<T> read[N];
    bool ok = Elem::Import(r, version);
    // The table must be set before the call: positions come from it, and a record that names a
    // point is refused without one. Reading stops at the first bad record.
    for (int k = 0; k < N && ok; ++k)
        ok = ReadCornerRecord(r, this->points, read[k]);
    if (!ok) {
        this->mat = oldMat;
        this->sketch = oldSketch;
        return false;
    }
    for (int k = 0; k < N; ++k)
        corners[k] = read[k];
    this->ResetEdgSegs();
    RefreshBox();
    return true;
}

template <class T, int N>
bool CornerFace<T, N>::Export(MemBlockW& w) const {
    if (!Elem::Export(w))
        return false;
    // Records go out in ring order, three int32 each, because Import assigns them to corners by
    // order alone.
    for (const PntPos<T>& c : corners)
        if (!WriteCornerRecord(w, c))
            return false;
    return true;
}

// ---- drawing

template <class T, int N>
void CornerFace<T, N>::Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const {
    Vec3<T> p[N];
    for (int k = 0; k < N; ++k) {
        // Each corner is transformed once and then used by the two edges that meet there; without
        // cs the stored position is drawn.
        p[k] = corners[k].pos;
        if (cs)
            cs->CalcPntIjkToWorld(p[k], corners[k].pos);
    }
    for (int k = 0; k < N; ++k)
        vpt.DRAW_LINE(p[k], p[(k + 1) % N], col);
}

template <class T, int N>
void CornerFace<T, N>::DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                               const CSys<T>* cs) const {
    if (!this->IsEtpValid(edge))
        return;
    this->DrawEdgLine(vpt, corners[edge.edge].pos, corners[(edge.edge + 1) % N].pos, col, label, cs);
}

// ---- surface slots

template <class T, int N>
void CornerFace<T, N>::RefreshNoPnt(Points<T>& table) {
    for (PntPos<T>& c : corners)
        table.RefreshNoPnt(c, N);
}

template <class T, int N>
void CornerFace<T, N>::FlipNorm() {
    // Corner 0 stays and the rest reverse: 0, 1, 2, 3 becomes 0, 3, 2, 1. Old edge k is then edge
    // N - 1 - k, run the other way, so edge indices kept elsewhere no longer fit.
    std::reverse(corners + 1, corners + N);
    this->ResetEdgSegs();
}

template <class T, int N>
bool CornerFace<T, N>::ShiftEdg(int /*n*/) {
    // The last corner moves to the front, 0, 1, 2, 3 becoming 3, 0, 1, 2, so old edge k is now
    // edge (k + 1) % N. One call turns the ring by one place.
    std::rotate(corners, corners + N - 1, corners + N);
    this->ResetEdgSegs();
    return true;
}

template <class T, int N>
bool CornerFace<T, N>::CalcSurfNorm(Vec3<T>& n) const {
    // Uses corner 0 and its two neighbours, so corner 2 of a quad has no say in the normal, even
    // when the quad is not flat.
    return CalcSurfNormFnc(n, corners[0].pos, corners[1].pos, corners[N - 1].pos, 0.001);
}

template <class T, int N>
bool CornerFace<T, N>::CalcSurfRayI(BRay3<T>& ray) const {
    ray.o = corners[0].pos;
    ray.d = corners[1].pos - corners[0].pos;
    return ray.d.Normalize();
}
