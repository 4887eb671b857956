/*
 * Logs the object's curves, then its polygons and surfaces with their table index, skipping empty
 * slots; without geometry it logs nothing.
 */
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

void GObj::Log(const char* text) const {
    if (!m_geom)
        return;
    m_geom->curs.Log(text);
    const Polys& p = m_geom->polys;
    for (int i = 0; i < p.pols.Count(); ++i)
        if (const Pol* f = p.pols[i])
            f->Log(text, i);
    for (int i = 0; i < p.surfs.Count(); ++i)
        if (const Surf* s = p.surfs[i])
            s->Log(text, i);
}
