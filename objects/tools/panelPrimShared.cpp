/*
 * Holds the common ground of the tool panels: value conversion, tag access, panel creation and the
 * controls that several tools share. Getters return pointers into static slots, with nullptr for a
 * control that has no value now. Setters check the incoming pointer, write the option or tool tag,
 * and leave the closing work to EndSet or PanelSetEnd, which save the options and refresh the
 * tool. There are two routes to the shared controls: SharedGet and SharedSet report through flags,
 * while GetDrawShared and SetDrawShared work on a tool record and fall through to the chain
 * controls when its tool is a NetTool.
 */
#include "objects/tools/PrimPanel.h"

#include <cmath>
#include <cstring>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "host/HostGlobals.h"
#include "host/LwHostQuery.h"
#include "host/LwScene.h"
#include "library/ShapeLibrary.h"
#include "objects/tools/AutoBool.h"
#include "objects/tools/PrimTool.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/PresetPopup.h"
#include "options/PrimOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/NetTool.h"

namespace primpanel {

// A label's position in these tables is the value its control exchanges, so reordering one changes
// the meaning of stored options. The closing nullptr marks the end and is not a choice.
const char* const kSketchColors[] = {"Black",   "Dark Blue", "Dark Green", "Dark Red", "Purple",
                                     "Brown",   "Gray",      "Blue",       "Green",    "Red",
                                     "Magenta", "Orange",    "White",      nullptr};
const char* const kGeometryTypes[] = {"polygons", "nurbs", nullptr};
const char* const kBoolModes[] = {"off", "add", "sub", "int", nullptr};
const char* const kBoolGeoms[] = {"curves", "polygons", nullptr};
// The first four entries match kBoolModes, so values 0 to 3 mean the same in both; "cut" is 4 and
// exists only here.
const char* const kDrawBoolModes[] = {"off", "add", "sub", "int", "cut", nullptr};
const char* const kLineModes[] = {"Line", "Curve", "Spline", nullptr};
const char* const kRectPrims[] = {"RECT", "LIB1D", "LIB2D", nullptr};
const char* const kMappingModes[] = {"Polygon", "Plane", "Proj", nullptr};
const char* const kCircleModes[] = {"Radius", "Diameter", "3point", "Elliptic", nullptr};
const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};
const char* const kArcModes[] = {"3point", "tangent", "angle", nullptr};
const char* const kDepthTypes[] = {"2D", "3D", nullptr};

namespace {

// One slot per type serves all getters. A returned pointer holds its value only until the next
// call of the same kind: after IntOut(1) and IntOut(2), both pointers read 2. Copy the value
// before asking for another.
int s_int = 0;
double s_dbl = 0;
double s_xyz[3] = {};

// The surface the panel chose last (CurrentSurface).
char s_surface[1024] = "";

// Null while no options leg exists; LegInt and LegDbl then read 0, so MakeUV and RealWorld count
// as off.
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

// The scene event's pixel size in scene units; 0 without a scene.
double PixelSize() {
    LwScene* scene = lw_scene.GetM();
    return scene ? scene->EventM()->ScrPixSizeUnits() : 0.0;
}

}  // namespace

// A surface picked in the panel wins over the host's active one; the host is asked only when the
// buffer starts with a zero byte.
const char* CurrentSurface() {
    return s_surface[0] ? s_surface : get_active_surface_name();
}

int* IntOut(int v) {
    s_int = v;
    return &s_int;
}

double* DblOut(double v) {
    s_dbl = v;
    return &s_dbl;
}

double* Dbl3Out(const double* xyz) {
    if (!xyz)
        return nullptr;
    for (int k = 0; k < 3; ++k)
        s_xyz[k] = xyz[k];
    return s_xyz;
}

bool IntIn(const void* value, int& out) {
    if (!value)
        return false;
    std::memcpy(&out, value, sizeof out);
    return true;
}

// out is overwritten before the finite test, so after a false return it may hold NaN or infinity
// and must not be used. Dbl3In behaves the same way.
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

// Reads as 0 both for a missing cell and for a stored 0; use TagIntOut where the two must be told
// apart. A BoolCell is reduced to 0 or 1.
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

// A BoolCell is written through its own member and reduced to 0 or 1; other cells go through
// IntDirt, whose null result means that nothing was stored.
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

