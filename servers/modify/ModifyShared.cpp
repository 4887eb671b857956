/*
 * Gives the tools access to the global option tree and legacy record, testing each global before
 * use and falling back to null, zero or no action. It also prepares a sketcher's clone sub-cell
 * and reports how a build ended, either as a message to the user or as the text the build returns.
 */
#include "servers/modify/ModifyShared.h"

#include <cmath>
#include <cstdio>

#include "foundation/system/SysIO.h"
#include "geometry/mesh/Elements.h"
#include "host/mesh/LwElements.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ModifyOpt.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/CsTool.h"

namespace modsrv {

ModifyOpt* ModifySet() {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<ModifyOpt>(Opt::kModify);
}

Tag* ModifyTag(int i) {
    ModifyOpt* m = ModifySet();
    return m && i >= 0 && i < m->TagCount() ? m->GetTagTM(i) : nullptr;
}

int ModifyInt(int i) {
    const Tag* t = ModifyTag(i);
    return t ? t->Int() : 0;
}

bool IsSegFull() {
    const Opt* tree = g_opt.IsNull() ? nullptr : g_opt.Get();
    const Tag* t = tree ? tree->GetTagT(Opt::kModifySegFull) : nullptr;
    // Only 1, the index of "Full" in the panel's item list, counts; a missing tree or tag reads as
    // "Segment".
    return t && t->Int() == 1;
}

int32_t LegInt(int at) {
    return g_opt_leg.IsNull() ? 0 : g_opt_leg->GetInt(at);
}

void SetLegInt(int at, int32_t v) {
    if (!g_opt_leg.IsNull())
        g_opt_leg->SetInt(at, v);
}

double LegDbl(int at) {
    return g_opt_leg.IsNull() ? 0.0 : g_opt_leg->GetDouble(at);
}

void SetLegDbl(int at, double v) {
    if (!g_opt_leg.IsNull())
        g_opt_leg->SetDouble(at, v);
}

bool IsFiniteVec(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void EnableClones(CsTool& t, Tag* count) {
    CsCloned* c = t.CloneM();
    if (!c)
        return;
    SetIntDirt(*c, CsCloned::kEnabled, 1);
    // "Cloned" keeps its value here, so the tool copies only once something else sets it.
    if (!count)
        return;
    SetIntDirt(*c, CsCloned::kCloned, 1);
    c->GetTagTM(CsCloned::kCount)->ConnectOptRecur(*count);
}

void TellCopyLimit(double copies) {
    // A huge double can print over 300 digits with %.0f; snprintf cuts the text at 95 characters
    // plus the terminator.
    char text[96];
    std::snprintf(text, sizeof text, "%.0f copies asked, at most %d", copies, Elements::kMaxCopies);
    if (SysIO* sys = SysM())
        sys->MessageError("Too many copies: nothing was written!", text);
}

const char* WriteAnswer(const LwElements& set) {
    return set.refusedWrites > 0 ? kWriteError : nullptr;
}

}  // namespace modsrv
