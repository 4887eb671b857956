/*
 * Derives a coordinate system from the face under the stored pick. FaceCorners supplies the corner
 * positions, CalcPolPickCorner flattens them into a view's plane and chooses one as origin, and
 * _CalcRCSys orients the axes by the picked edge or, without one, by the world axis nearest the
 * view's up or right. CalcAreaBoxCS measures the same corners in m_cs instead.
 */
#include <cmath>
#include <numbers>

#include "foundation/ArrayHelpers.h"
#include "options/drawing/SnapOpt.h"
#include "view/ESurPick.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/Ucs.h"

namespace {

// Radians, about 0.06 degrees.
constexpr double kAxisTol = 0.001;

// The whole face under a pick: the corners asked of the wrap are the face's,
// not the picked edge's or point's.
bool FaceCorners(DynamicArray<Vec3<double>>& out, const GeomEventPick<double>& ev) {
    out.Reset();
    const GeomPick<double>* p = ev.GPick();
    const Wrap<double>* w = ev.WrapSL().Get();
    if (!p || !w)
        return false;
    if (p->IsPolPick())
        return w->PickPntPos(out, PolPick<double>(p->ItemI(), -1, -1, -1, PolPick<double>::kUnsetT));
    if (p->IsESurfPick() || p->IsFSurfPick() || p->IsGSurfPick())
        return w->PickPntPos(out, ESurPick<double>(p->ItemI(), -1, -1, -1, ESurPick<double>::kUnsetT));
    return false;
}

// True when u is clear of both n and -n, so that it has a usable direction within the face.
bool OffNormal(const Vec3<double>& n, const Vec3<double>& u) {
    const double a = n.Angle(u);  // -1 for a zero normal
    return a > kAxisTol && a < std::numbers::pi - kAxisTol;
}

// Treats a direction and its opposite as one line: 2.8 radians becomes about 0.34.
double Folded(double a) {
    return a > std::numbers::pi / 2 ? std::numbers::pi - a : a;
}

}  // namespace

// Ties go to the earlier axis, and a zero vector gives -X. For example (0.2, -0.9, 0.3) gives (0,
// -1, 0).
Vec3<double> DominantUnitAxis(const Vec3<double>& v) {
    int k = std::abs(v.y) > std::abs(v.x) ? 1 : 0;
    if (std::abs(v.z) > std::abs(k == 1 ? v.y : v.x))
        k = 2;
    const double c = k == 0 ? v.x : k == 1 ? v.y : v.z;
    Vec3<double> u;
    (k == 0 ? u.x : k == 1 ? u.y : u.z) = c > 0 ? 1.0 : -1.0;
    return u;
}

Box2<double> BUcs::CalcAreaBoxCS() const {
    Box2<double> box;
    DynamicArray<Vec3<double>> pts;
    if (!m_pick.IsNull() && FaceCorners(pts, *m_pick))
        for (int k = 0; k < pts.Count(); ++k) {
            const Vec3<double> d = pts[k] - m_cs.O;
            box += Vec2<double>(d.Dot(m_cs.I), d.Dot(m_cs.J));
        }
    // Still as default-constructed when there is no pick or no corners.
    return box;
}

bool BUcs::CalcPolPickCorner(Vec3<double>& out, int corner, const CSys<double>& view) const {
    const GeomEventPick<double>* p = m_pick.Get();
    DynamicArray<Vec3<double>> pts;
    if (!p || !IsPickPolFSur() || !p->IsWrap() || !FaceCorners(pts, *p))
        return false;
    DynamicArray<Vec2<double>> flat;
    for (int k = 0; k < pts.Count(); ++k) {
        const Vec3<double> d = pts[k] - view.O;
        flat.Add(Vec2<double>(d.Dot(view.I), d.Dot(view.J)), pts.Count());
    }
    // Adding 4 first brings corner -1 to 3, and the long long sum cannot overflow.
    const int i = FindCornerPoint2D(flat, WrapIndex(corner + 4LL, 4));
    if (i < 0)
        return false;
    // flat was filled in the order of pts, so the index serves both.
    out = pts[i];
    return true;
}

bool BUcs::_CalcRCSys(CSys<double>& out, const Event<double>& event) const {
    const GeomEventPick<double>* p = m_pick.Get();
    if (!p || !p->IsGPick())
        return false;
    const CSys<double>& v = event.RCSysC();
    Vec3<double> o;
    if (!CalcPolPickCorner(o, SnapOptOfTree().Int(SnapOpt::kAutoCorner), v))
        return false;
    const Vec3<double>& n = p->second;
    Vec3<double> t;
    if (p->CalcEdgTan(t)) {
        const double a1 = v.I.Angle(t), a2 = v.J.Angle(t);
        out.O = o;
        // The edge becomes the axis nearer to its direction on screen.
        if (Folded(a2) > Folded(a1))
            out.SetIK(a1 > std::numbers::pi / 2 ? -t : t, n);
        else
            out.SetJK(a2 > std::numbers::pi / 2 ? -t : t, n);
        return true;
    }
    const Vec3<double> up = DominantUnitAxis(v.J);
    // An up axis along the normal, as on a floor seen from the front, fixes no direction in the
    // face, so the right axis is tried next.
    if (OffNormal(n, up))
        return out.Alloc_RCSysInVptUp(o, n, up);
    const Vec3<double> right = DominantUnitAxis(v.I);
    if (OffNormal(n, right))
        return out.Alloc_RCSysInVptRight(o, n, right);
    return false;
}
