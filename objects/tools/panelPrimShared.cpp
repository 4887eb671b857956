#include <cmath>
#include <cstring>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "host/HostGlobals.h"
#include "host/LwHostQuery.h"
#include "objects/tools/PrimPanel.h"
#include "objects/tools/PrimTool.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/PrimOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/NetTool.h"

namespace primpanel {

const char* const kSketchColors[] = {"Black",   "Dark Blue", "Dark Green", "Dark Red", "Purple",
                                     "Brown",   "Gray",      "Blue",       "Green",    "Red",
                                     "Magenta", "Orange",    "White",      nullptr};
const char* const kGeometryTypes[] = {"polygons", "nurbs", nullptr};
const char* const kBoolModes[] = {"off", "add", "sub", "int", nullptr};
const char* const kCircleModes[] = {"Radius", "Diameter", "3point", "Elliptic", nullptr};
const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};
const char* const kArcModes[] = {"3point", "tangent", "angle", nullptr};
const char* const kDepthTypes[] = {"2D", "3D", nullptr};

namespace {

constexpr int kSketchColorCount = 13;

int s_int = 0;
double s_dbl[3] = {0, 0, 0};

// The surface the panel chose last (CurrentSurface).
char s_surface[1024] = "";

OptLeg* Leg() {
    return g_opt_leg.IsNull() ? nullptr : g_opt_leg.GetM();
}

int LegInt(int at) {
    const OptLeg* leg = Leg();
    return leg ? leg->GetInt(at) : 0;
}

double LegDbl(int at) {
    const OptLeg* leg = Leg();
    return leg ? leg->GetDouble(at) : 0;
}

bool MakeUV() {
    return LegInt(OptLeg::kPrimUV + st_UV_OPTIONS::kMakeUV) != 0;
}

bool RealWorld() {
    return LegInt(OptLeg::kPrimUV + st_UV_OPTIONS::kRealWorld) != 0;
}

}  // namespace

const char* CurrentSurface() {
    return s_surface[0] ? s_surface : get_active_surface_name();
}

void* IntOut(int v) {
    s_int = v;
    return &s_int;
}

void* DblOut(double v) {
    s_dbl[0] = v;
    return s_dbl;
}

void* Dbl3Out(const double* xyz) {
    if (!xyz)
        return nullptr;
    for (int k = 0; k < 3; ++k)
        s_dbl[k] = xyz[k];
    return s_dbl;
}

bool IntIn(const void* value, int& out) {
    if (!value)
        return false;
    std::memcpy(&out, value, sizeof out);
    return true;
}

bool DblIn(const void* value, double& out) {
    if (!value)
        return false;
    std::memcpy(&out, value, sizeof out);
    return std::isfinite(out);
}

bool Dbl3In(const void* value, double out[3]) {
    if (!value)
        return false;
    std::memcpy(out, value, 3 * sizeof(double));
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

int TagInt(const BTag* tag) {
    const Cell* c = tag ? tag->Get() : nullptr;
    if (!c)
        return 0;
    if (c->IsInherited(BoolCell::kCellKey))
        return static_cast<const BoolCell*>(c)->m_val != 0;
    return tag->Int();
}

double TagDbl(const BTag* tag) {
    const Cell* c = tag ? tag->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
}

bool SetTagInt(BTag* tag, int v) {
    Cell* c = tag ? tag->GetDirt() : nullptr;
    if (!c)
        return false;
    if (c->IsInherited(BoolCell::kCellKey)) {
        static_cast<BoolCell*>(c)->m_val = v != 0;
        return true;
    }
    int* p = tag->IntDirt();
    if (!p)
        return false;
    *p = v;
    return true;
}

bool SetTagChoice(BTag* tag, int v) {
    Cell* c = tag ? tag->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        const int n = static_cast<EnumICell*>(c)->Cnt();
        if (n > 0)
            v = WrapIndex(v, n);
    }
    return SetTagInt(tag, v);
}

