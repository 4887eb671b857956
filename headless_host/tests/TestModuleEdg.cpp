// "TestEdgTool": the edge tool over the snap engine's scene object. A click
// adds or removes the curve segment under the cursor, Ctrl (flags 1) takes
// the whole curve, the panel's "Select All" picks every segment and its
// "Selection" choice makes drags box or lasso selections. A build writes the
// picked segment numbers of each curve into its "EDGS" tag, so a dump shows
// the selection.

#include <algorithm>
#include <string>
#include <vector>

#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/LwToolRecord.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditToolMsg.h"

namespace {

constexpr uint32_t kEdgSelMode = 0x8101, kEdgSelAll = 0x8102;
constexpr uint32_t kEdgsTag = HOST_ID4('E', 'D', 'G', 'S');

class TestEdgRecord;
// The one open record: panel buttons reach the tool through it.
TestEdgRecord* s_edgRec = nullptr;
// The selection mode the tool gives its events (0 single, 1 box, 2 lasso).
int s_edgSelMode = 0;
LwViewport s_edgDownVpt;

class TestEdgRecord : public LwToolRecord {
public:
    TestEdgRecord() : LwToolRecord(new EdgTool, s_edgDownVpt) {
        static_cast<EdgTool*>(tool.GetM())->IniExSceneObj(*snapSnap.GetM());
        s_edgRec = this;
    }
    ~TestEdgRecord() override {
        if (s_edgRec == this)
            s_edgRec = nullptr;
    }
    int Down(const HostToolEvent* e) {
        if (LwScene* scene = lw_scene.GetM())
            scene->EventM()->selMode = s_edgSelMode;
        return LwToolRecord::Down(e);
    }
    void SelectAll() {
        tool.GetM()->ProcessObj(EditTool_Sel_All::MsgCellC());
        testCode = HOST_TOOL_TEST_UPDATE;
    }
    HostXPanelID Panel() override;
    const char* BuildTool(st_MeshEditOp* op) override {
        const std::vector<int> curveElems = CurveElems(snapElems);
        std::vector<std::vector<int>> segs(curveElems.size());
        const EditTool& t = static_cast<const EditTool&>(*tool.Get());
        for (int g = 0; g < t.ZoneGroupCount(); ++g)
            for (int z = 0; z < t.Group(g).Count(); ++z)
                if (const auto* zone = dynamic_cast<const EdgZone*>(t.Group(g)[z]))
                    for (const EdgTopo& r : zone->Edges())
                        if (r.elem >= 0 && r.elem < int(segs.size()))
                            segs[r.elem].push_back(r.edge);
        for (size_t k = 0; k < curveElems.size(); ++k) {
            const int e = curveElems[k];
            if (e >= snapElems.readPols.Count())
                continue;
            std::sort(segs[k].begin(), segs[k].end());
            std::string text;
            for (int s : segs[k])
                text += (text.empty() ? "" : " ") + std::to_string(s);
            op->polyTagSet(op->state, snapElems.readPols[e], kEdgsTag, text.empty() ? nullptr : text.c_str());
        }
        return nullptr;
    }

private:
    // The host owns the form.
    const HostXPanelFuncs* m_funcs = nullptr;
    HostXPanelID m_panel = nullptr;
};

void* EdgGet(void*, uint32_t vid) {
    return vid == kEdgSelMode ? &s_edgSelMode : nullptr;
}
int EdgSet(void*, uint32_t vid, void* value) {
    if (vid != kEdgSelMode)
        return HOST_XSET_REFUSED;
    const int v = *static_cast<int*>(value);
    s_edgSelMode = v < 0 ? 0 : v > 2 ? 2 : v;
    return HOST_XSET_REFRESH_CONTROL;
}
void EdgSelAll(HostXPanelID, uint32_t) {
    if (s_edgRec)
        s_edgRec->SelectAll();
}

HostXPanelID TestEdgRecord::Panel() {
    static const HostXPanelControl controls[] = {{kEdgSelMode, "Selection", HOST_XCTL_CHOICE, nullptr},
                                                 {kEdgSelAll, "Select All", HOST_XCTL_BUTTON, nullptr},
                                                 {0, nullptr, nullptr, nullptr}};
    static const HostXPanelData data[] = {{kEdgSelMode, "Selection", HOST_XCTL_INTEGER},
                                          {0, nullptr, nullptr}};
    static const char* const modes[] = {"Single", "Box", "Lasso", nullptr};
    HostXPanelHint hints[3] = {};
    hints[0].kind = HOST_XHINT_CHOICES;
    hints[0].cid = kEdgSelMode;
    hints[0].items = modes;
    hints[1].kind = HOST_XHINT_BUTTON;
    hints[1].cid = kEdgSelAll;
    hints[1].button = EdgSelAll;
    hints[2].kind = HOST_XHINT_END;
    return OpenViewPanel(m_funcs, m_panel, this, controls, data, EdgGet, EdgSet, hints);
}

}  // namespace

int ActEdgTool(int v, HostGlobalFunc* g, void* l, void*) {
    s_edgSelMode = 0;
    return LwToolRecordCallbacks<TestEdgRecord>::Activate(v, g, l, true);
}
