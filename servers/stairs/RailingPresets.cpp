#include "servers/stairs/RailingPresets.h"

#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/building/RailingOpt.h"

PopupRailingObjOpt* GlobalRailingOpt() {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<PopupRailingObjOpt>(Opt::kRailing);
}

int railing_popupcount(void* /*data*/) {
    return toolpanel::PresetCount(GlobalRailingOpt());
}

const char* railing_popupname(void* /*data*/, int i) {
    return toolpanel::PresetName(GlobalRailingOpt(), i);
}

int* RailingPresetValue() {
    // Handed to the host, which may write through it: set back every time.
    static int value = -1;
    value = -1;
    return &value;
}

void RailingPresetPick(int i) {
    toolpanel::PresetPick(GlobalRailingOpt(), i);
}
