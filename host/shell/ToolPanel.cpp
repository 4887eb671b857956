/*
 * Backs the view panels of the drawing tools with shared plumbing: it builds a panel, turns stored
 * options into the pointers a host get answers with, and checks and writes the values a set brings
 * in. On a get, a value is copied from a tag or legacy record into one of four static buffers, and
 * a null answer means there is nothing to show. On a set, the raw pointer is first read into a
 * local, then tested, then written with the tag marked as changed. An accepted set ends in
 * PanelSetEnd, which saves the options and refreshes the sub-tool, so SettleChainMarks has to run
 * before it. The global option tree and legacy record may both be absent, and the functions that
 * use them test for that first.
 */
#include "host/shell/ToolPanel.h"

#include <cmath>
#include <cstring>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "library/ShapeLibrary.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/PresetPopup.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace toolpanel {

// The order is the stored format: the "SketchColor" option keeps a position in this list, so
// moving or inserting a name changes what existing numbers mean. The names before the null must
// stay equal in number to kSketchColorCount, which bounds the popup and the wrapping in
// SetSketchColor.
const char* const kSketchColors[] = {"Black",   "Dark Blue", "Dark Green", "Dark Red", "Purple",
                                     "Brown",   "Gray",      "Blue",       "Green",    "Red",
                                     "Magenta", "Orange",    "White",      nullptr};

namespace {

// One slot for each kind of value. A pointer handed out by a get stays good only until the next
// get of that kind, so two results of one kind cannot be held side by side. Position and colour
// have separate triples and do not overwrite each other.
int s_int = 0;
double s_dbl = 0;
double s_xyz[3] = {};
double s_rgb[3] = {};

// Needs both the tree and the legacy record, as they are saved together; with either one absent
// nothing is written and the caller is not told.
void SaveAll() {
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
}

int SketchColorCount(void*) {
    return kSketchColorCount;
}

// Index 13 would reach the list's closing null, so the bound is the count and not the array's
// length.
const char* SketchColorName(void*, int i) {
    return i >= 0 && i < kSketchColorCount ? kSketchColors[i] : nullptr;
}

}  // namespace

// ---- value buffers

int* IntOut(int v) {
    s_int = v;
    return &s_int;
}

double* DblOut(double v) {
    s_dbl = v;
    return &s_dbl;
}

// A null source gives null and leaves the buffer as it was, so a failed conversion passes straight
// through to the host as "no value".
static double* Copy3(double* buffer, const double* v) {
    if (!v)
        return nullptr;
    for (int k = 0; k < 3; ++k)
        buffer[k] = v[k];
    return buffer;
}

double* Dbl3Out(const double* xyz) {
    return Copy3(s_xyz, xyz);
}

double* RgbOut(const double* rgb) {
    return Copy3(s_rgb, rgb);
}

bool IntIn(const void* value, int& out) {
    if (!value)
        return false;
    // The bytes are copied because the host's pointer carries no type; on a null pointer out keeps
    // what the caller put there.
    std::memcpy(&out, value, sizeof out);
    return true;
}

bool DblIn(const void* value, double& out) {
    if (!value)
        return false;
    // The number lands in out before it is tested, so after a false answer out may hold a NaN or
    // an infinity and must not be used.
    std::memcpy(&out, value, sizeof out);
    return std::isfinite(out);
}

