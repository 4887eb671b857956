/*
 * Keeps only a copied pick and looks its segment up in the tool's object at each use, so no
 * segment pointer is held between calls. When the lookup fails, the control point export returns
 * false and drawing does nothing.
 */
#include "tools/framework/SegZone.h"

#include "geometry/curve/BaseSeg.h"
#include "objects/GObj.h"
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
    return m_pick.Get()->IsEqualItemEdg(pick) ? 0 : 1;
}

// Asks the object whether both picks name one edge, where RemPick compares the picks alone.
// Without an object the answer is e_ZoneUse_Other.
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

void SegZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(*m_pick.Get()) : nullptr;
    if (!seg || seg->Count() < 1)
        return;
    // The segment and the number need a Viewport; another back end still gets the arrow.
    auto* view = dynamic_cast<Viewport*>(&vpt);
    if (view)
        view->DRAW_NSEG(*seg, e_Col(3));
    if (!(flags & 3u))
        return;
    // The ray from the picked end into the segment.
    const bool atStart = m_pick.Get()->EdgPntI() <= 0;
    Vec3<double> o, t;
    seg->CalcCp(o, atStart ? 0 : seg->Count() - 1);
    seg->CalcTan(t, atStart ? seg->StartT() : seg->EndT());
    // The end tangent points out of the segment, so it is turned. For an end at x = 10 with unit
    // tangent +1 and u = 0.5, t becomes -1 and the number lands at 10 + 20 * 0.5 = 20, outside the
    // segment.
    if (!atStart)
        t = -t;
    const double u = vpt.ScrPixSizeUnits();
    if ((flags & 1u) && view)
        view->DRAW_INT(o - t * (20 * u), index, e_Col(3));
    if (!(flags & 2u))
        return;
    const BRay3<double> ray(o, t * (10 * u));
    if (IsPAxisView(vpt.PAxis()))
        vpt.DRAW_ARROW(ray, vpt.RCSysC().K, 10, 8, e_Col(3));
    else
        vpt.DRAW_ARROW3D(ray, 10, 8, e_Col(3));
}
