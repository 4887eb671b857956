#pragma once
// Handles shown in the viewports and dragged by the user. Hnd is the base
// (enabled flag, number, constraint, event pick); HndLeg is the handle every
// tool uses, with its position, its value (HVal: a value tag and a ValType
// option tag) and the hit tests that decide which handle a mouse-down grabs.
// Tools, zones and chain points own handles; others keep weak links through
// the handle's own link.

#include <cstdint>
#include <limits>

#include "data_structures/cell/Tag.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/Constr.h"
#include "view/EventPick.h"
#include "view/Ucs.h"
#include "view/Vpt.h"

class BEvent;
template <class T>
class Tool;

// How a viewport sees a plane (Vpt::CalcAlignment): 0 edge-on, 1 along the
// normal, 2 otherwise.
using e_Alignment = int;

template <class T>
class Hnd {
public:
    // A disabled handle is neither drawn nor hit.
    bool enabled = true;
    // Among handles under the pointer the highest number wins; the host's
    // handle query reports it plus 1.
    int32_t number = 0;
    SObject<Constr<T>> constr;
    // The event pick the handle was snapped to.
    SSlave<EventPick<T>> gePick;

    Hnd() = default;
    explicit Hnd(int32_t n) : number(n) {}
    // A copy takes the flag and number; the constraint is cloned.
    Hnd(const Hnd& o) : enabled(o.enabled), number(o.number), gePick(o.gePick) {
        if (const Constr<T>* c = o.constr.Get())
            constr.MoveObj(c->Clone());
    }
    Hnd& operator=(const Hnd& o) {
        enabled = o.enabled;
        number = o.number;
        return *this;
    }
    virtual ~Hnd() {
        gePick.ReleaseFromRef();
        constr.ResetObj();
    }

    virtual void Reset() {
        enabled = true;
        number = 0;
        constr.ResetObj();
        gePick.ReleaseFromRef();
    }
    virtual void Refresh() {}
    virtual bool IsUcsHnd() const { return false; }
    virtual Vec3<T> Pos() const = 0;
    virtual const BUcs* WorkUcs() const { return nullptr; }
    const Constr<T>* ConstrC() const { return constr.Get(); }
    Constr<T>* ConstrM() { return constr.GetM(); }
    const SSlave<EventPick<T>>& GEPickSLC() const { return gePick; }
    // A UCS handle: its work UCS's K; else the normal of a live event pick;
    // else zero.
    virtual Vec3<T> CalcNorm() const {
        if (IsUcsHnd()) {
            const BUcs* u = WorkUcs();
            return u ? u->RCSysC().K : Vec3<T>();
        }
        if (const EventPick<T>* p = gePick.Get())
            return p->second;
        return Vec3<T>();
    }
    virtual bool IsDisabledVpt(e_Alignment /*a*/) const { return !enabled; }
    // Grip-only handles are grabbed only within the grip distance, never by
    // the nearest-handle rule.
    virtual bool IsGripONLY(e_Alignment /*a*/) const { return true; }
    virtual bool IsDepthHnd() const { return false; }
    virtual bool IsOriginHnd() const { return false; }
    virtual int GetCsHndType() const { return 0; }
    virtual bool IsRayHnd() const { return false; }
    virtual bool IsRadAngHnd() const { return false; }
    virtual bool IsPivot() const { return false; }
    virtual bool CanBePivot() const { return false; }
    virtual bool CanBeMoveByPivot() const { return false; }
};

// The value of a handle: a value tag (a double, distance or angle cell) and
// a ValType option tag ("Type": 0 weight, 1 distance, 2 angle; "Adjust": 0
// always, 1 with the adjust key; "Range": 1 not negative, 2 not positive, 3
// between the minimum and maximum). Without tags it does nothing.
class HVal {
public:
    SSlave<Tag> valTag;
    double down = 0;
    SSlave<Tag> optTag;
    double minVal = std::numeric_limits<double>::lowest();
    double maxVal = std::numeric_limits<double>::max();

    HVal() = default;
    HVal(Tag* value, Tag* option);
    HVal(const HVal& o)
        : valTag(o.valTag), down(o.down), optTag(o.optTag), minVal(o.minVal), maxVal(o.maxVal) {}
    HVal& operator=(const HVal& o);
    ~HVal() {
        valTag.ReleaseFromRef();
        optTag.ReleaseFromRef();
    }

