// The vector sketcher as a test server: clicks place the pivot and the
// direction point, the panel's "Mode" changes the mode, and a build writes
// the vector into the mesh as a line and prints its length.

#include <cstdio>
#include <string>

#include "headless_host/tests/TestModuleTools.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/VectorTool.h"

namespace {

// Wraps a VectorTool so that its mouse-down answers, mode changes and length appear as messages.
// The record owns no copy of the tool's state: the panel callbacks find the record through the
// instance pointer given to viewInst, then read or change the mode on the tool itself. A mode
// change flags a redraw and an update, and the build takes whatever handles the tool holds at that
// moment.
class ReportingVectorTool : public VectorTool {
public:
    int MouseDown(BEvent& event, BScene& scene) override {
        const int r = VectorTool::MouseDown(event, scene);
        SysM()->MessageInfo("vector down", std::to_string(r).c_str());
        return r;
    }
};

LwViewport s_vectorDownVpt;

constexpr uint32_t kCtlMode = 0x8601;

class VectorToolRecord : public LwToolRecord {
public:
    VectorToolRecord() : LwToolRecord(new ReportingVectorTool, s_vectorDownVpt) {}

    // The cast relies on the constructor having put a ReportingVectorTool in the record. Callers
    // still check for null.
    VectorTool* Vector() { return static_cast<VectorTool*>(tool.GetM()); }

    // The result depends on the handles present: without a pivot it is an error, with the pivot
    // alone a one-point polygon, with both a two-point line. The distance is printed in the last
    // two cases, after the refresh.
    const char* BuildTool(st_MeshEditOp* op) override {
        VectorTool* t = Vector();
        if (!t || !t->PivHnd())
            return "no vector placed";
        t->Refresh();
        char text[32];
        // A length of 2.5 prints as "2.500000"; text beyond 31 characters is cut by snprintf.
        std::snprintf(text, sizeof text, "%.6f", t->Dist());
        SysM()->MessageInfo("vector dist", text);
        if (!t->DirHnd())
            return AddTestPointPoly(op, t->PivHnd()->Pos()) ? nullptr : "the pivot could not be written";
        const Vec3<double> ends[2] = {t->PivHnd()->Pos(), t->DirHnd()->Pos()};
        st_GCoreVertex* v[2] = {};
        for (int i = 0; i < 2; ++i) {
            const double xyz[3] = {ends[i].x, ends[i].y, ends[i].z};
            // Each vertex is kept for the polygon below, and the first refused point ends the
            // build with an error.
            if (!(v[i] = op->addPoint(op->state, xyz)))
                return "the vector could not be written";
        }
        return op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 2, v)
                   ? nullptr
                   : "the vector could not be written";
    }

    HostXPanelID Panel() override {
        static const HostXPanelControl controls[] = {{kCtlMode, "Mode", HOST_XCTL_CHOICE, nullptr},
                                                     {0, nullptr, nullptr, nullptr}};
        static const HostXPanelData data[] = {{kCtlMode, "Mode", HOST_XCTL_INTEGER}, {0, nullptr, nullptr}};
        // The control's integer goes unchanged to ChangeMode and comes back from Mode(), so the
        // order of these labels must follow the tool's mode numbers. The null ends the list.
        static const char* const modes[] = {"Pivot", "Move", "Distance", "Scale", "Centre", nullptr};
        const auto* funcs =
            globalm ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                    : nullptr;
        if (!funcs || !funcs->create || !funcs->describeView)
            return nullptr;
        HostXPanelID panel = funcs->create(HOST_XPANEL_VIEW, controls);
        if (!panel)
            return nullptr;
        funcs->describeView(panel, data, Get, Set);
        if (funcs->viewInst)
            funcs->viewInst(panel, this);
        HostXPanelHint hints[2] = {};
        hints[0].kind = HOST_XHINT_CHOICES;
        hints[0].cid = kCtlMode;
        hints[0].items = modes;
        hints[1].kind = HOST_XHINT_END;
        if (funcs->hint)
            funcs->hint(panel, hints);
        return panel;
    }

    static void* Get(void* inst, uint32_t vid) {
        VectorTool* t = inst ? static_cast<VectorToolRecord*>(inst)->Vector() : nullptr;
        if (!t || vid != kCtlMode)
            return nullptr;
        // The caller receives an address, so the integer must outlive this call. It is shared by
        // all records and refilled on each read.
        static int mode;
        mode = t->Mode();
        return &mode;
    }

    // A new mode is the tool's ChangeMode; the handles are drawn again.
    static int Set(void* inst, uint32_t vid, void* value) {
        auto* rec = static_cast<VectorToolRecord*>(inst);
        VectorTool* t = rec ? rec->Vector() : nullptr;
        if (!t || vid != kCtlMode || !value)
            return HOST_XSET_REFUSED;
        const bool changed = t->ChangeMode(*static_cast<const int*>(value));
        // Prints the mode the tool now has, not the one requested, so a change that was not taken
        // shows the old number.
        SysM()->MessageInfo("vector mode", std::to_string(t->Mode()).c_str());
        // An unchanged mode asks for neither a redraw nor a rebuild, though the panel is refreshed
        // either way.
        if (changed) {
            rec->dirtyCode = kDirtyRedraw;
            rec->testCode = HOST_TOOL_TEST_UPDATE;
        }
        return HOST_XSET_REFRESH_ALL;
    }
};

}  // namespace

// Nothing needs resetting here, as the mode lives in the tool that each record creates for itself.
int ActTestVectorTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<VectorToolRecord>::Activate(v, g, l, true);
}

const HostTagInfo kTestVectorTool[] = KEMDO_TAGS("VectorTool", "Test", "VectorTool");
