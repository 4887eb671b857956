/*
 * Projects cursor rays onto a work plane, rounds the hits to a grid and chooses the plane a
 * drawing tool works on. The static Ucs functions do the geometry for a given system and view; the
 * BUcs members hand them their own system, after ProjectView has checked that the view is the one
 * this system is aligned with. The plane is set on a tool's first click (AllocAutoLw_leg) or on a
 * focus change (ReAllocUcs), both branching on the snap options' UCS mode and exchanging systems
 * with the scene. The point searches at the end find a corner in a 2D point set.
 */
#include "view/Ucs.h"

#include <cmath>
#include <cstdint>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "options/drawing/SnapOpt.h"
#include "view/BScene.h"
#include "view/Event.h"
#include "view/Vpt.h"

namespace {

// A grid coordinate rounded to the step (RoundToGridStep; a negative step
// rounds to the multiples of its size and counts them the other way); the
// index is the count clamped to the int range (a coordinate far off the
// grid's origin keeps its double value, only its index saturates). A step
// or coordinate that is not a number leaves the coordinate, index 0.
void RoundGridCoord(double& v, int32_t& index, double step) {
    const double size = std::fabs(step);
    index = GridCountInt(v, size);
    // Coordinate 7.4 with step -2 has size 2 and count 4, so the index becomes -4 while the
    // coordinate becomes 8. INT32_MIN has no positive counterpart in 32 bits, so its negation is
    // set to INT32_MAX instead of overflowing.
    if (step < 0)
        index = index == INT32_MIN ? INT32_MAX : -index;
    RoundToGridStep(v, size);
}

}  // namespace

template <class T>
void Ucs<T>::AllocTags() {
    // Tags are found by position, so "UcsType" is added only as the first one; a second call adds
    // nothing.
    if (this->TagCount() == 0)
        this->AddTag("UcsType", new ec_UcsType);
}

template <class T>
bool Ucs<T>::ProjectEventToCSys(Vec3<T>& out, Vec2<T>* plane2, const CSys<T>& cs, const BRay3<T>& ray,
                                e_PAxis view) {
    // An axis view needs no intersection: the ray's direction is ignored and only the depth
    // coordinate, view % 3, is replaced. View 4 with ray origin (3, 9, 7) and O = (0, 5, 0) gives
    // (3, 5, 7). Here plane2 is measured from the world origin, not from O as in the branch below.
    if (IsPAxisView(view)) {
        out = ray.o;
        const int z = view % 3;
        out[z] = cs.O[z];
        if (plane2)
            *plane2 =
                Vec2<T>(T(s_xpsign[view]) * out[s_xpaxis[view]], T(s_ypsign[view]) * out[s_ypaxis[view]]);
        return true;
    }
    if (!cs.IntersectEventCSys(out, ray))
        return false;
    if (plane2) {
        const Vec3<T> d = out - cs.O;
        *plane2 = Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
    }
    return true;
}

template <class T>
bool Ucs<T>::ProjectEventToGridCS(Vec2<T>& out, UcsGridI* idx, T step, const CSys<T>& cs, const BRay3<T>& ray,
                                  e_PAxis view) {
    cs.IntersectEventCSysCsFast(out, ray, view);
    if (step == T(0))
        return false;
    // Rounding runs in double whatever T is, and idx is left as the caller had it when the step is
    // 0.
    double x = double(out.x), y = double(out.y);
    UcsGridI g;
    RoundGridCoord(x, g.i, double(step));
    RoundGridCoord(y, g.j, double(step));
    out = Vec2<T>(T(x), T(y));
    if (idx)
        *idx = g;
    return true;
}

template class Ucs<double>;

// --- BUcs --------------------------------------------------------------------------------

BUcs::BUcs() {
    BUcs::AllocTags();
}

BUcs::~BUcs() {
    m_pick.ResetObj();
}

void BUcs::Copy(const BUcs& src) {
    if (&src == this)
        return;
    HCell::Copy(src);
    m_axis = src.m_axis;
    m_cs = src.m_cs;
    // The clone gives this UCS a pick of its own, so replacing or resetting one side's pick leaves
    // the other's alone.
    if (const GeomEventPick<double>* p = src.m_pick.Get())
        m_pick.MoveObj(p->Clone());
}

void BUcs::Copy(const Cell& other) {
    // The key check guards the static cast; a cell of another kind is ignored and this one stays
    // unchanged.
    if (other.IsInherited(BUcs::kCellKey))
        Copy(static_cast<const BUcs&>(other));
}

void BUcs::CopyData(const Cell& other) {
    HCell::CopyData(other);
    Copy(other);
}

void BUcs::Refresh() {
    HCell::Refresh();
}

void BUcs::AllocTags() {
    // The count is taken before the base call adds its tag. An empty list has n = 0 and gets both
    // tags, a list of one gets only the second, and a longer list is left as it is.
    const int n = TagCount();
    if (n == 0)
        Ucs<double>::AllocTags();
    if (n <= 1)
        AddTag("UcsPol", new IntCell(0));
}