// Wraps v into the cell's own number of choices. With a count of 0 or less, v is stored as it
// came, whereas WriteChoice refuses that case.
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
    // The number goes in through Copy from a temporary DistCell, not by assigning m_val. Unlike
    // WriteDbl, this accepts a non-finite v, so callers check it first.
    DistCell d;
    d.m_val = v;
    c->Copy(d);
    return true;
}

bool IsPolygons() {
    return TagInt(OptTreeTag(::Opt::kPolygonsNurbs)) == 0;
}

// The return value says whether the id belongs here, and out says whether it has a value. True
// with a null out therefore means a known control that does not apply at the moment.
bool SharedGet(uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kCtlSketchColor:
            out = IntOut(TagInt(OptTreeTag(::Opt::kSketchColor)));
            return true;
        case kCtlSurface:
            out = get_surfindex(CurrentSurface());
            return true;
        case kCtlGeometryType:
            out = IntOut(TagInt(OptTreeTag(::Opt::kPolygonsNurbs)));
            return true;
        case kCtlBoolMode:
            if (IsPolygons())
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)));
            return true;
        case kCtlReduce:
            // Reduce has a value only while a boolean mode other than "off" is set.
            if (TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)) != 0)
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce)));
            return true;
        case kCtlMakeUV:
            if (IsPolygons())
                out = IntOut(MakeUV() ? 1 : 0);
            return true;
        case kCtlRealWorld:
            if (IsPolygons() && MakeUV())
                out = IntOut(RealWorld() ? 1 : 0);
            return true;
        case kCtlUSize:
        case kCtlVSize:
            // The sizes hang on three conditions: polygons chosen, UV making on and real-world
            // size on. Turning off an earlier one hides the later controls but leaves their stored
            // values alone.
            if (IsPolygons() && MakeUV() && RealWorld())
                out = DblOut(LegDbl(OptLeg::kPrimUV +
                                    (vid == kCtlUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV)));
            return true;
        default:
            return false;
    }
}

// Returns whether the id is known; ok tells whether value could be read. A readable value may
// still change nothing, such as a surface index out of range, and ok stays true then.
bool SharedSet(uint32_t vid, void* value, bool& ok) {
    ok = true;
    int i = 0;
    double d = 0;
    OptLeg* leg = Leg();
    switch (vid) {
        case kCtlSketchColor:
            // Colours index a table of 13: others wrap.
            if (!(ok = IntIn(value, i)))
                return true;
            SetTagInt(OptTreeTag(::Opt::kSketchColor), WrapIndex(i, kSketchColorCount));
            // The colour is saved at once, not left to PanelSetEnd; both option objects must exist
            // for that.
            if (!g_opt.IsNull() && !g_opt_leg.IsNull())
                SaveOptions(g_opt_leg, g_opt);
            return true;
        case kCtlSurface:
            if (!(ok = IntIn(value, i)))
                return true;
            if (i >= 0 && i < get_surfcount(nullptr)) {
                const char* name = get_surfname(nullptr, i);
                // strncpy adds no terminator when the name fills the space, so the last byte is
                // set by hand. Names longer than 1023 bytes are cut.
                std::strncpy(s_surface, name ? name : "", sizeof s_surface - 1);
                s_surface[sizeof s_surface - 1] = 0;
            }
            return true;
        case kCtlGeometryType:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptTreeTag(::Opt::kPolygonsNurbs), i);
            return true;
        case kCtlBoolMode:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode), i);
            return true;
        case kCtlReduce:
            if ((ok = IntIn(value, i)))
                SetTagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce), i != 0);
            return true;
        case kCtlMakeUV:
            if ((ok = IntIn(value, i)) && leg)
                leg->SetInt(OptLeg::kPrimUV + st_UV_OPTIONS::kMakeUV, i != 0);
            return true;
        case kCtlRealWorld:
            // Taken only while its switch shows.
            if ((ok = IntIn(value, i)) && leg && MakeUV())
                leg->SetInt(OptLeg::kPrimUV + st_UV_OPTIONS::kRealWorld, i != 0);
            return true;
        case kCtlUSize:
        case kCtlVSize:
            if (!(ok = DblIn(value, d)))
                return true;
            if (leg && MakeUV() && RealWorld()) {
                // A negative size becomes 0 in the caller's buffer as well as in the options: -2.5
                // comes back as 0. The memory behind value must therefore be writable.
                if (d < 0) {
                    d = 0;
                    *static_cast<double*>(value) = d;
                }
                leg->SetDouble(
                    OptLeg::kPrimUV + (vid == kCtlUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV), d);
            }
            return true;
        default:
            return false;
    }
}

