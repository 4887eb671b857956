// The Analyze panel: which problem the marks show.

#include "foundation/ArrayHelpers.h"
#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"

namespace AnalyzePanel {

using namespace toolpanel;

// Shows one choice, the problem to be marked, and keeps it in the legacy option record, so both
// callbacks ignore the tool record they are handed.
constexpr uint32_t kCtlShowProblem = 0x8000;

constexpr PanelRow kAnalyzeRows[] = {{kCtlShowProblem, "Show Problem", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}};
constexpr PanelTables kAnalyzeTables{kAnalyzeRows};

// The position of a text is the stored value, 0 or 1, and the null ends the list.
const char* const kProblems[] = {"Open Curve Ends", "Loop Disconnections", nullptr};

}  // namespace AnalyzePanel

HostXPanelID PanelAnalyze(st_AnalyzeData& data) {
    using namespace AnalyzePanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlShowProblem, kProblems), DividerHint(kCtlShowProblem),
                                    EndHint()};
    return OpenPanel(data, kAnalyzeTables.controls, kAnalyzeTables.data, GetAnalyze, SetAnalyze, hints);
}

void* GetAnalyze(void* inst, uint32_t vid) {
    using namespace AnalyzePanel;
    return PanelGet<st_AnalyzeData>(inst, vid, kAnalyzeTables.controls, [&](st_AnalyzeData&) {
        return modpanel::LegIntGet(OptLeg::kAnalyzeShowProblem);
    });
}

int SetAnalyze(void* inst, uint32_t vid, void* value) {
    using namespace AnalyzePanel;
    return PanelSet<st_AnalyzeData>(inst, vid, kAnalyzeTables.controls, [&](st_AnalyzeData&) {
        int v = 0;
        // An unreadable value is refused and leaves the stored choice as it was.
        if (!IntIn(value, v))
            return false;
        // The 2 is the number of texts in kProblems and must grow with that list; a value of 2
        // wraps to 0.
        modsrv::SetLegInt(OptLeg::kAnalyzeShowProblem, WrapIndex(v, 2));
        return true;
    });
}
