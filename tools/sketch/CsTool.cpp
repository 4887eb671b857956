/*
 * Keeps the state of a sketch tool that works in a plane and turns mouse events into changes of
 * it. The tool's place exists twice: as a ray in work UCS coordinates held in a tag, and as the
 * world system m_cs that RefreshToolCsys derives from it. The first click picks the plane and sets
 * the origin; later clicks pick a handle, and drags move it, the pivot taking the origin along.
 * Handles can be created only once a system exists, and Reset drops both.
 */
#include "tools/sketch/CsTool.h"

#include <cmath>
#include <limits>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/ValueCells.h"
#include "options/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "view/BScene.h"

namespace {

bool IsFinite3(const double* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Panels and handles pass their values on: one that is not finite changes
// nothing.
bool IsFiniteV(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CsTool::CsTool() {
    CsTool::AllocTags();
}

CsTool::~CsTool() {
    m_depth.ResetObj();
    m_pivot.ResetObj();
}

// Resumes at the current tag count, so a partly filled tool gets just its missing tags and a full
// one is left alone. The indexes of the enum must match the order of creation, because the
// accessors find tags by index.
void CsTool::AllocTags() {
    if (TagCount() == 0)
        BTool::AllocTags();
    const int n = TagCount();
    if (n < 1 || n >= kTagCount)
        return;
    // Each step creates the tag of its index when it is the next one missing.
    for (int i = n; i < kTagCount; ++i)
        switch (i) {
            case kPhase:
                AddTag("Phase", new IntCell(0));
                break;
            case kDef:
                AddTag("Def", new IntCell(0));
                break;
            case kWorkUcs:
                AddTag("WorkUcs", BUcs::Create());
                break;
            case kToolRayCs:
                AddTag("ToolRayCs", new RayDCell(BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0))));
                break;
            case kToolRayBuff:
                AddTag("ToolRayBuff", Cell::Create());
                break;
            case kDepthType:
                AddTag("DepthType", new ec_2D3D);
                break;
            case kDepth: {
                auto* depth = new DistCell;
                depth->Ini(0.0);
                AddTag("Depth", depth);
                break;
            }
            case kDepthButt:
                AddTag("DepthButt", new BoolCell(true));
                break;
            case kOrientHV:
                AddTag("OrientHV", new ec_HV);
                break;
            case kArea:
                AddTag("Area", CsArea::Create());
                break;
            case kClone:
                AddTag("Clone", CsCloned::Create());
                break;
            case kStep:
                AddExTag("Step");
                break;
            case kStepDist:
                AddExTag("StepDist");
                break;
            case kStepOffset:
                AddExTag("StepOffset");
                break;
            default:
                break;
        }
}

namespace {

// Shared default steps: one routine per (tag index, value), whatever the
// class that holds the tag.
void DefaultIntAt(HCell& cell, int i, int v) {
    if (i < cell.TagCount())
        if (int* p = cell.GetTagM(i)->IntDirt())
            *p = v;
}

void DefaultSetAt(HCell& cell, int i) {
    if (i >= cell.TagCount())
        return;
    BTag* t = cell.GetTagM(i);
    Cell* c = t->GetDirt();
    // The key test has to come before the cast: only a cell that holds tags itself has defaults to
    // pass on.
    if (c && HCell::IsHCellKey(c->CellSKey()))
        static_cast<HCell*>(c)->DefaultTags();
}

}  // namespace

void CsTool::CloneDefault() {
    DefaultSetAt(*this, kClone);
}

void CsTool::AreaDefault() {
    DefaultSetAt(*this, kArea);
}

void CsTool::OrientHVDefault() {
    DefaultIntAt(*this, kOrientHV, -1);
}

void CsTool::DepthButtDefault() {
    if (kDepthButt < TagCount())
        if (Cell* c = GetTagM(kDepthButt)->GetDirt(); c && c->CellSKey() == BoolCell::kCellKey)
            static_cast<BoolCell*>(c)->Ini(true);
}

void CsTool::DepthDefault() {
    // The tag is created with a DistCell, so the test asks for inheritance from DblCell; comparing
    // the exact key, as for "DepthButt", would not match it.
    if (kDepth < TagCount())
        if (Cell* c = GetTagM(kDepth)->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
            static_cast<DblCell*>(c)->Ini(0.0);
}

void CsTool::DepthTypeDefault() {
    DefaultIntAt(*this, kDepthType, -1);
}

void CsTool::ToolRayCsDefault() {
    if (BRay3<double>* r = ToolRayDirt())
        *r = BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0));
}

