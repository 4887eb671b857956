#pragma once
// The per-object buffers a wrap owns: the snap buffer (a world copy of the
// object's snap model, rebuilt when the object's data change) and the focus
// buffer (the object's systems, and for NURBS objects a copy of its cache,
// frozen at the mouse-down that began the focus). The kinds that hold a model
// are built in the object layer (objects/SnapBuff.h, objects/FocusBuff.h).

#include "data_structures/cell/Cell.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "view/Event.h"
#include "view/EventPick.h"
#include "view/PickModel.h"
#include "view/SnapMask.h"
#include "view/Vpt.h"

class BWrap;
template <class T>
class Nurbs;
template <class T>
class NurbsCache;

class WrapSnapBuff {
public:
    explicit WrapSnapBuff(BWrap& wrap) : m_wrap(&wrap) {}
    WrapSnapBuff(const WrapSnapBuff&) = delete;
    WrapSnapBuff& operator=(const WrapSnapBuff&) = delete;
    virtual ~WrapSnapBuff() = default;

    // The polygons at a picked point or edge; none in the base.
    virtual void CalcPntIncidPolys(DynamicArray<int>& /*out*/, const GeomEventPick<double>& /*pick*/) {}
    virtual void CalcEdgIncidPolys(DynamicArray<int>& /*out*/, const GeomEventPick<double>& /*pick*/) {}
    // Whether a snap model exists.
    virtual bool IsSnapNurbs() const { return false; }
    virtual void DrawSnapStat(Vpt<double>& /*vpt*/) {}
    virtual void DrawPick(Vpt<double>& /*vpt*/, const GeomPick<double>& /*pick*/) {}
    // Files the model's candidates for the event into its snap lists.
    virtual void SnapGeom(Event<double>& /*event*/, f_SnapMask /*mask*/) {}
    // The snap model brought up to date; an empty link without one.
    virtual SSlave<PickModel<double>> NurbsDeferSL() { return SSlave<PickModel<double>>(); }

    BWrap& WrapM() const { return *m_wrap; }

private:
    BWrap* m_wrap;  // not owned
};

class WrapFocusBuff : public Cell {
    CELL_DECLARE_KEYS(Cell, "WrapFocusBuff")

    // Takes the wrap's object and top systems as they are now.
    explicit WrapFocusBuff(BWrap& wrap);
    WrapFocusBuff(const WrapFocusBuff&) = delete;
    WrapFocusBuff& operator=(const WrapFocusBuff&) = delete;
    ~WrapFocusBuff() override = default;

    virtual bool IsDownCache() const { return false; }
    virtual bool IsDownNurbs() const { return false; }
    virtual const NurbsCache<double>* DownCacheP() const { return nullptr; }
    virtual const Nurbs<double>* DownNurbsP() const { return nullptr; }
    virtual void DrawDownStat(Vpt<double>& /*vpt*/) const {}

    BWrap& WrapM() const { return *m_wrap; }
    const CSys<double>& ObjCSys() const { return *m_objCs; }
    const CSys<double>& TopCSys() const { return *m_topCs; }

private:
    BWrap* m_wrap;  // not owned
    SObject<CSys<double>> m_objCs;
    SObject<CSys<double>> m_topCs;
};