bool Dbl3In(const void* value, double out[3]) {
    if (!value)
        return false;
    std::memcpy(out, value, 3 * sizeof(double));
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// ---- tags

int* TagIntOut(const BTag* t) {
    const Cell* c = t ? t->Get() : nullptr;
    if (!c)
        return nullptr;
    // The switch is tested first because the tag's own Int() does not read a byte cell. Cells that
    // are neither switch, enumeration nor plain integer end in null.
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

namespace {

// A typed value outside its option row's range: refused with a message.
bool TakesValue(const BTag& t, double v) {
    // Without a fault the check is silent. With one, the user sees the fault's text if the message
    // service is there, and the refusal stands either way.
    OptRangeFault fault;
    if (OptTagCheck(t, v, &fault))
        return true;
    DynamicString<char> text;
    fault.Message(text);
    if (SysIO* sys = SysM())
        sys->MessageInfo(text.GetString(), "The value is not taken.");
    return false;
}

}  // namespace

bool WriteInt(BTag* t, int v) {
    Cell* c = t ? t->GetM() : nullptr;
    // The range is checked before a writable, marked cell is asked for, so a refused number leaves
    // the tag unmarked.
    if (!c || !TakesValue(*t, v))
        return false;
    if (c->CellSKey() == BoolCell::kCellKey) {
        // A switch cell is one byte wide, so only the low eight bits are stored. Callers with a
        // truth value pass i != 0, which makes it 0 or 1.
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
        // An empty enumeration is refused before wrapping, since there is no valid index to wrap
        // into. With 4 items, a v of 5 is stored as 1.
        const int n = static_cast<EnumICell*>(c)->Cnt();
        return n > 0 && WriteInt(t, WrapIndex(v, n));
    }
    return WriteInt(t, v);
}

bool WriteChoiceOf(BTag* t, int v, int count) {
    return count > 0 && WriteInt(t, WrapIndex(v, count));
}

bool WriteDbl(BTag* t, double v) {
    Cell* c = t ? t->GetM() : nullptr;
    // Finiteness is tested ahead of TakesValue, so a NaN is dropped quietly and never reaches the
    // range check or its message.
    if (!c || !c->IsInherited(DblCell::kCellKey) || !std::isfinite(v) || !TakesValue(*t, v))
        return false;
    // The link object is fetched and its targets marked before the new number goes in. Assigning
    // m_val directly would leave the dependants unaware of the change.
    Synapser& syn = t->SynDeferM();
    auto* d = static_cast<DblCell*>(t->GetDirt());
    syn.DirtyTargets();
    // A distance cell first takes a full copy from a temporary distance holding v; the assignment
    // after it then sets m_val for distances and plain doubles alike.
    if (d->IsInherited(DistCell::kCellKey)) {
        DistCell tmp;
        tmp.m_val = v;
        d->Copy(tmp);
    }
    d->m_val = v;
    return true;
}

Tag* TreeTag(int i) {
    Opt* tree = g_opt.IsNull() ? nullptr : g_opt.GetM();
    return tree && i >= 0 && i < tree->TagCount() ? tree->GetTagTM(i) : nullptr;
}

Tag* SetTag(int opt, int i) {
    Tag* t = TreeTag(opt);
    Cell* c = t ? t->GetM() : nullptr;
    // The cell must be proved to be a set before the cast below, as an option row of the tree can
    // also hold a plain value.
    if (!c || !HCell::IsHCellKey(c->CellSKey()))
        return nullptr;
    HCell* set = static_cast<HCell*>(c);
    return i >= 0 && i < set->TagCount() ? set->GetTagTM(i) : nullptr;
}

int OptInt(int opt, int i) {
    const Tag* t = SetTag(opt, i);
    // A missing set, a missing tag and a tag without data all read as 0, so a caller cannot tell
    // them from a stored 0.
    const Cell* c = t && t->IsData() ? t->Get() : nullptr;
    // Switches are bytes: the tag's integer reads them as 0.
    if (c && c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->m_val;
    return c ? t->Int() : 0;
}

// ---- the panel

bool InTable(const HostXPanelControl* controls, uint32_t vid) {
    // The row with id 0 ends the list, so 0 can never be a control's own id and a lookup of 0
    // answers false.
    for (const HostXPanelControl* c = controls; c && c->cid != 0; ++c)
        if (c->cid == vid)
            return true;
    return false;
}

const HostXPanelFuncs* PanelFuncs() {
    return globalm ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                   : nullptr;
}

HostXPanelID OpenView(void* inst, const HostXPanelControl* controls, const HostXPanelData* data,
                      HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                      const HostXPanelHint* attach) {
    const HostXPanelFuncs* f = PanelFuncs();
    if (!f || !f->create)
        return nullptr;
    // Only create is indispensable. The later steps are each skipped when the host leaves out that
    // function, and the panel is still returned.
    HostXPanelID panel = f->create(HOST_XPANEL_VIEW, controls);
    if (!panel)
        return nullptr;
    // Attached data goes on before the get and set functions are described, so it is in place by
    // the time they can be called.
    if (attach && f->hint)
        f->hint(panel, attach);
    if (f->describeView)
        f->describeView(panel, data, get, set);
    if (f->viewInst)
        f->viewInst(panel, inst);
    if (f->hint && hints)
        f->hint(panel, hints);
    return panel;
}

HostXPanelID OpenPanel(LwToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach) {
    // The hint array lives only for this call, but the panel keeps the address of rec, so the
    // record must outlive the panel. The address is passed as an LwToolRecord pointer because the
    // get and set frames cast back to exactly that type before going down to the derived record.
    const HostXPanelHint attachHints[] = {DataHint(attach, &rec), EndHint()};
    return OpenView(&rec, controls, data, get, set, hints, attach != 0 ? attachHints : nullptr);
}

void RefreshView(HostXPanelID panel) {
    const auto* v = static_cast<const HostXPanelViewFuncs*>(HostGlobal(HOST_SVC_XPANEL_VIEW));
    if (panel && v && v->viewRefresh)
        v->viewRefresh(panel);
}

void* AttachedData(HostXPanelID panel, uint32_t cid) {
    const HostXPanelFuncs* f = PanelFuncs();
    return f && f->controlData && panel ? f->controlData(panel, cid) : nullptr;
}

// The cast is unchecked: cid must be the control that was given a record through OpenPanel, not
// one carrying other data.
LwToolRecord* AttachedRecord(HostXPanelID panel, uint32_t cid) {
    return static_cast<LwToolRecord*>(AttachedData(panel, cid));
}

namespace {

HostXPanelHint KindHint(int kind, uint32_t cid) {
    // Zeroing the whole record leaves the fields a kind does not use null.
    HostXPanelHint h{};
    h.kind = kind;
    h.cid = cid;
    return h;
}

// A hint of one kind for one control with one further field set.
template <class F>
HostXPanelHint FieldHint(int kind, uint32_t cid, F HostXPanelHint::*field, F value) {
    HostXPanelHint h = KindHint(kind, cid);
    // F is deduced from both the member pointer and the value, so a value of another type fails to
    // compile instead of landing in the wrong field.
    h.*field = value;
    return h;
}

}  // namespace

HostXPanelHint ChoicesHint(uint32_t cid, const char* const* items) {
    return FieldHint(HOST_XHINT_CHOICES, cid, &HostXPanelHint::items, items);
}

HostXPanelHint DividerHint(uint32_t cid) {
    return KindHint(HOST_XHINT_DIVIDER, cid);
}

HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button) {
    return FieldHint(HOST_XHINT_BUTTON, cid, &HostXPanelHint::button, button);
}

HostXPanelHint ButtonNotifyHint(uint32_t cid, HostXPanelButtonFunc* button) {
    return FieldHint(HOST_XHINT_BUTNOTIFY, cid, &HostXPanelHint::button, button);
}

HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int), void* data) {
    HostXPanelHint h = FieldHint(HOST_XHINT_POPFUNCS, cid, &HostXPanelHint::data, data);
    // The count and name callbacks travel in the same record as data, so one hint describes the
    // whole popup.
    h.popCount = count;
    h.popName = name;
    return h;
}