void CsTool::WorkUcsDefault() {
    DefaultSetAt(*this, kWorkUcs);
}

void CsTool::DefDefault() {
    DefaultIntAt(*this, kDef, 0);
}

void CsTool::PhaseDefault() {
    DefaultIntAt(*this, kPhase, 0);
}

void CsTool::DefaultTags() {
    // An incomplete tool resets only its base tags. The steps below include a GetTagM without a
    // count check, so they rely on this test. The three step tags are not reset here.
    if (TagCount() < kTagCount) {
        BTool::DefaultTags();
        return;
    }
    CloneDefault();
    AreaDefault();
    OrientHVDefault();
    DepthButtDefault();
    DepthDefault();
    DepthTypeDefault();
    // "ToolRayBuff" holds no data.
    GetTagM(kToolRayBuff)->Dirty();
    ToolRayCsDefault();
    WorkUcsDefault();
    DefDefault();
    PhaseDefault();
    BTool::DefaultTags();
}

void CsTool::SetStepSnap(Tag& step, Tag& dist, Vec2<int> place) {
    // The step tag is set before the button, which is bound to that same tag.
    SetStep(step);
    SetStepDist(dist);
    AddBToolButton(place.x, place.y, 0, 0, 0, "step", *GetTagM(kStep));
}

void CsTool::IniDefBut() {
    AddBToolButton(0, 0, 0, 0, 0, "DEF", *GetTagM(kDef));
}

CsArea* CsTool::AreaM() {
    Cell* c = kArea < TagCount() ? GetTagM(kArea)->GetM() : nullptr;
    return c && c->CellSKey() == CsArea::kCellKey ? static_cast<CsArea*>(c) : nullptr;
}

CsCloned* CsTool::CloneM() {
    Cell* c = kClone < TagCount() ? GetTagM(kClone)->GetM() : nullptr;
    return c && c->CellSKey() == CsCloned::kCellKey ? static_cast<CsCloned*>(c) : nullptr;
}

const CsCloned* CsTool::CloneC() const {
    const Cell* c = kClone < TagCount() ? GetTag(kClone)->Get() : nullptr;
    return c && c->CellSKey() == CsCloned::kCellKey ? static_cast<const CsCloned*>(c) : nullptr;
}

void CsTool::SetDepthHndActive() {
    const DepthHnd* d = m_depth.Get();
    if (d && CurHnd() != d)
        SetCurHnd(d);
}

// World to work UCS coordinates. The result lives in a static buffer shared by all tools and
// overwritten by the next successful call, so copy it to keep it. Null for a null or non-finite
// point, or without a work UCS. The opposite conversion has its own buffer, so one result of each
// can be held at once.
const double* CsTool::ConvHndPosLWtoUCS(const double* p) const {
    static double buf[3];
    const BUcs* ucs = WorkUcsC();
    if (!p || !ucs || !IsFinite3(p))
        return nullptr;
    Vec3<double> l;
    ucs->RCSysC().CalcPntWorldToIjk(l, Vec3<double>(p[0], p[1], p[2]));
    buf[0] = l.x;
    buf[1] = l.y;
    buf[2] = l.z;
    return buf;
}

const double* CsTool::ConvHndPosUCStoLW(const double* p) const {
    static double buf[3];
    const BUcs* ucs = WorkUcsC();
    if (!p || !ucs || !IsFinite3(p))
        return nullptr;
    Vec3<double> w;
    ucs->RCSysC().CalcPntIjkToWorld(w, Vec3<double>(p[0], p[1], p[2]));
    buf[0] = w.x;
    buf[1] = w.y;
    buf[2] = w.z;
    return buf;
}

