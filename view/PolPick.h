#pragma once
// Pick on a polygon face (triangle, quad or polygon island): the element,
// its loop, edge and edge point, a parameter along the edge or a position on
// the face, and two distances for ranking.
//
// Least form for the faces' snapping and picks; the snapping code completes
// it.

#include <cstdint>
#include <limits>

#include "foundation/Vec.h"
#include "view/GeomPick.h"

// Index -1 and the largest finite T mean unset; a position whose x is the
// largest finite T is none.
template <class T>
class PolPick : public GeomPick<T> {
public:
    static constexpr T kUnsetT = std::numeric_limits<T>::max();

    int32_t ItemIdx = -1;    // element index in the model
    int32_t IhIdx = -1;      // loop: 0 the outline, 1 and up the holes
    int32_t EdgIdx = -1;     // edge within the loop
    int32_t EdgPntIdx = -1;  // point along the edge
    T EdgParam = kUnsetT;    // parameter along the edge
    Vec3<T> pos{kUnsetT, T(0), T(0)};
    T dist = kUnsetT;
    T dist2 = kUnsetT;

    PolPick() = default;
    PolPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t)
        : ItemIdx(elem), IhIdx(ih), EdgIdx(edg), EdgPntIdx(edgPnt), EdgParam(t) {}
    PolPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t, const Vec3<T>& p)
        : ItemIdx(elem), IhIdx(ih), EdgIdx(edg), EdgPntIdx(edgPnt), EdgParam(t), pos(p) {}

    // The five element fields through the accessors; the position and the
    // distances only from another polygon pick.
    void Copy(const GeomPick<T>& p) override {
        ItemIdx = p.ItemI();
        IhIdx = p.Ih();
        EdgIdx = p.EdgI();
        EdgPntIdx = p.EdgPntI();
        EdgParam = p.EdgT();
        const auto* o = p.IsPolPick() ? dynamic_cast<const PolPick*>(&p) : nullptr;
        pos = o ? o->pos : Vec3<T>(kUnsetT, T(0), T(0));
        dist = o ? o->dist : kUnsetT;
        dist2 = o ? o->dist2 : kUnsetT;
    }
    GeomPick<T>* Clone() const override { return new PolPick(*this); }
    void SetEdgT_leg(T t) override { EdgParam = t; }
    void SetEdgPntI(int i) override { EdgPntIdx = i; }

    bool IsElemI() const override { return ItemIdx != -1; }
    bool IsEdgI() const override { return IsPolEdgI(); }
    bool IsEdgPntI() const override { return IsPolEdgPntI(); }
    bool IsEdgStartPntI() const override { return EdgPntIdx == 0; }
    bool IsEdgEndPntI(int count) const override { return EdgPntIdx == count - 1; }
    bool IsEdgT() const override { return IsPolEdgT(); }

    bool IsPolPick() const override { return true; }
    bool IsPolEdgI() const override { return ItemIdx != -1 && IhIdx != -1 && EdgIdx != -1; }
    bool IsPolEdgPntI() const override { return IsPolEdgI() && EdgPntIdx != -1; }
    bool IsPolEdgT() const override { return IsPolEdgI() && EdgParam != kUnsetT; }
    bool IsPos() const { return pos.x != kUnsetT; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsPolPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsPolPick() && p.ItemI() == ItemIdx; }
    bool IsEqualItemEdg(const GeomPick<T>& p) const override {
        return IsEqualItem(p) && p.Ih() == IhIdx && p.EdgI() == EdgIdx;
    }
    void Log(const char* /*text*/) const override {}

    int ItemI() const override { return ItemIdx; }
    int Ih() const override { return IhIdx; }
    int EdgI() const override { return EdgIdx; }
    int EdgPntI() const override { return EdgPntIdx; }
    T EdgT() const override { return EdgParam; }
};
