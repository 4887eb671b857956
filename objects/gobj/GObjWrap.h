#pragma once
// A wrap whose scene object answers what picks ask of the object: the wraps
// of the layers above (the snap engine's, the host's) derive from it or bind
// it to their object, so that a picked face's corners reach the user
// coordinate systems below.

#include "objects/gobj/GObj.h"
#include "objects/ObjWrap.h"
#include "view/BWrap.h"

class GObjWrap : public BWrap {
public:
    using BWrap::BWrap;
    // A wrap over obj, which must outlive it (its owner, as the snap
    // engine's own wrap): the wrap's type is obj's and the wrap becomes
    // obj's owner wrap.
    GObjWrap(BScene* scene, GObj& obj) : BWrap(scene), m_obj(&obj) { BindWrapObj(*this, &obj); }

    const GObj* WrapNObjC() const override { return m_obj; }
    GObj* WrapNObjM() override { return m_obj; }

    // The object's NURBS cache (made when there is none) takes the model (a
    // NURBS model; any other is dropped, none keeps the cached one) as a new
    // read, so that snap and focus buffers take it afresh, and the selection
    // the cell holds (points, edges or elements; a cell of another kind is
    // dropped). GObjWrapCache.cpp.
    void WriteNurbsCache(PickModel<double>* model, Cell* sel, const DynamicArray<int>* elems,
                         e_ParamsType type, const Cell* tag, bool flag) override;

    bool PickPntPos(DynamicArray<Vec3<double>>& out, const GeomPick<double>& pick) const override {
        const GObj* obj = WrapNObjC();
        if (!obj) {
            out.Reset();
            return false;
        }
        return obj->PickPntPos(out, pick);
    }

protected:
    // The snap buffer over the object's NURBS model and the focus buffer
    // for its kind (objects/gobj/GObjWrapBuffs.cpp).
    WrapSnapBuff* AllocSnapBuff() override;
    WrapFocusBuff* AllocFocusBuff() override;

private:
    GObj* m_obj = nullptr;  // not owned
};