bool CsTool::IsPhased() const {
    return TagCount() > kPhase && GetTag(kPhase)->Int() > 0;
}

// id.x is the cursor: start it at 0 and call until false. True does not promise a handle: before
// AllocHnds the tool still answers true for 0 and 1, with empty links, so callers must test the
// link.
bool CsTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int /*mode*/) const {
    switch (id.x) {
        case 0:
            link = static_cast<const HndLeg*>(m_pivot.Get());
            break;
        case 1:
            link = static_cast<const HndLeg*>(m_depth.Get());
            break;
        default:
            return false;
    }
    ++id.x;
    return true;
}

// Accepts BUcs and cells derived from it, while the area, clone and ray accessors want the exact
// key. Null when the tag is missing or holds another cell.
const BUcs* CsTool::WorkUcsC() const {
    const Cell* c = TagCount() > kWorkUcs ? GetTag(kWorkUcs)->Get() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<const BUcs*>(c) : nullptr;
}

BUcs* CsTool::WorkUcsM() {
    Cell* c = TagCount() > kWorkUcs ? GetTagM(kWorkUcs)->GetM() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<BUcs*>(c) : nullptr;
}

const BRay3<double>* CsTool::ToolRay() const {
    const Cell* c = TagCount() > kToolRayCs ? GetTag(kToolRayCs)->Get() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<const RayDCell*>(c)->m_val : nullptr;
}

BRay3<double>* CsTool::ToolRayDirt() {
    Cell* c = TagCount() > kToolRayCs ? GetTagM(kToolRayCs)->GetDirt() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<RayDCell*>(c)->m_val : nullptr;
}

void CsTool::DirtyToolRayCs() {
    // Called for its side effect on the tag; the returned pointer is not needed.
    ToolRayDirt();
    DirtyToolCsys();
}

bool CsTool::CalcToolCsys(CSys<double>& out) const {
    if (!m_hasCs)
        return false;
    out = m_cs;
    return true;
}

// If the refresh fails while an earlier system exists, that earlier one is handed out and the
// result is still true.
bool CsTool::CalcFreshToolCsys(CSys<double>& out) {
    if (m_csDirty || !m_hasCs)
        RefreshToolCsys();
    return CalcToolCsys(out);
}

// Fills out in both cases: without a system it gets a fixed fallback, and only the false result
// tells the caller so.
bool CsTool::CalcToolRCSys(CSys<double>& out) {
    if (m_hasCs) {
        out = m_cs;
        return true;
    }
    out = CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 0, 1), Vec3<double>(0, 1, 0), Vec3<double>());
    return false;
}

// Derives m_cs from the ray and the work UCS. It fails while the plane axis is -1, leaving m_cs
// and both flags as they were.
bool CsTool::RefreshToolCsys() {
    const BUcs* ucs = WorkUcsC();
    const BRay3<double>* ray = ToolRay();
    if (!ucs || ucs->PAxis() == -1 || !ray)
        return false;
    const CSys<double>& w = ucs->RCSysC();
    CSys<double> cs;
    w.CalcPntIjkToWorld(cs.O, ray->o);
    Vec3<double> i;
    w.CalcVectorIjkToWorld(i, ray->d);
    // A zero direction is a legal stored value, written when two points coincide; the first axis
    // of the UCS then stands in, as a zero vector cannot be normalized.
    if (i.IsZero())
        i = w.I;
    cs.SetIK(i.Normalized(), w.K);
    m_cs = cs;
    m_hasCs = true;
    m_csDirty = false;
    return true;
}

// The refresh comes first because it takes the axes from the ray and would overwrite a new origin.
// m_cs.O then keeps p exactly, while the ray stores its projection on the plane. For p at local
// (3, 4, 2) the ray gets (3, 4, 0), and the next refresh puts the origin there.
void CsTool::ToolCSysOriginModif(const Vec3<double>& p) {
    const BUcs* ucs = WorkUcsC();
    if (!IsFiniteV(p) || !ucs || ucs->PAxis() == -1 || !RefreshToolCsys())
        return;
    m_cs.O = p;
    Vec3<double> local;
    ucs->RCSysC().CalcPntWorldToIjk(local, p);
    local.z = 0;
    if (BRay3<double>* r = ToolRayDirt())
        r->o = local;
    DirtyToolCsys();
}