void BUcs::DefaultTags() {
    if (TagCount() > 1)
        if (int* v = GetTagM(1)->IntDirt())
            *v = 0;
}

int BUcs::UcsType() const {
    return TagCount() > 0 ? GetTag(0)->Int() : -1;
}

void BUcs::SetUcsType(int type) {
    if (TagCount() > 0)
        if (int* v = GetTagM(0)->IntDirt())
            *v = type;
}

// The axis-view shortcut presumes a plane facing the viewer, which holds only in the view the
// system was made for. With m_axis at top, a cursor in a front view is switched to perspective, so
// the ray is really intersected with the plane.
void BUcs::ProjectView(e_PAxis& view) const {
    if (view != m_axis)
        view = e_PAxis_Persp;
}

bool BUcs::ProjectEventToCSys(Vec3<double>& out, const BRay3<double>& ray, e_PAxis view) const {
    ProjectView(view);
    return Ucs<double>::ProjectEventToCSys(out, nullptr, m_cs, ray, view);
}

bool BUcs::ProjectEventToCSysCS(Vec2<double>& out, const BRay3<double>& ray, e_PAxis view) const {
    ProjectView(view);
    Vec3<double> p;
    return Ucs<double>::ProjectEventToCSys(p, &out, m_cs, ray, view);
}

bool BUcs::ProjectEventToGridCS(Vec2<double>& out, double step, const BRay3<double>& ray, e_PAxis view,
                                UcsGridI* idx) const {
    ProjectView(view);
    return Ucs<double>::ProjectEventToGridCS(out, idx, step, m_cs, ray, view);
}

bool BUcs::ProjectEventToGrid(Vec3<double>& out, double step, const BRay3<double>& ray, e_PAxis view) const {
    Vec2<double> g;
    const bool r = ProjectEventToGridCS(g, step, ray, view);
    // The world point is written even when the result is false: with step 0 it is the unrounded
    // point on the plane.
    m_cs.CalcPntIjkToWorld(out, g.x, g.y, 0.0);
    return r;
}

bool BUcs::IsPickPol() const {
    const GeomEventPick<double>* p = m_pick.Get();
    return p && p->GPick() && (uint32_t(p->mask) & uint32_t(f_SnapMask_Pol)) != 0;
}

bool BUcs::IsPickESurf() const {
    const GeomEventPick<double>* p = m_pick.Get();
    return p && p->GPick() && (uint32_t(p->mask) & uint32_t(f_SnapMask_SurfEdg)) != 0;
}

bool BUcs::IsPickPolFSur() const {
    const GeomEventPick<double>* p = m_pick.Get();
    return p && p->GPick() &&
           (uint32_t(p->mask) & (uint32_t(f_SnapMask_Pol) | uint32_t(f_SnapMask_Surf))) != 0;
}

bool BUcs::IsEqualPick(const GeomEventPick<double>& pick) const {
    const GeomEventPick<double>* p = m_pick.Get();
    // Both sides must hold a geometry pick before GPick() is dereferenced below. The wrap is
    // compared as well as the item because an item index identifies an element only within its own
    // model.
    if (!p || !p->IsGPick() || !pick.IsGPick())
        return false;
    return p->WrapSnapNurbs() == pick.WrapSnapNurbs() && p->GPick()->ItemI() == pick.GPick()->ItemI();
}

void BUcs::AllocAutoLw_leg(const Event<double>& event, BScene& scene, int /*corner*/) {
    BUcs* sceneUcs = scene.SceneUcsM();
    const int view = event.axis;
    switch (SnapOptOfTree().Int(SnapOpt::kMode)) {
        case 1:
            m_axis = view;
            if (!IsPAxisView(view)) {
                if (!scene.PickUcs(*this, event))
                    m_cs = CSys<double>::Ground();
            } else if (sceneUcs && sceneUcs->PAxis() == view) {
                // A click in the view the scene's UCS is already aligned with reuses that system,
                // origin included. In another axis view the event's axes are taken with the origin
                // moved to the world's.
                m_cs = sceneUcs->RCSysC();
            } else {
                m_cs = event.RCSysC();
                m_cs.O = Vec3<double>();
            }
            m_pick.ResetObj();
            // The scene's UCS takes over the result, so the next tool clicking in the same axis
            // view finds a matching axis above.
            if (sceneUcs && sceneUcs != this)
                sceneUcs->Copy(*this);
            break;
        case 2:
            // The fixed mode follows the scene's UCS; only when that is absent or has no axis yet
            // does the top plane stand in.
            if (!sceneUcs || sceneUcs->PAxis() == -1) {
                m_cs.AllocRCSysInLeft(e_PAxis_Top);
                m_axis = e_PAxis_Top;
            } else if (sceneUcs != this) {
                Copy(*sceneUcs);
            }
            break;
        default:
            // With the UCS off the system comes from the view alone, and the scene's UCS is
            // neither read nor changed.
            m_axis = view;
            if (IsPAxisView(view))
                m_cs = event.RCSysC();
            else
                m_cs = CSys<double>::Ground();
            break;
    }
}

