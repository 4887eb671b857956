#pragma once
// One unit of picked geometry inside an edit tool: a set of edges, a chain of
// segments, a corner. The tool keeps its zones in groups (one per wrap, or a
// single group for a model or object tool) and asks them whether a pick is
// theirs before it adds or removes it. A zone may carry value handles that
// set a parameter of its own; the zone kinds own the handles and list weak
// links to them here.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "view/GeomPick.h"
#include "view/Vpt.h"

class BEvent;
class EditTool;
class GObj;
template <class T>
class Nurbs;

// Zone drawing: 1 the zone's index number, 2 its direction arrow.
using f_DrawZoneFlag = uint32_t;

// What a zone says of a pick (CalcPickUsability).
enum e_ZoneUse : int {
    e_ZoneUse_Own = 0,      // the pick belongs to this zone
    e_ZoneUse_Blocked = 1,  // the pick is blocked
    e_ZoneUse_Other = 2,    // unrelated
    e_ZoneUse_OwnStop = 3,  // belongs, stop looking
};

// A three-way answer a zone may leave for the tool's add (-1 unset).
enum e_Bool : int { e_Bool_Unset = -1, e_Bool_False = 0, e_Bool_True = 1 };

class Zone : public HCell {
    CELL_DECLARE_KEYS(HCell, "Zone")
    // Zones are made with their tool: the registry names the kinds but builds none.
    static Cell* Create() { return nullptr; }

    Zone(const EditTool& tool, int index) : m_index(index), m_tool(&tool) {}
    ~Zone() override;

    // A new zone owned by the caller; null for a kind that cannot copy.
    virtual Zone* Clone() const { return nullptr; }
    // Index of the new entry; -1 when refused.
    virtual int AddPick(const GeomPick<double>& /*pick*/) { return -1; }
    // -1 when the pick is not here; else the entries left (0: the tool
    // deletes the empty zone).
    virtual int RemPick(const GeomPick<double>& pick) = 0;
    virtual void Invert() {}
    virtual void Connect() {}
    virtual void Grow() {}
    virtual void Shrink() {}
    // Every live handle's value, through its limits.
    virtual void SetValues(double v);
    virtual int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const = 0;
    virtual int CalcSketchColor() const { return -1; }
    // True when picks were exported.
    virtual bool ExportPicks(Container<GeomPick<double>>& /*out*/) const { return true; }
    virtual bool ExportCP(VectorArray<Vec3<double>, double>& out) const = 0;
    virtual bool IsSel() const { return false; }
    virtual void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const = 0;

    // DownHnd on every live handle: a value drag starts.
    void DownZone();
    // Every live handle's value + d, through its limits (0 for a handle
    // whose value tag is gone).
    void AddValues(double d);
    // True when some handle changed.
    bool AdjustValue(const BEvent& event);
    // Some live handle has a value that is not 0 (NaN counts as not 0).
    bool IsTouched() const;
    // The box of the exported control points; false when there are none.
    bool CalcBox(Box3<double>& box) const;
    // The exported control points in the view's coordinates, added to box:
    // in an axis view ((p - O) . I, (p - O) . J) of the view's system, in a
    // 3D view the same of the point's picture on the view plane seen from
    // the camera (points not before the camera left out). False for views
    // that are neither, and when no point went in.
    bool CalcVptBox(Box2<double>& box, const Vpt<double>& vpt) const;

    int Index() const { return m_index; }
    const EditTool& Tool() const { return *m_tool; }
    int HndCount() const { return m_hnds.Count(); }
    HndLeg* HndM(int i) const { return m_hnds[i]->Get(); }
    // Appends a weak link to a handle the zone kind owns.
    void AddHnd(const HndLeg& hnd, int growth);
    // The tool's model is live.
    bool IsNurbs() const;
    // The tool's scene object; null without one.
    const GObj* GObjC() const;
    // The model the zone's picks name: the tool's model. Null without one
    // (the wraps' snap models come with the object wraps).
    const Nurbs<double>* SnapNurbsC() const;
    // The model the topology operations walk: the same model until the
    // wraps' scene objects give theirs.
    const Nurbs<double>* NObjNurbsC() const { return SnapNurbsC(); }

    // For each pick of the interval, the zone of the group that owns it: the
    // first answer 0 records that zone, a 1 before any 0 blocks the pick, a 3
    // ends the search keeping what was recorded. Picks ending with a recorded
    // 0 or with a 3 are counted and get their entry; the others keep -1.
    static int CalcPicksZoneI(DynamicArray<int>& zoneOfPick, const Container<GeomPick<double>>& picks,
                              const Interval& range, const Container<Zone>& zones);

private:
    int32_t m_index;
    const EditTool* m_tool;  // not owned; outlives its zones
    Container<SSlave<HndLeg>> m_hnds;
};
