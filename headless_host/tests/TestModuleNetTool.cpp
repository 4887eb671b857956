// The test module's chain tool: the chain sketcher embedded as an owner
// does, driven by clicks and drags, its panel and its buttons; a build
// writes the chain into the mesh as its curve (polyline, curve through
// control points or spline by the global "Line" option).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/loops/Cur.h"
#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"
#include "host/shell/LwToolRecord.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace {

// Each id joins a control, its hint and, for the first three, a value served by NetGet and NetSet.
// Close and Undo are plain buttons and have no entry in the data table.
constexpr uint32_t kNetType = 0x8101, kNetDist = 0x8102, kNetAngle = 0x8103, kNetClose = 0x8111,
                   kNetUndo = 0x8112;

ChainToolOpt* LineOpt() {
    Opt* tree = g_opt.GetM();
    return tree ? tree->At<ChainToolOpt>(Opt::kLine) : nullptr;
}

// Runs while NetRecord's base is being constructed, before s_net is set. The tool is given the
// line option's tag itself, which is why NetSet can change the type through the option alone.
// Without an options tree the tool keeps the line type it was created with.
NetTool* MakeNetTool() {
    NetTool* t = NetTool::Create();
    if (ChainToolOpt* line = LineOpt())
        t->SetLineType(*line->GetTagTM(ChainToolOpt::kLineType));
    t->IniUcsChain(false);
    t->IniTangent();
    return t;
}

// Table points for the curve's control points (the kernel makes them
// without), one for each position, so that segments share their joints.
void AttachTablePnts(NurbsCurve<double>& c, Points<double>& table) {
    // Takes two straight segments A-B and B-C on an empty table: A becomes 0 and B becomes 1, then
    // the second segment finds B at 1 and adds only C as 2. The match is exact, so joints that
    // differ by a rounding error would get separate points.
    for (int s = 0; s < c.SegCount(); ++s) {
        BaseSeg<double>* seg = c.SegAtM(s);
        ObjectArray<PntPos<double>> pos;
        seg->ExportPntP(pos);
        for (int i = 0; i < seg->Count() && i < pos.Count(); ++i) {
            // A control point that already has a table index keeps it.
            if (seg->PM(i).pnt >= 0)
                continue;
            const Vec3<double>& p = pos[i].pos;
            int k = -1;
            for (int j = 0; j < table.Count() && k < 0; ++j)
                if (table.Pos(j).x == p.x && table.Pos(j).y == p.y && table.Pos(j).z == p.z)
                    k = j;
            seg->PM(i).pnt = k >= 0 ? k : table.AddPoint(p, 16);
        }
    }
}

LwViewport s_netDownVpt;

class NetRecord;
// The active chain tool: the panel callbacks reach it here.
NetRecord* s_net = nullptr;

class NetRecord : public LwToolRecord {
public:
    NetRecord() : LwToolRecord(MakeNetTool(), s_netDownVpt) { s_net = this; }
    // Clears the pointer only if it is still this record's, so destroying an older record cannot
    // cut the panel off from a newer one.
    ~NetRecord() override {
        if (s_net == this)
            s_net = nullptr;
    }
    NetTool& Net() { return *static_cast<NetTool*>(tool.GetM()); }

    // A click refreshes the chain at once: the new point is placed and the
    // closing rule runs.
    int Down(const HostToolEvent* e) {
        // The base class handles the click first, since Changed must see the chain with the click
        // applied. The result is passed on untouched.
        const int r = LwToolRecord::Down(e);
        Changed();
        return r;
    }
    void Draw(HostWireDraw* access) {
        LwViewport vpt;
        vpt.RefreshDraw(access, snapSnap.Get());
        Net().DrawHelpers(vpt, false, true, true, false, true, true);
        tool.GetM()->Draw(vpt, f_ToolDraw_All);
        // Clears the redraw request that Changed raised, now that the tool has been drawn.
        dirtyCode = kDirtyNothing;
    }
    // Shared last step of clicks, accepted panel edits and both buttons. The chain is refreshed
    // before the flags ask for a new build and a redraw, so both work from the current state.
    void Changed() {
        Net().Refresh();
        testCode = HOST_TOOL_TEST_UPDATE;
        dirtyCode = kDirtyRedraw;
    }

    const char* BuildTool(st_MeshEditOp*) override {
        NetTool& t = Net();
        Points<double> table;
        // The holder frees the curve on every return path. A null curve ends the build before any
        // element is touched.
        SObject<NurbsCurve<double>> c(t.CalcCurve(table, t.LineType(), 3, t.SmoothEnds()));
        if (c.IsNull())
            return "no chain to build";
        // Must come before the segments go to cur: they refer to their points by index into this
        // same table, and DrawNCur2 gets both.
        AttachTablePnts(*c.GetM(), table);
        Cur cur(table, -1, -1);
        const bool closed = c->closed != 0;
        cur.MoveSegsBB(c.GetM()->SegM(), closed);
        elems.BuildBegin(nullptr);
        if (!elems.DrawNCur2(table, cur))
            return "the chain could not be written";
        const std::string info = std::to_string(t.PntCount()) + " points, type " +
                                 std::to_string(t.LineType()) + (closed ? ", closed" : ", open");
        static_cast<LwSysIO*>(SysM())->MessageInfo("chain build", info.c_str());
        return nullptr;
    }

