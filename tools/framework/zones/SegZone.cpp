/*
 * Implements three zones that each own a copy of one pick and find its segment through the tool's
 * object whenever they need it. SegZone does the picking, export and drawing; SegValZone builds on
 * it with a value tag and a handle. EdgValZone derives from Zone directly and pairs its tag with a
 * ray handle. Both value zones must allocate their tag before making the handle that edits it.
 */
#include "tools/framework/zones/SegZone.h"

#include "geometry/curve/segments/BaseSeg.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/RayHnd.h"
#include "view/ESurPick.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/Viewport.h"

SegZone::SegZone(const EditTool& tool, int index, const GeomPick<double>& pick) : Zone(tool, index) {
    m_pick.MoveObj(pick.Clone());
}

SegZone::~SegZone() {
    m_pick.ResetObj();
}

Zone* SegZone::Clone() const {
    return new SegZone(Tool(), Index(), *m_pick.Get());
}

int SegZone::RemPick(const GeomPick<double>& pick) {
    // A mismatch gives 1 here but -1 in EdgValZone::RemPick, so a caller handling both should
    // compare with 0.
    return m_pick.Get()->IsEqualItemEdg(pick) ? 0 : 1;
}

int SegZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    const GObj* obj = GObjC();
    return obj && obj->IsEqualPickEdg(pick, *m_pick.Get()) ? e_ZoneUse_Own : e_ZoneUse_Other;
}

bool SegZone::ExportPicks(Container<GeomPick<double>>& out) const {
    out.Add(m_pick.Get()->Clone(), 16);
    return true;
}

bool SegZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(*m_pick.Get()) : nullptr;
    if (!seg)
        return false;
    seg->ExportChainCp(out, false);
    return true;
}

bool SegZone::CalcEndCp(Vec3<double>& out) const {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(*m_pick.Get()) : nullptr;
    const int k = m_pick.Get()->EdgPntI();
    if (!seg || k < 0 || k >= seg->Count())
        return false;
    seg->CalcCp(out, k);
    return true;
}

void SegZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(*m_pick.Get()) : nullptr;
    if (!seg || seg->Count() < 1)
        return;
    auto* view = dynamic_cast<Viewport*>(&vpt);
    // Drawing the segment and its number needs a Viewport; the arrow below goes through vpt and is
    // drawn without one.
    if (view)
        view->DRAW_NSEG(*seg, e_Col(3));
    if (!(flags & 3u))
        return;
    // The ray from the picked end into the segment.
    const bool atStart = m_pick.Get()->EdgPntI() <= 0;
    Vec3<double> o, t;
    seg->CalcCp(o, atStart ? 0 : seg->Count() - 1);
    seg->CalcTan(t, atStart ? seg->StartT() : seg->EndT());
    // Reversed at the end, so that t points into the segment from either side and the offsets
    // below need no further cases.
    if (!atStart)
        t = -t;
    const double u = vpt.ScrPixSizeUnits();
    // The number goes against t, outside the segment, and the arrow along it. With a unit tangent
    // and u = 0.5, the number sits 10 units beyond the end and the arrow's vector is 5 units long.
    if ((flags & 1u) && view)
        view->DRAW_INT(o - t * (20 * u), index, e_Col(3));
    if (!(flags & 2u))
        return;
    const BRay3<double> ray(o, t * (10 * u));
    // An axis view gets a flat arrow oriented by the view's K axis, other views a 3D one.
    if (IsPAxisView(vpt.PAxis()))
        vpt.DRAW_ARROW(ray, vpt.RCSysC().K, 10, 8, e_Col(3));
    else
        vpt.DRAW_ARROW3D(ray, 10, 8, e_Col(3));
}

// ---- segment with a value

SegValZone::SegValZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option)
    : SegZone(tool, index, pick), m_option(&option) {
    SegValZone::AllocTags();
    // Stays as constructed when the pick leads to no polygon or segment; the handle is made all
    // the same.
    Vec3<double> at;
    const GObj* obj = GObjC();
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (pick.IsPolPick() && pick.IsPolEdgI()) {
        const int p = pick.ItemI();
        if (g && p >= 0 && p < g->polys.pols.Count() && g->polys.pols[p])
            g->polys.pols[p]->CalcEdgCent(pick.EdgI(), at);
    } else if ((pick.IsCurSegI() || pick.IsSurfEdgI()) && obj) {
        if (const BaseSeg<double>* seg = obj->PickSeg(pick))
            seg->CalcEndPos(at);
    }
    // Made on every path, which is why Clone can use m_hnd without a null test.
    m_hnd.MoveObj(new HndLeg(at, *GetTagTM(0), option));
    AddHnd(*m_hnd.Get(), 4);
}

SegValZone::~SegValZone() {
    m_hnd.ResetObj();
}

Zone* SegValZone::Clone() const {
    // The constructor gives the copy a fresh tag at 0, so the value has to be carried over by
    // hand. If it can't be read, the copy keeps 0. The option tag is shared by both zones, not
    // duplicated.
    auto* z = new SegValZone(Tool(), Index(), *Pick(), *m_option);
    double v = 0;
    if (m_hnd.Get()->val.Value(v))
        z->m_hnd.GetM()->val.SetValLimitDirt(v);
    return z;
}

void SegValZone::AllocTags() {
    // The count test keeps a second call from adding another "Offset".
    if (TagCount() == 0)
        AddTag("Offset", new DblCell(0));
}

// ---- surface edge with a ray value

EdgValZone::EdgValZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option)
    : Zone(tool, index) {
    EdgValZone::AllocTags();
    // Stored as an ESurPick whatever class the incoming pick has, where SegZone clones the pick as
    // it is.
    auto* copy = new ESurPick<double>;
    copy->Copy(pick);
    m_pick.MoveObj(copy);
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(pick) : nullptr;
    // Set before the ray handle is made on the same tag. An edge of length 8 starts at 4; without
    // a segment the value is 0.
    if (auto* v = dynamic_cast<DblCell*>(GetTagTM(0)->GetDirt()))
        v->m_val = seg ? seg->CalcIsoLength() / 2 : 0;
    // Without an object there is no handle, and Hnd() returns null.
    if (obj) {
        m_hnd.MoveObj(new RayHnd(pick, *obj, *GetTagTM(0), option));
        AddHnd(*m_hnd.Get(), 4);
    }
}

EdgValZone::~EdgValZone() {
    m_hnd.ResetObj();
    m_pick.ResetObj();
}

void EdgValZone::AllocTags() {
    if (TagCount() == 0)
        AddTag("RayVal", new DblCell(0));
}

int EdgValZone::RemPick(const GeomPick<double>& pick) {
    // Only fills the parameter, which CalcPickUsability ignores. Going through that method makes
    // removal and usability agree on what counts as the same edge.
    e_Bool use = e_Bool_Unset;
    return CalcPickUsability(pick, use) == e_ZoneUse_Own ? 0 : -1;
}

int EdgValZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    const GObj* obj = GObjC();
    return obj && obj->IsEqualPickEdg(pick, *m_pick.Get()) ? e_ZoneUse_Own : e_ZoneUse_Other;
}

bool EdgValZone::ExportPicks(Container<GeomPick<double>>& out) const {
    out.Add(m_pick.Get()->Clone(), 16);
    return true;
}

void EdgValZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(*m_pick.Get()) : nullptr;
    if (auto* view = dynamic_cast<Viewport*>(&vpt); view && seg)
        view->DRAW_NSEG(*seg, e_Col(3));
}
