#pragma once
// Pick on a surface element of the model, down to one of its edges.

#include <cstdint>
#include <limits>

#include "view/GeomPick.h"

// Index -1 and the largest finite T mean unset.
template <class T>
class ESurPick : public GeomPick<T> {
public:
    static constexpr T kUnsetT = std::numeric_limits<T>::max();

    int32_t ItemIdx = -1;    // element index in the model
    int32_t IhIdx = -1;      // loop: 0 the outline, 1 and up the holes
    int32_t EdgIdx = -1;     // edge within the loop
    int32_t EdgPntIdx = -1;  // point along the edge
    T EdgParam = kUnsetT;    // parameter along the edge

    ESurPick() = default;
    ESurPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t)
        : ItemIdx(elem), IhIdx(ih), EdgIdx(edg), EdgPntIdx(edgPnt), EdgParam(t) {}

    // Takes the five surface-element fields through the accessors, which
    // every pick answers, so no pick is read as a kind it is not.
    void Copy(const GeomPick<T>& p) override {
        ItemIdx = p.ItemI();
        IhIdx = p.Ih();
        EdgIdx = p.EdgI();
        EdgPntIdx = p.EdgPntI();
        EdgParam = p.EdgT();
    }
    GeomPick<T>* Clone() const override { return new ESurPick(*this); }
    void SetEdgT_leg(T t) override { EdgParam = t; }
    void SetEdgPntI(int i) override { EdgPntIdx = i; }

    bool IsElemI() const override { return true; }
    bool IsEdgI() const override { return this->IsSurfEdgI(); }
    bool IsEdgPntI() const override { return this->IsSurfEdgPntI(); }
    bool IsEdgStartPntI() const override { return EdgPntIdx == 0; }
    bool IsEdgEndPntI(int count) const override { return EdgPntIdx == count - 1; }
    bool IsEdgT() const override { return this->IsSurfEdgT(); }

    bool IsESurfPick() const override { return true; }
    bool IsSurfIh() const override { return ItemIdx != -1 && IhIdx != -1; }
    bool IsSurfEdgI() const override { return IsSurfIh() && EdgIdx != -1; }
    bool IsSurfEdgPntI() const override { return IsSurfEdgI() && EdgPntIdx != -1; }
    bool IsSurfEdgT() const override { return IsSurfEdgI() && EdgParam != kUnsetT; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsESurfPick(); }
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsESurfPick() && p.ItemI() == ItemIdx; }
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
