/*
 * Answers what a surface pick has hit through a chain of tests, each requiring the coarser level:
 * element and loop, then edge, then point or parameter on that edge. The general edge queries
 * forward to this chain.
 */
#pragma once
// Pick on a surface element of the model, down to one of its edges.

#include "view/ElemEdgPick.h"

template <class T>
class ESurPick : public ElemEdgPick<T> {
    using B = ElemEdgPick<T>;

public:
    using B::B;
    using B::EdgIdx, B::EdgParam, B::EdgPntIdx, B::IhIdx, B::ItemIdx, B::kUnsetT;

    ESurPick() = default;

    void Copy(const GeomPick<T>& p) override { this->CopyElemEdg(p); }
    GeomPick<T>* Clone() const override { return new ESurPick(*this); }

    // Holds by kind alone, even while ItemIdx is still -1.
    bool IsElemI() const override { return true; }
    bool IsEdgI() const override { return this->IsSurfEdgI(); }
    bool IsEdgPntI() const override { return this->IsSurfEdgPntI(); }
    bool IsEdgT() const override { return this->IsSurfEdgT(); }

    bool IsESurfPick() const override { return true; }
    bool IsSurfIh() const override { return ItemIdx != -1 && IhIdx != -1; }
    bool IsSurfEdgI() const override { return IsSurfIh() && EdgIdx != -1; }
    bool IsSurfEdgPntI() const override { return IsSurfEdgI() && EdgPntIdx != -1; }
    // Independent of EdgPntIdx: a pick can carry a parameter, a point, both or neither.
    bool IsSurfEdgT() const override { return IsSurfEdgI() && EdgParam != kUnsetT; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsESurfPick(); }
    // The base's IsEqualItemEdg builds on this; two picks with unset elements compare equal.
    bool IsEqualItem(const GeomPick<T>& p) const override { return p.IsESurfPick() && p.ItemI() == ItemIdx; }
};
