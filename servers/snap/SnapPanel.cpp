/*
 * Builds the snap panel from a table of controls and keeps it in step with the snap options.
 * showSNAPpanel adds the controls, hooks eventSNAP to them, opens the panel and fills it through
 * RefreshPanelSNAP. An event then writes one option, brings the block into range, refreshes the
 * whole panel and saves. A non-null panelID means the panel is open, and the small helpers need
 * panfSnap to be set, so the public entry points check both before using them.
 */
#include "servers/snap/SnapPanel.h"

#include <cmath>
#include <numbers>

#include "foundation/system/SysIO.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/OptTags.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"

namespace {

// The panel's state: the host's panel functions, the panel (null while
// closed) and one handle per control.
const HostPanelFuncs* panfSnap = nullptr;
// Cleared on every way of closing, because eventSNAP and RefreshPanelSNAP use it to decide whether
// the handles below still mean anything.
HostPanelID panelID = nullptr;
// Each opening overwrites these handles. After a close they keep their old values, so they must
// not be used while panelID is null.
HostControlID ctl_UCS_MODE, ctl_UCS_RULER, ctl_UCS_CORN, ctl_SNAP, ctl_SNAP_BG, ctl_SNAP_NEAR, ctl_SNAP_END,
    ctl_SNAP_PNT, ctl_SNAP_PERP, ctl_SNAP_TAN, ctl_SNAP_CENT, ctl_SNAP_INT, ctl_SNAP_AXIS, ctl_SNAP_INST,
    ctl_SNAP_RULER, ctl_SNAP_RULER_MODE, ctl_SNAP_RULER_ABS, ctl_SNAP_RULER_REL, ctl_SNAP_PROJ,
    ctl_SNAP_PROJ_COUNT, ctl_SNAP_PROJ_PERP, ctl_SNAP_PROJ_TAN, ctl_SNAP_PROJ_ORTHO, ctl_SNAP_ANGLE_bool,
    ctl_SNAP_ANGLE_CHOICE, ctl_SNAP_ANGLE, ctl_SNAP_GRID_MODE, ctl_SNAP_GRID_VALUE, ctl_SNAP_CLEAR;
// Shared by all separators: each new one overwrites the handle, so it ends up naming the last. No
// row may be placed relative to it.
HostControlID ctl_Separator;

// The position of an item is the value stored in the option, so reordering a list changes the
// meaning of saved settings. The closing null ends the list.
const char* const UCS_mode[] = {"off", "auto", "fixed", nullptr};
const char* const UCS_corner[] = {"Left Down", "Right Down", "Right Up", "Left Up", nullptr};
const char* const snap_ruler_mode[] = {"absolute", "relative", nullptr};
const char* const snap_angle_mode[] = {"na", "90", "45", "30", "15", "5", nullptr};
const char* const snap_grid_mode[] = {"OFF", "LW", "UCS", nullptr};
// The angle choice's items 1 to 5 in radians; item 0 writes nothing.
constexpr double kSnapAngles[] = {0,
                                  std::numbers::pi / 2,
                                  std::numbers::pi / 4,
                                  std::numbers::pi / 6,
                                  std::numbers::pi / 12,
                                  std::numbers::pi / 36};
// The choice index is used directly as the index into kSnapAngles. The list has 7 entries with its
// null, less one is 6, which must equal the 6 angles.
static_assert(sizeof kSnapAngles / sizeof kSnapAngles[0] ==
              sizeof snap_angle_mode / sizeof snap_angle_mode[0] - 1);

// One control of the panel in creation order: its handle, kind, label,
// width, items or range, and where it goes: the column (x < 0), or x and
// the row of another control plus down pixels.
struct SnapCtl {
    // A pointer to the handle, so the table can be constant while showSNAPpanel fills in the
    // handle at each opening.
    HostControlID* handle;
    const char* kind;
    const char* label;
    int width;
    const char* const* items;
    // Passed to the host with the control. Rows that need no range leave both at 0.
    int min, max;
    int x;
    // Also a pointer, since the other control has no handle until the panel is built. That control
    // must stand earlier in the table, or its handle is null or left from a former panel when
    // Place reads it.
    HostControlID* row;
    int down;
};

// The order here is the creation order, and placed rows build on one another. PERP is 21 pixels
// below NEAR and INT is 21 below PERP, so INT lands 42 below NEAR. Moving a row above the one it
// refers to breaks the layout.
const SnapCtl kSnapCtls[] = {
    {&ctl_UCS_MODE, HOST_CTL_CHOICE, "UCS", 0, UCS_mode, 0, 0, -1, nullptr, 0},
    {&ctl_UCS_RULER, HOST_CTL_BOOL_BUTTON, "Ucs Ruler", 72, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_UCS_CORN, HOST_CTL_POPUP, nullptr, 72, UCS_corner, 0, 0, 75, &ctl_UCS_RULER, 0},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP, HOST_CTL_BOOL_BUTTON, "SNAP", 72, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_BG, HOST_CTL_BOOL_BUTTON, "BG LAYERS", 72, nullptr, 0, 0, 82, &ctl_SNAP, 0},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_NEAR, HOST_CTL_BOOL_BUTTON, "NEAR", 48, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_END, HOST_CTL_BOOL_BUTTON, "END", 48, nullptr, 0, 0, 55, &ctl_SNAP_NEAR, 0},
    {&ctl_SNAP_PNT, HOST_CTL_BOOL_BUTTON, "PNT", 48, nullptr, 0, 0, 106, &ctl_SNAP_NEAR, 0},
    {&ctl_SNAP_PERP, HOST_CTL_BOOL_BUTTON, "PERP", 48, nullptr, 0, 0, 4, &ctl_SNAP_NEAR, 21},
    {&ctl_SNAP_TAN, HOST_CTL_BOOL_BUTTON, "TAN", 48, nullptr, 0, 0, 55, &ctl_SNAP_NEAR, 21},
    {&ctl_SNAP_CENT, HOST_CTL_BOOL_BUTTON, "CENT", 48, nullptr, 0, 0, 106, &ctl_SNAP_NEAR, 21},
    {&ctl_SNAP_INT, HOST_CTL_BOOL_BUTTON, "INT", 48, nullptr, 0, 0, 4, &ctl_SNAP_PERP, 21},
    {&ctl_SNAP_AXIS, HOST_CTL_BOOL_BUTTON, "AXIS", 48, nullptr, 0, 0, 55, &ctl_SNAP_PERP, 21},
    {&ctl_SNAP_INST, HOST_CTL_BOOL_BUTTON, "INST", 48, nullptr, 0, 0, 106, &ctl_SNAP_PERP, 21},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_RULER, HOST_CTL_BOOL_BUTTON, "RULER SNAP", 154, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_RULER_MODE, HOST_CTL_CHOICE, "Mode", 0, snap_ruler_mode, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_RULER_ABS, HOST_CTL_FLOAT, "Value", 0, nullptr, 0, 0, 4, &ctl_SNAP_RULER_MODE, 21},
    {&ctl_SNAP_RULER_REL, HOST_CTL_MINI_SLIDER, "division", 0, nullptr, SNAP_OPTIONS::kDivMin,
     SNAP_OPTIONS::kDivMax, 4, &ctl_SNAP_RULER_ABS, 21},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_PROJ, HOST_CTL_BOOL_BUTTON, "PROJECTION SNAP", 154, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_PROJ_COUNT, HOST_CTL_MINI_SLIDER, "Max", 0, nullptr, SNAP_OPTIONS::kDivMin,
     SNAP_OPTIONS::kDivMax, -1, nullptr, 0},
    {&ctl_SNAP_PROJ_PERP, HOST_CTL_BOOL_BUTTON, "PERP", 48, nullptr, 0, 0, 4, &ctl_SNAP_PROJ_COUNT, 21},
    {&ctl_SNAP_PROJ_TAN, HOST_CTL_BOOL_BUTTON, "TAN", 48, nullptr, 0, 0, 55, &ctl_SNAP_PROJ_COUNT, 21},
    {&ctl_SNAP_PROJ_ORTHO, HOST_CTL_BOOL_BUTTON, "ORTHO", 48, nullptr, 0, 0, 106, &ctl_SNAP_PROJ_COUNT, 21},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_ANGLE_bool, HOST_CTL_BOOL_BUTTON, "ANGLE SNAP <ctrl>", 154, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_ANGLE_CHOICE, HOST_CTL_CHOICE, nullptr, 0, snap_angle_mode, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_ANGLE, HOST_CTL_ANGLE, "angle", 0, nullptr, 0, 360, -1, nullptr, 0},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_GRID_MODE, HOST_CTL_CHOICE, "GRID", 0, snap_grid_mode, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_GRID_VALUE, HOST_CTL_FLOAT, "Value", 0, nullptr, 0, 0, 4, &ctl_SNAP_GRID_MODE, 21},
    {&ctl_Separator, HOST_CTL_CANVAS, nullptr, 149, nullptr, 0, 0, -1, nullptr, 0},
    {&ctl_SNAP_CLEAR, HOST_CTL_BUTTON, "clear all", 154, nullptr, 0, 0, -1, nullptr, 0},
};