bool SetTagDbl(BTag* tag, double v) {
    Cell* c = tag ? tag->GetDirt() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return false;
    DistCell d;
    d.m_val = v;
    c->Copy(d);
    return true;
}

bool IsPolygons() {
    return TagInt(OptTreeTag(::Opt::kPolygonsNurbs)) == 0;
}

bool SharedGet(uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kSketchColor:
            out = IntOut(TagInt(OptTreeTag(::Opt::kSketchColor)));
            return true;
        case kSurface:
            out = get_surfindex(CurrentSurface());
            return true;
        case kGeometryType:
            out = IntOut(TagInt(OptTreeTag(::Opt::kPolygonsNurbs)));
            return true;
        case kPolygonBoolean:
            if (IsPolygons())
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)));
            return true;
        case kReduce:
            if (TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)) != 0)
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce)));
            return true;
        case kMakeUV:
            if (IsPolygons())
                out = IntOut(MakeUV() ? 1 : 0);
            return true;
        case kRealWorld:
            if (IsPolygons() && MakeUV())
                out = IntOut(RealWorld() ? 1 : 0);
            return true;
        case kUSize:
        case kVSize:
            if (IsPolygons() && MakeUV() && RealWorld())
                out = DblOut(LegDbl(OptLeg::kPrimUV +
                                    (vid == kUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV)));
            return true;
        default:
            return false;
    }
}

bool SharedSet(uint32_t vid, void* value, bool& ok) {
    ok = true;
    int i = 0;
    double d = 0;
    OptLeg* leg = Leg();
    switch (vid) {
        case kSketchColor:
            // Colours index a table of 13: others wrap.
            if (!(ok = IntIn(value, i)))
                return true;
            SetTagInt(OptTreeTag(::Opt::kSketchColor), WrapIndex(i, kSketchColorCount));
            if (!g_opt.IsNull() && !g_opt_leg.IsNull())
                SaveOptions(g_opt_leg, g_opt);
            return true;
        case kSurface:
            if (!(ok = IntIn(value, i)))
                return true;
            if (i >= 0 && i < get_surfcount(nullptr)) {
                const char* name = get_surfname(nullptr, i);
                std::strncpy(s_surface, name ? name : "", sizeof s_surface - 1);
                s_surface[sizeof s_surface - 1] = 0;
            }
            return true;
        case kGeometryType:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptTreeTag(::Opt::kPolygonsNurbs), i);
            return true;
        case kPolygonBoolean:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode), i);
            return true;
        case kReduce:
            if ((ok = IntIn(value, i)))
                SetTagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce), i != 0);
            return true;
        case kMakeUV:
            if ((ok = IntIn(value, i)) && leg)
                leg->SetInt(OptLeg::kPrimUV + st_UV_OPTIONS::kMakeUV, i != 0);
            return true;
        case kRealWorld:
            // Taken only while its switch shows.
            if ((ok = IntIn(value, i)) && leg && MakeUV())
                leg->SetInt(OptLeg::kPrimUV + st_UV_OPTIONS::kRealWorld, i != 0);
            return true;
        case kUSize:
        case kVSize:
            if (!(ok = DblIn(value, d)))
                return true;
            if (leg && MakeUV() && RealWorld()) {
                if (d < 0) {
                    d = 0;
                    *static_cast<double*>(value) = d;
                }
                leg->SetDouble(
                    OptLeg::kPrimUV + (vid == kUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV), d);
            }
            return true;
        default:
            return false;
    }
}

void* CenterGet(CsTool& t) {
    const HndLeg* h = t.PivotHnd();
    if (!h)
        return nullptr;
    const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
    return Dbl3Out(t.ConvHndPosLWtoUCS(p));
}

bool CenterSet(CsTool& t, void* value) {
    double xyz[3];
    if (!Dbl3In(value, xyz))
        return false;
    const double* lw = t.ConvHndPosUCStoLW(xyz);
    if (!lw)
        return false;
    const Vec3<double> p(lw[0], lw[1], lw[2]);
    t.DirtyRecur();
    t.ToolCSysOriginModif(p);
    return true;
}

