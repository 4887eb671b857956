// The test module's object pick tool: an older-style tool whose down and
// drag pick the volume face under the cursor through the legacy snap
// engine over the snap set (CSnap::PickObject). Its one handle is the picked
// point, and each pick is told as a message: the volume, the face and, in
// axis views, the edge.

#include <string>

#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "headless_host/tests/TestModuleTools.h"
#include "view/PolObjPick.h"

namespace {

LwViewport s_pickObjDownVpt;

class TestPickObjRecord : public OneHandleRecord {
public:
    TestPickObjRecord() : OneHandleRecord(s_pickObjDownVpt) {}

private:
    void Place(bool /*down*/) override {
        LwScene* scene = lw_scene.GetM();
        if (!scene || snapSnap.IsNull())
            return;
        CSnap& s = *snapSnap.GetM();
        auto* sys = static_cast<LwSysIO*>(SysM());
        const SnapPnt* best = s.PickObject(*scene->EventM()) ? s.SnapResult().Best() : nullptr;
        const auto* p = best ? dynamic_cast<const PolObjPick<double>*>(best->Pick()) : nullptr;
        if (!p) {
            sys->MessageInfo("object pick", "none");
            return;
        }
        std::string text = "volume " + std::to_string(p->obj);
        text += " face ";
        text += std::to_string(p->ItemI());
        if (p->EdgI() >= 0) {
            text += " edge ";
            text += std::to_string(p->EdgI());
        }
        sys->MessageInfo("object pick", text.c_str());
        m_hnd = best->pos;
        m_placed = true;
    }
};

}  // namespace

int ActPickObjTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<TestPickObjRecord>::Activate(v, g, l, false);
}

const HostTagInfo kPickObjTool[] = KEMDO_TAGS("PickObjTool", "Test", "PickObjTool");
