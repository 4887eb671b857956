#pragma once
// Classic panels ("LWPanelServices"): panels with a column of controls
// (choices, bool buttons, popups, canvases, floats, mini sliders, angles,
// buttons), their values, ghosting, placement, event handlers and user-close
// callbacks. The script acts on the last opened panel that does not block as
// the user would: it sets values and presses buttons (the handler runs),
// shows the controls and closes the panel.
//
// Controls are named by their label; a label used again gets ":2", ":3" ...,
// and a control without a label is "#<n>", n its place in creation order.

#include <ostream>
#include <string>

#include "sdk/HostSdk.h"

namespace headless {

// The service record; panels print their creation, opening and closing to
// the output given (none: nothing).
const HostPanelFuncs* ClassicPanelFuncs();
void BindClassicPanels(std::ostream* out);
// Every panel dropped (at shutdown).
void ResetClassicPanels();

// Whether a panel that does not block is open.
bool IsClassicPanelOpen();
// Script actions on that panel; an empty answer when done, else the error.
// Values: choices and popups an item or its index, bool buttons 0 or 1,
// angles in degrees, sliders whole numbers within their range.
std::string ClassicPanelSet(const std::string& control, const std::string& value);
std::string ClassicPanelPress(const std::string& control);
std::string ClassicPanelShow(std::ostream& out);
// As the user closes it: the close callback runs, then the panel closes.
std::string ClassicPanelClose();

}  // namespace headless
