// What a wrap reads of its NURBS cache and its focus buffer's cache: the
// flat axis of its geometry and the selection flag of a wrap list.

#include "data_structures/cell/Tag.h"
#include "objects/FocusBuff.h"
#include "view/BWrap.h"

namespace {

// Flatness below this (1e-5 in single precision).
constexpr double kFlatExtent = double(1e-5f);

}  // namespace

bool BWrap::CalcGroundAxis(e_PAxis& out) {
    if ((kind == 5 || kind == 6) && IsValidGeom()) {
        const HCell* obj = WrapNObjC();
        const BTag* tag = obj && obj->TagCount() > 7 ? obj->GetTag(7) : nullptr;
        if (!tag)
            return false;
        out = e_PAxis(((tag->Int() % 8) + 8) % 8);
        return true;
    }
    ReadNurbsCacheDefer();
    NurbsCache<double>* cache = WrapNurbsCacheP(*this);
    Nurbs<double>* model = cache ? cache->model.GetM() : nullptr;
    if (!model || (model->elems.Count() == 0 && model->pnts.Count() == 0))
        return false;
    const Box3<double>& box = model->PntBoxDefer();
    for (int c = 0; c < 3; ++c)
        if (box.max[c] - box.min[c] < kFlatExtent) {
            out = e_PAxis(c);
            return true;
        }
    return false;
}

int32_t Wraps::RefreshGeomSelected(e_SelMode mode) {
    m_noneSel = 1;
    for (int i = 0; i < Count(); ++i) {
        const BWrap* w = GetC(i);
        const WrapFocusBuff* f = w ? w->FocusBuffP() : nullptr;
        if (!f || f->CellSKey() != WrapNurbsFocusBuff::kCellKey)
            continue;
        const NurbsCache<double>* c = f->DownCacheP();
        if (!c)
            continue;
        const bool any = (mode == e_SelMode_Elem && c->selElem.Arr().count > 0) ||
                         (mode == e_SelMode_Edg && c->selEtp.Arr().count > 0) ||
                         (mode == e_SelMode_Pnt && c->selPnt.Arr().count > 0);
        if (any) {
            m_noneSel = 0;
            break;
        }
    }
    return m_noneSel;
}