// The switches that show their field only while snapping is on, with
// their fields; "clear all" clears the ones marked.
struct SnapSwitch {
    HostControlID* handle;
    int32_t SNAP_OPTIONS::*field;
    // False for BG alone, so "clear all" leaves the choice of background layers as it was.
    bool cleared;
};
// One table drives the ghosting, the shown values, the event handling and "clear all", so a new
// switch needs just one row. ctl_SNAP is not in it, because it must stay usable while snapping is
// off.
const SnapSwitch kSnapSwitches[] = {
    {&ctl_SNAP_BG, &SNAP_OPTIONS::BG, false},
    {&ctl_SNAP_NEAR, &SNAP_OPTIONS::NEAR, true},
    {&ctl_SNAP_END, &SNAP_OPTIONS::END, true},
    {&ctl_SNAP_PNT, &SNAP_OPTIONS::PNT, true},
    {&ctl_SNAP_PERP, &SNAP_OPTIONS::PERP, true},
    {&ctl_SNAP_TAN, &SNAP_OPTIONS::TAN, true},
    {&ctl_SNAP_CENT, &SNAP_OPTIONS::CENT, true},
    {&ctl_SNAP_INT, &SNAP_OPTIONS::INT, true},
    {&ctl_SNAP_AXIS, &SNAP_OPTIONS::AXIS, true},
    {&ctl_SNAP_INST, &SNAP_OPTIONS::INST, true},
    {&ctl_SNAP_RULER, &SNAP_OPTIONS::RULER, true},
    {&ctl_SNAP_PROJ, &SNAP_OPTIONS::PROJ, true},
    {&ctl_SNAP_ANGLE_bool, &SNAP_OPTIONS::ANGLE_bool, true},
};
// Int controls that write their value straight into a field.
struct SnapIntField {
    HostControlID* handle;
    int32_t SNAP_OPTIONS::*field;
};
// eventSNAP stores these values as they come and relies on the Sanitize call that follows to bring
// them into range.
const SnapIntField kSnapIntFields[] = {
    {&ctl_SNAP, &SNAP_OPTIONS::SNAP},
    {&ctl_SNAP_RULER_MODE, &SNAP_OPTIONS::RULER_MODE},
    {&ctl_SNAP_RULER_REL, &SNAP_OPTIONS::RULER_REL},
    {&ctl_SNAP_PROJ_COUNT, &SNAP_OPTIONS::PROJ_COUNT},
    {&ctl_SNAP_PROJ_PERP, &SNAP_OPTIONS::PROJ_PERP},
    {&ctl_SNAP_PROJ_TAN, &SNAP_OPTIONS::PROJ_TAN},
    {&ctl_SNAP_PROJ_ORTHO, &SNAP_OPTIONS::PROJ_ORTHO},
    {&ctl_SNAP_GRID_MODE, &SNAP_OPTIONS::GRID_MODE},
};