// The handle is kept in the host's coordinates and shown in the user's, hence the conversion. The
// result lies in the shared three-double slot, so the next Dbl3Out overwrites it.
void* CenterGet(CsTool& t) {
    const HndLeg* h = t.PivotHnd();
    if (!h)
        return nullptr;
    const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
    return Dbl3Out(t.ConvHndPosLWtoUCS(p));
}

bool CenterSet(CsTool& t, const void* value) {
    double xyz[3];
    if (!Dbl3In(value, xyz))
        return false;
    const double* lw = t.ConvHndPosUCStoLW(xyz);
    if (!lw)
        return false;
    // The converted point is copied into p before the tool is touched, because lw points to
    // storage that this function does not own.
    const Vec3<double> p(lw[0], lw[1], lw[2]);
    t.DirtyRecur();
    t.ToolCSysOriginModif(p);
    return true;
}

// Differs from CenterSet in doing nothing while the tool has no pivot handle, and in not reporting
// whether the move took place.
void CenterMove(CsTool& t, const void* value) {
    if (t.PivotHnd())
        CenterSet(t, value);
}

// Follows the same contract as SharedGet. Index, distance and angle are pointers from the tool
// itself, not the static slots, so they point at its own data.
bool ChainGet(NetTool& t, uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kCtlLocked:
            out = IntOut(TagInt(t.GetTagM(NetTool::kLocked)));
            return true;
        case kCtlAutoLock:
            out = IntOut(TagInt(OptTreeTag(::Opt::kAutoLock)));
            return true;
        case kCtlPointIndex:
            out = t.ChainI_MP();
            return true;
        case kCtlPosition:
            if (const HndLeg* h = t.CurHndM()) {
                const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
                out = Dbl3Out(t.ConvHndPosLWtoUCS(p));
            }
            return true;
        case kCtlDistance:
            out = t.DistanceMP();
            return true;
        case kCtlAngle:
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
        case kCtlLocked:
            // Whatever comes, the lock toggles.
            t.LockUnLock();
            return true;
        case kCtlAutoLock:
            if ((ok = IntIn(value, i)))
                SetTagInt(OptTreeTag(::Opt::kAutoLock), i != 0);
            return true;
        case kCtlPointIndex:
            if ((ok = IntIn(value, i)))
                t.ChangeIndex(i);
            return true;
        case kCtlPosition: {
            double xyz[3];
            // Unreadable input and a failed conversion both leave lw null, so a single test covers
            // them and ok ends up false for either.
            const double* lw = (ok = Dbl3In(value, xyz)) ? t.ConvHndPosUCStoLW(xyz) : nullptr;
            if (lw)
                t.ChangePos(Vec3<double>(lw[0], lw[1], lw[2]));
            else
                ok = false;
            return true;
        }
        case kCtlDistance:
            if ((ok = DblIn(value, d)))
                t.ChangeDistance(d);
            return true;
        case kCtlAngle:
            if ((ok = DblIn(value, d)))
                t.ChangeAngle(d);
            return true;
        default:
            return false;
    }
}

// Answers nullptr for a missing cell or one that is not a BoolCell, EnumICell or IntCell, so a
// real 0 stays distinct from no value. The BoolCell and IntCell tests want the exact key; the enum
// test also takes derived cells.
int* TagIntOut(const BTag* t) {
    const Cell* c = t ? t->Get() : nullptr;
    if (!c)
        return nullptr;
    if (c->CellSKey() == BoolCell::kCellKey)
        return IntOut(static_cast<const BoolCell*>(c)->m_val);
    if (c->IsInherited(EnumICell::kCellKey) || c->CellSKey() == IntCell::kCellKey)
        return IntOut(t->Int());
    return nullptr;
}

