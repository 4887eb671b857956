// The Freeze-NURBS tool: activation, panel, quality buttons, vault button and
// the mesh update that freezes the model read at the first build.

#include "servers/connect/FreezeNurbsTool.h"

#include <string>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/EntryGuard.h"
#include "foundation/system/SysIO.h"
#include "host/nurbs/FreezeNurbs.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"
#include "host/shell/VaultHook.h"
#include "options/drawing/NurbsOpt.h"
#include "options/Opt.h"

FreezeNurbsLwPlugin FreezeNurbs_lw_plugin;

namespace {

using Callbacks = LwPluginCallbacks<FreezeNurbsLwPlugin, &FreezeNurbs_lw_plugin>;

constexpr double kDeg = 0.017453292519943295;

// The global freeze options, for reading; null without them.
const FreezeOpt* FreezeOptC() {
    return g_opt.IsNull() ? nullptr : g_opt->At<FreezeOpt>(Opt::kFreeze);
}

// The global freeze options marked as changed, so the next test rebuilds.
FreezeOpt* FreezeOptM() {
    Opt* o = g_opt.GetM();
    Tag* t = o && Opt::kFreeze < o->TagCount() ? o->GetTagTM(Opt::kFreeze) : nullptr;
    Cell* c = t && t->GetM() ? t->GetDirt() : nullptr;
    return c && c->IsInherited(FreezeOpt::kCellKey) ? static_cast<FreezeOpt*>(c) : nullptr;
}

// Tag i of the set, its value cell marked as changed.
template <class C>
C* DirtValue(FreezeOpt* f, int i) {
    Tag* t = f && i < f->TagCount() ? f->GetTagTM(i) : nullptr;
    Cell* c = t && t->GetM() ? t->GetDirt() : nullptr;
    return c && c->IsInherited(C::kCellKey) ? static_cast<C*>(c) : nullptr;
}

int ModeOf(const FreezeOpt* f) {
    const EnumICell* m = f ? f->At<EnumICell>(FreezeOpt::kMode) : nullptr;
    return m ? m->m_val : 0;
}

// The error text of the last build that wrote nothing: the host reads it
// after the build returns.
std::string s_freezeError;
// How many sources the user was last told were left unfrozen, for the model
// read now.
int s_keptShown = 0;

// Values the get callback hands out: they stay valid until the next call.
int s_shownInt = 0;
double s_shownDbl = 0;

const HostXPanelControl kControls[] = {
    {kFreezeCtlMode, "Freeze Mode", HOST_XCTL_CHOICE, nullptr},
    {kFreezeCtlDiv, "Divisions per Iso", HOST_XCTL_INTEGER, nullptr},
    {kFreezeCtlAngle, "Max Angle", HOST_XCTL_ANGLE, nullptr},
    {kFreezeCtlLow, "Set Low", HOST_XCTL_BUTTON, nullptr},
    {kFreezeCtlMedium, "Set Medium", HOST_XCTL_BUTTON, nullptr},
    {kFreezeCtlHigh, "Set High", HOST_XCTL_BUTTON, nullptr},
    {kFreezeCtlShowIso, "Show Iso Points", HOST_XCTL_BOOLEAN, nullptr},
    {0, nullptr, nullptr, nullptr},
};

const HostXPanelData kData[] = {
    {kFreezeCtlMode, "Freeze Mode", HOST_XCTL_INTEGER},
    {kFreezeCtlDiv, "Divisions per Iso", HOST_XCTL_INTEGER},
    {kFreezeCtlAngle, "Max Angle", HOST_XCTL_ANGLE},
    {kFreezeCtlLow, "Set Low", HOST_XCTL_INTEGER},
    {kFreezeCtlMedium, "Set Medium", HOST_XCTL_INTEGER},
    {kFreezeCtlHigh, "Set High", HOST_XCTL_INTEGER},
    {kFreezeCtlShowIso, "Show Iso Points", HOST_XCTL_INTEGER},
    {0, nullptr, nullptr},
};

const char* const kModeNames[] = {"Fixed", "Adaptive", nullptr};

HostXPanelHint Hint(int kind, uint32_t cid) {
    HostXPanelHint h{};
    h.kind = kind;
    h.cid = cid;
    return h;
}

HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* f) {
    HostXPanelHint h = Hint(HOST_XHINT_BUTTON, cid);
    h.button = f;
    return h;
}

}  // namespace

int FreezeNurbsActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return Callbacks::Activate(version, global, local, serverData);
}

HostXPanelID FreezeNurbsLwPlugin::Panel() {
    panelFuncs = global ? static_cast<const HostXPanelFuncs*>(global(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                        : nullptr;
    if (!panelFuncs || !panelFuncs->create)
        return nullptr;
    // The tool's values live in the options: a view panel reads and writes
    // them through the get and set callbacks.
    panel = panelFuncs->create(HOST_XPANEL_VIEW, kControls);
    if (!panel)
        return nullptr;
    if (panelFuncs->describeView)
        panelFuncs->describeView(panel, kData, GetFreezeNurbs, SetFreezeNurbs);
    if (panelFuncs->viewInst)
        panelFuncs->viewInst(panel, this);
    HostXPanelHint hints[8] = {};
    hints[0] = Hint(HOST_XHINT_CHOICES, kFreezeCtlMode);
    hints[0].items = kModeNames;
    hints[1] = ButtonHint(kFreezeCtlLow, Btn_FreezeSetLevelLow);
    hints[2] = ButtonHint(kFreezeCtlMedium, Btn_FreezeSetLevelMedium);
    hints[3] = ButtonHint(kFreezeCtlHigh, Btn_FreezeSetLevelHigh);
    hints[4] = ButtonHint(kFreezeCtlVault, FreezeNurbsSaveToValutFnc);
    hints[5] = Hint(HOST_XHINT_DIVIDER, kFreezeCtlAngle);
    hints[6] = Hint(HOST_XHINT_DIVIDER, kFreezeCtlHigh);
    hints[7] = Hint(HOST_XHINT_END, 0);
    if (panelFuncs->hint)
        panelFuncs->hint(panel, hints);
    return panel;
}

namespace {

// Curves and surfaces left as they are (not read, or without finite
// samples): the user hears of them once per count, not at every build.
void TellKept(int kept) {
    if (kept > 0 && kept != s_keptShown)
        if (SysIO* sys = SysM()) {
            std::string text = std::to_string(kept);
            text += kept == 1 ? " NURBS curve or surface could not be frozen and was left as it is."
                              : " NURBS curves and surfaces could not be frozen and were left as they are.";
            sys->MessageWarning(text.c_str(), nullptr);
        }
    s_keptShown = kept;
}

}  // namespace

const char* FreezeNurbsLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    if (model.IsNull()) {
        model.MoveObj(new LwNurbs(op, global, HOST_LAYER_PRIMARY, true));
        model.GetM()->AllocPntTopo();
        model.GetM()->AllocUV(op, global);
        s_keptShown = 0;
    }
    if (tool.IsNull()) {
        tool.MoveObj(new EditTool(*model.GetM()));
        tool.GetM()->FocusOptTags();
    }
    result.ResetObj();
    const int unread = model.Get()->CountUnreadPols(false);
    if (model.Get()->elems.Count() == 0) {
        TellKept(unread);
        return nullptr;
    }
    auto* f = new FreezeNurbs<double>();
    f->tol = double(float(1e-5));
    f->ProcessObj(*model.Get()).ReleaseFromRef();
    if (const FreezeOpt* o = FreezeOptC())
        f->ProcessObj(*o).ReleaseFromRef();
    f->Alloc();
    const int64_t over = f->overPolys;
    // Nothing of a result that is refused or not written whole reaches the
    // mesh: the host drops the edit on the error text, and the user is told.
    if (over > 0) {
        delete f;
        // Appended piece by piece (a literal + string trips a false warning
        // of GCC 12 at -O3).
        s_freezeError = "Freeze Nurbs would make ";
        s_freezeError += std::to_string(over);
        s_freezeError += " polygons, more than the ";
        s_freezeError += std::to_string(FreezeNurbs<double>::kMaxOutPolys);
        s_freezeError += " one build may write: lower the divisions.";
    } else if (!LwNurbs::WriteRemove(op, *f)) {
        delete f;
        s_freezeError = "Freeze Nurbs could not write the frozen mesh: nothing was changed.";
    } else {
        TellKept(unread + f->keptSrcs);
        result.MoveObj(f);
        return nullptr;
    }
    if (SysIO* sys = SysM())
        sys->MessageError(s_freezeError.c_str(), nullptr);
    return s_freezeError.c_str();
}

void* GetFreezeNurbs(void* /*inst*/, uint32_t vid) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        const FreezeOpt* f = FreezeOptC();
        if (!f)
            return nullptr;
        const int mode = ModeOf(f);
        switch (vid) {
            case kFreezeCtlMode:
                s_shownInt = mode;
                return &s_shownInt;
            case kFreezeCtlDiv: {
                const IntCell* c = f->At<IntCell>(FreezeOpt::kDiv);
                if (mode != 0 || !c)
                    return nullptr;
                s_shownInt = c->m_val;
                return &s_shownInt;
            }
            case kFreezeCtlAngle: {
                const DblCell* c = f->At<DblCell>(FreezeOpt::kAngle);
                if (mode != 1 || !c)
                    return nullptr;
                s_shownDbl = c->m_val;
                return &s_shownDbl;
            }
            case kFreezeCtlShowIso: {
                const IntCell* c = f->At<IntCell>(FreezeOpt::kShowIso);
                if (!c)
                    return nullptr;
                s_shownInt = c->m_val;
                return &s_shownInt;
            }
            default:
                return nullptr;
        }
    });
}