// Needs a non-null panfSnap, as do the four helpers below. Just the single function pointer is
// tested here.
void SetEnabled(HostControlID c, bool on) {
    if (panfSnap->draw)
        panfSnap->draw(c, on ? HOST_CTL_DRAW_NORMAL : HOST_CTL_DRAW_GHOST);
}
void ShowInt(HostControlID c, int v) {
    if (panfSnap->setInt)
        panfSnap->setInt(c, v);
}
void ShowFlt(HostControlID c, double v) {
    if (panfSnap->setFlt)
        panfSnap->setFlt(c, v);
}
int ReadCtlInt(HostControlID c) {
    return panfSnap->getInt ? panfSnap->getInt(c) : 0;
}
double ReadCtlFlt(HostControlID c) {
    return panfSnap->getFlt ? panfSnap->getFlt(c) : 0;
}

// Without a system object the message is dropped.
void Info(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}

// Moves a control beside an earlier one. A negative x, or a host without a move function, leaves
// the control where the host put it.
void Place(const SnapCtl& row, HostControlID c) {
    if (row.x < 0 || !panfSnap->move)
        return;
    // If the reference control sits at y 200 and down is 21, the result is 221. When that control
    // could not be created, or the host cannot tell positions, y falls back to 0.
    const int y = row.row && *row.row && panfSnap->ctlY ? panfSnap->ctlY(*row.row) + row.down : 0;
    panfSnap->move(c, row.x, y);
}

