// "TestSegTool": the segment sketcher over the snap engine's scene object. A
// click opens a zone on the curve segment under the cursor (a second click
// on it removes it); the panel's "Offset" sets every zone's distance. A
// build exports the offsets with a tolerance of 0.001 and writes each
// curve's per-segment offsets into its "SOFS" tag, so a dump shows them.

#include <cstdio>
#include <string>
#include <vector>

#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/SegTool.h"

namespace {

constexpr uint32_t kSegOffset = 0x8201;
constexpr uint32_t kSofsTag = HOST_ID4('S', 'O', 'F', 'S');
constexpr double kSegTol = 0.001;

LwViewport s_segDownVpt;

class TestSegRecord : public LwToolRecord {
public:
    TestSegRecord() : LwToolRecord(new SegTool, s_segDownVpt) {
        auto* t = static_cast<SegTool*>(tool.GetM());
        t->IniExSceneObj(*snapSnap.GetM());
        t->DistAsLength();
    }
    SegTool& Seg() { return *static_cast<SegTool*>(tool.GetM()); }
    HostXPanelID Panel() override;
    const char* BuildTool(st_MeshEditOp* op) override {
        const std::vector<int> curveElems = CurveElems(snapElems);
        DynamicArray<int> segCur;
        DynamicArray<double> offsets;
        Container<HndParam> edges;
        Seg().ExportOffsetParam(segCur, offsets, edges, kSegTol);
        std::vector<std::string> texts(curveElems.size());
        for (int i = 0; i < segCur.Count() && i < offsets.Count(); ++i) {
            const int k = segCur[i];
            if (k < 0 || k >= int(texts.size()))
                continue;
            char num[32];
            std::snprintf(num, sizeof num, "%g", offsets[i]);
            texts[k] += (texts[k].empty() ? "" : " ") + std::string(num);
        }
        for (size_t k = 0; k < curveElems.size(); ++k)
            if (curveElems[k] < snapElems.readPols.Count())
                op->polyTagSet(op->state, snapElems.readPols[curveElems[k]], kSofsTag,
                               texts[k].empty() ? nullptr : texts[k].c_str());
        return nullptr;
    }

private:
    // The host owns the form.
    const HostXPanelFuncs* m_funcs = nullptr;
    HostXPanelID m_panel = nullptr;
};

// The first zone's distance; off while there is no zone.
void* SegGet(void* inst, uint32_t vid) {
    auto* rec = static_cast<TestSegRecord*>(inst);
    return vid == kSegOffset && rec ? rec->Seg().ValueP() : nullptr;
}
int SegSet(void* inst, uint32_t vid, void* value) {
    auto* rec = static_cast<TestSegRecord*>(inst);
    if (vid != kSegOffset || !rec || !rec->Seg().ValueP())
        return HOST_XSET_REFUSED;
    rec->Seg().SetValues(*static_cast<double*>(value));
    rec->testCode = HOST_TOOL_TEST_UPDATE;
    return HOST_XSET_REFRESH_CONTROL;
}

HostXPanelID TestSegRecord::Panel() {
    static const HostXPanelControl controls[] = {{kSegOffset, "Offset", HOST_XCTL_DISTANCE, nullptr},
                                                 {0, nullptr, nullptr, nullptr}};
    static const HostXPanelData data[] = {{kSegOffset, "Offset", HOST_XCTL_DISTANCE}, {0, nullptr, nullptr}};
    return OpenViewPanel(m_funcs, m_panel, this, controls, data, SegGet, SegSet);
}

}  // namespace

int ActSegTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<TestSegRecord>::Activate(v, g, l, true);
}
