// The extrude command's operation: the curves, faces and surfaces an object
// read from its set replaced there by their extrusion, written first.

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjExtrude.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// The host elements the object's curves, faces and surfaces were read
// from, each once.
DynamicArray<int> SourceElems(const GObjGeom& g, int elemCount) {
    DynamicArray<bool> seen;
    seen.ReAlloc(elemCount);
    for (int e = 0; e < elemCount; ++e)
        seen[e] = false;
    DynamicArray<int> out;
    const auto take = [&](int e) {
        if (e >= 0 && e < elemCount && !seen[e]) {
            seen[e] = true;
            out.Add(e, 16);
        }
    };
    for (int c = 0; c < g.curs.CurCount(); ++c)
        if (const Cur* cur = g.curs.CurAt(c))
            take(cur->hostElem);
    for (int i = 0; i < g.polys.pols.Count(); ++i)
        if (const Pol* f = g.polys.pols[i])
            take(f->elem);
    for (int j = 0; j < g.polys.surfs.Count(); ++j)
        if (const Surf* s = g.polys.surfs[j])
            take(s->elemIndex);
    return out;
}

// A plain write of what the object holds; false when the set refused any.
bool WritePlain(GObj& o) {
    return o.WriteLegacy(e_RTBOOL_Off, false, 0, 0, nullptr, CSys<double>(), false, 0, nullptr);
}

}  // namespace

bool GObj::Extrude(int type, const Vec3<double>& v, double freezeTol, int /*sides*/, double threshold,
                   int base, const char* /*uvMap*/, st_UV_OPTIONS* uv) {
    if (!gobjextrude::IsExtrudeVector(v, threshold) || !m_geomSet || !m_geom)
        return false;
    Elements& es = *m_geomSet;
    GObjGeom& g = *m_geom;
    // Read before any write: a written face takes its new host index.
    const DynamicArray<int> sources = SourceElems(g, es.ElemCount());

    // Lone open curves as walls.
    Curs open;
    for (int i = 0; i < g.groups.groups.Count(); ++i)
        if (const CurGroup* grp = g.groups.groups[i])
            open.AddCurs(*open.PntStore, grp->openCurs);
    GObj walls(es);
    if (type == 1)
        walls.ExtrudeOpenCurs_Nurbs(open, v);
    else
        walls.extrudeCurs_Polys(open, freezeTol, v);

    // Closed regions as solids: flat surfaces of the inner loops (holes not
    // cut), or faces with their holes.
    Polys regions(es);
    if (type == 1) {
        Curs loops;
        g.groups.ExportIloops(loops);
        CONVERT_Curs_Nurbs(regions, loops, threshold);
    } else {
        CONVERT_Groups_Polys(regions, g.groups, freezeTol, true, v, threshold, nullptr);
    }
    GObj regionSolids(es);
    regionSolids.ExtrudeUV(&regions, v, base, threshold, uv);

    // The faces and surfaces read as solids.
    GObj solids(es);
    solids.ExtrudeUV(&g.polys, v, base, threshold, uv);

    bool any = false;
    for (GObj* o : {&walls, &regionSolids, &solids})
        any = any || (o->Geom() && (o->Geom()->polys.pols.Count() > 0 || o->Geom()->polys.surfs.Count() > 0));
    if (!any)
        return false;
    // Sources go only once every piece is written.
    for (GObj* o : {&walls, &regionSolids, &solids})
        if (!WritePlain(*o))
            return false;
    if (sources.Count() > 0)
        es.Remove(sources);
    return true;
}
