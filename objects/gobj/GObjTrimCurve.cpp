// A picked curve trimmed back to its crossings with the object's curves:
// the rest written, the picked curve removed after a whole write.

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

bool GObj::TrimCurve(const GeomPick<double>& pick, const CSys<double>& ucs, double tol) {
    if (!pick.IsCurPick() || !m_geom || !m_geomSet || !IsCurBoolTol(tol))
        return false;
    Curs& own = m_geom->curs;
    const Cur* picked = own.CurAt(pick.ItemI());
    if (!picked)
        return false;
    const CurPick<double> at(pick.ItemI(), pick.EdgI(), pick.EdgPntI(), pick.EdgT());
    Curs rest;
    own.Trim(rest, at, CalcCSysPlaneAxis(ucs), tol);
    if (m_geomSet->WriteCurs(rest.CurList, *rest.PntStore, nullptr) != 0)
        return false;
    if (picked->hostElem >= 0)
        m_geomSet->Remove(picked->hostElem);
    return true;
}
