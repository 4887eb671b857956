#pragma once
// The base of the pick-and-zone tools: the user clicks, drags a box or a
// lasso over geometry, and the picks are gathered into zones that the tool
// then rebuilds, offsets, rounds or converts. It works on a NURBS model or
// on one scene object.
//
// Least: the links, the gesture state (pick marker, changed count, event
// link), the five forwarding tags and the mouse protocol's bookkeeping. The
// zones and their handles, the picks of the snap evaluation, the selection
// buttons and the message cells come with the rest of the tool framework;
// until then a gesture finds no picks and changes nothing, and the zone
// groups stay empty.

#include <cstdint>

#include "foundation/SRef.h"
#include "geometry/mesh/Nurbs.h"
#include "objects/GObj.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"
#include "view/Event.h"

class EditTool : public BTool {
    CELL_DECLARE_KEYS(BTool, "EditTool")

    // Gesture operations of the pick marker.
    static constexpr int32_t kPickNone = -1;
    static constexpr int32_t kPickUndecided = 0;
    static constexpr int32_t kPickAdd = 1;
    static constexpr int32_t kPickRemove = 3;
    static constexpr int32_t kPickEdit = 4;
    // Tags behind "Fix", forwarding to global options.
    enum : int { kTagAngleThresh = 1, kTagEditAllSketch, kTagShowZone, kTagShowHnd, kTagShowHndVal };

    // No zone group.
    EditTool();
    // Over a model: one zone group.
    explicit EditTool(Nurbs<double>& model);
    ~EditTool() override;

    // "Fix" on an empty list, then the five forwarding tags while at most
    // five tags exist.
    void AllocTags() override;
    // Points each forwarding tag at the option set's tag of the same name;
    // tags the set lacks stay unbound (an unbound tag counts as not set).
    void ConnectExTagsOpt(HCell& opt);

    // Empties every zone group, then the gizmo cage.
    void Reset() override;
    bool IsPhased() const override { return m_zoneGroups > 0; }
    // Every handle of every zone; none while zones are empty.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const override;
    int MouseHover(BEvent& event, BScene& scene) override;
    // 6: gesture started (value handles first, then picks).
    int MouseDown(BEvent& event, BScene& scene) override;
    // 8: a drag step of the gesture.
    int MouseMove(BEvent& event, BScene& scene) override;
    // Ends the gesture: marker -1, event link released.
    int MouseUp(BEvent& event, BScene& scene) override;
    // The pending-operation marker at the event's snapped position, then
    // the base drawing; "ShowHnd" and "ShowHndVal", when bound, set flags 1
    // and 2.
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;

    // Select all: picks every element of the tool's pick kind.
    virtual void ProcessingAll();
    virtual uint32_t PickMask() const { return 0; }
    virtual uint32_t PickMaskCtrl() const { return 0; }
    virtual bool EditZoneMode() const { return false; }

    // Gathers the picks under the event and hands them to the zones.
    void ProcessingMouse(BEvent& event);

    const Nurbs<double>* Model() const { return m_model.Get(); }
    int32_t PickMarker() const { return m_pickMarker; }
    int32_t ChangedCount() const { return m_changed; }
    const BEvent* EventLink() const { return m_event.Get(); }
    int ZoneGroupCount() const { return m_zoneGroups; }
    // The marker text: " ?", " +", " -" (doubled with the constraint key);
    // null for other markers.
    static const char* MarkerText(int32_t marker, bool constraint);

private:
    // The value of a bound forwarding tag; -1 when unbound.
    int BoundInt(int tag) const;

    SSlave<Nurbs<double>> m_model;
    SSlave<GObj> m_obj;
    int32_t m_zoneGroups = 0;
    int32_t m_pickMarker = kPickNone;
    int32_t m_changed = 0;
    SSlave<BEvent> m_event;
    // Not read yet: the tool framework's issue brings their users.
    [[maybe_unused]] uint32_t m_sketchMask = 0;
    [[maybe_unused]] int32_t m_colorOrdinal = 0;
};
