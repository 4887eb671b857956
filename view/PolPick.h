#pragma once
// Pick on a polygon face (triangle, quad or polygon island): the element,
// its loop, edge and edge point, a parameter along the edge or a position on
// the face, and two distances for ranking.
//
// Least form for the faces' snapping and picks; the snapping code completes
// it.

#include <cstdint>

#include "foundation/Vec.h"
#include "view/ElemEdgPick.h"

// A position whose x is the largest finite T is none.
template <class T>
class PolPick : public ElemEdgPick<T> {
    using B = ElemEdgPick<T>;

public:
    using B::EdgIdx, B::EdgParam, B::EdgPntIdx, B::IhIdx, B::ItemIdx, B::kUnsetT;

    Vec3<T> pos{kUnsetT, T(0), T(0)};
    T dist = kUnsetT;
    T dist2 = kUnsetT;

    using B::B;
    PolPick() = default;
    PolPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t, const Vec3<T>& p)
        : B(elem, ih, edg, edgPnt, t), pos(p) {}

    // The element fields through the accessors; the position and the
    // distances only from another polygon pick.
    void Copy(const GeomPick<T>& p) override {
        this->CopyElemEdg(p);
        const auto* o = p.IsPolPick() ? dynamic_cast<const PolPick*>(&p) : nullptr;
        pos = o ? o->pos : Vec3<T>(kUnsetT, T(0), T(0));
        dist = o ? o->dist : kUnsetT;
        dist2 = o ? o->dist2 : kUnsetT;
    }
    GeomPick<T>* Clone() const override { return new PolPick(*this); }

    bool IsElemI() const override { return ItemIdx != -1; }
    bool IsEdgI() const override { return IsPolEdgI(); }
    bool IsEdgPntI() const override { return IsPolEdgPntI(); }
    bool IsEdgT() const override { return IsPolEdgT(); }

    bool IsPolPick() const override { return true; }
    bool IsPolEdgI() const override { return ItemIdx != -1 && IhIdx != -1 && EdgIdx != -1; }
    bool IsPolEdgPntI() const override { return IsPolEdgI() && EdgPntIdx != -1; }
    bool IsPolEdgT() const override { return IsPolEdgI() && EdgParam != kUnsetT; }
    bool IsPos() const { return pos.x != kUnsetT; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsPolPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsPolPick() && p.ItemI() == ItemIdx; }
};
