#pragma once
// The base of the pick-and-zone tools: the user clicks, drags a box or a
// lasso over geometry, and the picks are gathered into zones that the tool
// then rebuilds, offsets, rounds or converts. It works on a NURBS model or
// on one scene object (the snap engine's, or one given by IniExSceneObj).
//
// A gesture either adds picks to zones or removes them: the first picks
// decide (add when some are new, else remove) and the decision holds for the
// whole drag. Box and lasso drags rebuild the zones from the state at the
// mouse-down at every move, so shrinking the area undoes picks. Value
// handles of the zones come first at a mouse-down; with the adjust key every
// zone's values are dragged at once.
//
// The object wraps are not here yet: a tool over wraps (one zone group per
// wrap, their snap models picked by the snap buffers) comes with them, and
// until then the selection buttons' connect, grow and shrink work on the
// tool's model.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "objects/gobj/GObj.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"
#include "tools/framework/zones/Zone.h"
#include "view/Event.h"

class NObj;
class Wraps;

class EditTool : public BTool {
    CELL_DECLARE_KEYS(BTool, "EditTool")

    // Gesture operations of the pick marker.
    static constexpr int32_t kPickNone = -1;
    static constexpr int32_t kPickUndecided = 0;
    static constexpr int32_t kPickAdd = 1;
    static constexpr int32_t kPickAddToo = 2;
    static constexpr int32_t kPickRemove = 3;
    static constexpr int32_t kPickEdit = 4;
    // Tags behind "Fix", forwarding to global options.
    enum : int { kTagAngleThresh = 1, kTagEditAllSketch, kTagShowZone, kTagShowHnd, kTagShowHndVal };

    using ZoneGroup = Container<Zone>;

    // No zone group.
    EditTool();
    // Over a model: one zone group.
    explicit EditTool(Nurbs<double>& model);
    // Over a scene object (the snap engine's): one zone group.
    explicit EditTool(GObj& obj);
    ~EditTool() override;

    // The object link to obj, and one more zone group.
    void IniExSceneObj(GObj& obj);

    // "Fix" on an empty list, then the five forwarding tags while at most
    // five tags exist.
    void AllocTags() override;
    // Points each forwarding tag at the option set's tag of the same name;
    // tags the set lacks stay unbound (an unbound tag counts as not set).
    void ConnectExTagsOpt(HCell& opt);
    // Unbind "ShowZone" and "EditAllSketch": the tag leaves the outside
    // tag's dependants and drops its forward link.
    void ReleaseShowZone() { ReleaseExTag(kTagShowZone); }
    // Binds a forwarding tag (kTagAngleThresh to kTagShowHndVal) to an
    // outside option tag and registers it among that tag's dependants, so a
    // change there reaches the tool; an earlier binding is undone first.
    void BindExTag(int tag, Tag& option);
    void SetEditAllSketch(Tag& option) { BindExTag(kTagEditAllSketch, option); }
    void SetShowZone(Tag& option) { BindExTag(kTagShowZone, option); }
    void SetShowHnd(Tag& option) { BindExTag(kTagShowHnd, option); }
    void SetShowHndVal(Tag& option) { BindExTag(kTagShowHndVal, option); }
    void ReleaseEditAllSketch() { ReleaseExTag(kTagEditAllSketch); }

    // Empties every zone group and every saved one (the groups stay), then
    // the gizmo cage.
    void Reset() override;
    bool IsPhased() const override { return m_groups.Count() > 0; }
    // Every handle of every zone: id = (handle, zone, group).
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const override;
    int MouseHover(BEvent& event, BScene& scene) override;
    // 6: gesture started (a button press, else value handles, else picks).
    int MouseDown(BEvent& event, BScene& scene) override;
    // 8: a drag step of the gesture.
    int MouseMove(BEvent& event, BScene& scene) override;
    // Ends the gesture: marker -1, event link released.
    int MouseUp(BEvent& event, BScene& scene) override;
    // Zones (with "ShowHnd"), touched zones' values (with "ShowHndVal"), the
    // current handle or the pending-operation marker, then the base drawing.
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;
    // Refreshes the zones of a dirty tool and the sketch-colour mask.
    void Refresh() override;
    // The selection messages (below) and the parameter buttons' messages
    // (sent on to the stair objects); any other message is ignored.
    SSlave<Cell> ProcessObj(const Cell& message) override;

    // ---- the virtual operations of the pick-and-zone tools

    // The selection buttons in the button set's default group.
    virtual void AllocToolButtons();
    // The parameter buttons of the stairs among the wraps' scene objects, in
    // the default group (made when missing): "Stairs" when an object or a
    // child object carries stair parameters, and with a child that does the
    // numbered pairs and "Clr". Nothing without stair data or without the
    // stairs' messages installed (ParamButMsgs.h). Their messages come to
    // the tool, which sends them on to those objects.
    void AllocParamButtons(Wraps* wraps);
    virtual void AllZones() { ProcessingAll(); }
    virtual void InvertZones() {}
    virtual bool EditPicksInZones(int group, DynamicArray<int>& zoneOfPick,
                                  const Container<GeomPick<double>>& picks, const Interval& range);
    virtual bool AddPicksToZones(int group, DynamicArray<int>& zoneOfPick,
                                 const Container<GeomPick<double>>& picks, const Interval& range);
    virtual bool RemPicksFromZones(int group, DynamicArray<int>& zoneOfPick,
                                   const Container<GeomPick<double>>& picks, const Interval& range);
    virtual bool EditPickInZone(int /*group*/, const GeomPick<double>& /*pick*/, int /*zone*/,
                                int /*phase*/) {
        return false;
    }
    // The zone the pick went to; -1 for none.
    virtual int AddPickToZones(int /*group*/, const GeomPick<double>& /*pick*/, e_Bool& /*use*/,
                               int /*growth*/) {
        return -1;
    }
    virtual uint32_t PickMask() const { return 0; }
    virtual uint32_t PickMaskCtrl() const { return 0; }
    virtual f_DrawZoneFlag DrawZoneFlag() const { return 0; }
    virtual bool EditZoneMode() const { return false; }