HostXPanelHint DataHint(uint32_t cid, void* data) {
    return FieldHint(HOST_XHINT_CTLDATA, cid, &HostXPanelHint::data, data);
}

HostXPanelHint ThumbDrawHint(uint32_t cid, HostXPanelDrawFunc* draw) {
    return FieldHint(HOST_XHINT_THUMBDRAW, cid, &HostXPanelHint::draw, draw);
}

HostXPanelHint ThumbZoomHint(uint32_t cid, HostXPanelZoomFunc* zoom) {
    return FieldHint(HOST_XHINT_THUMBZOOM, cid, &HostXPanelHint::zoom, zoom);
}

HostXPanelHint EndHint() {
    return KindHint(HOST_XHINT_END, 0);
}

HostXPanelHint SketchColorHint() {
    return PopupHint(kCtlSketchColor, SketchColorCount, SketchColorName);
}

HostXPanelHint SurfaceHint() {
    return PopupHint(kCtlSurface, get_surfcount, get_surfname);
}

// Options are saved and the flags raised even when the record has no sub-tool; only the refresh
// depends on one.
int PanelSetEnd(LwToolRecord& rec) {
    SaveAll();
    if (!rec.tool.IsNull())
        rec.tool.GetM()->Refresh();
    rec.testCode = HOST_TOOL_TEST_UPDATE;
    rec.dirtyCode = 1;
    return HOST_XSET_REFRESH_ALL;
}

