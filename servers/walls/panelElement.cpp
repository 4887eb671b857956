// The Element tool's panel: how shapes are written, the element browser,
// and the two points of the vector in the work UCS.

#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"
#include "tools/sketch/VectorTool.h"

namespace ElementPanel {

using namespace toolpanel;
using namespace libpanel;

// Connects a panel to a vector sketcher and a shape library. One row table supplies the controls
// for opening the panel and for both callbacks, which find the tool's record from inst and branch
// on the control id. Ids they do not handle themselves go on to the library rows. The points are
// kept in world space and converted to the work UCS on the way out and back on the way in.
constexpr uint32_t kCtlStart = 0x8001, kCtlEnd = 0x8002;

constexpr PanelRow kElementRows[] = {
    kRowShapeInstances,
    kRowThumb,
    kRowShape,
    kRowLibrary,
    kRowRows,
    {kCtlStart, "Start Point", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kCtlEnd, "End Point", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
};
constexpr PanelTables kElementTables{kElementRows};

// A handle's position in the work UCS; null without the handle.
void* HandleOut(const VectorTool& t, const HndLeg* h) {
    if (!h)
        return nullptr;
    const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
    return Dbl3Out(t.ConvHndPosLWtoUCS(p));
}

// A typed position in the work UCS as a world point; false when refused.
bool HandleIn(const VectorTool& t, const void* value, Vec3<double>& out) {
    // Two things can refuse: a value that does not read as three numbers, and a conversion that
    // yields no position. In both cases out stays untouched, so the handle keeps its place.
    double xyz[3];
    const double* lw = Dbl3In(value, xyz) ? t.ConvHndPosUCStoLW(xyz) : nullptr;
    if (!lw)
        return false;
    out = Vec3<double>(lw[0], lw[1], lw[2]);
    return true;
}

}  // namespace ElementPanel

HostXPanelID PanelElement(st_ElementData& d) {
    using namespace ElementPanel;
    const BrowserHints lib = BrowserHintsOf(false);
    const HostXPanelHint hints[] = {
        ShapeInstancesHint(), DividerHint(kCtlShapeInstances), lib.thumbDraw, lib.thumbZoom, lib.shape,
        lib.library,          DividerHint(kCtlRows),           EndHint(),
    };
    // The browser is made the shown one before the panel opens; the null says there is no second
    // browser.
    ShowLibs(d.lib.GetM(), nullptr);
    return OpenPanel(d, kElementTables.controls, kElementTables.data, GetElement, SetElement, hints);
}

void* GetElement(void* inst, uint32_t vid) {
    using namespace ElementPanel;
    return PanelGet<st_ElementData>(inst, vid, kElementTables.controls, [&](st_ElementData& d) -> void* {
        VectorTool& t = d.Vector();
        switch (vid) {
            case kCtlShapeInstances:
                return GetShapeInstances();
            case kCtlStart:
                return HandleOut(t, t.PivHnd());
            case kCtlEnd:
                return HandleOut(t, t.DirHnd());
            default:
                // Every id without a case is taken for a row of the library block, which starts at
                // kCtlShape.
                return LibRowGet(d.lib.Get(), vid, kCtlShape);
        }
    });
}

int SetElement(void* inst, uint32_t vid, void* value) {
    using namespace ElementPanel;
    return LibPanelSet<st_ElementData>(inst, vid, kElementTables.controls, [&](st_ElementData& d) {
        VectorTool& t = d.Vector();
        Vec3<double> p;
        switch (vid) {
            case kCtlShapeInstances:
                return SetShapeInstances(value);
            case kCtlStart:
                // The handle is tested before the value is read. A false result means that nothing
                // was moved.
                if (!t.PivHnd() || !HandleIn(t, value, p))
                    return false;
                t.ChangePivotHnd(p);
                return true;
            case kCtlEnd:
                if (!t.DirHnd() || !HandleIn(t, value, p))
                    return false;
                t.ChangeDirHnd(p);
                return true;
            default:
                return LibRowSet(d.lib.GetM(), vid, kCtlShape, value);
        }
    });
}
