/*
 * Turns a mouse press into one draggable handle and keeps its drag on a line. MouseDown starts a
 * ray at the snapped point and hands it to the curve, polygon and NURBS steps in that order; each
 * may overwrite it, so the last usable pick decides. The final ray places the handle and stays in
 * m_line, which MouseMove uses to hold the handle on its line. The value and value type tags are
 * shared with the handle, so a picked weight can be adjusted through it. MouseUp clears the picks
 * and the handle.
 */
#include "tools/sketch/DragTool.h"

#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/SurfNorm.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/SurfElemIds.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/ModifyOpt.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "tools/snap/CSnap.h"
#include "view/BScene.h"
#include "view/PolPick.h"
#include "view/Vpt.h"

namespace {

// The three masks share no bits, so each pick step asks the snap object for kinds the other two do
// not.
constexpr f_SnapMask kCurMask = f_SnapMask(0x20080);
constexpr f_SnapMask kPolMask = f_SnapMask(0x10840);
constexpr f_SnapMask kNurbMask = f_SnapMask(0x8420);

// Gives null for an index outside the list, so a pick that does not match the geometry is skipped
// by the caller.
const Pol* PolAt(const GObjGeom& g, int i) {
    return i >= 0 && i < g.polys.pols.Count() ? g.polys.pols[i] : nullptr;
}
const Surf* SurfAt(const GObjGeom& g, int i) {
    return i >= 0 && i < g.polys.surfs.Count() ? g.polys.surfs[i] : nullptr;
}

// The axis "DragCtrl" names, zero for the modes that take it from a pick.
Vec3<double> CtrlAxis(int ctrl) {
    switch (ctrl) {
        case DragToolLeg::kOrthoX:
            return Vec3<double>(1, 0, 0);
        case DragToolLeg::kOrthoY:
            return Vec3<double>(0, 1, 0);
        case DragToolLeg::kOrthoZ:
            return Vec3<double>(0, 0, 1);
        default:
            return Vec3<double>();
    }
}

// The picks under the event, appended as a new list of the container.
DragToolLeg::Picks& NewPicks(Container<DragToolLeg::Picks>& into, SnapLw& snap, f_SnapMask mask,
                             const BEvent& event) {
    auto* list = new DragToolLeg::Picks;
    // The list is added before it is filled and stays even when nothing is hit, so a press adds
    // one entry to each of the three containers and their indexes keep matching.
    into.Add(list, 2);
    snap.PickGeom(*list, mask, event);
    return *list;
}

}  // namespace

DragToolLeg::DragToolLeg(SnapLw& snap) {
    m_snap = snap;
    // The base constructor cannot reach this class's override, so the tags are completed here.
    DragToolLeg::AllocTags();
}

DragToolLeg::~DragToolLeg() {
    // The current handle is the object m_hnd holds, so it is released before that object goes.
    ReleaseCurHnd();
    m_hnd.ResetObj();
    m_snap.ReleaseFromRef();
}

void DragToolLeg::AllocTags() {
    if (TagCount() >= kTagCount)
        return;
    // Each test compares the count with the tag's own index, so a partly filled list is continued
    // and every new tag lands at its enum position.
    if (TagCount() < kDragVal)
        BTool::AllocTags();
    if (TagCount() == kDragVal)
        AddTag("DragVal", new DblCell(0));
    if (TagCount() == kDragValType)
        AddTag("DragValType", new ValType);
}

void DragToolLeg::DefaultTags() {
    if (kDragValType < TagCount())
        if (Cell* c = GetTagM(kDragValType)->GetDirt(); c && c->IsInherited(ValType::kCellKey))
            static_cast<ValType*>(c)->DefaultTags();
    BTool::DefaultTags();
}

void DragToolLeg::Reset() {
    m_curPicks.Reset();
    m_polPicks.Reset();
    m_nurbPicks.Reset();
    ReleaseCurHnd();
    m_hnd.ResetObj();
    BTool::Reset();
}

bool DragToolLeg::CalcToolRCSys(CSys<double>& out) {
    out = CSys<double>::Ground();
    return false;
}

