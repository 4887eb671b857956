/*
 * Keeps a face as one flat corner array cut into loops by intervals, and builds the element
 * interface on that. CornerIndex turns a loop and a cyclic corner number into a flat index for the
 * edge, tangent and drawing methods. The Iter methods step a topology record and rewind it when
 * they return false, so the same record can start the next walk. CopyPol, ImportRead, FlipNorm and
 * ShiftEdg replace or reorder corners and then call ResetEdgSegs. Import stores loops and corners
 * only once the whole block has been read and checked.
 */
#include "geometry/mesh/faces/PolygonIsland.h"

#include <algorithm>
#include <memory>

#include "foundation/PlaneGeom.h"
#include "foundation/SurfNorm.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/CornerRecord.h"
#include "geometry/mesh/FlatRemapUv.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "view/PolPick.h"
#include "view/Vpt.h"

// ---- making and copying

template <class T>
PolygonIsland<T>::PolygonIsland(Points<T>& table, st_GCorePolygon* host,
                                const Container<Container<PRef<T>>>& src, int orientation)
    : Base(&table) {
    this->hostPol = host;
    orient = orientation;
    for (const Container<PRef<T>>* loop : src) {
        const int n = loop ? loop->Count() : 0;
        // The interval is taken before the corners are added, so its start is the count so far:
        // loops of 4 and 3 corners give (0, 4) and (4, 3). A null loop stays as an empty one, so
        // later loops keep their numbers.
        loops.Add(Interval(corners.Count(), n), loops.Count() + 1);
        for (int k = 0; k < n; ++k)
            corners.AddEmptyM(corners.Count() + 1).Copy(*(*loop)[k]);
    }
    RefreshBox();
}

template <class T>
PolygonIsland<T>::PolygonIsland(Points<T>& table, st_GCorePolygon* host, const Container<BaseCurve<T>>& src,
                                int orientation)
    : Base(&table) {
    this->hostPol = host;
    orient = orientation;
    for (const BaseCurve<T>* cur : src) {
        // Only the first control point of each segment is kept, as the next segment supplies the
        // end. Segments may be skipped, so the count is known, and the interval added, only after
        // the corners.
        const int first = corners.Count();
        for (int j = 0; cur && j < cur->SegCount(); ++j)
            if (const BaseSeg<T>* seg = cur->SegAt(j); seg && seg->Count() > 0)
                corners.AddEmptyM(corners.Count() + 1).Copy(seg->PC(0));
        loops.Add(Interval(first, corners.Count() - first), loops.Count() + 1);
    }
    RefreshBox();
}

template <class T>
PolygonIsland<T>::PolygonIsland(const PolygonIsland& o) : Base(o) {
    CopyPol(o);
}

template <class T>
void PolygonIsland<T>::CopyPol(const PolygonIsland& o) {
    if (&o == this)
        return;
    orient = o.orient;
    loops = o.loops;
    corners = o.corners;
    this->ResetEdgSegs();
}

template <class T>
void PolygonIsland<T>::ExportPnt(DynamicArray<int>& out) const {
    for (const PntPos<T>& c : corners)
        out.Add(c.pnt, out.Count() + 1);
}

template <class T>
int PolygonIsland<T>::CornerIndex(int loop, long long k) const {
    if (loop < 0 || loop >= loops.Count() || loops[loop].count <= 0)
        return -1;
    // With loops (0, 4) and (4, 3), loop 1 and k = 3 give 4 + 0 = 4, and k = -1 gives 4 + 2 = 6. k
    // is a long long so that edge + pnt can be summed without int overflow.
    return loops[loop].start + WrapIndex(k, loops[loop].count);
}

template <class T>
PntPos<T>& PolygonIsland<T>::Blank() {
    // Per thread: a caller may write through PM of a loop the island lacks.
    thread_local PntPos<T> blank;
    // Cleared on every call, so a value written through an earlier reference does not linger. All
    // blank references of a thread are the same object.
    blank = PntPos<T>();
    return blank;
}