double* TagDblOut(const BTag* t) {
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? DblOut(static_cast<const DblCell*>(c)->m_val) : nullptr;
}

// The cell's kind is checked through GetM before anything is asked for with GetDirt or IntDirt, so
// a cell of another kind is refused before the write begins.
bool WriteInt(BTag* t, int v) {
    Cell* c = t ? t->GetM() : nullptr;
    if (!c)
        return false;
    if (c->CellSKey() == BoolCell::kCellKey) {
        // Only the low eight bits are kept: 255 stays 255, but 256 would store 0. The switch
        // setters in this file pass 0 or 1.
        static_cast<BoolCell*>(t->GetDirt())->m_val = static_cast<unsigned char>(v & 0xFF);
        return true;
    }
    if (!c->IsInherited(EnumICell::kCellKey) && c->CellSKey() != IntCell::kCellKey)
        return false;
    if (int* p = t->IntDirt()) {
        *p = v;
        return true;
    }
    return false;
}

bool WriteChoice(BTag* t, int v) {
    Cell* c = t ? t->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        const int n = static_cast<EnumICell*>(c)->Cnt();
        if (n <= 0)
            return false;
        // Adding n after the first remainder brings negatives into range: with n = 3, -1 gives (-1
        // + 3) % 3 = 2, and 4 gives 1. The long long keeps that sum from overflowing.
        return WriteInt(t, static_cast<int>(((static_cast<long long>(v) % n) + n) % n));
    }
    return WriteInt(t, v);
}

// Returns false, with the tag untouched, for a null tag, a cell that is not a DblCell, or a NaN or
// infinite v. Callers use the result to decide whether the tool must be marked dirty.
bool WriteDbl(BTag* t, double v) {
    Cell* c = t ? t->GetM() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey) || !std::isfinite(v))
        return false;
    Synapser& syn = t->SynDeferM();
    auto* d = static_cast<DblCell*>(t->GetDirt());
    syn.DirtyTargets();
    // A DistCell first takes the value through Copy, as in SetTagDbl. The plain assignment below
    // serves the other DblCells and merely repeats the number for this one.
    if (d->IsInherited(DistCell::kCellKey)) {
        DistCell tmp;
        tmp.m_val = v;
        d->Copy(tmp);
    }
    d->m_val = v;
    return true;
}

Tag* SetTag(int opt, int i) {
    return OptSetTag(opt, i);
}

Tag* TreeTag(int i) {
    return OptTreeTag(i);
}

int OptInt(int opt, int i) {
    const Tag* t = OptSetTag(opt, i);
    return t ? t->Int() : 0;
}

// The table must end in a row with cid 0, or the loop runs past it. That row also means an id of 0
// is never found.
bool InTable(const HostXPanelControl* controls, uint32_t vid) {
    for (const HostXPanelControl* c = controls; c && c->cid != 0; ++c)
        if (c->cid == vid)
            return true;
    return false;
}

// The table is looked up afresh on each call and asked for as transient, so callers keep the
// pointer no longer than one operation. It is null when the host offers no such service.
const HostXPanelFuncs* PanelFuncs() {
    return globalm ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                   : nullptr;
}

// Returns nullptr when the service is missing or creation fails. Later steps are skipped one by
// one if the host lacks their function. Attached data goes in first, then the callbacks, then the
// instance they work on, and last the layout hints.
HostXPanelID OpenView(void* inst, const HostXPanelControl* controls, const HostXPanelData* data,
                      HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                      const HostXPanelHint* attach) {
    const HostXPanelFuncs* f = PanelFuncs();
    if (!f || !f->create)
        return nullptr;
    HostXPanelID panel = f->create(HOST_XPANEL_VIEW, controls);
    if (!panel)
        return nullptr;
    if (attach && f->hint)
        f->hint(panel, attach);
    if (f->describeView)
        f->describeView(panel, data, get, set);
    if (f->viewInst)
        f->viewInst(panel, inst);
    if (f->hint)
        f->hint(panel, hints);
    return panel;
}

// The instance passed on is a PrimToolRecord*, so get and set must cast to that type. A nonzero
// attach also ties the record to that control id, from which AttachedData can fetch it; 0 means no
// attachment.
HostXPanelID OpenPanel(PrimToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach) {
    const HostXPanelHint attachHints[] = {DataHint(attach, &rec), EndHint()};
    return OpenView(&rec, controls, data, get, set, hints, attach != 0 ? attachHints : nullptr);
}

