#pragma once
// The constraints of the sketch tools: a plain UCS constraint (grid points),
// a pivot constraint (angle-snapped rays from a handle), a corner constraint
// (diagonal rays from a corner handle, optionally in a library shape's
// proportions), a chain constraint (where two angle-snapped legs from two
// handles meet) and the legacy fixed ray. Handles and tags are weak links: a
// constraint whose handle is gone gives nothing.

#include "data_structures/cell/Tag.h"
#include "tools/framework/zones/ConstrPicks.h"
#include "tools/framework/HndLeg.h"
#include "view/Constr.h"

class GObj;

// What the corner constraint and the sketch tools read of a shape library:
// its presets, the current one, the current shape and its extent.
class CornShapeSource {
public:
    virtual ~CornShapeSource() = default;
    virtual int PresetCount() const = 0;
    virtual int PresetIndex() const = 0;
    virtual void SetPresetIndex(int i) = 0;
    virtual bool IsPresetValid(int i) = 0;
    // The current shape's extent; false without a shape.
    virtual bool ShapeExtent(Vec3<double>& out) = 0;
    // The current preset's shape for editing; null without one.
    virtual GObj* ShapeM() { return nullptr; }
};

class UcsConstr : public Constr<double> {
    CELL_DECLARE_KEYS(Constr<double>, "UcsConstr")
    static Cell* Create() { return nullptr; }

    explicit UcsConstr(const Ucs<double>& ucs) : m_ucs(&ucs) {}
    UcsConstr* Clone() const override { return new UcsConstr(*m_ucs); }
    bool IsUcs() const override { return true; }
    const Ucs<double>* UcsC() const override { return m_ucs; }
    // The grid point of the event ray with the event's grid step.
    EventPick<double>* Calc_GRID_EPICK(Event<double>& event) const override;

protected:
    const Ucs<double>* m_ucs;
};

class PivUcsConstr : public UcsConstr {
    CELL_DECLARE_KEYS(UcsConstr, "PivUcsConstr")
    static Cell* Create() { return nullptr; }

    PivUcsConstr(const Ucs<double>& ucs, const CSys<double>* cs, const SSlave<HndLeg>& pivot)
        : UcsConstr(ucs), m_cs(cs), m_pivot(pivot) {}
    PivUcsConstr* Clone() const override { return new PivUcsConstr(*m_ucs, m_cs, m_pivot); }
    // From the pivot towards the ray's plane point, turned to the nearest
    // multiple of the angle step from cs's I.
    std::optional<BRay3<double>> _CalcRay(const BRay3<double>& ray, const CSys<double>* cs) const override;
    EventPick<double>* Calc_RAY_EPICK(Event<double>& event) const override;
    bool IsPivot() const override { return m_pivot.Get() != nullptr; }
    std::optional<Vec3<double>> Pivot() const override;

private:
    const CSys<double>* m_cs;
    SSlave<HndLeg> m_pivot;
};

class CornUcsConstr : public UcsConstr {
    CELL_DECLARE_KEYS(UcsConstr, "CornUcsConstr")
    static Cell* Create() { return nullptr; }

    CornUcsConstr(const Ucs<double>& ucs, const CSys<double>* /*cs*/, const SSlave<HndLeg>& corner,
                  const SSlave<Tag>& orient, CornShapeSource* lib)
        : UcsConstr(ucs), m_lib(lib), m_orient(orient), m_corner(corner) {}
    CornUcsConstr* Clone() const override {
        return new CornUcsConstr(*m_ucs, nullptr, m_corner, m_orient, m_lib);
    }
    // The diagonal of the quadrant the pointer is in, in the current shape's
    // proportions when the library holds a valid preset.
    std::optional<BRay3<double>> _CalcRay(const BRay3<double>& ray, const CSys<double>* cs) const override;
    bool IsPivot() const override { return m_corner.Get() != nullptr; }
    std::optional<Vec3<double>> Pivot() const override;

private:
    CornShapeSource* m_lib;
    SSlave<Tag> m_orient;
    SSlave<HndLeg> m_corner;
};

class ChainUcsConstr : public UcsConstr {
    CELL_DECLARE_KEYS(UcsConstr, "ChainUcsConstr")
    static Cell* Create() { return nullptr; }

    ChainUcsConstr(const Ucs<double>& ucs, const SSlave<HndLeg>& first, const SSlave<HndLeg>& second)
        : UcsConstr(ucs), m_first(first), m_second(second) {}
    ChainUcsConstr* Clone() const override { return new ChainUcsConstr(*m_ucs, m_first, m_second); }
    // Where the angle-snapped legs from the two handles meet; the plane
    // point when the legs are parallel or meet nowhere.
    std::optional<Vec3<double>> _CalcPoint(const BRay3<double>& ray, const CSys<double>* cs) const override;
    // The same on the UCS; no pick when the legs do not meet.
    EventPick<double>* Calc_PNT_EPICK(Event<double>& event) const override;

private:
    // The meeting point on cs; false for parallel legs or |s| <= tiny.
    bool LegsMeet(Vec3<double>& out, const Vec3<double>& p, const CSys<double>& cs, double tiny) const;

    SSlave<HndLeg> m_first;
    SSlave<HndLeg> m_second;
};

class RayConstr_leg : public Constr<double> {
    CELL_DECLARE_KEYS(Constr<double>, "RayConstr_leg")
    static Cell* Create() { return nullptr; }

    explicit RayConstr_leg(const BRay3<double>& ray) : m_ray(ray) {}
    RayConstr_leg* Clone() const override { return new RayConstr_leg(m_ray); }
    // The stored ray, reversed when the pointer lies behind its origin.
    std::optional<BRay3<double>> _CalcRay(const BRay3<double>& ray, const CSys<double>* cs) const override;

private:
    BRay3<double> m_ray;
};
