#pragma once
// A zone of one curve segment (or surface or polygon edge) of the tool's
// scene object, picked at one of its ends: the zone never takes a second
// pick, and picking its edge again removes it.

#include "foundation/SRef.h"
#include "tools/framework/Zone.h"

class SegZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "SegZone")

    // Keeps a copy of the pick.
    SegZone(const EditTool& tool, int index, const GeomPick<double>& pick);
    ~SegZone() override;

    Zone* Clone() const override;
    // 0 (the tool deletes the zone) for a pick on the same item and edge,
    // else 1.
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    // The picked segment's control points; false when the object lacks it.
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    // The segment in colour 3; with flag 1 the zone's number beyond the
    // picked end, with flag 2 an arrow into the segment from that end.
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    const GeomPick<double>* Pick() const { return m_pick.Get(); }

private:
    SObject<GeomPick<double>> m_pick;
};