int SetFreezeNurbs(void* /*inst*/, uint32_t vid, void* value) {
    return GuardEntry<int>(int(HOST_XSET_REFUSED), [&]() -> int {
        if (!value)
            return HOST_XSET_REFUSED;
        FreezeOpt* f = nullptr;
        switch (vid) {
            case kFreezeCtlMode: {
                const int n = ec_FreezeMode::kCnt;
                const long long v = *static_cast<const int*>(value);
                if ((f = FreezeOptM()))
                    if (EnumICell* c = DirtValue<EnumICell>(f, FreezeOpt::kMode))
                        c->m_val = int(((v % n) + n) % n);
                return HOST_XSET_REFRESH_ALL;
            }
            case kFreezeCtlDiv: {
                const int v = *static_cast<const int*>(value);
                if ((f = FreezeOptM()))
                    if (IntCell* c = DirtValue<IntCell>(f, FreezeOpt::kDiv))
                        c->m_val = v < 2 ? 1 : (v > 512 ? 512 : v);
                return HOST_XSET_REFRESH_ALL;
            }
            case kFreezeCtlAngle: {
                const double v = *static_cast<const double*>(value);
                if ((f = FreezeOptM()))
                    if (DblCell* c = DirtValue<DblCell>(f, FreezeOpt::kAngle))
                        c->m_val = !(v > kDeg) ? kDeg : (v > kPi ? kPi : v);
                return HOST_XSET_REFRESH_ALL;
            }
            case kFreezeCtlShowIso: {
                const int v = *static_cast<const int*>(value);
                if ((f = FreezeOptM()))
                    if (IntCell* c = DirtValue<IntCell>(f, FreezeOpt::kShowIso))
                        c->m_val = v;
                return HOST_XSET_REFRESH_ALL;
            }
            default:
                return HOST_XSET_REFUSED;
        }
    });
}

void Btn_FreezeSetLevelLow(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (FreezeOpt* f = FreezeOptM())
            f->SetLow();
    });
}

void Btn_FreezeSetLevelMedium(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (FreezeOpt* f = FreezeOptM())
            f->SetMedium();
    });
}

void Btn_FreezeSetLevelHigh(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (FreezeOpt* f = FreezeOptM())
            f->SetHigh();
    });
}

void FreezeNurbsSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] { SaveResultToVault(FreezeNurbs_lw_plugin.result.Get()); });
}

void FreezeNurbsSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (EditTool* t = FreezeNurbs_lw_plugin.tool.GetM())
            t->ProcessingAll();
    });
}