// The functions the panel cannot do without. move, ctlY and setUserClose are missing from the test
// because they are optional and checked where they are used.
bool HasControls(const HostPanelFuncs* p) {
    return p && p->create && p->destroy && p->open && p->addControl && p->setInt && p->getInt && p->setFlt &&
           p->getFlt && p->draw && p->setEvent;
}

void SnapPanelWork(HostModCommand* /*local*/) {
    // The options must be loaded before the panel shows them, or it would show and later save
    // values that did not come from the files.
    if (!g_opt.IsNull() && !g_opt->IsLoaded())
        LoadOptions(g_opt_leg, g_opt);
    showSNAPpanel(true);
}

}  // namespace

bool IsSnapPanelOpen() {
    return panelID != nullptr;
}

// Drops the handle without calling destroy, as the host takes its panels down itself. With both
// pointers null, a late event or refresh returns at once.
void ForgetSnapPanel() {
    panelID = nullptr;
    panfSnap = nullptr;
}

// A missing option object counts as a failed save and gives the same message as a file that cannot
// be written.
bool SaveSnapOptions() {
    if (!g_opt_leg.IsNull() && !g_opt.IsNull() && SaveOptions(g_opt_leg, g_opt))
        return true;
    if (SysIO* sys = SysM())
        sys->MessageError("Cannot write to cfg file!", nullptr);
    return false;
}

void showSNAPpanel(bool toggle) {
    if (panelID) {
        // An open panel asked to stay open is left untouched, without even a refresh.
        if (!toggle)
            return;
        if (panfSnap)
            panfSnap->destroy(panelID);
        panelID = nullptr;
        return;
    }
    // Fetched anew at each opening, since ForgetSnapPanel may have cleared it.
    panfSnap = static_cast<const HostPanelFuncs*>(HostGlobal(HOST_SVC_PANEL));
    if (!HasControls(panfSnap))
        return;
    panelID = panfSnap->create("Snap Panel");
    if (!panelID)
        return;
    for (const SnapCtl& row : kSnapCtls) {
        const HostControlDesc d{row.kind, row.label, row.width, row.items, row.min, row.max, 0};
        // The handle is stored even when it is null. That replaces the one from an earlier panel,
        // and Place can then see that a reference control is missing.
        HostControlID c = panfSnap->addControl(panelID, &d);
        *row.handle = c;
        // One control that fails does not stop the others. It just gets no place and no handler.
        if (!c)
            continue;
        Place(row, c);
        panfSnap->setEvent(c, eventSNAP, nullptr);
    }
    // Lets the user's own closing clear panelID. Otherwise the next command would try to destroy a
    // panel that is already gone.
    if (panfSnap->setUserClose)
        panfSnap->setUserClose(panelID, HOST_PAN_USERCLOSE, closePanSnap, nullptr);
    panfSnap->open(panelID, HOST_PANF_NOBLOCK);
    // The controls were created without values, so this is what first fills and ghosts them.
    RefreshPanelSNAP();
}

