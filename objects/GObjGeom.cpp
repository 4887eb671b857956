/*
 * Rebuilds an object's geometry from its element set: curves, then faces and surfaces, volumes,
 * the optional topology tables and last the free points. Each read first drops the old geometry
 * and raises the stamp, so a pointer taken from Geom earlier is dead afterwards.
 */
#include "objects/GObjGeom.h"

#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "objects/GObj.h"

bool GObj::AllocObjectTopo(bool topo) {
    // Runs before the set is checked, so a call that returns false also leaves Geom null and the
    // stamp raised.
    ResetGeom();
    if (!m_geomSet)
        return false;
    Elements& es = *m_geomSet;
    m_geom = new GObjGeom(es);
    m_geom->curs.AllocCurs(es);
    // The snap filter reads the curves' boxes.
    for (int i = 0; i < m_geom->curs.CurCount(); ++i)
        if (Cur* c = m_geom->curs.CurAt(i))
            c->RefreshBoxRecur();
    m_geom->polys.AddFromElem(false, true, true, true, false);
    m_geom->vols.AllocVolumesUV(es, false, false, false, false);
    if (topo) {
        m_geom->polys.polTopo.AllocPntPolI();
        m_geom->polys.surfTopo.AllocIfMissing();
    }
    // Points no element of two or more corners uses.
    DynamicArray<bool> used;
    used.ReAlloc(es.PntCount());
    for (int k = 0; k < used.Count(); ++k)
        used[k] = false;
    for (int e = 0; e < es.ElemCount(); ++e) {
        const DynamicArray<int>* c = es.elements[e];
        // A one-corner element does not count as use: with elements {4} and {0, 1}, point 4 stays
        // free while 0 and 1 do not.
        if (!c || c->Count() < 2)
            continue;
        for (int j = 0; j < c->Count(); ++j)
            if ((*c)[j] >= 0 && (*c)[j] < used.Count())
                used[(*c)[j]] = true;
    }
    for (int k = 0; k < used.Count(); ++k)
        if (!used[k])
            m_geom->freePnts.Add(k, 64);
    return true;
}

void GObj::ResetGeom() {
    ++m_geomStamp;
    delete m_geom;
    m_geom = nullptr;
}
