// The arc section's NURBS body: the sector's outline as trimmed flat faces,
// extruded to its height.

#include <cmath>
#include <numbers>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Cur.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/primitives/PrimObj.h"

namespace PrimArcsec {

namespace {

// The arc, closed into a ring sector by its offset and two lines, or into a
// pie by two lines through the centre (a full turn stays a disc).
bool AddOutline(Curs& curs, double r, double a, double w) {
    const int c = curs.AddArc(r, a, -1, 1);
    Cur* arc = curs.CurAt(c);
    if (!arc || arc->SegCount() < 1)
        return false;
    if (std::fabs(w) > 1e-10) {
        // The offset is taken from a set holding the arc alone.
        Curs section;
        section.AddCurEx(*section.PntStore, *arc, 1);
        Curs offset;
        section.OffsetCurs(offset, w, 0, e_OffsetMode_Side, false, e_PAxis_Front, 1e-10);
        if (offset.CurCount() != 1)
            return false;
        curs.AddCurs(*curs.PntStore, offset);
        curs.Connect2Curs(c, curs.CurCount() - 1, arc->sketch, e_PAxis_Front);
        return true;
    }
    if (arc->closed)
        return true;
    const BaseSeg<double>* s0 = arc->SegAt(0);
    const BaseSeg<double>* s1 = arc->SegAt(arc->SegCount() - 1);
    if (!s0 || !s1)
        return false;
    const int centre = curs.PntStore->AddPoint(Vec3<double>(0, 0, 0), 1);
    arc->AddLineSeg(s1->Pnt(s1->Count() - 1), centre, 4);
    arc->AddLineSeg(centre, s0->Pnt(0), 4);
    return true;
}

}  // namespace

bool BuildNurbs(GObj& o, double r, double a, double w, double h, bool align, bool extrude) {
    GObjGeom* g = IsSector(r, a, w, h) ? o.GeomM() : nullptr;
    if (!g)
        return false;
    Polys& m = g->polys;
    const int first = m.surfs.Count();
    // Past a full turn the outline would overlap itself, which no trimmed
    // face holds: the region swept is the whole disc or ring.
    const double turn = 2 * std::numbers::pi;
    if (!AddOutline(g->curs, r, std::fabs(a) > turn ? std::copysign(turn, a) : a, w))
        return false;
    {
        CGroups groups(g->curs, e_PAxis_Front, 1e-10);
        GObj::CONVERT_Groups_Nurbs(m, groups, true, Vec3<double>(0, 0, 1), 1e-10);
    }
    if (m.surfs.Count() == first)
        return false;
    if (align)
        for (int i = first; i < m.surfs.Count(); ++i)
            if (m.surfs[i])
                m.surfs[i]->AlignSurf(Vec3<double>(0, 0, 1));
    if (extrude)
        o.ExtrudeUV(nullptr, Vec3<double>(0, 0, h), 0, 1e-10, nullptr);
    return true;
}

}  // namespace PrimArcsec

bool _PrimObj::AllocArcSectionNurbs(double r, double a, double w, double h, int /*unused*/) {
    const bool flat = std::fabs(h) < PrimArcsec::kTiny;
    return PrimArcsec::BuildNurbs(*this, r, a, w, h, flat, !flat);
}
