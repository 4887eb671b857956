// "Select Random" and "Surface Random": a seeded random share of the
// foreground layer's points, faces or pieces selected; the selected faces
// or pieces given surfaces drawn from two to five slots by their ratios.
// Each opens its form and runs again on every change; Surface Random takes
// its last run back ("UNDO") first, and when the form is cancelled.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditShared.h"
#include "servers/modify/meshedit/RandomCmds.h"

namespace {

// The command's local record while its form is open.
HostModCommand* random_local = nullptr;

// Both option sets must exist, since they are saved together; with either one missing nothing is
// saved.
void SaveAllOptions() {
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
}

// rand() / (RAND_MAX + 1), in [0, 1).
double DrawBelow1() {
    // The 1 is added as a double because RAND_MAX + 1 can overflow an int. The result stays below
    // 1, so a ratio of 1 passes the test "ratio > draw" for every item and a ratio of 0 for none.
    return double(std::rand()) / (double(RAND_MAX) + 1);
}

// Commands go through the local record of the running command, so this does nothing outside
// SelectRandomWork and SurfaceRandomWork.
void Evaluate(const char* command) {
    if (random_local && random_local->evaluate)
        random_local->evaluate(random_local->data, command);
}

// A negative stored seed counts as 0, which keeps the conversion to unsigned for srand from
// turning it into a huge number.
int Seed() {
    return std::max(0, modsrv::LegInt(OptLeg::kSeed));
}

// The service may be absent, so each caller tests the pointer and then the function it wants.
const HostXPanelFuncs* Forms() {
    return static_cast<const HostXPanelFuncs*>(HostGlobal(HOST_SVC_XPANEL));
}

// The form hands back an untyped pointer that is read as an int; a missing service or value reads
// as 0.
int FormInt(HostXPanelID panel, uint32_t cid) {
    const HostXPanelFuncs* f = Forms();
    const void* v = f && f->formGet ? f->formGet(panel, cid) : nullptr;
    return v ? *static_cast<const int*>(v) : 0;
}
// k picks one double of a control that holds several, as 0 to 2 for the channels of a colour. A
// non-finite value reads as 0, so the callers' clamps never meet a NaN.
double FormDbl(HostXPanelID panel, uint32_t cid, int k = 0) {
    const HostXPanelFuncs* f = Forms();
    const void* v = f && f->formGet ? f->formGet(panel, cid) : nullptr;
    const double d = v ? static_cast<const double*>(v)[k] : 0;
    return std::isfinite(d) ? d : 0;
}
void FormSetInt(HostXPanelID panel, uint32_t cid, int v) {
    if (const HostXPanelFuncs* f = Forms(); f && f->formSet)
        f->formSet(panel, cid, &v);
}
// v must point to as many doubles as the control holds: one for a ratio, three for a colour.
void FormSetDbl(HostXPanelID panel, uint32_t cid, const double* v) {
    if (const HostXPanelFuncs* f = Forms(); f && f->formSet)
        f->formSet(panel, cid, v);
}

// A form over controls with the change callback; null without the service.
HostXPanelID OpenForm(const HostXPanelControl* controls, const HostXPanelData* data,
                      const HostXPanelHint* hints) {
    const HostXPanelFuncs* f = Forms();
    HostXPanelID panel = f && f->create ? f->create(HOST_XPANEL_FORM, controls) : nullptr;
    if (!panel)
        return nullptr;
    // Description and hints are optional services; without them the form is still returned.
    if (f->describe)
        f->describe(panel, data);
    if (f->hint)
        f->hint(panel, hints);
    return panel;
}

// ---- Select Random

constexpr uint32_t kSelSeed = 0x8000, kSelMode = 0x8001, kSelRatio = 0x8002;

// Clears the matching selection, then draws once per point, face or piece and selects those whose
// draw is below the ratio. It reads the options and not the form, so it can run before the form is
// open.
void SelectRandom() {
    HostModCommand* local = random_local;
    const int mode = modsrv::LegInt(OptLeg::kSelRandMode);
    if (!local || mode < 0 || mode > 2)
        return;
    // The old selection is cleared before the edit is opened. Faces and pieces share the polygon
    // selection, since a piece is selected through its faces.
    Evaluate(mode == 0 ? "SEL_POINT CLEAR" : "SEL_POLYGON CLEAR");
    CommandMeshEdit edit(local, 0x8002);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements set;
    set.AddLwMesh(0, 0, HOST_LAYER_FG, op);
    set.BuildBegin(lw_wrap.GetM());
    const double ratio = modsrv::LegDbl(OptLeg::kSelRandRatio);
    // Seeding on every run makes the draws repeat for the same seed. With draws 0.2, 0.4 and 0.7,
    // a ratio of 0.3 selects the first item and 0.5 the first two, so raising the ratio only adds
    // to the selection.
    std::srand(unsigned(Seed()));
    if (mode == 0) {
        // The draw comes first in the condition, so each point uses up one number whether or not
        // it is selected.
        for (int k = 0; k < set.readPnts.Count(); ++k)
            if (ratio > DrawBelow1() && op->pntSelect)
                op->pntSelect(op->state, set.readPnts[k], 1);
    } else if (mode == 1) {
        for (int e = 0; e < set.ElemCount(); ++e)
            if (ratio > DrawBelow1())
                set.SetElemSelection(e, true);
    } else {
        // The pieces exist only after the volumes have been allocated from the element set.
        GObj obj(set);
        obj.AllocVolumesUV(false, false);
        if (GObjGeom* g = obj.Geom())
            for (int j = 0; j < g->vols.objects.Count(); ++j) {
                const CutEdgLeg* piece = g->vols.objects[j];
                // One draw decides for the whole piece; a missing piece is skipped without using a
                // number.
                if (!piece || !(ratio > DrawBelow1()))
                    continue;
                for (int f = 0; f < piece->pols.Count(); ++f)
                    if (const Pol* p = piece->pols[f])
                        set.SetElemSelection(p->elem, true);
            }
    }
    edit.End(0);
}

void EventSelectRandom(HostXPanelID panel, uint32_t /*cid*/, uint32_t /*vid*/, int event) {
    GuardEntry([&] {
        // Other events are ignored, so only a changed value leads to a new run.
        if (event != HOST_XEVENT_VALUE)
            return;
        const int seed = std::max(0, FormInt(panel, kSelSeed));
        const double ratio = std::clamp(FormDbl(panel, kSelRatio), 0.0, 1.0);
        // The options must be stored before SelectRandom is called, since that is where it reads
        // mode, seed and ratio.
        modsrv::SetLegInt(OptLeg::kSelRandMode, WrapIndex(FormInt(panel, kSelMode), 3));
        modsrv::SetLegInt(OptLeg::kSeed, seed);
        modsrv::SetLegDbl(OptLeg::kSelRandRatio, ratio);
        SaveAllOptions();
        // The held values go back into the form, so a typed seed of -5 shows as 0 and the form
        // agrees with what was run.
        FormSetInt(panel, kSelSeed, seed);
        FormSetDbl(panel, kSelRatio, &ratio);
        SelectRandom();
    });
}

// The order matches the mode numbers SelectRandom tests: 0 points, 1 polygons, 2 objects. The null
// ends the list.
const char* const kRandomSelModes[] = {"Points", "Polygons", "Objects", nullptr};

void PanelSelectRandom() {
    static const HostXPanelControl controls[] = {{kSelMode, "Mode", HOST_XCTL_CHOICE, nullptr},
                                                 {kSelSeed, "Seed", HOST_XCTL_INTEGER, nullptr},
                                                 {kSelRatio, "Ratio", HOST_XCTL_PERCENT, nullptr},
                                                 {0, nullptr, nullptr, nullptr}};
    static const HostXPanelData data[] = {{kSelMode, "Mode", HOST_XCTL_INTEGER},
                                          {kSelSeed, "Seed", HOST_XCTL_INTEGER},
                                          {kSelRatio, "Ratio", HOST_XCTL_PERCENT},
                                          {0, nullptr, nullptr}};
    HostXPanelHint hints[3] = {};
    hints[0].kind = HOST_XHINT_CHOICES;
    hints[0].cid = kSelMode;
    hints[0].items = kRandomSelModes;
    hints[1].kind = HOST_XHINT_CHANGE;
    hints[1].change = EventSelectRandom;
    hints[2].kind = HOST_XHINT_END;
    HostXPanelID panel = OpenForm(controls, data, hints);
    const HostXPanelFuncs* f = Forms();
    if (!panel)
        return;
    // The controls are filled from the stored options before the form is posted, so it opens with
    // the values of the run already made.
    FormSetInt(panel, kSelMode, WrapIndex(modsrv::LegInt(OptLeg::kSelRandMode), 3));
    FormSetInt(panel, kSelSeed, Seed());
    const double ratio = modsrv::LegDbl(OptLeg::kSelRandRatio);
    FormSetDbl(panel, kSelRatio, &ratio);
    // The answer of the form is not used here: closing it either way leaves the last selection in
    // place.
    if (f->post)
        f->post(panel);
    if (f->destroy)
        f->destroy(panel);
}

// The local record must be set before the first run, as both the run and the form's callback reach
// the host through it; it is cleared once the form is gone.
void SelectRandomWork(HostModCommand* local) {
    if (!meshedit::OneForegroundLayer())
        return;
    random_local = local;
    SelectRandom();
    PanelSelectRandom();
    random_local = nullptr;
}

}  // namespace

