#pragma once
// A zone of one curve segment (or surface or polygon edge) of the tool's
// scene object, picked at one of its ends: the zone never takes a second
// pick, and picking its edge again removes it.

#include "foundation/SRef.h"
#include "tools/framework/zones/Zone.h"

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
    // The control point of the picked segment at the pick's point index (the
    // picked end); false, out unchanged, when the object lacks the segment
    // or the pick names no point of it.
    bool CalcEndCp(Vec3<double>& out) const;
    // The segment in colour 3; with flag 1 the zone's number beyond the
    // picked end, with flag 2 an arrow into the segment from that end.
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    const GeomPick<double>* Pick() const { return m_pick.Get(); }

private:
    SObject<GeomPick<double>> m_pick;
};

// A segment zone with an "Offset" value and a handle on it: at a curve
// segment's or surface edge's end point, or at a polygon edge's centre.
class SegValZone : public SegZone {
    CELL_DECLARE_KEYS(SegZone, "SegValZone")

    SegValZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option);
    ~SegValZone() override;
    Zone* Clone() const override;
    void AllocTags() override;
    const HndLeg* Hnd() const { return m_hnd.Get(); }

private:
    Tag* m_option;  // not owned
    SObject<HndLeg> m_hnd;
};

// One surface edge with a ray value ("RayVal", half the edge's length at
// the start) and a ray handle out of the face across the edge.
class EdgValZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "EdgValZone")

    EdgValZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option);
    ~EdgValZone() override;
    void AllocTags() override;
    // 0 for a pick on the same edge (the zone goes), else -1.
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;
    const HndLeg* Hnd() const { return m_hnd.Get(); }

private:
    SObject<GeomPick<double>> m_pick;
    SObject<HndLeg> m_hnd;
};
