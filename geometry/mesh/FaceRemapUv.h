#pragma once
// UV remap records of triangles and quads: the UV of a point on the face
// from its corners' UVs (CornerFace::CalcInterpPntUv). A record holds its
// face (not owned), which must outlive it.

#include "geometry/base/ElemRemapUv.h"
#include "geometry/mesh/faces/CornerFace.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

template <class T, int N>
class CornerFaceRemapUv : public ElemRemapUv<T> {
public:
    const CornerFace<T, N>* face = nullptr;

    // uvMapI = the maps of the face's first corner (reference, then point).
    explicit CornerFaceRemapUv(const CornerFace<T, N>& f) : face(&f) { f.CalcElemUvMapI(this->uvMapI); }

    PntUv<T> CalcPntUv(const Vec3<T>& pos, int map) const override {
        return face ? face->CalcInterpPntUv(pos, map) : PntUv<T>();
    }
};

template <class T>
class TriRemapUv : public CornerFaceRemapUv<T, 3> {
public:
    explicit TriRemapUv(const Triangle<T>& t) : CornerFaceRemapUv<T, 3>(t) {}
};

template <class T>
class QuadRemapUv : public CornerFaceRemapUv<T, 4> {
public:
    explicit QuadRemapUv(const Quad<T>& q) : CornerFaceRemapUv<T, 4>(q) {}
};

// Built once in FaceRemapUv.cpp.
extern template class CornerFaceRemapUv<double, 3>;
extern template class CornerFaceRemapUv<double, 4>;
extern template class TriRemapUv<double>;
extern template class QuadRemapUv<double>;