// ---- Surface Random: the slots

SurfaceRandomSlots::SurfaceRandomSlots() {
    for (int k = 0; k < kMaxSlots; ++k) {
        choice[k] = 0;
        ratio[k] = 0;
    }
    // Starts with two slots of ratio 0.5 each; the stored count is applied later by
    // SurfaceRandomWork.
    RefreshCount(2);
}

// A new count discards earlier ratios and choices. A count of 4 gives four ratios of 0.25 and one
// of 0; a count of 9 is held to 5, each 0.2.
void SurfaceRandomSlots::RefreshCount(int n) {
    count = std::clamp(n, 2, kMaxSlots);
    for (int k = 0; k < kMaxSlots; ++k) {
        ratio[k] = k < count ? 1.0 / count : 0;
        choice[k] = 0;
    }
}

void SurfaceRandomSlots::RefreshRatio(int k, double value) {
    if (k < 0 || k >= kMaxSlots)
        return;
    if (k >= count) {
        ratio[k] = 0;
        return;
    }
    // The range is checked before the others are scaled, so 1 - b can't be negative; a non-finite
    // value counts as 0.
    const double b = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0;
    ratio[k] = b;
    double s = 0;
    for (int j = 0; j < count; ++j)
        if (j != k)
            s += ratio[j];
    // With ratios 0.5, 0.3 and 0.2, setting slot 0 to 0.2 leaves 0.8 for the others, whose sum is
    // 0.5: they become 0.48 and 0.32. If the others were all 0 and slot 0 goes to 0.4, each gets
    // 0.6 / 2 = 0.3. The count is at least 2, so the divisor is never 0.
    for (int j = 0; j < count; ++j)
        if (j != k)
            ratio[j] = s != 0 ? ratio[j] * (1 - b) / s : (1 - b) / (count - 1);
    for (int j = count; j < kMaxSlots; ++j)
        ratio[j] = 0;
}

