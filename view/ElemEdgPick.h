#pragma once
// The fields and accessors of the picks on a model element (a surface
// element or a polygon face): the element, its loop, an edge of the loop, a
// point along the edge and a parameter along it.

#include <cstdint>
#include <limits>

#include "view/GeomPick.h"

// Index -1 and the largest finite T mean unset.
template <class T>
class ElemEdgPick : public GeomPick<T> {
public:
    static constexpr T kUnsetT = std::numeric_limits<T>::max();

    int32_t ItemIdx = -1;    // element index in the model
    int32_t IhIdx = -1;      // loop: 0 the outline, 1 and up the holes
    int32_t EdgIdx = -1;     // edge within the loop
    int32_t EdgPntIdx = -1;  // point along the edge
    T EdgParam = kUnsetT;    // parameter along the edge

    ElemEdgPick() = default;
    ElemEdgPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t)
        : ItemIdx(elem), IhIdx(ih), EdgIdx(edg), EdgPntIdx(edgPnt), EdgParam(t) {}

    void SetEdgT_leg(T t) override { EdgParam = t; }
    void SetEdgPntI(int i) override { EdgPntIdx = i; }
    bool IsEdgStartPntI() const override { return EdgPntIdx == 0; }
    bool IsEdgEndPntI(int count) const override { return EdgPntIdx == count - 1; }

    bool IsEqualItemEdg(const GeomPick<T>& p) const override {
        return this->IsEqualItem(p) && p.Ih() == IhIdx && p.EdgI() == EdgIdx;
    }
    void Log(const char* /*text*/) const override {}

    int ItemI() const override { return ItemIdx; }
    int Ih() const override { return IhIdx; }
    int EdgI() const override { return EdgIdx; }
    int EdgPntI() const override { return EdgPntIdx; }
    T EdgT() const override { return EdgParam; }

protected:
    // Takes the five fields through the accessors, which every pick answers,
    // so no pick is read as a kind it is not.
    void CopyElemEdg(const GeomPick<T>& p) {
        ItemIdx = p.ItemI();
        IhIdx = p.Ih();
        EdgIdx = p.EdgI();
        EdgPntIdx = p.EdgPntI();
        EdgParam = p.EdgT();
    }
};
