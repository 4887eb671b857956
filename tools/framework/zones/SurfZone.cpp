/*
 * Gathers picked surfaces, polygons or mesh elements into one zone that grows by contact: AddPick
 * takes a pick that touches one already held, and AddZone takes over the picks of a touching zone.
 * When SnapNurbsC returns a mesh, item indices refer to its elements, otherwise to the object's
 * surfaces or polygons. Connection tests, centres and drawing all make that choice first. An
 * optional handle edits the value tag, and RemPick moves it to the centre of the first remaining
 * pick.
 */
#include "tools/framework/zones/SurfZone.h"

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/Viewport.h"

SurfZone::SurfZone(const EditTool& tool, int index, const GeomPick<double>& pick) : Zone(tool, index) {
    SurfZone::AllocTags();
    // Accepted without a connection test, as the list is still empty.
    SurfZone::AddPick(pick);
}

SurfZone::SurfZone(const EditTool& tool, int index, const GeomPick<double>& pick, Tag& option)
    : SurfZone(tool, index, pick) {
    // The delegated constructor has already allocated tag 0. An option without a cell set, or a
    // set without tags, counts as type -1 and leaves m_hnd null, so later code tests the handle
    // before using it.
    const auto* set = dynamic_cast<const HCell*>(option.Get());
    const int type = set && set->TagCount() > 0 ? set->GetTag(0)->Int() : -1;
    if (type != -1)
        m_hnd.MoveObj(new HndLeg(CalcCenter(pick), *GetTagTM(0), option));
}

SurfZone::~SurfZone() {
    m_hnd.ResetObj();
    m_picks.Reset();
}

void SurfZone::AllocTags() {
    if (TagCount() == 0)
        AddTag("Value", new DblCell(0));
}

bool SurfZone::IsConnected(const GeomPick<double>& a, const GeomPick<double>& b) const {
    if (const Nurbs<double>* m = SnapNurbsC()) {
        const Element<double>* el = m->ElemAt(a.ItemI());
        // Both elements must exist before they are compared; an index the mesh does not know
        // counts as not connected.
        return el && m->ElemAt(b.ItemI()) && el->IsConnected(b.ItemI());
    }
    const GObj* obj = GObjC();
    return obj && obj->IsSurfPicksConnected(a, b);
}

Vec3<double> SurfZone::CalcCenter(const GeomPick<double>& pick) const {
    // Returned as constructed when the item cannot be found; the caller gets no sign of failure.
    Vec3<double> c;
    const int i = pick.ItemI();
    if (const Nurbs<double>* m = SnapNurbsC()) {
        if (const Element<double>* el = m->ElemAt(i))
            el->CalcCenter(c);
        return c;
    }
    const GObj* obj = GObjC();
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g)
        return c;
    // The pick's kind decides which list its index belongs to: item 3 of a polygon pick and item 3
    // of a surface pick are different things.
    if (pick.IsPolPick()) {
        if (i >= 0 && i < g->polys.pols.Count() && g->polys.pols[i])
            g->polys.pols[i]->CalculatePolCenter(c);
    } else if (i >= 0 && i < g->polys.surfs.Count() && g->polys.surfs[i]) {
        g->polys.surfs[i]->_CalcCenter(c);
    }
    return c;
}

int SurfZone::AddPick(const GeomPick<double>& pick) {
    bool ok = m_picks.Count() == 0;
    // One touching pick is enough, so the search ends at the first. A fourth pick that connects
    // returns index 3.
    for (int i = 0; i < m_picks.Count() && !ok; ++i)
        ok = IsConnected(pick, *m_picks[i]);
    if (!ok)
        return -1;
    m_picks.Add(pick.Clone(), 8);
    return m_picks.Count() - 1;
}

int SurfZone::RemPick(const GeomPick<double>& pick) {
    for (int i = 0; i < m_picks.Count(); ++i) {
        if (!m_picks[i]->IsEqualItem(pick))
            continue;
        // The list hands the pick back, so it is deleted here. The last pick fills the gap:
        // removing index 1 from A, B, C, D leaves A, D, C, so indices returned by AddPick do not
        // survive a removal.
        delete m_picks.ExcludeItemSwapLast(i);
        // Must come before m_picks[0] is read below. The results are 0 for an emptied zone, the
        // number of picks left otherwise, and -1 when nothing matched.
        if (m_picks.Count() == 0)
            return 0;
        if (HndLeg* h = m_hnd.GetM()) {
            h->pos = CalcCenter(*m_picks[0]);
            h->downPos = h->pos;
        }
        return m_picks.Count();
    }
    return -1;
}

int SurfZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    for (int i = 0; i < m_picks.Count(); ++i)
        if (m_picks[i]->ItemI() == pick.ItemI() && m_picks[i]->IsEqualType(pick))
            return e_ZoneUse_Own;
    return e_ZoneUse_Other;
}

bool SurfZone::AddZone(SurfZone& other) {
    // Merging a zone with itself would never end, since the loop below would put back each pick it
    // takes out.
    if (&other == this)
        return false;
    bool touch = false;
    for (int i = 0; i < m_picks.Count() && !touch; ++i)
        for (int j = 0; j < other.m_picks.Count() && !touch; ++j)
            touch = IsConnected(*m_picks[i], *other.m_picks[j]);
    if (!touch)
        return false;
    // Picks change owner without being copied, and other ends up empty. Taking index 0 each time
    // moves A, B, C over as A, C, B. This zone's own first pick keeps its place, so its handle
    // need not move.
    while (other.m_picks.Count() > 0)
        m_picks.Add(other.m_picks.ExcludeItemSwapLast(0), 8);
    return true;
}

void SurfZone::ExportSurfI(DynamicArray<int>& out) const {
    // Only the numbers go out; a caller that must tell polygons from surfaces needs ExportPicks.
    for (int i = 0; i < m_picks.Count(); ++i)
        out.Add(m_picks[i]->ItemI(), 8);
}

bool SurfZone::ExportPicks(Container<GeomPick<double>>& out) const {
    for (int i = 0; i < m_picks.Count(); ++i)
        out.Add(m_picks[i]->Clone(), 8);
    return m_picks.Count() > 0;
}

bool SurfZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    const GObj* obj = GObjC();
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g)
        return false;
    for (int i = 0; i < m_picks.Count(); ++i) {
        const int s = m_picks[i]->ItemI();
        // Polygon picks and indices outside the surface list are passed over, so true means that
        // the geometry was there, not that points were added.
        if (!m_picks[i]->IsPolPick() && s >= 0 && s < g->polys.surfs.Count() && g->polys.surfs[s])
            g->polys.surfs[s]->ExportCP(out);
    }
    return true;
}

void SurfZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    // Comes before the Viewport cast because elements draw on any Vpt, whereas surfaces need a
    // Viewport.
    if (const Nurbs<double>* m = SnapNurbsC()) {
        for (int i = 0; i < m_picks.Count(); ++i)
            if (const Element<double>* el = m->ElemAt(m_picks[i]->ItemI()))
                el->Draw(vpt, e_Col(3), nullptr);
        return;
    }
    auto* view = dynamic_cast<Viewport*>(&vpt);
    const GObj* obj = GObjC();
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!view || !g)
        return;
    for (int i = 0; i < m_picks.Count(); ++i) {
        const int s = m_picks[i]->ItemI();
        if (!m_picks[i]->IsPolPick() && s >= 0 && s < g->polys.surfs.Count() && g->polys.surfs[s])
            view->DRAW_SURF(*g->polys.surfs[s], e_Col(3));
    }
}
