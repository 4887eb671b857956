#include "options/PopupPanel.h"

#include <cstring>

#include "foundation/system/EntryGuard.h"
#include "options/PresetPopup.h"

namespace {

int PopCount(void* data) {
    return GuardEntry<int>(0, [&]() -> int {
        const auto* m = static_cast<const PopupCellManager*>(data);
        return m ? m->PopupCount() : 0;
    });
}

const char* PopName(void* data, int i) {
    return GuardEntry<const char*>("", [&]() -> const char* {
        const auto* m = static_cast<const PopupCellManager*>(data);
        const char* name = m ? m->PopupName(i) : nullptr;
        return name ? name : "";
    });
}

}  // namespace

HostXPanelHint PopupPanelHint(PopupCellManager* manager, uint32_t cid) {
    HostXPanelHint h;
    std::memset(&h, 0, sizeof h);
    h.kind = HOST_XHINT_POPFUNCS;
    h.cid = cid;
    h.data = manager;
    h.popCount = PopCount;
    h.popName = PopName;
    return h;
}

bool PopupPanelPick(PopupCellManager* manager, const HostXPanelFuncs* xp, HostXPanelID panel, uint32_t cid) {
    if (!manager || !xp || !xp->formGet || !panel)
        return false;
    const void* v = xp->formGet(panel, cid);
    if (!v)
        return false;
    manager->ChangePopupI(*static_cast<const int*>(v));
    return true;
}
