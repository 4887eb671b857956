/*
 * Answers edits and queries on a quad from the four corners held in its CornerFace base. Corner
 * numbers wrap modulo 4, so the neighbours of a corner are reached by adding 1 or 3. CloneDelEdg
 * leaves the quad as it is and returns a new element or null, and CalcEdgIsoNorm relies on
 * CalcIsoNorm for its direction.
 */
#include "geometry/mesh/faces/Quad.h"

#include "foundation/SurfNorm.h"
#include "geometry/mesh/faces/FaceDiv.h"
#include "geometry/mesh/FaceRemapUv.h"
#include "geometry/mesh/faces/Triangle.h"

template <class T>
ElemRemapUv<T>* Quad<T>::CalcElemRemapUv(int /*map*/) const {
    return new QuadRemapUv<T>(*this);
}

template <class T>
Element<T>* Quad<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                 MergePnts<T>* merge) const {
    int set = 0;
    for (int k = 0; k < delFlags.Count(); ++k)
        set += delFlags[k] ? 1 : 0;
    if (set == 0)
        return this->Clone(table);
    if (set > 1)
        return nullptr;
    const PntPos<T>* c = this->corners;
    auto collapses = [&](const PntPos<T>& a, const PntPos<T>& b) {
        if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
            return true;
        if (!merge || a.pnt < 0 || b.pnt < 0)
            return false;
        // Two negative representatives compare equal but must not count as one point.
        const int ma = merge->Representative(a.pnt);
        return ma >= 0 && ma == merge->Representative(b.pnt);
    };
    // The index of the set flag is not used; the corners alone pick the pair. Corner k is dropped
    // and the ring order kept, so k = 3 gives the triangle 0, 1, 2.
    for (int k = 0; k < 4; ++k)
        if (collapses(c[k], c[(k + 1) % 4]))
            // The triangle keeps the face's host polygon, material and colour.
            return new Triangle<T>(table, *this, c[(k + 1) % 4], c[(k + 2) % 4], c[(k + 3) % 4]);
    return nullptr;
}

template <class T>
bool Quad<T>::CalcIsoNorm(Vec3<T>& n, const PntTopo& topo) const {
    Vec3<T> face;
    if (!this->CalcSurfNorm(face))
        return false;
    const int b = Base::CornerOf(topo);
    const PntPos<T>* c = this->corners;
    if (!CalcSurfNormFnc(n, c[b].pos, c[(b + 1) % 4].pos, c[(b + 3) % 4].pos, 0.001))
        n = face;
    return true;
}

template <class T>
bool Quad<T>::CalcEdgIsoNorm(BRay3<T>& ray, const PntTopo& topo) const {
    // Set before the normal is known, so a false return still leaves ray.o changed.
    ray.o = this->PC(topo).CalcCp();
    return CalcIsoNorm(ray.d, topo);
}

template <class T>
bool Quad<T>::IterEdgAcw(EdgTopo& edge) const {
    // Adding 3 steps back by one modulo 4.
    edge.edge = WrapIndex((long long)edge.edge + (this->Orient() == e_CwAcw_Acw ? 1 : 3), 4);
    return true;
}

template <class T>
PntTopo Quad<T>::CalcGridPT(const EdgTopo& edge, int i, int j) const {
    static constexpr int kCorner[4] = {1, 2, 0, 3};
    // Edge e has corner e at (1, 0), e + 1 at (0, 0), e + 2 at (0, 1) and e + 3 at (1, 1). For
    // edge 1, r is 3 and (0, 0) gives d = 0, c = 1, hence kCorner[1] = 2.
    const int r = WrapIndex(4 - (long long)WrapIndex(edge.edge, 4), 4);
    int d = i, c = j;
    switch (r) {
        case 1:
            d = 1 - j;
            c = i;
            break;
        case 2:
            d = 1 - i;
            c = 1 - j;
            break;
        case 3:
            d = j;
            c = 1 - i;
            break;
        default:
            break;
    }
    PntTopo t;
    t.elem = edge.elem;
    t.loop = 0;
    t.edge = kCorner[WrapIndex(2 * d + c, 4)];
    t.pnt = 0;
    return t;
}

template <class T>
void Quad<T>::CalcPnt(Vec3<T>& out, T s, T t) const {
    const PntPos<T>* c = this->corners;
    // The weights sum to 1; s = t = 0.5 takes a quarter of each corner.
    out = c[0].pos * ((1 - s) * (1 - t)) + c[1].pos * ((1 - s) * t) + c[2].pos * (s * t) +
          c[3].pos * (s * (1 - t));
}

template <class T>
Container<Element<T>>* Quad<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                 Container<Container<BaseSeg<T>>>& cuts,
                                                 const DynamicArray<ShaEtpI>& shaEtp,
                                                 const DynamicArray<int>& divCounts) const {
    return ::CloneDivDirtyPnt(*this, table, counter, cuts, shaEtp, divCounts);
}

template class Quad<double>;
