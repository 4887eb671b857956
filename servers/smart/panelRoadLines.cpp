// The Road Lines panel: the sketch colour, single or double lines, the
// offsets' error, the two line types, the width and the pattern lengths the
// types in use take.

#include <algorithm>
#include "servers/smart/MarkingRows.h"
#include "servers/smart/MarkingTools.h"

namespace RoadLinesPanel {

using namespace toolpanel;
using namespace markrows;

constexpr RowList kRoadList = RowsOf(kRoadRows);
constexpr PanelTables kRoadTables{kRoadList.rows};

}  // namespace RoadLinesPanel

HostXPanelID PanelRoadLines(st_RoadLinesData& data) {
    using namespace RoadLinesPanel;
    return OpenRowPanel(data, kRoadRows, kRoadDividers, kRoadTables, GetRoadLines, SetRoadLines);
}

void* GetRoadLines(void* inst, uint32_t vid) {
    using namespace RoadLinesPanel;
    return PanelGet<st_RoadLinesData>(inst, vid, kRoadTables.controls,
                                      [&](st_RoadLinesData&) -> void* { return MarkGet(RoadRow(vid)); });
}

int SetRoadLines(void* inst, uint32_t vid, void* value) {
    using namespace RoadLinesPanel;
    return PanelSet<st_RoadLinesData>(inst, vid, kRoadTables.controls, [&](st_RoadLinesData&) {
        double v = 0;
        // A tolerance finer than a tenth of a pixel is raised to it.
        if (vid == kCtlRoadOffsetErr) {
            if (!DblIn(value, v))
                return false;
            v = std::max(v, RoadLinesMinOffsetErr());
            return MarkSet(RoadRow(vid), &v);
        }
        return MarkSet(RoadRow(vid), value);
    });
}
