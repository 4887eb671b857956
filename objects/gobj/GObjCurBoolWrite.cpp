// Curve combinations written into the element set: new curves with the
// object's curves, and a picked curve with the other curves of its plane.
// The result is written first; the curves it replaces are removed only after
// a whole write, so a refused write leaves the layer as it was.

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// The element of each listed curve, once each; curves made here have none.
void AddRemovedElems(DynamicArray<int>& gone, const Curs& set, const DynamicArray<int>& curves) {
    for (int k = 0; k < curves.Count(); ++k) {
        const Cur* c = set.CurAt(curves[k]);
        if (!c || c->hostElem < 0)
            continue;
        int i = 0;
        while (i < gone.Count() && gone[i] != c->hostElem)
            ++i;
        if (i == gone.Count())
            gone.Add(c->hostElem, 4);
    }
}

}  // namespace

bool GObj::AddCurs(Curs& loops, Curs& curs, e_RTBOOL mode, const CSys<double>& ucs, double /*dist*/,
                   double tol, VectorArray<Vec3<double>, double>* cutPnts) {
    if (cutPnts)
        cutPnts->ReAlloc(0);
    if (!m_geomSet || mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut ||
        (mode != e_RTBOOL_Off && !IsCurBoolTol(tol)))
        return false;
    Elements& es = *m_geomSet;
    if (mode == e_RTBOOL_Off)
        return es.WriteCurs(curs.CurList, *curs.PntStore, nullptr) == 0;
    Curs result;
    DynamicArray<int> affected;
    RT_CURS_bool(result, &affected, loops, curs, mode, tol, ucs, cutPnts);
    if (es.WriteCurs(result.CurList, *result.PntStore, nullptr) != 0)
        return false;
    DynamicArray<int> gone;
    if (m_geom)
        AddRemovedElems(gone, m_geom->curs, affected);
    es.Remove(gone);
    return true;
}

bool GObj::BoolCurs(const GeomPick<double>& pick, e_RTBOOL mode, double tol, const CSys<double>& ucs,
                    e_PAxis axis) {
    const int picked = pick.ItemI();
    Cur* src = m_geom && pick.IsCurPick() ? m_geom->curs.CurAt(picked) : nullptr;
    // Without a combination the picked curve would only be removed.
    if (!src || !m_geomSet || mode < e_RTBOOL_Add || mode > e_RTBOOL_Cut || !IsCurBoolTol(tol))
        return false;
    if (axis == e_PAxis_Persp || axis == e_PAxis_3D)
        axis = CalcCSysPlaneAxis(ucs);
    Curs& own = m_geom->curs;
    Curs cutter;
    {
        Remap<double> remap(*cutter.PntStore, *own.PntStore, e_RemapMode_Leg);
        cutter.AddCurEx(remap, *src, 1);
    }
    // The other curves of the plane, each keeping the element it came from.
    GObj plane(*m_geomSet);
    Curs& others = plane.GeomM()->curs;
    {
        Remap<double> remap(*others.PntStore, *own.PntStore, e_RemapMode_Leg);
        for (int j = 0; j < own.CurCount(); ++j) {
            const Cur* c = own.CurAt(j);
            if (j == picked || !c || !c->IsCurveOnCS(ucs, tol))
                continue;
            const int k = others.AddCurEx(remap, *c, own.CurCount());
            if (Cur* copy = others.CurAt(k))
                copy->hostElem = c->hostElem;
        }
    }
    Curs loops;
    CGroups::ExportIloops(others, axis, tol, loops);
    Curs result;
    DynamicArray<int> affected;
    plane.RT_CURS_bool(result, &affected, loops, cutter, mode, tol, ucs, nullptr);
    if (m_geomSet->WriteCurs(result.CurList, *result.PntStore, nullptr) != 0)
        return false;
    DynamicArray<int> gone;
    if (src->hostElem >= 0)
        gone.Add(src->hostElem, 4);
    AddRemovedElems(gone, others, affected);
    m_geomSet->Remove(gone);
    DynamicArray<int> used;
    used.Add(picked, 1);
    own.CurList.Delete(used);
    return true;
}
