#pragma once
// The four-cornered planar face of a model: one loop of four straight edges,
// edge e from corner e to corner (e + 1) mod 4, each of two points; the
// point (edge, pnt) of a topology record is corner (edge + pnt) mod 4.
// Clockwise (Orient 0) by definition. The shared face bodies are
// CornerFace's; a quad adds bilinear points, a 2 x 2 grid view for the patch
// tools and the collapse of an edge into a triangle.

#include <cstdint>

#include "geometry/base/PRef.h"
#include "geometry/mesh/faces/CornerFace.h"

template <class T>
class Quad : public CornerFace<T, 4> {
public:
    using Base = CornerFace<T, 4>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Seg = BaseSeg<T>;

    explicit Quad(Points<T>* table = nullptr) : Base(table) {}
    // Corners take the references' points and positions; no host polygon.
    Quad(Points<T>& table, const Ref& a, const Ref& b, const Ref& c, const Ref& d)
        : Base(&table, nullptr, Refs(a, b, c, d).p) {}
    Quad(Points<T>& table, st_GCorePolygon* host, const Ref& a, const Ref& b, const Ref& c, const Ref& d)
        : Base(&table, host, Refs(a, b, c, d).p) {}
    // Host polygon, material, sketch colour and element index from another
    // element.
    Quad(Points<T>& table, const Elem& from, const Ref& a, const Ref& b, const Ref& c, const Ref& d)
        : Base(&table, from, Refs(a, b, c, d).p) {}
    // On four points of the table.
    Quad(Points<T>& table, st_GCorePolygon* host, const int idx[4]) : Base(table, host, idx) {}
    Quad(const Quad& o) = default;

    // ---- element slots

    Elem* Clone(Points<T>& table) const override { return Base::CloneAs(*this, table); }
    int Type() const override { return e_ElemType_Quad; }
    uint32_t Flag() const override { return f_Elem_Quad; }
    // Polygon faces (0x40) and quad faces (0x08).
    uint32_t ElemSNapMask() const override { return 72; }
    // A QuadRemapUv bound to this quad (which must outlive it).
    ElemRemapUv<T>* CalcElemRemapUv(int map) const override;

    // ---- surface slots

    // No flag: a clone. One flag: the first pair of neighbouring corners,
    // (0, 1), (1, 2), (2, 3), (3, 0), that coincide (same point and state)
    // or that the merge maps to one point is collapsed into a triangle of
    // the other three corners. Null for more flags or no such pair.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                      MergePnts<T>* merge) const override;
    // The replacing faces when edges are divided (FaceDiv.h), an island
    // where the face's own division does not apply.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                      Container<Container<BaseSeg<T>>>& cuts,
                                      const DynamicArray<ShaEtpI>& shaEtp,
                                      const DynamicArray<int>& divCounts) const override;
    // At corner b = (edge + pnt) mod 4: the normal of b, b + 1 and b - 1,
    // the face normal where that is degenerate; false without a face normal.
    bool CalcIsoNorm(Vec3<T>& n, const PntTopo& topo) const override;
    bool CalcEdgIsoNorm(BRay3<T>& ray, const PntTopo& topo) const override;
    // The next edge anticlockwise: edge + 1 for an anticlockwise face, else
    // edge - 1 (mod 4).
    bool IterEdgAcw(EdgTopo& edge) const override;
    Vec2<int> CalcGridCountUV(const EdgTopo& /*edge*/) const override { return Vec2<int>(2, 2); }
    // The corner at grid place (i, j) of {0, 1}^2 seen from edge.
    PntTopo CalcGridPT(const EdgTopo& edge, int i, int j) const override;

    // Bilinear point: t along edge 0 (corner 0 to 1), s from corner 0
    // towards corner 3.
    void CalcPnt(Vec3<T>& out, T s, T t) const;

private:
    struct Refs {
        const Ref* p[4];
        Refs(const Ref& a, const Ref& b, const Ref& c, const Ref& d) : p{&a, &b, &c, &d} {}
    };
};

extern template class Quad<double>;