template <class T>
bool PolygonIsland<T>::IsTiling(const DynamicArray<Interval>& ls, int cornerCount) {
    // Summed in 64 bits, since counts read from a block could overflow an int. (0, 4), (4, 3)
    // tiles 7 corners; (0, 4), (5, 2) fails at the second start.
    long long next = 0;
    for (const Interval& l : ls) {
        if (l.start != next || l.count < 0)
            return false;
        next += l.count;
    }
    return next == cornerCount;
}

template <class T>
void PolygonIsland<T>::AllocNewPntNoPnt(NewPntCnt& counter) {
    for (PntPos<T>& c : corners)
        counter.TakeFor(c);
}

template <class T>
Element<T>* PolygonIsland<T>::Clone(Points<T>& table) const {
    auto* c = new PolygonIsland(&table);
    c->Copy(*this);
    return c;
}

template <class T>
Element<T>* PolygonIsland<T>::CloneCsToWorld(Points<T>& /*table*/, const CSys<T>& cs, e_CloneP mode) const {
    // On this island's own table, as the model's transformed copies expect.
    auto* f = new PolygonIsland(this->points);
    // Copied first for the header, the loops and the array size; each corner is then rebuilt from
    // this island's own corner, not from the copy.
    f->Copy(*this);
    for (int k = 0; k < corners.Count(); ++k)
        f->corners[k].AllocCsToWorld(corners[k], cs, mode);
    return f;
}

template <class T>
void PolygonIsland<T>::Copy(const Elem& other) {
    const auto* o = dynamic_cast<const PolygonIsland*>(&other);
    if (!o || o == this)
        return;
    this->CopyHeader(*o);
    CopyPol(*o);
}

template <class T>
void PolygonIsland<T>::RefreshBox() {
    this->box.set = false;
    if (loops.Count() > 0 && loops[0].count > 2) {
        for (int k = 0; k < loops[0].count; ++k)
            this->box += corners[loops[0].start + k].pos;
    } else {
        // Without an outline of three corners the box is inverted, min above max, so it holds no
        // point, yet it is still marked as set.
        const T big = std::numeric_limits<T>::max();
        this->box.min = Vec3<T>(big, big, big);
        this->box.max = Vec3<T>(-big, -big, -big);
    }
    this->box.set = true;
}

template <class T>
void PolygonIsland<T>::RemapPntLegacy(Remap<T>& remap) {
    for (PntPos<T>& c : corners)
        remap.RemapP_Leg(c, corners.Count());
}

// ---- walks

template <class T>
bool PolygonIsland<T>::IterElemP(PntTopo& t) const {
    t.pnt = 0;
    if (t.loop >= 0 && t.loop < loops.Count()) {
        if (t.edge >= 0 && ++t.edge < loops[t.loop].count)
            return true;
        t.edge = 0;
        while (++t.loop < loops.Count())
            if (loops[t.loop].count > 0)
                return true;
    }
    t.loop = 0;
    t.edge = 0;
    return false;
}

template <class T>
bool PolygonIsland<T>::IterEdgPnt(PntTopo& t) const {
    if (t.pnt == 0) {
        t.pnt = 1;
        return true;
    }
    t.pnt = 0;
    return false;
}

