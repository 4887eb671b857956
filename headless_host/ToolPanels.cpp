// The active tool's view panel: made by the tool's panel callback at
// activation, its values read and written through the tool's get and set
// callbacks; the script's panel commands reach it at once.

#include "headless_host/PanelForms.h"

void HeadlessHost::PanelDescribeView(HostXPanelID panel, const HostXPanelData* data, HostXPanelGetFunc* get,
                                     HostXPanelSetFunc* set) {
    Panel* p = s_current->FindPanel(panel);
    if (!p)
        return;
    PanelDescribe(panel, data);
    p->get = get;
    p->set = set;
}

void HeadlessHost::PanelViewInst(HostXPanelID panel, void* inst) {
    if (Panel* p = s_current->FindPanel(panel))
        p->inst = inst;
}

void* HeadlessHost::PanelControlData(HostXPanelID panel, uint32_t cid) {
    Panel* p = s_current->FindPanel(panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    return c ? c->ctlData : nullptr;
}