// With ratios 0.5, 0.3 and 0.2 the sums run 0.5, 0.8, 1, so r = 0.6 gives slot 1. A slot of ratio
// 0 doesn't raise the sum and is never chosen. Rounding can leave the last sum just under 1, and
// an r above it gives -1.
int SurfaceRandomSlots::Pick(double r) const {
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        sum += ratio[k];
        if (sum > r)
            return k;
    }
    return -1;
}

namespace {

constexpr uint32_t kSurfSeed = 0x8000, kSurfMode = 0x8001, kSurfCount = 0x8002;
// Slot k's controls: 0x8010 + 0x10 k (surface), + 2 (ratio), + 3 (colour).
constexpr uint32_t SlotCid(int k, int part) {
    // Slot 2's colour is 0x8010 + 0x20 + 3 = 0x8033; ReadSurfacePanel undoes this sum.
    return 0x8010 + 0x10 * uint32_t(k) + uint32_t(part);
}

// The state of one command while its form is open. It is a local of SurfaceRandomWork, and the
// host callbacks reach it through surface_random.
struct st_SurfaceRandomData {
    SurfaceRandomSlots slots;
    // "(new surface)" then the current object's surfaces.
    std::vector<std::string> surfaces;
    std::string names[SurfaceRandomSlots::kMaxSlots];
    HostXPanelID panel = nullptr;
    // True when the last run made an edit that "UNDO" can take back; without it an undo would hit
    // an edit made before this command.
    bool ran = false;
};

st_SurfaceRandomData* surface_random = nullptr;

// The pointer leads into the strings of d, so it holds only while d lives and its names stay
// unchanged.
const char* SlotName(const st_SurfaceRandomData& d, int k) {
    const int c = d.slots.choice[k];
    // A choice outside the list gives the slot's new surface.
    return c > 0 && c < int(d.surfaces.size()) ? d.surfaces[size_t(c)].c_str() : d.names[k].c_str();
}

void Color(int k, double rgb[3]) {
    for (int i = 0; i < 3; ++i) {
        // Each colour takes three doubles, 8 apart, and each slot 24: the second channel of slot 2
        // lies at 48 + 8 = 56 from the start.
        const double v = modsrv::LegDbl(OptLeg::kSurfRandColors + 24 * k + 8 * i);
        rgb[i] = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0;
    }
}

// The colours of the slots on their new surfaces, where the host has them.
void RefreshSceneColors(const st_SurfaceRandomData& d) {
    const auto* sf = static_cast<const HostSurfaceFuncs*>(HostGlobal(HOST_SVC_SURFACE));
    const auto* q = static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
    const char* obj = q && q->object ? q->object() : nullptr;
    if (!sf || !sf->byName || !sf->getFlt)
        return;
    for (int k = 0; k < d.slots.count; ++k) {
        // Slots that use a surface from the list keep that surface's own colour; only new surfaces
        // are coloured.
        if (d.slots.choice[k] != 0)
            continue;
        HostSurfaceID* list = sf->byName(d.names[k].c_str(), obj);
        if (!list || !list[0])
            continue;
        // Color writes straight through the pointer the host returns, so there is no separate call
        // to set the value.
        if (double* c = sf->getFlt(list[0], HOST_SURF_BASE_COLOR))
            Color(k, c);
    }
}

// Gives each face, or each piece as a whole, the surface of a drawn slot. The result says whether
// an edit was made, and the callers keep it in "ran" to know if there is something to undo.
bool SurfaceRandom(st_SurfaceRandomData& d) {
    HostModCommand* local = random_local;
    if (!local)
        return false;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return false;
    LwElements set;
    set.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, HOST_LAYER_PRIMARY, op);
    set.BuildBegin(lw_wrap.GetM());
    // Seeded on each run, so changing only a colour or a surface choice draws the same slots again
    // and the pattern stays.
    std::srand(unsigned(Seed()));
    // A draw that found no slot (-1) or an element index out of range leaves the face's surface as
    // it was.
    auto assign = [&](int elem, int slot) {
        if (slot >= 0 && elem >= 0 && elem < set.readPols.Count() && op->polySurf)
            op->polySurf(op->state, set.readPols[elem], SlotName(d, slot));
    };
    if (modsrv::LegInt(OptLeg::kSurfRandMode) == 1) {
        GObj obj(set);
        obj.AllocVolumesUV(false, false);
        if (GObjGeom* g = obj.Geom())
            for (int j = 0; j < g->vols.objects.Count(); ++j) {
                const CutEdgLeg* piece = g->vols.objects[j];
                if (!piece)
                    continue;
                // Drawn once outside the face loop, so all faces of a piece get the same surface.
                const int slot = d.slots.Pick(DrawBelow1());
                for (int f = 0; f < piece->pols.Count(); ++f)
                    if (const Pol* p = piece->pols[f])
                        assign(p->elem, slot);
            }
    } else {
        for (int e = 0; e < set.readPols.Count(); ++e)
            assign(e, d.slots.Pick(DrawBelow1()));
    }
    // The edit is ended before the colours are set, because the new surfaces are looked up by name
    // and must exist by then.
    edit.End(0);
    RefreshSceneColors(d);
    return true;
}

