// Snap candidates of the points of a table, for a cursor, a box and a lasso.

#include "foundation/Container.h"
#include "foundation/PlaneGeom.h"
#include "geometry/base/PntPick.h"
#include "geometry/base/Points.h"
#include "view/Event.h"

namespace {

constexpr int kPickGrowth = 16;

}  // namespace

template <class T>
void Points<T>::CalcSnapPntNoElem(Container<GeomEventPick<T>>& picks, const Event<T>& ev) const {
    const Box2<T>& box = ev.EventBoxVpt();
    const DynamicArray<Vec2<T>>& lasso = ev.EventLassoVpt();
    const int mode = ev.selMode;
    // Before the first mouse-down the event has no view to project into.
    if (!(IsPAxisView(ev.axis) || ev.axis == e_PAxis_Persp || ev.axis == e_PAxis_3D))
        return;
    if ((mode == e_MouseSelect_Box || mode == e_MouseSelect_Lasso) && !box.set)
        return;
    // The cursor's radius: the viewport's snap size, "SnapPix" screen
    // pixels; without a viewport the cursor is near nothing.
    T radius = T(-1);
    if (mode != e_MouseSelect_Box && mode != e_MouseSelect_Lasso) {
        const Vpt<T>* vpt = ev.VptDC();
        if (!vpt)
            return;
        radius = vpt->SnapSize();
    }
    const Vec2<T>& cursor = ev.EventVpt();
    for (int i = 0; i < Count(); ++i) {
        const Vec3<T>& p = pnts[i].pos;
        Vec2<T> v;
        ev.CalcPntVpt(v, p);
        bool keep;
        if (mode == e_MouseSelect_Box)
            keep = box.min.x <= v.x && v.x <= box.max.x && box.min.y <= v.y && v.y <= box.max.y;
        else if (mode == e_MouseSelect_Lasso)
            keep = IsPntInPolygonFnc(v, lasso, 0.0) == e_InOutEdge_In;
        else
            keep = (cursor - v).Length() <= radius;
        if (keep)
            picks.Add(ev.CalcGeomEventPick(new PntPick<T>(i), f_SnapMask_FreePnt, p, nullptr), kPickGrowth);
    }
}

template void Points<double>::CalcSnapPntNoElem(Container<GeomEventPick<double>>&,
                                                const Event<double>&) const;
