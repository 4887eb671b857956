#pragma once
// What the add-to-library panels' buttons share: the record attached to a
// control does its step, then its browser choices are stored, a build and a
// redraw asked for and the panel refreshed.

#include <cstdint>

#include "host/shell/ToolPanel.h"

template <class R, class F>
void PressLibButton(HostXPanelID panel, uint32_t dataCid, F own) {
    toolpanel::PanelButton<R>(panel, dataCid, [&](R& d) {
        own(d);
        d.StoreSlots();
        d.Changed();
        toolpanel::RefreshView(panel);
    });
}