    HostXPanelID Panel() override;
};

// The instance argument is ignored and the tool is reached through s_net; null means there is no
// value to show. Type and distance are returned in static storage that the next read overwrites,
// while the angle pointer comes straight from the tool.
void* NetGet(void*, uint32_t vid) {
    static int s_type = 0;
    static char s_dist[40];
    NetTool* t = s_net ? &s_net->Net() : nullptr;
    if (!t)
        return nullptr;
    switch (vid) {
        case kNetType:
            s_type = t->LineType();
            return &s_type;
        case kNetDist:
            if (const double* d = t->DistanceMP()) {
                // The distance control is a string, so the number is formatted to six significant
                // digits: 12.3456789 shows as 12.3457.
                std::snprintf(s_dist, sizeof(s_dist), "%.6g", *d);
                return s_dist;
            }
            return nullptr;
        case kNetAngle:
            return t->AngleMP();
        default:
            return nullptr;
    }
}

int NetSet(void*, uint32_t vid, void* value) {
    NetTool* t = s_net ? &s_net->Net() : nullptr;
    if (!t)
        return HOST_XSET_REFUSED;
    switch (vid) {
        case kNetType: {
            const int v = *static_cast<int*>(value);
            ChainToolOpt* line = LineOpt();
            // A type outside 0 to 2 is refused, not clamped, and the option keeps its old value.
            if (!line || v < 0 || v > 2)
                return HOST_XSET_REFUSED;
            *line->GetTagM(ChainToolOpt::kLineType)->IntDirt() = v;
            break;
        }
        case kNetDist: {
            char* end = nullptr;
            const double d = std::strtod(static_cast<const char*>(value), &end);
            // The whole text must be a number: "12.5" is taken, while "12.5mm" stops at the m and
            // is refused, as is text with no leading number.
            if (end == value || *end != 0)
                return HOST_XSET_REFUSED;
            t->ChangeDistance(d);
            break;
        }
        case kNetAngle:
            t->ChangeAngle(*static_cast<double*>(value));
            break;
        default:
            return HOST_XSET_REFUSED;
    }
    // Reached only by accepted edits, because each refusal returns earlier and leaves the chain as
    // it was.
    s_net->Changed();
    return HOST_XSET_REFRESH_ALL;
}

// Like NetUndo, does nothing without an active record. Changed has to follow the edit, because it
// sets the flags for the rebuild and the redraw.
void NetClose(HostXPanelID, uint32_t) {
    if (s_net) {
        s_net->Net().Close();
        s_net->Changed();
    }
}

void NetUndo(HostXPanelID, uint32_t) {
    if (s_net) {
        s_net->Net().DeletePnt();
        s_net->Changed();
    }
}

HostXPanelID NetRecord::Panel() {
    static const HostXPanelControl controls[] = {
        {kNetType, "Type", HOST_XCTL_CHOICE, nullptr},  {kNetDist, "Dist", HOST_XCTL_STRING, nullptr},
        {kNetAngle, "Angle", HOST_XCTL_ANGLE, nullptr}, {kNetClose, "Close", HOST_XCTL_BUTTON, nullptr},
        {kNetUndo, "Undo", HOST_XCTL_BUTTON, nullptr},  {0, nullptr, nullptr, nullptr}};
    static const HostXPanelData data[] = {{kNetType, "Type", HOST_XCTL_INTEGER},
                                          {kNetDist, "Dist", HOST_XCTL_STRING},
                                          {kNetAngle, "Angle", HOST_XCTL_ANGLE},
                                          {0, nullptr, nullptr}};
    // The order matches the line type numbers 0, 1 and 2 that NetGet returns and NetSet accepts.
    static const char* const types[] = {"Line", "Cur", "Spl", nullptr};
    HostXPanelHint hints[4] = {};
    hints[0].kind = HOST_XHINT_CHOICES;
    hints[0].cid = kNetType;
    hints[0].items = types;
    hints[1].kind = HOST_XHINT_BUTTON;
    hints[1].cid = kNetClose;
    hints[1].button = NetClose;
    hints[2].kind = HOST_XHINT_BUTTON;
    hints[2].cid = kNetUndo;
    hints[2].button = NetUndo;
    hints[3].kind = HOST_XHINT_END;
    const HostXPanelFuncs* funcs = nullptr;
    HostXPanelID panel = nullptr;
    return OpenViewPanel(funcs, panel, this, controls, data, NetGet, NetSet, hints);
}

}  // namespace

int ActNetTool(int v, HostGlobalFunc* g, void* l, void*) {
    return LwToolRecordCallbacks<NetRecord>::Activate(v, g, l, true);
}

const HostTagInfo kNetTool[] = KEMDO_TAGS("NetTool", "Test", "NetTool");