// Like the other hint makers below, it starts from a zeroed struct and fills in only the fields
// its kind uses, so the rest are null or 0.
HostXPanelHint ChoicesHint(uint32_t cid, const char* const* items) {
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

HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_BUTTON;
    h.cid = cid;
    h.button = button;
    return h;
}

HostXPanelHint ButtonNotifyHint(uint32_t cid, HostXPanelButtonFunc* button) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_BUTNOTIFY;
    h.cid = cid;
    h.button = button;
    return h;
}

HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int), void* data) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_POPFUNCS;
    h.cid = cid;
    h.popCount = count;
    h.popName = name;
    h.data = data;
    return h;
}

HostXPanelHint DataHint(uint32_t cid, void* data) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_CTLDATA;
    h.cid = cid;
    h.data = data;
    return h;
}

HostXPanelHint ThumbDrawHint(uint32_t cid, HostXPanelDrawFunc* draw) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_THUMBDRAW;
    h.cid = cid;
    h.draw = draw;
    return h;
}

HostXPanelHint ThumbZoomHint(uint32_t cid, HostXPanelZoomFunc* zoom) {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_THUMBZOOM;
    h.cid = cid;
    h.zoom = zoom;
    return h;
}

// Must be the last entry of each hint array, since OpenView passes the arrays on without a length.
HostXPanelHint EndHint() {
    HostXPanelHint h{};
    h.kind = HOST_XHINT_END;
    return h;
}

// Gives back the bare pointer stored with DataHint, without its type: the caller must cast to what
// was attached under that cid.
void* AttachedData(HostXPanelID panel, uint32_t cid) {
    const HostXPanelFuncs* f = PanelFuncs();
    return f && f->controlData && panel ? f->controlData(panel, cid) : nullptr;
}

void RefreshView(HostXPanelID panel) {
    const auto* v = static_cast<const HostXPanelViewFuncs*>(HostGlobal(HOST_SVC_XPANEL_VIEW));
    if (panel && v && v->viewRefresh)
        v->viewRefresh(panel);
}

// The options are saved before the tool refreshes. testCode and dirtyCode are set even when the
// record has no tool, and the result is the same in every case.
int PanelSetEnd(PrimToolRecord& rec) {
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    if (!rec.tool.IsNull())
        rec.tool.GetM()->Refresh();
    rec.testCode = HOST_TOOL_TEST_UPDATE;
    rec.dirtyCode = 1;
    return HOST_XSET_REFRESH_ALL;
}

// The marked chain tags have to be refreshed before PanelSetEnd, because that call refreshes the
// tool. The view may be null, in which case only the returned code asks for a redraw.
int EndSet(PrimToolRecord& rec, HostXPanelID view) {
    // A chain's distance and angle tags hold what its last refresh
    // measured; clicks since then leave them marked, and a refresh would
    // take them as typed values and pull the last point back (onto the one
    // before it while they still hold their first 0). The panel types these
    // values through the chain itself.
    if (!rec.tool.IsNull())
        if (CsTool& t = rec.Sketch(); t.IsInherited(NetTool::kCellKey))
            for (int tag : {NetTool::kDist, NetTool::kAngle})
                if (t.GetTagT(tag)->IsDirty())
                    t.GetTagTM(tag)->Refresh();
    const int result = PanelSetEnd(rec);
    RefreshView(view);
    return result;
}

// ---- shared controls

void* GetSketchColor() {
    return TagIntOut(TreeTag(Opt::kSketchColor));
}

// An index outside the table is ignored here, while SharedSet wraps it: 13 changes nothing. The
// save happens only after the write succeeded.
void SetSketchColor(int v) {
    if (v < 0 || v >= kSketchColorCount || !WriteInt(TreeTag(Opt::kSketchColor), v))
        return;
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
}

// ---- the drawn tools' controls