void SettleChainMarks(LwToolRecord& rec) {
    // A chain's distance and angle tags hold what its last refresh
    // measured; clicks since then leave them marked, and a refresh would
    // take them as typed values and pull the last point back (onto the one
    // before it while they still hold their first 0). The panels type these
    // values through the chain itself.
    if (rec.tool.IsNull() || !rec.tool.Get()->IsInherited(NetTool::kCellKey))
        return;
    auto& t = static_cast<NetTool&>(*rec.tool.GetM());
    // Tags that are not marked are left alone. Refreshing the two tags singly clears their marks
    // ahead of the refresh of the whole tool in PanelSetEnd.
    for (int tag : {NetTool::kDist, NetTool::kAngle})
        if (t.GetTagT(tag)->IsDirty())
            t.GetTagTM(tag)->Refresh();
}

// ---- shared controls

void* GetSketchColor() {
    return TagIntOut(TreeTag(Opt::kSketchColor));
}

// Wrapping means a number outside the list is not refused: 14 is stored as 1, "Dark Blue". False
// is left for a missing tree or a write that fails.
bool SetSketchColor(int v) {
    if (!toolpanel::WriteInt(TreeTag(Opt::kSketchColor), WrapIndex(v, kSketchColorCount)))
        return false;
    SaveAll();
    return true;
}

const char* CurrentSurface() {
    return chosen_surface_name();
}

void* GetSurface() {
    return get_surfindex(CurrentSurface());
}

bool SetSurface(int i) {
    if (i < 0 || i >= get_surfcount(nullptr))
        return false;
    // The choice is kept by name, and GetSurface looks its position up again each time, so it does
    // not depend on the index picked here.
    set_chosen_surface_name(get_surfname(nullptr, i));
    return true;
}

void* GetFreezeErr(double refSize) {
    if (g_opt.IsNull())
        return nullptr;
    // This get can change the option: the tolerance is adjusted before it is read, so the panel
    // shows the number that is really in force.
    g_opt.GetM()->FreezeErrFix(refSize);
    return TagDblOut(TreeTag(Opt::kFreezeErr));
}

bool SetFreezeErr(const void* value, double refSize) {
    double d = 0;
    // A tolerance below 0 means nothing.
    if (!DblIn(value, d) || d < 0 || !WriteDbl(TreeTag(Opt::kFreezeErr), d) || g_opt.IsNull())
        return false;
    // The adjustment follows the write so that it works on the new number; an entry of 0 passes
    // the test above and is adjusted here. Unlike SetSketchColor, nothing is saved at this point,
    // so saving is up to the caller's PanelSetEnd.
    g_opt.GetM()->FreezeErrFix(refSize);
    return true;
}

