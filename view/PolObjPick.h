#pragma once
// Pick on a polygon of a volume object: the polygon pick and the object
// whose polygon was hit.

#include <cstdint>

#include "view/PolPick.h"

template <class T>
class PolObjPick : public PolPick<T> {
public:
    int32_t obj = -1;  // the volume object, -1 unset

    PolObjPick() = default;
    PolObjPick(int32_t object, int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t)
        : PolPick<T>(elem, ih, edg, edgPnt, t), obj(object) {}

    // The polygon fields as a polygon pick copies them; the object only from
    // another object pick (-1 otherwise).
    void Copy(const GeomPick<T>& p) override {
        PolPick<T>::Copy(p);
        const auto* o = p.IsPolObjPick() ? dynamic_cast<const PolObjPick*>(&p) : nullptr;
        obj = o ? o->obj : -1;
    }
    GeomPick<T>* Clone() const override { return new PolObjPick(*this); }

    bool IsPolObjPick() const override { return true; }
    // The opposite sense of every other kind: two object picks are never of
    // one type, an object pick and a plain polygon pick are.
    bool IsEqualType(const GeomPick<T>& p) const override { return !p.IsPolObjPick(); }
};
