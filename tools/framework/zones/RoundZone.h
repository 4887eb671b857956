#pragma once
// The zone of the rounding tool: one corner given by two picks, with a
// value handle for the round's radius and, on two curves, a ray handle per
// curve measuring the setback along it. Dragging a ray handle sets the
// radius from the setback and the corner's angle (a fillet's tangent
// length, a chamfer's chord); a blend keeps its radius.

#include <utility>

#include "data_structures/cell/EnumCells.h"
#include "foundation/SRef.h"
#include "tools/framework/RayHnd.h"
#include "tools/framework/zones/Zone.h"

class GObj;
class RoundZone;

// Items of the round mode (ec_RoundMode): the fillet's arc, the chamfer's
// line, the blend curve.
inline constexpr int kRoundFillet = 0;
inline constexpr int kRoundChamfer = 1;
inline constexpr int kRoundBlend = 2;

// Handle modes: ray handles on two curves, a corner point of a curve, a
// surface edge.
enum e_FilletHndMode : int { e_FilletHnd_Rays = 0, e_FilletHnd_Corner = 1, e_FilletHnd_SurfEdg = 2 };

// A ray handle at a picked curve segment end: out of the segment along its
// tangent (reversed at a start). Its drag also sets the zone's radius.
class RoundRayHnd : public RayHnd {
public:
    RoundRayHnd(RoundZone& zone, const GeomPick<double>& pick, const ec_RoundMode& mode, const GObj& obj,
                Tag& value, Tag& option);
    void MoveHnd_leg(const BEvent& event) override;

private:
    const ec_RoundMode* m_mode;  // not owned
    RoundZone* m_zone;           // not owned
};

class RoundZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "RoundZone")
    enum : int { kRadius = 0, kRay0Dist = 1, kRay1Dist = 2 };

    RoundZone(EditTool& tool, int index, const ec_RoundMode& mode, e_FilletHndMode hndMode,
              const GeomPick<double>& first, const GeomPick<double>& second, Tag& valueOption,
              Tag& rayOption);
    ~RoundZone() override;

    void AllocTags() override;
    // "Ray1Dist", "Ray0Dist", "Radius" to 0.
    void DefaultTags() override;
    // 0 for a pick on the item and edge of either stored pick, else -1.
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // (handle mode, the corner's angle in radians; the largest double for
    // ray handles).
    std::pair<e_FilletHndMode, double> CalcThreshAngle() const;

    e_FilletHndMode HndMode() const { return m_hndMode; }
    const GeomPick<double>& First() const { return *m_first.Get(); }
    const GeomPick<double>& Second() const { return *m_second.Get(); }
    const HndLeg* ValueHnd() const { return m_value.Get(); }
    const HndLeg* RayHndAt(int i) const { return i == 0 ? m_ray0.Get() : m_ray1.Get(); }
    HndLeg* RayHndAtM(int i) { return i == 0 ? m_ray0.GetM() : m_ray1.GetM(); }
    HndLeg* ValueHndM() { return m_value.GetM(); }

private:
    e_FilletHndMode m_hndMode;
    SObject<GeomPick<double>> m_first;
    SObject<GeomPick<double>> m_second;
    SObject<HndLeg> m_ray0;
    SObject<HndLeg> m_ray1;
    SObject<HndLeg> m_value;
};
