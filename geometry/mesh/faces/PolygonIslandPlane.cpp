// What islands do in their plane: the five-corner constructor, the 2-D
// point buffer and snapping.

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/SnapMask.h"

// Builds an island of one loop without holes. The loop and corners must be in place before the
// buffer call, which reads both.
template <class T>
PolygonIsland<T>::PolygonIsland(Points<T>& table, const PntPos<T>& a, const PntPos<T>& b, const PntPos<T>& c,
                                const PntPos<T>& d, const PntPos<T>& e)
    : Base(&table) {
    loops.Add(Interval(0, 5), 1);
    for (const PntPos<T>* p : {&a, &b, &c, &d, &e})
        corners.AddEmptyM(5) = *p;
    // Type 1 lists the outline in loop order, which the winding test needs. If no plane is found,
    // orient keeps its initial value.
    if (AllocPnt2dBuff(1))
        orient = CalcCwAcw2dFnc(Surface<T>::Pnt2dBuffC());
    RefreshBox();
}

// Projects points into a plane frame and leaves them in the buffer shared through Surface, so each
// successful call replaces the former contents. Types 0 and 2 index the result by table point,
// types 1 and 3 by position in the outline or the list. A given list also decides the plane, even
// for types 0 and 1.
template <class T>
bool PolygonIsland<T>::AllocPnt2dBuff(int type, const DynamicArray<int>* list) const {
    const bool hasOutline = loops.Count() > 0 && loops[0].count > 2;
    if (!list && !hasOutline)
        return false;
    // Types 2 and 3 read the list, and types 0 and 2 take the buffer's size from the table, so
    // neither can do without it.
    if (type < 0 || type > 3 || ((type == 2 || type == 3) && !list) ||
        ((type == 0 || type == 2) && !this->points))
        return false;
    CSys<T> cs;
    if (list) {
        Vec3<T> n;
        // The list names table points: without a table there is no plane.
        if (!this->points || list->Count() < 2 || !CalcPolNormShiftFnc(*this->points, *list, n))
            return false;
        cs.AllocIpntKnew_RCSysInPlatf((*this->points)[(*list)[0]].pos, (*this->points)[(*list)[1]].pos, n);
    } else {
        Vec3<T> n;
        if (!CalcSurfNorm(n))
            return false;
        const int s = loops[0].start;
        cs.AllocIpntKnew_RCSysInPlatf(corners[s].pos, corners[s + 1].pos, n);
    }
    // Only the two in-plane components are kept; a point's distance from the plane is lost.
    auto flat = [&cs](const Vec3<T>& p) {
        const Vec3<T> d = p - cs.O;
        return Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
    };
    DynamicArray<Vec2<T>>& buff = Surface<T>::Pnt2dBuffM_Reset();
    const int tableSize = this->points ? this->points->Count() : 0;
    // Every entry gets a default value first, because the table-indexed types fill only some of
    // them.
    auto sized = [&buff](int n) {
        buff.ReAlloc(n);
        for (Vec2<T>& v : buff)
            v = Vec2<T>();
    };
    switch (type) {
        case 0:
            sized(tableSize);
            // An island on points 4, 7 and 9 of a 12-point table fills just those three of 12
            // entries; corners without a point are left out.
            for (const PntPos<T>& c : corners)
                if (c.pnt >= 0 && c.pnt < tableSize)
                    buff[c.pnt] = flat(c.pos);
            break;
        case 1:
            sized(hasOutline ? loops[0].count : 0);
            for (int k = 0; k < buff.Count(); ++k)
                buff[k] = flat(corners[loops[0].start + k].pos);
            break;
        case 2:
            sized(tableSize);
            for (int p : *list)
                if (p >= 0 && p < tableSize)
                    buff[p] = flat((*this->points)[p].pos);
            break;
        default:
            // A list entry outside the table keeps its place with a default value, so buffer
            // positions still match list positions.
            sized(list->Count());
            for (int k = 0; k < list->Count(); ++k) {
                const int p = (*list)[k];
                if (p >= 0 && p < tableSize)
                    buff[k] = flat((*this->points)[p].pos);
            }
            break;
    }
    return buff.Count() > 0;
}

// Looks the corner up by its table point, so the buffer must have been filled by a table-indexed
// type, not by outline position. A corner that is out of range or has no point yields a default
// vector.
template <class T>
Vec2<T> PolygonIsland<T>::IhPos2d(int loop, int corner) const {
    const int k = CornerIndex(loop, corner);
    const DynamicArray<Vec2<T>>& buff = Surface<T>::Pnt2dBuffC();
    if (k < 0 || corners[k].pnt < 0 || corners[k].pnt >= buff.Count())
        return Vec2<T>();
    return buff[corners[k].pnt];
}