bool UvBlockGet(int block, uint32_t vid, void*& out) {
    out = nullptr;
    if (vid != kCtlMakeUV && vid != kCtlRealWorld && vid != kCtlUSize && vid != kCtlVSize)
        return false;
    const OptLeg* leg = g_opt_leg.IsNull() ? nullptr : g_opt_leg.Get();
    // True with a null out says the id belongs to this block but has no value to show; false tells
    // the caller to try its own controls.
    if (!leg)
        return true;
    const bool make = leg->GetInt(block + st_UV_OPTIONS::kMakeUV) != 0;
    const bool real = leg->GetInt(block + st_UV_OPTIONS::kRealWorld) != 0;
    // Each control depends on the ones before it. With the map on and real-world off, the switch
    // answers 0 while both sizes answer null.
    if (vid == kCtlMakeUV)
        out = IntOut(make ? 1 : 0);
    else if (vid == kCtlRealWorld)
        out = make ? IntOut(real ? 1 : 0) : nullptr;
    else if (make && real)
        out = DblOut(
            leg->GetDouble(block + (vid == kCtlUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV)));
    return true;
}

bool UvBlockSet(int block, uint32_t vid, void* value, bool& ok) {
    ok = true;
    if (vid != kCtlMakeUV && vid != kCtlRealWorld && vid != kCtlUSize && vid != kCtlVSize)
        return false;
    OptLeg* leg = g_opt_leg.IsNull() ? nullptr : g_opt_leg.GetM();
    int i = 0;
    double d = 0;
    if (vid == kCtlMakeUV || vid == kCtlRealWorld) {
        // ok reports only whether the value could be read. A readable value for a control that
        // does not show, or with no record present, is dropped with ok still true.
        if (!(ok = IntIn(value, i)) || !leg)
            return true;
        // The real-world switch is taken only while it shows.
        if (vid == kCtlMakeUV)
            leg->SetInt(block + st_UV_OPTIONS::kMakeUV, i != 0);
        else if (leg->GetInt(block + st_UV_OPTIONS::kMakeUV) != 0)
            leg->SetInt(block + st_UV_OPTIONS::kRealWorld, i != 0);
        return true;
    }
    if (!(ok = DblIn(value, d)) || !leg)
        return true;
    if (leg->GetInt(block + st_UV_OPTIONS::kMakeUV) != 0 &&
        leg->GetInt(block + st_UV_OPTIONS::kRealWorld) != 0) {
        // The corrected number is also put into the host's own buffer, so an entry of -2 leaves 0
        // both in the record and in what the host holds. DblIn has already ruled out a null
        // pointer.
        if (d < 0) {
            d = 0;
            *static_cast<double*>(value) = d;
        }
        leg->SetDouble(block + (vid == kCtlUSize ? st_UV_OPTIONS::kSizeU : st_UV_OPTIONS::kSizeV), d);
    }
    return true;
}