bool DragToolLeg::IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int i) const {
    const HndLeg* h = m_hnd.Get();
    if (!h || i != id.x)
        return false;
    link = *h;
    ++id.x;
    return true;
}

int DragToolLeg::DragCtrl() {
    const Opt* tree = g_opt.Get();
    const ModifyOpt* m = tree ? tree->At<ModifyOpt>(Opt::kModify) : nullptr;
    // The fallback 0 equals kPerp, so without options a drag runs along the perpendicular or
    // normal.
    return m ? m->GetTag(ModifyOpt::kDragCtrl)->Int() : 0;
}

double DragToolLeg::DragVal() const {
    const Cell* c = GetTag(kDragVal)->Get();
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

void DragToolLeg::SetValType(int t, int a, int r) {
    Cell* c = GetTagM(kDragValType)->GetDirt();
    if (!c || !c->IsInherited(ValType::kCellKey))
        return;
    auto* v = static_cast<ValType*>(c);
    const int vals[] = {t, a, r};
    // Counts on the three value type tags lying next to each other from kType on.
    for (int k = 0; k < 3; ++k)
        if (int* p = v->GetTagM(ValType::kType + k)->IntDirt())
            *p = vals[k];
}

void DragToolLeg::SetDragVal(double w) {
    if (Cell* c = GetTagM(kDragVal)->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
        static_cast<DblCell*>(c)->m_val = w;
}

int DragToolLeg::MouseDown(BEvent& event, BScene& /*scene*/) {
    BRay3<double> ray(event.CalcSnapOut_leg(), CtrlAxis(DragCtrl()));
    // Clears what an earlier press left: only a weighted control point sets the type to 0, and
    // MouseMove edits the value only for type 0.
    SetValType(-1, -1, -1);
    if (SnapLw* snap = m_snap.Get()) {
        AllocCurPicks(*snap, ray, event);
        AllocPolPicks(*snap, ray, event);
        AllocNurbPicks(*snap, ray, event);
    }
    ReleaseCurHnd();
    // The pick steps must have run by now, as they settle the ray's origin and the two tags the
    // handle is built on.
    m_hnd.MoveObj(new HndLeg(ray.o, *GetTagTM(kDragVal), *GetTagTM(kDragValType)));
    HndLeg* h = m_hnd.GetM();
    SetCurHnd(h);
    m_line = ray;
    // A zero direction means no line was found or asked for; the handle then gets no constraint
    // and MoveOnLine lets it move freely.
    if (!ray.d.IsZero())
        h->constr.MoveObj(new RayConstr_leg(ray));
    h->DownHnd();
    return 6;
}

void DragToolLeg::AllocCurPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event) {
    const Picks& picks = NewPicks(m_curPicks, snap, kCurMask, event);
    const int ctrl = DragCtrl();
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* pick = picks[k];
        const BaseSeg<double>* seg = pick ? snap.PickSeg(*pick) : nullptr;
        // A null pick also leaves seg null, so the first test ends the chain before pick is read.
        if (!seg || !pick->IsCurPick())
            continue;
        // Only the tangent and perpendicular modes touch the direction; in the axis modes the ray
        // keeps the axis MouseDown gave it and just its origin moves.
        if (pick->IsCurSegT()) {
            const double t = seg->CalcValidT(pick->EdgT());
            seg->CalcPnt(ray.o, t);
            if (ctrl == kTan)
                seg->CalcTan(ray.d, t);
            else if (ctrl == kPerp && IsAxisView(event.axis)) {
                BRay3<double> perp;
                seg->CalcPerp(perp, t, event.RCSysC().K, e_CwAcw_Cw);
                ray.d = perp.d;
            }
        }
        // A control point on the curve comes with its parameter too: the
        // point decides.
        if (const int i = pick->EdgPntI(); pick->IsCurSegPntI() && i >= 0 && i < seg->Count()) {
            seg->CalcCp(ray.o, i);
            // Only the two ends of an open segment get a direction here. With 4 control points, 0
            // and 3 do, while 1 and 2 only move the origin.
            if (!seg->closed && (i == 0 || i == seg->Count() - 1) && (ctrl == kTan || ctrl == kPerp)) {
                const double t = i == 0 ? seg->StartT() : seg->EndT();
                BRay3<double> dir;
                if (ctrl == kTan)
                    seg->CalcTan(dir, t);
                else
                    seg->CalcPerp(dir, t, event.RCSysC().K, e_CwAcw_Cw);
                ray.d = dir.d;
            }
            // The point's weight becomes the drag value, and type 0 lets the adjust key change it
            // during the drag.
            if (seg->IsNSEG()) {
                SetValType(0, 1, 1);
                SetDragVal(seg->Weight(i));
            }
        }
    }
}