void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn, bool& known) {
    // Assumed true at first, so every case of the switch may return directly, even with nullptr.
    // Only an id that reaches the end, or GetChain, changes it.
    known = true;
    CsTool& tool = rec.Sketch();
    switch (vid) {
        case kCtlSketchColor:
            return GetSketchColor();
        case kCtlPolygon: {
            CsArea* area = tool.AreaM();
            // Without an area, or with one that is not enabled, the polygon switch has no value to
            // show.
            if (!area || area->GetTag(CsArea::kEnabled)->Int() == 0)
                return nullptr;
            return TagIntOut(area->GetTagM(CsArea::kPol));
        }
        case kCtlBoolGeom: {
            // Working out the geometry mode needs the snapshot kept in the record as well as
            // autoBool; without either there is no value.
            if (!autoBool || rec.snapSnap.IsNull())
                return nullptr;
            const int* v = autoBool->Refresh_curpol_mode(rec.Obj(), *rec.snapSnap.Get());
            return v ? IntOut(*v) : nullptr;
        }
        case kCtlBoolMode:
            return TagIntOut(SetTag(Opt::kPrim, PrimOpt::kCurBoolean));
        case kCtlFreezeErr: {
            // The tolerance matters only for a boolean whose geometry is polygons, so it has a
            // value only when the mode is not 0 and kCurPolBoolean is not 0.
            if (!freezeOn || OptInt(Opt::kPrim, PrimOpt::kCurBoolean) == 0 ||
                OptInt(Opt::kPrim, PrimOpt::kCurPolBoolean) == 0 || g_opt.IsNull())
                return nullptr;
            // FreezeErrFix runs before the tag is read, so the panel shows the tolerance as
            // adjusted to the current pixel size.
            g_opt.GetM()->FreezeErrFix(PixelSize());
            return TagDblOut(TreeTag(Opt::kFreezeErr));
        }
        default:
            break;
    }
    if (tool.IsInherited(NetTool::kCellKey))
        return GetChain(static_cast<NetTool&>(tool), vid, known);
    known = false;
    return nullptr;
}

void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn) {
    bool known = false;
    return GetDrawShared(rec, autoBool, vid, freezeOn, known);
}

// True means the id was recognised, not that something was stored: a null or refused value also
// returns true. False is left for ids that neither the switch nor the chain knows.
bool SetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, void* value) {
    CsTool& tool = rec.Sketch();
    const int iv = value ? *static_cast<const int*>(value) : 0;
    switch (vid) {
        case kCtlSketchColor:
            if (value)
                SetSketchColor(iv);
            return true;
        case kCtlPolygon:
            // The area need not be enabled for a write, unlike for a read. The tool is marked
            // dirty only if the tag took the value.
            if (CsArea* area = tool.AreaM();
                area && value && WriteInt(area->GetTagM(CsArea::kPol), iv != 0 ? 1 : 0))
                tool.Dirty();
            return true;
        case kCtlBoolGeom:
            if (value && WriteInt(SetTag(Opt::kPrim, PrimOpt::kCurPolBoolean), iv != 0 ? 1 : 0) && autoBool)
                autoBool->RefreshButtons();
            return true;
        case kCtlBoolMode: {
            if (!value)
                return true;
            // Builds read the mode modulo 5; polygons take no "cut".
            int m =
                static_cast<int>(((static_cast<long long>(iv) % kDrawBoolModeCount) + kDrawBoolModeCount) %
                                 kDrawBoolModeCount);
            // Reduced to 0 to 4 first, then to 0 to 3 for polygons: -1 becomes 4, "cut", which for
            // polygons turns into 0, "off". An incoming 7 gives 2, "sub", either way.
            if (OptInt(Opt::kPrim, PrimOpt::kCurPolBoolean) == 1)
                m %= 4;
            WriteInt(SetTag(Opt::kPrim, PrimOpt::kCurBoolean), m);
            return true;
        }
        case kCtlFreezeErr: {
            // A tolerance below 0 means nothing; it changes nothing.
            const double* dv = static_cast<const double*>(value);
            if (dv && *dv >= 0 && WriteDbl(TreeTag(Opt::kFreezeErr), *dv) && !g_opt.IsNull())
                g_opt.GetM()->FreezeErrFix(PixelSize());
            return true;
        }
        default:
            break;
    }
    if (tool.IsInherited(NetTool::kCellKey))
        return SetChain(static_cast<NetTool&>(tool), vid, value);
    return false;
}

// ---- chain controls with the buttons

