// The Profile tool's panel: surface, ground view and alignment, the
// sketcher's handle mode, placement and end, the current handle's diameter
// and angle with their buttons, the geometry type with the rail divisions
// and freeze error, the pivot and flips, the library kind and browser, the
// UV block and the display switches.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/Tag.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ProfileOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/ProfileSweep.h"
#include "servers/modify/meshedit/ProfileSweepTool.h"
#include "servers/stairs/RailingTools.h"
#include "servers/walls/LibPanel.h"
#include "tools/framework/zones/ProfileZone.h"
#include "tools/sketch/ProfileTool.h"

namespace ProfilePanel {

using namespace toolpanel;

// These ids tie the panel together: a row in kProfileRows, a hint in PanelProfile, a case in
// GetProfile and a case in SetProfile meet only through the same number. A control added to the
// rows needs its own cases in both switches, since an id without one falls to default and is
// answered with null or false.
constexpr uint32_t kCtlGround = 0x8403, kCtlAlign = 0x8015, kCtlHndMode = 0x8010, kCtlPlacement = 0x8011,
                   kCtlEndMode = 0x8012, kCtlDiameter = 0x8021, kCtlDefault = 0x8022, kCtlPickAngle = 0x8023,
                   kCtlRot90 = 0x8024, kCtlGeometry = 0x8404, kCtlRailDiv = 0x8018, kCtlFreeze = 0x8019,
                   kCtlKeepCurves = 0x8014, kCtlPivotX = 0x8016, kCtlPivotY = 0x8017, kCtlFlipH = 0x8025,
                   kCtlFlipV = 0x8026, kCtlLibType = 0x801a, kCtlShowHnd = 0x8031, kCtlShowDims = 0x8032,
                   kCtlShowXY = 0x8033;

// Each row names the control's kind and then the type of value it exchanges. That second type has
// to agree with the pointer GetProfile returns and SetProfile reads: IntOut and IntIn for
// HOST_XCTL_INTEGER, which popups, choices and booleans use too, and DblOut and DblIn for
// distances, angles and percents.
constexpr PanelRow kProfileRows[] = {
    kRowSurface,
    {kCtlGround, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlAlign, "Align Mode", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlHndMode, "Handle Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlPlacement, "Placement", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlEndMode, "End Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlDiameter, "Diameter <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlDefault, "Set Default", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlPickAngle, "Angle <shift>", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlRot90, "Rotate 90", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlGeometry, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlRailDiv, "Rail Divisions", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlFreeze, "shape freeze error", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlKeepCurves, "Keep Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlPivotX, "Pivot X", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kCtlPivotY, "Pivot Y", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kCtlFlipH, "Flip Horizontal", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlFlipV, "Flip Vertical", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlLibType, "Lib Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    libpanel::kRowThumb,
    libpanel::kRowShape,
    libpanel::kRowLibrary,
    libpanel::kRowRows,
    kRowMakeUV,
    kRowRealWorld,
    kRowUSize,
    kRowVSize,
    {kCtlShowHnd, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowDims, "Show Dimensions", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowXY, "Show Profiles XY", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kProfileTables{kProfileRows};

// In these lists an item's position is the value stored for it, and nullptr ends the list.
// Reordering them changes what existing settings mean: "Rail Ends" has to stay at index 2, because
// the getter and the setter both compare the placement with 2 before they let End Mode through.
const char* const kAlignItems[] = {"Align To Rail", "Align To Ground", nullptr};
const char* const kHndModeItems[] = {"Diameter", "Angle", nullptr};
const char* const kPlacementItems[] = {"Segment Ends", "Corner Ends", "Rail Ends", nullptr};
const char* const kEndModeItems[] = {"Start", "End", "Both", nullptr};
const char* const kGeometryItems[] = {"polygons", "nurbs", nullptr};
const char* const kLibTypeItems[] = {"LIB1D", "LIB2D", nullptr};
// Not in the control list; kept with the others as the hints list them.
const char* const kHndValueItems[] = {"All", "Start-End", nullptr};
constexpr uint32_t kCtlHndValue = 0x8013;

// A missing tag, or one without data, counts as polygons, as does a stored 0; another number means
// nurbs. The UV block and the freeze error depend on this answer in both GetProfile and
// SetProfile.
bool Polygons() {
    const Tag* t = TreeTag(Opt::kPolygonsNurbs);
    return !t || !t->IsData() || t->Int() == 0;
}

// Gives 0, the first item of a choice, when the tool has fewer tags than asked for or the tag
// holds no data, so the getter can show a value before one was ever written.
int ToolInt(const ProfileTool& t, int tag) {
    const BTag* b = tag < t.TagCount() ? t.GetTag(tag) : nullptr;
    return b && b->IsData() ? b->Int() : 0;
}

// The key is checked before the cast, so a tag holding another kind of cell gives null, just as a
// missing tag does. The pointer is to the cell itself: SetProfile writes the pivot through it.
Vec2DCell* PivotCell() {
    Tag* t = SetTag(Opt::kProfile, ProfileObjOpt::kPivot);
    Cell* c = t ? t->GetDirt() : nullptr;
    return c && c->IsInherited(Vec2DCell::kCellKey) ? static_cast<Vec2DCell*>(c) : nullptr;
}

// The freeze error raised to a tenth of the view's pixel.
double FreezeErr() {
    // The floor is a tenth of a pixel in scene units, or 0 without a scene. With a pixel of 0.02
    // units the floor is 0.002: a stored 0.0005 reads as 0.002, while a stored 0.01 stays 0.01. A
    // stored value that is not finite also gives the floor.
    const LwScene* scene = lw_scene.Get();
    const double px = scene ? scene->EventC()->ScrPixSizeUnits() / 10 : 0;
    const double v = modsrv::LegDbl(OptLeg::kProfFreezeErr);
    return std::isfinite(v) && v > px ? v : px;
}

// The current profile handle's value of kind tag (radius or angle).
void* PickValue(ProfileTool& t, int tag) {
    // Without a current handle there is no value to show, so the control gets null rather than a
    // zero that would look like a real size.
    const ProfileHPick* p = t.ProfileHPickP();
    if (!p)
        return nullptr;
    return DblOut(tag == ProfileHPick::kAngle ? p->Angle() : p->Radius());
}

// mode is an index into kHndModeItems, 0 for the diameter and 1 for the angle. SetValues receives
// only the number, so the mode is written and the tool refreshed before it is called. Typing an
// angle therefore also moves the Handle Mode control to "Angle".
bool SetPickValue(ProfileTool& t, int mode, const void* value) {
    double v = 0;
    // All the tests come before the first write, so an unreadable or infinite number, or a missing
    // handle, leaves the handle mode as it was.
    if (!DblIn(value, v) || !std::isfinite(v) || !t.ProfileHPickP())
        return false;
    WriteChoice(t.GetTagM(ProfileTool::kHndMode), mode);
    t.Refresh();
    t.SetValues(v);
    return true;
}

// "Rail Divisions": at least 1, and held to what a sweep takes (the user
// told); the stored value written back into the control's.
bool SetRailDivisions(void* value) {
    int n = 0;
    if (!IntIn(value, n))
        return false;
    bool held = false;
    const int c = profilesweep::RailDivisionsInRange(n, &held);
    // Only a number above the range is announced; one below it is raised without a message. With
    // an upper limit of 256, entering 300 stores 256 and warns, while entering 0 stores 1
    // silently.
    if (held && n > c)
        if (SysIO* sys = SysM()) {
            char text[96];
            std::snprintf(text, sizeof text, "Rail Divisions %d is held to %d.", n, c);
            sys->MessageWarning(text, nullptr);
        }
    *static_cast<int*>(value) = c;
    modsrv::SetLegInt(OptLeg::kRailDivisions, c);
    return true;
}

st_ProfileData* RecordOf(HostXPanelID panel, uint32_t cid) {
    return static_cast<st_ProfileData*>(AttachedRecord(panel, cid));
}

// The record is looked up under kCtlRot90 although another button was clicked, because that is the
// id PanelProfile gives OpenPanel along with the data. Both click handlers have to use the same id
// as that call. The view is refreshed even when no record is found.
void DefaultClick(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (st_ProfileData* d = RecordOf(panel, kCtlRot90))
            d->SetDefaultDiameter();
        RefreshView(panel);
    });
}

void Rot90Click(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (st_ProfileData* d = RecordOf(panel, kCtlRot90))
            d->Rotate90();
        RefreshView(panel);
    });
}

}  // namespace ProfilePanel