void DragToolLeg::AllocPolPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event) {
    const Picks& picks = NewPicks(m_polPicks, snap, kPolMask, event);
    const GObjGeom* g = snap.Geom();
    const int ctrl = DragCtrl();
    // Without geometry the loop does not run, but the pick list has already been appended.
    for (int k = 0; k < picks.Count() && g; ++k) {
        const GeomPick<double>* pick = picks[k];
        const Pol* pol = pick && pick->IsPolPick() ? PolAt(*g, pick->ItemI()) : nullptr;
        // An empty face has no corner to wrap onto.
        if (!pol || pol->Count() == 0)
            continue;
        // The cast relies on the IsPolPick test above, without which pol would be null.
        const auto& pp = static_cast<const PolPick<double>&>(*pick);
        if (pick->IsPolEdgPntI()) {
            // The sum is made in 64 bits so it cannot overflow before wrapping. In a face of 4
            // corners, edge 3 with end point 1 gives 4, which wraps to corner 0.
            ray.o = pol->CornerPos(WrapIndex((long long)pick->EdgI() + pick->EdgPntI(), pol->Count()));
        } else if (pick->IsPolEdgT()) {
            const int e = WrapIndex(pick->EdgI(), pol->Count());
            const Vec3<double> a = pol->CornerPos(e);
            const Vec3<double> b = pol->CornerPos(WrapIndex(e + 1LL, pol->Count()));
            // Linear along the edge: from (0,0,0) to (8,0,0) a parameter of 0.25 gives (2,0,0).
            ray.o = a + (b - a) * pick->EdgT();
            if (ctrl == kTan) {
                Vec3<double> d;
                // When the edge yields no direction, the ray keeps the one it had; the other
                // direction queries in the polygon and NURBS steps behave the same way.
                if (pol->CalcEdgTan(d, e))
                    ray.d = d;
            } else if (ctrl == kPerp) {
                BRay3<double> perp;
                if (pol->CalcEdgPerpOut(perp, e, pick->EdgT()))
                    ray.d = perp.d;
            }
        } else if (!pick->IsPolEdgI() && pp.IsPos()) {
            ray.o = pp.pos;
            Vec3<double> n;
            // The normal is taken at corner 0 from its two neighbours, 1 and m - 1. With fewer
            // than 3 corners these would coincide, hence the count test.
            const int m = pol->Count();
            if (ctrl == kPerp && m >= 3 &&
                CalcSurfNormFnc(n, pol->CornerPos(0), pol->CornerPos(1), pol->CornerPos(m - 1), 0.001))
                ray.d = n;
        }
    }
}

