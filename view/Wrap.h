#pragma once
// The interface of an object wrap: what snap candidates and buffers reach a
// scene object through. A wrap is a cell with its own link, so that picks
// hold weak links to it; its snap NURBS model and top system come from the
// wrap kinds above (BWrap, the host's LwWrap).

#include "data_structures/cell/Cell.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "view/GeomPick.h"
#include "view/PickModel.h"

// A scene's selection mode: what its selection holds.
enum e_SelMode : int32_t {
    e_SelMode_None = -1,
    e_SelMode_Elem = 1,
    e_SelMode_Edg = 2,
    e_SelMode_Pnt = 3,
};

// The kind of parameter cells a tool step hands an object with its model;
// none yet beyond the value that stands for none.
enum e_ParamsType : int32_t {
    e_ParamsType_None = -1,
};

template <class T>
class Wrap : public Cell {
public:
    Wrap() : m_this(kThisLink, this) {}
    Wrap(const Wrap&) = delete;
    Wrap& operator=(const Wrap&) = delete;
    // Weak links to the wrap read null from here on.
    ~Wrap() override { m_this.ReleaseFromRef(); }

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }
    // A weak link to this wrap, on the cell's own link.
    SSlave<Wrap> WrapSL() const { return SSlave<Wrap>(*this); }

    virtual void DirtyPlatfData() {}
    // Hands the object a new model and selection (either may be null) with
    // the elements, parameter kind and tag of a tool step; the wrap owns
    // model and sel from the call on. This base keeps nothing of them.
    virtual void WriteNurbsCache(PickModel<T>* model, Cell* sel, const DynamicArray<int>* /*elems*/,
                                 e_ParamsType /*type*/, const Cell* /*tag*/, bool /*flag*/) {
        delete sel;
        delete model;
    }
    // A tool step's parameter cell for the object's cache; nothing here.
    virtual void WriteParamCacheCmd(e_ParamsType /*type*/, const Cell* /*cell*/, e_SelMode /*mode*/,
                                    bool /*flag*/) {}
    // The object's top system; its origin is the object's pivot.
    virtual CSys<T> GetPlatfObjTopRCSys() const { return CSys<T>(); }
    // The wrap's snap NURBS model; an empty link while it has none.
    virtual SSlave<PickModel<T>> SnapNurbsDefer() { return SSlave<PickModel<T>>(); }
    // The positions of a pick's point on the wrapped object (a whole face:
    // its outline's corners), out emptied first; false when the wrap has no
    // object to ask (the object model answers, objects/gobj/GObjWrap.h).
    virtual bool PickPntPos(DynamicArray<Vec3<T>>& out, const GeomPick<T>& /*pick*/) const {
        out.Reset();
        return false;
    }

private:
    SMaster<Cell> m_this;
};
