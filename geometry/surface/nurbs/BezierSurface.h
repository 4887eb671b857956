#pragma once
// The polynomial B-spline surface: a grid surface over a net of unweighted
// control points (row u along U, column v along V), element kind 6 of the
// model. Every control point has weight 1 and keeps its own position; the
// stored block is the rational surface's without the weights.

#include <cstdint>

#include "geometry/surface/nurbs/NetSurface.h"

template <class T>
class BezierSurface : public NetSurface<T, PntPos<T>, BezierSurface<T>> {
public:
    STAVORA_NET_SURFACE_KIND(BezierSurface, PntPos)
    using Pos = PntPos<T>;

    // Unlike the NURBS surface: weight 1 everywhere, the plain basis sums,
    // ruled surfaces dropping the segments' weights and lofts boxed by their
    // sections; NetSurface's one body over plain items does all of it.

    explicit BezierSurface(Points<T>* table = nullptr) : Net(table) {}
    BezierSurface(const BezierSurface&) = default;
    BezierSurface& operator=(const BezierSurface&) = default;
    ~BezierSurface() override = default;

    // The control point's own position; the store is not read.
    void Cp(Vec3<T>& p, const GPU& uv) const override { p = net[uv.u][uv.v].pos; }
    int Type() const override { return e_ElemType_BezierSurface; }
    uint32_t Flag() const override { return ElemFlagOfType(e_ElemType_BezierSurface); }
};

extern template class BezierSurface<double>;