    // The value tag's double; false without a live tag holding one.
    bool Value(double& out) const;
    // Tag i of the option set; -1 without a live option tag.
    int OptInt(int i) const;
    void MouseDown();
    void CalcMinMax(double& lo, double& hi) const;
    // Clamped (to the maximum, then the minimum) when a range applies.
    double CalcLimitedVal(double v) const;
    void SetValLimitDirt(double v);
    bool IsValAdjust(int key) const;
    // The value from the down value and the drag since the mouse-down, by
    // kind, rounded and limited; true when it changed.
    bool AdjustValue(const BEvent& event);
};

class HndLeg : public Hnd<double> {
public:
    using V3 = Vec3<double>;

    V3 pos;
    V3 downPos;
    // A hidden handle is neither drawn nor shows its value.
    bool hidden = false;
    HVal val;

    HndLeg() : m_this(kThisLink, this) {}
    explicit HndLeg(const V3& p) : pos(p), downPos(p), m_this(kThisLink, this) {}
    HndLeg(const V3& p, int32_t n) : Hnd<double>(n), pos(p), downPos(p), m_this(kThisLink, this) {}
    HndLeg(const V3& p, Tag& value, Tag& option)
        : pos(p), downPos(p), val(&value, &option), m_this(kThisLink, this) {}
    HndLeg(Tag& value, Tag& option) : val(&value, &option), m_this(kThisLink, this) {}
    HndLeg(const V3& p, int32_t n, Tag& value)
        : Hnd<double>(n), pos(p), downPos(p), val(&value, nullptr), m_this(kThisLink, this) {}
    // A copy gets its own link: weak links to the source never follow it.
    HndLeg(const HndLeg& o)
        : Hnd<double>(o),
          pos(o.pos),
          downPos(o.downPos),
          hidden(o.hidden),
          val(o.val),
          m_this(kThisLink, this) {}
    HndLeg& operator=(const HndLeg& o) {
        Hnd<double>::operator=(o);
        pos = o.pos;
        downPos = o.downPos;
        hidden = o.hidden;
        val = o.val;
        return *this;
    }
    ~HndLeg() override { m_this.ReleaseFromRef(); }

    SMaster<HndLeg>* ThisSL() { return &m_this; }
    const SMaster<HndLeg>* ThisSLC() const { return &m_this; }

    void Reset() override {
        Hnd<double>::Reset();
        hidden = false;
    }
    V3 Pos() const override { return pos; }

    // A point (brush 3, colour 3); false when hidden or disabled.
    virtual bool Draw(Vpt<double>& vpt);
    // Keeps the position and the value at the mouse-down.
    virtual void DownHnd();
    // To the snapped cursor: in an axis view only the two in-plane
    // coordinates, in a 3D view all three.
    virtual void MoveHnd_leg(const BEvent& event);
    virtual bool AdjustValue(const BEvent& event) { return val.AdjustValue(event); }
    // The value beside the handle, by kind.
    void DrawValue(Vpt<double>& vpt) const;

    // The handle of tool under the cursor (grip test), or else the nearest
    // that is not grip-only, with the viewport's alignment to the UCS.
    static SSlave<HndLeg> CalcSnapHnd(const Tool<double>& tool, const BEvent& event, const BUcs& ucs);
    // Within the grip size of the cursor: the highest number, the first on a
    // tie.
    static SSlave<HndLeg> CalcSnapToHnd(const Tool<double>& tool, const BEvent& event, e_Alignment a);
    // The nearest handle that is not grip-only (no distance limit).
    static SSlave<HndLeg> CalcSnapToNearest(const Tool<double>& tool, const BEvent& event, e_Alignment a,
                                            const BUcs& ucs);

private:
    SMaster<HndLeg> m_this;
};

// The parameter t of the line point on the plane, out that point; the lowest
// double (out untouched) for a line parallel to the plane.
double intersectLinePlaneNorm(Vec3<double>& out, const Vec3<double>& o, const Vec3<double>& d,
                              const Vec3<double>& p, const Vec3<double>& n);