void DragToolLeg::AllocNurbPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event) {
    const Picks& picks = NewPicks(m_nurbPicks, snap, kNurbMask, event);
    const GObjGeom* g = snap.Geom();
    const int ctrl = DragCtrl();
    for (int k = 0; k < picks.Count() && g; ++k) {
        const GeomPick<double>* pick = picks[k];
        const Surf* s = pick ? SurfAt(*g, pick->ItemI()) : nullptr;
        // Item indexes of curve and polygon picks do not count surfaces, so those picks are
        // dropped even if SurfAt found something.
        if (!s || pick->IsCurPick() || pick->IsPolPick())
            continue;
        if (pick->IsSurfCP()) {
            if (const Pnt<double>* p = snap.PickPntPos(*pick)) {
                ray.o = p->pos;
                SetValType(0, 1, 1);
                SetDragVal(s->PickPntWght(*pick));
            }
        }
        const BaseSeg<double>* seg = snap.PickSeg(*pick);
        if (pick->IsSurfEdgPntI()) {
            const int i = pick->EdgPntI();
            if (!seg || i < 0 || i >= seg->Count())
                continue;
            seg->CalcCp(ray.o, i);
            if (seg->IsNSEG()) {
                SetValType(0, 1, 1);
                SetDragVal(seg->Weight(i));
            }
        } else if (pick->IsSurfEdgT()) {
            if (!seg)
                continue;
            // The parameter is made valid once and then used for both the point and the direction,
            // so the two belong to the same place on the edge.
            const IhEdgT at{pick->Ih(), pick->EdgI(), seg->CalcValidT(pick->EdgT())};
            seg->CalcPnt(ray.o, at.t);
            BRay3<double> dir;
            if (ctrl == kTan && s->CalcEdgTan(dir, at))
                ray.d = dir.d;
            else if (ctrl == kPerp && s->CalcEdgPerpOut(dir, e_CwAcw_Cw, at))
                ray.d = dir.d;
        } else if (pick->IsSurfFoot()) {
            // In perpendicular mode the normal's ray replaces origin and direction together; in
            // the other modes only the origin moves to the surface point.
            if (ctrl == kPerp) {
                BRay3<double> norm;
                if (s->CalcPntNorm(norm, *pick))
                    ray = norm;
            } else if (Vec3<double> p; s->CalcPnt(p, *pick)) {
                ray.o = p;
            }
        }
    }
}

int DragToolLeg::MouseMove(BEvent& event, BScene& scene) {
    // A nonzero answer from the base ends the move, so the handle stays where it is.
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    HndLeg* h = m_hnd.GetM();
    if (!h)
        return 0;
    // The handle's line constraint is applied by the snap query.
    if (auto* engine = dynamic_cast<CSnap*>(m_snap.Get())) {
        SSlave<HndLeg> link;
        link = *h;
        engine->SnapPoint(event, link, nullptr);
    } else {
        scene.SnapEvent(event, nullptr);
    }
    // After a press that found no weight the type is -1, so the adjust key has no effect and the
    // handle is dragged.
    if (event.IsAdjustCloneKey() && h->val.OptInt(ValType::kType) == 0)
        h->AdjustValue(event);
    else
        MoveOnLine(*h, event);
    return 0;
}

void DragToolLeg::MoveOnLine(HndLeg& h, const BEvent& event) const {
    // Runs first because it sets the handle from the event; the position is then overwritten below
    // if there is a line.
    h.MoveHnd_leg(event);
    const Vec3<double>& d = m_line.d;
    if (d.IsZero())
        return;
    // The snap query applies a handle's line only with the constraint key:
    // the drag holds it always, at the line's point nearest the line of
    // sight through the snapped point (straight across when they run
    // parallel or there is no sight).
    const BRay3<double> sight(event.CalcSnapOut_leg(), event.EventRay().d);
    Vec3<double> at;
    // The cross product's length is both lengths times the sine of the angle, so the limit applies
    // to the sine whatever the vectors' scale. A zero sight direction gives 0 > 0 and takes the
    // other branch.
    if (d.Cross(sight.d).Length() > 1e-12 * d.Length() * sight.d.Length())
        m_line.ProjectRayToRay(at, sight, 0);
    else
        at = m_line.o + d * ((sight.o - m_line.o).Dot(d) / d.Dot(d));
    h.pos = at;
}

int DragToolLeg::MouseUp(BEvent& event, BScene& scene) {
    const int r = BTool::MouseUp(event, scene);
    // Picks and handle are gone after this, so whoever needs them has to read them before the
    // button is released.
    Reset();
    return r;
}

void DragToolLeg::DrawHelpers(Vpt<double>& vpt, bool adjusting) const {
    const HndLeg* h = m_hnd.Get();
    if (h && h->val.IsValAdjust(adjusting ? 1 : 0))
        h->DrawValue(vpt);
}
