/*
 * Builds and drops the geometry an object derives from its element set. GeomM creates the empty
 * container on first need, and the loading methods then fill the parts asked for through the
 * helpers above them. Parts not asked for keep what an earlier load left, except in
 * AllocObjectTopo, which starts from nothing. Each load or reset raises m_geomStamp, so a changed
 * stamp means the geometry may differ.
 */
#include "objects/gobj/GObjGeom.h"

#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"

namespace {

// The curves read afresh, their boxes refreshed (the snap filter reads
// them), and with groups their groups in the plane the curves lie in.
void ReadObjCurs(GObjGeom& g, const Elements& es, bool groups) {
    g.curs.AllocCurs(es, true);
    // Cleared even when no groups are asked for, since old ones would describe the curves just
    // replaced.
    g.groups.groups.Reset();
    g.groups.segCur.Reset();
    if (groups)
        g.groups.Alloc(e_PAxis(g.curs.CheckAxis()), 1e-10);
}

// The polygon model read afresh: faces, surfaces and instances.
void ReadObjPolys(GObjGeom& g, bool readUv, bool selOnly) {
    g.polys.Reset();
    g.polys.AddFromElem(readUv, true, true, true, selOnly);
}

// Both point tables, and with edges the surface edges, built afresh.
void BuildObjTopo(GObjGeom& g, bool edges) {
    // Must follow ReadObjPolys, because the tables are built from the faces and surfaces present
    // now.
    g.polys.ResetTopo();
    g.polys.polTopo.AllocPntPolI();
    g.polys.surfTopo.AllocPntSurfI();
    if (edges)
        g.polys.surfTopo.AllocEdges();
}

void ReadObjVols(GObjGeom& g, Elements& es, bool readUv, bool selOnly) {
    g.vols.FreeVolumes();
    g.vols.AllocVolumesUV(es, readUv, true, true, selOnly);
}

}  // namespace

// Shares the source's element set but copies only its polygon model; curves, volumes, box and free
// points are not carried over.
GObj::GObj(const GObj& src, bool asNew) : m_geomSet(src.m_geomSet) {
    if (src.m_geom)
        if (GObjGeom* g = GeomM())
            g->polys.Copy(src.m_geom->polys, asNew);
}

GObjGeom* GObj::GeomM() {
    if (!m_geom && m_geomSet) {
        m_geom = new GObjGeom(*m_geomSet);
        ++m_geomStamp;
    }
    return m_geom;
}

bool GObj::AllocObjectTopo(bool readUv) {
    ResetGeom();
    GObjGeom* g = GeomM();
    if (!g)
        return false;
    Elements& es = *m_geomSet;
    ReadObjCurs(*g, es, false);
    ReadObjPolys(*g, readUv, false);
    BuildObjTopo(*g, true);
    // The snap engine picks the volumes and the free points.
    ReadObjVols(*g, es, readUv, false);
    DynamicArray<bool> used;
    used.ReAlloc(es.PntCount());
    for (int k = 0; k < used.Count(); ++k)
        used[k] = false;
    for (int e = 0; e < es.ElemCount(); ++e) {
        const RunSpan<const int> c = es.elements[e];
        if (c.Count() < 2)
            continue;
        for (const int k : c)
            if (k >= 0 && k < used.Count())
                used[k] = true;
    }
    for (int k = 0; k < used.Count(); ++k)
        if (!used[k])
            g->freePnts.Add(k, 64);
    return true;
}

bool GObj::Alloc(bool curs, bool groups, bool polys, bool readUv, bool topo, bool volumes) {
    GObjGeom* g = GeomM();
    if (!g)
        return false;
    // A first load raises the stamp twice, here and in GeomM, so compare stamps for equality only.
    ++m_geomStamp;
    if (curs)
        ReadObjCurs(*g, *m_geomSet, groups);
    if (polys) {
        ReadObjPolys(*g, readUv, false);
        if (topo)
            BuildObjTopo(*g, true);
    }
    if (volumes)
        ReadObjVols(*g, *m_geomSet, readUv, false);
    return true;
}

// Groups count only together with curves, and topology only with polygons; unlike the other
// overload, no surface edges are built.
bool GObj::Alloc(uint32_t flags) {
    GObjGeom* g = GeomM();
    if (!g)
        return false;
    ++m_geomStamp;
    Elements& es = *m_geomSet;
    const bool readUv = (flags & f_ObjAlloc_Uv) != 0;
    // With nothing selected the flag is dropped and the whole set is read.
    const bool selOnly = (flags & f_ObjAlloc_Sel) != 0 && es.IsElemSel();
    if (flags & f_ObjAlloc_Curs)
        ReadObjCurs(*g, es, (flags & f_ObjAlloc_Groups) != 0);
    if (flags & f_ObjAlloc_Polys) {
        ReadObjPolys(*g, readUv, selOnly);
        if (flags & f_ObjAlloc_Topo)
            BuildObjTopo(*g, false);
    }
    if (flags & f_ObjAlloc_Vols)
        ReadObjVols(*g, es, readUv, selOnly);
    return true;
}

bool GObj::AllocVolumesUV(bool readUv, bool curs) {
    GObjGeom* g = GeomM();
    if (!g)
        return false;
    ++m_geomStamp;
    if (curs)
        ReadObjCurs(*g, *m_geomSet, false);
    ReadObjVols(*g, *m_geomSet, readUv, false);
    return true;
}

// Pointers into the old geometry dangle after this; the null lets GeomM build a new one.
void GObj::ResetGeom() {
    ++m_geomStamp;
    delete m_geom;
    m_geom = nullptr;
}
