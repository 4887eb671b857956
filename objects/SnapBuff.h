#pragma once
// The snap buffer of a wrap: a world copy of the object's NURBS model, taken
// from the focus buffer's frozen cache while a focus holds one, else from the
// object's cache (NURBS objects) or made from the base object, and rebuilt
// only when the stamp it was made from changes or its source went.

#include <cstdint>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "objects/FocusBuff.h"
#include "view/BWrap.h"
#include "view/WrapBuffs.h"

class NurbsSnapBuff : public WrapSnapBuff {
public:
    explicit NurbsSnapBuff(BWrap& wrap) : WrapSnapBuff(wrap) {}

    // A model exists and passed its check.
    bool IsSnapNurbs() const override { return !m_model.IsNull() && m_valid; }
    // The model's edges as dots.
    void DrawSnapStat(Vpt<double>& vpt) override;
    void SnapGeom(Event<double>& event, f_SnapMask mask) override;
    // Refreshes, then links the model (empty without one or when it failed
    // its check).
    SSlave<PickModel<double>> NurbsDeferSL() override;

    // Brings the model up to date; true when it was rebuilt.
    bool RefreshSnapNurbs();
    const Nurbs<double>* SnapModel() const { return m_model.Get(); }
    int32_t Stamp() const { return m_stamp; }

    // Near kinds a mask asks for: perpendicular feet (0x400000) on every
    // edge and polygon kind, tangents (0x800000) and the near mode 0x2000000
    // on the edge kinds.
    static uint32_t NearFlags(f_SnapMask mask);

private:
    // Keeps model, a world copy of src (null: made for the buffer itself).
    void Take(Nurbs<double>* model, const Nurbs<double>* src);
    // The model was copied from src, which still lives.
    bool IsFrom(const Nurbs<double>* src) const {
        return src && m_src.Get() == static_cast<const PickModel<double>*>(src);
    }

    SObject<Nurbs<double>> m_model;
    // What the model was copied from: its faces and surfaces stay on its
    // point table, so a source that went or changed means a new copy.
    SSlave<PickModel<double>> m_src;
    int32_t m_stamp = 0;
    bool m_valid = false;
};