HostXPanelID PanelProfile(st_ProfileData& data) {
    using namespace ProfilePanel;
    // The browser is given the record's current library before the panel opens; SetProfile repeats
    // the call whenever the library type changes.
    libpanel::ShowLibs(data.lib.GetM(), nullptr);
    const libpanel::BrowserHints b = libpanel::BrowserHintsOf(false);
    // Choices, click handlers and dividers are attached here by control id, and EndHint has to
    // remain the last entry because it ends the list.
    const HostXPanelHint hints[] = {SurfaceHint(),
                                    GroundViewportHint(kCtlGround),
                                    ChoicesHint(kCtlGeometry, kGeometryItems),
                                    ChoicesHint(kCtlLibType, kLibTypeItems),
                                    ChoicesHint(kCtlHndMode, kHndModeItems),
                                    ChoicesHint(kCtlPlacement, kPlacementItems),
                                    ChoicesHint(kCtlEndMode, kEndModeItems),
                                    ChoicesHint(kCtlAlign, kAlignItems),
                                    ChoicesHint(kCtlHndValue, kHndValueItems),
                                    ButtonNotifyHint(kCtlDefault, DefaultClick),
                                    ButtonNotifyHint(kCtlRot90, Rot90Click),
                                    b.thumbDraw,
                                    b.thumbZoom,
                                    b.shape,
                                    b.library,
                                    DividerHint(libpanel::kCtlRows),
                                    DividerHint(kCtlAlign),
                                    DividerHint(kCtlRot90),
                                    DividerHint(kCtlKeepCurves),
                                    DividerHint(kCtlFlipV),
                                    DividerHint(kCtlVSize),
                                    EndHint()};
    // The last argument is the id under which DefaultClick and Rot90Click find the record again,
    // so changing it here means changing it in both handlers.
    return OpenPanel(data, kProfileTables.controls, kProfileTables.data, GetProfile, SetProfile, hints,
                     kCtlRot90);
}

