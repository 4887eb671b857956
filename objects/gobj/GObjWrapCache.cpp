#include <memory>

#include "data_structures/cell/ContCells.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "objects/gobj/GObjWrap.h"

void GObjWrap::WriteNurbsCache(PickModel<double>* model, Cell* sel, const DynamicArray<int>* /*elems*/,
                               e_ParamsType /*type*/, const Cell* /*tag*/, bool /*flag*/) {
    std::unique_ptr<PickModel<double>> handed(model);
    std::unique_ptr<Cell> picked(sel);
    auto* cache = dynamic_cast<NurbsCache<double>*>(NurbsCacheCell());
    if (!cache) {
        cache = new NurbsCache<double>;
        SetNurbsCacheCell(cache);
    }
    // A new model counts as a new read: readers comparing the counter or
    // the model take it afresh. Without one the model stays.
    if (auto* m = dynamic_cast<Nurbs<double>*>(handed.get())) {
        handed.release();
        cache->model.MoveObj(m);
        ++cache->modelRev;
    }
    if (const auto* p = dynamic_cast<const DArPntICell*>(picked.get()))
        cache->selPnt.Ini(p->Arr());
    else if (const auto* e = dynamic_cast<const DArEtpCell*>(picked.get()))
        cache->selEtp.Ini(e->Arr());
    else if (const auto* i = dynamic_cast<const DArElemICell*>(picked.get()))
        cache->selElem.Ini(i->Arr());
    cache->selRev = 1;
}
