#pragma once
// Point references: a control point or mesh corner that names a point of the
// model's point table by index, with the state of that point in the edit
// under way and the interval of its UV entries. Every integer field starts at
// -1 (the UV interval at "none", start -1 with count 0).

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Vec.h"

template <class T>
class PRef {
public:
    int32_t state = -1;  // what the current edit must do with the table point
    int32_t pnt = -1;    // index in the point table; -1: no point yet
    Interval uv;         // UV entries of this corner

    virtual ~PRef() = default;

    // Names table point k; kinds that cache a position also take v.
    virtual void ChangeCpPnt(const Vec3<T>& /*v*/, int k) { pnt = k; }

    int PntI() const { return pnt; }
    int State() const { return state; }
    const Interval& UvI() const { return uv; }
};

// Homogeneous control point (x w, y w, z w, w); zero by default.
template <class T>
class PntPw4 : public PRef<T> {
public:
    Vec4<T> pw;

    // The position goes in with the present weight.
    void ChangeCpPnt(const Vec3<T>& v, int k) override {
        this->pnt = k;
        pw = Vec4<T>(v.x * pw.w, v.y * pw.w, v.z * pw.w, pw.w);
    }

    T Weight() const { return pw.w; }
};
