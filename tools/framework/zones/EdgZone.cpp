/*
 * Keeps a list of distinct edge records, filled from picks or from the whole model, and answers
 * picks by a linear search for an equal record. Removal moves the last record into the gap, so
 * list order is not stable and an index from AddPick holds only until the next removal. Export and
 * drawing look every record up in the current model again, because records hold indices and not
 * pointers.
 */
#include "tools/framework/zones/EdgZone.h"

#include "geometry/mesh/nurbs/Nurbs.h"
#include "tools/framework/EditTool.h"

namespace {

// The element a record names when the model has it and the edge; null
// otherwise (the record is skipped).
const Element<double>* EtpElem(const Nurbs<double>* m, const EdgTopo& e) {
    const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
    return el && el->IsEtpValid(e) ? el : nullptr;
}

int FindEtp(const DynamicArray<EdgTopo>& list, const EdgTopo& e) {
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == e)
            return i;
    return -1;
}

}  // namespace

EdgZone::EdgZone(const EditTool& tool, int index, bool all) : Zone(tool, index) {
    const Nurbs<double>* m = all ? NObjNurbsC() : nullptr;
    if (!m)
        return;
    for (int i = 0; i < m->elems.Count(); ++i)
        if (const Element<double>* el = m->elems[i])
            for (int k = 0; k < el->CalcElemEdgCount(); ++k) {
                const SurfEtp s = el->CalcElemEdgEtp(k);
                EdgesM().Add(EdgTopo{i, s.loop, s.edge}, kGrowth);
            }
}

Zone* EdgZone::Clone() const {
    // Passing false keeps the constructor from filling the list, which is then set from this
    // zone's records.
    auto* z = new EdgZone(Tool(), Index(), false);
    z->m_edges.Ini(Edges());
    return z;
}

bool EdgZone::PickEtp(EdgTopo& out, const GeomPick<double>& pick) {
    if (!pick.IsEdgI())
        return false;
    // Ih is left out for curve segments, so picks of the same segment always give equal records:
    // item 3, edge 2 becomes {3, 0, 2}.
    out = EdgTopo{pick.ItemI(), pick.IsCurSegI() ? 0 : pick.Ih(), pick.EdgI()};
    return true;
}

int EdgZone::AddPick(const GeomPick<double>& pick) {
    EdgTopo e;
    // PickEtp has to come first, as e holds nothing to search for until it succeeds.
    if (!PickEtp(e, pick) || FindEtp(Edges(), e) >= 0)
        return -1;
    EdgesM().Add(e, kGrowth);
    return Edges().Count() - 1;
}

int EdgZone::RemPick(const GeomPick<double>& pick) {
    EdgTopo e;
    const int i = PickEtp(e, pick) ? FindEtp(Edges(), e) : -1;
    if (i < 0)
        return -1;
    DynamicArray<EdgTopo>& list = EdgesM();
    // Taking b out of [a, b, c, d] leaves [a, d, c]. Removing the only record returns 0, so
    // failure shows only as a negative result.
    list[i] = list[list.Count() - 1];
    list.ReAlloc(list.Count() - 1);
    return list.Count();
}

int EdgZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    if (!pick.IsCurSegI() && !pick.IsSurfEdgI() && !pick.IsPolEdgI())
        return e_ZoneUse_Other;
    EdgTopo e;
    return PickEtp(e, pick) && FindEtp(Edges(), e) >= 0 ? e_ZoneUse_Own : e_ZoneUse_Other;
}

void EdgZone::RemSurEtp() {
    const Nurbs<double>* m = SnapNurbsC();
    // RemoveIf walks backwards, so the record moved into a gap has already been tested. Without a
    // model the test fails for every record and the list stays as it is.
    RemoveIf([m](const EdgTopo& e) {
        const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
        return el && el->Type() >= 2 && el->Type() <= 7;
    });
}

void EdgZone::RemCurEtp() {
    const Nurbs<double>* m = SnapNurbsC();
    RemoveIf([m](const EdgTopo& e) {
        const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
        return el && el->Type() >= 0 && el->Type() <= 1;
    });
}

bool EdgZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    if (!IsNurbs())
        return false;
    const Nurbs<double>* m = SnapNurbsC();
    for (int i = 0; i < Edges().Count(); ++i) {
        const EdgTopo& e = Edges()[i];
        // Without a model this is null for every record; nothing is added and the result is still
        // true.
        const Element<double>* el = EtpElem(m, e);
        if (!el)
            continue;
        for (int k = 0; k < el->EdgPntCount(e); ++k) {
            Vec3<double> p;
            el->CalcIsoPnt(p, el->EdgPT(e, k));
            out.Add(p, 64);
        }
    }
    return true;
}

void EdgZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    const Nurbs<double>* m = SnapNurbsC();
    for (int i = 0; i < Edges().Count(); ++i)
        if (const Element<double>* el = EtpElem(m, Edges()[i]))
            el->DrawEdg(vpt, Edges()[i], e_Col(7), nullptr, nullptr);
}
