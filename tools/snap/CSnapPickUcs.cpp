/*
 * Fits a UCS to the polygon or surface under the cursor and reports whether it succeeded. The best
 * snap candidate gives the face, the face gives a normal, and the origin is a polygon corner or
 * the start of a surface edge. The coordinate system is assigned only at the end, so each failure
 * leaves the old one in place with the pick reset.
 */
#include <numbers>

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "view/Ucs.h"

namespace {

// A reference axis this close to the normal (or its opposite) is turned.
constexpr double kPickUcsAxisTol = 0.001;

}  // namespace

bool CSnap::PickUcs(BUcs& ucs, const BEvent& ev) {
    ucs.ResetPick();
    ucs.SetPAxis(ev.axis);
    Container<GeomPick<double>> picks;
    if (!PickGeom(picks, f_SnapMask(uint32_t(f_SnapMask_Pol) | uint32_t(f_SnapMask_Surf)), ev) ||
        m_wrap.IsNull())
        return false;
    const SnapPnt* best = m_res.Best();
    const Polys* ps = PolysM();
    if (!best || !best->Pick() || !ps)
        return false;
    const int item = best->Pick()->ItemI();
    Vec3<double> n, o;
    f_SnapMask mask = f_SnapMask(0);
    bool found = false;
    if (m_res.IsPolSnap()) {
        const Pol* pol = item >= 0 && item < ps->pols.Count() ? ps->pols[item] : nullptr;
        mask = f_SnapMask_Pol;
        found = pol && pol->CalcNorm(n);
    } else if (m_res.IsSurfSnap()) {
        const Surf* s = item >= 0 && item < ps->surfs.Count() ? ps->surfs[item] : nullptr;
        mask = f_SnapMask_Surf;
        // The origin comes from the first edge of the first loop, so a surface without one is
        // refused even if its normal could be computed.
        const BaseSeg<double>* e = s && s->IhCount() > 0 && (*s)[0].Count() > 0 ? (*s)[0][0] : nullptr;
        if (e && s->CalcNorm(n)) {
            e->CalcPnt(o, e->StartT());
            found = true;
        }
    }
    if (!found)
        return false;
    auto* pick = new GeomEventPick<double>(best->Pick()->Clone(), mask, best->pos, n, 0, 0);
    pick->AllocWrap(m_wrap->WrapSL());
    ucs.MovePick(pick);
    // A polygon's origin is its corner seen from the view, after the pick is
    // bound: the corners come through the wrap.
    if (mask == f_SnapMask_Pol &&
        !ucs.CalcPolPickCorner(o, SnapOptOfTree().Int(SnapOpt::kAutoCorner), ev.RCSysC())) {
        ucs.ResetPick();
        return false;
    }
    // The reference axis must not be parallel to the normal. With n = (0,0,1) and r = (0,0,1) the
    // angle is 0, so the components rotate and r becomes (1,0,0).
    Vec3<double> r = DominantUnitAxis(ev.RCSysC().J);
    const double a = n.Angle(r);
    if (a < kPickUcsAxisTol || a > std::numbers::pi - kPickUcsAxisTol)
        r = Vec3<double>(r.z, r.x, r.y);
    CSys<double> cs;
    if (!cs.AllocK(o, n, r)) {
        ucs.ResetPick();
        return false;
    }
    ucs.RCSysM() = cs;
    return true;
}
