/*
 * Shows and edits the position of a single point in a small host panel. Unlike the other panels it
 * talks to the host's panel functions directly: PanelPoint creates the panel, describes its data,
 * binds the record and sets the hints. The host then calls GetPoint and SetPoint with that record
 * as the instance, so the record has to live as long as the panel uses it.
 */
#include <cmath>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/HostGlobals.h"
#include "servers/primitives/PointLwTool.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace {

// The host's panel functions, fetched again by every panel call.
const HostXPanelFuncs* xpanfPoint = nullptr;

// The control table and the data table must use the same id for the position, and each ends with a
// row whose id is 0.
const HostXPanelControl ctlPoint[] = {
    {st_PointData::kCtlPosition, "Position", HOST_XCTL_DISTANCE3, nullptr},
    {0, nullptr, nullptr, nullptr},
};
const HostXPanelData cdataPoint[] = {
    {st_PointData::kCtlPosition, "Position", HOST_XCTL_DISTANCE3},
    {0, nullptr, nullptr},
};
const HostXPanelHint hintsPoint[] = {
    {HOST_XHINT_END, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

HostXPanelID PanelPoint(st_PointData& data) {
    xpanfPoint = globalm
                     ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                     : nullptr;
    // Without create there can be no panel, so this gives null. The functions called afterwards
    // are each tested and skipped when absent.
    if (!xpanfPoint || !xpanfPoint->create)
        return nullptr;
    HostXPanelID panel = xpanfPoint->create(HOST_XPANEL_VIEW, ctlPoint);
    if (!panel)
        return nullptr;
    if (xpanfPoint->describeView)
        xpanfPoint->describeView(panel, cdataPoint, GetPoint, SetPoint);
    if (xpanfPoint->viewInst)
        xpanfPoint->viewInst(panel, &data);
    if (xpanfPoint->hint)
        xpanfPoint->hint(panel, hintsPoint);
    return panel;
}

void* GetPoint(void* inst, uint32_t vid) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        HndLeg* h =
            vid == st_PointData::kCtlPosition && inst ? static_cast<st_PointData*>(inst)->HndM() : nullptr;
        // The address of x is given out for a three-part distance, so the host reads y and z from
        // the doubles that follow it in pos.
        return h ? static_cast<void*>(&h->pos.x) : nullptr;
    });
}

int SetPoint(void* inst, uint32_t vid, void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (vid != st_PointData::kCtlPosition || !inst)
            return int(HOST_XSET_REFUSED);
        st_PointData& d = *static_cast<st_PointData*>(inst);
        // All three components are tested before anything is written, so (1, NaN, 0) is refused
        // with the handle, the saved options and the update codes unchanged.
        const auto* xyz = static_cast<const double*>(value);
        // A position that is not finite would be written into the mesh.
        if (xyz && !(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])))
            return int(HOST_XSET_REFUSED);
        if (HndLeg* h = d.HndM(); h && xyz)
            h->pos = Vec3<double>(xyz[0], xyz[1], xyz[2]);
        if (!g_opt.IsNull() && !g_opt_leg.IsNull())
            SaveOptions(g_opt_leg, g_opt);
        if (!d.tool.IsNull())
            d.tool.GetM()->Refresh();
        // These codes are set after the position is stored and the tool refreshed, so whoever acts
        // on them finds the new state.
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = 1;
        return int(HOST_XSET_REFRESH_ALL);
    });
}