template <class T>
bool PolygonIsland<T>::IterEdgPntRev(PntTopo& t) const {
    if (t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    t.pnt = 1;
    return false;
}

// Visits both ends of each edge, so every corner comes up twice: loops of 4 and 3 edges give 14
// stops. IterElemP moves on to the next edge and sets pnt back to 0.
template <class T>
bool PolygonIsland<T>::IterElemEdgPnt(PntTopo& t) const {
    if (t.loop >= 0 && t.loop < loops.Count() && t.edge >= 0 && t.edge < loops[t.loop].count && t.pnt == 0) {
        t.pnt = 1;
        return true;
    }
    return IterElemP(t);
}

template <class T>
bool PolygonIsland<T>::IterElemEdgPntRev(PntTopo& t) const {
    const bool inside = t.loop >= 0 && t.loop < loops.Count() && t.edge >= 0 && t.edge < loops[t.loop].count;
    if (inside && t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    t.pnt = 1;
    if (inside) {
        if (--t.edge >= 0)
            return true;
        while (--t.loop >= 0)
            if (loops[t.loop].count > 0) {
                t.edge = loops[t.loop].count - 1;
                return true;
            }
    }
    // Rewound to the last edge of the last loop with pnt 1, where a backward walk starts. The max
    // calls give loop 0, edge 0 when there are no loops.
    t.loop = std::max(loops.Count() - 1, 0);
    t.edge = std::max(EdgCount(t.loop) - 1, 0);
    return false;
}

template <class T>
bool PolygonIsland<T>::IterElemEdgFwd(EdgTopo& e) const {
    if (e.loop >= 0 && e.loop < loops.Count()) {
        if (e.edge >= 0 && ++e.edge < loops[e.loop].count)
            return true;
        e.edge = 0;
        while (++e.loop < loops.Count())
            if (loops[e.loop].count > 0)
                return true;
    }
    e.loop = 0;
    e.edge = 0;
    return false;
}

template <class T>
bool PolygonIsland<T>::IterElemEdgRev(EdgTopo& e) const {
    if (e.loop >= 0 && e.loop < loops.Count() && e.edge < loops[e.loop].count) {
        if (--e.edge >= 0)
            return true;
        while (--e.loop >= 0)
            if (loops[e.loop].count > 0) {
                e.edge = loops[e.loop].count - 1;
                return true;
            }
    }
    e.loop = std::max(loops.Count() - 1, 0);
    e.edge = std::max(EdgCount(e.loop) - 1, 0);
    return false;
}

template <class T>
bool PolygonIsland<T>::IterIhEdgFwd(EdgTopo& e) const {
    if (e.edge >= 0 && ++e.edge < EdgCount(e.loop))
        return true;
    e.edge = 0;
    return false;
}

template <class T>
bool PolygonIsland<T>::IterIhEdgRev(EdgTopo& e) const {
    const int n = EdgCount(e.loop);
    if (e.edge > 0 && e.edge < n) {
        --e.edge;
        return true;
    }
    // Reached from edge 0 and from an edge number out of range alike; both go to the loop's last
    // edge.
    e.edge = std::max(n - 1, 0);
    return false;
}

// ---- corners, edges, picks, comparison

template <class T>
const PRef<T>& PolygonIsland<T>::PC(const PntTopo& t) const {
    const int k = CornerIndex(t.loop, (long long)t.edge + t.pnt);
    return k < 0 ? Blank() : corners[k];
}

template <class T>
PRef<T>& PolygonIsland<T>::PM(const PntTopo& t) {
    const int k = CornerIndex(t.loop, (long long)t.edge + t.pnt);
    return k < 0 ? Blank() : corners[k];
}

template <class T>
void PolygonIsland<T>::CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const {
    PC(topo).CalcCp(pos);
}

template <class T>
BaseSeg<T>* PolygonIsland<T>::CalcEtpSeg(const EdgTopo& edge) const {
    if (!this->IsEtpValid(edge))
        return nullptr;
    // The + 1LL wraps, so the last edge runs back to the loop's first corner. The caller owns the
    // segment.
    return new LineSegment<T>(corners[CornerIndex(edge.loop, edge.edge)],
                              corners[CornerIndex(edge.loop, edge.edge + 1LL)]);
}

template <class T>
BaseSeg<T>* PolygonIsland<T>::CalcSEtpSeg(const SurfEtp& etp) const {
    Seg* s = CalcEtpSeg(EdgTopo{etp.elem, etp.loop, etp.edge});
    // A record whose orientation differs from the island's gets the segment run the other way; s
    // is null for an edge the island lacks.
    if (s && etp.orient != orient)
        s->Reverse();
    return s;
}

template <class T>
BaseSeg<T>* PolygonIsland<T>::CalcEtpSeg(const GeomPick<T>& pick) const {
    return CalcEtpSeg(EdgTopo{pick.ItemI(), pick.Ih(), pick.EdgI()});
}

template <class T>
bool PolygonIsland<T>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const {
    if (!this->IsEtpValid(edge) || int(where) < 0 || int(where) > 6)
        return false;
    ray.AlocEdgeTan(corners[CornerIndex(edge.loop, edge.edge)].pos,
                    corners[CornerIndex(edge.loop, edge.edge + 1LL)].pos, where);
    return !(ray.d == Vec3<T>());
}

template <class T>
bool PolygonIsland<T>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const {
    const int k = CornerIndex(topo.loop, (long long)topo.edge + topo.pnt);
    if (k < 0)
        return false;
    ray.o = corners[k].pos;
    ray.d = corners[CornerIndex(topo.loop, (long long)topo.edge + topo.pnt + 1)].pos - ray.o;
    ray.d.Normalize();
    return true;
}

template <class T>
ElemRemapUv<T>* PolygonIsland<T>::CalcElemRemapUv(int map) const {
    return new FlatRemapUv<T>(*this, map);
}

template <class T>
GeomPick<T>* PolygonIsland<T>::CalcElemPick(int elemIndex) const {
    return new PolPick<T>(elemIndex, -1, -1, -1, PolPick<T>::kUnsetT);
}

template <class T>
GeomPick<T>* PolygonIsland<T>::CalcElemEdgPick(const EdgTopo& edge) const {
    return new PolPick<T>(edge.elem, edge.loop, edge.edge, 0, PolPick<T>::kUnsetT);
}

template <class T>
bool PolygonIsland<T>::IsEqual(const Elem& other) const {
    // Corners are compared place by place, so the same face started at another corner is not
    // equal. The orientation is not compared.
    const auto* o = dynamic_cast<const PolygonIsland*>(&other);
    if (!o || this->mat != o->mat || loops.Count() != o->loops.Count() ||
        corners.Count() != o->corners.Count())
        return false;
    for (int k = 0; k < loops.Count(); ++k)
        if (!(loops[k] == o->loops[k]))
            return false;
    for (int k = 0; k < corners.Count(); ++k)
        if (!corners[k].IsEqual(o->corners[k]))
            return false;
    return true;
}

// ---- stored form

template <class T>
bool PolygonIsland<T>::Import(MemBlockR& r, double version) {
    // Read aside: a refused block leaves the island as it was.
    const int32_t oldMat = this->mat, oldSketch = this->sketch;
    // ImportRead stores its own fields only after the last check; material and sketch may already
    // be written by the base reading and are put back here.
    if (!ImportRead(r, version)) {
        this->mat = oldMat;
        this->sketch = oldSketch;
        return false;
    }
    return true;
}

template <class T>
bool PolygonIsland<T>::ImportRead(MemBlockR& r, double version) {
    if (!Elem::Import(r, version))
        return false;
    // Older versions hold no orientation, so it stays -1, unset.
    int32_t ori = -1;
    if (version >= kIslandOrientVersion && !r.ReadNext(ori))
        return false;
    int32_t nLoops = 0;
    // Counts are checked against the bytes left before anything is sized.
    if (!r.ReadNext(nLoops) || nLoops < 0 || uint64_t(nLoops) > r.GetRestSize() / 8)
        return false;
    DynamicArray<Interval> ls;
    for (int k = 0; k < nLoops; ++k) {
        Interval l;
        if (!l.Import(r, version))
            return false;
        ls.Add(l, nLoops);
    }
    int32_t nCorners = 0;
    if (!r.ReadNext(nCorners) || nCorners < 0 || uint64_t(nCorners) > r.GetRestSize() / 12)
        return false;
    // Loops that do not tile the corners would address corners not there.
    if (!IsTiling(ls, nCorners))
        return false;
    ObjectArray<PntPos<T>> cs;
    cs.ReAllocMem(nCorners);
    // Each corner is checked against the point table, so the table has to be filled before the
    // island is read.
    for (int k = 0; k < nCorners; ++k)
        if (!ReadCornerRecord(r, this->points, cs.AddEmptyM(nCorners)))
            return false;
    orient = ori;
    loops = ls;
    corners = cs;
    this->ResetEdgSegs();
    RefreshBox();
    return true;
}

template <class T>
bool PolygonIsland<T>::Export(MemBlockW& w) const {
    if (!Elem::Export(w))
        return false;
    // ImportRead expects this order: orientation, loop count, intervals, corner count, corner
    // records. The orientation is always written, so the block has to be read with a version of at
    // least kIslandOrientVersion.
    const int32_t o = orient, nl = loops.Count(), nc = corners.Count();
    if (!w.WriteNextRaw(&o, sizeof(o)) || !w.WriteNextRaw(&nl, sizeof(nl)))
        return false;
    for (const Interval& l : loops)
        if (!l.Export(w))
            return false;
    if (!w.WriteNextRaw(&nc, sizeof(nc)))
        return false;
    for (const PntPos<T>& c : corners)
        if (!WriteCornerRecord(w, c))
            return false;
    return true;
}

// ---- drawing

template <class T>
void PolygonIsland<T>::Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const {
    // The loop below draws before it steps, so an empty outline is stepped over first; with no
    // corners at all nothing is drawn.
    EdgTopo e{0, 0, 0};
    if (loops.Count() == 0 || EdgCount(0) == 0)
        if (!IterElemEdgFwd(e))
            return;
    do {
        Vec3<T> a = corners[CornerIndex(e.loop, e.edge)].pos,
                b = corners[CornerIndex(e.loop, e.edge + 1LL)].pos;
        if (cs) {
            cs->CalcPntIjkToWorld(a, corners[CornerIndex(e.loop, e.edge)].pos);
            cs->CalcPntIjkToWorld(b, corners[CornerIndex(e.loop, e.edge + 1LL)].pos);
        }
        vpt.DRAW_LINE(a, b, col);
    } while (IterElemEdgFwd(e));
}

template <class T>
void PolygonIsland<T>::DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                               const CSys<T>* cs) const {
    if (!this->IsEtpValid(edge))
        return;
    this->DrawEdgLine(vpt, corners[CornerIndex(edge.loop, edge.edge)].pos,
                      corners[CornerIndex(edge.loop, edge.edge + 1LL)].pos, col, label, cs);
}

// ---- surface slots

template <class T>
void PolygonIsland<T>::RefreshNoPnt(Points<T>& table) {
    for (PntPos<T>& c : corners)
        table.RefreshNoPnt(c, corners.Count());
}

template <class T>
void PolygonIsland<T>::FlipNorm() {
    for (int l = 0; l < loops.Count(); ++l) {
        PntPos<T>* first = corners.begin() + loops[l].start;
        PntPos<T>* last = first + loops[l].count;
        // The outline keeps its first corner; holes turn whole.
        std::reverse(l == 0 && loops[l].count > 0 ? first + 1 : first, last);
    }
    this->ResetEdgSegs();
}

template <class T>
bool PolygonIsland<T>::ShiftEdg(int loop) {
    if (loop >= 0 && loop < loops.Count() && loops[loop].count > 1) {
        PntPos<T>* first = corners.begin() + loops[loop].start;
        // Corners 0 1 2 3 become 3 0 1 2, so the closing edge becomes edge 0 and the others go up
        // by one. True is returned even when nothing was moved.
        std::rotate(first, first + loops[loop].count - 1, first + loops[loop].count);
    }
    this->ResetEdgSegs();
    return true;
}

template <class T>
bool PolygonIsland<T>::CalcSurfNorm(Vec3<T>& n) const {
    if (loops.Count() == 0 || loops[0].count <= 2)
        return false;
    const int s = loops[0].start, c = loops[0].count;
    return CalcSurfNormFnc(n, corners[s].pos, corners[s + 1].pos, corners[s + c - 1].pos, 0.001);
}

template <class T>
bool PolygonIsland<T>::CalcSurfRayI(BRay3<T>& ray) const {
    if (loops.Count() == 0 || loops[0].count < 2)
        return false;
    const int s = loops[0].start;
    ray.o = corners[s].pos;
    ray.d = corners[s + 1].pos - ray.o;
    return ray.d.Normalize();
}

template <class T>
bool PolygonIsland<T>::IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const {
    // poly2d must cover the corners of all loops, as the slices below are cut by flat index; a
    // shorter one would be read past its end.
    if (loops.Count() == 0 || poly2d.Count() < corners.Count())
        return false;
    DynamicArray<Vec2<T>> slice;
    for (int l = 0; l < loops.Count(); ++l) {
        slice.Reset();
        for (int k = 0; k < loops[l].count; ++k)
            slice.Add(poly2d.pnts[loops[l].start + k], loops[l].count);
        const e_InOutEdge in = IsPntInPolygonFnc(p, slice, double(tol));
        if (in != (l == 0 ? e_InOutEdge_In : e_InOutEdge_Out))
            return false;
    }
    return true;
}

template class PolygonIsland<double>;