void* GetChain(NetTool& net, uint32_t vid, bool& known) {
    void* out = nullptr;
    // The two buttons are known ids without a value, so they stop the test before ChainGet and out
    // stays null.
    known = vid == kCtlClose || vid == kCtlDelete || ChainGet(net, vid, out);
    return out;
}

bool SetChain(NetTool& net, uint32_t vid, void* value) {
    bool ok = true;
    // A button counts as handled without doing anything here; its action runs through ChainButton.
    // The ok flag from ChainSet is dropped, so a bad value still reports a known id.
    return vid == kCtlClose || vid == kCtlDelete || ChainSet(net, vid, value, ok);
}

// dataCid must be the id under which the record was attached, since the pointer is cast without a
// check. The key test has to come before the cast to NetTool, as other tools have no points to
// close or delete.
void ChainButton(HostXPanelID panel, uint32_t dataCid, bool close) {
    auto* rec = static_cast<PrimToolRecord*>(AttachedData(panel, dataCid));
    if (!rec || rec->tool.IsNull() || !rec->Sketch().IsInherited(NetTool::kCellKey))
        return;
    NetTool& net = static_cast<NetTool&>(rec->Sketch());
    if (close)
        net.Close();
    else
        net.DeletePnt();
    rec->testCode = HOST_TOOL_TEST_UPDATE;
}

// ---- shape library

void* GetShapeLib(PrimToolRecord& rec, uint32_t vid) {
    const CShapeLibrary* lib = rec.shapeLib.Get();
    const LibSlot* cur = lib ? lib->Current() : nullptr;
    // With no library or no current slot, none of the three controls has a value.
    if (!cur)
        return nullptr;
    switch (vid) {
        case kCtlShape:
            return IntOut(cur->file);
        case kCtlLibrary:
            return IntOut(cur->folder);
        case kCtlRows:
            // A slot of kind -1 has no row count to offer, though its shape and library are still
            // reported.
            return cur->kind != -1 ? IntOut(cur->rows) : nullptr;
        default:
            return nullptr;
    }
}

void SetShapeLib(PrimToolRecord& rec, uint32_t vid, int v) {
    CShapeLibrary* lib = rec.shapeLib.GetM();
    if (!lib)
        return;
    switch (vid) {
        case kCtlShape:
            // A shape can be picked only while a slot is current; indexes outside 0 to
            // PresetCount() - 1 are dropped, not clamped.
            if (lib->Current() && v >= 0 && v < lib->PresetCount())
                lib->SetPresetIndex(v);
            break;
        case kCtlLibrary:
            if (v >= 0 && v < lib->DirCount())
                lib->ChangeDirIndex_LOCK(v);
            break;
        case kCtlRows:
            // Rows are clamped, not refused: 0 or -4 becomes 1, and anything above
            // kPanelMaxPreviewRows becomes that limit.
            if (LibSlot* cur = lib->CurrentM())
                cur->rows = v < 1 ? 1 : v > kPanelMaxPreviewRows ? kPanelMaxPreviewRows : v;
            break;
        default:
            break;
    }
}

// ---- size presets

int PresetCount(Cell* sizeSet) {
    PopupCellManager* m = sizeSet ? sizeSet->PopupManagerM() : nullptr;
    if (!m)
        return 0;
    // The names are refreshed before counting. PresetName and PresetPick do not refresh, so they
    // work on the list as this call left it.
    m->PopupRefreshName();
    return m->PopupCount();
}

// nullptr means no manager or an index out of range; a valid entry without a name yields an empty
// string, so the two can be told apart.
const char* PresetName(Cell* sizeSet, int i) {
    const PopupCellManager* m = sizeSet ? sizeSet->PopupManager() : nullptr;
    if (!m || i < 0 || i >= m->PopupCount())
        return nullptr;
    const char* name = m->PopupName(i);
    return name ? name : "";
}

void PresetPick(Cell* sizeSet, int i) {
    PopupCellManager* m = sizeSet ? sizeSet->PopupManagerM() : nullptr;
    // The index is checked against the count at this moment, so a pick from a list that has since
    // become shorter is ignored.
    if (m && i >= 0 && i < m->PopupCount())
        m->ChangePopupI(i);
}

}  // namespace primpanel
