// The CrossWalk panel: the sketch colour, how and in which style the
// crossing is written, its length (the vector's) and width, and the bar and
// side-line sizes its style uses.

#include "servers/smart/MarkingRows.h"
#include "servers/smart/MarkingTools.h"
#include "tools/sketch/VectorTool.h"

namespace CrossWalkPanel {

using namespace toolpanel;
using namespace markrows;

constexpr RowList kCrossList = RowsOf(kCrossRows);
constexpr PanelTables kCrossTables{kCrossList.rows};

}  // namespace CrossWalkPanel

HostXPanelID PanelCrossWalk(st_CrossWalkData& data) {
    using namespace CrossWalkPanel;
    return OpenRowPanel(data, kCrossRows, kCrossDividers, kCrossTables, GetCrossWalk, SetCrossWalk);
}

void* GetCrossWalk(void* inst, uint32_t vid) {
    using namespace CrossWalkPanel;
    return PanelGet<st_CrossWalkData>(inst, vid, kCrossTables.controls, [&](st_CrossWalkData& d) -> void* {
        if (vid == kCtlCrossLength)
            return TagDblOut(d.Vec().GetTagM(VectorTool::kDist));
        return MarkGet(CrossRow(vid));
    });
}

int SetCrossWalk(void* inst, uint32_t vid, void* value) {
    using namespace CrossWalkPanel;
    return PanelSet<st_CrossWalkData>(inst, vid, kCrossTables.controls, [&](st_CrossWalkData& d) {
        double v = 0;
        // The length moves the end handle through the vector's "Dist".
        if (vid == kCtlCrossLength)
            return DblIn(value, v) && WriteDbl(d.Vec().GetTagM(VectorTool::kDist), v);
        return MarkSet(CrossRow(vid), value);
    });
}
