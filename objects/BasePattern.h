#pragma once
// A pattern of model elements a tool can be built from: a weak link to the
// source model, the indices of its elements and a colour. The scene focus
// draws its patterns while no object is in focus.

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/Nurbs.h"
#include "view/DrawTypes.h"
#include "view/Vpt.h"

template <class T>
class BasePattern {
public:
    SSlave<Cell> source;  // the model whose elements are listed
    DynamicArray<int> elems;
    e_Col col = e_Col(0);

    BasePattern() : m_this(kThisLink, this) {}
    BasePattern(const BasePattern&) = delete;
    BasePattern& operator=(const BasePattern&) = delete;
    ~BasePattern() { m_this.ReleaseFromRef(); }

    const SMaster<BasePattern>* ThisSLC() const { return &m_this; }
    SMaster<BasePattern>* ThisSL() { return &m_this; }

    // Each listed element of a live source, in list order, in the pattern's
    // colour; indices the source lacks are skipped.
    void Draw(Vpt<T>& vpt) const {
        const auto* model = dynamic_cast<const Nurbs<T>*>(source.Get());
        if (!model)
            return;
        for (int k = 0; k < elems.Count(); ++k) {
            const int i = elems[k];
            const Element<T>* e = i >= 0 && i < model->elems.Count() ? model->elems[i] : nullptr;
            if (e)
                e->Draw(vpt, col, nullptr);
        }
    }

private:
    SMaster<BasePattern> m_this;
};
