#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include <string>
#include <vector>

#include "foundation/Vec.h"
#include "host/adapters/HostGlobals.h"
#include "host/shell/LwToolRecord.h"
#include "servers/table/ServerTable.h"
#include "sdk/HostSdk.h"
#include "tools/framework/EditTool.h"

// A view panel of the given controls over get and set for inst, with the
// hints when given, kept in funcs and panel for the record to release; null
// without a panel service.
inline HostXPanelID OpenViewPanel(const HostXPanelFuncs*& funcs, HostXPanelID& panel, void* inst,
                                  const HostXPanelControl* controls, const HostXPanelData* data,
                                  HostXPanelGetFunc* get, HostXPanelSetFunc* set,
                                  HostXPanelHint* hints = nullptr) {
    funcs = static_cast<const HostXPanelFuncs*>(globalm ? globalm(HOST_SVC_XPANEL, HOST_GLOBAL_ACQUIRE)
                                                        : nullptr);
    if (!funcs || !funcs->create || !funcs->describeView)
        return nullptr;
    panel = funcs->create(HOST_XPANEL_VIEW, controls);
    if (!panel)
        return nullptr;
    funcs->describeView(panel, data, get, set);
    funcs->viewInst(panel, inst);
    if (hints)
        funcs->hint(panel, hints);
    return panel;
}

// The curve elements of two points or more a set read, in order: curve k of
// the snap object is the k-th of them.
inline std::vector<int> CurveElems(const LwElements& set) {
    std::vector<int> curves;
    for (int e = 0; e < set.ElemCount(); ++e)
        if (set.ElemPntCount(e) >= 2 && (set.IsNurbsCurve(e) || set.IsNurbsCurve2(e)))
            curves.push_back(e);
    return curves;
}

// A one-point polygon at p: how the point tools' builds put points into the
// mesh. False when the edit refuses the point or the polygon.
inline bool AddTestPointPoly(st_MeshEditOp* op, const Vec3<double>& p) {
    const double xyz[3] = {p.x, p.y, p.z};
    st_GCoreVertex* v = op->addPoint(op->state, xyz);
    return v && op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 1, &v) != nullptr;
}

// "TestPointTool" (TestModulePointTool.cpp): the point tool; each mouse-down
// prints its answer ("point tool down", 6 or 7), a build writes the point.
int ActTestPointTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestPointTool[];

// "TestPointCsTool" (TestModulePointCsTool.cpp): the point tool with its
// system in mode 0; mouse-downs print their answers ("point cs down"), a
// build writes the point and the axis handle as points and prints the
// axis handle's distance from the point.
int ActTestPointCsTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestPointCsTool[];

// An older-style test tool record with one handle, which every down and
// drag step places (Place, after the record's own handling).
class OneHandleRecord : public LwToolRecord {
public:
    explicit OneHandleRecord(LwViewport& downVpt) : LwToolRecord(new EditTool, downVpt) {}
    int Down(const HostToolEvent* e) {
        const int r = LwToolRecord::Down(e);
        Place(true);
        return r;
    }
    int Adjust(const HostToolEvent* e, int handle) {
        const int r = LwToolRecord::Adjust(e, handle);
        Place(false);
        return r;
    }
    int Handle(int index, double pos[3]) const {
        if (index != 0 || !m_placed)
            return 0;
        for (int k = 0; k < 3; ++k)
            pos[k] = m_hnd[k];
        return 1;
    }

protected:
    // down: after a down, else after a drag step; sets m_hnd and m_placed
    // when it places the handle.
    virtual void Place(bool down) = 0;
    Vec3<double> m_hnd;
    bool m_placed = false;
};

// TestModulePickObj.cpp: "TestPickObjTool", object picks through the snap
// engine, each told as a message.
int ActPickObjTool(int v, HostGlobalFunc* g, void* l, void*);
extern const HostTagInfo kPickObjTool[];

// "TestSnapNurbs" (TestModuleSnapNurbs.cpp): the snap passes of a model of
// line curves on the workers the host reports.
int ActSnapNurbs(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kSnapNurbs[];

// "TestEdgTool" (TestModuleEdg.cpp): the edge tool over the snap engine's
// object, with a "Selection" choice and a "Select All" button.
int ActEdgTool(int version, HostGlobalFunc* global, void* local, void* serverData);
inline const HostTagInfo kEdgToolTags[] = KEMDO_TAGS("EdgTool", "Test", "EdgTool");

// "TestSegTool" (TestModuleSegTool.cpp): the segment sketcher over the snap
// engine's object, its zones' distance on the panel, offsets written at a
// build.
int ActSegTool(int version, HostGlobalFunc* global, void* local, void* serverData);
inline const HostTagInfo kSegToolTags[] = KEMDO_TAGS("SegTool", "Test", "SegTool");

// TestModuleDrag.cpp: "TestDragTool", the drag sets driven from scripts.
extern const HostTagInfo kTestDragToolTags[];
int ActTestDragTool(int version, HostGlobalFunc* global, void* local, void* data);
// "TestNetTool": the chain sketcher over the global "Line" option with its
// "LCK" and "TAN" buttons, "Type", "Dist" and "Angle" on its panel with
// "Close" and "Undo" buttons; a build writes the chain as its curve.
int ActNetTool(int version, HostGlobalFunc* global, void* local, void* serverData);
extern const HostTagInfo kNetTool[];
// "TestVectorTool" (TestModuleVectorTool.cpp): the vector sketcher with its
// mode on the panel ("Mode"); mouse-downs print their answers ("vector
// down"), a build prints "vector dist" and writes the vector as a line.
int ActTestVectorTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestVectorTool[];

// "TestAngleTool" (TestModuleAngleTool.cpp): the angle sketcher; mouse-downs
// print their answers ("angle down"), a build prints "angle sweep" and
// writes the sweep as an arc polyline of lines.
int ActTestAngleTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestAngleTool[];

// "TestProfileTool" (TestModuleProfileTool.cpp): the profile sketcher over
// the snap engine's object; a build prints the picked curves and the rails.
int ActTestProfileTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestProfileTool[];

// "TestPanelKinds" (TestModulePanelKinds.cpp): a panel of a float, a
// percentage, a thumbnail, a popup of callback items and two buttons, one
// with the record attached ("Count"), one without ("Loose").
int ActPanelKinds(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kPanelKinds[];