// Every control is written again, since one change can move others: a new ratio rescales the rest
// and a new count resets them all. Slots out of use show choice 0, black and ratio 0.
void SetSurfacePanel(st_SurfaceRandomData& d) {
    HostXPanelID panel = d.panel;
    FormSetInt(panel, kSurfMode, WrapIndex(modsrv::LegInt(OptLeg::kSurfRandMode), 2));
    FormSetInt(panel, kSurfCount, d.slots.count);
    FormSetInt(panel, kSurfSeed, Seed());
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k) {
        const bool on = k < d.slots.count;
        double rgb[3] = {0, 0, 0};
        if (on)
            Color(k, rgb);
        FormSetInt(panel, SlotCid(k, 0), on ? d.slots.choice[k] : 0);
        FormSetDbl(panel, SlotCid(k, 3), rgb);
        const double r = on ? d.slots.ratio[k] : 0;
        FormSetDbl(panel, SlotCid(k, 2), &r);
    }
}

// The changed control read into the options and the slots.
void ReadSurfacePanel(st_SurfaceRandomData& d, uint32_t cid) {
    HostXPanelID panel = d.panel;
    if (cid == kSurfMode) {
        modsrv::SetLegInt(OptLeg::kSurfRandMode, WrapIndex(FormInt(panel, kSurfMode), 2));
    } else if (cid == kSurfCount) {
        // The count is held to 2 to 5 first, and the held number is stored, not the typed one.
        d.slots.RefreshCount(FormInt(panel, kSurfCount));
        modsrv::SetLegInt(OptLeg::kSurfRandCount, d.slots.count);
    } else if (cid == kSurfSeed) {
        modsrv::SetLegInt(OptLeg::kSeed, std::max(0, FormInt(panel, kSurfSeed)));
    } else if (cid >= SlotCid(0, 0) && cid <= SlotCid(SurfaceRandomSlots::kMaxSlots - 1, 3)) {
        // The id is split back into slot and part: 0x8032 - 0x8010 = 0x22, which is slot 2, part
        // 2, its ratio.
        const int k = int((cid - SlotCid(0, 0)) / 0x10);
        const int part = int((cid - SlotCid(0, 0)) % 0x10);
        if (part == 0) {
            // A popup index outside the list gives the slot's new surface.
            const int c = FormInt(panel, cid);
            d.slots.choice[k] = c >= 0 && c < int(d.surfaces.size()) ? c : 0;
        } else if (part == 2) {
            // This may change the other slots' ratios as well; the caller shows them by refilling
            // the form afterwards.
            d.slots.RefreshRatio(k, FormDbl(panel, cid));
        } else if (part == 3) {
            for (int i = 0; i < 3; ++i)
                modsrv::SetLegDbl(OptLeg::kSurfRandColors + 24 * k + 8 * i,
                                  std::clamp(FormDbl(panel, cid, i), 0.0, 1.0));
        }
    }
}

