/*
 * Decides from the geometry at hand which boolean modes make sense, corrects the stored mode and
 * shows the matching buttons. For the drawn tools the order matters: Refresh_curpol_mode settles
 * noTargets and the stored modes, and RefreshButtons then reads them. The solid tools do both in
 * one call. Buttons and tags are weak links, so each is tested before use.
 */
#include "servers/primitives/AutoBool.h"

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/cs/CsArea.h"
#include "tools/sketch/cs/CsTool.h"

namespace {

// The polygons of all the object's volumes.
int EditVolumePolCount(const GObj* obj) {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g)
        return 0;
    int n = 0;
    // Empty volume slots are skipped.
    for (int i = 0; i < g->vols.Count(); ++i)
        if (const CutEdgLeg* v = g->vols.objects[i])
            n += v->pols.Count();
    return n;
}

int EditCurveCount(const GObj* obj) {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    return g ? g->curs.CurCount() : 0;
}

void ShowUcsBut(SSlave<UcsBut>& but, bool shown) {
    if (UcsBut* b = but.Get())
        b->shown = shown ? 1 : 0;
}

// A marked write, made only when the value changes, so an unchanged option
// sets nothing off.
void SetIntMarked(Tag* tag, int value) {
    // Read through the unmarked pointer first; IntDirt is called only once the value is known to
    // differ.
    int* v = tag ? tag->IntMP() : nullptr;
    if (v && *v != value)
        if (int* w = tag->IntDirt())
            *w = value;
}

Tag* PrimOptTag(int tag) {
    Opt* tree = g_opt.GetM();
    PrimOpt* prim = tree ? tree->At<PrimOpt>(Opt::kPrim) : nullptr;
    return prim ? prim->GetTagTM(tag) : nullptr;
}

int PrimOptInt(int tag) {
    const Tag* t = PrimOptTag(tag);
    return t ? t->Int() : 0;
}

// The tool's area holds a polygon pick that the drawn shape fills.
bool IsAreaPolPick(CsTool* tool) {
    const CsArea* area = tool ? tool->AreaM() : nullptr;
    return area && area->IsPolVal();
}

}  // namespace

void AutoBool_pol::RefreshButtons(const GObj* edit, bool polygons) {
    SSlave<UcsBut>* all[] = {&offBut, &addBut, &slcBut, &subBut, &intBut};
    // This comes before the polygon test, so the mode is reset even when the output is NURBS.
    if (EditCurveCount(edit) == 0 && EditVolumePolCount(edit) == 0) {
        SetIntMarked(modeTag.Get(), 0);
        for (SSlave<UcsBut>* b : all)
            ShowUcsBut(*b, false);
        return;
    }
    if (!polygons) {
        for (SSlave<UcsBut>* b : all)
            ShowUcsBut(*b, false);
        return;
    }
    const Tag* watch = watchTag.Get();
    // A missing watch tag, or one that is no double, counts as not flat and leads to "ADD". Only
    // exactly 0.0 gives "SLC"; 0.001 does not.
    const Cell* c = watch && watch->IsDbl() ? watch->Get() : nullptr;
    const bool flat = c && static_cast<const DblCell*>(c)->m_val == 0.0;
    ShowUcsBut(offBut, true);
    ShowUcsBut(subBut, true);
    ShowUcsBut(intBut, true);
    ShowUcsBut(slcBut, flat);
    ShowUcsBut(addBut, !flat);
}

int* AutoBool_cur::Refresh_curpol_mode(const GObj& edit, const GObj& snap) {
    const GObjGeom* sg = snap.Geom();
    // Surfaces found by the snap engine count as polygons, even if the edit object has none.
    const bool polys = EditVolumePolCount(&edit) > 0 || (sg && sg->polys.surfs.Count() > 0);
    const bool curves = EditCurveCount(&edit) > 0;
    Tag* curPol = PrimOptTag(PrimOpt::kCurPolBoolean);
    Tag* mode = PrimOptTag(PrimOpt::kCurBoolean);
    noTargets = false;
    // With only one kind of target the choice is forced. With both, the stored choice stands and
    // the user may change it through the pointer returned.
    if (!curves && polys) {
        SetIntMarked(curPol, 1);
    } else if (curves && !polys) {
        SetIntMarked(curPol, 0);
    } else if (!curves && !polys) {
        noTargets = true;
        SetIntMarked(mode, 0);
    }
    const int* stored = mode ? mode->IntMP() : nullptr;
    if (stored) {
        // Limits compare the mode a build acts on, so a stored -1 is a cut.
        int m = RtBoolMode(*stored);
        // Against polygons with snapping on, a stored 2 stays 2, but becomes 0 when the area holds
        // a polygon pick; a 4 becomes 0 either way. With snapping off, anything above 1 becomes 1.
        // Against curves nothing is limited.
        if (PrimOptInt(PrimOpt::kCurPolBoolean) == 1) {
            if (SnapOptOfTree().Int(SnapOpt::kMode) != 0) {
                if (IsAreaPolPick(tool) ? m >= 2 : m > 3)
                    m = 0;
            } else if (m > 1) {
                m = 1;
            }
        }
        SetIntMarked(mode, m);
    }
    // Points at the stored option itself, not at a copy.
    return curves && polys && curPol ? curPol->IntMP() : nullptr;
}

void AutoBool_cur::Show(bool off, bool add, bool slc, bool sub, bool intr, bool cut) {
    ShowUcsBut(offBut, off);
    ShowUcsBut(addBut, add);
    ShowUcsBut(slcBut, slc);
    ShowUcsBut(subBut, sub);
    ShowUcsBut(intBut, intr);
    ShowUcsBut(cutBut, cut);
}

void AutoBool_cur::RefreshButtons() {
    if (noTargets) {
        Show(false, false, false, false, false, false);
        return;
    }
    const int curPol = PrimOptInt(PrimOpt::kCurPolBoolean);
    if (curPol == 1) {
        const BUcs* ucs = tool ? tool->WorkUcsC() : nullptr;
        // Without a tool or work plane the axis is -1, which fails the range test below.
        const int axis = ucs ? ucs->PAxis() : -1;
        const bool onAxis = axis >= 0 && axis <= 5;
        const bool free = !IsAreaPolPick(tool) && SnapOptOfTree().Int(SnapOpt::kMode) != 0;
        if (free || onAxis)
            Show(true, false, true, true, true, false);
        else
            Show(true, false, true, false, false, false);
    } else if (curPol == 0) {
        // Against curves the first operation is offered as "ADD" and "CUT" appears; against
        // polygons it is "SLC" and there is no "CUT".
        Show(true, true, false, true, true, true);
    }
}
