/*
 * Implements a four-corner surface element in which edge k runs from corner k to corner (k + 1) %
 * 4. Corners carry both a point index and a position, and the geometry here is computed from the
 * positions alone, without reading the point table. The iterators suit do-while loops: they return
 * true after a step, and at the end return false with the cursor set back to where their walk
 * starts. Methods that replace or reorder the corners of an existing quad also reset its edge
 * segments, which would otherwise describe the old corners.
 */
#include "geometry/mesh/Quad.h"

#include <memory>
#include <utility>

#include "geometry/curve/LineSegment.h"
#include "geometry/surface/SurfNorm.h"

template <class T>
Quad<T>::Quad(Points<T>& table, const Ref& a, const Ref& b, const Ref& c, const Ref& d) : Base(&table) {
    const Ref* src[4] = {&a, &b, &c, &d};
    for (int k = 0; k < 4; ++k)
        corners[k].Copy(*src[k]);
    RefreshBox();
}

template <class T>
Element<T>* Quad<T>::Clone(Points<T>& table) const {
    auto* q = new Quad(*this);
    // The copy constructor brought along the source's table pointer. Corner indices stay as they
    // are, so they must mean the same points in the new table.
    q->points = &table;
    q->remapUv.ResetObj();
    return q;
}

template <class T>
Element<T>* Quad<T>::CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const {
    auto* q = new Quad(&table);
    q->points = this->points;
    for (int k = 0; k < 4; ++k)
        q->corners[k].AllocCsToWorld(corners[k], cs, mode);
    q->hostPol = this->hostPol;
    q->mat = this->mat;
    q->sketch = this->sketch;
    q->elemIndex = this->elemIndex;
    // The source's box belongs to the untransformed corners, so it is rebuilt rather than copied.
    q->RefreshBox();
    return q;
}

// Does nothing when other is not a quad. The point table pointer is left alone, so the copied
// indices are read against this quad's own table.
template <class T>
void Quad<T>::Copy(const Elem& other) {
    const auto* o = dynamic_cast<const Quad*>(&other);
    if (!o)
        return;
    this->hostPol = o->hostPol;
    this->mat = o->mat;
    this->sketch = o->sketch;
    this->elemIndex = o->elemIndex;
    this->box = o->box;
    for (int k = 0; k < 4; ++k)
        corners[k] = o->corners[k];
    this->ResetEdgSegs();
}

template <class T>
void Quad<T>::AllocNewPntNoPnt(NewPntCnt& counter) {
    for (PntPos<T>& c : corners) {
        if (c.pnt != -1)
            continue;
        // Take can yield a negative number; the corner's state then stays unchanged.
        c.pnt = counter.Take();
        if (c.pnt >= 0)
            c.state = 3;
    }
}

template <class T>
void Quad<T>::RefreshBox() {
    // Clearing set makes the first corner start a new box; otherwise the old extent would remain
    // in it.
    this->box.set = false;
    for (const PntPos<T>& c : corners)
        this->box += c.pos;
}

template <class T>
void Quad<T>::RemapPntLegacy(Remap<T>& remap) {
    for (PntPos<T>& c : corners)
        remap.RemapP_Leg(c, 4);
}

// Meets each corner once, as the start of its edge: from edge 0 it steps to 1, 2, 3, then returns
// false at 0.
template <class T>
bool Quad<T>::IterElemP(PntTopo& t) const {
    t.loop = 0;
    t.pnt = 0;
    if (t.edge >= 0 && ++t.edge < 4 && t.edge >= 1)
        return true;
    t.edge = 0;
    return false;
}

template <class T>
bool Quad<T>::IterEdgPnt(PntTopo& t) const {
    if (++t.pnt < 2 && t.pnt >= 1)
        return true;
    t.pnt = 0;
    return false;
}

