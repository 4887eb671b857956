/*
 * Turns the object's curves and faces into a prism fitted to a background's volumes, either as the
 * tool of a boolean or to slice the background's faces. Both extrude into a scratch object, but
 * only the boolean tool has its curves closed first; a slice takes them open.
 */
#include "geometry/loops/Cur.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// An open curve of one rational segment has no chord the prism may close
// it with; closing refuses curves without segments or of one line too.
bool CloseForPrism(Cur& c) {
    if (c.closed)
        return true;
    const BaseSeg<double>* s = c.SegCount() == 1 ? c.SegAt(0) : nullptr;
    if (s && s->SegType() == e_SegType_Nurbs)
        return false;
    return c.CloseCurve();
}

}  // namespace

void GObj::BuildFlatPrism(GObj& prism, double freezeErr, const GObj& background, const CSys<double>& cs,
                          double tol, st_UV_OPTIONS* uv) {
    Curs closed;
    Polys* polys = nullptr;
    if (m_geom) {
        polys = &m_geom->polys;
        Curs& own = m_geom->curs;
        Remap<double> remap(*closed.PntStore, *own.PntStore, e_RemapMode_Leg);
        // Curves are closed in place, so the object's own set changes too; one that cannot close
        // is left out of the prism.
        for (int i = 0; i < own.CurCount(); ++i)
            if (Cur* c = own.CurAt(i); c && CloseForPrism(*c))
                closed.AddCurEx(remap, *c, 4);
    }
    prism.extrudeCursPolysOnUCStoFitVolumes(polys, &closed, freezeErr, cs, background, tol, uv);
}

bool GObj::WriteFlatSlice(Elements& es, double freezeErr, GObj& background, const CSys<double>& cs,
                          bool slicePolyLine, double tol, st_UV_OPTIONS* uv) {
    Curs none;
    Curs& curs = m_geom ? m_geom->curs : none;
    // This path cuts with the curves alone: the object's faces and the frame play no part.
    if (slicePolyLine)
        return background.SlicePolyLine(curs, 1, freezeErr, tol);
    GObj prism(es);
    prism.extrudeCursPolysOnUCStoFitVolumes(m_geom ? &m_geom->polys : nullptr, &curs, freezeErr, cs,
                                            background, tol, uv);
    // No prism geometry means nothing to cut with, which counts as success.
    if (!prism.m_geom)
        return true;
    return background.SliceWithPolygons(prism.m_geom->polys, tol);
}