bool ChainGet(NetTool& t, uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kCtlLocked:
            out = TagIntOut(t.GetTagM(NetTool::kLocked));
            return true;
        case kCtlAutoLock:
            out = TagIntOut(TreeTag(Opt::kAutoLock));
            return true;
        case kCtlPointIndex:
            out = t.ChainI_MP();
            return true;
        case kCtlPosition:
            // Handles are kept in the host's coordinates and shown in the user's, so the position
            // is converted here and converted back in ChainSet. Without a current handle out stays
            // null.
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
                toolpanel::WriteInt(TreeTag(Opt::kAutoLock), i != 0);
            return true;
        case kCtlPointIndex:
            if ((ok = IntIn(value, i)))
                t.ChangeIndex(i);
            return true;
        case kCtlPosition: {
            double xyz[3];
            // An unreadable triple and a conversion that yields nothing both end in a null lw, so
            // one test refuses either and the point is not moved.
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

void* GetChain(NetTool& net, uint32_t vid, bool& known) {
    void* out = nullptr;
    // The buttons are tested first, so for them ChainGet is not run and known is true beside a
    // null value. A null alone therefore does not mean a foreign id.
    known = vid == kCtlClose || vid == kCtlDelete || ChainGet(net, vid, out);
    return out;
}

bool SetChain(NetTool& net, uint32_t vid, void* value) {
    bool ok = true;
    return vid == kCtlClose || vid == kCtlDelete || ChainSet(net, vid, value, ok);
}

void ChainButton(HostXPanelID panel, uint32_t dataCid, bool close) {
    LwToolRecord* rec = AttachedRecord(panel, dataCid);
    // The type test is what permits the cast below, since the record may carry a different kind of
    // sub-tool by the time the button is clicked.
    if (!rec || rec->tool.IsNull() || !rec->tool.Get()->IsInherited(NetTool::kCellKey))
        return;
    NetTool& net = static_cast<NetTool&>(*rec->tool.GetM());
    if (close)
        net.Close();
    else
        net.DeletePnt();
    rec->testCode = HOST_TOOL_TEST_UPDATE;
}

bool WriteSizeSide(RectTool& t, int tag, const void* value) {
    double v;
    // The number is read before the size is asked for, so a bad entry returns without touching the
    // size set. WriteDbl may still refuse it for its range.
    if (!DblIn(value, v))
        return false;
    RectToolSize* s = t.SizeDirtSynap();
    return s && WriteDbl(s->GetTagTM(tag), v);
}

// ---- size presets

int PresetCount(Cell* sizeSet) {
    PopupCellManager* m = sizeSet ? sizeSet->PopupManagerM() : nullptr;
    if (!m)
        return 0;
    // The list is rebuilt here and in neither of the two functions below, so ask for the count
    // first: the indices given to PresetName and PresetPick refer to the list as it stood at the
    // last rebuild.
    m->PopupRefreshName();
    return m->PopupCount();
}

const char* PresetName(Cell* sizeSet, int i) {
    const PopupCellManager* m = sizeSet ? sizeSet->PopupManager() : nullptr;
    if (!m || i < 0 || i >= m->PopupCount())
        return nullptr;
    const char* name = m->PopupName(i);
    // An unnamed preset becomes an empty string, because null already stands for an index outside
    // the list.
    return name ? name : "";
}

void PresetPick(Cell* sizeSet, int i) {
    PopupCellManager* m = sizeSet ? sizeSet->PopupManagerM() : nullptr;
    if (m && i >= 0 && i < m->PopupCount())
        m->ChangePopupI(i);
}

void* LibControlGet(const BShapeLibrary* lib, LibControl which) {
    const LibSlot* cur = lib ? lib->Current() : nullptr;
    if (!cur)
        return nullptr;
    switch (which) {
        case LibControl::kShape:
            return IntOut(cur->file);
        case LibControl::kFolder:
            return IntOut(cur->folder);
        default:
            return cur->kind != -1 ? IntOut(cur->rows) : nullptr;
    }
}

namespace {

void WriteLibTag(BShapeLibrary& lib, int tag, int v) {
    Tag* t = tag < lib.TagCount() ? lib.GetTagTM(tag) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    // The number goes in directly, without WriteInt's range check or message, as LibControlSet has
    // already held it against the list. A tag that is absent or not an integer is passed over
    // silently.
    if (c && c->IsInherited(IntCell::kCellKey)) {
        static_cast<IntCell*>(c)->m_val = v;
        t->Dirty();
    }
}

}  // namespace

bool LibControlSet(BShapeLibrary* lib, LibControl which, int v) {
    LibSlot* cur = lib ? lib->CurrentM() : nullptr;
    if (!cur)
        return false;
    switch (which) {
        case LibControl::kShape:
            // Valid indices run from 0 to the count less one, so with 5 files a v of 5 is refused.
            // The browser changes first and its tag then follows, which keeps the two in
            // agreement.
            if (v < 0 || v >= lib->PresetCount())
                return false;
            lib->SetPresetIndex(v);
            WriteLibTag(*lib, BShapeLibrary::kFileIndex, v);
            return true;
        case LibControl::kFolder:
            if (v < 0 || v >= lib->DirCount())
                return false;
            lib->ChangeDirIndex_LOCK(v);
            WriteLibTag(*lib, BShapeLibrary::kDirIndex, v);
            return true;
        default:
            static_assert(kMaxPreviewRows == LibSlot::kMaxRows, "the panels and the browser hold one limit");
            // Rows are limited and not refused: 100 becomes 64 and 0 becomes 1. The assertion
            // above stops the build if the limit in the header and the browser's own ever differ.
            cur->rows = LibSlot::RowsInRange(v);
            return true;
    }
}

}  // namespace toolpanel
