#pragma once
// Pick on a curve element: the curve, one of its segments, a control point
// of that segment and a parameter along it.

#include <cstdint>
#include <limits>

#include "view/GeomPick.h"

// Index -1 and the largest finite T mean unset.
template <class T>
class CurPick : public GeomPick<T> {
public:
    static constexpr T kUnsetT = std::numeric_limits<T>::max();

    int32_t elem = -1;  // the curve's index in the model
    int32_t edge = -1;  // segment index; -1 the whole curve
    int32_t pnt = -1;   // control point within the segment
    T t = kUnsetT;      // parameter on the segment

    CurPick() = default;
    CurPick(int32_t e, int32_t s, int32_t p, T param) : elem(e), edge(s), pnt(p), t(param) {}

    void Copy(const GeomPick<T>& p) override {
        elem = p.ItemI();
        edge = p.EdgI();
        pnt = p.EdgPntI();
        t = p.EdgT();
    }
    GeomPick<T>* Clone() const override { return new CurPick(*this); }
    void SetEdgT_leg(T param) override { t = param; }
    void SetEdgPntI(int i) override { pnt = i; }

    bool IsElemI() const override { return true; }
    bool IsEdgI() const override { return edge != -1; }
    bool IsEdgPntI() const override { return pnt != -1; }
    bool IsEdgStartPntI() const override { return pnt == 0; }
    bool IsEdgEndPntI(int count) const override { return count == pnt + 1; }
    bool IsEdgT() const override { return t != kUnsetT; }

    bool IsCurPick() const override { return true; }
    bool IsCurSegI() const override { return edge != -1; }
    bool IsCurSegPntI() const override { return pnt != -1; }
    bool IsCurSegT() const override { return t != kUnsetT; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsCurPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsCurPick() && p.ItemI() == elem; }
    bool IsEqualItemEdg(const GeomPick<T>& p) const override {
        return p.IsCurPick() && p.ItemI() == elem && p.EdgI() == edge;
    }
    void Log(const char* /*text*/) const override {}

    int ItemI() const override { return elem; }
    int Ih() const override { return 0; }
    int EdgI() const override { return edge; }
    int EdgPntI() const override { return pnt; }
    T EdgT() const override { return t; }
};
