#pragma once
// The pick-and-zone sketcher of the profile and edge-to-railing tools: the
// user picks rails (curve segments or surface edges), each rail a profile
// zone with handles along it. The tags say what the handles edit (radius or
// angle), where they sit on the rail and which end a panel edits; the
// builds take the picked curves, or the rails as curves with per-handle
// points, radii and angles.

#include <cstdint>

#include "tools/framework/EditTool.h"
#include "tools/framework/zones/ProfileZone.h"

class Curs;
class SnapLw;

class ProfileTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "ProfileTool")
    static ProfileTool* Create() { return new ProfileTool; }

    // After "Fix" and the edit tool's five.
    enum : int { kHndMode = 6, kPlacement, kEndMode, kProfValType, kProfTagCount };
    static_assert(kPlacement == ProfileZone::kToolPlacement && kEndMode == ProfileZone::kToolEndMode,
                  "the profile zone reads the tool's placement tags by index");
    // Curve segments and surface edges.
    static constexpr uint32_t kPickMask = 0x1400;

    ProfileTool();
    explicit ProfileTool(SnapLw& snap);
    // "Placement" bound to the outside option placement; the third tag is
    // not used.
    ProfileTool(SnapLw& snap, Tag& placement, Tag& unused);
    ~ProfileTool() override;

    // The edit tool's tags while fewer than six, then "HndMode",
    // "Placement", "EndMode", "ProfValType"; nothing with more than nine.
    void AllocTags() override;
    // "ProfValType", "EndMode", "Placement", "HndMode", then "Fix" off.
    void DefaultTags() override;
    // A new "HndMode" sets how handle values show; a new "Placement" places
    // every zone's handles again; then the edit tool's refresh.
    void Refresh() override;
    // "HndMode" back to 0, then the edit tool's reset.
    void Reset() override;
    // The zone holding the pick, else a new profile zone; -1 for a pick that
    // is neither a curve segment nor a surface edge.
    int AddPickToZones(int set, const GeomPick<double>& pick, e_Bool& use, int step) override;
    uint32_t PickMask() const override { return kPickMask; }

    // The curve indices of every curve pick, ascending, each once.
    void ExportCurI(DynamicArray<int>& out) const;
    // Pick set 0's rails as curves of curs; per rail the handle positions
    // (pts), their radii and angles, and the rail's indices into pts. False
    // (nothing written) without a zone.
    bool ExportRailsLegacy(Curs& curs, VectorArray<Vec3<double>, double>& pts, DynamicArray<double>& radii,
                           DynamicArray<double>& angles, Container<DynamicArray<int>>& idx);
    // The profile pick a panel edits: in the first zone of set 0 with a
    // rail, the last with "Placement" 2 and "EndMode" 1, else the first.
    ProfileHPick* ProfileHPickP() const;
    // A panel's value for the handle value "HndMode" names, on the pick
    // ProfileHPickP gives; a value that is not finite, or no pick, changes
    // nothing (false).
    bool SetProfileValue(double v);

    int HndMode() const;

private:
    int TagIntOr(int tag, int fallback) const;
};
