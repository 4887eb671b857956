#pragma once
// A preset popup in a tool's form: an "iPopChoice" control whose items the
// form asks of the popup manager each time it shows them, and whose pick the
// tool's change callback hands to the manager.

#include <cstdint>

#include "sdk/HostSdk.h"

class PopupCellManager;

// The hint that ties control cid to the manager (not owned; it must outlive
// the form). Tool panels refresh the manager's list when they build the form.
HostXPanelHint PopupPanelHint(PopupCellManager* manager, uint32_t cid);
// Reads the picked item of control cid and passes it to the manager (load,
// save or open the folder). False when the form has no value for it.
bool PopupPanelPick(PopupCellManager* manager, const HostXPanelFuncs* xp, HostXPanelID panel, uint32_t cid);
