// The plain point tool as a test server: clicks place and move its one
// handle, a build writes it into the mesh as a point.

#include <string>

#include "headless_host/tests/TestModuleTools.h"
#include "foundation/system/SysIO.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/PointTools.h"

namespace {

class ReportingPointTool : public PointTool {
public:
    int MouseDown(BEvent& event, BScene& scene) override {
        const int r = PointTool::MouseDown(event, scene);
        SysM()->MessageInfo("point tool down", std::to_string(r).c_str());
        return r;
    }
};

LwViewport s_pointDownVpt;

class PointToolRecord : public LwToolRecord {
public:
    PointToolRecord() : LwToolRecord(new ReportingPointTool, s_pointDownVpt) {}
    const char* BuildTool(st_MeshEditOp* op) override {
        const auto* t = static_cast<const PointTool*>(tool.Get());
        const HndLeg* h = t ? t->Hnd() : nullptr;
        if (!h)
            return "no point placed";
        return AddTestPointPoly(op, h->Pos()) ? nullptr : "the point could not be written";
    }
};

}  // namespace

int ActTestPointTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<PointToolRecord>::Activate(v, g, l, true);
}

const HostTagInfo kTestPointTool[] = KEMDO_TAGS("PointTool", "Test", "PointTool");
