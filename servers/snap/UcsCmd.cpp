#include "servers/snap/UcsCmd.h"

#include "foundation/CSys.h"
#include "foundation/system/SysIO.h"
#include "foundation/Vec.h"
#include "host/adapters/Activation.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/OptTags.h"
#include "servers/snap/SnapPanel.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/drawing/SnapOpt.h"

namespace {

// The UCS modes of the snap options.
constexpr int kUcsOff = 0;
constexpr int kUcsAuto = 1;
constexpr int kUcsFixed = 2;
// The mesh edit in the user's selection mode.
constexpr int kUcsEditModeUser = 1;
// Three points lie on one line when the triangle's smallest height is below
// this part of its longest side.
constexpr double kLineHeightRatio = 1e-6;

struct Ucs3Pnt {
    st_MeshEditOp* op = nullptr;
    Vec3<double> pnts[3];
    int count = 0;
};

void UcsInfo(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}
void UcsError(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageError(text, nullptr);
}

// An open Snap Panel is rebuilt with the new values; a closed one stays so.
void RefreshSnapPanel() {
    showSNAPpanel(true);
    showSNAPpanel(true);
}

void LoadOnce() {
    if (!g_opt.IsNull() && !g_opt->IsLoaded())
        LoadOptions(g_opt_leg, g_opt);
}

void SetUcsMode(int mode, const char* message) {
    LoadOnce();
    WriteInt(SnapTag(SnapOpt::kMode), mode);
    RefreshSnapPanel();
    SaveSnapOptions();
    UcsInfo(message);
}

void UcsAutoWork(HostModCommand* /*local*/) {
    SetUcsMode(kUcsAuto, "UCS auto");
}

void UcsOffWork(HostModCommand* /*local*/) {
    SetUcsMode(kUcsOff, "UCS off");
}

void Ucs3PntWork(HostModCommand* local) {
    LoadOnce();
    CommandMeshEdit edit(local, kUcsEditModeUser);
    Ucs3Pnt scan;
    scan.op = edit.Op();
    if (scan.op && scan.op->pointScan)
        scan.op->pointScan(scan.op->state, readPoints_UCS3pnt, &scan, HOST_LAYER_PRIMARY, 0);
    CSys<double> cs;
    BUcs* ucs = lw_scene.IsNull() ? nullptr : lw_scene->SceneUcsM();
    if (scan.count != 3) {
        UcsError("3 points must be selected!");
    } else if (!cs.AllocPolByHeight(scan.pnts[0], scan.pnts[1], scan.pnts[2], kLineHeightRatio)) {
        // Three points on one line give no plane: the UCS and its mode stay.
        UcsError("3 points must not lie on one line!");
    } else {
        if (ucs)
            ucs->RCSysM() = cs;
        WriteInt(SnapTag(SnapOpt::kMode), kUcsFixed);
        SaveSnapOptions();
        UcsInfo("UCS fixed created from 3 points!");
    }
    RefreshSnapPanel();
    edit.End(0);
}

}  // namespace

int readPoints_UCS3pnt(void* data, st_GCoreVertex* pnt) {
    auto* s = static_cast<Ucs3Pnt*>(data);
    HostPointInfo info{};
    if (!s || !s->op || !s->op->pointInfo || !s->op->pointInfo(s->op->state, pnt, &info))
        return 0;
    if (!(info.flags & HOST_PNTF_SELECTED) || s->count == 3)
        return 0;
    const Vec3<double> p(info.pos[0], info.pos[1], info.pos[2]);
    if (s->count > 0 && s->pnts[s->count - 1] == p)
        return 0;
    s->pnts[s->count++] = p;
    return 0;
}

int Activate_q_UCSauto(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, 0, UcsAutoWork);
}

int Activate_q_UCSoff(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, 0, UcsOffWork);
}

int Activate_q_UCS3pnt(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, 0, Ucs3PntWork);
}
