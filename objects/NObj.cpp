/*
 * Collects the objects of a wrap's children into one static buffer, so a nested call overwrites
 * the list its caller is still walking.
 */
#include "objects/NObj.h"

const Container<SSlave<NObj>>& NObj::ChildrenNObjBuff(uint64_t key, bool inherited) const {
    static Container<SSlave<NObj>> s_objs;
    s_objs.Reset();
    BWrap* wrap = WrapSL().Get();
    if (!wrap)
        return s_objs;
    const Container<SSlave<BWrap>>& kids = wrap->ChildrenBuff();
    for (int i = 0; i < kids.Count(); ++i) {
        BWrap* kid = kids[i] ? kids[i]->Get() : nullptr;
        void* p = !kid ? nullptr : inherited ? kid->WrapNObjInheritedMP(key) : kid->WrapNObjMP(key);
        // The untyped pointer is cast straight to NObj, so both lookups must return an NObj
        // address.
        if (p)
            s_objs.Add(new SSlave<NObj>(*static_cast<const NObj*>(p)), 4);
    }
    return s_objs;
}
