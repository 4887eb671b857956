// The point tool with its coordinate system (mode 0: point and axis
// handles) as a test server: a build writes both handles into the mesh as
// points and prints how far the axis handle lies from the point.

#include <cstdio>
#include <string>

#include "headless_host/tests/TestModuleTools.h"
#include "foundation/system/SysIO.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/PointTools.h"

namespace {

class ReportingPointCsTool : public PointCsTool {
public:
    ReportingPointCsTool() : PointCsTool(0) {}
    int MouseDown(BEvent& event, BScene& scene) override {
        const int r = PointCsTool::MouseDown(event, scene);
        SysM()->MessageInfo("point cs down", std::to_string(r).c_str());
        return r;
    }
};

LwViewport s_pointCsDownVpt;

class PointCsToolRecord : public LwToolRecord {
public:
    PointCsToolRecord() : LwToolRecord(new ReportingPointCsTool, s_pointCsDownVpt) {}
    const char* BuildTool(st_MeshEditOp* op) override {
        auto* t = static_cast<PointCsTool*>(tool.GetM());
        if (!t || !t->PointHnd())
            return "no point placed";
        t->Refresh();
        const Vec3<double> p = t->PointHnd()->Pos();
        if (!AddTestPointPoly(op, p))
            return "the point could not be written";
        if (const CsHnd* a = t->AxisHnd()) {
            if (!AddTestPointPoly(op, a->Pos()))
                return "the axis point could not be written";
            char text[32];
            std::snprintf(text, sizeof text, "%.6f", (a->Pos() - p).Length());
            SysM()->MessageInfo("point cs axis", text);
        }
        return nullptr;
    }
};

}  // namespace

int ActTestPointCsTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<PointCsToolRecord>::Activate(v, g, l, true);
}

const HostTagInfo kTestPointCsTool[] = KEMDO_TAGS("PointCsTool", "Test", "PointCsTool");
