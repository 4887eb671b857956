#pragma once
// What the Floor, Auto Roof and Extend Roof tools share, a reduced classic
// shell: one element set read with a background object over it (no snap
// engine, no sketch), the tool's own object made anew at every build, and a
// ground view that the first press after a reset takes from its viewport
// ("Top" for a perspective one). Presses, drags and panel changes ask for a
// build; host events 1 and 2 (and 0 once started) and the end reset it.

#include "foundation/DynamicString.h"
#include "foundation/CSys.h"
#include "foundation/SRef.h"
#include "host/shell/LwToolRecord.h"
#include "host/shell/ToolPanel.h"
#include "sdk/HostSdk.h"
#include "objects/gobj/GObj.h"

struct LwGroundToolRecord : LwToolRecord {
    // The ground view before the first press.
    static constexpr int kDefaultView = 1;
    // The callbacks these tools fill: their own move, no count, handle,
    // start, adjust or up.
    static constexpr LwToolSlots kSlots{LwToolSlots::kNull, LwToolSlots::kNull, LwToolSlots::kNull,
                                        LwToolSlots::kNull, LwToolSlots::kOwn,  LwToolSlots::kNull,
                                        LwToolSlots::kOwn};

    // Over the tool's down viewport, with the tool's object made over the
    // record's element set (owned from here on).
    LwGroundToolRecord(LwViewport& downVpt, GObj* (*make)(Elements& elems));
    ~LwGroundToolRecord() override;

    // The callbacks the two tools share (hiding the shell's).
    int Down(const HostToolEvent* e);
    void Move(const HostToolEvent* e);
    void Event(int code);
    // The outline curves of the object while started, in colour 3.
    void Draw(HostWireDraw* access);
    const char* Build(st_MeshEditOp* op);
    void End();
    // The mesh read when it changed, then, with a background holding
    // anything, the object made in the ground view's frame and written.
    const char* BuildTool(st_MeshEditOp* op) override;

    // Not started; the set emptied with its materials; no geometry.
    void Reset();
    GObj& Target() { return *target.GetM(); }
    // The scene event's view threshold (the builds' tolerance).
    static double ViewTol();

    SObject<GObj> target;
    int groundView = kDefaultView;
    bool active = false;

protected:
    // A press, after the ground view is taken.
    virtual void OnDown(const HostToolEvent* /*e*/) {}
    // A drag step.
    virtual void OnMove(const HostToolEvent* /*e*/) {}
    // The object made in frame; false when there is nothing to write (with
    // refusal set when the user is to be told why).
    virtual bool MakeObject(const CSys<double>& frame) = 0;
    // The object written into the set: null, or WriteError() when the set
    // refused a part (the host then drops the edit).
    virtual const char* WriteObject();
    // The text a refused write gives the host, so that it drops the edit.
    virtual const char* WriteError() const = 0;

    // Why the last MakeObject built nothing; empty when it was no refusal.
    DynamicString<char> refusal;
};

// ---- the panels' "Ground Viewport" control (0x8403): a popup of the six
// axis views showing the record's ground view, stored as (value + 8)
// modulo 8 (6 and 7, no axis view, build nothing).
namespace groundpanel {

inline constexpr uint32_t kCtlGroundView = 0x8403;
inline constexpr toolpanel::PanelRow kRowGroundView{kCtlGroundView, "Ground Viewport", HOST_XCTL_POPUP,
                                                    HOST_XCTL_INTEGER};
HostXPanelHint GroundViewHint();

// A panel's ground-view control and the count of views its value wraps
// over.
struct GroundView {
    uint32_t ctl = kCtlGroundView;
    int count = 8;
};
// "Sketch Color", "Surface" and the ground view: true when vid is one of
// them, out its value; a set: ok whether the value was taken.
bool Get(const LwGroundToolRecord& rec, uint32_t vid, void*& out, GroundView view = {});
bool Set(LwGroundToolRecord& rec, uint32_t vid, const void* value, bool& ok, GroundView view = {});

}  // namespace groundpanel
