// The angle sketcher as a test server: three clicks place the centre, the
// radius point and the angle point; a build writes the sweep into the mesh
// as an arc polyline (one line per piece) and prints the angle.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "headless_host/tests/TestModuleTools.h"
#include "foundation/system/SysIO.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/AngleTool.h"

namespace {

class ReportingAngleTool : public AngleTool {
public:
    int MouseDown(BEvent& event, BScene& scene) override {
        const int r = AngleTool::MouseDown(event, scene);
        SysM()->MessageInfo("angle down", std::to_string(r).c_str());
        return r;
    }
};

LwViewport s_angleDownVpt;

// Pieces of the arc: one per sixteenth of a turn, at least one.
int ArcPieces(double angle) {
    const double n = std::ceil(std::abs(angle) / (std::numbers::pi / 8));
    return n < 1 ? 1 : n > 1024 ? 1024 : static_cast<int>(n);
}

class AngleToolRecord : public LwToolRecord {
public:
    AngleToolRecord() : LwToolRecord(new ReportingAngleTool, s_angleDownVpt) {}

    const char* BuildTool(st_MeshEditOp* op) override {
        auto* t = static_cast<AngleTool*>(tool.GetM());
        if (!t || !t->AngHnd() || !t->RadHnd())
            return "no sweep placed";
        t->Refresh();
        CSys<double> cs;
        if (!t->CalcToolRCSys(cs))
            return "no sweep placed";
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", t->Angle());
        SysM()->MessageInfo("angle sweep", text);
        const int n = ArcPieces(t->Angle());
        st_GCoreVertex* prev = nullptr;
        for (int k = 0; k <= n; ++k) {
            Vec3<double> p = t->RadHnd()->Pos();
            cs.RotatePntACW(p, t->Angle() * k / n);
            const double xyz[3] = {p.x, p.y, p.z};
            st_GCoreVertex* v = op->addPoint(op->state, xyz);
            if (!v)
                return "the arc could not be written";
            st_GCoreVertex* line[2] = {prev, v};
            if (prev && !op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 2, line))
                return "the arc could not be written";
            prev = v;
        }
        return nullptr;
    }
};

}  // namespace

int ActTestAngleTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<AngleToolRecord>::Activate(v, g, l, true);
}

const HostTagInfo kTestAngleTool[] = KEMDO_TAGS("AngleTool", "Test", "AngleTool");