void BUcs::ReAllocUcs(BScene& scene, const Event<double>* event, bool hoverPhase) {
    const int mode = SnapOptOfTree().Int(SnapOpt::kMode);
    if (mode == 0) {
        SetUcsType(0);
        if (hoverPhase)
            ReAllocHoverOffUcs(scene, event);
    } else if (mode == 2) {
        SetUcsType(3);
        if (hoverPhase) {
            CSys<double> g;
            scene.ReadGridRCSys(g);
            if (!CSys<double>::IsEqual(g, m_cs))
                m_cs = g;
            m_axis = e_PAxis_Persp;
        }
    }
    // In mode 0 the grid is the source and must not be overwritten. In the other modes this system
    // becomes the scene's grid; in a mode 2 hover it was just read from there.
    if (mode != 0)
        scene.WriteGridRSys(m_cs);
}

void BUcs::ReAllocHoverOffUcs(BScene& scene, const Event<double>* event) {
    const Vpt<double>* v = event ? event->VptDC() : nullptr;
    const int view = v ? v->PAxis() : e_PAxis_Persp;
    if (!IsPAxisView(view)) {
        scene.ReadGridRCSys(m_cs);
        m_axis = e_PAxis_Persp;
    } else {
        ReadGridRCSysVpt(m_cs, scene, view);
        // This value lies outside 0 to 5, so ProjectView turns an axis view into perspective and
        // rays meet the grid's actual plane, even a rotated one.
        m_axis = e_PAxis_3D;
    }
}

void BUcs::Draw(Vpt<double>& vpt, const Event<double>& /*event*/) const {
    const e_Col col = e_Col(SnapOptOfTree().Int(SnapOpt::kMode) == 2 ? 3 : 2);
    if (vpt.CalcAlignment(m_cs) != 0) {
        vpt.DRAW_CSYS(m_cs, vpt.PAxis(), col, 50);
        return;
    }
    vpt.DRAW_LINE(m_cs.O, m_cs.O + m_cs.I, col);
    vpt.DRAW_LINE(m_cs.O, m_cs.O + m_cs.J, col);
}

void ReadGridRCSysVpt(CSys<double>& out, BScene& scene, int view) {
    if (!IsPAxisView(view)) {
        scene.ReadGridRCSys(out);
        return;
    }
    CSys<double> g;
    scene.ReadGridCSys(g);
    // Per view: which grid axis becomes I, J and K, and their signs.
    struct Row {
        int i, j, k;
        int si, sj, sk;
    };
    // The K column equals view % 3, the depth axis used in ProjectEventToCSys. View 3 gives I =
    // -g.K, J = g.J, K = -g.I. Each row reverses the grid's handedness, so changing a single sign
    // would break that agreement between views.
    static constexpr Row kRows[6] = {{2, 1, 0, 1, 1, 1},   {0, 2, 1, 1, 1, 1},   {0, 1, 2, -1, 1, 1},
                                     {2, 1, 0, -1, 1, -1}, {0, 2, 1, 1, -1, -1}, {0, 1, 2, 1, 1, -1}};
    const Vec3<double>* ax[3] = {&g.I, &g.J, &g.K};
    const Row& r = kRows[view];
    out.O = g.O;
    out.I = *ax[r.i] * double(r.si);
    out.J = *ax[r.j] * double(r.sj);
    out.K = *ax[r.k] * double(r.sk);
}

int FindNearestPnt(const DynamicArray<Vec2<double>>& pts, const Vec2<double>& p) {
    int best = -1;
    double bestD = 0;
    for (int i = 0; i < pts.Count(); ++i) {
        const double d = (pts[i] - p).Length();
        // The test on best accepts the first point at any distance, so bestD needs no large
        // starting value; the strict comparison keeps the earlier of two equal points.
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

int FindCornerPoint2D(const DynamicArray<Vec2<double>>& pts, int k) {
    if (pts.Count() == 0)
        return -1;
    // The box corner need not be one of the points, hence the nearest search at the end. For (0,
    // 0), (4, 1), (3, 5) and k = 1 the target is (4, 0), the distances are 4, 1 and about 5.1, and
    // the result is 1.
    Vec2<double> lo = pts[0], hi = pts[0];
    for (int i = 1; i < pts.Count(); ++i) {
        lo = Vec2<double>(std::fmin(lo.x, pts[i].x), std::fmin(lo.y, pts[i].y));
        hi = Vec2<double>(std::fmax(hi.x, pts[i].x), std::fmax(hi.y, pts[i].y));
    }
    // Any other k keeps this target, whose distance to the first point is 0, so the result is
    // index 0.
    Vec2<double> target = pts[0];
    switch (k) {
        case 0:
            target = lo;
            break;
        case 1:
            target = Vec2<double>(hi.x, lo.y);
            break;
        case 2:
            target = hi;
            break;
        case 3:
            target = Vec2<double>(lo.x, hi.y);
            break;
        default:
            break;
    }
    return FindNearestPnt(pts, target);
}