void EventSurfaceRandom(HostXPanelID panel, uint32_t cid, uint32_t /*vid*/, int event) {
    GuardEntry([&] {
        st_SurfaceRandomData* d = surface_random;
        // The form is compared too, so an event from another form, or one that comes after the
        // state is gone, changes nothing.
        if (event != HOST_XEVENT_VALUE || !d || panel != d->panel)
            return;
        // The order matters: the control is read first, then the form is refilled with the held
        // values and the options saved, and only then is the old run undone and a new one made
        // from the new state.
        ReadSurfacePanel(*d, cid);
        SetSurfacePanel(*d);
        SaveAllOptions();
        // Each run starts from the mesh as it was before the command, so runs don't pile up on the
        // undo list or on each other.
        if (d->ran)
            Evaluate("UNDO");
        d->ran = SurfaceRandom(*d);
    });
}

// The count includes the "(new surface)" entry, so popup index and choice number are the same.
int PopCnt_surfrandINDEX(void* /*data*/) {
    const st_SurfaceRandomData* d = surface_random;
    return d ? int(d->surfaces.size()) : 0;
}

// Slots 3 to 5 show "----" while "Count" is below their number.
const char* PopFnc_slot(int slot, int index) {
    const st_SurfaceRandomData* d = surface_random;
    if (!d || index < 0 || index >= int(d->surfaces.size()))
        return nullptr;
    return slot >= d->slots.count ? "----" : d->surfaces[size_t(index)].c_str();
}
// The host's callback passes only a data pointer and an index, so each slot has its own function
// to supply its number.
const char* PopFnc_surfrandINDEX(void* /*data*/, int index) {
    return PopFnc_slot(0, index);
}
const char* PopFnc_surfrandINDEX2(void* /*data*/, int index) {
    return PopFnc_slot(1, index);
}
const char* PopFnc_surfrandINDEX3(void* /*data*/, int index) {
    return PopFnc_slot(2, index);
}
const char* PopFnc_surfrandINDEX4(void* /*data*/, int index) {
    return PopFnc_slot(3, index);
}
const char* PopFnc_surfrandINDEX5(void* /*data*/, int index) {
    return PopFnc_slot(4, index);
}

// The form's rows: "Mode", "Count", "Seed", then per slot its surface,
// colour and ratio.
constexpr int kSurfRows = 3 + 3 * SurfaceRandomSlots::kMaxSlots;

