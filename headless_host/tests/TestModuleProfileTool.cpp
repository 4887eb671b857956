// "TestProfileTool": the profile sketcher over the snap engine's scene
// object. A click picks the curve segment under the cursor into a rail; the
// panel's "Value" sets the radius of the pick the panel edits. A build
// prints the picked curves and, per rail, its handle count and radii, and
// writes the handle points as a polyline.

#include <string>

#include "foundation/system/SysIO.h"
#include "geometry/loops/Curs.h"
#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/shell/LwToolRecord.h"
#include "tools/sketch/ProfileTool.h"

namespace {

// Runs a ProfileTool inside a record so that scripts can drive it and read its results. The
// constructor binds the tool to the record's snap scene object before resetting and refreshing it.
// Panel edits go through ProfSet to the record in s_profRec and on to the tool, while ProfGet
// reads s_profValue; neither callback uses the instance it is given. The build exports from the
// tool's own state, not from s_profValue.
constexpr uint32_t kProfValue = 0x8201;

class TestProfileRecord;
TestProfileRecord* s_profRec = nullptr;
double s_profValue = 0;
LwViewport s_profDownVpt;

// %g drops trailing zeros: 0.5 gives "0.5" where std::to_string would give "0.500000".
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

class TestProfileRecord : public LwToolRecord {
public:
    TestProfileRecord() : LwToolRecord(new ProfileTool, s_profDownVpt) {
        ProfileTool& t = Tool();
        t.IniExSceneObj(*snapSnap.GetM());
        // As at activation: the handles take their value kind.
        t.Reset();
        t.Refresh();
        s_profRec = this;
    }
    // A newer record may already have taken s_profRec, so it is cleared only while it still points
    // here; otherwise ProfSet would refuse edits meant for the newer one.
    ~TestProfileRecord() override {
        if (s_profRec == this)
            s_profRec = nullptr;
    }
    ProfileTool& Tool() { return *static_cast<ProfileTool*>(tool.GetM()); }
    // The value is stored only once the tool accepts it, so after a refusal the panel still reads
    // the last accepted one. The test code then asks for a rebuild.
    int SetValue(double v) {
        if (!Tool().SetProfileValue(v))
            return HOST_XSET_REFUSED;
        s_profValue = v;
        testCode = HOST_TOOL_TEST_UPDATE;
        return HOST_XSET_REFRESH_CONTROL;
    }
    HostXPanelID Panel() override;
    const char* BuildTool(st_MeshEditOp* op) override {
        ProfileTool& t = Tool();
        t.Refresh();
        DynamicArray<int> curves;
        t.ExportCurI(curves);
        std::string text;
        for (int i = 0; i < curves.Count(); ++i)
            text += (i ? " " : "") + std::to_string(curves[i]);
        SysM()->MessageInfo("profile curves", text.c_str());
        Curs curs;
        VectorArray<Vec3<double>, double> pts;
        DynamicArray<double> radii, angles;
        Container<DynamicArray<int>> idx;
        // A false export ends the build without an error: null is the success answer, and only the
        // curve list has been printed by then.
        if (!t.ExportRailsLegacy(curs, pts, radii, angles, idx))
            return nullptr;
        for (int r = 0; r < idx.Count(); ++r) {
            const DynamicArray<int>& rail = *idx[r];
            std::string line = std::to_string(rail.Count()) + " points, radii";
            st_GCoreVertex* prev = nullptr;
            // Entries index the point and radius lists that the rails share. Entries 4, 5, 6 write
            // three points and two lines, 4-5 and 5-6; a rail of one entry leaves a point without
            // a polygon.
            for (int k = 0; k < rail.Count(); ++k) {
                const int i = rail[k];
                line += " " + Num(radii[i]);
                const double xyz[3] = {pts[i].x, pts[i].y, pts[i].z};
                st_GCoreVertex* v = op->addPoint(op->state, xyz);
                if (!v)
                    return "the rail could not be written";
                st_GCoreVertex* seg[2] = {prev, v};
                if (prev && !op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 2, seg))
                    return "the rail could not be written";
                prev = v;
            }
            SysM()->MessageInfo("profile rail", line.c_str());
        }
        return nullptr;
    }

private:
    const HostXPanelFuncs* m_funcs = nullptr;
    HostXPanelID m_panel = nullptr;
};

void* ProfGet(void*, uint32_t vid) {
    return vid == kProfValue ? &s_profValue : nullptr;
}
int ProfSet(void*, uint32_t vid, void* value) {
    if (vid != kProfValue || !s_profRec)
        return HOST_XSET_REFUSED;
    return s_profRec->SetValue(*static_cast<double*>(value));
}

HostXPanelID TestProfileRecord::Panel() {
    static const HostXPanelControl controls[] = {{kProfValue, "Value", HOST_XCTL_DISTANCE, nullptr},
                                                 {0, nullptr, nullptr, nullptr}};
    static const HostXPanelData data[] = {{kProfValue, "Value", HOST_XCTL_DISTANCE}, {0, nullptr, nullptr}};
    return OpenViewPanel(m_funcs, m_panel, this, controls, data, ProfGet, ProfSet);
}

}  // namespace

int ActTestProfileTool(int v, HostGlobalFunc* g, void* l, void*) {
    // The value outlives any record, so it is zeroed before a new activation can show it.
    s_profValue = 0;
    return LwToolRecordCallbacks<TestProfileRecord>::Activate(v, g, l, true);
}

const HostTagInfo kTestProfileTool[] = KEMDO_TAGS("ProfileTool", "Test", "ProfileTool");
