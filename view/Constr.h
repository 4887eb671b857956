#pragma once
// A constraint on where the cursor may place a point: a handle carries one
// and the snap engine asks it for a constrained ray or point and for event
// picks that compete with the ordinary snaps. The UCS kinds, the legacy ray
// and their picks are the tool framework's (tools/framework/zones/ConstrPicks.h); the
// event reads the UCS of the one it holds.
//
// Results come back by value (an empty optional for none), so two
// constraints of one class never share a result slot.

#include <optional>

#include "data_structures/cell/Cell.h"
#include "foundation/CSys.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/EventPick.h"
#include "view/Ucs.h"

template <class T>
class Event;

template <class T>
class Constr : public Cell {
    CELL_DECLARE_KEYS(Cell, "Constr")
    static Cell* Create() { return nullptr; }

    Constr() : m_this(kThisLink, this) {}
    Constr(const Constr&) = delete;
    Constr& operator=(const Constr&) = delete;
    ~Constr() override { m_this.ReleaseFromRef(); }

    bool IsThisSM() const override { return true; }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    // A new constraint of the same kind and links; the caller owns it.
    virtual Constr* Clone() const = 0;
    virtual EventPick<T>* Calc_PNT_EPICK(Event<T>& /*event*/) const { return nullptr; }
    virtual EventPick<T>* Calc_RAY_EPICK(Event<T>& /*event*/) const { return nullptr; }
    virtual EventPick<T>* Calc_GRID_EPICK(Event<T>& /*event*/) const { return nullptr; }
    virtual std::optional<Vec3<T>> _CalcPoint(const BRay3<T>& /*ray*/, const CSys<T>* /*cs*/) const {
        return std::nullopt;
    }
    virtual std::optional<BRay3<T>> _CalcRay(const BRay3<T>& /*ray*/, const CSys<T>* /*cs*/) const {
        return std::nullopt;
    }
    virtual bool IsPivot() const { return false; }
    virtual bool IsUcs() const { return false; }
    virtual std::optional<Vec3<T>> Pivot() const { return std::nullopt; }
    virtual const Ucs<T>* UcsC() const { return nullptr; }

    // The ray onto the UCS plane, plane (when given) in the UCS's I and J;
    // false, nothing written, without a UCS.
    bool CalcProjectEvent(Vec3<T>& out, Vec2<T>* plane, const BRay3<T>& ray, e_PAxis view) const {
        const Ucs<T>* u = IsUcs() ? UcsC() : nullptr;
        if (!u)
            return false;
        u->ProjectEventToCSys(out, ray, view);
        if (plane) {
            const CSys<T>& cs = u->RCSysC();
            const Vec3<T> d = out - cs.O;
            *plane = Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
        }
        return true;
    }

private:
    SMaster<Cell> m_this;
};