void PanelSurfaceRandom(st_SurfaceRandomData& d) {
    static const char* const kSurfModes[] = {"Polygons", "Objects", nullptr};
    static const char* const kSlotLabels[] = {"Surface 1", "Surface 2", "Surface 3", "Surface 4",
                                              "Surface 5"};
    // The order must match the slots, as entry k is attached to the popup of slot k.
    const char* (*const kPops[])(void*, int) = {PopFnc_surfrandINDEX, PopFnc_surfrandINDEX2,
                                                PopFnc_surfrandINDEX3, PopFnc_surfrandINDEX4,
                                                PopFnc_surfrandINDEX5};
    // There are 3 + 3 * 5 = 18 rows; the one zeroed entry beyond them ends each table.
    HostXPanelControl controls[kSurfRows + 1] = {};
    HostXPanelData data[kSurfRows + 1] = {};
    int n = 0;
    // Fills both tables at the same index, so a control and its data always share one id.
    auto row = [&](uint32_t cid, const char* label, const char* kind, const char* dataKind) {
        controls[n] = HostXPanelControl{cid, label, kind, nullptr};
        data[n] = HostXPanelData{cid, label, dataKind};
        ++n;
    };
    row(kSurfMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER);
    row(kSurfCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER);
    row(kSurfSeed, "Seed", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER);
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k) {
        row(SlotCid(k, 0), kSlotLabels[k], HOST_XCTL_POPUP, HOST_XCTL_INTEGER);
        row(SlotCid(k, 3), "Color", HOST_XCTL_COLOR, HOST_XCTL_COLOR);
        row(SlotCid(k, 2), "Ratio", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT);
    }
    // The 3 + 5 entries are filled exactly: the mode list, five popups, the change callback and
    // the end mark. Another hint needs a larger array.
    HostXPanelHint hints[3 + SurfaceRandomSlots::kMaxSlots] = {};
    int h = 0;
    hints[h].kind = HOST_XHINT_CHOICES;
    hints[h].cid = kSurfMode;
    hints[h++].items = kSurfModes;
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k) {
        hints[h].kind = HOST_XHINT_POPFUNCS;
        hints[h].cid = SlotCid(k, 0);
        hints[h].popCount = PopCnt_surfrandINDEX;
        hints[h++].popName = kPops[k];
    }
    hints[h].kind = HOST_XHINT_CHANGE;
    hints[h++].change = EventSurfaceRandom;
    hints[h].kind = HOST_XHINT_END;
    d.panel = OpenForm(controls, data, hints);
    const HostXPanelFuncs* f = Forms();
    if (!d.panel)
        return;
    // Can run only after d.panel is set, since it writes to the form through it.
    SetSurfacePanel(d);
    // Cancelled: the last run is taken back.
    const int ok = f->post ? f->post(d.panel) : 0;
    if (!ok && d.ran)
        Evaluate("UNDO");
    if (f->destroy)
        f->destroy(d.panel);
    // Cleared with the form, so that a late event no longer matches it.
    d.panel = nullptr;
}

// Prepares the slots and the surface list, runs once with the stored options so that a result is
// visible, and then opens the form. Without the one foreground layer it needs, it does nothing.
void SurfaceRandomWork(HostModCommand* local) {
    if (!meshedit::OneForegroundLayer())
        return;
    random_local = local;
    st_SurfaceRandomData d;
    surface_random = &d;
    // This entry must come first: choice 0 means the slot's new surface, and the surfaces found
    // after it start at 1.
    d.surfaces.push_back("(new surface)");
    for (int i = 0, n = get_surfcount(nullptr); i < n; ++i)
        if (const char* name = get_surfname(nullptr, i))
            d.surfaces.push_back(name);
    // The names count from 1, so slot 0 makes "new surface 1"; RefreshSceneColors finds the
    // surfaces by these same names.
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k)
        d.names[k] = "new surface " + std::to_string(k + 1);
    // Only the count is taken from the options; ratios and choices begin equal and new each time.
    // A stored 0 becomes 2.
    d.slots.RefreshCount(modsrv::LegInt(OptLeg::kSurfRandCount));
    d.ran = SurfaceRandom(d);
    PanelSurfaceRandom(d);
    // d ends with this function, so the pointer to it must not outlive the form.
    surface_random = nullptr;
    random_local = nullptr;
}

}  // namespace

int Activate_q_SelectRandom(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions | e_CommandKeepLocal,
                           SelectRandomWork);
}

int Activate_q_SurfaceRandom(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions | e_CommandKeepLocal,
                           SurfaceRandomWork);
}
