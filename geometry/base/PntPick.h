#pragma once
// Pick of a point of a model's point table: the point index alone. It names
// no element, edge or parameter. Curve and surface control points have their
// own kinds below.

#include <cstdint>
#include <limits>

#include "view/GeomPick.h"

template <class T>
class PntPick : public GeomPick<T> {
public:
    static constexpr T kUnsetT = std::numeric_limits<T>::max();

    int32_t pnt = -1;  // index in the point table

    PntPick() = default;
    explicit PntPick(int32_t point) : pnt(point) {}

    void Copy(const GeomPick<T>& p) override { pnt = p.ItemI(); }
    GeomPick<T>* Clone() const override { return new PntPick(*this); }
    // A point has no edge parameter and no edge point.
    void SetEdgT_leg(T /*t*/) override {}
    void SetEdgPntI(int /*i*/) override {}

    bool IsElemI() const override { return false; }
    bool IsEdgI() const override { return false; }
    bool IsEdgPntI() const override { return false; }
    bool IsEdgT() const override { return false; }

    bool IsPntPick() const override { return true; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsPntPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsPntPick() && p.ItemI() == pnt; }
    bool IsEqualItemEdg(const GeomPick<T>& /*p*/) const override { return false; }
    void Log(const char* /*text*/) const override {}

    int ItemI() const override { return pnt; }
    int Ih() const override { return -1; }
    int EdgI() const override { return -1; }
    int EdgPntI() const override { return -1; }
    T EdgT() const override { return kUnsetT; }
};

// A pick of a curve's control point: the point index.
template <class T>
class PntCurPick : public PntPick<T> {
public:
    PntCurPick() = default;
    explicit PntCurPick(int32_t point) : PntPick<T>(point) {}

    GeomPick<T>* Clone() const override { return new PntCurPick(*this); }
    bool IsPntCurPick() const override { return true; }
    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsPntCurPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override {
        return p.IsPntCurPick() && p.ItemI() == this->pnt;
    }
};

// A pick of a surface's control point: the point index.
template <class T>
class PntSurPick : public PntPick<T> {
public:
    PntSurPick() = default;
    explicit PntSurPick(int32_t point) : PntPick<T>(point) {}

    GeomPick<T>* Clone() const override { return new PntSurPick(*this); }
    bool IsPntSurfPick() const override { return true; }
    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsPntSurfPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override {
        return p.IsPntSurfPick() && p.ItemI() == this->pnt;
    }
};