template <class T>
bool Quad<T>::IterEdgPntRev(PntTopo& t) const {
    if (t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    t.pnt = 1;
    return false;
}

// Visits both ends of each edge, so a corner shared by two edges comes up twice. As (edge, pnt)
// the walk is (0,0), (0,1), (1,0) up to (3,1), then false at (0,0).
template <class T>
bool Quad<T>::IterElemEdgPnt(PntTopo& t) const {
    t.loop = 0;
    if (t.edge >= 0 && t.edge < 4 && t.pnt == 0) {
        t.pnt = 1;
        return true;
    }
    t.pnt = 0;
    if (t.edge >= 0 && ++t.edge < 4 && t.edge >= 1)
        return true;
    t.edge = 0;
    return false;
}

// The same walk backwards: start at (3,1), end after (0,0) with the cursor back at (3,1).
template <class T>
bool Quad<T>::IterElemEdgPntRev(PntTopo& t) const {
    t.loop = 0;
    if (t.edge >= 0 && t.edge < 4 && t.pnt == 1) {
        t.pnt = 0;
        return true;
    }
    if (t.edge > 0 && t.edge < 4) {
        --t.edge;
        t.pnt = 1;
        return true;
    }
    t.edge = 3;
    t.pnt = 1;
    return false;
}

template <class T>
bool Quad<T>::IterElemEdgFwd(EdgTopo& e) const {
    if (e.edge >= 0 && ++e.edge < 4 && e.edge >= 1)
        return true;
    e.edge = 0;
    return false;
}

template <class T>
bool Quad<T>::IterElemEdgRev(EdgTopo& e) const {
    if (e.edge > 0 && e.edge < 4) {
        --e.edge;
        return true;
    }
    e.edge = 3;
    return false;
}

template <class T>
BaseSeg<T>* Quad<T>::CalcEtpSeg(const EdgTopo& edge) const {
    if (!this->IsEtpValid(edge))
        return nullptr;
    // The caller owns the new segment. Edge 3 closes the outline from corner 3 to corner 0.
    return new LineSegment<T>(corners[edge.edge], corners[(edge.edge + 1) % 4]);
}

template <class T>
BaseSeg<T>* Quad<T>::CalcSEtpSeg(const SurfEtp& etp) const {
    Seg* s = CalcEtpSeg(EdgTopo{etp.elem, etp.loop, etp.edge});
    // An orient of -1 asks for no particular direction and keeps the edge's own.
    if (s && etp.orient != -1 && etp.orient != Orient())
        s->Reverse();
    return s;
}

template <class T>
bool Quad<T>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const {
    if (!this->IsEtpValid(edge))
        return false;
    const Vec3<T>& a = corners[edge.edge].pos;
    const Vec3<T>& b = corners[(edge.edge + 1) % 4].pos;
    // Values up to 2 give the start, 3 the middle, 4 and above the end. Only the origin depends on
    // this, as a straight edge has one direction.
    const T f = int(where) <= 2 ? T(0) : (int(where) >= 4 ? T(1) : T(0.5));
    ray.o = a + (b - a) * f;
    ray.d = b - a;
    return ray.d.Normalize();
}

template <class T>
bool Quad<T>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const {
    // Wraps edge numbers into 0 to 3, negative ones included: -1 becomes 3 and 5 becomes 1.
    const EdgTopo e{topo.elem, topo.loop, ((topo.edge % 4) + 4) % 4};
    if (!CalcEdgTan(ray, e, e_TanPos_Start))
        return false;
    ray.o = corners[CornerOf(topo)].pos;
    return true;
}

template <class T>
void Quad<T>::CalcCenter(Vec3<T>& pos) const {
    pos = (corners[0].pos + corners[1].pos + corners[2].pos + corners[3].pos) * T(0.25);
}

template <class T>
bool Quad<T>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const Quad*>(&other);
    if (!o || this->mat != o->mat)
        return false;
    // Corners are compared place by place with exact positions, so the same quad started at
    // another corner is not equal.
    for (int k = 0; k < 4; ++k)
        if (!corners[k].IsEqualId(o->corners[k]) || !(corners[k].pos == o->corners[k].pos))
            return false;
    return true;
}

template <class T>
Element<T>* Quad<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                 MergePnts<T>* /*merge*/) const {
    // One flagged edge drops the whole quad; it is not reduced to a triangle.
    for (int k = 0; k < delFlags.Count(); ++k)
        if (delFlags[k])
            return nullptr;
    return Clone(table);
}

template <class T>
void Quad<T>::RefreshNoPnt(Points<T>& table) {
    for (PntPos<T>& c : corners)
        table.RefreshNoPnt(c, 4);
}

// Swapping corners 1 and 3 turns 0, 1, 2, 3 into 0, 3, 2, 1: the winding reverses while corner 0
// stays first.
template <class T>
void Quad<T>::FlipNorm() {
    std::swap(corners[1], corners[3]);
    this->ResetEdgSegs();
}

// Rotates the corners by one place whatever count is passed: 0, 1, 2, 3 becomes 3, 0, 1, 2, so
// former edge 0 is now edge 1.
template <class T>
bool Quad<T>::ShiftEdg(int /*n*/) {
    PntPos<T> last = corners[3];
    for (int k = 3; k > 0; --k)
        corners[k] = corners[k - 1];
    corners[0] = last;
    this->ResetEdgSegs();
    return true;
}

// Corner 2 does not enter, so on a quad that is not flat this is the normal at corner 0.
template <class T>
bool Quad<T>::CalcSurfNorm(Vec3<T>& n) const {
    return CalcSurfNormFnc(n, corners[0].pos, corners[1].pos, corners[3].pos, 0.001);
}

template <class T>
bool Quad<T>::CalcSurfRayI(BRay3<T>& ray) const {
    ray.o = corners[0].pos;
    ray.d = corners[1].pos - corners[0].pos;
    return ray.d.Normalize();
}

// Bilinear blend: t runs from corner 0 to corner 1, s from corner 0 to corner 3. At s = 1, t = 0
// only corner 3 has weight; at s = t = 0.5 each corner weighs 0.25, which gives the point of
// CalcCenter.
template <class T>
void Quad<T>::CalcPnt(Vec3<T>& out, T s, T t) const {
    out = corners[0].pos * ((1 - s) * (1 - t)) + corners[1].pos * ((1 - s) * t) + corners[2].pos * (s * t) +
          corners[3].pos * (s * (1 - t));
}

template class Quad<double>;
