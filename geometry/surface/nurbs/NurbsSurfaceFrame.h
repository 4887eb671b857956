#pragma once
// Frames of the NURBS surface: at a point, along an edge, the edges' end
// tangents from the net and the spots the rounds place along an edge.
// Included once, by NurbsSurface.cpp.

#include "geometry/base/EdgSpot.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

template <class T>
bool NurbsSurface<T>::CalcPntCSys(CSys<T>& cs, T u, T v) const {
    StaticGrid<Vec3<T>, 2> d;
    const bool ok = CalcVel(d, u, v);
    cs.O = ok ? d[0][0] : Vec3<T>();
    const Vec3<T> su = d[1][0], sv = d[0][1];
    cs.I = su.Normalized();
    cs.J = sv.Normalized();
    cs.K = Vec3<T>();
    if (!ok)
        return false;
    const bool hasI = !cs.I.IsZero(), hasJ = !cs.J.IsZero();
    if (hasI && hasJ) {
        cs.K = sv.Cross(su).Normalized();
        return true;
    }
    // With one derivative zero, the normal comes from CalcRayNorm and the missing axis from a
    // cross product that keeps K = J x I. With both zero there is no axis to start from, so the
    // call fails.
    BRay3<T> ray;
    if (hasI == hasJ || !CalcRayNorm(ray, u, v))
        return false;
    cs.K = ray.d;
    if (hasJ)
        cs.I = cs.K.Cross(cs.J);
    else
        cs.J = cs.I.Cross(cs.K);
    return true;
}

template <class T>
void NurbsSurface<T>::CalcEdgCSys(CSys<T>& cs, int edge, T t) const {
    CalcPntCSys(cs, CalcEdgT_tU(edge, t), CalcEdgT_tV(edge, t));
    const Vec3<T> i = cs.I, j = cs.J;
    switch (edge) {
        case 1:
            cs.I = j;
            cs.J = -i;
            break;
        case 2:
            cs.I = -i;
            cs.J = -j;
            break;
        case 3:
            cs.I = -j;
            cs.J = i;
            break;
        default:
            break;
    }
}

namespace nsurfframe_detail {

// Grid indices of the first two (start) or last two (end) control points of
// an edge in its anticlockwise order; false for another edge or a net too
// small to have them.
inline bool EdgEndPair(int edge, bool start, int nu, int nv, GPU& from, GPU& to) {
    if (edge < 0 || edge > 3 || nu < 2 || nv < 2)
        return false;
    // On a 4 by 3 net, edge 2 starts with {3, 2} to {2, 2} and ends with {1, 2} to {0, 2}.
    const int lu = nu - 1, lv = nv - 1;
    switch (edge) {
        case 0:
            from = start ? GPU{0, 0} : GPU{lu - 1, 0};
            to = start ? GPU{1, 0} : GPU{lu, 0};
            break;
        case 1:
            from = start ? GPU{lu, 0} : GPU{lu, lv - 1};
            to = start ? GPU{lu, 1} : GPU{lu, lv};
            break;
        case 2:
            from = start ? GPU{lu, lv} : GPU{1, lv};
            to = start ? GPU{lu - 1, lv} : GPU{0, lv};
            break;
        default:
            from = start ? GPU{0, lv} : GPU{0, 1};
            to = start ? GPU{0, lv - 1} : GPU{0, 0};
            break;
    }
    return true;
}

}  // namespace nsurfframe_detail

template <class T>
void NurbsSurface<T>::CalcEdgStartTan(Vec3<T>& out, int edge) const {
    GPU a, b;
    out = Vec3<T>();
    if (nsurfframe_detail::EdgEndPair(edge, true, CountU(), CountV(), a, b))
        out.AllocNorm(net[a.u][a.v].CalcCp(), net[b.u][b.v].CalcCp());
}

template <class T>
void NurbsSurface<T>::CalcEdgEndTan(Vec3<T>& out, int edge) const {
    GPU a, b;
    out = Vec3<T>();
    if (nsurfframe_detail::EdgEndPair(edge, false, CountU(), CountV(), a, b))
        out.AllocNorm(net[a.u][a.v].CalcCp(), net[b.u][b.v].CalcCp());
}

// The tangents go to the first and last spot this call appends, not to
// spots of earlier edges already in the container.
template <class T>
void NurbsSurface<T>::CalcEdgSpots(Container<EdgSpot<T>>& spots, int edge, const NurbsSurface* nb) const {
    DynamicArray<T> ts;
    CalcEdgIsoT_leg(ts, edge);
    if (ts.Count() == 0)
        return;
    const int first = spots.Count();
    for (int i = 0; i < ts.Count(); ++i) {
        CSys<T> cs;
        CalcEdgCSys(cs, edge, ts[i]);
        auto* s = new EdgSpot<T>;
        s->t = ts[i];
        s->pnt = cs.O;
        s->i = cs.I;
        s->j = cs.J;
        s->k = cs.K;
        spots.Add(s, ts.Count());
    }
    if (!nb)
        return;
    // The previous edge ends where this one starts, and the next starts where this one ends; for
    // edge 0 these are 3 and 1. A neighbour edge that is singular on this surface gives no usable
    // direction, so nb's edge of the same number is read instead.
    const int prev = (edge + 3) % 4, next = (edge + 1) % 4;
    const NurbsSurface* fromPrev = IsPGridEdgSingularFnc<T>(*this, e_AcwEdg4(prev)) ? nb : this;
    const NurbsSurface* fromNext = IsPGridEdgSingularFnc<T>(*this, e_AcwEdg4(next)) ? nb : this;
    EdgSpot<T>& a = *spots[first];
    fromPrev->CalcEdgEndTan(a.tan, prev);
    a.hasTan = true;
    EdgSpot<T>& b = *spots[spots.Count() - 1];
    fromNext->CalcEdgStartTan(b.tan, next);
    b.hasTan = true;
}

// Each corner is named once, as point 0 of the edge that starts there. On a 4 by 3 net, (3, 2) is
// edge 2 point 0 and (0, 1) is edge 3 point 1; inner points keep edge and index at -1.
template <class T>
void NurbsSurface<T>::CalcPnt_SurfPntI(PntTopo& id, int i, int j, int elem) const {
    const int lu = CountU() - 1, lv = CountV() - 1;
    int edge = -1, index = -1;
    if (i == 0 && j == 0) {
        edge = 0;
        index = 0;
    } else if (i == 0) {
        edge = 3;
        index = lv - j;
    } else if (i < lu && j == 0) {
        edge = 0;
        index = i;
    } else if (i < lu && j == lv) {
        edge = 2;
        index = lu - i;
    } else if (i == lu && j < lv) {
        edge = 1;
        index = j;
    } else if (i == lu && j == lv) {
        edge = 2;
        index = 0;
    }
    id = PntTopo();
    id.elem = elem;
    id.loop = 0;
    id.edge = edge;
    id.pnt = index;
    id.u = i;
    id.v = j;
}