void CsTool::ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& i) {
    if (!IsFiniteV(o) || !IsFiniteV(i))
        return;
    ToolCSysOriginModif(o);
    const BUcs* ucs = WorkUcsC();
    if (!ucs || ucs->PAxis() == -1)
        return;
    Vec3<double> d;
    // With o at local (1, 1, 0) and i at (4, 5, 0), the difference (3, 4, 0) is stored as (0.6,
    // 0.8, 0). Only the ray changes here; m_cs takes the new axis at its next refresh.
    ucs->RCSysC().CalcVectorWorldToIjk(d, i - o);
    if (BRay3<double>* r = ToolRayDirt())
        r->d = d.IsZero() ? Vec3<double>() : d.Normalized();
}

void CsTool::ToolCSysINormModif(const Vec3<double>& d) {
    const BUcs* ucs = WorkUcsC();
    if (!IsFiniteV(d) || !ucs || ucs->PAxis() == -1)
        return;
    Vec3<double> local;
    ucs->RCSysC().CalcVectorWorldToIjk(local, d);
    if (BRay3<double>* r = ToolRayDirt())
        r->d = local.IsZero() ? Vec3<double>() : local.Normalized();
    RefreshToolCsys();
    DirtyToolCsys();
}

// Keeps the tool in place in the world when the UCS origin moves by offset along its own axes: a
// move of (2, 0) turns a ray origin of (5, 1) into (3, 1). m_cs is not touched.
void CsTool::WorkUcsOriginModif(const Vec2<double>& offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    if (BRay3<double>* r = ToolRayDirt()) {
        r->o.x -= offset.x;
        r->o.y -= offset.y;
    }
}

void CsTool::RefreshOrigin(bool shown) {
    if (CsHnd* p = m_pivot.GetM())
        p->hidden = !shown;
}

bool CsTool::CalcUcsHndsBoxCS(Box2<double>& out) const {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return false;
    // Cleared first so that the first UCS handle starts the box and later ones extend it; the
    // local z is dropped. Without such a handle the result is false. Without a work UCS, out is
    // not written at all.
    out.set = false;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (IterHnd(link, id, 0))
        if (const HndLeg* h = link.Get(); h && h->IsUcsHnd()) {
            Vec3<double> l;
            ucs->RCSysC().CalcPntWorldToIjk(l, h->Pos());
            const Vec2<double> p(l.x, l.y);
            if (!out.set)
                out.Set2Pnt(p, p);
            else
                out += p;
        }
    return out.set;
}

// Creates only the handles that are missing, so repeated calls keep the existing ones and just
// refresh the depth handle's position. Does nothing when there is no system and none can be
// derived.
void CsTool::AllocHnds() {
    if (!m_hasCs && !RefreshToolCsys())
        return;
    if (m_pivot.IsNull())
        m_pivot.MoveObj(new CsHnd(m_cs.O, 2, this, kCsHnd_Cross | kCsHnd_Pivot));
    if (m_depth.IsNull())
        m_depth.MoveObj(new DepthHnd(m_cs.O, *this));
    m_depth->RefreshPos();
}

// Buttons come before the sketch: a click they take returns 0 and never reaches the handles.
// Otherwise the phase found on entry decides, so a first click returns 6 even if its handler
// raises the phase.
int CsTool::MouseDown(BEvent& event, BScene& scene) {
    ReleaseCurHnd();
    if (ToolButsM().MouseDownButton(event)) {
        Dirty();
        Refresh();
        return 0;
    }
    if (IsPhased()) {
        NextMouseClick(event, scene);
        return 7;
    }
    FirstMouseClick(event, scene);
    return 6;
}

