/*
 * Turns a pick into a ray once, at construction, and from then on derives the handle's position
 * from the value tag. A drag or a value edit writes the tag first and places the point second, so
 * a limit on the value also limits the point.
 */
#include "tools/framework/RayHnd.h"

#include "geometry/curve/CurPick.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "view/ESurPick.h"

namespace {

// The ray a pick gives on the object's geometry; false leaves it zero.
bool CalcPickRay(BRay3<double>& ray, const GeomPick<double>& pick, const GObjGeom& g) {
    if (pick.IsCurPick() && pick.IsCurSegI()) {
        CurPick<double> c;
        c.Copy(pick);
        return g.curs.CalcOpenEndRay(ray, c);
    }
    const int item = pick.ItemI();
    if ((pick.IsESurfPick() || pick.IsFSurfPick()) && pick.IsSurfEdgI()) {
        const Surf* s = item >= 0 && item < g.polys.surfs.Count() ? g.polys.surfs[item] : nullptr;
        // The snap works on a copy because the pick is const; the loop, edge and parameter used
        // below come from that copy.
        ESurPick<double> at;
        at.Copy(pick);
        if (!s || !s->SnapPickToCenter(at))
            return false;
        // The loop's own turn decides which way is out; an undecided one
        // counts as anticlockwise.
        const int orient = s->CalcOrient(at.Ih());
        return s->CalcEdgPerpOut(ray, orient == 0 ? e_CwAcw_Cw : e_CwAcw_Acw,
                                 IhEdgT{at.Ih(), at.EdgI(), at.EdgT()});
    }
    if (pick.IsPolPick() && pick.IsPolEdgI()) {
        const Pol* p = item >= 0 && item < g.polys.pols.Count() ? g.polys.pols[item] : nullptr;
        return p && p->CalcEdgPerpOut(ray, pick.EdgI(), 0.5);
    }
    return false;
}

}  // namespace

RayHnd::RayHnd(const GeomPick<double>& pick, const GObj& obj, Tag& value, Tag& option)
    : HndLeg(value, option) {
    // Worked out in a local, so a failed pick leaves the member zero and the point at the origin
    // whatever the value.
    BRay3<double> r;
    if (obj.Geom() && CalcPickRay(r, pick, *obj.Geom()))
        ray = r;
    PlaceAtValue();
    downPos = pos;
}

void RayHnd::PlaceAtValue() {
    double v = 0;
    if (!val.Value(v))
        v = 0;
    // Origin (10, 0, 0), direction (1, 0, 0) and value 25 give (35, 0, 0). The value is a true
    // length only while the direction has unit length.
    pos = ray.o + ray.d * v;
}

bool RayHnd::Draw(Vpt<double>& vpt) {
    if (hidden || !enabled)
        return false;
    vpt.DRAW_LINE(pos, ray.o, e_Col(2));
    vpt.DRAW_PNT(pos, e_BrushSize(3), e_Col(3));
    return true;
}

void RayHnd::MoveHnd_leg(const BEvent& event) {
    const BRay3<double>& er = event.EventRay();
    double t = 0;
    if (!CalcSlopeIntersect(t, ray.o, ray.d, er.o, er.d))
        return;
    // Without a live value tag nothing is stored, and the point goes back to the ray's origin.
    val.SetValLimitDirt(t);
    PlaceAtValue();
}

bool RayHnd::AdjustValue(const BEvent& event) {
    const bool changed = HndLeg::AdjustValue(event);
    PlaceAtValue();
    downPos = pos;
    return changed;
}