// Works in two passes: first what can be used, then the values. It also corrects two options on
// the way, RULER and ANGLE, so callers that save should do so after this call.
void RefreshPanelSNAP() {
    if (!panelID || !panfSnap)
        return;
    SNAP_OPTIONS& o = LegSnapOptions();
    const int mode = ReadInt(SnapTag(SnapOpt::kMode), 1);
    // The corner choice applies in mode 1, "auto".
    SetEnabled(ctl_UCS_CORN, mode == 1);
    if (o.SNAP) {
        for (const SnapSwitch& s : kSnapSwitches)
            SetEnabled(*s.handle, true);
        // Enabled broadly first and narrowed by the ruler tests below, so the order of these
        // blocks matters.
        for (HostControlID c : {ctl_SNAP_RULER_MODE, ctl_SNAP_RULER_ABS, ctl_SNAP_RULER_REL})
            SetEnabled(c, true);
        for (HostControlID c :
             {ctl_SNAP_PROJ_COUNT, ctl_SNAP_PROJ_PERP, ctl_SNAP_PROJ_TAN, ctl_SNAP_PROJ_ORTHO})
            SetEnabled(c, o.PROJ != 0);
        if (o.NEAR || o.PROJ) {
            SetEnabled(ctl_SNAP_RULER, true);
            if (o.RULER) {
                SetEnabled(ctl_SNAP_RULER_MODE, true);
                // Mode 0 leaves the absolute value open and mode 1 the division, so the field that
                // has no effect is ghosted.
                if (o.RULER_MODE == 0) {
                    SetEnabled(ctl_SNAP_RULER_REL, false);
                    SetEnabled(ctl_SNAP_RULER_ABS, true);
                } else if (o.RULER_MODE == 1) {
                    SetEnabled(ctl_SNAP_RULER_ABS, false);
                    SetEnabled(ctl_SNAP_RULER_REL, true);
                }
            } else {
                for (HostControlID c : {ctl_SNAP_RULER_MODE, ctl_SNAP_RULER_ABS, ctl_SNAP_RULER_REL})
                    SetEnabled(c, false);
            }
        } else {
            // The ruler works only with near or projection snapping.
            SetEnabled(ctl_SNAP_RULER, false);
            // This changes the option, not just the display. Turning off both NEAR and PROJ loses
            // the ruler switch, and turning NEAR on again does not bring it back.
            o.RULER = 0;
            for (HostControlID c : {ctl_SNAP_RULER_MODE, ctl_SNAP_RULER_ABS, ctl_SNAP_RULER_REL})
                SetEnabled(c, false);
        }
    } else {
        for (const SnapSwitch& s : kSnapSwitches)
            SetEnabled(*s.handle, false);
        for (HostControlID c :
             {ctl_SNAP_RULER_MODE, ctl_SNAP_RULER_ABS, ctl_SNAP_RULER_REL, ctl_SNAP_PROJ_COUNT,
              ctl_SNAP_PROJ_PERP, ctl_SNAP_PROJ_TAN, ctl_SNAP_PROJ_ORTHO})
            SetEnabled(c, false);
    }
    // Stands outside the SNAP test: the grid value depends on grid mode 2, "UCS", whether or not
    // snapping is on.
    SetEnabled(ctl_SNAP_GRID_VALUE, o.GRID_MODE == 2);
    ShowInt(ctl_UCS_MODE, mode);
    ShowInt(ctl_UCS_RULER, ReadInt(SnapTag(SnapOpt::kUcsHudPos), 1));
    ShowInt(ctl_UCS_CORN, ReadInt(SnapTag(SnapOpt::kAutoCorner), 0));
    ShowInt(ctl_SNAP, o.SNAP);
    // With snapping off the switches show 0 while their fields keep their values, so turning SNAP
    // on again brings the old choice back.
    for (const SnapSwitch& s : kSnapSwitches)
        ShowInt(*s.handle, o.SNAP ? o.*s.field : 0);
    ShowInt(ctl_SNAP_RULER_MODE, o.RULER_MODE);
    ShowFlt(ctl_SNAP_RULER_ABS, o.RULER_ABS);
    ShowInt(ctl_SNAP_RULER_REL, o.RULER_REL);
    ShowInt(ctl_SNAP_PROJ_COUNT, o.PROJ_COUNT);
    ShowInt(ctl_SNAP_PROJ_PERP, o.PROJ_PERP);
    ShowInt(ctl_SNAP_PROJ_TAN, o.PROJ_TAN);
    ShowInt(ctl_SNAP_PROJ_ORTHO, o.PROJ_ORTHO);
    // A negative angle is stored as 0, not merely shown so.
    if (o.ANGLE <= 0)
        o.ANGLE = 0;
    ShowFlt(ctl_SNAP_ANGLE, o.ANGLE);
    ShowInt(ctl_SNAP_GRID_MODE, o.GRID_MODE);
    ShowFlt(ctl_SNAP_GRID_VALUE, o.GRID_VALUE);
}