void CsTool::FirstMouseClick(BEvent& event, BScene& scene) {
    DirtyRecur();
    BUcs* ucs = WorkUcsM();
    if (!ucs)
        return;
    // Drops the old plane before a new one is searched for. If the axis is still -1 afterwards,
    // ToolCSysOriginModif below changes nothing.
    ucs->SetPAxis(-1);
    ucs->AllocAutoLw_leg(event, scene, SnapOptOfTree().Int(SnapOpt::kAutoCorner));
    // Without "Fix" the tool starts along the first UCS axis; with it, the previous direction is
    // kept. This must precede the origin call, which rebuilds the axes from the ray.
    if (GetTag(kFix)->Int() == 0)
        if (BRay3<double>* r = ToolRayDirt())
            r->d = Vec3<double>(1, 0, 0);
    ToolCSysOriginModif(event.CalcSnapOut_leg());
    CloneKeySwitch(event);
}

// Only ever switches cloning on: releasing the key does not clear the value here.
void CsTool::CloneKeySwitch(const BEvent& event) {
    CsCloned* c = CloneM();
    if (!c || !event.IsAdjustCloneKey() || c->GetTag(CsCloned::kEnabled)->Int() == 0)
        return;
    if (int* v = c->GetTagM(CsCloned::kCloned)->IntDirt())
        *v = 1;
}

void CsTool::NextMouseClick(BEvent& event, BScene& /*scene*/) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return;
    CloneKeySwitch(event);
    SSlave<HndLeg> hit = HndLeg::CalcSnapHnd(*this, event, *ucs);
    if (HndLeg* h = hit.Get()) {
        SetCurHnd(h);
        h->DownHnd();
    }
}

int CsTool::MouseHover(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseHover(event, scene))
        return r;
    // Hovering makes the handle found by the snap current, but without the DownHnd that a click
    // adds.
    if (const BUcs* ucs = WorkUcsC())
        SetCurHnd(HndLeg::CalcSnapHnd(*this, event, *ucs).Get());
    return 0;
}

int CsTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    HndLeg* h = CurHndM();
    if (!h)
        return 0;
    // A handle whose value is being adjusted takes the whole event, so neither it nor the origin
    // moves.
    if (h->val.IsValAdjust(event.IsAdjustCloneKey() ? 1 : 0)) {
        h->AdjustValue(event);
        return 0;
    }
    const bool fix = GetTag(kFix)->Int() != 0;
    // The pivot moves alone even when the tool is fixed, and goes on to update the origin below.
    // Another handle of a tool that is not fixed ends here, as it leaves the origin where it is.
    if (!fix || h->IsPivot()) {
        h->MoveHnd_leg(event);
        if (!h->IsPivot())
            return 0;
    } else {
        // Fixed: the whole tool moves with the dragged handle.
        const Vec3<double> delta = event.CalcSnapOut_leg() - h->pos;
        SSlave<HndLeg> link;
        Vec3<int> id;
        while (IterHnd(link, id, 0))
            if (HndLeg* o = link.Get(); o && o->CanBeMoveByPivot())
                o->pos = o->pos + delta;
    }
    // The origin follows the pivot in both cases, and the depth handle is refreshed after it.
    if (const HndLeg* p = m_pivot.Get())
        ToolCSysOriginModif(p->Pos());
    if (DepthHnd* d = m_depth.GetM())
        d->RefreshPos();
    return 0;
}

int CsTool::MouseUp(BEvent& event, BScene& scene) {
    return BTool::MouseUp(event, scene);
}

void CsTool::Reset() {
    if (int* ph = GetTagM(kPhase)->IntM())
        *ph = 0;
    // Makes CalcToolCsys fail until the next refresh. The ray and the work UCS are not cleared
    // here, so AllocHnds may derive a system from them again.
    m_hasCs = false;
    if (CsCloned* c = CloneM())
        c->Reset();
    m_depth.ResetObj();
    m_pivot.ResetObj();
    BTool::Reset();
}

void CsTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    if (SnapOptOfTree().IsUcs())
        if (const BUcs* ucs = WorkUcsC())
            if (ucs->PAxis() != -1) {
                // Drawing happens outside a mouse event, so the UCS gets an empty one. It is drawn
                // before the tool, and only once it has a plane.
                BEvent none;
                ucs->Draw(vpt, none);
            }
    BTool::Draw(vpt, flags);
}
