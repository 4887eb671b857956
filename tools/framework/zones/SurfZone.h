#pragma once
// A zone of connected surfaces (or faces): every pick must touch one the
// zone holds. It may own a value handle at the centre of its first pick,
// which the tool's panels and drags set ("Value").

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "tools/framework/zones/Zone.h"

class SurfZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "SurfZone")

    SurfZone(const EditTool& tool, int index, const GeomPick<double>& pick);
    // With a handle on "Value" and the option, unless the option's "Type"
    // is -1. The zone owns the handle but does not list it.
    SurfZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option);
    ~SurfZone() override;

    void AllocTags() override;
    // An empty zone takes any pick, else one connected to a stored pick;
    // -1 otherwise.
    int AddPick(const GeomPick<double>& pick) override;
    // The first stored pick of the same item goes (the last takes its
    // place); 0 when the zone is empty, else the count with the handle moved
    // to the first pick's centre; -1 when none matches.
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    // The picked surfaces' control points; false without a scene object.
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // When some pick of this zone touches some of other's, other's picks move
    // here (other is emptied); true then.
    bool AddZone(SurfZone& other);
    void ExportSurfI(DynamicArray<int>& out) const;
    int PickCount() const { return m_picks.Count(); }
    const HndLeg* Hnd() const { return m_hnd.Get(); }

private:
    bool IsConnected(const GeomPick<double>& a, const GeomPick<double>& b) const;
    // The centre of the surface or face a pick names; the origin when there
    // is none.
    Vec3<double> CalcCenter(const GeomPick<double>& pick) const;

    Container<GeomPick<double>> m_picks;
    SObject<HndLeg> m_hnd;
};
