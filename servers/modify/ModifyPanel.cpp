/*
 * Carries values between panel controls and the sketcher, the option tree and the legacy record.
 * Getters pack the current value through the toolpanel helpers; setters decode the incoming value
 * into a local first, so one that cannot be decoded leaves the stored setting untouched. IsCloning
 * gates the clone count and mode on the read side only: their setters do not ask whether the
 * sketcher is cloning.
 */
#include "servers/modify/ModifyPanel.h"

#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "servers/modify/ModifyShared.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/VectorTool.h"
#include "tools/sketch/cs/CsTool.h"

namespace modpanel {

using namespace toolpanel;

const char* const kSegFullItems[] = {"Segment", "Full", nullptr};

namespace {

// A missing sub-cell counts as not cloning, and CloneCountGet leans on that when it dereferences
// CloneM() without a test of its own.
bool IsCloning(const CsTool& t) {
    const CsCloned* c = t.CloneC();
    return c && c->GetTag(CsCloned::kEnabled)->Int() != 0 && c->GetTag(CsCloned::kCloned)->Int() != 0;
}

}  // namespace

void* HndUcsGet(const CsTool& t, const HndLeg* h) {
    if (!h)
        return nullptr;
    const Vec3<double> p = h->Pos();
    return Dbl3Out(t.ConvHndPosLWtoUCS(&p.x));
}

bool HndUcsSet(const CsTool& t, const void* value, Vec3<double>& out, bool& placed) {
    double xyz[3];
    // Cleared before decoding, so a refused value cannot leave a stale true behind. out is written
    // only together with placed, so callers must test placed before using it.
    placed = false;
    if (!Dbl3In(value, xyz))
        return false;
    if (const double* w = t.ConvHndPosUCStoLW(xyz)) {
        out = Vec3<double>(w[0], w[1], w[2]);
        placed = true;
    }
    return true;
}

void* OffsetGet(VectorTool& t) {
    const Vec3<double>* v = t.CalcOffsetVecMP();
    return v ? Dbl3Out(&v->x) : nullptr;
}

bool OffsetSet(VectorTool& t, const void* value) {
    double xyz[3];
    if (!Dbl3In(value, xyz))
        return false;
    t.ChangeOffset(Vec3<double>(xyz[0], xyz[1], xyz[2]));
    return true;
}

void* CloneCountGet(CsTool& t) {
    return IsCloning(t) ? TagIntOut(t.CloneM()->GetTagM(CsCloned::kCount)) : nullptr;
}

void* CloneModeGet(CsTool& t) {
    return IsCloning(t) ? TagIntOut(TreeTag(Opt::kModifySegFull)) : nullptr;
}

void* ClonedGet(CsTool& t) {
    CsCloned* c = t.CloneM();
    return c ? TagIntOut(c->GetTagM(CsCloned::kCloned)) : nullptr;
}

bool ClonedSet(CsTool& t, const void* value) {
    int v = 0;
    CsCloned* c = t.CloneM();
    // Any non-zero input is stored as 1, so 5 becomes 1.
    return c && IntIn(value, v) && WriteInt(c->GetTagM(CsCloned::kCloned), v != 0 ? 1 : 0);
}

bool CloneCountSet(CsTool& t, const void* value) {
    int v = 0;
    CsCloned* c = t.CloneM();
    // The sub-cell's refresh holds the count within 1 and its limit.
    return c && IntIn(value, v) && WriteInt(c->GetTagM(CsCloned::kCount), v);
}

bool CloneModeSet(const void* value) {
    int v = 0;
    return IntIn(value, v) && WriteChoice(TreeTag(Opt::kModifySegFull), v);
}

void* ModifySwitchGet(int tag) {
    return TagIntOut(modsrv::ModifyTag(tag));
}

bool ModifySwitchSet(int tag, const void* value) {
    int v = 0;
    return IntIn(value, v) && WriteInt(modsrv::ModifyTag(tag), v != 0 ? 1 : 0);
}

void* LegIntGet(int at) {
    return IntOut(modsrv::LegInt(at));
}

bool LegIntSet(int at, const void* value, bool asSwitch) {
    int v = 0;
    if (!IntIn(value, v))
        return false;
    // With asSwitch a 7 is stored as 1, without it as 7. The true below means the value was
    // decoded: SetLegInt drops it when there is no legacy record.
    modsrv::SetLegInt(at, asSwitch ? (v != 0 ? 1 : 0) : v);
    return true;
}

}  // namespace modpanel