// One handler for every control: special cases come first, and plain fields are found through the
// two tables.
void eventSNAP(HostControlID ctl, void* /*data*/) {
    if (!panelID || !panfSnap || !ctl)
        return;
    SNAP_OPTIONS& o = LegSnapOptions();
    // Both readings are taken before the control is known, and each branch uses the one that fits
    // its kind.
    const int ival = ReadCtlInt(ctl);
    const double fval = ReadCtlFlt(ctl);
    if (ctl == ctl_UCS_MODE) {
        WriteInt(SnapTag(SnapOpt::kMode), ival);
    } else if (ctl == ctl_UCS_RULER) {
        WriteInt(SnapTag(SnapOpt::kUcsHudPos), ival);
    } else if (ctl == ctl_UCS_CORN) {
        constexpr int n = sizeof UCS_corner / sizeof UCS_corner[0] - 1;
        // Wraps the index into the 4 corners, negative values too: 5 gives 1, and -1 gives -1 + 4
        // = 3.
        WriteInt(SnapTag(SnapOpt::kAutoCorner), ((ival % n) + n) % n);
        if (Opt* tree = g_opt.GetM())
            tree->Refresh();
    } else if (ctl == ctl_SNAP_BG) {
        o.BG = ival;
        Info("Tool must be restarted for taking the effect!");
    } else if (ctl == ctl_SNAP_RULER_ABS) {
        // A value that is not a number or lies beyond the model is refused.
        if (SNAP_OPTIONS::IsStep(fval))
            o.RULER_ABS = fval;
    } else if (ctl == ctl_SNAP_GRID_VALUE) {
        if (SNAP_OPTIONS::IsStep(fval))
            o.GRID_VALUE = fval;
    } else if (ctl == ctl_SNAP_ANGLE_CHOICE) {
        // Item 0, "na", and anything outside the list leave the angle alone. Item 2 stores pi / 4.
        if (ival >= 1 && ival < int(sizeof kSnapAngles / sizeof kSnapAngles[0]))
            o.ANGLE = kSnapAngles[ival];
    } else if (ctl == ctl_SNAP_ANGLE) {
        if (std::isfinite(fval))
            o.ANGLE = fval;
        // A typed angle need not match a listed one, so the choice goes back to "na".
        ShowInt(ctl_SNAP_ANGLE_CHOICE, 0);
    } else if (ctl == ctl_SNAP_CLEAR) {
        for (const SnapSwitch& s : kSnapSwitches)
            if (s.cleared) {
                // This clears NEAR and PROJ together, so the refresh below ghosts the ruler
                // controls as well.
                o.*s.field = 0;
                ShowInt(*s.handle, 0);
            }
    } else {
        // Set once the first table has taken the control, so the second table is skipped.
        bool done = false;
        for (const SnapSwitch& s : kSnapSwitches)
            if (ctl == *s.handle) {
                o.*s.field = ival;
                done = true;
            }
        for (const SnapIntField& f : kSnapIntFields)
            if (!done && ctl == *f.handle)
                o.*f.field = ival;
    }
    // Whatever a control handed over, the block stays in the panel's ranges.
    o.Sanitize();
    // Refreshing before saving matters, because the refresh may reset RULER or ANGLE and the file
    // should hold what the panel shows.
    RefreshPanelSNAP();
    SaveSnapOptions();
}

// Only forgets the handle. Calling destroy here would be wrong, as the user's action is already
// closing the panel.
void closePanSnap(HostPanelID /*panel*/, void* /*data*/) {
    panelID = nullptr;
}

int Activate_q_SNAP(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, 0, SnapPanelWork);
}
