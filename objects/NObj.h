#pragma once
// A scene object of the host's own kinds (not built over an element set),
// reached through its owner wrap (Obj::WrapSL): its flags say what it
// carries, and its wrap's children give its child objects.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "objects/Obj.h"
#include "view/BWrap.h"

class DArElemICell;
class DArEtpCell;
class DArPntICell;
template <class T>
class Nurbs;

// What a scene object carries, a bit each.
enum f_NObjFlag : int32_t {
    f_NObj_None = 0,
    // Stair parameter sets: the edit tools offer the stair parameter buttons.
    f_NObj_StairParams = 1,
};

class NObj : public Obj {
    CELL_DECLARE_KEYS(Obj, "NObj")
    // Built by the host binding for a scene object, never by name.
    static Cell* Create() { return nullptr; }

    int32_t flags = f_NObj_None;

    const char* ChoiceName() const override { return CellName(); }

    // The object's NURBS model and its point, edge and element selections,
    // which the clipboard reads; null for an object that keeps none (the
    // host's objects keep none).
    virtual const Nurbs<double>* NurbsC() const { return nullptr; }
    virtual const DArPntICell* SelPntC() const { return nullptr; }
    virtual const DArEtpCell* SelEtpC() const { return nullptr; }
    virtual const DArElemICell* SelElemC() const { return nullptr; }

    // The objects of the wrap's children that answer key (WrapNObjMP, or
    // WrapNObjInheritedMP with inherited; a wrap answers with its NObj),
    // children without one skipped. One buffer of the process, refilled by
    // every call: valid until the next call, host thread only. Empty
    // without a live wrap.
    const Container<SSlave<NObj>>& ChildrenNObjBuff(uint64_t key, bool inherited) const;
};