bool ChainGet(NetTool& t, uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kLocked:
            out = IntOut(TagInt(t.GetTagM(NetTool::kLocked)));
            return true;
        case kAutoLock:
            out = IntOut(TagInt(OptTreeTag(::Opt::kAutoLock)));
            return true;
        case kPointIndex:
            out = t.ChainI_MP();
            return true;
        case kPosition:
            if (const HndLeg* h = t.CurHndM()) {
                const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
                out = Dbl3Out(t.ConvHndPosLWtoUCS(p));
            }
            return true;
        case kDistance:
            out = t.DistanceMP();
            return true;
        case kAngle:
            out = t.AngleMP();
            return true;
        default:
            return false;
    }
}

bool ChainSet(NetTool& t, uint32_t vid, void* value, bool& ok) {
    ok = true;
    int i = 0;
    double d = 0;
    switch (vid) {
        case kLocked:
            // Whatever comes, the lock toggles.
            t.LockUnLock();
            return true;
        case kAutoLock:
            if ((ok = IntIn(value, i)))
                SetTagInt(OptTreeTag(::Opt::kAutoLock), i != 0);
            return true;
        case kPointIndex:
            if ((ok = IntIn(value, i)))
                t.ChangeIndex(i);
            return true;
        case kPosition: {
            double xyz[3];
            const double* lw = (ok = Dbl3In(value, xyz)) ? t.ConvHndPosUCStoLW(xyz) : nullptr;
            if (lw)
                t.ChangePos(Vec3<double>(lw[0], lw[1], lw[2]));
            else
                ok = false;
            return true;
        }
        case kDistance:
            if ((ok = DblIn(value, d)))
                t.ChangeDistance(d);
            return true;
        case kAngle:
            if ((ok = DblIn(value, d)))
                t.ChangeAngle(d);
            return true;
        default:
            return false;
    }
}

int PanelSetEnd(PrimToolRecord& rec) {
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    if (!rec.tool.IsNull())
        rec.tool.GetM()->Refresh();
    rec.testCode = HOST_TOOL_TEST_UPDATE;
    rec.dirtyCode = 1;
    return HOST_XSET_REFRESH_ALL;
}

HostXPanelID OpenPanel(PrimToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach) {
    const auto* f = static_cast<const HostXPanelFuncs*>(HostGlobal(HOST_SVC_XPANEL));
    if (!f || !f->create)
        return nullptr;
    HostXPanelID panel = f->create(HOST_XPANEL_VIEW, controls);
    if (!panel)
        return nullptr;
    if (attach != 0 && f->hint) {
        HostXPanelHint h[2] = {};
        h[0].kind = HOST_XHINT_CTLDATA;
        h[0].cid = attach;
        h[0].data = &rec;
        h[1].kind = HOST_XHINT_END;
        f->hint(panel, h);
    }
    if (f->describeView)
        f->describeView(panel, data, get, set);
    if (f->viewInst)
        f->viewInst(panel, &rec);
    if (f->hint)
        f->hint(panel, hints);
    return panel;
}

void RefreshView(HostXPanelID panel) {
    const auto* v = static_cast<const HostXPanelViewFuncs*>(HostGlobal(HOST_SVC_XPANEL_VIEW));
    if (panel && v && v->viewRefresh)
        v->viewRefresh(panel);
}

HostXPanelHint ItemsHint(uint32_t cid, const char* const* items) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_CHOICES;
    h.cid = cid;
    h.items = items;
    return h;
}

HostXPanelHint DividerHint(uint32_t cid) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_DIVIDER;
    h.cid = cid;
    return h;
}

HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int), void* data) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_POPFUNCS;
    h.cid = cid;
    h.data = data;
    h.popCount = count;
    h.popName = name;
    return h;
}

HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_BUTTON;
    h.cid = cid;
    h.button = button;
    return h;
}

HostXPanelHint EndHint() {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_END;
    return h;
}

}  // namespace primpanel
