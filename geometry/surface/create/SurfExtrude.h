#pragma once
// Extrusion of a planar face along its normal: a moved copy of the face (the
// top), one ruled side per boundary edge and, when kept, the face itself (the
// base), each turned so that its normal points out of the solid. The kinds
// say where the base and top control points go.

#include "foundation/Container.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/Surface.h"

// The record of an edit that makes surfaces from one source surface.
template <class T, class S>
class EditSur {
public:
    Container<S> Result;     // made surfaces, owned until handed over
    const S* Src = nullptr;  // the face being edited; not owned

    EditSur() = default;
    EditSur(const EditSur&) = delete;
    EditSur& operator=(const EditSur&) = delete;
};

template <class T, class S>
class ExtrudeSur : public EditSur<T, S> {
public:
    virtual ~ExtrudeSur() = default;

    // Where a control point p of the base goes, n the face normal.
    virtual Vec3<T> CalcBaseOffset(const Vec3<T>& n, const Vec3<T>& p) const = 0;
    // Where a control point p of the top goes.
    virtual Vec3<T> CalcExtrOffset(const Vec3<T>& n, const Vec3<T>& p) const = 0;
    // Not 0 when the base moves.
    virtual T Offset() const = 0;
    // Signed extrusion distance along the normal.
    virtual T ExtrVal() const = 0;

    // Fills Result with the top, the sides in edge order over the loops and,
    // with keepBase, the base. Only faces of straight or flat kinds extrude;
    // a normal that cannot be found leaves the top on the base. A moved base
    // (Offset not 0) lies on new points, like the top.
    void Alloc(Points<T>& table, NewPntCnt& cnt, bool keepBase);
};

// Extrusion by a constant distance; the base stays.
template <class T, class S>
class ConstExtrudeSur : public ExtrudeSur<T, S> {
public:
    T Dist = T(0);

    explicit ConstExtrudeSur(T dist = T(0)) : Dist(dist) {}

    Vec3<T> CalcBaseOffset(const Vec3<T>& /*n*/, const Vec3<T>& p) const override { return p; }
    Vec3<T> CalcExtrOffset(const Vec3<T>& n, const Vec3<T>& p) const override { return p + n * Dist; }
    T Offset() const override { return T(0); }
    T ExtrVal() const override { return Dist; }
};

extern template class ExtrudeSur<double, Surface<double>>;
extern template class ConstExtrudeSur<double, Surface<double>>;