void* GetProfile(void* inst, uint32_t vid) {
    using namespace ProfilePanel;
    // A null answer means the control has no value in the present state, as with End Mode outside
    // "Rail Ends". SetProfile refuses the same controls under matching conditions, so a new
    // condition belongs in both.
    return PanelGet<st_ProfileData>(inst, vid, kProfileTables.controls, [&](st_ProfileData& d) -> void* {
        void* out = nullptr;
        // The library browser and the UV block are asked first and report whether the id was one
        // of theirs. That is why the switch below has no cases for those rows.
        if (libpanel::LibRowGet(d.lib.Get(), vid, libpanel::kCtlShape, out))
            return out;
        // A UV id is recognised whatever the geometry type, but its value is shown only for
        // polygons; with nurbs the row gets null.
        if (UvBlockGet(OptLeg::kProfUV, vid, out))
            return Polygons() ? out : nullptr;
        ProfileTool& t = d.Pick();
        switch (vid) {
            case kCtlSurface:
                return GetSurface();
            case kCtlGround:
                return TagIntOut(PickPortAxisTag());
            case kCtlAlign:
                return TagIntOut(TreeTag(Opt::kProfileAlign));
            case kCtlHndMode:
                return IntOut(ToolInt(t, ProfileTool::kHndMode));
            case kCtlPlacement:
                return IntOut(ToolInt(t, ProfileTool::kPlacement));
            case kCtlEndMode:
                return ToolInt(t, ProfileTool::kPlacement) == 2 ? IntOut(ToolInt(t, ProfileTool::kEndMode))
                                                                : nullptr;
            case kCtlDiameter:
                return PickValue(t, ProfileHPick::kRadius);
            case kCtlPickAngle:
                return PickValue(t, ProfileHPick::kAngle);
            case kCtlGeometry:
                // The answer is reduced to 0 or 1, the two positions in kGeometryItems, whatever
                // number the tag holds.
                return IntOut(Polygons() ? 0 : 1);
            case kCtlRailDiv:
                return modpanel::LegIntGet(OptLeg::kRailDivisions);
            case kCtlFreeze:
                // The value shown is the raised one, not the stored one, so zooming can change it
                // without an entry. Without a scene there is no pixel to measure against, and the
                // row stays empty.
                return Polygons() && lw_scene.Get() ? DblOut(FreezeErr()) : nullptr;
            case kCtlKeepCurves:
                return modpanel::LegIntGet(OptLeg::kProfKeepCurves);
            case kCtlPivotX:
            case kCtlPivotY: {
                const Vec2DCell* p = PivotCell();
                return p ? DblOut(vid == kCtlPivotX ? p->m_val.x : p->m_val.y) : nullptr;
            }
            case kCtlFlipH:
                return IntOut(d.flipH);
            case kCtlFlipV:
                return IntOut(d.flipV);
            case kCtlLibType:
                return modpanel::LegIntGet(OptLeg::kProfLibType);
            case kCtlShowHnd:
                return modpanel::LegIntGet(OptLeg::kProfShowHandles);
            case kCtlShowDims:
                // Dimensions depend on the handles: while handles are hidden this row has no
                // value, and its stored setting is kept for when they are shown again.
                return modsrv::LegInt(OptLeg::kProfShowHandles) != 0
                           ? modpanel::LegIntGet(OptLeg::kProfShowDims)
                           : nullptr;
            case kCtlShowXY:
                return modpanel::LegIntGet(OptLeg::kProfShowXY);
            default:
                return nullptr;
        }
    });
}