namespace {

// The list doubles when full (one place when empty).
template <class T>
void AddIslandPick(Container<GeomEventPick<T>>& picks, GeomEventPick<T>* p) {
    picks.Add(p, picks.Count() > 0 ? picks.Count() : 1);
}

}  // namespace

// Tries corners, then edges, then the face, each later stage only if nothing has been added so
// far. New picks go behind those already in the list, and the returned interval gives their start
// and count; it is empty when the island has no normal.
template <class T>
Interval PolygonIsland<T>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask,
                                    int elemIndex, double thresh) const {
    const int before = picks.Count();
    const T th = T(thresh);
    Vec3<T> n;
    if (!CalcSurfNorm(n))
        return Interval(before, 0);
    DynamicArray<Vec2<T>> pix;
    // pix runs parallel to corners over all loops, so l.start addresses both.
    pix.ReAlloc(corners.Count());
    for (int k = 0; k < corners.Count(); ++k)
        ev.CalcPntVpt(pix[k], corners[k].pos);

    if (HasSnapBits(mask, 0x10000))
        for (int k = 0; k < corners.Count(); ++k) {
            const Vec3<T>& c = corners[k].pos;
            if (ev.IsGeomPntSnapPossible(c, pix[k], th))
                AddIslandPick(picks,
                              ev.CalcGeomEventPick(new PolPick<T>(elemIndex, 0, k, 0, PolPick<T>::kUnsetT),
                                                   f_SnapMask(0x10000), c, &n));
        }

    // Edges only where no corner was taken, as the other faces do: a cursor
    // on a corner gives one pick.
    if (HasSnapBits(mask, f_SnapMask_PolEdg) && picks.Count() == before) {
        const BRay3<T>& ray = ev.EventRay();
        EdgTopo e{elemIndex, 0, 0};
        // The iterator is advanced up front only if the outline has no edges; otherwise the loop
        // body must handle edge 0 before the first step.
        if (EdgCount(0) > 0 || IterElemEdgFwd(e))
            do {
                const Vec3<T>& a = corners[CornerIndex(e.loop, e.edge)].pos;
                const Vec3<T>& b = corners[CornerIndex(e.loop, e.edge + 1LL)].pos;
                T s = ray.ProjectRayToEdge(a, b);
                // Keeps the point on the edge itself: s = 1.3 becomes 1, which is corner b.
                s = s < 0 ? T(0) : (s > 1 ? T(1) : s);
                const Vec3<T> p = a + (b - a) * s;
                Vec2<T> v;
                ev.CalcPntVpt(v, p);
                if (ev.IsGeomPntSnapPossible(p, v, th))
                    AddIslandPick(picks,
                                  ev.CalcGeomEventPick(new PolPick<T>(elemIndex, e.loop, e.edge, -1, s),
                                                       f_SnapMask_PolEdg, p, &n));
            } while (IterElemEdgFwd(e));
    }

    if (HasSnapBits(mask, f_SnapMask_Pol) && picks.Count() == before) {
        // Even-odd count over all loops: a cursor inside the outline alone gives 1 and hits, one
        // that is also inside a hole gives 2 and misses.
        int inside = 0;
        DynamicArray<Vec2<T>> loopPix;
        for (const Interval& l : loops) {
            loopPix.Reset();
            for (int k = 0; k < l.count; ++k)
                loopPix.Add(pix[l.start + k], l.count);
            if (IsPntInPolygonFnc(ev.EventVpt(), loopPix, 0.0) == e_InOutEdge_In)
                ++inside;
        }
        Vec3<T> hit;
        // The pick lies where the ray meets the plane through the outline's first corner; without
        // an intersection nothing is added.
        if (inside % 2 == 1 && ev.EventRay().IntersectRayPlane(hit, corners[loops[0].start].pos, n))
            AddIslandPick(
                picks, ev.CalcGeomEventPick(new PolPick<T>(elemIndex, -1, -1, -1, PolPick<T>::kUnsetT, hit),
                                            f_SnapMask_Pol, hit, &n));
    }
    return Interval(before, picks.Count() - before);
}

// The bodies above are visible in this file alone, so using them with another T needs further
// instantiations here.
template PolygonIsland<double>::PolygonIsland(Points<double>&, const PntPos<double>&, const PntPos<double>&,
                                              const PntPos<double>&, const PntPos<double>&,
                                              const PntPos<double>&);
template bool PolygonIsland<double>::AllocPnt2dBuff(int, const DynamicArray<int>*) const;
template Vec2<double> PolygonIsland<double>::IhPos2d(int, int) const;
template Interval PolygonIsland<double>::CalcSnap(Container<GeomEventPick<double>>&, const Event<double>&,
                                                  f_SnapMask, int, double) const;
