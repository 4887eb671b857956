/*
 * Places an object in space: its frame from the choice tool's driver, its box in local or world
 * terms, and whether its tool cell is tagged flat; each query returns false when the data it needs
 * is absent.
 */
#include "data_structures/cell/Tag.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"

bool GObj::CalcObjRCSys(CSys<double>& out) {
    if (CSysOwner() != 0)
        return false;
    Cell* tool = ToolM();
    ChoiceToolDriver* driver = ChoiceToolDriverM();
    return tool && driver && driver->CalcToolRCSys(*tool, out);
}

bool GObj::CalcOutBoxLocal(Box3<double>& out) const {
    const Box3<double>* b = m_geomSet && m_geomSet->IsOutBoxValid() ? m_geomSet->OutBox() : nullptr;
    if (!b) {
        out.Set2Pnt(Vec3<double>(), Vec3<double>());
        return false;
    }
    out = *b;
    return true;
}

bool GObj::CalcOutBoxWorld(Box3<double>& out, const CSys<double>& cs) const {
    Box3<double> local;
    if (!CalcOutBoxLocal(local)) {
        out.Set2Pnt(cs.O, cs.O);
        return false;
    }
    Vec3<double> corners[8];
    // Bits 0, 1 and 2 of i pick max or min on x, y and z: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        cs.CalcPntIjkToWorld(corners[i], i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                             i & 4 ? local.max.z : local.min.z);
    out.Set(corners, 8);
    return true;
}

bool GObj::Is2d() const {
    if (!IsCsTool())
        return false;
    const auto* h = dynamic_cast<const HCell*>(ToolC());
    const int i = h ? h->FindTag("DepthType") : -1;
    // A null h also gives -1, so the first test guards the dereference.
    return i >= 0 && h->GetTag(i)->Int() == 0;
}
