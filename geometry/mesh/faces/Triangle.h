#pragma once
// The three-cornered planar face of a model: a host triangle, a piece of a
// divided face or a collapsed quad. One loop of three straight edges, edge
// e from corner e to corner (e + 1) mod 3; clockwise (Orient 0). The shared
// face bodies are CornerFace's.

#include <cstdint>

#include "geometry/mesh/faces/CornerFace.h"

template <class T>
class Triangle : public CornerFace<T, 3> {
public:
    using Base = CornerFace<T, 3>;
    using Elem = Element<T>;
    using Ref = PRef<T>;

    // Corners without points.
    explicit Triangle(Points<T>* table = nullptr) : Base(table) {}
    Triangle(Points<T>& table, st_GCorePolygon* host, const Ref& a, const Ref& b, const Ref& c)
        : Base(&table, host, Refs(a, b, c).p) {}
    // Host polygon, material, sketch colour and element index from another
    // element.
    Triangle(Points<T>& table, const Elem& from, const Ref& a, const Ref& b, const Ref& c)
        : Base(&table, from, Refs(a, b, c).p) {}
    // On three points of the table.
    Triangle(Points<T>& table, st_GCorePolygon* host, const int idx[3]) : Base(table, host, idx) {}
    Triangle(const Triangle& o) = default;

    Elem* Clone(Points<T>& table) const override { return Base::CloneAs(*this, table); }
    int Type() const override { return e_ElemType_Triangle; }
    uint32_t Flag() const override { return f_Elem_Triangle; }
    uint32_t ElemSNapMask() const override { return 64; }
    // A triangle has no edge to lose: null when any flag is set, else a clone.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                      MergePnts<T>* merge) const override;
    // The replacing faces when edges are divided (FaceDiv.h), an island
    // where the face's own division does not apply.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                      Container<Container<BaseSeg<T>>>& cuts,
                                      const DynamicArray<ShaEtpI>& shaEtp,
                                      const DynamicArray<int>& divCounts) const override;
    // A TriRemapUv bound to this triangle (which must outlive it).
    ElemRemapUv<T>* CalcElemRemapUv(int map) const override;

private:
    struct Refs {
        const Ref* p[3];
        Refs(const Ref& a, const Ref& b, const Ref& c) : p{&a, &b, &c} {}
    };
};

extern template class Triangle<double>;
