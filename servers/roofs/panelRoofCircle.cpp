/*
 * Builds the NGon Roof tool's panel and connects its controls to three places: the global options
 * for roof shape, slope and edge count, the sketch circle for base mode, center and radii, and the
 * cylinder's options for the dimension switch. The get and set callbacks mirror each other case by
 * case and pass ids they do not know to the shared roof rows. A null from the getter means that
 * the control has no value at present, which is how the radii behave until the circle is phased.
 */
#include <cstdio>

#include "servers/roofs/RoofPanel.h"
#include "servers/roofs/RoofTools.h"
#include "servers/walls/ArchPanel.h"
#include "foundation/system/SysIO.h"
#include "servers/primitives/PrimPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/building/RoofOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/CircleTool.h"

namespace RoofCirclePanel {

using namespace toolpanel;
using namespace roofpanel;

// These ids must stay distinct from those of the shared rows used in the table below, because one
// switch serves both and its default hands the rest to CommonGet and CommonSet.
constexpr uint32_t kCtlTipEdge = 0x8010, kCtlSlope = 0x8011, kCtlEdgeCount = 0x8012, kCtlBaseMode = 0x8013,
                   kCtlCenter = 0x8014, kCtlRadiusA = 0x8015, kCtlRadiusB = 0x8016, kCtlShowDim = 0x8017;

constexpr PanelRow kCircRows[] = {
    kRowSketchColor,
    kRowSurface,
    {kCtlTipEdge, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlSlope, "Slope", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlEdgeCount, "Edge Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kCtlRadiusA, "Radius A", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlRadiusB, "Radius B", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    ARCH_UV_ROWS,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kCircTables{kCircRows};

const char* const kCircTips[] = {"Tip", "Edge", nullptr};
// The position in this list is the mode number given to ChangeMode and returned by Mode, so
// "Elliptic" is 3, the value tested for Radius B. Reordering the names would break both.
const char* const kCircModes[] = {"Radius", "Diameter", "3point", "Elliptic", nullptr};

// The edge options live in the global option set, not in the tool record, so an edit here is seen
// by whatever else reads that set. Null before the set exists.
NGonRoofObjOpt* NGon() {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<NGonRoofObjOpt>(Opt::kNGonRoof);
}

// "Edge Count": below 3 is 3; past the limit it is cut back, and the user
// told.
bool SetEdgeCount(const void* value) {
    // The sides are written before the limit is tested, and i keeps the number as typed. With a
    // limit of 100, say, typing 250 still counts as a successful set and brings up the message,
    // while typing 2 is raised without one.
    NGonRoofObjOpt* n = NGon();
    int i = 0;
    if (!n || !IntIn(value, i) || !n->SetSides(i))
        return false;
    if (i > NGonRoofObjOpt::kMaxSides) {
        char text[64];
        std::snprintf(text, sizeof text, "Edge Count cut back to %d!", NGonRoofObjOpt::kMaxSides);
        if (SysIO* sys = SysM())
            sys->MessageInfo(text, nullptr);
    }
    return true;
}

// The tool is marked dirty after a successful write and not otherwise, so a refused value causes
// no rebuild of the circle. The callers check the phase and mode beforehand.
bool SetRadius(CircTool& t, int tag, const void* value) {
    CircToolSize* s = t.SizeM();
    double v = 0;
    if (!s || !DblIn(value, v) || !WriteDbl(s->GetTagTM(tag), v))
        return false;
    t.Dirty();
    return true;
}

}  // namespace RoofCirclePanel

HostXPanelID PanelRoofCircle(st_RoofCircleData& data) {
    using namespace RoofCirclePanel;
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        ChoicesHint(kCtlTipEdge, kCircTips),
        ChoicesHint(kCtlBaseMode, kCircModes),
        DividerHint(kCtlSurface),
        DividerHint(kCtlEdgeCount),
        DividerHint(kCtlRadiusB),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    return OpenPanel(data, kCircTables.controls, kCircTables.data, GetRoofCircle, SetRoofCircle, hints);
}

void* GetRoofCircle(void* inst, uint32_t vid) {
    using namespace RoofCirclePanel;
    return PanelGet<st_RoofCircleData>(inst, vid, kCircTables.controls, [&](st_RoofCircleData& d) -> void* {
        CircTool& t = d.Circ();
        void* out = nullptr;
        switch (vid) {
            case kCtlTipEdge: {
                NGonRoofObjOpt* n = NGon();
                return n ? TagIntOut(n->GetTagTM(NGonRoofObjOpt::kTipEdge)) : nullptr;
            }
            case kCtlSlope: {
                const RoofOpt* r = RoofOptM();
                return r ? DblOut(r->Slope(RoofOpt::kSideSlope)) : nullptr;
            }
            case kCtlEdgeCount: {
                const NGonRoofObjOpt* n = NGon();
                return n ? IntOut(n->Sides()) : nullptr;
            }
            case kCtlBaseMode:
                return IntOut(t.Mode());
            case kCtlCenter:
                return primpanel::CenterGet(t);
            case kCtlRadiusA:
                return t.IsPhased() ? DblOut(t.RadiusA()) : nullptr;
            case kCtlRadiusB:
                // A second radius exists for mode 3, "Elliptic", alone; in the other modes the
                // control stays empty, and the setter refuses under the same condition.
                return t.IsPhased() && t.Mode() == 3 ? DblOut(t.RadiusB()) : nullptr;
            case kCtlShowDim:
                // This switch is the cylinder's own tag, so changing it here changes it for the
                // cylinder too.
                return TagIntOut(SetTag(Opt::kCyl, CylObjOpt::kShowDim));
            default:
                return CommonGet(vid, out) ? out : nullptr;
        }
    });
}

int SetRoofCircle(void* inst, uint32_t vid, void* value) {
    using namespace RoofCirclePanel;
    return PanelSet<st_RoofCircleData>(inst, vid, kCircTables.controls, [&](st_RoofCircleData& d) {
        CircTool& t = d.Circ();
        int i = 0;
        double v = 0;
        bool ok = true;
        switch (vid) {
            case kCtlTipEdge: {
                NGonRoofObjOpt* n = NGon();
                return n && IntIn(value, i) && n->SetTipEdge(i);
            }
            case kCtlSlope: {
                RoofOpt* r = RoofOptM();
                return r && DblIn(value, v) && r->SetSlope(RoofOpt::kSideSlope, v);
            }
            case kCtlEdgeCount:
                return SetEdgeCount(value);
            case kCtlBaseMode:
                // An unreadable value must not reach ChangeMode, since i would still be 0 and
                // would switch the circle to "Radius".
                if (!IntIn(value, i))
                    return false;
                t.ChangeMode(i);
                return true;
            case kCtlCenter:
                return primpanel::CenterSet(t, value);
            case kCtlRadiusA:
                return t.IsPhased() && SetRadius(t, CircToolSize::kRadiusA, value);
            case kCtlRadiusB:
                return t.IsPhased() && t.Mode() == 3 && SetRadius(t, CircToolSize::kRadiusB, value);
            case kCtlShowDim:
                return IntIn(value, i) && WriteInt(SetTag(Opt::kCyl, CylObjOpt::kShowDim), i != 0 ? 1 : 0);
            default:
                // CommonSet tells by its result whether the id was its own and by ok whether the
                // value was taken; both must hold, so an unknown id is refused.
                return CommonSet(vid, value, ok) && ok;
        }
    });
}