int SetProfile(void* inst, uint32_t vid, void* value) {
    using namespace ProfilePanel;
    return libpanel::LibPanelSet<st_ProfileData>(inst, vid, kProfileTables.controls, [&](st_ProfileData& d) {
        bool ok = false;
        if (libpanel::LibRowSet(d.lib.GetM(), vid, libpanel::kCtlShape, value, ok))
            return ok;
        // With nurbs the UV block is not even tried, so its ids run on to the default case and are
        // refused.
        if (Polygons() && UvBlockSet(OptLeg::kProfUV, vid, value, ok))
            return ok;
        ProfileTool& t = d.Pick();
        int n = 0;
        double v = 0;
        switch (vid) {
            case kCtlSurface:
                return IntIn(value, n) && SetSurface(n);
            case kCtlGround:
                return IntIn(value, n) && WriteChoiceOf(PickPortAxisTag(), n, 6);
            case kCtlAlign:
                // The last argument has to equal the number of entries in the matching item list,
                // here the two of kAlignItems; adding an item there means raising the count here.
                return IntIn(value, n) && WriteChoiceOf(TreeTag(Opt::kProfileAlign), n, 2);
            case kCtlHndMode:
                return IntIn(value, n) && WriteChoiceOf(t.GetTagM(ProfileTool::kHndMode), n, 2);
            case kCtlPlacement:
                return IntIn(value, n) && WriteChoiceOf(t.GetTagM(ProfileTool::kPlacement), n, 3);
            case kCtlEndMode:
                // The placement is tested before the value is read, so an end mode cannot be
                // changed while the getter shows none.
                return ToolInt(t, ProfileTool::kPlacement) == 2 && IntIn(value, n) &&
                       WriteChoiceOf(t.GetTagM(ProfileTool::kEndMode), n, 3);
            case kCtlDiameter:
                return SetPickValue(t, 0, value);
            case kCtlPickAngle:
                return SetPickValue(t, 1, value);
            case kCtlGeometry:
                return IntIn(value, n) && WriteChoiceOf(TreeTag(Opt::kPolygonsNurbs), n, 2);
            case kCtlRailDiv:
                return SetRailDivisions(value);
            case kCtlFreeze:
                if (!Polygons() || !DblIn(value, v) || !std::isfinite(v))
                    return false;
                // The value is stored twice because FreezeErr works on the setting, not on an
                // argument. The first write removes negatives, the second stores what FreezeErr
                // makes of it: with a floor of 0.002, an entry of -1 becomes 0 and then 0.002, and
                // an entry of 0.01 stays as it is.
                modsrv::SetLegDbl(OptLeg::kProfFreezeErr, std::max(v, 0.0));
                modsrv::SetLegDbl(OptLeg::kProfFreezeErr, FreezeErr());
                return true;
            case kCtlKeepCurves:
                return modpanel::LegIntSet(OptLeg::kProfKeepCurves, value, true);
            case kCtlPivotX:
            case kCtlPivotY: {
                Vec2DCell* p = PivotCell();
                if (!p || !DblIn(value, v) || !std::isfinite(v))
                    return false;
                (vid == kCtlPivotX ? p->m_val.x : p->m_val.y) = v;
                return true;
            }
            case kCtlFlipH:
            case kCtlFlipV:
                // Any non-zero number is stored as 1, so the flags hold just 0 or 1 and read back
                // as a boolean control's value.
                if (!IntIn(value, n))
                    return false;
                (vid == kCtlFlipH ? d.flipH : d.flipV) = n != 0 ? 1 : 0;
                return true;
            case kCtlLibType:
                if (!IntIn(value, n))
                    return false;
                // The order matters: SwitchLibrary takes no argument, so the new type has to be in
                // the settings before it runs, and ShowLibs comes last so that the browser is
                // given the library the record holds after the switch.
                modsrv::SetLegInt(OptLeg::kProfLibType, WrapIndex(n, 2));
                d.SwitchLibrary();
                libpanel::ShowLibs(d.lib.GetM(), nullptr);
                return true;
            case kCtlShowHnd:
                return modpanel::LegIntSet(OptLeg::kProfShowHandles, value, true);
            case kCtlShowDims:
                return modsrv::LegInt(OptLeg::kProfShowHandles) != 0 &&
                       modpanel::LegIntSet(OptLeg::kProfShowDims, value, true);
            case kCtlShowXY:
                return modpanel::LegIntSet(OptLeg::kProfShowXY, value, true);
            default:
                return false;
        }
    });
}