    // ---- picks

    // Every zone of every group, in order, appends its picks; false when
    // some zone could not.
    bool ExportPicks(Container<GeomPick<double>>& out) const;
    // Drops the null slots of every zone group; the others keep their order.
    void CleanUpPickHnd();
    // Gathers the picks under the event and hands them to the zones.
    void ProcessingMouse(BEvent& event);
    // Select all: every pick of the tool's mask in the model or object.
    void ProcessingAll();
    // Appends the model's picks under the event; the interval they take.
    Interval CalcNurbsPicks(Container<GeomPick<double>>& picks, const Nurbs<double>& model,
                            const BEvent& event) const;
    // Decides the gesture from the picks (zoneOfPick filled by the zones) and,
    // with apply, adds, removes or edits them; true when zones changed.
    bool ProcessingPicksToZones(const Container<GeomPick<double>>& picks,
                                const DynamicArray<Interval>& ranges, bool apply);
    // The candidates the event's snap evaluation found at the cursor; null
    // when it found none.
    static const EventSnaps<double>* EventPicks(const BEvent& event);

    // ---- the selection messages' operations

    // Connect, grow, shrink on every zone (nothing without a model the
    // zones can walk); the tool becomes dirty.
    void ConnectZones();
    void GrowZones();
    void ShrinkZones();
    bool IsSel() const;

    // ---- values

    // Every zone's values (only the selected sketch colour's zones while
    // "EditAllSketch" is on and that colour exists); the tool becomes dirty.
    void SetValues(double v);
    // Every zone's values + d, then a value drag starts on each.
    void AddValues(double d);
    // The value of the first zone handle the filter allows, for a panel;
    // null when there is none or its tag is gone.
    double* ValueP() const;
    uint32_t CalcSketchColor() const;
    int CalcSketchColorI() const;
    void SetColorOrdinal(int32_t ordinal) { m_colorOrdinal = ordinal; }

    // ---- boxes

    // The box of every zone's control points, cached until zones change;
    // without zones the model's point box.
    const Box3<double>& ZonesBoxDefer();
    // In an axis view the zones box in the view's system; false in 3D.
    bool CalcVptBoxDefer(Box2<double>& box, const Vpt<double>& vpt);

    // ---- access

    const Nurbs<double>* Model() const { return m_model.Get(); }
    const GObj* Obj() const { return m_obj.Get(); }
    GObj* ObjM() const { return m_obj.Get(); }
    int32_t PickMarker() const { return m_pickMarker; }
    int32_t ChangedCount() const { return m_changed; }
    const BEvent* EventLink() const { return m_event.Get(); }
    int ZoneGroupCount() const { return m_groups.Count(); }
    const ZoneGroup& Group(int i) const { return *m_groups[i]; }
    ZoneGroup& GroupM(int i) { return *m_groups[i]; }
    int ZoneCount() const;
    // The marker text: " ?", " +", " -" (doubled with the constraint key);
    // null for other markers.
    static const char* MarkerText(int32_t marker, bool constraint);

protected:
    // Zones changed: the cached box goes.
    void ZonesChanged() { m_zonesBox = Box3<double>(); }
    // The value of a bound forwarding tag; -1 when unbound.
    int BoundInt(int tag) const;

private:
    // The model connect, grow and shrink walk is live (the wraps' scene
    // objects will give theirs).
    bool NObjModelLive() const { return m_model.Get() != nullptr; }
    void ReleaseExTag(int tag);
    // Deep copies of the zone groups (each zone's Clone); false when some
    // zone gave no copy.
    static bool CopyGroups(Container<ZoneGroup>& dst, const Container<ZoneGroup>& src);
    bool SketchFilter(int& color) const;
    // A parameter button's message to every stair object of the wraps kept
    // by AllocParamButtons (EditToolParam.cpp); other messages do nothing.
    void SendParamMsg(const Cell& message);
    // A new default group shown by the option "SelButtons".
    ButGroup<double>& AllocSelButGroup();

    SSlave<Nurbs<double>> m_model;
    SSlave<GObj> m_obj;
    SSlave<Wraps> m_paramWraps;  // whose stair objects get the parameter messages
    Container<ZoneGroup> m_groups;
    Container<ZoneGroup> m_saved;
    bool m_savedWhole = false;
    Box3<double> m_zonesBox;
    int32_t m_pickMarker = kPickNone;
    int32_t m_changed = 0;
    SSlave<BEvent> m_event;
    uint32_t m_sketchMask = 0;
    int32_t m_colorOrdinal = 0;
};
