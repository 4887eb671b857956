/*
 * Links an object to its wrap and follows that link to find the frame the object sits in.
 */
#include "objects/ObjWrap.h"

#include "objects/gobj/GObj.h"
#include "objects/NObj.h"

int32_t WrapTypeOf(const Obj* obj) {
    if (!obj)
        return 0;
    if (obj->CellSKey() == NObj::kCellKey)
        return 6;
    return obj->IsInherited(NObj::kCellKey) ? 5 : -1;
}

void BindWrapObj(BWrap& wrap, Obj* obj) {
    wrap.kind = WrapTypeOf(obj);
    // A null obj still sets the kind, to 0, but no object's link is changed.
    if (obj)
        obj->SetWrapSL(SSlave<BWrap>(wrap));
}

CSys<double> GObj::ParentRCSys() const {
    const BWrap* wrap = WrapSL().Get();
    if (!wrap)
        return CSys<double>::Ground();
    SSlave<BWrap> parent;
    if (wrap->ParentSL(parent))
        if (const BWrap* p = parent.Get())
            return p->CalcWrapRCSysLeg();
    // Also reached when a parent link exists but its wrap is gone.
    return wrap->GetPlatfObjTopRCSys();
}
